#pragma once
// The week a work sheet opens on, on plain data: which file its table comes from and the rows
// it then holds. The work sheet dialog fills its list from these rows, and tolvane-cli shows
// them without a window.
#include <string>
#include <string_view>
#include <vector>

#include "host/dates.h"
#include "worksheet/sheet_table.h"

namespace tolvane {

// What the week's file is when the sheet opens on a date.
enum class SheetFileState {
    kNone,       // there is no file under the week's name
    kThisWeek,   // a saved sheet created in the date's week (or one that cannot be read)
    kOtherWeek,  // a saved sheet created in another Sunday-to-Saturday week of the same number
    kUndated,    // a saved sheet whose rows carry no readable date stamp
    kNotSaved,   // never written by Save: a plain copy of the item list
};

// Looks at `sheetFile` as the sheet opening on `sheetDate` does. For kOtherWeek, *dateStamp
// is the stamp of the file's creation.
SheetFileState InspectSheetFile(std::string_view sheetFile, const Date& sheetDate,
                                std::string* dateStamp);

// The rows of a week started from the item list `source`: description and inventory number of
// each line, with the store identifier, the date stamp and the line number from 0. Each cell
// cut to kMaxSheetCellText characters. None when the file cannot be read.
std::vector<SheetRow> ItemListRows(std::string_view source, std::string_view storeId,
                                   std::string_view dateStamp);

// The rows of a weekly sheet file as Save writes it: every line after the first (the header,
// whatever it holds), its 24 fields, each cut to kMaxSheetCellText characters. None when the
// file cannot be read.
std::vector<SheetRow> WeeklySheetRows(std::string_view sheetFile);

// The work sheet as it opens on `date` for the store `storeId`, without creating, changing or
// keeping any file: the week's file when it is this week's saved sheet, else the item list
// (or, when only the plain copy of it is left, that copy), as the week would start afresh.
struct SheetPreview {
    int weekOfYear = 0;     // 1 to 53
    int weekdayNumber = 0;  // 1 Monday ... 7 Sunday
    std::string sheetFile;  // the weekly sheet file
    std::vector<SheetRow> rows;
    // The week would start from the item list and there is none: the sheet says
    // kItemListMissingText and stays empty.
    bool itemListMissing = false;
};
SheetPreview PreviewWeekSheet(std::string_view storeId, const Date& date);

// What the sheet says when a week must start from the item list (WS.csv) and it is missing.
inline constexpr std::string_view kItemListMissingText = " Work Sheet item list file missing";

}  // namespace tolvane
