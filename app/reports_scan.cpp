// The main dialog's queue scan: the queue files of the chosen range are read once, file by file
// (recap/range_scan.h), and the recap table's cells written once at the end, then the total
// units and subtotals computed from the cells. The same reading gives the every-day view, the
// line that dates the Day columns and the notes on the range.
//
// The cells end exactly as if every sale had been added to its cells one by one: a Sold cell
// keeps its definition text until the row's first sale and then reads the number of that text
// plus the quantities; a Day cell stays empty until a sale and then reads the quantities.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/reports_dlg.h"
#include "framework/backend.h"
#include "host/text.h"
#include "recap/queue_scan.h"

namespace tolvane {
void CReportsDlg::ScanQueueFiles() {
    CWaitCursor wait;
    m_rangeNotes.clear();
    m_recapRows.assign(m_nItemCount > 0 ? m_nItemCount : 0, RecapRowCells{});
    m_bComparedRead[0] = m_bComparedRead[1] = false;
    for (int row = 0; row < static_cast<int>(m_recapRows.size()); ++row) {
        m_recapRows[row].startSold = m_List.GetItemText(row, kRecapColumnSold);
    }

    RangeNoteFacts facts;
    RangeQueueFiles files =
        ListRange(QueueFileDate(m_strStartQueueFile), QueueFileDate(m_strStopQueueFile), &facts);
    const bool listed = files.anyListed;
    m_bQueueDirectoryReached = files.reached;
    std::vector<std::string_view> plus;
    plus.reserve(m_recapRows.size());
    for (int row = 0; row < static_cast<int>(m_recapRows.size()); ++row) {
        plus.push_back(m_List.GetItemText(row, kRecapColumnPlu));
    }
    m_rangeScan.Run(m_strBDriveDir, std::move(files.names), plus);

    m_rangeNotes = RangeNotes(facts, m_rangeScan);
    m_stcRecapDays.SetWindowText(DayColumnsText(m_rangeScan));

    // With no queue file in the directory at all nothing is counted and the total units stay
    // empty: the list shows that there was nothing to count.
    if (listed) {
        m_List.SetRedraw(false);
        WriteTallyToCells();
        ComputeTotalUnits();
        m_List.SetRedraw(true);
    }
    for (int row = 0; row < static_cast<int>(m_recapRows.size()); ++row) {
        for (int column = 0; column < kRecapColumnCount; ++column) {
            m_recapRows[row].cells[column] = m_List.GetItemText(row, column);
        }
    }
    ShowRecapNotes("");
}

void CReportsDlg::WriteTallyToCells() {
    const int rows = std::min(m_nItemCount, m_rangeScan.RowCount());
    for (int row = 0; row < rows; ++row) {
        std::int64_t sold = m_rangeScan.SoldQuantity(row);
        if (sold == 0) {
            // Quantities are 1 to 9, so a row without a sale has no count; its cells keep
            // their texts.
            continue;
        }
        SetRecapCell(row, kRecapColumnSold,
                     AddToCountCell(m_List.GetItemText(row, kRecapColumnSold), sold));
        for (int day = 1; day <= SalesTally::kDayCount; ++day) {
            std::int64_t quantity = m_rangeScan.RecapDayQuantity(row, day);
            if (quantity == 0) {
                continue;
            }
            int column = kRecapColumnDay1 + day - 1;
            SetRecapCell(row, column, AddToCountCell(m_List.GetItemText(row, column), quantity));
        }
    }
}
void CReportsDlg::ComputeTotalUnits() {
    std::int64_t sum = 0;
    for (int row = 0; row < m_nItemCount; ++row) {
        if (m_List.GetItemText(row, kRecapColumnProduct).empty()) {
            // A subtotal row closes its group.
            SetRecapCell(row, kRecapColumnTotalUnits, FormatCount(ClampCount(sum)));
            sum = 0;
            continue;
        }
        int total = ItemTotalUnits(m_List.GetItemText(row, kRecapColumnSold),
                                   m_List.GetItemText(row, kRecapColumnUnits));
        SetRecapCell(row, kRecapColumnTotalUnits, FormatCount(total));
        sum += total;
    }
}

}  // namespace tolvane
