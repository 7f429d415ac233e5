// The views of the recap's range beside the recap: the every-day view and the comparison, built
// by the recap session from the scan that filled the recap (recap/recap_session.h).
#include "app/recap_days_dlg.h"
#include "app/reports_dlg.h"

namespace tolvane {

void CReportsDlg::OnClickEveryDay() {
    CRecapDaysDlg days(m_session, DaysHeadings());
    days.DoModal();
}

}  // namespace tolvane
