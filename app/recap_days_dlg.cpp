/*
 * Runs the every-day view dialog over a RecapSession it shares with its caller. OnInitDialog
 * styles the list, takes the recap's groups and calls ShowView. Each of the Compare, Group and
 * Find handlers changes m_options and calls ShowView again. ShowView reads a comparison's files
 * when needed, rebuilds m_view from the session, and refills the list, banner, captions and notes.
 * Write File and Print both go through WriteViewFile, which leaves its outcome in m_strFileStatus
 * for ShowNotes. Print goes on only once that file is written.
 */
#include "app/recap_days_dlg.h"

#include <utility>

#include "framework/backend.h"
#include "framework/progress.h"
#include "host/process.h"
#include "host/write_failure.h"
#include "recap/recap_print.h"
#include "res/control_ids.h"

namespace tolvane {
namespace {

namespace ids = days_ids;

// The printed view's title, 24 characters as the recap's is.
constexpr std::string_view kDaysTitle = "   Item SALES BY DATE   ";

// OnClickEvent hands every click to DispatchClick with this table, which pairs each control id
// with its handler.
const ClickEntry<CRecapDaysDlg> kClickTable[] = {
    {ids::kCompare, &CRecapDaysDlg::OnClickCompare},
    {ids::kGroup, &CRecapDaysDlg::OnClickGroup},
    {ids::kFind, &CRecapDaysDlg::OnClickFind},
    {ids::kWriteFile, &CRecapDaysDlg::OnClickWriteFile},
    {ids::kPrint, &CRecapDaysDlg::OnClickPrint},
    {ids::kBack, &CRecapDaysDlg::OnClickBack},
};

// Caption for the Compare button; kNothing, and any value outside the three cases, falls through
// to "Compare: none".
std::string_view CompareCaption(CompareWith with) {
    switch (with) {
        case CompareWith::kPreviousPeriod:
            return "Compare: previous period";
        case CompareWith::kYearEarlier:
            return "Compare: a year earlier";
        case CompareWith::kNothing:
            break;
    }
    return "Compare: none";
}

}  // namespace

CRecapDaysDlg::CRecapDaysDlg(RecapSession& session, RecapDaysHeadings headings)
    : Dialog(IDD_RECAP_DAYS), m_session(session), m_headings(std::move(headings)) {
    // everyDay is set before any view is built, so the first ShowView already asks the session for
    // the every-day layout.
    m_options.everyDay = true;
}

void CRecapDaysDlg::DoDataExchange(DataExchange& dx) {
    dx.Control(ids::kList, m_List);
    dx.Control(ids::kBanner, m_btnBanner);
    dx.Control(ids::kCompare, m_btnCompare);
    dx.Control(ids::kGroup, m_btnGroup);
    dx.Control(ids::kFindText, m_edtFindText);
    dx.Control(ids::kNotes, m_stcNotes);
}

bool CRecapDaysDlg::OnClickEvent(int id) {
    return DispatchClick(*this, kClickTable, id);
}

bool CRecapDaysDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_List.SetAltRowBkColor(MakeRgb(255, 255, 180));
    m_List.SetAltRowTextColor(MakeRgb(0, 0, 0));
    // Product, PLU and Description name each row while the date columns scroll.
    m_List.SetFrozenColumns(kRangeViewKeyColumns);
    // The groups are taken once from the session's rows; the Group button cycles through this
    // list, which stays the same while the dialog is open.
    m_groups = RecapGroups(m_session.Rows());
    ShowView();
    return true;
}

void CRecapDaysDlg::ShowView() {
    std::string cancelled;
    {
        // A comparison reads its period's files the first time it is shown; a long period
        // shows its progress, and the person may cancel it.
        CWaitCursor wait;
        CProgress progress(this);
        // The callback numbers files from 1, so file - 1 is the count already done: file 3 of 10
        // shows 2 of 10 finished. A false result from ReadCompared is taken as a cancellation.
        if (!m_session.ReadCompared(m_options.compare, [&progress](int file, int total) {
                return progress.Step(ReadingQueueFilesText(file, total), file - 1, total);
            })) {
            // The view stays as it was shown, with the comparison it had.
            cancelled = std::string(m_options.compare == CompareWith::kYearEarlier
                                        ? "Comparison with a year earlier cancelled"
                                        : "Comparison with the previous period cancelled") +
                        ": its queue files were not read to the end.";
            // Falling back to m_shownCompare keeps the options and the Compare caption naming the
            // comparison still on screen.
            m_options.compare = m_shownCompare;
        }
    }
    // Set after the read, so it always holds the comparison that BuildView is given next.
    m_shownCompare = m_options.compare;
    m_view = m_session.BuildView(m_options);

    // Redraw is suspended while columns and rows are rebuilt, and turned back on once the list is
    // complete.
    m_List.SetRedraw(false);
    m_List.DeleteAllItems();
    // DeleteColumn(0) repeats until it reports no column left, because the column count changes
    // with the options.
    while (m_List.DeleteColumn(0)) {
    }
    for (std::size_t column = 0; column < m_view.titles.size(); ++column) {
        std::string_view title = m_view.titles[column];
        // The first three columns are the key columns and are left aligned; the rest hold numbers
        // and are right aligned. Each column starts as wide as its title plus the cell margin, and
        // FitColumnTo then fits it to its cells.
        m_List.InsertColumn(static_cast<int>(column), title,
                            column < 3 ? LVCFMT_LEFT : LVCFMT_RIGHT,
                            m_List.GetStringWidth(title) + CSortListCtrl::kCellMargin,
                            static_cast<int>(column));
    }
    for (std::size_t row = 0; row < m_view.rows.size(); ++row) {
        const std::vector<std::string>& cells = m_view.rows[row];
        for (std::size_t column = 0; column < cells.size(); ++column) {
            m_List.AddItem(static_cast<int>(row), static_cast<int>(column), cells[column]);
            m_List.FitColumnTo(static_cast<int>(column), cells[column]);
        }
    }
    m_List.SetRedraw(true);

    std::vector<Date> dates = m_session.Dates();
    // An empty date list gets its own text, so front() and back() are never called on it.
    std::string banner = dates.empty() ? std::string("Every day: no day in the range")
                                       : "Every day, " + IsoDateText(dates.front()) + " to " +
                                             IsoDateText(dates.back());
    std::string filters = RangeViewFilterText(m_options);
    if (!filters.empty()) {
        banner += ", " + filters;
    }
    ShowBannerText(m_btnBanner, banner);
    m_btnCompare.SetWindowText(CompareCaption(m_options.compare));
    // An m_nGroup of -1 means every group; any other value indexes m_groups and is kept in range
    // by OnClickGroup.
    m_btnGroup.SetWindowText(m_nGroup < 0 ? std::string("Group: all")
                                          : "Group: " + GroupLabel(m_groups[m_nGroup]));
    // Any earlier file status is replaced, so a rebuilt view carries only the cancellation text,
    // or nothing.
    m_strFileStatus = cancelled;
    ShowNotes();
}

void CRecapDaysDlg::ShowNotes() {
    std::vector<std::string> lines;
    if (!m_strFileStatus.empty()) {
        lines.push_back(m_strFileStatus);
    }
    if (std::string filters = RangeViewFilterText(m_options); !filters.empty()) {
        lines.push_back("Shown: " + filters + ".");
    }
    for (const std::string& note : m_session.Notes()) {
        lines.push_back(note);
    }
    for (const std::string& note : m_session.ComparedNotesOf(m_options.compare)) {
        lines.push_back(note);
    }
    std::string text;
    for (const std::string& line : lines) {
        // A newline goes before every line but the first, so the text has no leading or trailing
        // break.
        text += text.empty() ? "" : "\n";
        text += line;
    }
    m_stcNotes.SetWindowText(text);
}

void CRecapDaysDlg::OnClickCompare() {
    // Each click moves one step round the cycle: none, previous period, a year earlier, then none
    // again.
    switch (m_options.compare) {
        case CompareWith::kNothing:
            m_options.compare = CompareWith::kPreviousPeriod;
            break;
        case CompareWith::kPreviousPeriod:
            m_options.compare = CompareWith::kYearEarlier;
            break;
        case CompareWith::kYearEarlier:
            m_options.compare = CompareWith::kNothing;
            break;
    }
    ShowView();
}

void CRecapDaysDlg::OnClickGroup() {
    // Cycles -1, 0, …, size-1 and back to -1. With 2 groups, successive clicks give group 0, group
    // 1, then all. With no groups it stays at -1.
    ++m_nGroup;
    if (m_nGroup >= static_cast<int>(m_groups.size())) {
        m_nGroup = -1;
    }
    m_options.group = m_nGroup < 0 ? std::nullopt : std::optional(m_groups[m_nGroup]);
    ShowView();
}

void CRecapDaysDlg::OnClickFind() {
    // The filter is the box's text at the moment of the click, not what is typed later.
    m_options.text = m_edtFindText.GetWindowText();
    ShowView();
}

Status CRecapDaysDlg::WriteViewFile() {
    RangeViewOptions naming = m_options;
    m_strViewFile = m_session.ViewFileName(naming);
    Status written = WriteRangeView(m_strViewFile, m_view);
    // The status names the file either way; on failure it adds the reason and the advice
    // WriteFailureAdvice gives for that file.
    m_strFileStatus = written.ok() ? "Written to " + m_strViewFile
                                   : "NOT written: " + m_strViewFile +
                                         " could not be written: " + written.reason() + ". " +
                                         WriteFailureAdvice(written, m_strViewFile);
    ShowNotes();
    return written;
}

void CRecapDaysDlg::OnClickWriteFile() {
    WriteViewFile();
}

void CRecapDaysDlg::OnClickPrint() {
    // Print stops when the file cannot be written; WriteViewFile has already put the reason on the
    // notes line.
    if (!WriteViewFile().ok()) {
        return;
    }
    std::vector<std::string> compared = m_session.ComparedNotesOf(m_options.compare);
    // The heading gets the first compared note, or an empty view when the comparison has no notes.
    const std::string heading =
        RangeViewHeading(m_options, compared.empty() ? std::string_view() : compared.front());
    // The print tool gets the written file, this view's column letters, six heading lines and the
    // count of key columns.
    std::string parameters =
        PrintParameters(m_strViewFile, RangeViewColumnLetters(m_view),
                        {kDaysTitle, m_headings.location1, m_headings.location2,
                         m_headings.startDate, m_headings.stopDate, heading},
                        kRangeViewKeyColumns);
    Status started = ShellStart(kRecapPrintTool, parameters, kRecapPrintToolDirectory);
    // On failure a message box and the notes line both report it; the file stays written in either
    // case.
    if (!started.ok()) {
        AfxMessageBox("Error Executing Shell Execute HDM350 ");
        m_strFileStatus = "Written to " + m_strViewFile +
                          "; the report printer could not be started: " + started.reason();
    } else {
        m_strFileStatus = "Written to " + m_strViewFile + " and sent to the report printer";
    }
    ShowNotes();
}

void CRecapDaysDlg::OnOK() {
    OnClickFind();
}

void CRecapDaysDlg::OnClickBack() {
    EndDialog(IDOK);
}

}  // namespace tolvane
