/*
 * Loads the recap table from the sales definitions, adds a range's queue-file sales into it, and
 * keeps one range's recap in RecapSession. Run resets the session, scans the range's queue files
 * for the rows' PLUs and, when any file was listed, counts the scan into the rows. Compared
 * periods are read on demand by ReadCompared and cached per CompareWith until the next Run or
 * Reset. File rows and Plus() view the rows' texts, so they hold only while m_rows is unchanged.
 */
#include "recap/recap_session.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "host/text.h"
#include "host/text_file.h"
#include "recap/queue_line.h"
#include "recap/sales_definitions.h"

namespace tolvane {

bool LoadRecapRows(std::vector<RecapRowCells>* rows) {
    // Cleared first, so a file that cannot be opened leaves no rows behind.
    rows->clear();
    TextFileReader reader;
    if (!reader.Open(kSalesDefinitionFile)) {
        return false;
    }
    std::string_view line;
    DefinitionFields fields;
    while (reader.ReadLine(&line)) {
        // Short, blank and header lines are skipped without failing the load.
        if (!ParseDefinitionLine(line, &fields)) {
            continue;
        }
        RecapRowCells& row = rows->emplace_back();
        // Only the five definition cells are filled; total units and day cells stay empty until
        // counted. A 60-character description keeps its first 51.
        for (int field = 0; field < kDefinitionFieldCount; ++field) {
            row.cells[field] = std::string(
                fields[field].substr(0, std::min(fields[field].size(), kMaxRecapCellText)));
        }
    }
    return true;
}

void CountIntoTable(const RangeScan& scan, std::vector<RecapRowCells>* rows) {
    // The scan may know fewer or more rows than the table; only rows that both hold are counted.
    const int counted = std::min(static_cast<int>(rows->size()), scan.RowCount());
    for (int row = 0; row < counted; ++row) {
        std::int64_t sold = scan.SoldQuantity(row);
        if (sold == 0) {
            // Quantities are 1 to 9, so a row without a sale has no count; its cells keep
            // their texts.
            continue;
        }
        auto& cells = (*rows)[row].cells;
        // The sale is added to the definition's starting Sold text: a cell "4" with 3 sold becomes
        // "7".
        cells[kRecapColumnSold] = AddToCountCell(cells[kRecapColumnSold], sold);
        for (int day = 1; day <= SalesTally::kDayCount; ++day) {
            std::int64_t quantity = scan.RecapDayQuantity(row, day);
            if (quantity != 0) {
                // Day d goes to column 6 + d - 1, so Day1 is column 6 and Day7 column 12.
                std::string& cell = cells[kRecapColumnDay1 + day - 1];
                cell = AddToCountCell(cell, quantity);
            }
        }
    }
    ComputeTotalUnits(rows);
}

void ComputeTotalUnits(std::vector<RecapRowCells>* rows) {
    // The current group's running sum, kept in 64 bits so that many items cannot overflow before
    // ClampCount.
    std::int64_t sum = 0;
    for (RecapRowCells& row : *rows) {
        auto& cells = row.cells;
        if (cells[kRecapColumnProduct].empty()) {
            // A subtotal row closes its group.
            cells[kRecapColumnTotalUnits] = FormatCount(ClampCount(sum));
            sum = 0;
            continue;
        }
        // Sold "7" and Units "12" give 84, added to the group's sum; the next subtotal row shows
        // the sum and starts a new group. Items after the last subtotal row add to a sum that no
        // row shows.
        int total = ItemTotalUnits(cells[kRecapColumnSold], cells[kRecapColumnUnits]);
        cells[kRecapColumnTotalUnits] = FormatCount(total);
        sum += total;
    }
}

std::vector<RecapFileRow> RecapFileRows(const std::vector<RecapRowCells>& rows) {
    std::vector<RecapFileRow> fileRows(rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < kRecapColumnCount; ++column) {
            fileRows[row][column] = rows[row].cells[column];
        }
    }
    return fileRows;
}

std::vector<RecapFileRow> RecapFileRows(const std::vector<RecapRowCells>& rows,
                                        const std::vector<std::size_t>& order) {
    std::vector<RecapFileRow> fileRows(order.size());
    for (std::size_t shown = 0; shown < order.size(); ++shown) {
        // Each index in order must lie inside rows; a repeated index repeats its row.
        const RecapRowCells& row = rows[order[shown]];
        for (int column = 0; column < kRecapColumnCount; ++column) {
            fileRows[shown][column] = row.cells[column];
        }
    }
    return fileRows;
}

void RecapSession::Reset() {
    m_startQueueFile.clear();
    m_stopQueueFile.clear();
    m_scan = RangeScan();
    m_notes.clear();
    m_reached = false;
    m_rows.clear();
    m_order.Reset(0);
    m_compared.clear();
}

bool RecapSession::Run(const StoreContext& store, std::string_view startQueueFile,
                       std::string_view stopQueueFile, std::vector<RecapRowCells> rows,
                       const ScanProgress& progress) {
    Reset();
    m_store = store;
    m_startQueueFile = std::string(startQueueFile);
    m_stopQueueFile = std::string(stopQueueFile);
    m_rows = std::move(rows);
    // The order is sized to the new table before any SortBy can use it.
    m_order.Reset(m_rows.size());
    for (RecapRowCells& row : m_rows) {
        // startSold keeps the definitions' starting Sold text before counting changes the cell.
        row.startSold = row.cells[kRecapColumnSold];
    }

    RangeNoteFacts facts;
    RangeQueueFiles files =
        ListRange(QueueFileDate(m_startQueueFile), QueueFileDate(m_stopQueueFile), &facts);
    m_reached = files.reached;
    // The scan gets the rows' PLUs in table order, so its row i is row i of m_rows.
    if (!m_scan.Run(m_store.queueDirectory, std::move(files.names), Plus(), QueueFileCounts(),
                    progress)) {
        // A cancelled scan leaves nothing of this range, not even its queue file names.
        Reset();
        return false;
    }
    m_notes = RangeNotes(facts, m_scan.Files());
    AddQueueCountsNotice(&m_notes);
    // With no queue file listed the table keeps its texts and the total units stay empty.
    if (files.anyListed) {
        CountIntoTable(m_scan, &m_rows);
    }
    return true;
}

void RecapSession::SortBy(int column) {
    if (column < 0 || column >= kRecapColumnCount) {
        return;
    }
    std::vector<std::string_view> cells;
    cells.reserve(m_rows.size());
    for (const RecapRowCells& row : m_rows) {
        cells.push_back(row.cells[column]);
    }
    // ClickColumn gets the column's texts in table order, so the indexes it sorts refer to m_rows.
    m_order.ClickColumn(column, cells);
}

std::vector<Date> RecapSession::Dates() const {
    return DatesOfRange(QueueFileDate(m_startQueueFile), QueueFileDate(m_stopQueueFile));
}

std::vector<std::string_view> RecapSession::Plus() const {
    std::vector<std::string_view> plus;
    plus.reserve(m_rows.size());
    for (const RecapRowCells& row : m_rows) {
        plus.push_back(row.cells[kRecapColumnPlu]);
    }
    return plus;
}

RangeQueueFiles RecapSession::ListRange(const Date& start, const Date& stop,
                                        RangeNoteFacts* facts) const {
    RangeQueueFiles files =
        ListQueueFilesOfRange(m_store.queueDirectory, QueueFileName(start), QueueFileName(stop));
    facts->start = start;
    facts->stop = stop;
    facts->directoryReached = files.reached;
    facts->directory = m_store.queueDirectory;
    // On a local server the notes get an empty server name.
    facts->server = m_store.serverIsLocal ? std::string_view() : m_store.serverName;
    return files;
}

const PeriodTotals* RecapSession::Compared(CompareWith with) {
    if (!ReadCompared(with, {})) {
        return nullptr;
    }
    auto found = m_compared.find(with);
    // ReadCompared also returns true when there is no period to read, so the lookup can still miss
    // and give nullptr.
    return found != m_compared.end() ? &found->second.totals : nullptr;
}

bool RecapSession::ReadCompared(CompareWith with, const ScanProgress& progress) {
    Date start;
    Date stop;
    // A session without a range (never run, reset, or cancelled) has no period to compare.
    if (m_startQueueFile.empty() ||
        !ComparedPeriod(QueueFileDate(m_startQueueFile), QueueFileDate(m_stopQueueFile), with,
                        &start, &stop) ||
        m_compared.contains(with)) {
        // True here means nothing to read: no range, no compared period, or the period is already
        // cached.
        return true;
    }
    RangeNoteFacts facts;
    RangeQueueFiles files = ListRange(start, stop, &facts);
    ComparedRead read;
    if (!read.totals.Run(m_store.queueDirectory, std::move(files.names), Plus(), QueueFileCounts(),
                         progress)) {
        // Cancelled: nothing is stored, so the next call reads the period again.
        return false;
    }
    read.notes = ComparedNotes(with, facts, read.totals);
    AddQueueCountsNotice(&read.notes);
    m_compared.emplace(with, std::move(read));
    return true;
}

std::vector<std::string> RecapSession::ComparedNotesOf(CompareWith with) {
    if (Compared(with) == nullptr) {
        return {};
    }
    // Compared has just made sure the entry exists, so operator[] adds no empty one.
    return m_compared[with].notes;
}

RangeView RecapSession::BuildView(const RangeViewOptions& options) {
    const PeriodTotals* other = Compared(options.compare);
    return BuildRangeView(m_rows, m_scan, Dates(), other, options);
}

Status RecapSession::WriteView(std::string_view path, const RangeViewOptions& options) {
    const PeriodTotals* other = Compared(options.compare);
    return WriteRangeView(path, m_rows, m_scan, Dates(), other, options);
}

std::string RecapSession::ViewFileName(const RangeViewOptions& options) const {
    return RangeViewFileName(m_store.storeNumber, m_startQueueFile, options);
}

}  // namespace tolvane
