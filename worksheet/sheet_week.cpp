/*
 * Works out which rows the work sheet opens with for a date, reading files but writing none.
 * InspectSheetFile classifies the week's file by its header line and the date stamp of its first
 * row. PreviewWeekSheet uses that result to choose between two readers. WeeklySheetRows reads a
 * saved sheet as it stands. ItemListRows builds fresh rows from an item list, stamped with the
 * store and the date.
 */
#include "worksheet/sheet_week.h"

#include "host/csv_fields.h"
#include "host/file_system.h"
#include "host/text.h"
#include "host/text_file.h"
#include "worksheet/sheet_dates.h"

namespace tolvane {
namespace {

// A text shorter than the limit comes back whole, since substr stops at the end.
std::string Cell(std::string_view text) {
    return std::string(text.substr(0, kMaxSheetCellText));
}

}  // namespace

SheetFileState InspectSheetFile(std::string_view sheetFile, const Date& sheetDate,
                                std::string* dateStamp) {
    if (!FileExists(sheetFile)) {
        return SheetFileState::kNone;
    }
    TextFileReader reader;
    if (!reader.Open(sheetFile)) {
        return SheetFileState::kThisWeek;  // its load reports nothing either
    }
    std::string_view line;
    if (!reader.ReadLine(&line) || !IsSheetFileHeader(line)) {
        return SheetFileState::kNotSaved;
    }
    // Every row carries the stamp of the day the file was created; the first one tells.
    if (!reader.ReadLine(&line)) {
        // A saved header with no rows has no stamp to compare, so the file counts as this week's.
        return SheetFileState::kThisWeek;
    }
    std::string_view stamp = CsvField(line, kColumnDate);
    Date created;
    if (!ParseDateStamp(stamp, &created)) {
        return SheetFileState::kUndated;
    }
    // Week files are named by week number, so a file from another year's week with the same number
    // fails this check.
    if (InSameWeek(created, sheetDate)) {
        return SheetFileState::kThisWeek;
    }
    *dateStamp = std::string(stamp);
    return SheetFileState::kOtherWeek;
}

std::vector<SheetRow> ItemListRows(std::string_view source, std::string_view storeId,
                                   std::string_view dateStamp) {
    std::vector<SheetRow> rows;
    TextFileReader reader;
    if (!reader.Open(source)) {
        return rows;
    }
    std::string_view line;
    for (int number = 0; reader.ReadLine(&line); ++number) {
        // A line with fewer than two fields gets empty cells for the missing ones.
        std::vector<std::string_view> fields = SplitCsvFields(line, 2);
        SheetRow& row = rows.emplace_back(kSheetColumnCount);
        row[kColumnDescription] = Cell(fields.size() > 0 ? fields[0] : std::string_view());
        row[kColumnInventoryNumber] = Cell(fields.size() > 1 ? fields[1] : std::string_view());
        row[kColumnStore] = Cell(storeId);
        row[kColumnDate] = Cell(dateStamp);
        // Every line read makes a row, blank ones included, so the count follows the file's line
        // positions.
        row[kSheetCountColumn] = FormatCount(number);
    }
    return rows;
}

std::vector<SheetRow> WeeklySheetRows(std::string_view sheetFile) {
    std::vector<SheetRow> rows;
    TextFileReader reader;
    std::string_view line;
    // The header line is read and dropped, so a file holding only a header gives no rows.
    if (!reader.Open(sheetFile) || !reader.ReadLine(&line)) {
        return rows;
    }
    while (reader.ReadLine(&line)) {
        std::vector<std::string_view> fields = SplitCsvFields(line, kSheetColumnCount);
        SheetRow& row = rows.emplace_back(kSheetColumnCount);
        // Extra fields are dropped, and columns with no field keep the cell the row was built
        // with.
        for (std::size_t column = 0; column < fields.size() && column < row.size(); ++column) {
            row[column] = Cell(fields[column]);
        }
    }
    return rows;
}

SheetPreview PreviewWeekSheet(std::string_view storeId, const Date& date) {
    SheetPreview preview;
    preview.weekOfYear = WeekOfYear(date);
    preview.weekdayNumber = WeekdayNumber(date);
    preview.sheetFile = SheetFileName(storeId, preview.weekOfYear);
    std::string dateStamp;
    switch (InspectSheetFile(preview.sheetFile, date, &dateStamp)) {
        case SheetFileState::kThisWeek:
            preview.rows = WeeklySheetRows(preview.sheetFile);
            return preview;
        case SheetFileState::kNotSaved:
            // A plain copy of the item list holds no entries: the week starts afresh, from the
            // copy when the item list itself is gone.
            preview.rows = ItemListRows(
                FileExists(kItemListFile) ? kItemListFile : std::string_view(preview.sheetFile),
                storeId, DateStamp(date));
            return preview;
        case SheetFileState::kNone:
        case SheetFileState::kOtherWeek:
        case SheetFileState::kUndated:
            // Another week's file would be kept aside and the week start afresh.
            break;
    }
    // Reached for a missing file, another week's file or an undated file; each starts afresh from
    // the item list.
    if (!FileExists(kItemListFile)) {
        preview.itemListMissing = true;
        return preview;
    }
    preview.rows = ItemListRows(kItemListFile, storeId, DateStamp(date));
    return preview;
}

}  // namespace tolvane
