// The store's number and location lines, read at start-up from the store master file that the
// staging has just fetched (app/store_context.h).
#include "app/reports_dlg.h"
#include "app/store_context.h"

namespace tolvane {

Status CReportsDlg::LookUpStoreLocation() {
    // On a failure the number and lines stay as they were: empty and blank after StartUp.
    return LookUpStore(m_openKeyedFile, &m_store);
}

}  // namespace tolvane
