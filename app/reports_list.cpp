// The recap table in the main dialog's report list: its 13 columns (recap/recap_table.h) and
// the one way its cells are written.
#include <algorithm>

#include "app/reports_dlg.h"

namespace tolvane {
namespace {

constexpr COLORREF kOddRowBack = MakeRgb(255, 255, 180);  // pale yellow
constexpr COLORREF kOddRowText = MakeRgb(0, 0, 0);

}  // namespace

void CReportsDlg::PrepareRecapList() {
    m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_List.SetAltRowBkColor(kOddRowBack);
    m_List.SetAltRowTextColor(kOddRowText);
    // Product, PLU and Description name each row while the counts scroll.
    m_List.SetFrozenColumns(3);
    m_List.DeleteAllItems();
    while (m_List.DeleteColumn(0)) {
    }
    for (int column = 0; column < kRecapColumnCount; ++column) {
        const RecapColumn& entry = kRecapColumns[column];
        m_List.InsertColumn(column, entry.title, entry.rightAligned ? LVCFMT_RIGHT : LVCFMT_LEFT,
                            entry.width, column);
    }
    // The rows are gone with the list; the count follows, so that nothing visits a row of an
    // earlier run even when the definitions cannot be loaded.
    m_nItemCount = 0;
}

void CReportsDlg::SetRecapCell(int row, int column, std::string_view text) {
    // A cell holds at most kMaxRecapCellText characters; a longer definition field is cut so
    // that its row and its counts are kept.
    text = text.substr(0, std::min(text.size(), kMaxRecapCellText));
    m_List.AddItem(row, column, text);
    if (column < 0 || column >= kRecapColumnCount) {
        return;
    }
    m_List.FitColumnTo(column, text);
}

}  // namespace tolvane
