// Write File: the recap session's table, in the order the list shows it, goes to the recap file
// (recap/recap_file.h), and the notes line says where it went or why it did not.
#include <string>
#include <vector>

#include "app/reports_dlg.h"
#include "recap/recap_file.h"

namespace tolvane {

void CReportsDlg::OnClickWriteFile() {
    Status written = WriteRecapFile();
    if (!written.ok()) {
        TellRecapFileFailure("written", written);
        return;
    }
    ShowRecapNotes("Written to " + m_strRecapFile);
}

void CReportsDlg::TellRecapFileFailure(std::string_view action, const Status& status) {
    RecapFileFailure failure = DescribeRecapFileFailure(action, m_strRecapFile, status);
    // The notes line keeps the failure in sight after the message is dismissed.
    ShowRecapNotes(failure.headline);
    AfxMessageBox(failure.Message());
}

Status CReportsDlg::WriteRecapFile() {
    m_strRecapFile = RecapFilePath();
    return WriteRecapTable(m_strRecapFile);
}

std::string CReportsDlg::RecapFilePath() const {
    return RecapFileName(m_store.storeNumber, m_strStartQueueFile);
}

Status CReportsDlg::WriteRecapTable(std::string_view path) const {
    // The session's order is the one the list shows: what the person sees after a sort.
    return WriteRecapRows(path, m_session.FileRowsInOrder());
}

}  // namespace tolvane
