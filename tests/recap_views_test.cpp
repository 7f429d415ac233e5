// The views beside the recap (the every-day view, the comparison, the filters), the line that
// dates the Day columns and the notes on the range, checked against the recap itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "host/text.h"
#include "recap/range_scan.h"
#include "recap/range_view.h"
#include "res/control_ids.h"
#include "support/recap_fixture.h"

namespace tolvane {
namespace {

using namespace std::string_literals;

TEST(RangeDatesTest, DatesListsAndComparedPeriods) {
    EXPECT_EQ(DatesOfRange({2026, 12, 30}, {2027, 1, 2}).size(), 4u);
    EXPECT_EQ(DatesOfRange({2024, 2, 28}, {2024, 3, 1}).at(1), (Date{2024, 2, 29}));
    EXPECT_TRUE(DatesOfRange({2026, 12, 6}, {2026, 12, 5}).empty());

    EXPECT_EQ(DateListText({{2026, 12, 6},
                            {2026, 12, 8},
                            {2026, 12, 9},
                            {2026, 12, 9},
                            {2026, 12, 10},
                            {2027, 1, 1}}),
              "2026-12-06, 2026-12-08 to 2026-12-10, 2027-01-01");
    EXPECT_EQ(DateListText({{2026, 12, 31}, {2027, 1, 1}}), "2026-12-31 to 2027-01-01");

    struct Case {
        Date start, stop;
        CompareWith with;
        bool compared;
        Date otherStart, otherStop;
    } cases[] = {
        {{2026, 12, 6},
         {2026, 12, 12},
         CompareWith::kPreviousPeriod,
         true,
         {2026, 11, 29},
         {2026, 12, 5}},
        {{2027, 1, 1},
         {2027, 1, 1},
         CompareWith::kPreviousPeriod,
         true,
         {2026, 12, 31},
         {2026, 12, 31}},
        {{2026, 12, 6},
         {2026, 12, 12},
         CompareWith::kYearEarlier,
         true,
         {2025, 12, 6},
         {2025, 12, 12}},
        {{2024, 2, 29}, {2024, 3, 1}, CompareWith::kYearEarlier, true, {2023, 2, 28}, {2023, 3, 1}},
        {{2026, 12, 6}, {2026, 12, 5}, CompareWith::kPreviousPeriod, false, {}, {}},
        {{2026, 12, 6}, {2026, 12, 12}, CompareWith::kNothing, false, {}, {}},
    };
    for (const Case& c : cases) {
        Date start;
        Date stop;
        ASSERT_EQ(ComparedPeriod(c.start, c.stop, c.with, &start, &stop), c.compared)
            << IsoDateText(c.start);
        if (c.compared) {
            EXPECT_EQ(IsoDateText(start), IsoDateText(c.otherStart));
            EXPECT_EQ(IsoDateText(stop), IsoDateText(c.otherStop));
        }
    }
}

class RecapViewsTest : public RecapDialogFixture, public ::testing::Test {
  protected:
    RecapViewsTest() {
        WriteDefinitions({"ITEM,PLU,DESCRIPTION,SOLD,UNITS,", "Burger,00101,Cheeseburger,0,1,",
                          "Fries,00102,Large fries,0,2,", ",,Food subtotal,,,",
                          "Soda,00201,Fountain soda,0,1,", "Shake,00202,Milk shake,0,1,",
                          ",,Drink subtotal,,,"});
    }
    // The week: Sunday 6 to Saturday 12 December 2026, with one sale of Burger a day
    // (its day of the month in quantity, up to 9) except on `missing`.
    void WriteWeek(int missing) {
        for (int day = 6; day <= 12; ++day) {
            if (day != missing) {
                WriteQueue({2026, 12, day}, {QueueLine("00101", static_cast<char>('0' + day - 3))});
            }
        }
    }
    std::vector<std::string> Notes() const { return m_dlg.RangeNotesOfScan(); }
    std::string DaysLine() const { return CaptionOf(m_dlg, reports_ids::kRecapDays); }
    RangeView View(const RangeViewOptions& options) { return m_dlg.BuildView(options); }
    static std::string Line(const std::vector<std::string>& cells) { return RangeViewLine(cells); }
};

TEST_F(RecapViewsTest, AMissingDayIsToldAndItsDateStaysEmpty) {
    m_backend->Open(m_dlg);
    m_dlg.m_strRootDir = "C:\\";
    WriteWeek(8);  // Tuesday
    RunRecap({2026, 12, 6}, {2026, 12, 12});

    // Wednesday's sales are in Day3 as before; the line under the list says so.
    EXPECT_EQ(Row(0), "Burger,00101,Cheeseburger,37,1,37,3,4,6,7,8,9,");
    EXPECT_EQ(DaysLine(),
              "Day1 2026-12-06   Day2 2026-12-07   Day3 2026-12-09   Day4 2026-12-10   "
              "Day5 2026-12-11   Day6 2026-12-12");
    EXPECT_EQ(Notes(), (std::vector<std::string>{"No queue file for 1 day: 2026-12-08."}));
    EXPECT_EQ(CaptionOf(m_dlg, reports_ids::kRecapNotes), "No queue file for 1 day: 2026-12-08.");

    RangeViewOptions everyDay;
    everyDay.everyDay = true;
    RangeView view = View(everyDay);
    EXPECT_EQ(Line(view.titles),
              "Product,PLU,Description,Sold,Units,TlUnitsSold,2026-12-06,2026-12-07,2026-12-08,"
              "2026-12-09,2026-12-10,2026-12-11,2026-12-12,");
    ASSERT_EQ(view.rows.size(), 6u);
    EXPECT_EQ(Line(view.rows[0]), "Burger,00101,Cheeseburger,37,1,37,3,4,,6,7,8,9,");
    EXPECT_EQ(Line(view.rows[2]), ",,Food subtotal,,,37,,,,,,,,");
}

TEST_F(RecapViewsTest, ThirtyDaysShowDay7sDatesAndEveryDayApart) {
    for (int day = 1; day <= 30; ++day) {
        WriteQueue({2026, 11, day}, {QueueLine("00102", '1'), QueueLine("00101", '2')});
    }
    RunRecap({2026, 11, 1}, {2026, 11, 30});
    EXPECT_EQ(m_dlg.RangeNotesOfScan(), std::vector<std::string>{});
    EXPECT_EQ(DayColumnLines(m_dlg.RangeOfRecap()).back(), "Day7 2026-11-07 to 2026-11-30");
    EXPECT_EQ(Row(1), "Fries,00102,Large fries,30,2,60,1,1,1,1,1,1,24");

    RangeViewOptions everyDay;
    everyDay.everyDay = true;
    RangeView view = View(everyDay);
    ASSERT_EQ(view.titles.size(), 6u + 30u);
    EXPECT_EQ(view.titles.back(), "2026-11-30");
    std::string fries = "Fries,00102,Large fries,30,2,60,";
    for (int day = 1; day <= 30; ++day) {
        fries += "1,";
    }
    EXPECT_EQ(Line(view.rows[1]), fries);
}

TEST_F(RecapViewsTest, EachNoteOfTheRange) {
    struct Case {
        const char* what;
        Date start, stop;
        std::vector<std::string> files;  // queue file names written to C:\BDrive
        bool lockFirst;                  // the first is a directory: no file to read
        const char* root;
        std::vector<std::string> notes;
    } cases[] = {
        {"whole range",
         {2026, 12, 6},
         {2026, 12, 7},
         {"QU12062026.QUE", "QU12072026.QUE"},
         false,
         "C:\\",
         {}},
        {"reversed",
         {2026, 12, 7},
         {2026, 12, 6},
         {"QU12062026.QUE"},
         false,
         "C:\\",
         {"The stop date 2026-12-06 is before the start date 2026-12-07: no day is counted."}},
        {"gaps",
         {2026, 12, 1},
         {2026, 12, 12},
         {"QU12032026.QUE", "QU12072026.QUE"},
         false,
         "C:\\",
         {"No queue file for 10 days: 2026-12-01 to 2026-12-02, 2026-12-04 to 2026-12-06, "
          "2026-12-08 to 2026-12-12."}},
        {"two names of one date",
         {2026, 12, 6},
         {2026, 12, 6},
         {"QU12062026.QUE", "QU12062026-2.QUE"},
         false,
         "C:\\",
         {"More than one queue file, all counted, for 2026-12-06 (2)."}},
        {"unreadable",
         {2026, 12, 6},
         {2026, 12, 7},
         {"QU12062026.QUE", "QU12072026.QUE"},
         true,
         "C:\\",
         {"Queue file could not be read, its sales are missing: 2026-12-06."}},
        {"a name with no real date",
         {2026, 11, 30},
         {2026, 12, 1},
         {"QU11302026.QUE", "QU11992026.QUE", "QU12012026.QUE"},
         false,
         "C:\\",
         {"Queue file named with no real date, counted in Sold but under no date: "
          "QU11992026.QUE."}},
        {"server down",
         {2026, 12, 6},
         {2026, 12, 7},
         {},
         false,
         "\\\\REG1\\C\\",
         {"The queue directory \\\\REG1\\C\\BDrive\\ cannot be reached: is the POS server REG1 "
          "on and shared? No day is counted."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDrive drive;
        CReportsDlg dlg;
        dlg.m_strRootDir = c.root;
        dlg.m_strBDriveDir = std::string(c.root) + "BDrive\\";
        dlg.m_strServerName = "REG1";
        drive.MakeDirectories("C:\\BDrive");
        drive.WriteFile("C:\\POS\\Brindlemoor_Sales_Recap.csv", "A,00101,a,0,1,\r\n");
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            if (c.lockFirst && i == 0) {
                drive.MakeDirectories("C:\\BDrive\\" + c.files[i]);
            } else {
                drive.WriteFile("C:\\BDrive\\" + c.files[i], JoinLines({QueueLine("00101", '2')}));
            }
        }
        dlg.m_strStartQueueFile = QueueFileName(c.start);
        dlg.m_strStopQueueFile = QueueFileName(c.stop);
        dlg.PrepareRecapList();
        dlg.LoadSalesDefinitions();
        dlg.ScanQueueFiles();
        EXPECT_EQ(dlg.RangeNotesOfScan(), c.notes);
    }
}

TEST_F(RecapViewsTest, ComparedWithARecapOfTheOtherPeriod) {
    WriteDefinitions({"Burger,00101,Cheeseburger,5,1,", "Fries,00102,Large fries,0,2,",
                      ",,Food subtotal,,,", "Soda,00201,Fountain soda,x,1,"});
    WriteQueue({2025, 12, 6}, {QueueLine("00101", '4'), QueueLine("00201", '2')});
    WriteQueue({2026, 12, 5}, {QueueLine("00102", '9')});
    WriteQueue({2026, 12, 6}, {QueueLine("00101", '1')});
    WriteQueue({2026, 12, 7}, {QueueLine("00102", '3')});
    struct Case {
        CompareWith with;
        Date otherStart, otherStop;
    } cases[] = {{CompareWith::kPreviousPeriod, {2026, 12, 4}, {2026, 12, 5}},
                 {CompareWith::kYearEarlier, {2025, 12, 6}, {2025, 12, 7}}};
    for (const Case& c : cases) {
        RunRecap({2026, 12, 6}, {2026, 12, 7});
        RangeViewOptions options;
        options.compare = c.with;
        options.unitsCompared = true;
        RangeView view = View(options);
        ASSERT_EQ(view.titles[6], "PrevSold");
        ASSERT_EQ(view.titles[7], "Change");
        ASSERT_EQ(view.titles[8], "PrevTlUnits");
        ASSERT_EQ(view.titles[9], "TlChange");
        EXPECT_EQ(view.titles[10], "Day1");

        // PrevSold is the Sold cell of the recap of the other period, Change the difference.
        CReportsDlg other;
        other.m_strRootDir = "C:\\";
        other.m_strBDriveDir = "C:\\BDrive\\";
        other.m_strStartQueueFile = QueueFileName(c.otherStart);
        other.m_strStopQueueFile = QueueFileName(c.otherStop);
        other.PrepareRecapList();
        other.LoadSalesDefinitions();
        other.ScanQueueFiles();
        ASSERT_EQ(view.rows.size(), 4u);
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(view.rows[row][6], other.m_List.GetItemText(row, 3));
            EXPECT_EQ(view.rows[row][7], FormatCount(ParseCount(Cell(row, 3)) -
                                                     ParseCount(other.m_List.GetItemText(row, 3))));
            // The total units likewise, the subtotal row's being its group's.
            EXPECT_EQ(view.rows[row][8], other.m_List.GetItemText(row, 5));
            EXPECT_EQ(view.rows[row][9], FormatCount(ParseCount(Cell(row, 5)) -
                                                     ParseCount(other.m_List.GetItemText(row, 5))));
            EXPECT_EQ(view.rows[row][10], Cell(row, 6));  // the recap's own Day1 follows
        }
    }
    // The year earlier, by row: Burger 5+1 against 5+4, Soda's text "x" kept for no sale.
    RangeViewOptions year;
    year.compare = CompareWith::kYearEarlier;
    RangeView view = View(year);
    EXPECT_EQ(Line(view.rows[0]), "Burger,00101,Cheeseburger,6,1,6,9,-3,1,,,,,,,");
    EXPECT_EQ(Line(view.rows[3]), "Soda,00201,Fountain soda,x,1,0,2,-2,,,,,,,,");
}

TEST_F(RecapViewsTest, FiltersNarrowToAGroupOrADescription) {
    WriteQueue({2026, 12, 6}, {QueueLine("00201", '2'), QueueLine("00202", '1')});
    RunRecap({2026, 12, 6}, {2026, 12, 6});
    EXPECT_EQ(RecapGroups(m_dlg.RecapRows()),
              (std::vector<std::string>{"Food subtotal", "Drink subtotal"}));
    struct Case {
        std::string group, text;
        std::vector<std::string> descriptions;
    } cases[] = {
        {"",
         "",
         {"Cheeseburger", "Large fries", "Food subtotal", "Fountain soda", "Milk shake",
          "Drink subtotal"}},
        {"drink SUBTOTAL", "", {"Fountain soda", "Milk shake", "Drink subtotal"}},
        {"", "SHAKE", {"Milk shake"}},
        {"Food subtotal", "a", {"Large fries", "Food subtotal"}},
        {"No such group", "", {}},
    };
    for (const Case& c : cases) {
        RangeViewOptions options;
        options.everyDay = true;
        options.group = c.group;
        options.text = c.text;
        std::vector<std::string> descriptions;
        for (const auto& row : View(options).rows) {
            descriptions.push_back(row[2]);
        }
        EXPECT_EQ(descriptions, c.descriptions) << c.group << "/" << c.text;
    }
}

// On random stores the every-day view agrees with the recap: a row's dates add up to the sales
// in its Sold, and a range of up to 7 days with one file a day has the Day columns as its dates.
TEST_F(RecapViewsTest, EveryDayAgreesWithTheRecapOnRandomStores) {
    std::mt19937 random(20261212);
    auto pick = [&random](int n) { return static_cast<int>(random() % n); };
    const char* kPlus[] = {"00001", "00002", "00003", "00004", "00005", "0000"};
    for (int store = 0; store < 12; ++store) {
        SCOPED_TRACE(store);
        TempDrive drive;
        CReportsDlg dlg;
        dlg.m_strRootDir = "C:\\";
        dlg.m_strBDriveDir = "C:\\BDrive\\";
        std::string definitions;
        for (int row = 0; row < 15; ++row) {
            definitions +=
                pick(6) == 0 ? ",,Sub,,,\r\n"
                             : "I,"s + kPlus[pick(6)] + ",d," + std::to_string(pick(3)) + ",1,\r\n";
        }
        drive.WriteFile("C:\\POS\\Brindlemoor_Sales_Recap.csv", definitions);
        const Date start{2026, 12, 1 + pick(10)};
        const int length = 1 + pick(12);
        const bool oneADay = length <= 7 && pick(2) == 0;
        for (int day = -2; day < length + 2; ++day) {
            if (!oneADay && pick(4) == 0) {
                continue;  // a gap
            }
            Date date = CivilFromDays(DaysFromCivil(start) + day);
            std::vector<std::string> lines;
            for (int i = 0; i < 30; ++i) {
                lines.push_back(QueueLine(kPlus[pick(6)], "0123456789V"[pick(11)]));
            }
            drive.WriteFile("C:\\BDrive\\" + QueueFileName(date), JoinLines(lines));
            if (!oneADay && pick(5) == 0) {  // a second file of that date
                std::string second = QueueFileName(date);
                drive.WriteFile("C:\\BDrive\\" + second.insert(10, "-2"), JoinLines(lines));
            }
        }
        const Date stop = CivilFromDays(DaysFromCivil(start) + length - 1);
        dlg.m_strStartQueueFile = QueueFileName(start);
        dlg.m_strStopQueueFile = QueueFileName(stop);
        dlg.PrepareRecapList();
        dlg.LoadSalesDefinitions();
        dlg.ScanQueueFiles();

        RangeViewOptions options;
        options.everyDay = true;
        RangeView view = dlg.BuildView(options);
        ASSERT_EQ(view.rows.size(), 15u);
        ASSERT_EQ(view.titles.size(), 6u + static_cast<std::size_t>(length));
        for (int row = 0; row < 15; ++row) {
            long long dates = 0;
            for (int column = 6; column < 6 + length; ++column) {
                dates += ParseCount(view.rows[row][column]);
            }
            const RecapRowCells& cells = dlg.RecapRows()[row];
            EXPECT_EQ(dates, ParseCount(cells.cells[3]) - ParseCount(cells.startSold)) << row;
            for (int column = 0; column < 6; ++column) {
                EXPECT_EQ(view.rows[row][column], dlg.m_List.GetItemText(row, column));
            }
            if (oneADay) {
                for (int day = 0; day < length; ++day) {
                    EXPECT_EQ(view.rows[row][6 + day], dlg.m_List.GetItemText(row, 6 + day));
                }
            }
        }
    }
}

}  // namespace
}  // namespace tolvane
