#pragma once
// The main dialog: the program's only top-level window. It guides the person through three
// steps (choose a process, choose its dates on the calendar, run it), shows the sales recap of
// its recap session in its report list, and at start-up stages the POS files and looks up the
// store, which it keeps as one StoreContext.
#include <string>
#include <utility>
#include <vector>

#include "app/recap_days_dlg.h"
#include "controls/btn_enh.h"
#include "controls/sort_list_ctrl.h"
#include "framework/dialog.h"
#include "framework/month_cal_ctrl.h"
#include "host/status.h"
#include "keyfile/block_file.h"
#include "keyfile/path_block_file.h"
#include "recap/queue_scan.h"
#include "recap/range_scan.h"
#include "recap/range_view.h"
#include "recap/recap_session.h"
#include "recap/recap_table.h"

namespace tolvane {

// The banner when the person cancelled the reading of a recap's queue files: the dialog is back
// at the choice of dates.
inline constexpr std::string_view kRecapCancelledBanner =
    "Recap cancelled - Select START and STOP Dates";

class CReportsDlg : public Dialog {
  public:
    CReportsDlg();

    static constexpr int kRecapColumnCount = tolvane::kRecapColumnCount;

    // Members in the order of their roles; the names are those used throughout the program.
    std::string m_strStopDate;         // long text of the stop date
    std::string m_strStartDate;        // long text of the start date
    std::string m_strPrintParameters;  // parameter line for the report-printing program
    int m_nItemCount = 0;              // rows of the recap
    bool m_bStartChosen = false;
    bool m_bStopChosen = false;
    std::string m_strStartQueueFile;
    std::string m_strStopQueueFile;
    std::string m_strRecapFile;  // path of the recap file last written
    int m_nStartYear = 0;
    int m_nStartDay = 0;
    int m_nStartMonth = 0;
    bool m_bSalesRecap = false;
    bool m_bWorkSheet = false;
    std::string m_strComputerName;

    CSortListCtrl m_List;
    CMonthCalCtrl m_Calendar;
    CBtnEnh m_btnStart;  // shows the start date
    CBtnEnh m_btnStop;   // shows the stop date
    CBtnEnh m_btnSalesRecap;
    CBtnEnh m_btnWorkSheet;
    CBtnEnh m_btnBanner;  // the status banner
    CBtnEnh m_btnBack;
    CBtnEnh m_btnWriteFile;
    CBtnEnh m_btnPrintDisplay;
    CBtnEnh m_btnEveryDay;  // opens the range's every-day view
    // The recap's notes line under the list, four lines high, shown in the result layout:
    // where the recap file went, or why it could not be written.
    CStatic m_stcRecapNotes;
    // The line under the list that says which dates each Day column holds.
    CStatic m_stcRecapDays;

    // --- Process selection and report dates ---
    void ShowBanner(std::string_view text);
    // 0: selection layout, no process and no dates; 1: result layout. Other values do nothing.
    void SetDisplayMode(int mode);
    void OnClickDailySalesRecap();
    void OnClickDailyWorkSheet();
    void OnClickBack();
    void OnClickExit();
    void OnSelectDate(const Notification& notification, long* result);
    void RunSalesRecap();
    void RunWorkSheet();

    // --- The store (start-up) ---
    // Resolves the POS server from the command line and this computer's names: the store's
    // server, whether it is this computer, its root and queue directories (Store()), and
    // m_strComputerName; returns true when the server is this computer.
    bool ResolveServer(std::string_view commandLine);
    // The store the program works for: the POS server, its root directory (drive C: of the
    // server, ending in a backslash) and queue directory (its BDrive), the store number and
    // the four location lines of 24 characters each. Made once, by the start-up; everything
    // that needs the store takes it from here.
    const StoreContext& Store() const { return m_store; }
    // Puts the dialog on `store` in place of what a start-up found: for a run that knows its
    // store already, as a test or a benchmark on a drive of its own.
    void UseStore(StoreContext store) { m_store = std::move(store); }

    // --- Start-up ---
    // The start-up sequence that follows the binding of the controls and the system menu:
    // resolves the server from `commandLine`, stages the files from it when `stageFiles` is
    // true, blanks the location lines and looks up the store (together, Store()), and
    // enters the selection layout with no start date. OnInitDialog runs it with the program's
    // command line and staging; a batch run of the reports runs it without staging. Returns
    // the store lookup's outcome, which the program's own start-up passes over in silence.
    Status StartUp(std::string_view commandLine, bool stageFiles);

    // --- Start-up staging ---
    void StageFiles();
    static bool DirectoryExists(std::string_view path);
    static bool MakeDirectory(std::string_view path);

    // --- Store lookup ---
    // Fills the store number and the four location lines of Store() from the store master
    // file "C:\Report\POS-B"; on any failure leaves them as they were and says why (see
    // keyfile/store_location.h).
    Status LookUpStoreLocation();

    // --- Sales recap ---
    // Empties the list and creates the 13 recap columns with their look; no rows remain.
    void PrepareRecapList();
    // One row per item line of "C:\POS\Brindlemoor_Sales_Recap.csv", in file order, in the
    // list and as the table the next ScanQueueFiles counts into. When the file cannot be read:
    // the message " Sales definition file missing" and no rows.
    void LoadSalesDefinitions();
    // Whether the last LoadSalesDefinitions could open the definition file; a recap without
    // it has no rows, and a batch run must not put such a recap in place of a real one.
    bool DefinitionsRead() const { return m_bDefinitionsRead; }
    // Writes a cell (column 0 appends the row) with at most kMaxRecapCellText characters, and
    // widens the column to the text's width plus 15 pixels when it is narrower.
    void SetRecapCell(int row, int column, std::string_view text);
    // Counts the queue files of the chosen range, in calendar order, into the rows' Sold and
    // Day cells, then computes the total units; the list is filled once, at the end. A scan
    // that takes more than a moment shows its progress; false when the person cancelled it,
    // which leaves the session and the list's rows untouched by it.
    bool ScanQueueFiles();
    // A click on the heading of a recap column: the session's order (Session().Order()) is
    // sorted by it, and the list shows the rows in that order.
    void OnSortRecap(int column);
    // The recap as the last scan left it, on plain data (recap/recap_session.h): its range,
    // scans, notes, comparisons and table. The views read it from here.
    RecapSession& Session() { return m_session; }
    const RecapSession& Session() const { return m_session; }
    // What the last scan found of its range, one note a line (recap/range_scan.h's
    // RangeNotes); the notes line shows them under whatever Write File or Print Display says.
    const std::vector<std::string>& RangeNotesOfScan() const { return m_session.Notes(); }
    // Whether the last scan reached the queue directory (a server's share may be down); when
    // it did not, nothing was counted.
    bool QueueDirectoryReached() const { return m_session.QueueDirectoryReached(); }
    // The recap's rows as the scan left them, in the definitions' order, for the views.
    const std::vector<RecapRowCells>& RecapRows() const { return m_session.Rows(); }
    const RangeScan& RangeOfRecap() const { return m_session.Scan(); }
    // The calendar dates of the recap's range; none when the stop date is before the start.
    std::vector<Date> RecapDates() const { return m_session.Dates(); }
    // What goes with a comparison wherever it is shown (recap/range_view.h's ComparedNotes):
    // its dates, and what its period lacks. None for no comparison or a reversed range.
    std::vector<std::string> ComparedNotesOf(CompareWith with) {
        return m_session.ComparedNotesOf(with);
    }
    // The view of the recap's range with these options (recap/range_view.h).
    RangeView BuildView(const RangeViewOptions& options) { return m_session.BuildView(options); }
    // Writes that view to `path` (recap/range_view.h's WriteRangeView), row by row as it is
    // made, so that a view of a long range never stands whole in memory.
    Status WriteView(std::string_view path, const RangeViewOptions& options) {
        return m_session.WriteView(path, options);
    }
    // Opens the every-day view of the recap on screen.
    void OnClickEveryDay();
    // What the every-day view prints from this dialog: location lines and the chosen dates.
    RecapDaysHeadings DaysHeadings() const {
        return {m_store.locationLines[0], m_store.locationLines[1], m_strStartDate, m_strStopDate};
    }
    // Writes the recap file and says on the notes line where it went; when it cannot be
    // written, a message says why and the earlier file stays as it was.
    void OnClickWriteFile();
    // Writes the recap table to its file, RecapFilePath(), and keeps the path in
    // m_strRecapFile. Returns why the file could not be written (ok when it was); the caller
    // tells the person.
    Status WriteRecapFile();
    // "C:\pos\Recap%s%s.csv" of the store number and the start date's queue file name.
    std::string RecapFilePath() const;
    // Writes the recap file's content to `path` (a Windows path, or a path of this host): the
    // header line, then the session's rows in the order the list shows them, each cell
    // followed by a comma and one more comma at the end. The file is replaced whole or not at
    // all; the result says why not.
    Status WriteRecapTable(std::string_view path) const;
    // Writes the recap file and, only when it was written, hands it to the printing program;
    // otherwise the same message as Write File's, and nothing is printed.
    void OnClickPrintDisplay();
    std::string BuildPrintParameters(std::string_view title, std::string_view file) const;
    // Starts the printing program with m_strPrintParameters; when it cannot, the message
    // "Error Executing Shell Execute HDM350 " and why not.
    Status RunPrintTool();
    // Puts a text on the recap's notes line, with the notes on the scan's range below it.
    void ShowRecapNotes(std::string_view text);

  protected:
    // How the store lookup opens the keyed files. The program's own start-up opens them as the
    // keyed-file library does (marked in use while open); a batch run opens them read-only.
    BlockFileOpener m_openKeyedFile = OpenPathBlockFile;

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    bool OnClickEvent(int id) override;
    bool OnNotifyEvent(const Notification& notification, long* result) override;
    void OnSysCommand(unsigned command, long parameter) override;

  private:
    // Tells that the recap file m_strRecapFile was not written, and so the recap not `action`:
    // on the notes line and in a message.
    void TellRecapFileFailure(std::string_view action, const Status& status);
    StoreContext m_store;
    // The rows as the definitions start them, which ScanQueueFiles counts into.
    std::vector<RecapRowCells> m_definitionRows;
    RecapSession m_session;
    bool m_bDefinitionsRead = false;
};

}  // namespace tolvane
