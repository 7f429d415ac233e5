// The main dialog's queue scan: the queue files of the chosen range are counted in memory
// (recap/queue_scan.h), and the recap table's cells written once at the end, then the total
// units and subtotals computed from the cells.
//
// The cells end exactly as if every sale had been added to its cells one by one: a Sold cell
// keeps its definition text until the row's first sale and then reads the number of that text
// plus the quantities; a Day cell stays empty until a sale and then reads the quantities.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/reports_dlg.h"
#include "framework/backend.h"
#include "host/file_system.h"
#include "host/text.h"
#include "recap/queue_scan.h"

namespace tolvane {

void CReportsDlg::ScanQueueFiles() {
    CWaitCursor wait;
    std::vector<std::string> names =
        ListDirectory(m_strRootDir + "BDrive\\" + std::string(kQueueFilePattern));
    if (names.empty()) {
        return;
    }
    std::vector<std::string> taken =
        QueueFilesOfRange(std::move(names), m_strStartQueueFile, m_strStopQueueFile);

    std::vector<std::string_view> plus;
    plus.reserve(m_nItemCount);
    for (int row = 0; row < m_nItemCount; ++row) {
        plus.push_back(m_List.GetItemText(row, kRecapColumnPlu));
    }
    m_tally.Reset(plus);

    m_nDayCount = 0;
    for (const std::string& name : taken) {
        ++m_nDayCount;
        TallyQueueFile(name);
    }

    m_List.SetRedraw(false);
    WriteTallyToCells();
    ComputeTotalUnits();
    m_List.SetRedraw(true);
}

void CReportsDlg::TallyQueueFile(std::string_view name) {
    // Day7 collects the 7th and every later file of the range.
    if (m_nDayCount > SalesTally::kDayCount) {
        m_nDayCount = SalesTally::kDayCount;
    }
    // A vanished or locked file counts nothing; its day number stays used.
    CountQueueFile(m_strBDriveDir + std::string(name), m_nDayCount, &m_tally);
}

void CReportsDlg::WriteTallyToCells() {
    for (int row = 0; row < m_nItemCount && row < m_tally.RowCount(); ++row) {
        std::int64_t sold = m_tally.SoldQuantity(row);
        if (sold == 0) {
            // Quantities are 1 to 9, so a row without a sale has no count; its cells keep
            // their texts.
            continue;
        }
        SetRecapCell(row, kRecapColumnSold,
                     AddToCountCell(m_List.GetItemText(row, kRecapColumnSold), sold));
        for (int day = 1; day <= SalesTally::kDayCount; ++day) {
            std::int64_t quantity = m_tally.DayQuantity(row, day);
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
