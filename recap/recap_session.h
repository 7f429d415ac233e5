#pragma once
// The recap session: one recap of one range on plain data, under every view of it. It holds
// the store it reads from, the range, the scan of the range and those of the periods it is
// compared with, the notes on them and the recap table as a value. The main dialog, the
// every-day view and the batch program show it and pass the person's choices to it; none of
// them keeps a figure of its own.
#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/dates.h"
#include "host/row_order.h"
#include "host/status.h"
#include "recap/queue_scan.h"
#include "recap/range_scan.h"
#include "recap/range_view.h"
#include "recap/recap_file.h"

namespace tolvane {

// The POS store as the program finds it at start-up, made once and passed on by const
// reference: which computer holds the POS files and where its queue files are.
struct StoreContext {
    std::string serverName;      // the POS server; this computer's name when it is local
    bool serverIsLocal = true;   // the server is this computer, by any of its names
    std::string rootDirectory;   // the server's drive C:, "C:\" or "\\SERVER\C\"
    std::string queueDirectory;  // the queue files, "C:\BDrive\" or "\\SERVER\C\BDrive\"
    std::string storeNumber;
    std::array<std::string, 4> locationLines;  // 24 characters each
};

// The recap table as the sales definitions start it (recap/sales_definitions.h): one row per
// item line of kSalesDefinitionFile, in file order, with its product, PLU, description,
// starting Sold value and units, each cut to kMaxRecapCellText characters, the other cells
// empty. False, with no rows, when the file cannot be read.
bool LoadRecapRows(std::vector<RecapRowCells>* rows);

// The recap table after its range was counted: each row's Sold and Day1 to Day7 cells with the
// sales of `scan` added (a row without a sale keeps its cells), then the total units, Sold
// times Units on an item row and its group's sum on a subtotal row.
void CountIntoTable(const RangeScan& scan, std::vector<RecapRowCells>* rows);
// The total units column alone: Sold times Units on an item row (a row with a product), the
// sum of its group on a subtotal row (no product), which closes the group.
void ComputeTotalUnits(std::vector<RecapRowCells>* rows);

// The cells of `rows` as the recap file writes them (recap/recap_file.h), in the same order;
// they view the texts of `rows`.
std::vector<RecapFileRow> RecapFileRows(const std::vector<RecapRowCells>& rows);
// The same in the order `order` gives (indexes into `rows`, as RowOrder::Rows holds them).
std::vector<RecapFileRow> RecapFileRows(const std::vector<RecapRowCells>& rows,
                                        const std::vector<std::size_t>& order);

class RecapSession {
  public:
    // Forgets every figure and note of an earlier recap: range, scans, comparisons and table.
    void Reset();

    // Counts the range from `startQueueFile` to `stopQueueFile` (queue file names) of `store`
    // into `rows`, the recap table as the sales definitions start it (the Sold cells hold the
    // definitions' starting values). With no queue file in the directory at all the table is
    // kept as it is: there was nothing to count, and the total units stay empty. `progress`
    // hears of each queue file before it is read; when it answers false the recap is
    // cancelled: Run returns false and the session is as after Reset.
    bool Run(const StoreContext& store, std::string_view startQueueFile,
             std::string_view stopQueueFile, std::vector<RecapRowCells> rows,
             const ScanProgress& progress = {});

    const std::string& StartQueueFile() const { return m_startQueueFile; }
    const std::string& StopQueueFile() const { return m_stopQueueFile; }
    // The calendar dates of the range; none when the stop date is before the start.
    std::vector<Date> Dates() const;
    // The recap's rows, in the definitions' order.
    const std::vector<RecapRowCells>& Rows() const { return m_rows; }
    // The order the rows are shown and written in: the definitions' order until the person
    // sorts them by a column (host/row_order.h), which a new Run or a Reset forgets.
    const RowOrder& Order() const { return m_order; }
    // A click on the heading of `column` (0 to kRecapColumnCount - 1) sorts the order by it.
    void SortBy(int column);
    // The rows in the order shown, as the recap file writes them; they view the rows' texts.
    std::vector<RecapFileRow> FileRowsInOrder() const {
        return RecapFileRows(m_rows, m_order.Rows());
    }
    const RangeScan& Scan() const { return m_scan; }
    // Whether the queue directory was reached (a server's share may be down).
    bool QueueDirectoryReached() const { return m_reached; }
    // What the scan found of its range, one note a line (RangeNotes).
    const std::vector<std::string>& Notes() const { return m_notes; }

    // The compared period's totals, read on first use and kept until the next Run or Reset;
    // nullptr for CompareWith::kNothing, a reversed range or a session without a range.
    const PeriodTotals* Compared(CompareWith with);
    // Reads the compared period now, unless it was read already, telling `progress` of each
    // file. False when `progress` cancelled it: nothing of that period is kept, and the next
    // Compared reads it again.
    bool ReadCompared(CompareWith with, const ScanProgress& progress);
    // ComparedNotes of that period; none when Compared is nullptr.
    std::vector<std::string> ComparedNotesOf(CompareWith with);

    // The view of the range with these options (recap/range_view.h's BuildRangeView).
    RangeView BuildView(const RangeViewOptions& options);
    // Writes that view to `path`, row by row as it is made.
    Status WriteView(std::string_view path, const RangeViewOptions& options);
    // The view's own file beside the recap file (RangeViewFileName).
    std::string ViewFileName(const RangeViewOptions& options) const;

  private:
    struct ComparedRead {
        PeriodTotals totals;
        std::vector<std::string> notes;
    };

    // The queue files of `start` to `stop`; `facts` receives what the notes on them need.
    RangeQueueFiles ListRange(const Date& start, const Date& stop, RangeNoteFacts* facts) const;
    std::vector<std::string_view> Plus() const;

    StoreContext m_store;
    std::string m_startQueueFile;
    std::string m_stopQueueFile;
    RangeScan m_scan;
    std::vector<std::string> m_notes;
    bool m_reached = false;
    std::vector<RecapRowCells> m_rows;
    RowOrder m_order;
    std::map<CompareWith, ComparedRead> m_compared;  // the periods read so far
};

}  // namespace tolvane
