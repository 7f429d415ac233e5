#pragma once
// The program's two report dialogs as a batch run opens them: the same dialogs, with the same
// operations, started without the steps that only a person at the store needs.
#include <string>

#include "app/reports_dlg.h"
#include "host/dates.h"
#include "host/status.h"
#include "read_only_block_file.h"
#include "worksheet/work_sheet_dlg.h"

namespace tolvane {

// The main dialog as start-up leaves it, but without the file staging: the server comes from
// `commandLine` (a server name, or empty for this computer), the queue directory is set and
// the store is looked up in the store master file already on this computer.
// What the start-up's store lookup came to is kept for the batch run to report.
class CBatchReportsDlg : public CReportsDlg {
  public:
    // The keyed files are only read: the POS system's store master file is left exactly as it
    // was, its modification time included.
    explicit CBatchReportsDlg(std::string commandLine) : m_strBatchCommandLine(commandLine) {
        m_openKeyedFile = [](std::string_view path, Status* why) {
            return OpenReadOnlyBlockFile(path, why);
        };
    }

    // The store lookup's outcome; success until the dialog has been opened.
    const Status& StoreLookup() const { return m_storeLookup; }

  protected:
    bool OnInitDialog() override;

  private:
    std::string m_strBatchCommandLine;
    Status m_storeLookup;
};

// The work sheet dialog opened on a given date for a given store, filled as it would open that
// day but without writing any file (PreviewSheet). It does not clear the leftover file that
// the program removes from its current directory when the sheet opens.
class CBatchWorkSheetDlg : public CWorkSheetDlg {
  public:
    CBatchWorkSheetDlg(const Date& date, std::string storeId)
        : m_date(date), m_strBatchStoreId(std::move(storeId)) {}

  protected:
    bool OnInitDialog() override;

  private:
    Date m_date;
    std::string m_strBatchStoreId;
};

}  // namespace tolvane
