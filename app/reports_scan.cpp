// The main dialog's queue scan: the recap session (recap/recap_session.h) reads the queue
// files of the chosen range once, file by file, and counts them into the recap table; the list
// shows the table's cells once, at the end. The same reading gives the every-day view, the
// line that dates the Day columns and the notes on the range.
//
// The cells end exactly as if every sale had been added to its cells one by one: a Sold cell
// keeps its definition text until the row's first sale and then reads the number of that text
// plus the quantities; a Day cell stays empty until a sale and then reads the quantities.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/reports_dlg.h"
#include "framework/backend.h"
#include "framework/progress.h"

namespace tolvane {

bool CReportsDlg::ScanQueueFiles() {
    CWaitCursor wait;
    // A year of files over the LAN takes a while: the person sees how far it is and may stop.
    // The window is painted meanwhile; its list, not counted yet, is kept out of sight rather
    // than show its rows without their sales.
    const bool listShown = m_List.IsWindowVisible();
    CProgress progress(this, [this] { m_List.ShowWindow(false); });
    // Each scan starts from the definitions' rows: a scan again counts the range once, not
    // onto the counts of the last.
    const bool whole =
        m_session.Run(m_store, m_strStartQueueFile, m_strStopQueueFile, m_definitionRows,
                      [&progress](int file, int total) {
                          return progress.Step(ReadingQueueFilesText(file, total), file - 1, total);
                      });
    if (progress.Shown()) {
        m_List.ShowWindow(listShown);
    }
    if (!whole) {
        return false;
    }
    m_stcRecapDays.SetWindowText(DayColumnsText(m_session.Scan()));

    // The list holds the definitions' rows in their order, as the session's table does. Only
    // the cells the count changed are written again, so that a column is widened for exactly
    // the texts it shows.
    m_List.SetRedraw(false);
    const std::vector<RecapRowCells>& counted = m_session.Rows();
    const int shown = std::min(static_cast<int>(counted.size()), m_List.GetItemCount());
    for (int row = 0; row < shown; ++row) {
        for (int column = 0; column < kRecapColumnCount; ++column) {
            const std::string& text = counted[row].cells[column];
            if (text != m_List.GetItemText(row, column)) {
                m_List.SetItemText(row, column, text);
                m_List.FitColumnTo(column, text);
            }
        }
    }
    m_List.SetRedraw(true);
    ShowRecapNotes("");
    return true;
}

void CReportsDlg::OnSortRecap(int column) {
    m_session.SortBy(column);
    // Each row's item data is its index in the table (the definitions put it there), so the
    // rows move with their cells and selection into the session's order.
    const RowOrder& order = m_session.Order();
    m_List.ShowInOrder(order.Rows(), order.SortColumn(), order.SortAscending());
}

}  // namespace tolvane
