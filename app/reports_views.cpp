// The views of the recap's range beside the recap: the every-day view and the comparison,
// built from the scan that filled the recap (recap/range_view.h). The compared period's files
// are read the first time a view asks for them and kept for the recap.
#include <utility>
#include <vector>

#include "app/recap_days_dlg.h"
#include "app/reports_dlg.h"
#include "framework/backend.h"
#include "host/file_system.h"
#include "recap/queue_line.h"
#include "recap/queue_scan.h"

namespace tolvane {

std::vector<Date> CReportsDlg::RecapDates() const {
    return DatesOfRange(QueueFileDate(m_strStartQueueFile), QueueFileDate(m_strStopQueueFile));
}

void CReportsDlg::ScanRange(const Date& start, const Date& stop, RangeScan* scan) const {
    std::vector<std::string> names =
        ListDirectory(m_strRootDir + "BDrive\\" + std::string(kQueueFilePattern));
    std::vector<std::string_view> plus;
    for (const RecapRowCells& row : m_recapRows) {
        plus.push_back(row.cells[kRecapColumnPlu]);
    }
    scan->Run(m_strBDriveDir,
              QueueFilesOfRange(std::move(names), QueueFileName(start), QueueFileName(stop)), plus,
              false);
}

const RangeScan* CReportsDlg::ComparedScan(CompareWith with) {
    Date start;
    Date stop;
    if (!ComparedPeriod(QueueFileDate(m_strStartQueueFile), QueueFileDate(m_strStopQueueFile), with,
                        &start, &stop)) {
        return nullptr;
    }
    const int which = with == CompareWith::kPreviousPeriod ? 0 : 1;
    if (!m_bComparedRead[which]) {
        CWaitCursor wait;
        ScanRange(start, stop, &m_comparedScans[which]);
        m_bComparedRead[which] = true;
    }
    return &m_comparedScans[which];
}

RangeView CReportsDlg::BuildView(const RangeViewOptions& options) {
    const RangeScan* other = ComparedScan(options.compare);
    return BuildRangeView(m_recapRows, m_rangeScan, RecapDates(), other, options);
}

Status CReportsDlg::WriteView(std::string_view path, const RangeViewOptions& options) {
    const RangeScan* other = ComparedScan(options.compare);
    return WriteRangeView(path, m_recapRows, m_rangeScan, RecapDates(), other, options);
}

void CReportsDlg::OnClickEveryDay() {
    CRecapDaysDlg days(*this);
    days.DoModal();
}

}  // namespace tolvane
