// The views of the recap's range beside the recap: the every-day view and the comparison,
// built from the scan that filled the recap (recap/range_view.h). The compared period's files
// are read the first time a view asks for them and kept for the recap.
#include <utility>
#include <vector>

#include "app/recap_days_dlg.h"
#include "app/reports_dlg.h"
#include "framework/backend.h"
#include "recap/queue_line.h"
#include "recap/queue_scan.h"

namespace tolvane {

std::vector<Date> CReportsDlg::RecapDates() const {
    return DatesOfRange(QueueFileDate(m_strStartQueueFile), QueueFileDate(m_strStopQueueFile));
}

RangeQueueFiles CReportsDlg::ListRange(const Date& start, const Date& stop,
                                       RangeNoteFacts* facts) const {
    RangeQueueFiles files =
        ListQueueFilesOfRange(m_strRootDir + "BDrive\\", QueueFileName(start), QueueFileName(stop));
    const bool local = m_strRootDir == "C:\\";
    facts->start = start;
    facts->stop = stop;
    facts->directoryReached = files.reached;
    facts->directory = m_strBDriveDir;
    facts->server = local ? std::string_view() : std::string_view(m_strServerName);
    return files;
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
        RangeNoteFacts facts;
        RangeQueueFiles files = ListRange(start, stop, &facts);
        std::vector<std::string_view> plus;
        for (const RecapRowCells& row : m_recapRows) {
            plus.push_back(row.cells[kRecapColumnPlu]);
        }
        // Only the period's totals are kept: they are what a comparison shows.
        m_comparedScans[which].Run(m_strBDriveDir, std::move(files.names), plus, false);
        m_comparedNotes[which] = ComparedNotes(with, facts, m_comparedScans[which]);
        m_bComparedRead[which] = true;
    }
    return &m_comparedScans[which];
}

std::vector<std::string> CReportsDlg::ComparedNotesOf(CompareWith with) {
    if (ComparedScan(with) == nullptr) {
        return {};
    }
    return m_comparedNotes[with == CompareWith::kPreviousPeriod ? 0 : 1];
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
