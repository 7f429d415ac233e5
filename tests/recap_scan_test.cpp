/*
 * Checks how sales are counted from queue files, from the smallest parts up to the whole recap.
 * The first tests call the free functions and SalesTally directly: which queue lines count as
 * sales, the date key read from a file name, the files chosen for a date range, and counts per row
 * and day, including a block read that must match a line-by-line read. The fixture tests write a
 * definitions file and dated queue files, run the recap over a range and read each row back as
 * comma-joined cells. The last test runs a random store through both the dialog's scan and
 * ReferenceScanQueueFiles and requires identical cells and column widths.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/reports_dlg.h"
#include "host/file_system.h"
#include "recap/queue_file_reader.h"
#include "recap/queue_line.h"
#include "recap/queue_scan.h"
#include "recap/sales_tally.h"
#include "support/hang_guard.h"
#include "support/recap_fixture.h"
#include "support/recap_reference.h"

namespace tolvane {
namespace {

using ::testing::ElementsAre;

// The case names show that QueueLine's later arguments are the quantity character, the void flag,
// the line type and the line length. A line counts only with a digit from 1 to 9, no upper-case V,
// line type 1 and at least 100 characters.
TEST(QueueLineTest, CountsOnlyItemSales) {
    struct Case {
        const char* name;
        std::string line;
        int quantity;  // 0: not counted
    } kCases[] = {
        {"item sale", QueueLine("00123", '1'), 1},
        {"quantity 9", QueueLine("00123", '9'), 9},
        {"quantity 0", QueueLine("00123", '0'), 0},
        {"quantity blank", QueueLine("00123", ' '), 0},
        {"quantity letter", QueueLine("00123", 'a'), 0},
        {"quantity sign", QueueLine("00123", '+'), 0},
        {"void", QueueLine("00123", '3', 'V'), 0},
        {"lower-case v is no void", QueueLine("00123", '3', 'v'), 3},
        {"other line type", QueueLine("00123", '3', ' ', '2'), 0},
        {"blank line type", QueueLine("00123", '3', ' ', ' '), 0},
        {"99 characters", QueueLine("00123", '3', ' ', '1', 99), 0},
        {"100 characters", QueueLine("00123", '3', ' ', '1', 100), 3},
        {"long line", QueueLine("00123", '4', ' ', '1', 5000), 4},
    };
    for (const Case& test : kCases) {
        QueueSale sale;
        bool counted = ParseQueueSale(test.line, &sale);
        EXPECT_EQ(counted, test.quantity > 0) << test.name;
        if (counted) {
            EXPECT_EQ(sale.quantity, test.quantity) << test.name;
            EXPECT_EQ(sale.plu, "00123") << test.name;
        }
    }
    // The PLU is taken as its five characters as they stand, with no trimming, so blanks stay part
    // of it.
    QueueSale sale;
    ASSERT_TRUE(ParseQueueSale(QueueLine("ab 1 "), &sale));
    EXPECT_EQ(sale.plu, "ab 1 ");  // five characters, blanks included
}

// The key is year * 10000 + month * 100 + day, read from the mmddyyyy after the two-letter prefix,
// so "QU03052009.QUE" gives 2009 * 10000 + 3 * 100 + 5 = 20090305. Each field takes digits only up
// to the first other character, which makes "1a" month 1 and "xx" month 0.
TEST(QueueDateKeyTest, ReadsMonthDayAndYearFromTheName) {
    struct Case {
        const char* name;
        int key;
    } kCases[] = {
        {"QU03052009.QUE", 20090305},
        {"qu12312009.que", 20091231},
        {"QU01012010.QUE", 20100101},
        {"QU1a052009.QUE", 20090105},  // digits up to the first other character
        {"QUxx052009.QUE", 20090005},
        {"QU0305", 305},  // the year is missing
        {"", 0},
    };
    for (const Case& test : kCases) {
        EXPECT_EQ(QueueDateKey(test.name), test.key) << test.name;
    }
    // With the year first, keys compare in calendar order: 20091231 is below 20100101, although
    // the names compare the other way.
    EXPECT_LT(QueueDateKey("QU12312009.QUE"), QueueDateKey("QU01012010.QUE"));
}

// Taken files follow the date key, whatever the listing order. Entries that share a date follow
// plain character order, where upper case sorts before lower: "QU09012009.QUE", then ".OLD", then
// "qu09012009.que".
TEST(QueueFilesOfRangeTest, TakesTheRangeInCalendarOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> listed;  // in the directory's order
        const char* start;
        const char* stop;
        std::vector<std::string> taken;
    } kCases[] = {
        {"across a year end, whatever the listing's order",
         {"QU01022010.QUE", "QU12302009.QUE", "QU01012010.QUE", "QU12292009.QUE", "QU12312009.QUE"},
         "QU12302009.QUE",
         "QU01012010.QUE",
         {"QU12302009.QUE", "QU12312009.QUE", "QU01012010.QUE"}},
        {"one date twice: in name order",
         {"qu09012009.que", "QU09012009.QUE.OLD", "QU09012009.QUE"},
         "QU09012009.QUE",
         "QU09012009.QUE",
         {"QU09012009.QUE", "QU09012009.QUE.OLD", "qu09012009.que"}},
        {"names too short for a date",
         {"QU0901200.QUE", "QU09012009.QU", "QU09012009.QUE"},
         "QU09012009.QUE",
         "QU09302009.QUE",
         {"QU09012009.QUE"}},
        {"stop before start",
         {"QU09012009.QUE", "QU09022009.QUE"},
         "QU09022009.QUE",
         "QU09012009.QUE",
         {}},
    };
    // Both short names are left out even though one carries a date inside the range, and a stop
    // before the start gives an empty list, not a reversed one.
    for (const Case& test : kCases) {
        EXPECT_EQ(QueueFilesOfRange(test.listed, test.start, test.stop), test.taken) << test.name;
    }
}

// Add takes the PLU, the quantity and the day. Every row whose PLU text is equal gets the
// quantity, so rows 0 and 2, both "00123", end alike.
TEST(SalesTallyTest, EveryRowWithThePluCountsAndOthersNever) {
    SalesTally tally;
    tally.Reset({"00123", "abcde", "00123", "0012", "", "ABCDE"});
    tally.Add("00123", 2, 1);
    tally.Add("00123", 3, 7);
    tally.Add("ABCDE", 4, 2);
    tally.Add("0012 ", 9, 1);  // no row has these five characters
    tally.Add("00123", 9, 8);  // no such day
    tally.Add("00123", 1, 1);  // back to an earlier day
    // Sold is 2 + 3 + 1 = 6. The 9 added for the missing day 8 reaches neither a day nor the
    // total, and the blank and four-character PLUs gather nothing.
    EXPECT_EQ(tally.SoldQuantity(0), 6);
    EXPECT_EQ(tally.DayQuantity(0, 1), 3);
    EXPECT_EQ(tally.SoldQuantity(2), 6);
    EXPECT_EQ(tally.DayQuantity(2, 7), 3);
    EXPECT_EQ(tally.SoldQuantity(1), 0);  // letter case counts
    EXPECT_EQ(tally.SoldQuantity(3), 0);
    EXPECT_EQ(tally.SoldQuantity(4), 0);
    EXPECT_EQ(tally.DayQuantity(5, 2), 4);
}

// Only the days' counts that are not zero are kept; whatever order the days come in, each
// row's count of each day is the plain sum of what was added to it.
TEST(SalesTallyTest, DaysInAnyOrderKeepTheirOwnCounts) {
    // Forty five-digit PLUs, the multiples of 37 from 00000 to 01443, plus a copy of the fourth
    // one as row 40, go into a tally of thirty days.
    std::vector<std::string> names;
    std::vector<std::string_view> plus;
    for (int i = 0; i < 40; ++i) {
        char plu[6];
        std::snprintf(plu, sizeof plu, "%05d", i * 37);
        names.emplace_back(plu);
    }
    names.push_back(names[3]);  // two rows share a PLU
    for (const std::string& name : names) {
        plus.push_back(name);
    }
    constexpr int kDays = 30;
    SalesTally tally;
    tally.Reset(plus, kDays);
    // The reference sums are keyed by PLU text and day, so row 40 must match row 3 exactly.
    std::map<std::pair<std::string, int>, std::int64_t> expected;
    std::uint32_t seed = 12345;
    // A fixed linear congruential generator makes the 3000 sales the same on every run, so a
    // failure can be repeated.
    auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    int day = 1;
    for (int sale = 0; sale < 3000; ++sale) {
        // Runs of one day, then a jump anywhere, earlier days included.
        if (next(10) == 0) {
            day = 1 + static_cast<int>(next(kDays));
        }
        // The bound is one less than the row count, so picks reach only the forty distinct PLUs;
        // the duplicate row still gets sales through row 3's PLU.
        const std::string& plu = names[next(static_cast<std::uint32_t>(names.size()) - 1)];
        const int quantity = 1 + static_cast<int>(next(9));
        tally.Add(plu, quantity, day);
        expected[{plu, day}] += quantity;
    }
    // Every row is checked on every day, zero days included, and its Sold must be the sum of its
    // days.
    for (std::size_t row = 0; row < names.size(); ++row) {
        std::int64_t sold = 0;
        for (int day = 1; day <= kDays; ++day) {
            auto found = expected.find({names[row], day});
            const std::int64_t want = found == expected.end() ? 0 : found->second;
            EXPECT_EQ(tally.DayQuantity(static_cast<int>(row), day), want)
                << "row " << row << " day " << day;
            sold += want;
        }
        EXPECT_EQ(tally.SoldQuantity(static_cast<int>(row)), sold) << "row " << row;
    }
}

// A block of lines is counted as its lines one by one, whatever their lengths: the scan takes a
// line to be as long as the one before it and must notice every line that is not.
TEST(SalesTallyTest, CountsABlockAsItsLines) {
    const std::string sale = QueueLine("00123", '1');  // 128 characters
    struct Case {
        const char* name;
        std::vector<std::string> lines;  // joined with line feeds, the last without one
    } kCases[] = {
        {"same lengths", {sale, sale, sale, sale}},
        {"a short line among records", {sale, sale, "short", sale, sale}},
        {"a line feed where the guess would not look",
         {sale, sale.substr(0, 20), sale.substr(0, 107), sale}},
        {"the guessed end a line too far", {sale, sale.substr(0, 60), sale.substr(0, 66), sale}},
        {"growing and shrinking",
         {sale + "xx", sale, sale + "x", QueueLine("00123", '2', ' ', '1', 100)}},
        {"carriage returns",
         {sale + "\r", sale + "\r", sale, sale.substr(0, 99) + "\r", sale + "\r"}},
        {"empty lines", {"", sale, "", "", sale}},
        {"sixteen characters", {std::string(15, 'x'), std::string(15, 'y'), sale}},
    };
    // Each case is joined into one block and counted on day 3 in two ways, by CountLines on the
    // block and by CountLine on each line, and the two results must agree.
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.name);
        std::string block;
        for (std::size_t i = 0; i < test.lines.size(); ++i) {
            block += test.lines[i] + (i + 1 < test.lines.size() ? "\n" : "");
        }
        SalesTally byLine;
        SalesTally byBlock;
        byLine.Reset({"00123"});
        byBlock.Reset({"00123"});
        for (std::size_t i = 0; i < test.lines.size(); ++i) {
            std::string_view line = test.lines[i];
            // Only a line followed by a line feed loses its trailing carriage return; in the
            // "carriage returns" case the last line keeps its "\r", as the block reader sees it.
            if (i + 1 < test.lines.size() && !line.empty() && line.back() == '\r') {
                line.remove_suffix(1);  // a carriage return before a line feed is no text
            }
            byLine.CountLine(line, 3);
        }
        byBlock.CountLines(block, 3);
        EXPECT_EQ(byBlock.DayQuantity(0, 3), byLine.DayQuantity(0, 3));
        // Requiring a count above zero stops two equal zeros from passing as agreement.
        EXPECT_GT(byLine.DayQuantity(0, 3), 0);
    }
}

// The fixture provides the dialog, the drive and the helpers used below to write files, run a
// recap and read rows back as comma-joined cells.
class RecapScanTest : public RecapDialogFixture, public ::testing::Test {};

// The cells are item, PLU, description, Sold, units, total, then Day1 to Day7. Sold adds the sales
// to the starting Sold, and total is Sold times units: in the first row 0 + 7 + 1 = 8 sold, 8 * 2
// = 16.
TEST_F(RecapScanTest, CountsByTheLineRulesIntoEveryMatchingRow) {
    WriteDefinitions({
        "ITEM,PLU,DESCRIPTION,SOLD,UNITS,",
        "Burger,00123,Burger,0,2,",
        "Burger again,00123,Burger twice,5,1,",
        "Lower,abcde,lower case,0,1,",
        "Upper,ABCDE,upper case,abc,3,",
        "Short,0012,four-character PLU,0,1,",
        ",77777,Group total,,,",
        "Idle,00999,never sold,zero,4,",
    });
    WriteQueue({2009, 9, 1}, {
                                 QueueLine("00123", '2'),
                                 QueueLine("00123", '1', 'v'),
                                 QueueLine("00123", '9', 'V'),
                                 QueueLine("00123", '0'),
                                 QueueLine("00123", '3', ' ', '2'),
                                 QueueLine("00123", '4', ' ', '1', 99),
                                 QueueLine("00123", '4', ' ', '1', 100),
                                 "",
                                 QueueLine("abcde", '1'),
                                 QueueLine("ABCDE", '2'),
                                 QueueLine("0012 ", '1'),
                                 QueueLine("77777", '5'),
                             });
    WriteQueue({2009, 9, 2}, {QueueLine("00123", '1')});

    RunRecap({2009, 9, 1}, {2009, 9, 2});

    // Day1 gets 2, plus 1 from the lower-case v line, plus 4 from the 100-character line, which
    // makes 7. The voided, zero, type-2 and 99-character lines add nothing.
    EXPECT_EQ(Row(0), "Burger,00123,Burger,8,2,16,7,1,,,,,");
    // This row shares PLU 00123, so it gets the same 8 on top of its own 5.
    EXPECT_EQ(Row(1), "Burger again,00123,Burger twice,13,1,13,7,1,,,,,");
    EXPECT_EQ(Row(2), "Lower,abcde,lower case,1,1,1,1,,,,,,");
    // A Sold text that is no number counts 0 and gives way to the first sale.
    EXPECT_EQ(Row(3), "Upper,ABCDE,upper case,2,3,6,2,,,,,,");
    // The queue's "0012 " does not equal the four-character PLU, so nothing is counted.
    EXPECT_EQ(Row(4), "Short,0012,four-character PLU,0,1,0,,,,,,,");
    // A subtotal row sums its group; its own Sold and Day cells still take its PLU's sales.
    EXPECT_EQ(Row(5), ",77777,Group total,5,,36,5,,,,,,");
    // Without a sale the Sold cell keeps its text, which counts 0.
    EXPECT_EQ(Row(6), "Idle,00999,never sold,zero,4,0,,,,,,,");
    // The header line of the definitions file is no item, so eight lines give seven rows.
    EXPECT_EQ(m_dlg.m_nItemCount, 7);
}

// Day columns number the files found in the range in date order, not the calendar days. In the
// second case the files of 1, 2 and 4 September fill Day1 to Day3. In the third, the files of 7 to
// 10 September add 7 + 8 + 9 + 1 = 25 into Day7.
TEST_F(RecapScanTest, DayNumbersFollowTheCalendar) {
    struct Case {
        const char* name;
        std::vector<std::pair<Date, char>> files;  // one sale of PLU 00001 each
        Date start;
        Date stop;
        const char* row;
    } kCases[] = {
        {"one day",
         {{{2009, 9, 5}, '3'}, {{2009, 9, 6}, '9'}},
         {2009, 9, 5},
         {2009, 9, 5},
         "A,00001,a,3,1,3,3,,,,,,"},
        {"days without a file take no number",
         {{{2009, 9, 4}, '4'}, {{2009, 9, 1}, '1'}, {{2009, 9, 2}, '2'}},
         {2009, 9, 1},
         {2009, 9, 30},
         "A,00001,a,7,1,7,1,2,4,,,,"},
        {"Day7 collects the seventh and later files",
         {{{2009, 9, 1}, '1'},
          {{2009, 9, 2}, '2'},
          {{2009, 9, 3}, '3'},
          {{2009, 9, 4}, '4'},
          {{2009, 9, 5}, '5'},
          {{2009, 9, 6}, '6'},
          {{2009, 9, 7}, '7'},
          {{2009, 9, 8}, '8'},
          {{2009, 9, 9}, '9'},
          {{2009, 9, 10}, '1'}},
         {2009, 9, 1},
         {2009, 9, 10},
         "A,00001,a,46,1,46,1,2,3,4,5,6,25"},
        {"across a year end",
         {{{2009, 12, 29}, '9'},
          {{2010, 1, 2}, '4'},
          {{2010, 1, 1}, '3'},
          {{2009, 12, 31}, '2'},
          {{2009, 12, 30}, '1'},
          {{2010, 1, 3}, '9'}},
         {2009, 12, 30},
         {2010, 1, 2},
         "A,00001,a,10,1,10,1,2,3,4,,,"},
        {"stop before start: nothing counted, totals still computed",
         {{{2009, 9, 1}, '1'}},
         {2009, 9, 2},
         {2009, 9, 1},
         "A,00001,a,0,1,0,,,,,,,"},
    };
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.name);
        // Each case starts with an empty queue directory, because files left from an earlier case
        // would fall into later ranges.
        for (const std::string& name : ListDirectory("C:\\BDrive\\*")) {
            RemoveFile("C:\\BDrive\\" + name);
        }
        WriteDefinitions({"A,00001,a,0,1,"});
        for (const auto& [date, quantity] : test.files) {
            WriteQueue(date, {QueueLine("00001", quantity)});
        }
        RunRecap(test.start, test.stop);
        // In the year-end case the files of 29 December and 3 January lie outside the range, so
        // only 1 + 2 + 3 + 4 = 10 counts. With the stop before the start the total is still
        // written, 0 * 1 = 0.
        EXPECT_EQ(Row(0), test.row);
    }
}

// The directory named like the 2 September file still takes Day2 and leaves it empty, so the 3
// September sale goes into Day3, not Day2.
TEST_F(RecapScanTest, AFileThatCannotBeOpenedStillTakesItsDay) {
    WriteDefinitions({"A,00001,a,0,1,"});
    WriteQueue({2009, 9, 1}, {QueueLine("00001", '1')});
    WriteQueue({2009, 9, 3}, {QueueLine("00001", '3')});
    // An entry of the listing that is no readable file.
    ASSERT_TRUE(m_drive.MakeDirectories("C:\\BDrive\\QU09022009.QUE"));

    RunRecap({2009, 9, 1}, {2009, 9, 3});

    EXPECT_EQ(Row(0), "A,00001,a,4,1,4,1,,3,,,,");
}

TEST_F(RecapScanTest, AFifoNamedLikeAQueueFileIsPassedOver) {
#ifdef _WIN32
    GTEST_SKIP() << kWhyNoFifo;
#else
    WriteDefinitions({"A,00001,a,0,1,"});
    WriteQueue({2009, 9, 1}, {QueueLine("00001", '1')});
    WriteQueue({2009, 9, 3}, {QueueLine("00001", '3')});
    // No program writes to it: reading it would wait for ever.
    ASSERT_TRUE(m_drive.MakeFifo("C:\\BDrive\\QU09022009.QUE"));

    {
        HangGuard guard("the queue scan on a FIFO");
        RunRecap({2009, 9, 1}, {2009, 9, 3});
    }

    // The FIFO is treated like the unreadable entry above: it holds Day2 with nothing counted, and
    // the recap still ends.
    EXPECT_EQ(Row(0), "A,00001,a,4,1,4,1,,3,,,,");
#endif
}

TEST_F(RecapScanTest, NamesTooShortForADateAreNeverTaken) {
    WriteDefinitions({"A,00001,a,0,1,"});
    m_drive.WriteFile("C:\\BDrive\\QU09022009.QU", JoinLines({QueueLine("00001", '9')}));
    m_drive.WriteFile("C:\\BDrive\\qu09012009.que", JoinLines({QueueLine("00001", '1')}));

    RunRecap({2009, 9, 1}, {2009, 9, 30});

    // The ".QU" file is left out although its date is in range, while the lower-case name is
    // taken, so Sold is 1, not 10.
    EXPECT_EQ(Row(0), "A,00001,a,1,1,1,1,,,,,,");
}

// With no queue file at all, the total and day cells stay empty and Sold keeps its text "3".
TEST_F(RecapScanTest, WithoutQueueFilesTheTotalsStayEmpty) {
    WriteDefinitions({"A,00001,a,3,2,", ",,Total,,,"});
    RunRecap({2009, 9, 1}, {2009, 9, 30});
    EXPECT_EQ(Row(0), "A,00001,a,3,2,,,,,,,,");
    EXPECT_EQ(Row(1), ",,Total,,,,,,,,,,");

    // A file outside the range is enough for the totals.
    WriteQueue({2009, 10, 1}, {QueueLine("00001", '1')});
    RunRecap({2009, 9, 1}, {2009, 9, 30});
    EXPECT_EQ(Row(0), "A,00001,a,3,2,6,,,,,,,");
    // Once any queue file exists, even outside the range, totals are written, 3 * 2 = 6, and the
    // subtotal row sums them.
    EXPECT_EQ(Row(1), ",,Total,,,6,,,,,,,");
}

TEST_F(RecapScanTest, SubtotalsSumTheirGroup) {
    WriteDefinitions({
        "A,00001,a,1,2,", "B,00002,b,3,4,", ",,First group,9,9,", "C,00003,c,5,6,",
        ",,Second group,,,",
        "D,00004,d,7,8,",  // after the last subtotal: summed, shown nowhere
    });
    // An empty queue file is enough for the totals to be written.
    WriteQueue({2009, 9, 1}, {});
    RunRecap({2009, 9, 1}, {2009, 9, 1});
    std::vector<std::string> totals;
    for (int row = 0; row < 6; ++row) {
        totals.push_back(Cell(row, 5));
    }
    // Each subtotal sums the totals since the previous subtotal and ignores its own Sold and
    // units: 2 + 12 = 14, then C alone gives 30. D's 56 appears only in its own row.
    EXPECT_THAT(totals, ElementsAre("2", "12", "14", "30", "30", "56"));
}

TEST_F(RecapScanTest, CountsStayWithinAnInt) {
    WriteDefinitions({"A,00001,a,2147483640,3,", "B,00002,b,-5,1,"});
    std::vector<std::string> lines(3, QueueLine("00001", '9'));
    lines.push_back(QueueLine("00002", '2'));
    WriteQueue({2009, 9, 1}, lines);
    RunRecap({2009, 9, 1}, {2009, 9, 1});
    // 2147483640 + 27 goes past the largest int, so Sold and its total, three times that, both
    // stop at 2147483647. A negative starting Sold still counts: -5 + 2 = -3.
    EXPECT_EQ(Row(0), "A,00001,a,2147483647,3,2147483647,27,,,,,,");
    EXPECT_EQ(Row(1), "B,00002,b,-3,1,-3,2,,,,,,");
}

TEST_F(RecapScanTest, ARerunCountsFromNothing) {
    WriteDefinitions({"A,00001,a,0,1,"});
    WriteQueue({2009, 9, 1}, {QueueLine("00001", '2')});
    RunRecap({2009, 9, 1}, {2009, 9, 1});
    RunRecap({2009, 9, 1}, {2009, 9, 1});
    // The second run starts again from the definitions, so Sold is 2, not 4, and the list holds
    // one row, not two.
    EXPECT_EQ(Row(0), "A,00001,a,2,1,2,2,,,,,,");
    EXPECT_EQ(m_dlg.m_List.GetItemCount(), 1);
}

// The list learns of the recap in two announcements, one per bulk fill, and the queue scan
// runs under the wait cursor.
TEST_F(RecapScanTest, FillsTheListOnceUnderTheWaitCursor) {
    // The recorder notes each list change together with the wait cursor depth at that moment,
    // which shows both how often the list is reset and whether that happened under the cursor.
    struct Recorder : ControlObserver {
        explicit Recorder(HeadlessBackend& backend) : backend(backend) {}
        void OnControlChanged(Control&, ControlChange change, int, int) override {
            events.push_back({change, backend.WaitCursorDepth()});
        }
        HeadlessBackend& backend;
        std::vector<std::pair<ControlChange, int>> events;
    } recorder(*m_backend);
    WriteDefinitions({"A,00001,a,0,1,", "B,00002,b,0,1,"});
    WriteQueue({2009, 9, 1}, {QueueLine("00001", '2'), QueueLine("00002", '3')});
    // Setting the start and stop to the same file limits the scan to 1 September without using the
    // calendar.
    m_dlg.m_strStartQueueFile = m_dlg.m_strStopQueueFile = QueueFileName({2009, 9, 1});
    m_dlg.PrepareRecapList();
    m_dlg.m_List.SetObserver(&recorder);

    m_dlg.LoadSalesDefinitions();
    EXPECT_THAT(recorder.events, ElementsAre(std::pair(ControlChange::kListReset, 0)));
    recorder.events.clear();

    m_dlg.ScanQueueFiles();
    // Loading resets the list once outside the wait cursor and the scan once inside it, at depth
    // 1; the cursor is shown once and fully released afterwards.
    EXPECT_THAT(recorder.events, ElementsAre(std::pair(ControlChange::kListReset, 1)));
    EXPECT_EQ(m_backend->WaitCursorShows(), 1);
    EXPECT_EQ(m_backend->WaitCursorDepth(), 0);
    EXPECT_EQ(Row(1), "B,00002,b,3,1,3,3,,,,,,");
    // The observer is cleared before the recorder leaves scope, so the list keeps no pointer to
    // it.
    m_dlg.m_List.SetObserver(nullptr);
}

// The scan counts in memory and writes each cell once; the cells must end exactly as the plain
// cell-by-cell algorithm leaves them, column widths included.
TEST_F(RecapScanTest, EndsAsTheCellByCellScanDoes) {
    // A fixed seed makes the random store the same on each run. About one row in eight is a
    // subtotal. The PLUs include four- and six-character, mixed-case and blank-holding texts, and
    // the Sold texts include negative, blank, partly numeric and near-limit values.
    std::mt19937 random(20091231);
    auto pick = [&random](int n) { return static_cast<int>(random() % n); };
    const char* kPlus[] = {"00001", "00002", "00003", "00004", "abcde",
                           "ABCDE", "12 34", "99999", "0000",  "000011"};
    const char* kSold[] = {"0", "0", "0", "7", "-2", " 5", "x", "", "12abc", "2147483600"};
    std::vector<std::string> definitions;
    for (int row = 0; row < 60; ++row) {
        if (pick(8) == 0) {
            definitions.push_back(",,Subtotal " + std::to_string(row) + ",,,");
            continue;
        }
        definitions.push_back("P" + std::to_string(row) + "," + kPlus[pick(10)] + ",item," +
                              kSold[pick(10)] + "," + std::to_string(pick(5)) + ",");
    }
    WriteDefinitions(definitions);
    for (int day = 1; day <= 12; ++day) {
        std::vector<std::string> lines;
        // Day 5 spans several of the reader's blocks and holds a line longer than a block.
        int count = day == 5 ? 6000 : 400;
        for (int i = 0; i < count; ++i) {
            const char kQuantities[] = "0123456789 aV";
            // Line lengths of 95 to 134 fall on both sides of the 100-character minimum, and the
            // quantity, void and type characters mix counted and uncounted lines.
            lines.push_back(QueueLine(kPlus[pick(10)], kQuantities[pick(13)], "  Vv"[pick(4)],
                                      "1112"[pick(4)], 95 + pick(40)));
        }
        if (day == 5) {
            // A sale longer than the reader's buffer, followed by an ordinary sale, checks that
            // the line after an oversized one is still counted on its own.
            lines[3000] = QueueLine("00001", '7', ' ', '1', QueueFileReader::kBufferSize + 999);
            lines[3001] = QueueLine("00001", '8', ' ', '1', 128);
        }
        WriteQueue({2009, 9, day}, lines);
    }

    // The range holds ten files, 2 to 11 September, so Day7 gathers the seventh to the tenth, and
    // both scans must leave out days 1 and 12.
    RunRecap({2009, 9, 2}, {2009, 9, 11});

    // A second dialog on the same store runs the same range through ReferenceScanQueueFiles, and
    // every row and column width of the two lists must match.
    CReportsDlg plain;
    plain.UseStore(m_dlg.Store());
    plain.m_strStartQueueFile = m_dlg.m_strStartQueueFile;
    plain.m_strStopQueueFile = m_dlg.m_strStopQueueFile;
    plain.PrepareRecapList();
    plain.LoadSalesDefinitions();
    ReferenceScanQueueFiles(plain);

    ASSERT_EQ(m_dlg.m_List.GetItemCount(), plain.m_List.GetItemCount());
    for (int row = 0; row < plain.m_List.GetItemCount(); ++row) {
        EXPECT_EQ(Row(row), RecapRow(plain, row)) << "row " << row;
    }
    for (int column = 0; column < CReportsDlg::kRecapColumnCount; ++column) {
        EXPECT_EQ(m_dlg.m_List.GetColumnWidth(column), plain.m_List.GetColumnWidth(column));
    }
}

}  // namespace
}  // namespace tolvane
