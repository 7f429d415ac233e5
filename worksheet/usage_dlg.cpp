#include "worksheet/usage_dlg.h"

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "framework/backend.h"
#include "framework/progress.h"
#include "host/csv_fields.h"
#include "host/file_system.h"
#include "host/process.h"
#include "host/system.h"
#include "host/text_file.h"
#include "host/write_failure.h"
#include "res/control_ids.h"
#include "worksheet/work_sheet_dlg.h"

namespace tolvane {
namespace {

namespace ids = usage_ids;

const ClickEntry<CUsageDlg> kClickTable[] = {
    {ids::kPrint, &CUsageDlg::OnClickPrint},
    {ids::kClose, &CUsageDlg::OnClickClose},
};

std::string WeekText(int weekOfYear, const Date& sunday, const Date& saturday) {
    char week[32];
    std::snprintf(week, sizeof week, "Week Of Year %d   ", weekOfYear);
    return week + LongDateText(sunday) + " to " + LongDateText(saturday);
}

}  // namespace

std::string UsagePrintFileName(std::string_view storeId, int weekOfYear) {
    char name[64];
    std::snprintf(name, sizeof name, "c:\\report\\Usage%.4s%02d.csv",
                  std::string(storeId.substr(0, 4)).c_str(), weekOfYear);
    return name;
}

std::string UsagePrintParameters(std::string_view usageFile, int weekOfYear, const Date& sunday,
                                 const Date& saturday, std::string_view storeId,
                                 std::string_view alignments, std::string_view legend) {
    // Laid out as the sheet's own: the printing program takes the title from the first quoted
    // piece and splits the heading line at its runs of blanks into week, dates and location.
    // The alignments are a switch, which the program takes wherever it stands; the legend is
    // one more heading line, printed under the others on every page.
    std::string parameters = ControlRecordPrintParameters(
        usageFile, "Weekly Usage and Variance", WeekText(weekOfYear, sunday, saturday), storeId);
    if (!alignments.empty()) {
        parameters += " -W";
        parameters.append(alignments);
    }
    if (!legend.empty()) {
        parameters += " \"";
        parameters.append(legend);
        parameters += '"';
    }
    return parameters;
}

void CUsageDlg::DoDataExchange(DataExchange& dx) {
    dx.Control(ids::kList, m_lstUsage);
    dx.Control(ids::kBanner, m_btnUsageBanner);
    dx.Control(ids::kNotes, m_stcUsageNotes);
}

bool CUsageDlg::OnClickEvent(int id) {
    return DispatchClick(*this, kClickTable, id);
}

std::vector<std::string> CUsageDlg::ColumnNames() const {
    // Check comes first: a flagged row shows its mark without scrolling the list sideways.
    std::vector<std::string> names = {"Check"};
    for (std::string& name : UsageColumnNames(m_report.hasRecipes)) {
        names.push_back(std::move(name));
    }
    return names;
}

std::vector<std::string> CUsageDlg::RowCells(const UsageRow& row) const {
    std::vector<std::string> cells = {row.flagged ? std::string(kUsageCheckMark) : std::string()};
    for (std::string& cell : UsageCells(row, m_report.hasRecipes)) {
        cells.push_back(std::move(cell));
    }
    return cells;
}

std::vector<int> CUsageDlg::ColumnFormats() const {
    std::vector<int> formats;
    for (const std::string& name : ColumnNames()) {
        bool identifies = name == "Check" || name == "Item" || name == "InvN";
        formats.push_back(identifies ? LVCFMT_LEFT : LVCFMT_RIGHT);
    }
    return formats;
}

std::string CUsageDlg::CheckLegend() const {
    if (m_report.theoreticalCancelled) {
        return "Reading the week's queue files was cancelled: no theoretical use.";
    }
    if (m_report.hasRecipes) {
        return std::string(kUsageCheckMark) + ": Sold Use is off from Theoretical by more than " +
               FormatHundredths(m_report.thresholdHundredths) + "%.";
    }
    return "No recipe map " + std::string(kRecipeMapFile) + ": no theoretical use.";
}

std::string CUsageDlg::NotesText() const {
    std::string text = CheckLegend();
    for (const std::string& note : m_report.notes) {
        text += ' ';
        text += note;
    }
    return text;
}

bool CUsageDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    {
        CWaitCursor wait;  // the week's queue files are read
        // The view's window is not up yet: the box stands over the work sheet.
        CProgress progress(nullptr);
        LocalDateTime now = Now();
        m_report = BuildUsageReport(
            m_sheet.week, m_sheet.sheetFile, m_sheet.storeId, m_sheet.sheetDate,
            Date{now.year, now.month, now.day}, m_strBDriveDir, kRecipeMapFile,
            [&progress](int file, int total) {
                return progress.Step(ReadingQueueFilesText(file, total), file - 1, total);
            });
    }
    m_btnUsageBanner.SetWindowText(
        "Usage   " + WeekText(m_sheet.weekOfYear, m_report.sunday, m_report.saturday));
    m_stcUsageNotes.SetWindowText(NotesText());

    m_lstUsage.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // The CHECK mark and the item's name stay in view while the figures scroll.
    m_lstUsage.SetFrozenColumns(2);
    std::vector<std::string> names = ColumnNames();
    std::vector<int> formats = ColumnFormats();
    for (int column = 0; column < static_cast<int>(names.size()); ++column) {
        m_lstUsage.AddColumn(names[column], column, -1,
                             LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM, formats[column]);
    }
    m_lstUsage.SetRedraw(false);
    for (int row = 0; row < static_cast<int>(m_report.rows.size()); ++row) {
        std::vector<std::string> cells = RowCells(m_report.rows[row]);
        for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
            m_lstUsage.AddItem(row, column, cells[column]);
            m_lstUsage.FitColumnTo(column, cells[column]);
        }
    }
    m_lstUsage.SetRedraw(true);
    m_order.Reset(m_report.rows.size());
    return true;
}

void CUsageDlg::OnSortUsage(int column) {
    if (column < 0 || column >= static_cast<int>(ColumnNames().size())) {
        return;
    }
    std::vector<std::string> texts;
    texts.reserve(m_report.rows.size());
    for (const UsageRow& row : m_report.rows) {
        texts.push_back(RowCells(row)[column]);
    }
    m_order.ClickColumn(column, std::vector<std::string_view>(texts.begin(), texts.end()));
    // Each row's item data is its index in the report (OnInitDialog put it there): the rows
    // move with their cells and selection.
    m_lstUsage.ShowInOrder(m_order.Rows(), m_order.SortColumn(), m_order.SortAscending());
}

void CUsageDlg::PrintUsage() {
    CWaitCursor wait;
    std::string file = PrintFile();
    TextFileWriter writer;
    if (writer.Open(file)) {
        writer.WriteLine(CsvLine(ColumnNames()));
        // The rows in the order shown, as the sheet prints its own.
        for (std::size_t index : m_order.Rows()) {
            writer.WriteLine(CsvLine(RowCells(m_report.rows[index])));
        }
        writer.Commit();
    }
    if (!writer.status().ok()) {
        AfxMessageBox("Usage NOT printed: " + file + " could not be written: " +
                      writer.status().reason() + ". " + WriteFailureAdvice(writer.status(), file));
        return;
    }
    // The print lines its numbers up as the screen does, and says what CHECK means.
    std::string alignments;
    for (int format : ColumnFormats()) {
        alignments += format == LVCFMT_RIGHT ? 'R' : 'L';
    }
    std::string parameters =
        UsagePrintParameters(file, m_sheet.weekOfYear, m_report.sunday, m_report.saturday,
                             m_sheet.storeId, alignments, CheckLegend());
    if (!ShellStart(kSheetPrintProgram, parameters, kSheetPrintDirectory).ok()) {
        AfxMessageBox("Error Executing Shell Execute WorkSheet ");
    }
}

void CUsageDlg::OnClickPrint() {
    PrintUsage();
}

void CUsageDlg::OnClickClose() {
    EndDialog(IDCANCEL);
}

}  // namespace tolvane
