// The views beside the recap (the every-day view, the comparison, the filters), the line that
// dates the Day columns and the notes on the range, checked against the recap itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/recap_days_dlg.h"
#include "host/csv_fields.h"
#include "host/text.h"
#include "recap/queue_line.h"
#include "recap/range_scan.h"
#include "recap/range_view.h"
#include "recap/recap_session.h"
#include "res/control_ids.h"
#include "support/recap_fixture.h"
#ifndef _WIN32
#include <cerrno>

#include "support/sync_probe.h"
#endif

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
    static std::string Line(const std::vector<std::string>& cells) { return CsvLine(cells); }
};

TEST_F(RecapViewsTest, AMissingDayIsToldAndItsDateStaysEmpty) {
    m_backend->Open(m_dlg);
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
              "Product,PLU,Description,Sold,Units,TlUnitsSold,2026-12-06,2026-12-07,"
              "2026-12-08 no file,2026-12-09,2026-12-10,2026-12-11,2026-12-12,");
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
        dlg.UseStore(std::string_view(c.root) == "C:\\" ? LocalStore() : ServerStore("REG1"));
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
        RangeView view = View(options);
        ASSERT_EQ(view.titles[6], "PrevSold");
        ASSERT_EQ(view.titles[7], "Change");
        ASSERT_EQ(view.titles[8], "PrevTlUnits");
        ASSERT_EQ(view.titles[9], "TlChange");
        EXPECT_EQ(view.titles[10], "Day1");

        // PrevSold is the Sold cell of the recap of the other period, Change the difference.
        CReportsDlg other;
        other.UseStore(LocalStore());
        other.m_strStartQueueFile = QueueFileName(c.otherStart);
        other.m_strStopQueueFile = QueueFileName(c.otherStop);
        other.PrepareRecapList();
        other.LoadSalesDefinitions();
        other.ScanQueueFiles();
        // A difference beside an empty cell is empty: the subtotal row has no Sold.
        auto difference = [](const std::string& a, const std::string& b) {
            return a.empty() || b.empty() ? std::string()
                                          : FormatCount(ParseCount(a) - ParseCount(b));
        };
        ASSERT_EQ(view.rows.size(), 4u);
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(view.rows[row][6], other.m_List.GetItemText(row, 3));
            EXPECT_EQ(view.rows[row][7],
                      difference(Cell(row, 3), other.m_List.GetItemText(row, 3)));
            // The total units likewise, the subtotal row's being its group's.
            EXPECT_EQ(view.rows[row][8], other.m_List.GetItemText(row, 5));
            EXPECT_EQ(view.rows[row][9],
                      difference(Cell(row, 5), other.m_List.GetItemText(row, 5)));
            EXPECT_EQ(view.rows[row][10], Cell(row, 6));  // the recap's own Day1 follows
        }
        EXPECT_EQ(view.rows[2][7], "");
    }
    // The year earlier, by row: Burger 5+1 against 5+4, Soda's text "x" kept for no sale.
    RangeViewOptions year;
    year.compare = CompareWith::kYearEarlier;
    RangeView view = View(year);
    EXPECT_EQ(Line(view.rows[0]), "Burger,00101,Cheeseburger,6,1,6,9,-3,9,-3,1,,,,,,,");
    EXPECT_EQ(Line(view.rows[2]), ",,Food subtotal,,,12,,,9,3,,,,,,,,");
    EXPECT_EQ(Line(view.rows[3]), "Soda,00201,Fountain soda,x,1,0,2,-2,2,-2,,,,,,,,");
}

TEST_F(RecapViewsTest, FiltersNarrowToAGroupOrADescription) {
    WriteQueue({2026, 12, 6}, {QueueLine("00201", '2'), QueueLine("00202", '1')});
    RunRecap({2026, 12, 6}, {2026, 12, 6});
    EXPECT_EQ(RecapGroups(m_dlg.RecapRows()),
              (std::vector<std::string>{"Food subtotal", "Drink subtotal"}));
    struct Case {
        std::optional<std::string> group;
        std::string text;
        std::vector<std::string> descriptions;
    } cases[] = {
        {{},
         "",
         {"Cheeseburger", "Large fries", "Food subtotal", "Fountain soda", "Milk shake",
          "Drink subtotal"}},
        {"drink SUBTOTAL", "", {"Fountain soda", "Milk shake", "Drink subtotal"}},
        {{}, "SHAKE", {"Milk shake"}},
        // A text narrows to items: a subtotal row is its whole group's, whatever its name.
        {{}, "subtotal", {}},
        {"Food subtotal", "a", {"Large fries"}},
        {"No such group", "", {}},
        // No row follows the last subtotal, so the group of no name is empty, not everything.
        {"", "", {}},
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
        EXPECT_EQ(descriptions, c.descriptions) << c.group.value_or("(all)") << "/" << c.text;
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
        dlg.UseStore(LocalStore());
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

// A compared period is told as the range is: its dates, its missing days, a date with two
// files, a file that cannot be read; and a period without a single file has no figures.
TEST_F(RecapViewsTest, TheComparedPeriodIsToldAsTheRangeIs) {
    WriteWeek(8);
    // The previous period, 29 November to 5 December: two files on the 29th, the 30th held
    // open (a directory stands in), 1 to 3 December, nothing on the 4th and 5th.
    WriteQueue({2026, 11, 29}, {QueueLine("00101", '2'), QueueLine("00201", '1')});
    m_drive.WriteFile("C:\\BDrive\\QU11292026-2.QUE", JoinLines({QueueLine("00101", '3')}));
    m_drive.MakeDirectories("C:\\BDrive\\QU11302026.QUE");
    for (int day = 1; day <= 3; ++day) {
        WriteQueue({2026, 12, day}, {QueueLine("00202", '1')});
    }
    RunRecap({2026, 12, 6}, {2026, 12, 12});

    const std::string previous = "Previous period 2026-11-29 to 2026-12-05: ";
    EXPECT_EQ(m_dlg.ComparedNotesOf(CompareWith::kPreviousPeriod),
              (std::vector<std::string>{
                  "Compared with the previous period, 2026-11-29 to 2026-12-05.",
                  previous + "No queue file for 2 days: 2026-12-04 to 2026-12-05.",
                  previous + "More than one queue file, all counted, for 2026-11-29 (2).",
                  previous + "Queue file could not be read, its sales are missing: 2026-11-30.",
              }));
    RangeViewOptions options;
    options.compare = CompareWith::kPreviousPeriod;
    RangeView view = View(options);
    // Burger 37 against the 2 + 3 of the 29th's two files; Food's total units 37 against 5.
    EXPECT_EQ(Line(view.rows[0]), "Burger,00101,Cheeseburger,37,1,37,5,32,5,32,3,4,6,7,8,9,,");
    EXPECT_EQ(Line(view.rows[2]), ",,Food subtotal,,,37,,,5,32,,,,,,,,");
    // The second group's subtotal: its own items then, Soda 1 and Shake 3, not the first's.
    EXPECT_EQ(Line(view.rows[5]), ",,Drink subtotal,,,0,,,4,-4,,,,,,,,");

    // A year earlier the store had no queue file at all: no figure, never 0 and +Sold.
    const std::string year = "Year earlier 2025-12-06 to 2025-12-12: ";
    EXPECT_EQ(m_dlg.ComparedNotesOf(CompareWith::kYearEarlier),
              (std::vector<std::string>{
                  "Compared with a year earlier, 2025-12-06 to 2025-12-12.",
                  year + "No queue file for 7 days: 2025-12-06 to 2025-12-12.",
                  year + "not one queue file was read, so PrevSold and Change are left empty.",
              }));
    options.compare = CompareWith::kYearEarlier;
    options.everyDay = true;
    view = View(options);
    EXPECT_EQ(Line(view.titles),
              "Product,PLU,Description,Sold,Units,TlUnitsSold,PrevSold,Change,PrevTlUnits,"
              "TlChange,2026-12-06,2026-12-07,2026-12-08 no file,2026-12-09,2026-12-10,"
              "2026-12-11,2026-12-12,");
    EXPECT_EQ(Line(view.rows[0]), "Burger,00101,Cheeseburger,37,1,37,,,,,3,4,,6,7,8,9,");
    EXPECT_EQ(Line(view.rows[2]), ",,Food subtotal,,,37,,,,,,,,,,,,");
    EXPECT_TRUE(m_dlg.ComparedNotesOf(CompareWith::kNothing).empty());
}

TEST_F(RecapViewsTest, AServerDownIsToldForTheComparedPeriodToo) {
    m_dlg.UseStore(ServerStore("REG1"));
    RunRecap({2026, 12, 6}, {2026, 12, 6});
    const std::string down =
        "The queue directory \\\\REG1\\C\\BDrive\\ cannot be reached: is the POS server REG1 on "
        "and shared? No day is counted.";
    EXPECT_EQ(Notes(), std::vector<std::string>{down});
    EXPECT_EQ(m_dlg.ComparedNotesOf(CompareWith::kPreviousPeriod),
              (std::vector<std::string>{
                  "Compared with the previous period, 2026-12-05 to 2026-12-05.",
                  "Previous period 2026-12-05 to 2026-12-05: " + down,
                  "Previous period 2026-12-05 to 2026-12-05: not one queue file was read, so "
                  "PrevSold and Change are left empty.",
              }));
}

// A date whose only file cannot be read is marked apart from a date without a file.
TEST_F(RecapViewsTest, ADateWithoutAFileOrWithoutAReadableOneIsMarked) {
    WriteQueue({2026, 12, 6}, {QueueLine("00101", '1')});
    m_drive.MakeDirectories("C:\\BDrive\\QU12082026.QUE");
    RunRecap({2026, 12, 6}, {2026, 12, 8});
    RangeViewOptions options;
    options.everyDay = true;
    EXPECT_EQ(Line(View(options).titles),
              "Product,PLU,Description,Sold,Units,TlUnitsSold,2026-12-06,2026-12-07 no file,"
              "2026-12-08 unread,");
}

// Notes name every date they speak of, however many runs of days they make.
TEST_F(RecapViewsTest, NotesNameEveryDate) {
    for (int day = 1; day <= 30; day += 2) {
        WriteQueue({2026, 11, day}, {QueueLine("00101", '1')});
    }
    RunRecap({2026, 11, 1}, {2026, 11, 30});
    std::string missing = "No queue file for 15 days: ";
    for (int day = 2; day <= 30; day += 2) {
        missing += IsoDateText({2026, 11, day}) + (day < 30 ? ", " : ".");
    }
    EXPECT_EQ(Notes(), std::vector<std::string>{missing});
}

// Day7 names each real date it holds; a name without a real date is named after them and
// hides none of them.
TEST_F(RecapViewsTest, Day7NamesEachRealDate) {
    for (int day = 24; day <= 30; ++day) {
        WriteQueue({2026, 12, day}, {QueueLine("00101", '1')});
    }
    m_drive.WriteFile("C:\\BDrive\\QU12322026.QUE", JoinLines({QueueLine("00101", '1')}));
    WriteQueue({2027, 1, 1}, {QueueLine("00101", '1')});
    RunRecap({2026, 12, 24}, {2027, 1, 1});
    EXPECT_EQ(DayColumnLines(m_dlg.RangeOfRecap()).back(),
              "Day7 2026-12-30, 2027-01-01, QU12322026.QUE");
    EXPECT_EQ(Cell(0, 12), "3");
}

// A filtered view has its own file, the filter in its name.
TEST(RangeViewFileNameTest, FiltersNameTheirFiles) {
    struct Case {
        bool everyDay;
        CompareWith compare;
        std::optional<std::string> group;
        std::string text;
        const char* name;
    } cases[] = {
        {true, CompareWith::kNothing, {}, "", "C:\\pos\\Recap12QU12062026.QUE-days.csv"},
        {true,
         CompareWith::kPreviousPeriod,
         {},
         "",
         "C:\\pos\\Recap12QU12062026.QUE-days-prev.csv"},
        {true, CompareWith::kNothing, "Food subtotal", "",
         "C:\\pos\\Recap12QU12062026.QUE-days-group-Food_subtotal.csv"},
        {false, CompareWith::kYearEarlier, "", "",
         "C:\\pos\\Recap12QU12062026.QUE-year-ungrouped.csv"},
        // A letter of the Windows code page is a letter of the name too.
        {true, CompareWith::kNothing, "Caf\xE9 & bar", "",
         "C:\\pos\\Recap12QU12062026.QUE-days-group-Caf\xE9_bar.csv"},
        // Characters no file name may hold, in a run or alone, each run one "_".
        {true, CompareWith::kNothing, "Drinks", "a\\b: \"c\"?*",
         "C:\\pos\\Recap12QU12062026.QUE-days-group-Drinks-find-a_b_c_.csv"},
    };
    for (const Case& c : cases) {
        RangeViewOptions options;
        options.everyDay = c.everyDay;
        options.compare = c.compare;
        options.group = c.group;
        options.text = c.text;
        EXPECT_EQ(RangeViewFileName("12", "QU12062026.QUE", options), c.name);
    }
    RangeViewOptions options;
    options.group = "Food";
    options.text = "say \"hi\"";
    EXPECT_EQ(RangeViewFilterText(options), "group Food, items holding \"say \"hi\"\"");
    EXPECT_EQ(RangeViewHeading(options, "Compared with a year earlier, 2025-12-06 to 2025-12-12."),
              "Group: Food   Items holding 'say 'hi''   Compared with a year earlier, 2025-12-06 "
              "to 2025-12-12.");
    EXPECT_EQ(RangeViewHeading(RangeViewOptions{}, ""), "");
}

// The compared periods are read once per recap and kept: switching between them in one
// dialog shows each one's own figures, a second recap on other dates compares with its own
// periods, and a filter on the second group keeps that group's total units then.
TEST_F(RecapViewsTest, TheComparisonFollowsThePeriodAndTheRecapShown) {
    WriteWeek(0);  // 6 to 12 December, Burger 3 to 9
    WriteQueue({2026, 11, 29}, {QueueLine("00101", '1'), QueueLine("00201", '2')});
    WriteQueue({2025, 12, 6}, {QueueLine("00101", '5')});
    WriteQueue({2026, 11, 22}, {QueueLine("00101", '7')});
    m_backend->Open(m_dlg);
    auto recap = [this](const Date& start, const Date& stop) {
        ASSERT_TRUE(Click(m_dlg, reports_ids::kDailySalesRecap));
        ASSERT_TRUE(SelectDate(m_dlg, reports_ids::kCalendar, start));
        ASSERT_TRUE(SelectDate(m_dlg, reports_ids::kCalendar, stop));
    };
    // PrevSold and Change of Burger, and the notes line's line on the compared dates.
    auto burger = [](CRecapDaysDlg& days) {
        return days.m_List.GetItemText(0, 6) + "," + days.m_List.GetItemText(0, 7);
    };
    auto comparedLine = [](CRecapDaysDlg& days) {
        std::string notes = CaptionOf(days, days_ids::kNotes);
        std::size_t at = notes.find("Compared with");
        return at == std::string::npos ? std::string()
                                       : notes.substr(at, notes.find('\n', at) - at);
    };

    recap({2026, 12, 6}, {2026, 12, 12});
    m_backend->ExpectModal(IDD_RECAP_DAYS, [&](Dialog& dialog) {
        auto& days = static_cast<CRecapDaysDlg&>(dialog);
        struct Step {
            const char* compare;
            std::string burger;
            std::string line;
        } steps[] = {
            {"Compare: previous period", "1,41",
             "Compared with the previous period, 2026-11-29 to 2026-12-05."},
            {"Compare: a year earlier", "5,37",
             "Compared with a year earlier, 2025-12-06 to 2025-12-12."},
            {"Compare: none", "3,4", ""},  // the first two dates
            {"Compare: previous period", "1,41",
             "Compared with the previous period, 2026-11-29 to 2026-12-05."},
        };
        for (const Step& step : steps) {
            ASSERT_TRUE(Click(days, days_ids::kCompare));
            ASSERT_EQ(CaptionOf(days, days_ids::kCompare), step.compare);
            EXPECT_EQ(burger(days), step.burger) << step.compare;
            EXPECT_EQ(comparedLine(days), step.line) << step.compare;
        }
        // The second group: Soda sold 2 the period before, Shake nothing.
        ASSERT_TRUE(Click(days, days_ids::kGroup));
        ASSERT_TRUE(Click(days, days_ids::kGroup));
        ASSERT_EQ(CaptionOf(days, days_ids::kGroup), "Group: Drink subtotal");
        ASSERT_EQ(days.m_List.GetItemCount(), 3);
        EXPECT_EQ(days.m_List.GetItemText(2, 2), "Drink subtotal");
        EXPECT_EQ(days.m_List.GetItemText(2, 8), "2");   // PrevTlUnits
        EXPECT_EQ(days.m_List.GetItemText(2, 9), "-2");  // TlChange
        EXPECT_EQ(days.m_List.GetItemText(2, 7), "");    // no Sold of its own: no Change
        ASSERT_TRUE(Click(days, days_ids::kBack));
    });
    ASSERT_TRUE(Click(m_dlg, reports_ids::kEveryDay));

    // The week before: its previous period is 22 to 28 November, and a year earlier has no
    // file at all.
    ASSERT_TRUE(Click(m_dlg, reports_ids::kBack));
    recap({2026, 11, 29}, {2026, 12, 5});
    m_backend->ExpectModal(IDD_RECAP_DAYS, [&](Dialog& dialog) {
        auto& days = static_cast<CRecapDaysDlg&>(dialog);
        ASSERT_TRUE(Click(days, days_ids::kCompare));
        EXPECT_EQ(burger(days), "7,-6");
        EXPECT_EQ(comparedLine(days),
                  "Compared with the previous period, 2026-11-22 to 2026-11-28.");
        ASSERT_TRUE(Click(days, days_ids::kCompare));
        EXPECT_EQ(burger(days), ",");
        EXPECT_EQ(comparedLine(days), "Compared with a year earlier, 2025-11-29 to 2025-12-05.");
        ASSERT_TRUE(Click(days, days_ids::kBack));
    });
    ASSERT_TRUE(Click(m_dlg, reports_ids::kEveryDay));
    EXPECT_TRUE(m_backend->MessageTexts().empty());
}

// The notes line describes the view shown: its filter, the range's notes, and what became of
// this view's file; a file that could not be written leaves the one before it whole.
// A session run again is a new recap: a comparison read for the earlier range is not kept
// for the new one, whichever way the session is driven (the batch program runs it directly).
TEST_F(RecapViewsTest, ASessionRunAgainComparesTheNewRange) {
    WriteWeek(0);  // Burger sells 3 to 9 on 6 to 12 December
    StoreContext store;
    store.queueDirectory = "C:\\BDrive\\";
    std::vector<RecapRowCells> rows;
    ASSERT_TRUE(LoadRecapRows(&rows));
    RecapSession session;
    session.Run(store, QueueFileName({2026, 12, 8}), QueueFileName({2026, 12, 8}), rows);
    ASSERT_NE(session.Compared(CompareWith::kPreviousPeriod), nullptr);
    EXPECT_EQ(session.Compared(CompareWith::kPreviousPeriod)->SoldQuantity(0), 4);  // the 7th
    session.Run(store, QueueFileName({2026, 12, 11}), QueueFileName({2026, 12, 12}), rows);
    ASSERT_NE(session.Compared(CompareWith::kPreviousPeriod), nullptr);
    EXPECT_EQ(session.Compared(CompareWith::kPreviousPeriod)->SoldQuantity(0), 6 + 7);
    EXPECT_EQ(session.ComparedNotesOf(CompareWith::kPreviousPeriod).front(),
              "Compared with the previous period, 2026-12-09 to 2026-12-10.");
}

// A view written row by row as it is made (the batch program's way) says when its file could
// not be written, whether at the open or at the commit, and leaves the earlier file whole.
TEST_F(RecapViewsTest, AViewWrittenRowByRowTellsAFileNotWritten) {
    m_backend->Open(m_dlg);
    WriteWeek(0);
    RunRecap({2026, 12, 6}, {2026, 12, 12});
    RangeViewOptions options;
    options.everyDay = true;
    options.compare = CompareWith::kPreviousPeriod;
    const std::string path = "C:\\pos\\view.csv";
    ASSERT_TRUE(m_dlg.Session().WriteView(path, options).ok());
    const std::string written = m_drive.ReadFile(path);
    EXPECT_EQ(written.substr(0, written.find("\r\n")),
              Line(m_dlg.Session().BuildView(options).titles));

    // A directory stands where the file would go: it cannot be opened.
    const std::string blocked = "C:\\pos\\blocked.csv";
    m_drive.MakeDirectories(blocked);
    EXPECT_FALSE(m_dlg.Session().WriteView(blocked, options).ok());
#ifndef _WIN32
    // The disk is found full at the commit: the file written before stays as it was.
    SyncProbe probe;
    probe.FailNextSync(ENOSPC);
    Status failed = m_dlg.Session().WriteView(path, options);
    EXPECT_TRUE(probe.FailureTaken());
    EXPECT_EQ(failed.reason(), "the disk is full");
    EXPECT_EQ(m_drive.ReadFile(path), written);
#endif
}

TEST_F(RecapViewsTest, TheNotesLineDescribesTheViewShown) {
    WriteWeek(8);
    m_backend->Open(m_dlg);
    StoreContext store = m_dlg.Store();
    store.storeNumber = "12";
    m_dlg.UseStore(store);
    ASSERT_TRUE(Click(m_dlg, reports_ids::kDailySalesRecap));
    ASSERT_TRUE(SelectDate(m_dlg, reports_ids::kCalendar, {2026, 12, 6}));
    ASSERT_TRUE(SelectDate(m_dlg, reports_ids::kCalendar, {2026, 12, 12}));
    const std::string gap = "No queue file for 1 day: 2026-12-08.";
    const std::string whole = "C:\\pos\\Recap12QU12062026.QUE-days.csv";
    const std::string food = "C:\\pos\\Recap12QU12062026.QUE-days-group-Food_subtotal.csv";
    m_backend->ExpectModal(IDD_RECAP_DAYS, [&](Dialog& dialog) {
        auto& days = static_cast<CRecapDaysDlg&>(dialog);
        // The range's own note, in the dialog itself.
        EXPECT_EQ(CaptionOf(days, days_ids::kNotes), gap);
        ASSERT_TRUE(Click(days, days_ids::kWriteFile));
        EXPECT_EQ(CaptionOf(days, days_ids::kNotes), "Written to " + whole + "\n" + gap);
        const std::string wholeFile = m_drive.ReadFile(whole);

        // Another view: the earlier file is no longer its word.
        ASSERT_TRUE(Click(days, days_ids::kGroup));
        EXPECT_EQ(CaptionOf(days, days_ids::kNotes), "Shown: group Food subtotal.\n" + gap);
        EXPECT_EQ(CaptionOf(days, days_ids::kBanner),
                  "Every day, 2026-12-06 to 2026-12-12, group Food subtotal");
        ASSERT_TRUE(Click(days, days_ids::kWriteFile));
        EXPECT_EQ(CaptionOf(days, days_ids::kNotes),
                  "Written to " + food + "\nShown: group Food subtotal.\n" + gap);
        EXPECT_EQ(m_drive.ReadFile(whole), wholeFile);  // the whole view's file is left alone
        const std::string foodFile = m_drive.ReadFile(food);
        EXPECT_NE(foodFile.find(",,Food subtotal,"), std::string::npos);
        EXPECT_EQ(foodFile.find("Drink"), std::string::npos);

        // The file cannot be opened: a directory stands where it would go.
        days.m_edtFindText.SetWindowText("fries");
        ASSERT_TRUE(Click(days, days_ids::kFind));
        const std::string fries =
            "C:\\pos\\Recap12QU12062026.QUE-days-group-Food_subtotal-find-fries.csv";
        m_drive.MakeDirectories(fries);
        ASSERT_TRUE(Click(days, days_ids::kWriteFile));
        std::string notes = CaptionOf(days, days_ids::kNotes);
        EXPECT_EQ(notes.rfind("NOT written: " + fries + " could not be written: ", 0), 0u) << notes;
        EXPECT_NE(notes.find("\nShown: group Food subtotal, items holding \"fries\".\n" + gap),
                  std::string::npos)
            << notes;

#ifndef _WIN32
        // The file cannot be committed (a full disk that a network share reports at the end):
        // the file written before stays as it was.
        days.m_edtFindText.SetWindowText("");
        ASSERT_TRUE(Click(days, days_ids::kFind));
        {
            SyncProbe probe;
            probe.FailNextSync(ENOSPC);
            ASSERT_TRUE(Click(days, days_ids::kWriteFile));
            EXPECT_TRUE(probe.FailureTaken());
        }
        EXPECT_EQ(CaptionOf(days, days_ids::kNotes),
                  "NOT written: " + food +
                      " could not be written: the disk is full. Make room on the disk and try "
                      "again.\n"
                      "Shown: group Food subtotal.\n" +
                      gap);
        EXPECT_EQ(m_drive.ReadFile(food), foodFile);
#endif
        ASSERT_TRUE(Click(days, days_ids::kBack));
    });
    ASSERT_TRUE(Click(m_dlg, reports_ids::kEveryDay));
}

}  // namespace
}  // namespace tolvane
