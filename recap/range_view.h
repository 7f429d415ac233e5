#pragma once
// The views of a recap's range beside the recap itself: every calendar date in a column of
// its own, and the comparison with another period (Sold then, and the change). Both are text
// tables, so that the list shows and the file holds the same cells.
//
// A view's file has its own name beside the recap file, never the recap file's: the printing
// program and the stores' scripts read the recap file as it is.
#include <array>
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

struct RangeViewOptions {
    bool everyDay = false;  // one column per date instead of the recap's Day1 to Day7
    CompareWith compare = CompareWith::kNothing;
    // With a comparison, also PrevTlUnits and TlChange after Change: the total units that a
    // recap of the other period shows (so a subtotal row's group total then) and the change.
    bool unitsCompared = false;
    // Only the rows of the group whose subtotal row has this description (letter case aside),
    // its subtotal row included; rows after the last subtotal row form a group of the empty
    // name. Empty: every group.
    std::string group;
    // Only the rows whose description holds this text, letter case aside. Empty: every row.
    std::string text;
};

// The view's titles and rows, each row a list of cell texts in the titles' order:
// Product, PLU, Description, Sold, Units, TlUnitsSold, then PrevSold and Change when compared
// (and PrevTlUnits and TlChange when options.unitsCompared),
// then either one column per date of `dates` (YYYY-MM-DD; the quantity, empty when nothing
// sold or no file) or the recap's Day1 to Day7.
struct RangeView {
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> rows;
};

// `rows` are the recap's rows in its order; `scan` the range's scan with the same rows;
// `dates` the range's calendar dates; `other` the compared period's scan (used only when
// options.compare is not kNothing; PrevSold is the text of the Sold cell that a recap of that
// period shows, Change the number of Sold minus that of PrevSold).
RangeView BuildRangeView(std::span<const RecapRowCells> rows, const RangeScan& scan,
                         const std::vector<Date>& dates, const RangeScan* other,
                         const RangeViewOptions& options);

// The names of the recap's groups, in order: each subtotal row's description, and "" for rows
// after the last subtotal row when there are any.
std::vector<std::string> RecapGroups(std::span<const RecapRowCells> rows);

// The view's file beside the recap file "C:\pos\Recap<store><start queue file>.csv":
// "...-days.csv" for the every-day view, "-prev.csv" or "-year.csv" for a comparison,
// "-days-prev.csv" and "-days-year.csv" for both.
std::string RangeViewFileName(std::string_view storeNumber, std::string_view startQueueFile,
                              const RangeViewOptions& options);

// The view's lines as its file holds them, without line endings: the titles, then each row,
// every cell followed by a comma.
std::string RangeViewLine(std::span<const std::string> cells);

// Writes the view to `path` (a Windows path, or a path of this host), replaced whole or not at
// all, lines ending in CR LF.
Status WriteRangeView(std::string_view path, const RangeView& view);

// Writes the view that BuildRangeView makes of the same arguments to `path` (a Windows path,
// a path of this host, or standard output), each row as it is made: a view of a long range
// never stands whole in memory. Replaced whole or not at all, lines ending in CR LF.
Status WriteRangeView(std::string_view path, std::span<const RecapRowCells> rows,
                      const RangeScan& scan, const std::vector<Date>& dates, const RangeScan* other,
                      const RangeViewOptions& options);

// The longest range whose every-day view is made: a hundred years of dates. A longer one
// would be a file of millions of columns that nothing can open; it is refused before any
// file is read.
inline constexpr int kMaxEveryDayYears = 100;
// True when the range from `start` to `stop` is longer than kMaxEveryDayYears years.
bool EveryDayRangeTooLong(const Date& start, const Date& stop);

// The printing program's column letters for the view: left for the three texts, right for
// every number.
std::string RangeViewColumnLetters(const RangeView& view);
// Product, PLU and Description: the columns that name a row of the view, on screen and in print.
inline constexpr int kRangeViewKeyColumns = 3;

}  // namespace tolvane
