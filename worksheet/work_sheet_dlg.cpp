#include "worksheet/work_sheet_dlg.h"

#include <cstdio>

#include "host/dates.h"
#include "host/file_system.h"
#include "host/system.h"
#include "host/text.h"
#include "res/control_ids.h"
#include "worksheet/daily_values_dlg.h"
#include "worksheet/sheet_dates.h"
#include "worksheet/usage_dlg.h"

namespace tolvane {
namespace {

namespace ids = sheet_ids;

const ClickEntry<CWorkSheetDlg> kClickTable[] = {
    {ids::kReceiving, &CWorkSheetDlg::OnClickReceiving},
    {ids::kWaste, &CWorkSheetDlg::OnClickWaste},
    {ids::kTransfers, &CWorkSheetDlg::OnClickTransfers},
    {ids::kQoh, &CWorkSheetDlg::OnClickQOH},
    {ids::kCredits, &CWorkSheetDlg::OnClickCredits},
    {ids::kSave, &CWorkSheetDlg::OnClickSave},
    {ids::kPrint, &CWorkSheetDlg::OnClickPrint},
    {ids::kHelp, &CWorkSheetDlg::OnClickHelp},
    {ids::kIgnore, &CWorkSheetDlg::OnClickIgnore},
    {ids::kUsage, &CWorkSheetDlg::OnClickUsage},
};

const NotifyEntry<CWorkSheetDlg> kNotifyTable[] = {
    {NM_CLICK, ids::kList, &CWorkSheetDlg::OnClickList},
};

}  // namespace

StoreContext ThisComputersStore() {
    StoreContext store;
    store.rootDirectory = ServerRootDirectory(true, "");
    store.queueDirectory = QueueDirectoryOf(store.rootDirectory);
    return store;
}

void CWorkSheetDlg::DoDataExchange(DataExchange& dx) {
    dx.Control(ids::kList, m_lstSheet);
    dx.Control(ids::kBanner, m_btnSheetBanner);
}

bool CWorkSheetDlg::OnClickEvent(int id) {
    return DispatchClick(*this, kClickTable, id);
}

bool CWorkSheetDlg::OnNotifyEvent(const Notification& notification, long* result) {
    return DispatchNotify(*this, kNotifyTable, notification, result);
}

void CWorkSheetDlg::SetSheetDate(const Date& date) {
    m_nYear = date.year;
    m_nMonth = date.month;
    m_nDay = date.day;
    m_strSheetDate = LongDateText(date);
    m_strDateStamp = DateStamp(date);
    m_nWeekOfYear = WeekOfYear(date);
    m_nWeekdayNumber = WeekdayNumber(date);
}

bool CWorkSheetDlg::OnInitDialog() {
    Dialog::OnInitDialog();

    m_strStoreId = StoreIdFromCommandLine(CommandLine());
    SetupSheetColumns();

    // A file named like the store identifier in the current directory is a leftover that the
    // sheet clears when it opens. Only a bare file name is ever taken, so a command-line word
    // such as "..", "\POS" or "C:WS.csv" can never reach another directory or file.
    if (IsPlainFileName(m_strStoreId)) {
        std::string leftover = CurrentDirectory() + "\\" + m_strStoreId;
        FileStatus status;
        if (GetFileStatus(leftover, &status) && !status.isDirectory) {
            RemoveFile(leftover);
        }
    }

    // Today is read once: the caption, the sheet date and everything derived from it agree
    // even when the dialog opens at midnight.
    LocalDateTime now = Now();
    Date today{now.year, now.month, now.day};
    SetWindowText(" Select Data Type---Current Date " + LongDateText(today));
    SetSheetDate(today);

    char banner[128];
    std::snprintf(banner, sizeof banner, "Week Of Year %d   %s", m_nWeekOfYear,
                  m_strSheetDate.c_str());
    m_btnSheetBanner.SetWindowText(banner);

    // Taken whole, however long: the help program is started from this directory.
    m_strCurrentDir = CurrentDirectory();
    m_nEntryColumn = kDataReceiving;
    m_bUnsavedEntries = false;
    LoadSheet();
    return true;
}

void CWorkSheetDlg::SetupSheetColumns() {
    m_lstSheet.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // The item's name stays in view while the day columns scroll.
    m_lstSheet.SetFrozenColumns(1);
    m_lstSheet.DeleteAllItems();
    while (m_lstSheet.DeleteColumn(0)) {
    }
    // The counts (the days, the totals, credits, transfers and QOH) are right-aligned so that
    // their digits line up; the description and the identifying columns after QOH stay left.
    for (int column = 0; column < kSheetColumnCount; ++column) {
        int format =
            column > kColumnDescription && column <= kColumnQoh ? LVCFMT_RIGHT : LVCFMT_LEFT;
        m_lstSheet.AddColumn(kSheetListTitles[column], column, -1,
                             LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM, format);
    }
}

void CWorkSheetDlg::OpenKeypad(int startRow) {
    m_nRowCount = m_lstSheet.GetItemCount();
    if (startRow < 0 || startRow >= m_nRowCount) {
        startRow = 0;
    }
    CDailyValuesDlg keypad;
    keypad.m_pSheet = this;
    keypad.m_nEntryColumn = m_nEntryColumn;
    keypad.m_nWeekdayNumber = m_nWeekdayNumber;
    keypad.m_nRowCount = m_nRowCount;
    keypad.m_nStartRow = startRow;
    keypad.m_strDescription = GetSheetCell(startRow, kColumnDescription);
    // The table is compared as Save would write it: an Enter that stores the value a cell
    // already held changes nothing that could be lost.
    std::vector<std::string> before = SheetFileLines();
    keypad.DoModal();
    if (SheetFileLines() != before) {
        m_bUnsavedEntries = true;
    }
}

std::vector<std::string> CWorkSheetDlg::SheetFileLines() const {
    std::vector<std::string> lines;
    for (int row = 0; row < m_lstSheet.GetItemCount(); ++row) {
        lines.push_back(SheetFileLine(row));
    }
    return lines;
}

void CWorkSheetDlg::SelectDataType(int entryColumn) {
    // A data type starts its walk at the first row; the keypad marks that row in the list.
    m_nEntryColumn = entryColumn;
    OpenKeypad(0);
}

void CWorkSheetDlg::OnClickReceiving() {
    SelectDataType(kDataReceiving);
}

void CWorkSheetDlg::OnClickWaste() {
    SelectDataType(kDataWaste);
}

void CWorkSheetDlg::OnClickTransfers() {
    SelectDataType(kDataTransfers);
}

void CWorkSheetDlg::OnClickQOH() {
    SelectDataType(kDataQoh);
}

void CWorkSheetDlg::OnClickCredits() {
    SelectDataType(kDataCredits);
}

void CWorkSheetDlg::OnClickList(const Notification& notification, long* result) {
    // The keypad opens on the row the manager tapped, so that the digits go to the item the
    // list marks; a tap below the last row starts at the first row.
    OpenKeypad(notification.item);
    *result = 0;
}

void CWorkSheetDlg::OnClickSave() {
    SaveEntries();
}

void CWorkSheetDlg::OnClickPrint() {
    // A file that does not hold what the screen shows is no control record: after a failed
    // save (already reported) nothing is printed.
    if (SaveEntries()) {
        PrintSheet();
    }
}

void CWorkSheetDlg::OnClickHelp() {
    ShowHelp();
}

void CWorkSheetDlg::OnClickIgnore() {
    CloseSheet(IDCANCEL);
}

void CWorkSheetDlg::OnClickUsage() {
    UsageSheet shown;
    for (int row = 0; row < m_lstSheet.GetItemCount(); ++row) {
        SheetRow cells;
        for (int column = 0; column < kSheetColumnCount; ++column) {
            cells.push_back(GetSheetCell(row, column));
        }
        shown.week.push_back(std::move(cells));
    }
    shown.sheetFile = m_strSheetFile;
    shown.storeId = m_strStoreId;
    shown.sheetDate = Date{m_nYear, m_nMonth, m_nDay};
    shown.weekOfYear = m_nWeekOfYear;
    CUsageDlg usage(m_store, std::move(shown));
    usage.DoModal();
}

void CWorkSheetDlg::OnOK() {
    CloseSheet(IDOK);
}

void CWorkSheetDlg::OnCancel() {
    CloseSheet(IDCANCEL);
}

void CWorkSheetDlg::CloseSheet(int result) {
    if (m_bUnsavedEntries) {
        switch (AskQuestion(*this, kUnsavedEntriesQuestion, kUnsavedEntriesAnswers)) {
            case IDYES:
                if (!SaveEntries()) {
                    return;  // the entries are still on the screen, and the message says why
                }
                break;
            case IDNO:
                break;
            default:
                return;
        }
    }
    EndDialog(result);
}

bool CWorkSheetDlg::SaveEntries() {
    if (!SaveSheet()) {
        return false;
    }
    m_bUnsavedEntries = false;
    return true;
}

void CWorkSheetDlg::SetSheetCell(int row, int column, std::string_view text) {
    if (column < 0 || column >= kSheetColumnCount) {
        return;
    }
    text = text.substr(0, kMaxSheetCellText);
    bool set = column == kColumnDescription ? m_lstSheet.AddItem(row, 0, text) >= 0
                                            : m_lstSheet.AddItem(row, column, text) != 0;
    if (!set) {
        return;
    }
    m_lstSheet.FitColumnTo(column, text);
}

std::string CWorkSheetDlg::GetSheetCell(int row, int column) const {
    return m_lstSheet.GetItemText(row, column);
}

void CWorkSheetDlg::ShowEntryRow(int row) {
    m_lstSheet.SelectOnly(row);
}

void CWorkSheetDlg::UpdateGroupTotal(int row, int column) {
    if (!IsDailyDataType(column)) {
        return;
    }
    // Counted wide: seven cells read from a file may each hold the largest int.
    long long sum = 0;
    for (int day = 0; day < 7; ++day) {
        sum += ParseCount(GetSheetCell(row, column + day));
    }
    SetSheetCell(row, column + 7, FormatCount(sum));
}

}  // namespace tolvane
