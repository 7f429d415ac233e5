// The dates and names of a work sheet: week numbers, weekday numbers, date stamps, the week
// file's name, the store identifier and the names the sheet may delete or keep files under.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "host/dates.h"
#include "worksheet/sheet_dates.h"
#include "worksheet/sheet_table.h"

namespace tolvane {
namespace {

struct WeekCase {
    Date date;
    int week;
};

// For each weekday that 1 January can fall on: 1 January, the Saturday before the first Sunday,
// the first Sunday, the Saturday after it, the second Sunday and the last days of the year.
const WeekCase kWeekCases[] = {
    // 2009, 1 January a Thursday, with the examples the week files were first numbered by.
    {{2009, 1, 1}, 1},
    {{2009, 1, 3}, 1},
    {{2009, 1, 4}, 1},
    {{2009, 1, 10}, 1},
    {{2009, 1, 11}, 2},
    {{2009, 3, 5}, 9},
    {{2009, 12, 31}, 52},
    // 2006 starts on a Sunday: plain Sunday weeks from 1, and a week 53 of one day.
    {{2006, 1, 1}, 1},
    {{2006, 1, 7}, 1},
    {{2006, 1, 8}, 2},
    {{2006, 12, 30}, 52},
    {{2006, 12, 31}, 53},
    // 2012 starts on a Sunday and is a leap year.
    {{2012, 1, 1}, 1},
    {{2012, 1, 8}, 2},
    {{2012, 12, 30}, 53},
    {{2012, 12, 31}, 53},
    // 2007 starts on a Monday: 1 to 6 January are week 1 and the first Sunday starts week 2.
    {{2007, 1, 1}, 1},
    {{2007, 1, 6}, 1},
    {{2007, 1, 7}, 2},
    {{2007, 1, 13}, 2},
    {{2007, 1, 14}, 3},
    {{2007, 12, 29}, 52},
    {{2007, 12, 30}, 53},
    {{2007, 12, 31}, 53},
    // 2018 starts on a Monday as well: the days the manager saw in one file.
    {{2018, 1, 1}, 1},
    {{2018, 1, 7}, 2},
    {{2018, 1, 13}, 2},
    // 2024 starts on a Monday and is a leap year.
    {{2024, 1, 1}, 1},
    {{2024, 1, 6}, 1},
    {{2024, 1, 7}, 2},
    {{2024, 1, 14}, 3},
    {{2024, 12, 28}, 52},
    {{2024, 12, 29}, 53},
    {{2024, 12, 31}, 53},
    // 2008 Tuesday (leap year).
    {{2008, 1, 1}, 1},
    {{2008, 1, 5}, 1},
    {{2008, 1, 6}, 1},
    {{2008, 1, 12}, 1},
    {{2008, 1, 13}, 2},
    {{2008, 12, 31}, 52},
    // 2014 Wednesday.
    {{2014, 1, 1}, 1},
    {{2014, 1, 5}, 1},
    {{2014, 1, 11}, 1},
    {{2014, 1, 12}, 2},
    {{2014, 12, 31}, 52},
    // 2010 Friday.
    {{2010, 1, 1}, 1},
    {{2010, 1, 3}, 1},
    {{2010, 1, 9}, 1},
    {{2010, 1, 10}, 2},
    {{2010, 3, 4}, 9},
    {{2010, 12, 31}, 52},
    // 2011 Saturday.
    {{2011, 1, 1}, 1},
    {{2011, 1, 2}, 1},
    {{2011, 1, 8}, 1},
    {{2011, 1, 9}, 2},
    {{2011, 12, 31}, 52},
    // 2000 Saturday, leap year: its last day is a Sunday in week 53.
    {{2000, 1, 1}, 1},
    {{2000, 1, 9}, 2},
    {{2000, 12, 30}, 52},
    {{2000, 12, 31}, 53},
};

TEST(WorkSheetDatesTest, WeekOfYearTable) {
    for (const WeekCase& c : kWeekCases) {
        EXPECT_EQ(WeekOfYear(c.date), c.week)
            << c.date.year << "-" << c.date.month << "-" << c.date.day;
    }
}

// Over four centuries, so over years of every kind (1 January on each weekday, leap or not):
// the number starts at 1, stays the same within a Sunday-to-Saturday week and goes up by
// exactly one on each Sunday after 1 January, never leaves 1..53 and reaches at least 52. The
// one exception is the first Sunday of a year that starts on a Tuesday to a Saturday: the days
// before it join its week, and there the number is (W1 + N - 8) / 7 + 1 on every day.
TEST(WorkSheetDatesTest, EveryWeekKeepsOneNumberAndWeeksCountUpByOne) {
    std::set<std::pair<int, bool>> kindsOfYear;
    for (int year = 1800; year <= 2200; ++year) {
        Date newYear{year, 1, 1};
        int firstWeekday = DayOfWeek(newYear);
        kindsOfYear.insert({firstWeekday, IsLeapYear(year)});
        long long first = DaysFromCivil(newYear);
        long long last = DaysFromCivil(Date{year, 12, 31});
        int previous = 0;
        for (long long days = first; days <= last; ++days) {
            Date date = CivilFromDays(days);
            int week = WeekOfYear(date);
            int dayOfYear = static_cast<int>(days - first) + 1;
            bool joinsTheDaysBefore = firstWeekday >= 2 && dayOfYear <= 7;
            if (dayOfYear == 1) {
                ASSERT_EQ(week, 1) << year;
            } else if (DayOfWeek(date) == 0 && !joinsTheDaysBefore) {
                ASSERT_EQ(week, previous + 1) << year << " day " << dayOfYear;
            } else {
                ASSERT_EQ(week, previous) << year << " day " << dayOfYear;
            }
            ASSERT_LE(week, 53) << year;
            if (firstWeekday >= 2) {
                ASSERT_EQ(week, (firstWeekday + dayOfYear - 8) / 7 + 1) << year;
            }
            previous = week;
        }
        ASSERT_GE(previous, 52) << year;
    }
    EXPECT_EQ(kindsOfYear.size(), 14u);
}

// Two days share a Sunday-to-Saturday week exactly when no Sunday lies after the earlier one
// up to the later one; the turn of a year is no boundary.
TEST(WorkSheetDatesTest, InSameWeekRunsFromSundayToSaturday) {
    const struct {
        Date a;
        Date b;
        bool same;
    } kCases[] = {
        {{2009, 1, 1}, {2009, 1, 3}, true},     // Thursday, Saturday
        {{2009, 1, 3}, {2009, 1, 4}, false},    // Saturday, Sunday
        {{2009, 1, 4}, {2009, 1, 10}, true},    // Sunday to Saturday
        {{2009, 1, 1}, {2009, 1, 8}, false},    // the same weekday a week on
        {{2008, 12, 28}, {2009, 1, 1}, true},   // a week across the new year
        {{2008, 12, 27}, {2009, 1, 1}, false},  // the Saturday before
        {{2009, 3, 2}, {2010, 3, 4}, false},    // week 9 of two years
        {{2009, 3, 5}, {2009, 3, 5}, true},
        {{1900, 1, 1}, {1899, 12, 31}, true},  // Monday, and the Sunday before it
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(InSameWeek(c.a, c.b), c.same) << DateStamp(c.a) << " " << DateStamp(c.b);
        EXPECT_EQ(InSameWeek(c.b, c.a), c.same) << DateStamp(c.b) << " " << DateStamp(c.a);
    }
}

// Every day from 1900 to 2100 in turn, as the week files see it: the day's file is named by its
// week number, and a file created in another Sunday-to-Saturday week is kept aside before the
// day's entries go in. No file ever takes two weeks' entries; a file of the day's own week is
// never kept aside (its entries of the earlier days would vanish from the screen); and a file
// is kept aside only where one number serves two weeks: the same week of an earlier year, or
// week 1 of a year that starts on a Tuesday to a Saturday.
TEST(WorkSheetDatesTest, EveryDayFrom1900To2100GoesToASheetOfItsOwnWeek) {
    // Weeks counted from Sunday 31 December 1899, apart from the weekday arithmetic.
    const long long kFirstSunday = DaysFromCivil({1899, 12, 31});
    auto weekCount = [&](long long days) { return (days - kFirstSunday) / 7; };
    struct WeekFile {
        Date created;
        long long week;  // the week whose entries it holds
    };
    std::map<std::string, WeekFile> files;
    for (long long days = DaysFromCivil({1900, 1, 1}); days <= DaysFromCivil({2100, 12, 31});
         ++days) {
        const Date today = CivilFromDays(days);
        const int week = WeekOfYear(today);
        auto file = files.find(SheetFileName("1234", week));
        if (file != files.end() && !InSameWeek(file->second.created, today)) {
            const Date& created = file->second.created;
            bool weekOneOfTwoWeeks = week == 1 && DayOfWeek({today.year, 1, 1}) >= 2;
            ASSERT_NE(file->second.week, weekCount(days)) << DateStamp(today);
            ASSERT_TRUE(created.year < today.year || weekOneOfTwoWeeks)
                << DateStamp(created) << " kept aside on " << DateStamp(today);
            files.erase(file);
            file = files.end();
        }
        if (file == files.end()) {
            file =
                files.emplace(SheetFileName("1234", week), WeekFile{today, weekCount(days)}).first;
        }
        ASSERT_EQ(file->second.week, weekCount(days))
            << DateStamp(today) << " in the file created on " << DateStamp(file->second.created);
    }
}

TEST(WorkSheetDatesTest, WeekdayNumberRunsFromMondayToSunday) {
    const struct {
        Date date;
        int number;
    } kCases[] = {
        {{2009, 3, 2}, 1}, {{2009, 3, 3}, 2}, {{2009, 3, 5}, 4},
        {{2009, 3, 7}, 6}, {{2009, 3, 8}, 7}, {{2006, 1, 1}, 7},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(WeekdayNumber(c.date), c.number) << c.date.day;
    }
}

TEST(WorkSheetDatesTest, DateStampWritesAndReadsEightDigits) {
    EXPECT_EQ(DateStamp({2009, 3, 5}), "20090305");
    EXPECT_EQ(DateStamp({987, 12, 1}), "09871201");

    const struct {
        const char* text;
        bool valid;
        Date date;
    } kCases[] = {
        {"20090302", true, {2009, 3, 2}}, {"20000229", true, {2000, 2, 29}},
        {"19000229", false, {}},          {"20091301", false, {}},
        {"20090300", false, {}},          {"2009030", false, {}},
        {"200903021", false, {}},         {" 2009030", false, {}},
        {"2009-3-2", false, {}},          {"", false, {}},
        {"+2009030", false, {}},
    };
    for (const auto& c : kCases) {
        Date date{1, 1, 1};
        EXPECT_EQ(ParseDateStamp(c.text, &date), c.valid) << c.text;
        EXPECT_EQ(date, (c.valid ? c.date : Date{1, 1, 1})) << c.text;
    }
}

TEST(WorkSheetDatesTest, SheetFileNameTakesFourCharactersOfTheStoreAndTwoDigitWeeks) {
    const struct {
        const char* store;
        int week;
        const char* name;
    } kCases[] = {
        {"1234", 9, "C:\\Store\\WS\\WS123409.csv"},
        {"12345", 9, "C:\\Store\\WS\\WS123409.csv"},  // stores 12345 and 12346 share it
        {"12346", 9, "C:\\Store\\WS\\WS123409.csv"},
        {"", 9, "C:\\Store\\WS\\WS09.csv"},
        {"12", 53, "C:\\Store\\WS\\WS1253.csv"},
        {"1234", 1, "C:\\Store\\WS\\WS123401.csv"},
        {"0007", 52, "C:\\Store\\WS\\WS000752.csv"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(SheetFileName(c.store, c.week), c.name);
    }
}

TEST(WorkSheetDatesTest, KeptSheetFileNameAddsTheDateStamp) {
    EXPECT_EQ(KeptSheetFileName("C:\\Store\\WS\\WS123409.csv", "20090302"),
              "C:\\Store\\WS\\WS123409-20090302.csv");
    EXPECT_EQ(KeptSheetFileName("C:\\Store\\WS\\WS123409.csv", "20090302", 2),
              "C:\\Store\\WS\\WS123409-20090302-2.csv");
    EXPECT_EQ(KeptSheetFileName("C:\\Store.d\\WS09", "20090302"), "C:\\Store.d\\WS09-20090302");
}

TEST(WorkSheetDatesTest, StoreIdIsTheSecondWordOfTheCommandLine) {
    const std::string kLong(40, '7');
    const struct {
        std::string commandLine;
        std::string storeId;
    } kCases[] = {
        {"SERVER 1234", "1234"},
        {"", ""},
        {"SERVER", ""},
        {"SERVER   ", ""},
        {"  SERVER\t1234  third fourth fifth", "1234"},
        {"SERVER " + kLong, std::string(31, '7')},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(StoreIdFromCommandLine(c.commandLine), c.storeId) << c.commandLine;
    }
}

TEST(WorkSheetDatesTest, OnlyBareNamesArePlainFileNames) {
    const struct {
        const char* name;
        bool plain;
    } kCases[] = {
        {"1234", true},      {"store.id", true},         {"", false},    {".", false},
        {"..", false},       {"..\\WS.csv", false},      {"a/b", false}, {"\\POS", false},
        {"C:WS.csv", false}, {"C:\\POS\\WS.csv", false}, {"x..", false},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
    }
}

TEST(WorkSheetDatesTest, HeaderLineNamesTheFileColumns) {
    EXPECT_EQ(SheetFileHeaderLine(),
              "Item,Mon,Tue,Wed,Thu,Fri,Sat,Sun,Mdse,Crdts,Mon,Tue,Wed,Thu,Fri,Sat,Sun,Lost,In/Out,"
              "QOH,InvN,Store,Date,Count,");
}

TEST(WorkSheetDatesTest, EntryTargetColumns) {
    const struct {
        int entryColumn;
        int weekday;
        int target;
    } kCases[] = {
        {kDataReceiving, 1, 1},
        {kDataReceiving, 3, 3},
        {kDataReceiving, 4, 4},
        {kDataReceiving, 7, 7},
        {kDataWaste, 1, 10},
        {kDataWaste, 7, 16},
        {kDataCredits, 7, 9},
        {kDataTransfers, 1, 18},
        {kDataQoh, 3, 19},
        {kDataQoh, 0, 19},
        {kDataReceiving, 0, -1},
        {kDataWaste, 8, -1},
        {0, 1, -1},
        {5, 1, -1},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(EntryTargetColumn(c.entryColumn, c.weekday), c.target)
            << c.entryColumn << " on " << c.weekday;
    }
}

}  // namespace
}  // namespace tolvane
