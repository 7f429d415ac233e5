/*
 * Opens the dialog on its batch store and date and fills the sheet by preview rather than by
 * writing it.
 */
#include "batch_dialogs.h"

namespace tolvane {

bool CBatchWorkSheetDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    m_strStoreId = m_strBatchStoreId;
    SetupSheetColumns();
    SetSheetDate(m_date);
    m_nEntryColumn = kDataReceiving;
    PreviewSheet();
    return true;
}

}  // namespace tolvane
