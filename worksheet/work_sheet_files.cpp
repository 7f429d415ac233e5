// The week's files of the work sheet: loading the sheet table from the weekly sheet file or
// the item list, and saving it.
#include <string>
#include <vector>

#include "host/csv_fields.h"
#include "host/dates.h"
#include "host/file_system.h"
#include "host/paths.h"
#include "host/text.h"
#include "host/text_file.h"
#include "worksheet/sheet_dates.h"
#include "worksheet/sheet_week.h"
#include "worksheet/work_sheet_dlg.h"

namespace tolvane {
namespace {

// Fills a table without announcing each cell, and announces it once when done.
class QuietFill {
  public:
    explicit QuietFill(CSortListCtrl& list) : m_list(list) { m_list.SetRedraw(false); }
    ~QuietFill() { m_list.SetRedraw(true); }
    QuietFill(const QuietFill&) = delete;
    QuietFill& operator=(const QuietFill&) = delete;

  private:
    CSortListCtrl& m_list;
};

// The directory of the week files; a new store has none yet, and without it no sheet could
// ever be kept. A failure shows up when the sheet is written.
void MakeSheetDirectory() {
    if (!DirectoryExists(kStoreDirectory)) {
        CreateOneDirectory(kStoreDirectory);
    }
    if (!DirectoryExists(kSheetDirectory)) {
        CreateOneDirectory(kSheetDirectory);
    }
}

// What a kept sheet file's name carries instead of a date stamp when its own is unreadable.
constexpr std::string_view kUndatedTag = "undated";

std::string CreationDateText(std::string_view dateStamp) {
    Date created;
    ParseDateStamp(dateStamp, &created);
    return LongDateText(created);
}

}  // namespace

bool IsSheetFileHeader(std::string_view line) {
    std::vector<std::string_view> fields = SplitCsvFields(line, kSheetColumnCount);
    if (fields.size() != kSheetFileHeaderNames.size()) {
        return false;
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!EqualsNoCase(fields[i], kSheetFileHeaderNames[i])) {
            return false;
        }
    }
    return true;
}

void CWorkSheetDlg::LoadSheet() {
    m_strSheetFile = SheetFileName(m_strStoreId, m_nWeekOfYear);
    MakeSheetDirectory();

    std::string dateStamp;
    const SheetFileState state =
        InspectSheetFile(m_strSheetFile, Date{m_nYear, m_nMonth, m_nDay}, &dateStamp);
    switch (state) {
        case SheetFileState::kNone:
            break;
        case SheetFileState::kThisWeek:
            LoadWeeklySheet();
            return;
        case SheetFileState::kNotSaved:
            // Never written by Save, so it holds no entries: it is a plain copy of the item
            // list, which an older version of the program left when a new week was closed
            // without saving. The week starts afresh, from the copy when the item list itself
            // is gone.
            CreateWeekFromItemList(FileExists(kItemListFile) ? kItemListFile
                                                             : std::string_view(m_strSheetFile));
            return;
        case SheetFileState::kOtherWeek:
        case SheetFileState::kUndated: {
            // The file name has no year and week 1 of most years spans two Sunday-to-Saturday
            // weeks, so the file may hold another week's entries, which this week's would
            // overwrite day by day. It is kept under a name with its date stamp, and this week
            // starts afresh. A file without a readable stamp may be of any week: it is kept
            // aside as well, and since that is unusual, the person is told where it went.
            bool undated = state == SheetFileState::kUndated;
            std::string keptAs;
            if (!KeepOldSheetFile(undated ? kUndatedTag : std::string_view(dateStamp), &keptAs)) {
                AfxMessageBox("Work Sheet file " + m_strSheetFile +
                              (undated ? std::string(" has no date of creation")
                                       : " was created on " + CreationDateText(dateStamp)) +
                              " and could not be kept as " + keptAs +
                              ". It is shown unchanged; Save will replace it.");
                LoadWeeklySheet();
                return;
            }
            if (undated) {
                AfxMessageBox("Work Sheet file " + m_strSheetFile +
                              " has no date of creation, so it may hold another week's "
                              "entries. It was kept as " +
                              keptAs + " and this week starts afresh.");
            }
            break;
        }
    }

    if (!FileExists(kItemListFile)) {
        AfxMessageBox(kItemListMissingText);
        return;
    }
    CreateWeekFromItemList(kItemListFile);
}

void CWorkSheetDlg::CreateWeekFromItemList(std::string_view source) {
    LoadItemList(source);
    // Written in the saved layout at once: a week's file is then always a saved sheet, and a
    // week closed without Save opens again as it was created.
    SaveSheet();
}

bool CWorkSheetDlg::KeepOldSheetFile(std::string_view dateStamp, std::string* keptAs) {
    // A name already taken holds an older sheet: it is never replaced.
    constexpr int kMaxCopies = 99;
    for (int copy = 1; copy <= kMaxCopies; ++copy) {
        *keptAs = KeptSheetFileName(m_strSheetFile, dateStamp, copy);
        if (FileExists(*keptAs)) {
            continue;
        }
        // A file that another program holds open may refuse the rename but allow a copy, and
        // a kept copy is all that the fresh week needs.
        return RenameFile(m_strSheetFile, *keptAs) || CopyFileTo(m_strSheetFile, *keptAs, true);
    }
    return false;
}

void CWorkSheetDlg::LoadItemList(std::string_view source) {
    FillSheet(ItemListRows(source, m_strStoreId, m_strDateStamp));
}

void CWorkSheetDlg::LoadWeeklySheet() {
    FillSheet(WeeklySheetRows(m_strSheetFile));
}

void CWorkSheetDlg::FillSheet(const std::vector<SheetRow>& rows) {
    m_lstSheet.DeleteAllItems();
    if (rows.empty()) {
        return;
    }
    QuietFill quiet(m_lstSheet);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < kSheetColumnCount; ++column) {
            SetSheetCell(static_cast<int>(row), column, rows[row][column]);
        }
    }
}

bool CWorkSheetDlg::SaveSheet() {
    if (m_lstSheet.GetItemCount() == 0) {
        return false;
    }
    MakeSheetDirectory();
    TextFileWriter writer;
    if (writer.Open(m_strSheetFile)) {
        writer.WriteLine(SheetFileHeaderLine());
        // Every row, in the order shown: an empty description or a long sheet is no reason
        // to drop the rows below it.
        for (int row = 0; row < m_lstSheet.GetItemCount(); ++row) {
            writer.WriteLine(SheetFileLine(row));
        }
        if (writer.Commit()) {
            return true;
        }
    }
    AfxMessageBox(SheetSaveFailureText(m_strSheetFile, writer.status()));
    return false;
}

std::string CWorkSheetDlg::SheetFileLine(int row) const {
    std::vector<std::string> cells;
    for (int column = 0; column < kSheetColumnCount; ++column) {
        cells.push_back(m_lstSheet.GetItemText(row, column));
    }
    return CsvLine(cells);
}

}  // namespace tolvane
