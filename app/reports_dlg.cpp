/*
 * Drives the main dialog through its layouts. OnInitDialog adds the About entry and runs StartUp,
 * which resolves the server, stages files on request, blanks and looks up the location lines, and
 * enters the selection layout. Choosing a process shows the calendar. OnSelectDate takes the first
 * pick as the start and the second as the stop, then runs the recap once both are set, or the work
 * sheet once the start is set. RunSalesRecap switches to the result layout, resets the session,
 * reloads the definitions and scans, and returns to the date choice when the scan is cancelled.
 */
#include "app/reports_dlg.h"
#include "app/store_context.h"

#include "app/about_dlg.h"
#include "host/command_line_words.h"
#include "host/dates.h"
#include "host/paths.h"
#include "host/system.h"
#include "host/text.h"
#include "recap/queue_line.h"
#include "res/control_ids.h"
#include "worksheet/work_sheet_dlg.h"

namespace tolvane {
namespace {

namespace ids = reports_ids;

const ClickEntry<CReportsDlg> kClickTable[] = {
    {ids::kExit, &CReportsDlg::OnClickExit},
    {ids::kDailySalesRecap, &CReportsDlg::OnClickDailySalesRecap},
    {ids::kDailyWorkSheet, &CReportsDlg::OnClickDailyWorkSheet},
    {ids::kBack, &CReportsDlg::OnClickBack},
    {ids::kWriteFile, &CReportsDlg::OnClickWriteFile},
    {ids::kPrintDisplay, &CReportsDlg::OnClickPrintDisplay},
    {ids::kEveryDay, &CReportsDlg::OnClickEveryDay},
};

// Only the calendar's selection notification is handled, and OnSelectDate receives it.
const NotifyEntry<CReportsDlg> kNotifyTable[] = {
    {MCN_SELECT, ids::kCalendar, &CReportsDlg::OnSelectDate},
};

}  // namespace

CReportsDlg::CReportsDlg() : Dialog(IDD_REPORTS_DIALOG) {
    // The recap's order lives with its table in the session; the list shows it.
    m_List.SetSortHandler([this](int column) { OnSortRecap(column); });
}

void CReportsDlg::DoDataExchange(DataExchange& dx) {
    dx.Control(ids::kList, m_List);
    dx.Control(ids::kCalendar, m_Calendar);
    dx.Control(ids::kStartDate, m_btnStart);
    dx.Control(ids::kStopDate, m_btnStop);
    dx.Control(ids::kDailySalesRecap, m_btnSalesRecap);
    dx.Control(ids::kDailyWorkSheet, m_btnWorkSheet);
    dx.Control(ids::kBanner, m_btnBanner);
    dx.Control(ids::kBack, m_btnBack);
    dx.Control(ids::kWriteFile, m_btnWriteFile);
    dx.Control(ids::kPrintDisplay, m_btnPrintDisplay);
    dx.Control(ids::kRecapNotes, m_stcRecapNotes);
    dx.Control(ids::kEveryDay, m_btnEveryDay);
    dx.Control(ids::kRecapDays, m_stcRecapDays);
}

bool CReportsDlg::OnClickEvent(int id) {
    return DispatchClick(*this, kClickTable, id);
}

bool CReportsDlg::OnNotifyEvent(const Notification& notification, long* result) {
    return DispatchNotify(*this, kNotifyTable, notification, result);
}

bool CReportsDlg::OnInitDialog() {
    Dialog::OnInitDialog();

    std::string_view about = LoadStringResource(IDS_ABOUTBOX);
    // The About entry is added only when the dialog has a system menu and the string resource is
    // present. It is preceded by an entry with id 0 and no text.
    if (HasSystemMenu() && !about.empty()) {
        AppendSystemMenu(0, "");
        AppendSystemMenu(IDM_ABOUTBOX, about);
    }

    StartUp(CommandLine(), true);
    return true;
}

Status CReportsDlg::StartUp(std::string_view commandLine, bool stageFiles) {
    ResolveServer(commandLine);
    if (stageFiles) {
        StageFiles();
    }

    // Every location line starts as 24 spaces, so a failed lookup still leaves lines of that width
    // in place.
    m_store.locationLines.fill(std::string(24, ' '));
    Status lookup = LookUpStoreLocation();

    // Mode 0 also clears the chosen process and dates. The start-date parts are zeroed after it,
    // so RunWorkSheet refuses to run until a start is picked.
    SetDisplayMode(0);
    m_nStartYear = 0;
    m_nStartMonth = 0;
    m_nStartDay = 0;
    return lookup;
}

bool CReportsDlg::ResolveServer(std::string_view commandLine) {
    // The second word, the store identifier, is the work sheet's: it reads it itself.
    m_store = ResolveStoreServer(CommandLineWord(commandLine, kServerWord), &m_strComputerName);
    return m_store.serverIsLocal;
}

void CReportsDlg::OnSysCommand(unsigned command, long parameter) {
    // The low four bits of a system command are masked off before comparing it with IDM_ABOUTBOX.
    if ((command & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
        return;
    }
    Dialog::OnSysCommand(command, parameter);
}

void CReportsDlg::OnClickExit() {
    EndDialog(IDOK);
}

void CReportsDlg::ShowBanner(std::string_view text) {
    ShowBannerText(m_btnBanner, text);
}

void CReportsDlg::SetDisplayMode(int mode) {
    if (mode != 0 && mode != 1) {
        return;
    }
    // The calendar is hidden in both layouts and reappears only when a process is chosen.
    bool selection = mode == 0;
    m_Calendar.ShowWindow(false);
    m_btnWorkSheet.ShowWindow(selection);
    m_btnSalesRecap.ShowWindow(selection);
    m_btnBack.ShowWindow(!selection);
    m_btnStart.ShowWindow(!selection);
    m_btnStop.ShowWindow(!selection);
    m_List.ShowWindow(!selection);
    m_btnWriteFile.ShowWindow(!selection);
    m_btnPrintDisplay.ShowWindow(!selection);
    m_stcRecapNotes.ShowWindow(!selection);
    m_btnEveryDay.ShowWindow(!selection);
    m_stcRecapDays.ShowWindow(!selection);
    // Leaving the result layout forgets the process and both dates, so the next date picked is a
    // start again.
    if (selection) {
        m_bWorkSheet = false;
        m_bSalesRecap = false;
        m_bStartChosen = false;
        m_bStopChosen = false;
        ShowBanner("Select PROCESS to continue");
    } else {
        ShowBanner("Select Next Option");
    }
}

void CReportsDlg::ShowRecapNotes(std::string_view text) {
    // What the range lacks stays in sight whatever a button says of the file.
    std::string notes(text);
    for (const std::string& note : m_session.Notes()) {
        // A newline is added only when something precedes the note, so an empty text gives just
        // the notes.
        notes += notes.empty() ? "" : "\n";
        notes += note;
    }
    m_stcRecapNotes.SetWindowText(notes);
}

void CReportsDlg::OnClickDailySalesRecap() {
    m_Calendar.ShowWindow(true);
    m_btnWorkSheet.ShowWindow(false);
    m_btnSalesRecap.ShowWindow(false);
    m_btnStart.ShowWindow(true);
    m_btnStop.ShowWindow(true);
    ShowBanner("Select START and STOP Dates");
    m_bSalesRecap = true;
    m_bWorkSheet = false;
}

void CReportsDlg::OnClickDailyWorkSheet() {
    m_Calendar.ShowWindow(true);
    m_btnWorkSheet.ShowWindow(false);
    m_btnSalesRecap.ShowWindow(false);
    // Unlike the recap, only the start button appears, because the work sheet runs on one date.
    m_btnStart.ShowWindow(true);
    ShowBanner("Select START Date");
    m_bWorkSheet = true;
    m_bSalesRecap = false;
}

void CReportsDlg::OnClickBack() {
    SetDisplayMode(0);
}

void CReportsDlg::OnSelectDate(const Notification& notification, long* result) {
    CMonthCalCtrl* calendar =
        notification.from != nullptr ? notification.from->AsCalendar() : nullptr;
    Date date;
    // Without a calendar or a current selection, the notification ends with no date changed.
    if (calendar == nullptr || !calendar->GetCurSel(&date)) {
        *result = 0;
        return;
    }
    std::string text = LongDateText(date);
    std::string name = QueueFileName(date);
    // The first pick sets the start and the second the stop. Later picks change nothing until
    // SetDisplayMode(0) clears both flags.
    if (!m_bStartChosen) {
        m_strStartDate = text;
        m_btnStart.SetWindowText(text);
        m_strStartQueueFile = name;
        m_bStartChosen = true;
        m_nStartYear = date.year;
        m_nStartMonth = date.month;
        m_nStartDay = date.day;
    } else if (!m_bStopChosen) {
        m_strStopDate = text;
        m_btnStop.SetWindowText(text);
        m_strStopQueueFile = name;
        m_bStopChosen = true;
    }
    *result = 0;

    // Both checks run after every pick. On the recap's first pick neither runs, and on its second
    // the recap runs. On the work sheet's first pick the sheet runs.
    if (m_bStartChosen && m_bStopChosen && m_bSalesRecap) {
        RunSalesRecap();
    }
    if (m_bStartChosen && m_bWorkSheet) {
        RunWorkSheet();
    }
}

void CReportsDlg::RunSalesRecap() {
    // The result layout comes first, so it shows even when a step below fails.
    SetDisplayMode(1);
    // Nothing said of an earlier recap holds for this one.
    m_session.Reset();
    ShowRecapNotes("");
    m_stcRecapDays.SetWindowText("");
    // The list is emptied before the definitions fill it, so rows of an earlier recap never mix
    // with the new ones.
    PrepareRecapList();
    LoadSalesDefinitions();
    if (!ScanQueueFiles()) {
        // No half-counted table is left to be written or printed: the person is back at the
        // dates, to choose again or a shorter range.
        PrepareRecapList();
        SetDisplayMode(0);
        OnClickDailySalesRecap();
        // OnClickDailySalesRecap sets its own banner, so the cancelled banner comes after it to
        // replace that text.
        ShowBanner(kRecapCancelledBanner);
    }
}

void CReportsDlg::RunWorkSheet() {
    // Requires a year past 2000 and a non-zero month and day. StartUp leaves them at zero, so this
    // catches a run without a chosen start. Clearing m_bStartChosen makes the next pick a start
    // again.
    if (!(m_nStartYear > 2000 && m_nStartMonth > 0 && m_nStartDay > 0)) {
        AfxMessageBox("Select BEGINNING Date to Continue");
        m_bStartChosen = false;
        return;
    }
    {
        // The sheet dialog is destroyed as soon as its modal loop returns, before the selection
        // layout is restored.
        CWorkSheetDlg sheet(m_store);
        sheet.DoModal();
    }
    SetDisplayMode(0);
}

}  // namespace tolvane
