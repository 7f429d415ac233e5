// Write File: the recap table as it stands in the list, in its order, goes to the recap file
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
    return RecapFileName(m_strStoreNumber, m_strStartQueueFile);
}

Status CReportsDlg::WriteRecapTable(std::string_view path) const {
    // The cells are read in the list's order, which is what the person sees after a sort.
    std::vector<RecapFileRow> rows(m_nItemCount > 0 ? m_nItemCount : 0);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        for (int column = 0; column < kRecapColumnCount; ++column) {
            rows[row][column] = m_List.GetItemText(row, column);
        }
    }
    return WriteRecapRows(path, rows);
}

}  // namespace tolvane
