// The sales definition file, C:\POS\Brindlemoor_Sales_Recap.csv, as the main dialog loads it
// into the recap table, and the total units worked out from its Sold and Units fields.
//
// Input: the bytes of the definition file.
//
// Properties: one row per line of five or more characters that is not a header line, in file
// order, its first five cells the line's comma-terminated fields cut to the cell's length; no
// message box; each total units cell a whole number in "%d" form.
#include <cstdint>
#include <string>
#include <vector>

#include "app/reports_dlg.h"
#include "framework/headless_backend.h"
#include "fuzz_support.h"
#include "host/csv_fields.h"
#include "host/paths.h"
#include "host/text.h"
#include "recap/recap_session.h"
#include "recap/recap_table.h"

namespace tolvane {
namespace {

constexpr const char* kDefinitionFile = "C:\\POS\\Brindlemoor_Sales_Recap.csv";
constexpr int kColumnTotalUnits = 5;

bool IsHeader(std::string_view line) {
    std::string_view product = CsvField(line, 0);
    return product.size() >= 4 && EqualsNoCase(product.substr(0, 4), "item");
}

}  // namespace
}  // namespace tolvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvane;
    std::string_view file = fuzz::Bytes(data, size);
    fuzz::Drive().WriteFile(kDefinitionFile, file);

    ScopedHeadlessBackend ui;
    CReportsDlg dialog;
    dialog.PrepareRecapList();
    dialog.LoadSalesDefinitions();
    FUZZ_CHECK(ui->Messages().empty(), "a message box over a readable definition file");

    int row = 0;
    for (std::string_view line : fuzz::TextLines(file)) {
        if (line.size() < 5 || IsHeader(line)) {
            continue;
        }
        FUZZ_CHECK(row < dialog.m_nItemCount, "a definition line has no row");
        for (int column = 0; column < 5; ++column) {
            std::string_view expected = CsvField(line, column).substr(0, kMaxRecapCellText);
            FUZZ_CHECK(dialog.m_List.GetItemText(row, column) == expected,
                       "row " + std::to_string(row) + " column " + std::to_string(column) +
                           " is \"" + dialog.m_List.GetItemText(row, column) + "\", not \"" +
                           std::string(expected) + "\"");
        }
        ++row;
    }
    FUZZ_CHECK(row == dialog.m_nItemCount && row == dialog.m_List.GetItemCount(),
               "rows without a definition line");

    // The table as the recap session takes it from the list, its total units worked out.
    std::vector<RecapRowCells> rows(static_cast<std::size_t>(dialog.m_nItemCount));
    for (int r = 0; r < dialog.m_nItemCount; ++r) {
        for (int column = 0; column < kRecapColumnCount; ++column) {
            rows[r].cells[column] = dialog.m_List.GetItemText(r, column);
        }
    }
    ComputeTotalUnits(&rows);
    for (const RecapRowCells& counted : rows) {
        const std::string& total = counted.cells[kColumnTotalUnits];
        FUZZ_CHECK(FormatCount(ParseCount(total)) == total,
                   "total units \"" + total + "\" is no whole number");
    }
    return 0;
}
