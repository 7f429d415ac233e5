#pragma once
// The views of a recap's range beside the recap itself: every calendar date in a column of
// its own, and the comparison with another period (Sold then, and the change). Both are text
// tables, so that the list shows and the file holds the same cells.
//
// A view's file has its own name beside the recap file, never the recap file's: the printing
// program and the stores' scripts read the recap file as it is.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/dates.h"
#include "host/status.h"
#include "recap/range_scan.h"
#include "recap/recap_table.h"

namespace tolvane {

// A recap row as the recap shows it (the 13 cell texts) and the Sold text it started with,
// the definition's, before any sale was counted.
struct RecapRowCells {
    std::array<std::string, kRecapColumnCount> cells;
    std::string startSold;
};

enum class CompareWith {
    kNothing,
    kPreviousPeriod,  // the days just before the range, as many as it has
    kYearEarlier,     // the same dates one year earlier (29 February becomes 28 February)
};

// The first and last day of the period the range is compared with. False for kNothing and for
// a range whose stop date is before its start date.
bool ComparedPeriod(const Date& start, const Date& stop, CompareWith with, Date* otherStart,
                    Date* otherStop);

// What the comparison is called where its own figures are told: "Previous period 2026-11-29
// to 2026-12-05", "Year earlier 2025-12-06 to 2025-12-12".
std::string ComparedPeriodName(CompareWith with, const Date& otherStart, const Date& otherStop);

// The lines that go with a comparison wherever it is shown, written or printed: which dates
// it compares with ("Compared with the previous period, 2026-11-29 to 2026-12-05."), then
// the compared period's own notes (RangeNotes of `other`, with `facts` of the other period),
// each after ComparedPeriodName and ": ", and when not one of its queue files was read, that
// PrevSold and Change are left empty.
std::vector<std::string> ComparedNotes(CompareWith with, const RangeNoteFacts& facts,
                                       const PeriodTotals& other);

struct RangeViewOptions {
    bool everyDay = false;  // one column per date instead of the recap's Day1 to Day7
    CompareWith compare = CompareWith::kNothing;
    // Only the rows of the group whose subtotal row has this description (letter case aside),
    // its subtotal row included; rows after the last subtotal row form a group of the empty
    // name. None: every group.
    std::optional<std::string> group;
    // Only the item rows whose description holds this text, letter case aside: subtotal rows
    // are left out, as their figures are their whole group's. Empty: every row.
    std::string text;
};

// The name a group is shown by: its subtotal row's description, or for the rows after the
// last subtotal row "(after the last subtotal)".
std::string GroupLabel(std::string_view group);

// The filters of the view in words, "group Food subtotal, items holding "fries""; empty when
// the view shows every row.
std::string RangeViewFilterText(const RangeViewOptions& options);

// The view's titles and rows, each row a list of cell texts in the titles' order:
// Product, PLU, Description, Sold, Units, TlUnitsSold, then when compared PrevSold, Change,
// PrevTlUnits and TlChange, then either one column per date of `dates` (YYYY-MM-DD, followed by
// " no file" when the range has no queue file of that date and " unread" when none of its
// files could be read; a cell holds the quantity, empty when nothing sold) or the recap's Day1
// to Day7.
//
// PrevSold is the text of the Sold cell that a recap of the other period shows, PrevTlUnits
// that of its total units (on a subtotal row its group's), Change and TlChange the differences;
// a difference is empty when either side is, and all four are empty when the other period had
// no queue file that could be read: it has no figures, and 0 would say it sold nothing.
struct RangeView {
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> rows;
};

// `rows` are the recap's rows in its order; `scan` the range's scan with the same rows;
// `dates` the range's calendar dates; `other` the compared period's scan (used only when
// options.compare is not kNothing).
RangeView BuildRangeView(std::span<const RecapRowCells> rows, const RangeScan& scan,
                         const std::vector<Date>& dates, const PeriodTotals* other,
                         const RangeViewOptions& options);

// The names of the recap's groups, in order: each subtotal row's description, and "" for rows
// after the last subtotal row when there are any.
std::vector<std::string> RecapGroups(std::span<const RecapRowCells> rows);

// The view's file beside the recap file "C:\pos\Recap<store><start queue file>.csv":
// "...-days.csv" for the every-day view, "-prev.csv" or "-year.csv" for a comparison,
// "-days-prev.csv" and "-days-year.csv" for both; a filtered view adds "-group-<name>" (or
// "-ungrouped" for the rows after the last subtotal) and "-find-<text>", each character that a
// file name should not hold turned into "_", so that it never replaces the whole view's file.
std::string RangeViewFileName(std::string_view storeNumber, std::string_view startQueueFile,
                              const RangeViewOptions& options);

// Writes the view to `path` (a Windows path, or a path of this host), replaced whole or not at
// all, lines ending in CR LF.
Status WriteRangeView(std::string_view path, const RangeView& view);

// Writes the view that BuildRangeView makes of the same arguments to `path` (a Windows path,
// a path of this host, or standard output), each row as it is made: a view of a long range
// never stands whole in memory. Replaced whole or not at all, lines ending in CR LF.
Status WriteRangeView(std::string_view path, std::span<const RecapRowCells> rows,
                      const RangeScan& scan, const std::vector<Date>& dates,
                      const PeriodTotals* other, const RangeViewOptions& options);

// The longest range whose every-day view is made: a hundred years of dates. A longer one
// would be a file of millions of columns that nothing can open; it is refused before any
// file is read.
inline constexpr int kMaxEveryDayYears = 100;
// True when the range from `start` to `stop` is longer than kMaxEveryDayYears years.
bool EveryDayRangeTooLong(const Date& start, const Date& stop);

// The printed view's fourth heading: the filters and the compared dates, pieces three blanks
// apart; empty for the whole view without comparison. `comparedWith` is the first of
// ComparedNotes.
std::string RangeViewHeading(const RangeViewOptions& options, std::string_view comparedWith);

// The printing program's column letters for the view: left for the three texts, right for
// every number.
std::string RangeViewColumnLetters(const RangeView& view);
// Product, PLU and Description: the columns that name a row of the view, on screen and in print.
inline constexpr int kRangeViewKeyColumns = 3;

}  // namespace tolvane
