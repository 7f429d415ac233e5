// Print Display: the recap file is written afresh and handed to the report-printing program
// with the headings of recap/recap_print.h.
#include <string>

#include "app/reports_dlg.h"
#include "host/process.h"
#include "recap/recap_print.h"

namespace tolvane {

void CReportsDlg::OnClickPrintDisplay() {
    // The printing program always gets the list as it is now, and never an earlier file under
    // these dates: when the file cannot be written, nothing is printed.
    Status written = WriteRecapFile();
    if (!written.ok()) {
        TellRecapFileFailure("printed", written);
        return;
    }
    m_strPrintParameters = BuildPrintParameters(kRecapTitle, m_strRecapFile);
    Status started = RunPrintTool();
    if (started.ok()) {
        ShowRecapNotes("Written to " + m_strRecapFile + " and sent to the report printer");
    } else {
        ShowRecapNotes("Written to " + m_strRecapFile +
                       "; the report printer could not be started: " + started.reason());
    }
}

std::string CReportsDlg::BuildPrintParameters(std::string_view title, std::string_view file) const {
    return RecapPrintParameters(file, {title, m_store.locationLines[0], m_store.locationLines[1],
                                       m_strStartDate, m_strStopDate});
}

Status CReportsDlg::RunPrintTool() {
    Status started = ShellStart(kRecapPrintTool, m_strPrintParameters, kRecapPrintToolDirectory);
    if (!started.ok()) {
        AfxMessageBox("Error Executing Shell Execute HDM350 ");
    }
    return started;
}

}  // namespace tolvane
