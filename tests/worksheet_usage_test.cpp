// The week's usage and variance: the arithmetic of each column, the recipe map, the week
// before found by its dates, and theoretical use counted from the queue files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "host/csv_fields.h"
#include "support/recap_fixture.h"
#include "support/sheet_test_env.h"
#include "worksheet/sheet_usage.h"

namespace tolvane {
namespace {

// A sheet row with the given cells (column number to text), the rest empty.
SheetRow Row(const std::map<int, std::string>& cells) {
    SheetRow row(24);
    for (const auto& [column, text] : cells) {
        row[column] = text;
    }
    return row;
}

std::string CsvOf(const UsageRow& row, bool withRecipes) {
    return CsvLine(UsageCells(row, withRecipes));
}

// Columns: 0 Item, 8 Mdse, 9 Crdts, 17 Lost, 18 In/Out, 19 QOH, 20 InvN.
TEST(SheetUsage, ColumnsOfOneItem) {
    struct Case {
        const char* name;
        std::map<int, std::string> previous;  // empty: no row in the week before
        std::map<int, std::string> week;
        const char* expected;
    } kCases[] = {
        {"signed transfer out",
         {{0, "Buns"}, {19, "10"}, {20, "4711"}},
         {{0, "Buns"}, {8, "20"}, {9, "2"}, {17, "4"}, {18, "-3"}, {19, "15"}, {20, "4711"}},
         "Buns,4711,10,20,2,-3,4,15,10,6,"},
        {"transfer in with a plus sign",
         {{0, "Buns"}, {19, "10"}, {20, "4711"}},
         {{0, "Buns"}, {8, "20"}, {18, "+5"}, {19, "15"}, {20, "4711"}},
         "Buns,4711,10,20,0,5,0,15,20,20,"},
        {"empty cells count 0, a zero count is a value",
         {{0, "Buns"}, {19, "0"}, {20, "4711"}},
         {{0, "Buns"}, {19, "0"}, {20, "4711"}},
         "Buns,4711,0,0,0,0,0,0,0,0,"},
        {"counts read as the program reads numbers",
         {{0, "Buns"}, {19, " 007x"}, {20, "4711"}},
         {{0, "Buns"}, {8, "012"}, {17, "abc"}, {19, "3"}, {20, "4711"}},
         "Buns,4711,7,12,0,0,0,3,16,16,"},
        {"no quantity on hand at the end",
         {{0, "Buns"}, {19, "10"}, {20, "4711"}},
         {{0, "Buns"}, {8, "20"}, {17, "1"}, {20, "4711"}},
         "Buns,4711,10,20,0,0,1,,,,"},
        {"no quantity on hand the week before",
         {{0, "Buns"}, {8, "5"}, {20, "4711"}},
         {{0, "Buns"}, {8, "20"}, {19, "4"}, {20, "4711"}},
         "Buns,4711,,20,0,0,0,4,,,"},
        {"item added this week",
         {},
         {{0, "Buns"}, {8, "20"}, {19, "4"}, {20, "4711"}},
         "Buns,4711,,20,0,0,0,4,,,"},
        {"renamed item found by its inventory number",
         {{0, "Hamburger Buns"}, {19, "9"}, {20, "4711"}},
         {{0, "Buns"}, {19, "4"}, {20, "4711"}},
         "Buns,4711,9,0,0,0,0,4,5,5,"},
        {"item without inventory number found by its description",
         {{0, "Napkins"}, {19, "30"}},
         {{0, "Napkins"}, {19, "12"}},
         "Napkins,,30,0,0,0,0,12,18,18,"},
        {"usage below zero stays signed",
         {{0, "Buns"}, {19, "2"}, {20, "4711"}},
         {{0, "Buns"}, {19, "9"}, {17, "1"}, {20, "4711"}},
         "Buns,4711,2,0,0,0,1,9,-7,-8,"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<SheetRow> previous;
        if (!c.previous.empty()) {
            previous.push_back(Row(c.previous));
        }
        std::vector<UsageRow> rows = ComputeUsage({Row(c.week)}, &previous, nullptr, {});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(CsvOf(rows[0], false), c.expected);
    }
}

TEST(SheetUsage, ItemsMatchedAcrossWeeksInTheSheetsOrder) {
    // The week before lists the items in another order, has one item that was dropped since,
    // and two rows of one inventory number, which match one to one in their order.
    std::vector<SheetRow> previous = {
        Row({{0, "Dropped"}, {19, "50"}, {20, "9999"}}),
        Row({{0, "Cheese"}, {19, "8"}, {20, "2001"}}),
        Row({{0, "Buns"}, {19, "10"}, {20, "4711"}}),
        Row({{0, "Cheese"}, {19, "3"}, {20, "2001"}}),
    };
    std::vector<SheetRow> week = {
        Row({{0, "Buns"}, {19, "6"}, {20, "4711"}}),
        Row({{0, "Cheese"}, {19, "1"}, {20, "2001"}}),
        Row({{0, "Cheese"}, {19, "1"}, {20, "2001"}}),
        Row({{0, "Cheese"}, {19, "1"}, {20, "2001"}}),
        Row({{0, "New"}, {19, "1"}, {20, "3000"}}),
    };
    std::vector<UsageRow> rows = ComputeUsage(week, &previous, nullptr, {});
    std::vector<std::string> lines;
    for (const UsageRow& row : rows) {
        lines.push_back(CsvOf(row, false));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Buns,4711,10,0,0,0,0,6,4,4,",
                         "Cheese,2001,8,0,0,0,0,1,7,7,",
                         "Cheese,2001,3,0,0,0,0,1,2,2,",
                         "Cheese,2001,,0,0,0,0,1,,,",
                         "New,3000,,0,0,0,0,1,,,",
                     }));
    // Without any sheet of the week before, nothing has a beginning.
    EXPECT_EQ(CsvOf(ComputeUsage(week, nullptr, nullptr, {})[0], false), "Buns,4711,,0,0,0,0,6,,,");
}

TEST(SheetUsage, RecipeMapLines) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> kept;  // "InvN/PLU/quantity in ten-thousandths"
        std::vector<std::string> skipped;
        long long threshold;
    } kCases[] = {
        {{"InvN,PLU,Qty,", "4711,00101,0.25,", "4711,00102,2", "2001, 0103,1.5,"},
         {"4711/00101/2500", "4711/00102/20000", "2001/ 0103/15000"},
         {},
         500},
        {{"InvN,PLU,Qty,Threshold=10%,", "4711,00101,.5,"}, {"4711/00101/5000"}, {}, 1000},
        {{"InvNbr,PLU,Qty,threshold = 2.5 %"}, {}, {}, 250},
        {{"\xEF\xBB\xBFInvN,PLU,Qty,Threshold=8%", "1,00001,1"}, {"1/00001/10000"}, {}, 800},
        {{"InvN,PLU,Qty,Threshold=1000.01%"},
         {},
         {"line 1: \"Threshold=1000.01%\" is no threshold such as Threshold=10% and is "
          "skipped; the threshold is 5.00% (the default)"},
         500},
        {{"InvN,PLU,Qty,Threshold=ten"},
         {},
         {"line 1: \"Threshold=ten\" is no threshold such as Threshold=10% and is skipped; the "
          "threshold is 5.00% (the default)"},
         500},
        // The first valid threshold holds, wherever the bad ones stand; each other is told.
        {{"InvN,PLU,Qty,Threshold=50%,Threshold=abc,", "1,00001,1"},
         {"1/00001/10000"},
         {"line 1: \"Threshold=abc\" is no threshold such as Threshold=10% and is skipped; the "
          "threshold is 50.00%"},
         5000},
        {{"InvN,PLU,Qty,Threshold=abc,Threshold=20%,Threshold=30%,"},
         {},
         {"line 1: \"Threshold=abc\" is no threshold such as Threshold=10% and is skipped; the "
          "threshold is 20.00%",
          "line 1: \"Threshold=30%\" is skipped: only the first threshold is used; the threshold "
          "is 20.00%"},
         2000},
        // A header is only ever the first line; without one the first line is an item.
        {{"4711,00101,1,", "InvN,PLU,Qty,"},
         {"4711/00101/10000"},
         {"line 2: the PLU \"PLU\" is not 5 characters as the POS writes it; the line is "
          "skipped"},
         500},
        {{"4711,101,0.25,", "4711,00101,-1,", "4711,00101,0.12345,", ",00101,1,", "4711,00101,", "",
          "4711,00101,1x,", "4711,00101,,"},
         {},
         {"line 1: the PLU \"101\" is not 5 characters as the POS writes it; the line is skipped",
          "line 2: the quantity \"-1\" is no number such as 0.25; the line is skipped",
          "line 3: the quantity \"0.12345\" is no number such as 0.25; the line is skipped",
          "line 4: the inventory number is empty; the line is skipped",
          "line 5: it needs InvN, PLU and quantity per sale; the line is skipped",
          "line 7: the quantity \"1x\" is no number such as 0.25; the line is skipped",
          "line 8: the quantity \"\" is no number such as 0.25; the line is skipped"},
         500},
        // The same InvN and PLU again: the later quantity counts, once, in the first one's
        // place; another PLU of the item, or the PLU under another item, is no repeat.
        {{"InvN,PLU,Qty,", "4711,00101,5", "4711,00102,1", "4712,00101,2", "4711,00101,0.25",
          "4711,00101,3"},
         {"4711/00101/30000", "4711/00102/10000", "4712/00101/20000"},
         {"line 5: InvN 4711 with PLU 00101 is on line 2 too; the quantity 0.25 of line 5 is "
          "used, once, and 5 of line 2 is skipped",
          "line 6: InvN 4711 with PLU 00101 is on line 5 too; the quantity 3 of line 6 is used, "
          "once, and 0.25 of line 5 is skipped"},
         500},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.lines.front());
        RecipeMap map;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            AddRecipeMapLine(c.lines[i], static_cast<int>(i) + 1, &map);
        }
        std::vector<std::string> kept;
        for (const RecipeLine& line : map.lines) {
            kept.push_back(line.inventoryNumber + "/" + line.plu + "/" +
                           std::to_string(line.quantity));
        }
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(map.skipped, c.skipped);
        EXPECT_EQ(map.thresholdHundredths, c.threshold);
    }
}

TEST(SheetUsage, DecimalQuantities) {
    struct Case {
        const char* text;
        bool ok;
        long long value;
    } kCases[] = {
        {"0.25", true, 2500},  {"3", true, 30000}, {" 1.5 ", true, 15000},
        {"2.", true, 20000},   {".0001", true, 1}, {"9999.9999", true, 99999999},
        {"", false, 0},        {".", false, 0},    {"1.2.3", false, 0},
        {"+1", false, 0},      {"1,5", false, 0},  {"12345", false, 0},
        {"0.00001", false, 0}, {"1 5", false, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        long long value = -1;
        EXPECT_EQ(ParseDecimalQuantity(c.text, &value), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(SheetUsage, VarianceAgainstTheRecipes) {
    RecipeMap map;
    for (const char* line :
         {"InvN,PLU,Qty,Threshold=10%,", "100,00001,1,", "200,00002,0.25,", "200,00003,0.5,",
          "300,00004,0.125,", "400,00005,2,", "500,00006,1,"}) {
        AddRecipeMapLine(line, static_cast<int>(map.lines.size()) + 1, &map);
    }
    ASSERT_EQ(map.lines.size(), 6u);
    std::map<std::string, long long, std::less<>> sold = {
        {"00001", 100}, {"00002", 7}, {"00003", 3}, {"00004", 1}, {"00005", 0}};
    // Begin 0 and End 0 throughout, so Sold Use is Received - Waste.
    auto item = [](const char* name, const char* inventory, const char* received) {
        return Row({{0, name}, {8, received}, {19, "0"}, {20, inventory}});
    };
    std::vector<SheetRow> previous = {item("A", "100", ""), item("B", "200", ""),
                                      item("C", "300", ""), item("D", "400", ""),
                                      item("E", "500", ""), item("F", "600", "")};
    std::vector<SheetRow> week = {item("A", "100", "110"),
                                  item("B", "200", "3"),
                                  item("C", "300", "0"),
                                  item("D", "400", "1"),
                                  item("E", "500", "0"),
                                  item("F", "600", "5"),
                                  Row({{0, "G"}, {8, "5"}, {20, "100"}})};
    std::vector<UsageRow> rows = ComputeUsage(week, &previous, &map, sold);
    std::vector<std::string> lines;
    std::vector<bool> flags;
    for (const UsageRow& row : rows) {
        lines.push_back(CsvOf(row, true));
        flags.push_back(row.flagged);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         // 110 used against 100 sold: exactly 10%, not beyond the threshold.
                         "A,100,0,110,0,0,0,0,110,110,100.00,10.00,10.00,",
                         // 7 x 0.25 + 3 x 0.5 = 3.25 against 3 used.
                         "B,200,0,3,0,0,0,0,3,3,3.25,-0.25,-7.69,",
                         // 0.125 rounds half away from zero; -100%.
                         "C,300,0,0,0,0,0,0,0,0,0.13,-0.13,-100.00,",
                         // Used with nothing sold: no percentage, but flagged.
                         "D,400,0,1,0,0,0,0,1,1,0.00,1.00,,",
                         // A PLU with no sales at all.
                         "E,500,0,0,0,0,0,0,0,0,0.00,0.00,,",
                         // No recipe: nothing to compare.
                         "F,600,0,5,0,0,0,0,5,5,,,,",
                         // A recipe but no Sold Use: the theoretical use alone.
                         "G,100,,5,0,0,0,,,,100.00,,,",
                     }));
    EXPECT_EQ(flags, (std::vector<bool>{false, false, true, true, false, false, false}));
}

TEST(SheetUsage, AWeekOfBillionsDoesNotOverflow) {
    RecipeMap map;
    AddRecipeMapLine("100,00001,9999.9999,", 1, &map);
    ASSERT_EQ(map.lines.size(), 1u);
    std::vector<SheetRow> previous = {Row({{0, "A"}, {19, "2147483647"}, {20, "100"}})};
    std::vector<SheetRow> week = {Row({{0, "A"}, {19, "0"}, {20, "100"}})};
    std::vector<UsageRow> rows = ComputeUsage(week, &previous, &map, {{"00001", 1'000'000'000}});
    ASSERT_EQ(rows.size(), 1u);
    // 2147483647 used against 9999999900000 in theory: short by almost all of it.
    EXPECT_EQ(CsvOf(rows[0], true),
              "A,100,2147483647,0,0,0,0,0,2147483647,2147483647,9999999900000.00,"
              "-9997852416353.00,-99.98,");
    EXPECT_TRUE(rows[0].flagged);
    // A count beyond any week's queue files stops at the bound instead of wrapping round.
    rows = ComputeUsage(week, &previous, &map, {{"00001", 1'000'000'000'000'000}});
    EXPECT_EQ(UsageCells(rows[0], true)[10], "100000000000000.00");
}

TEST(SheetUsage, Hundredths) {
    EXPECT_EQ(FormatHundredths(0), "0.00");
    EXPECT_EQ(FormatHundredths(1234), "12.34");
    EXPECT_EQ(FormatHundredths(-5), "-0.05");
    EXPECT_EQ(FormatHundredths(-100), "-1.00");
    EXPECT_EQ(FormatHundredths(7), "0.07");
}

// A saved sheet file of store 1234: header, then the given rows.
std::string SheetFile(const std::vector<std::map<int, std::string>>& rows) {
    std::string text = kHeader;
    for (const auto& row : rows) {
        text += SheetLine(row);
    }
    return text;
}

TEST(SheetUsage, WeekBeforeFoundByItsDates) {
    SheetTestEnv env;
    // The week of Tuesday 5 January 2010 begins on Sunday 3 January; the week before runs
    // from Sunday 27 December 2009, week 52 of 2009, to Saturday 2 January, week 1 of 2010.
    // Week 52's file of 2008 was kept aside when the 2009 one was created.
    env.drive.WriteFile("C:\\Store\\WS\\WS123452.csv",
                        SheetFile({{{0, "Buns"}, {19, "7"}, {20, "4711"}, {22, "20091228"}}}));
    env.drive.WriteFile("C:\\Store\\WS\\WS123452-20081221.csv",
                        SheetFile({{{0, "Buns"}, {19, "99"}, {20, "4711"}, {22, "20081221"}}}));
    // A week 1 file of January 2009: the right name, but a year too old.
    env.drive.WriteFile("C:\\Store\\WS\\WS123401.csv",
                        SheetFile({{{0, "Buns"}, {19, "55"}, {20, "4711"}, {22, "20090101"}}}));
    const Date day{2010, 1, 5};
    EXPECT_EQ(FindWeekSheetFiles("1234", Date{2009, 12, 30}),
              std::vector<std::string>{"C:\\Store\\WS\\WS123452.csv"});

    std::vector<SheetRow> week = {Row({{0, "Buns"}, {8, "10"}, {19, "3"}, {20, "4711"}})};
    UsageReport report = BuildUsageReport(week, "", "1234", day, day, "C:\\BDrive\\");
    EXPECT_EQ(report.sunday, (Date{2010, 1, 3}));
    EXPECT_EQ(report.saturday, (Date{2010, 1, 9}));
    EXPECT_EQ(report.previousSheetFiles, std::vector<std::string>{"C:\\Store\\WS\\WS123452.csv"});
    EXPECT_FALSE(report.hasRecipes);
    EXPECT_TRUE(report.notes.empty());
    ASSERT_EQ(report.rows.size(), 1u);
    EXPECT_EQ(CsvOf(report.rows[0], false), "Buns,4711,7,10,0,0,0,3,14,14,");

    // The same week went on in week 1's file from 1 January (the old week 1 kept aside):
    // the file created last holds the week's count.
    env.drive.WriteFile("C:\\Store\\WS\\WS123401-20100101.csv",
                        SheetFile({{{0, "Buns"}, {19, "6"}, {20, "4711"}, {22, "20100101"}}}));
    report = BuildUsageReport(week, "", "1234", day, day, "C:\\BDrive\\");
    EXPECT_EQ(report.previousSheetFiles,
              (std::vector<std::string>{"C:\\Store\\WS\\WS123452.csv",
                                        "C:\\Store\\WS\\WS123401-20100101.csv"}));
    EXPECT_EQ(CsvOf(report.rows[0], false), "Buns,4711,6,10,0,0,0,3,13,13,");
}

TEST(SheetUsage, AWeekAcrossNewYearCountsBothItsFiles) {
    SheetTestEnv env;
    // Sunday 27 December 2009 to Saturday 2 January 2010: Monday to Thursday went into week
    // 52's file, Friday and Saturday into week 1's, which is the sheet on the screen.
    env.drive.WriteFile("C:\\Store\\WS\\WS123451.csv",
                        SheetFile({{{0, "Buns"}, {19, "12"}, {20, "4711"}, {22, "20091221"}},
                                   {{0, "Old"}, {19, "3"}, {20, "9"}, {22, "20091221"}}}));
    env.drive.WriteFile(
        "C:\\Store\\WS\\WS123452.csv",
        SheetFile({{{0, "Buns"}, {8, "10"}, {17, "1"}, {18, "-2"}, {20, "4711"}, {22, "20091228"}},
                   {{0, "Old"}, {8, "4"}, {19, "6"}, {20, "9"}, {22, "20091228"}}}));
    std::vector<SheetRow> week = {
        Row({{0, "Buns"}, {8, "5"}, {18, "3"}, {19, "20"}, {20, "4711"}, {22, "20100101"}})};
    UsageReport report = BuildUsageReport(week, "C:\\Store\\WS\\WS123401.csv", "1234",
                                          Date{2010, 1, 2}, Date{2010, 1, 2}, "C:\\BDrive\\");
    EXPECT_EQ(report.otherSheetFiles, std::vector<std::string>{"C:\\Store\\WS\\WS123452.csv"});
    EXPECT_EQ(report.notes, std::vector<std::string>{
                                "Also counted: C:\\Store\\WS\\WS123452.csv, a sheet of the same "
                                "week under another week number."});
    ASSERT_EQ(report.rows.size(), 2u);
    // Received 10 + 5, transfers -2 + 3, waste 1; the count of Saturday's sheet.
    EXPECT_EQ(CsvOf(report.rows[0], false), "Buns,4711,12,15,0,1,1,20,8,7,");
    // Dropped from the later file: its own counts, after the sheet's rows.
    EXPECT_EQ(CsvOf(report.rows[1], false), "Old,9,3,4,0,0,0,6,1,1,");
}

TEST(SheetUsage, MergedSheetsTakeTheLatestCount) {
    std::vector<SheetRow> latest = {Row({{0, "A"}, {8, "1"}, {20, "1"}}),
                                    Row({{0, "B"}, {19, "5"}, {20, "2"}})};
    std::vector<std::vector<SheetRow>> earlier = {
        {Row({{0, "A"}, {8, "2"}, {9, "1"}, {19, "7"}, {20, "1"}})},
        {Row({{0, "A"}, {8, "3"}, {19, "8"}, {20, "1"}}), Row({{0, "B"}, {19, "9"}, {20, "2"}})},
    };
    std::vector<SheetRow> merged = MergeWeekSheets(latest, earlier);
    ASSERT_EQ(merged.size(), 2u);
    // A: received 1 + 3 + 2, credits 1, the count of the newest sheet that has one (8).
    EXPECT_EQ(merged[0][8], "6");
    EXPECT_EQ(merged[0][9], "1");
    EXPECT_EQ(merged[0][19], "8");
    // B: the latest sheet's own count stays.
    EXPECT_EQ(merged[1][19], "5");
}

TEST(SheetUsage, NoSheetOfTheWeekBefore) {
    SheetTestEnv env;
    // Another store's sheet of that week, and a week file that is a plain copy of the item
    // list, hold no count of this store's week.
    env.drive.WriteFile("C:\\Store\\WS\\WS567852.csv",
                        SheetFile({{{0, "Buns"}, {19, "7"}, {20, "4711"}, {22, "20091228"}}}));
    env.drive.WriteFile("C:\\Store\\WS\\WS123452.csv", "Buns,4711,\r\n");
    std::vector<SheetRow> week = {Row({{0, "Buns"}, {8, "10"}, {19, "3"}, {20, "4711"}})};
    UsageReport report =
        BuildUsageReport(week, "", "1234", Date{2010, 1, 5}, Date{2010, 1, 5}, "C:\\BDrive\\");
    EXPECT_TRUE(report.previousSheetFiles.empty());
    EXPECT_EQ(report.notes,
              (std::vector<std::string>{
                  "No work sheet of the week before (Sunday, December 27, 2009 to Saturday, "
                  "January 02, 2010): Begin, Usage and Sold Use stay blank."}));
    EXPECT_EQ(CsvOf(report.rows[0], false), "Buns,4711,,10,0,0,0,3,,,");
}

TEST(SheetUsage, TheoreticalUseFromTheWeeksQueueFiles) {
    SheetTestEnv env;
    // Week 9 of 2009: Sunday 1 to Saturday 7 March. The week before, Sunday 22 to Saturday
    // 28 February, is week 8.
    env.drive.WriteFile("C:\\Store\\WS\\WS123408.csv",
                        SheetFile({{{0, "Patty"}, {19, "40"}, {20, "100"}, {22, "20090223"}},
                                   {{0, "Cheese"}, {19, "20"}, {20, "200"}, {22, "20090223"}}}));
    env.drive.WriteFile("C:\\POS\\WS_Recipes.csv",
                        "InvN,PLU,Qty per sale,\r\n"
                        "100,00010,1,\r\n"    // single burger: one patty
                        "100,00011,2,\r\n"    // double burger: two patties
                        "200,00011,0.5,\r\n"  // half a slice of cheese on a double
                        "200,0012,1,\r\n");   // a PLU cut short by a spreadsheet
    // Counted by the recap's rules: voided, short and other lines count nothing, the
    // quantity is the digit at offset 28. Files outside the week count nothing either.
    env.drive.WriteFile(
        "C:\\BDrive\\QU03012009.QUE",
        JoinLines({QueueLine("00010", '3'), QueueLine("00011", '2'), QueueLine("00010", '9', 'V'),
                   QueueLine("00011", '5', ' ', '2'), QueueLine("00010", '4', ' ', '1', 99)}));
    env.drive.WriteFile("C:\\BDrive\\QU03072009.QUE",
                        JoinLines({QueueLine("00010", '1'), QueueLine("00011", '1')}));
    env.drive.WriteFile("C:\\BDrive\\QU02282009.QUE", JoinLines({QueueLine("00010", '9')}));
    env.drive.WriteFile("C:\\BDrive\\QU03082009.QUE", JoinLines({QueueLine("00011", '9')}));
    std::vector<SheetRow> week = {
        Row({{0, "Patty"}, {8, "30"}, {17, "2"}, {19, "58"}, {20, "100"}}),
        Row({{0, "Cheese"}, {19, "18"}, {20, "200"}}),
    };
    UsageReport report =
        BuildUsageReport(week, "", "1234", Date{2009, 3, 5}, Date{2009, 3, 5}, "C:\\BDrive\\");
    EXPECT_TRUE(report.hasRecipes);
    // Sold: 00010 3 + 1 = 4, 00011 2 + 1 = 3. Patty: 4 x 1 + 3 x 2 = 10, used 40 + 30 - 58 = 12
    // less 2 wasted = 10. Cheese: 3 x 0.5 = 1.5 against 2 used, 33.33% over.
    ASSERT_EQ(report.rows.size(), 2u);
    EXPECT_EQ(CsvOf(report.rows[0], true), "Patty,100,40,30,0,0,2,58,12,10,10.00,0.00,0.00,");
    EXPECT_EQ(CsvOf(report.rows[1], true), "Cheese,200,20,0,0,0,0,18,2,2,1.50,0.50,33.33,");
    EXPECT_FALSE(report.rows[0].flagged);
    EXPECT_TRUE(report.rows[1].flagged);
    EXPECT_EQ(report.notes,
              (std::vector<std::string>{
                  "C:\\POS\\WS_Recipes.csv line 5: the PLU \"0012\" is not 5 characters as the "
                  "POS writes it; the line is skipped.",
                  // The days after the sheet's day are still to come.
                  "No queue file for Monday, March 02, 2009 (QU03022009.QUE), Tuesday, March 03, "
                  "2009 (QU03032009.QUE), Wednesday, March 04, 2009 (QU03042009.QUE), Thursday, "
                  "March 05, 2009 (QU03052009.QUE): those days' sales are not in Theoretical.",
              }));
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// Theoretical counts the files the recap of the same week counts: both files of a date, and a
// file that cannot be read is told by its name.
TEST(SheetUsage, TheoreticalCountsTheFilesTheRecapCounts) {
    SheetTestEnv env;
    env.drive.WriteFile("C:\\POS\\WS_Recipes.csv", "InvN,PLU,Qty per sale,\r\n100,00010,1,\r\n");
    env.drive.WriteFile("C:\\BDrive\\QU03012009.QUE", JoinLines({QueueLine("00010", '7')}));
    env.drive.WriteFile("C:\\BDrive\\QU03012009-2.QUE", JoinLines({QueueLine("00010", '2')}));
    for (int day = 2; day <= 7; ++day) {
        env.drive.WriteFile("C:\\BDrive\\QU030" + std::to_string(day) + "2009.QUE", "");
    }
    // A file that is there but cannot be read (a directory stands in for one held open).
    std::remove((env.drive.DriveC() + "/BDrive/QU03042009.QUE").c_str());
    env.drive.MakeDirectories("C:\\BDrive\\QU03042009.QUE");
    std::vector<SheetRow> week = {Row({{0, "Patty"}, {19, "10"}, {20, "100"}})};
    UsageReport report =
        BuildUsageReport(week, "", "1234", Date{2009, 3, 7}, Date{2009, 3, 7}, "C:\\BDrive\\");
    ASSERT_EQ(report.rows.size(), 1u);
    ASSERT_TRUE(report.rows[0].theoretical.has_value());
    EXPECT_EQ(*report.rows[0].theoretical, 9 * kQuantityScale);
    EXPECT_NE(std::find(report.notes.begin(), report.notes.end(),
                        "Queue file could not be read, its sales are not in Theoretical: "
                        "QU03042009.QUE."),
              report.notes.end());

    // The recap of the same week sells the same 9.
    env.drive.WriteFile("C:\\POS\\Brindlemoor_Sales_Recap.csv", "Burger,00010,Burger,0,1,\r\n");
    ScopedHeadlessBackend backend;
    CReportsDlg recap;
    recap.UseStore(LocalStore());
    recap.m_strStartQueueFile = QueueFileName({2009, 3, 1});
    recap.m_strStopQueueFile = QueueFileName({2009, 3, 7});
    recap.PrepareRecapList();
    recap.LoadSalesDefinitions();
    recap.ScanQueueFiles();
    EXPECT_EQ(recap.m_List.GetItemText(0, 3), "9");
}

}  // namespace
}  // namespace tolvane
