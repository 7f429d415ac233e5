#pragma once
// The week's usage and variance (template 138), opened from the work sheet: one row per item of
// the sheet as it is on the screen, what left the shelf against what the sales say should have,
// items beyond the threshold marked CHECK. Print writes the table to a file of its own and
// hands it to the work sheet's report-printing program; the sheet and its file stay untouched.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/btn_enh.h"
#include "controls/sort_list_ctrl.h"
#include "framework/dialog.h"
#include "host/dates.h"
#include "host/row_order.h"
#include "recap/recap_session.h"
#include "worksheet/sheet_usage.h"

namespace tolvane {

// The mark of an item whose variance is beyond the threshold, in the Check column.
inline constexpr std::string_view kUsageCheckMark = "CHECK";

// "c:\report\Usage%4.4s%02d.csv": the file that Print writes, named like the week's sheet file.
std::string UsagePrintFileName(std::string_view storeId, int weekOfYear);

// The parameter string of the report-printing program for a usage file: the file, the quoted
// title, and the quoted file followed at once by the quoted week, dates and location line; then
// the columns' alignments as the switch -W with one letter a column (L left, R right), and the
// legend of the Check column as a quoted heading line of its own. An empty alignment or legend
// leaves its piece out.
std::string UsagePrintParameters(std::string_view usageFile, int weekOfYear, const Date& sunday,
                                 const Date& saturday, std::string_view storeId,
                                 std::string_view alignments = {}, std::string_view legend = {});

// The work sheet's week as the usage view takes it: the rows as the sheet shows them and
// where they come from.
struct UsageSheet {
    std::vector<SheetRow> week;  // the sheet's rows as shown
    std::string sheetFile;       // the week file they come from
    std::string storeId;
    Date sheetDate;
    int weekOfYear = 0;
};

class CUsageDlg : public Dialog {
  public:
    // The usage of `sheet`; its theoretical counts come from the queue files of `store`.
    CUsageDlg(const StoreContext& store, UsageSheet sheet)
        : Dialog(IDD_USAGE), m_sheet(std::move(sheet)), m_strBDriveDir(store.queueDirectory) {
        // The rows' order is kept here, over the report's rows; the list shows it.
        m_lstUsage.SetSortHandler([this](int column) { OnSortUsage(column); });
    }

    CSortListCtrl m_lstUsage;
    CBtnEnh m_btnUsageBanner;
    CStatic m_stcUsageNotes;
    UsageReport m_report;

    // The column names and one row's cells as the list and the printed file show them: Check,
    // then the usage columns.
    std::vector<std::string> ColumnNames() const;
    std::vector<std::string> RowCells(const UsageRow& row) const;
    // The list format of each column: the counts and quantities right-aligned, so that their
    // digits line up; the mark, the item and its inventory number left-aligned.
    std::vector<int> ColumnFormats() const;
    // What the Check column's mark means (the threshold), or why there is no mark (no recipe
    // map, or the person cancelled the reading of the week's queue files): the notes line's
    // first sentence and the printed legend.
    std::string CheckLegend() const;
    // The notes line: the legend, then the report's notes.
    std::string NotesText() const;

    std::string PrintFile() const {
        return UsagePrintFileName(m_sheet.storeId, m_sheet.weekOfYear);
    }
    // Writes the table to PrintFile(), in the order the list shows it, and starts the
    // report-printing program on it. A file that cannot be written is reported, and nothing is
    // started.
    void PrintUsage();
    // A click on the heading of `column`: the rows' order (host/row_order.h) is sorted by the
    // column's cells, and the list shows the rows in it.
    void OnSortUsage(int column);

    void OnClickPrint();
    void OnClickClose();

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    bool OnClickEvent(int id) override;

  private:
    RowOrder m_order;  // the order of m_report's rows on the screen and on paper
    const UsageSheet m_sheet;
    const std::string m_strBDriveDir;  // the queue files of the week's sales
};

}  // namespace tolvane
