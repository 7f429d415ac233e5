// The work sheet's files: a weekly sheet file read into the sheet table, saved and read back,
// and the item list that starts a new week.
//
// Input: the bytes of a file, taken first as store 1234's sheet file of week 9 of 2009, then
// as the item list C:\POS\WS.csv.
//
// Properties: a sheet file gives one row per line after its header line, each cell the line's
// comma-terminated field cut to the cell's length; a loaded sheet is saved whole and reads back
// cell for cell; the item list gives one row per line with its description and inventory
// number; opening the week without writing (the preview) writes nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/headless_backend.h"
#include "fuzz_support.h"
#include "host/csv_fields.h"
#include "host/text.h"
#include "worksheet/sheet_week.h"
#include "worksheet/work_sheet_dlg.h"

namespace tolvane {
namespace {

constexpr const char* kWeekFile = "C:\\Store\\WS\\WS123409.csv";
const Date kToday{2009, 3, 5};

std::string Where(int row, int column, const std::string& cell, std::string_view expected) {
    return "row " + std::to_string(row) + " column " + std::to_string(column) + " is \"" + cell +
           "\", not \"" + std::string(expected) + "\"";
}

// A dialog that was never shown, set up as it opens on store 1234 on kToday.
struct Sheet {
    Sheet() {
        dialog.m_strStoreId = "1234";
        dialog.SetSheetDate(kToday);
        dialog.SetupSheetColumns();
        dialog.m_strSheetFile = kWeekFile;
    }
    std::vector<std::vector<std::string>> Cells() const {
        std::vector<std::vector<std::string>> cells;
        for (int row = 0; row < dialog.m_lstSheet.GetItemCount(); ++row) {
            cells.emplace_back();
            for (int column = 0; column < kSheetColumnCount; ++column) {
                cells.back().push_back(dialog.GetSheetCell(row, column));
            }
        }
        return cells;
    }
    CWorkSheetDlg dialog;
};

void CheckWeeklySheet(std::string_view file) {
    ScopedHeadlessBackend ui;
    Sheet sheet;
    sheet.dialog.LoadWeeklySheet();
    std::vector<std::string_view> lines = fuzz::TextLines(file);
    const int rows = lines.empty() ? 0 : static_cast<int>(lines.size()) - 1;
    FUZZ_CHECK(sheet.dialog.m_lstSheet.GetItemCount() == rows,
               "rows " + std::to_string(sheet.dialog.m_lstSheet.GetItemCount()) + " for " +
                   std::to_string(rows) + " lines after the header");
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < kSheetColumnCount; ++column) {
            std::string_view expected =
                CsvField(lines[row + 1], column).substr(0, kMaxSheetCellText);
            std::string cell = sheet.dialog.GetSheetCell(row, column);
            FUZZ_CHECK(cell == expected, Where(row, column, cell, expected));
        }
    }

    // Saved and read back, the sheet is the same; an empty one is never written.
    const bool saved = sheet.dialog.SaveSheet();
    FUZZ_CHECK(saved == (rows > 0),
               "a sheet of " + std::to_string(rows) + " rows saved: " + std::to_string(saved));
    FUZZ_CHECK(ui->Messages().empty(), "a message box while saving to a writable drive");
    if (saved) {
        Sheet again;
        again.dialog.LoadWeeklySheet();
        FUZZ_CHECK(again.Cells() == sheet.Cells(), "the saved sheet reads back otherwise");
    }
}

void CheckItemList(std::string_view file) {
    ScopedHeadlessBackend ui;
    Sheet sheet;
    sheet.dialog.LoadItemList(kItemListFile);
    std::vector<std::string_view> lines = fuzz::TextLines(file);
    FUZZ_CHECK(sheet.dialog.m_lstSheet.GetItemCount() == static_cast<int>(lines.size()),
               "not one row per item list line");
    for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
        std::vector<std::string_view> fields = SplitCsvFields(lines[row], 2);
        const std::pair<int, std::string_view> expected[] = {
            {kColumnDescription, fields.size() > 0 ? fields[0] : ""},
            {kColumnInventoryNumber, fields.size() > 1 ? fields[1] : ""},
            {kColumnStore, "1234"},
            {kColumnDate, "20090305"},
        };
        for (const auto& [column, text] : expected) {
            std::string cell = sheet.dialog.GetSheetCell(row, column);
            FUZZ_CHECK(cell == text.substr(0, kMaxSheetCellText), Where(row, column, cell, text));
        }
        FUZZ_CHECK(ParseCount(sheet.dialog.GetSheetCell(row, kSheetCountColumn)) == row,
                   "the line number of row " + std::to_string(row));
    }
}

// The preview reads whichever file the week would start from and changes none.
void CheckPreview(std::string_view file) {
    fuzz::Drive().WriteFile(kWeekFile, file);
    PreviewWeekSheet("1234", kToday);
    FUZZ_CHECK(fuzz::Drive().ReadFile(kWeekFile) == file, "the preview changed the week's file");
    FUZZ_CHECK(fuzz::Drive().ReadFile(kItemListFile) == file, "the preview changed the item list");
}

}  // namespace
}  // namespace tolvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvane;
    std::string_view file = fuzz::Bytes(data, size);
    fuzz::Drive().WriteFile(kWeekFile, file);
    CheckWeeklySheet(file);
    fuzz::Drive().WriteFile(kItemListFile, file);
    CheckItemList(file);
    CheckPreview(file);
    return 0;
}
