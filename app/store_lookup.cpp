// The store's number and location lines, read at start-up from the store master file that the
// staging has just fetched (app/store_context.h).
#include "app/reports_dlg.h"
#include "app/store_context.h"

namespace tolvane {

Status CReportsDlg::LookUpStoreLocation() {
    StoreContext store = Store();
    Status status = LookUpStore(m_openKeyedFile, &store);
    if (!status.ok()) {
        return status;  // the lines stay blank and the store number empty
    }
    m_strStoreNumber = store.storeNumber;
    m_strLocation1 = store.locationLines[0];
    m_strLocation2 = store.locationLines[1];
    m_strLocation3 = store.locationLines[2];
    m_strLocation4 = store.locationLines[3];
    return status;
}

}  // namespace tolvane
