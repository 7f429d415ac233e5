/*
 * Builds the chain-wide reports from the head office database: a recap of a date range over many
 * stores, and a week's variance of counted against theoretical use. BuildChainRecap reads every
 * store's definitions, queue file names and sales in a few statements. It then runs each store's
 * own RangeScan and BuildRangeView over a DatabaseCounts, which hands the database's quantities to
 * the scans through the QueueCounts seam, and merges each store's view rows into chain rows
 * matched by RowKey, summing their figure columns. BuildChainVariance reads the week's sales, and
 * two weeks of sheets, recipe maps and queue dates through ReadChainWeekData; it merges each
 * store's sheets as its usage view does and passes them to ComputeUsage. Both resolve the store
 * list through ChooseChainStores first, and per-store notes carry StoreNotePrefix;
 * ChainVarianceTitles and ChainVarianceCells lay out the variance rows.
 */
#include "chain/chain_reports.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "chain/chain_read.h"
#include "chain/chain_schema.h"
#include "chain/plu_counts.h"
#include "host/text.h"
#include "recap/queue_line.h"
#include "recap/queue_scan.h"
#include "recap/range_scan.h"
#include "recap/recap_session.h"
#include "worksheet/usage_dlg.h"

namespace tolvane {
namespace {

// The recap's Description column (recap/recap_table.h's third).
constexpr int kDescriptionColumn = 2;

// The sales of queue files as the database holds them, given to the store's scans through
// their one seam. A path is the store's directory and a file's name; a file the map lacks
// sold nothing but was read all the same (the database holds only files that were).
class DatabaseCounts final : public QueueCounts {
  public:
    // Makes an empty entry on first use, so readers add into it with +=; every path is
    // StoreDirectory plus a queue file name.
    PluCounts& operator[](const std::string& path) { return m_counts[path]; }

    // Every path reports success: a path with no entry adds nothing to the tally rather than
    // failing the scan.
    bool Count(std::string_view path, int day, SalesTally* tally) const override {
        // The key is built as a std::string because the map has no string_view lookup; find leaves
        // the map unchanged, as a const method must.
        auto found = m_counts.find(std::string(path));
        if (found == m_counts.end()) {
            return true;
        }
        for (const auto& [plu, quantity] : found->second) {
            // A tally takes a quantity as an int: a month of a busy PLU is added in pieces.
            for (std::int64_t left = quantity; left > 0; left -= INT_MAX) {
                // A quantity of 5,000,000,000 goes in as 2,147,483,647, 2,147,483,647 and
                // 705,032,706, which add back to the whole; a quantity of zero or below adds
                // nothing, as the loop never runs.
                tally->Add(plu, static_cast<int>(std::min<std::int64_t>(left, INT_MAX)), day);
            }
        }
        return true;
    }

  private:
    // Keyed by the full path, so files of the same name in different stores stay apart.
    std::unordered_map<std::string, PluCounts> m_counts;
};

// Where a store's files are filed in a DatabaseCounts: its number, then a backslash.
std::string StoreDirectory(std::string_view store) {
    // For store "12" this gives "12\\"; the readers file counts under it and BuildChainRecap hands
    // the same text to the scans as their directory, so the two must come from here.
    return std::string(store) + "\\";
}

// The queue file names of each store with a sale date from `start` to `stop`, chosen and
// ordered as the store's own reports choose and order its directory's files.
Status ReadQueueFilesOfRange(Database* database, const Date& start, const Date& stop,
                             std::map<std::string, std::vector<std::string>>* files) {
    // Cleared first, so the map holds only this range's stores.
    files->clear();
    std::vector<SqlRow> rows;
    const SqlValue range[] = {DateNumber(start), DateNumber(stop)};
    Status status = database->Query(
        "SELECT store, name FROM queue_files WHERE sale_date BETWEEN $1 AND $2", range, &rows);
    // Names are grouped per store in the order the database returns them; QueueFilesOfRange below
    // sets the order the store's reports use.
    for (const SqlRow& row : rows) {
        (*files)[FieldText(row[0])].push_back(FieldText(row[1]));
    }
    // The range's two ends as queue file names, the bounds QueueFilesOfRange chooses between.
    const std::string first = QueueFileName(start);
    const std::string last = QueueFileName(stop);
    for (auto& [store, names] : *files) {
        // Each store's list is replaced by the chosen one; a list that ends up empty stays in the
        // map, and ReadPeriodCounts treats it as a store with no file.
        names = QueueFilesOfRange(std::move(names), first, last);
    }
    return status;
}

// The stores that have any queue file at all: a recap counts its range only then.
Status ReadStoresWithQueueFiles(Database* database, std::set<std::string>* stores) {
    std::vector<SqlRow> rows;
    // Unlike ReadQueueFilesOfRange this looks at every date, so a store whose files all lie
    // outside the range is still in the set. The set is not cleared: stores add to what the caller
    // put there.
    Status status = database->Query("SELECT DISTINCT store FROM queue_files", {}, &rows);
    for (const SqlRow& row : rows) {
        stores->insert(FieldText(row[0]));
    }
    return status;
}

// The sales of the period from `start` to `stop` per store, all counted with the first of the
// store's `files`: the recap and a compared period take only a period's totals, which the
// database keeps by month.
Status ReadPeriodCounts(Database* database, const Date& start, const Date& stop,
                        const std::map<std::string, std::vector<std::string>>& files,
                        DatabaseCounts* counts) {
    std::vector<PluSales> sums;
    // One sum per store and PLU over the whole period.
    Status status = SumSalesByStore(database, start, stop, &sums);
    for (const PluSales& sale : sums) {
        auto listed = files.find(sale.store);
        // Sales of a store with no listed file in the period are dropped. Example: store 4 with
        // files A and B selling 30 of PLU 100 files the whole 30 under "4\\A", and B gets no
        // entry.
        if (listed != files.end() && !listed->second.empty()) {
            (*counts)[StoreDirectory(sale.store) + listed->second.front()][sale.plu] +=
                sale.quantity;
        }
    }
    return status;
}

// The sales of each queue file of `store` from `start` to `stop`, file by file, for the
// every-day view. Read store by store: a year of a whole chain's daily sales would not stand in
// memory at once, where a store's scan keeps only the quantities it found.
Status ReadFileCounts(Database* database, std::string_view store, const Date& start,
                      const Date& stop, DatabaseCounts* counts) {
    std::vector<SqlRow> rows;
    const SqlValue range[] = {std::string(store), DateNumber(start), DateNumber(stop)};
    // Only this store's rows, so the memory held is one store's range.
    Status status = database->Query(
        "SELECT file, plu, quantity FROM sales WHERE store = $1 AND sale_date BETWEEN $2 AND $3",
        range, &rows);
    const std::string directory = StoreDirectory(store);
    // Added, not assigned, so repeated rows of one file and PLU add up rather than replace each
    // other.
    for (const SqlRow& row : rows) {
        (*counts)[directory + FieldText(row[0])][FieldText(row[1])] += FieldNumber(row[2]);
    }
    return status;
}

// Every store's sales definitions as ReadStoreDefinitions gives one store's, in one read:
// a chain of many stores is not asked store by store. A store is in *defined when its
// definitions file was read (it may have no item line).
Status ReadAllDefinitions(Database* database,
                          std::map<std::string, std::vector<RecapRowCells>>* definitions,
                          std::set<std::string>* defined) {
    std::vector<SqlRow> rows;
    // The query asks for no order; the rows are sorted below.
    Status status = database->Query(
        "SELECT store, line, product, plu, description, sold, units FROM definitions", {}, &rows);
    std::sort(rows.begin(), rows.end(), [](const SqlRow& a, const SqlRow& b) {
        return std::pair(FieldText(a[0]), FieldNumber(a[1])) < std::pair(FieldText(b[0]), FieldNumber(b[1]));
    });
    for (const SqlRow& r : rows) {
        // emplace_back makes a blank row, and the store's map entry on its first line.
        RecapRowCells& row = (*definitions)[FieldText(r[0])].emplace_back();
        // Fields 2 to 6 (product, PLU, description, sold, units) fill the first five cells; store
        // and line number are not copied.
        for (std::size_t field = 0; field < 5; ++field) {
            row.cells[field] = FieldText(r[field + 2]);
        }
        // startSold keeps the Sold text as loaded, before any count changes the cell.
        row.startSold = row.cells[kRecapColumnSold];
    }
    std::vector<SqlRow> files;
    // source_files is asked only after the definitions read worked.
    if (status.ok()) {
        const SqlValue kind[] = {std::string("definitions")};
        status = database->Query("SELECT store FROM source_files WHERE kind = $1", kind, &files);
    }
    for (const SqlRow& file : files) {
        // A store whose file had no item line is in *defined with no entry in *definitions;
        // BuildChainRecap then gives it an empty table.
        defined->insert(FieldText(file[0]));
    }
    return status;
}

// What the variance needs of every store for the weeks that begin on `firstSunday` to
// `lastSunday`, read in a few statements: the saved sheets (as ReadStoreWeekSheets gives them,
// by store and week), the recipe maps (as ReadStoreRecipeMap) and the dates of the queue files
// of `start` to `stop`.
struct ChainWeekData {
    // Keyed by store and the week's Sunday as DateNumber, the key BuildChainVariance looks up;
    // each vector runs oldest first by date stamp, then name, so its last sheet is the latest.
    std::map<std::pair<std::string, std::int64_t>, std::vector<StoredSheet>> sheets;
    // Only stores with a recipe_maps row get an entry.
    std::map<std::string, RecipeMap> recipes;
    // Day numbers from DaysFromCivil; a set, so two files of one date count once.
    std::map<std::string, std::set<long long>> queueDays;
};

Status ReadChainWeekData(Database* database, const Date& firstSunday, const Date& lastSunday,
                         const Date& start, const Date& stop, ChainWeekData* data) {
    // Both bounds are Sundays, so the three sheet reads take whole weeks from the first to the
    // last.
    const SqlValue weeks[] = {DateNumber(firstSunday), DateNumber(lastSunday)};
    std::vector<SqlRow> files;
    Status status = database->Query(
        "SELECT store, file, week, created FROM sheets WHERE week BETWEEN $1 AND $2", weeks,
        &files);
    std::vector<SqlRow> rows;
    if (status.ok()) {
        // Rows and values are joined to sheets so only sheets of these weeks come back; each read
        // runs only if every read before it worked.
        status = database->Query(
            "SELECT r.store, r.file, r.row_number, r.item, r.inventory_number, r.store_id,"
            " r.date_stamp, r.item_line FROM sheet_rows r JOIN sheets s"
            " ON s.store = r.store AND s.file = r.file WHERE s.week BETWEEN $1 AND $2",
            weeks, &rows);
    }
    std::vector<SqlRow> values;
    if (status.ok()) {
        status = database->Query(
            "SELECT v.store, v.file, v.row_number, v.sheet_column, v.value FROM sheet_values v"
            " JOIN sheets s ON s.store = v.store AND s.file = v.file"
            " WHERE s.week BETWEEN $1 AND $2",
            weeks, &values);
    }
    // A failed sheet read ends here, before *data is touched.
    if (!status.ok()) {
        return status;
    }
    // The sheets oldest first by their date stamp, then by name, as the store orders its files.
    std::sort(files.begin(), files.end(), [](const SqlRow& a, const SqlRow& b) {
        // The date stamp compares as a number, which orders as the date it encodes.
        return std::tuple(FieldText(a[0]), FieldNumber(a[3]), FieldText(a[1])) <
               std::tuple(FieldText(b[0]), FieldNumber(b[3]), FieldText(b[1]));
    });
    std::map<std::pair<std::string, std::string>, StoredSheet*> byFile;
    for (const SqlRow& file : files) {
        // operator[] makes the week's vector on its first sheet; one store's sheets of different
        // weeks go under different keys.
        std::vector<StoredSheet>& week = data->sheets[{FieldText(file[0]), FieldNumber(file[2])}];
        StoredSheet& sheet = week.emplace_back();
        sheet.file = FieldText(file[1]);
        const std::int64_t created = FieldNumber(file[3]);
        // created is year times 10000 plus month times 100 plus day; division and remainder take
        // the three parts back out.
        sheet.created =
            Date{static_cast<int>(created / 10000), static_cast<int>(created / 100 % 100),
                 static_cast<int>(created % 100)};
    }
    // Pointers are taken only after every sheet is in place: emplace_back may move a vector's
    // elements, so a pointer taken while adding could dangle.
    for (auto& [key, week] : data->sheets) {
        for (StoredSheet& sheet : week) {
            // Keyed by store and file name, the way sheet_rows and sheet_values name their sheet.
            byFile[{key.first, sheet.file}] = &sheet;
        }
    }
    for (const SqlRow& r : rows) {
        auto found = byFile.find({FieldText(r[0]), FieldText(r[1])});
        const std::int64_t number = FieldNumber(r[2]);
        // Rows of a sheet outside the weeks, or with a negative number, are skipped.
        if (found == byFile.end() || number < 0) {
            continue;
        }
        std::vector<SheetRow>& sheetRows = found->second->rows;
        // Rows may arrive in any order: the vector grows to the highest number seen, with blank
        // rows of kSheetColumnCount cells in any gap. Rows 0 and 3 alone give four rows, 1 and 2
        // blank.
        if (static_cast<std::size_t>(number) >= sheetRows.size()) {
            sheetRows.resize(static_cast<std::size_t>(number) + 1, SheetRow(kSheetColumnCount));
        }
        SheetRow& row = sheetRows[static_cast<std::size_t>(number)];
        // The five fixed fields fill their sheet columns; every other cell comes from sheet_values
        // below.
        row[kColumnDescription] = FieldText(r[3]);
        row[kColumnInventoryNumber] = FieldText(r[4]);
        row[kColumnStore] = FieldText(r[5]);
        row[kColumnDate] = FieldText(r[6]);
        row[kSheetCountColumn] = FieldText(r[7]);
    }
    // Values come after rows, so a value beyond the rows the sheet grew to, or outside the
    // columns, is dropped, and a value in one of the five fixed columns replaces the text set
    // above.
    for (const SqlRow& v : values) {
        auto found = byFile.find({FieldText(v[0]), FieldText(v[1])});
        const std::int64_t row = FieldNumber(v[2]);
        const std::int64_t column = FieldNumber(v[3]);
        if (found != byFile.end() && row >= 0 &&
            row < static_cast<std::int64_t>(found->second->rows.size()) && column >= 0 &&
            column < kSheetColumnCount) {
            found->second->rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
                FieldText(v[4]);
        }
    }

    std::vector<SqlRow> maps;
    // The status is taken over afresh: reaching here means every sheet read worked.
    status = database->Query("SELECT store, threshold_hundredths, threshold_given FROM recipe_maps",
                             {}, &maps);
    std::vector<SqlRow> lines;
    if (status.ok()) {
        // Lines are read only if the map heads were.
        status = database->Query(
            "SELECT store, position, inventory_number, plu, quantity, line_number"
            " FROM recipe_lines",
            {}, &lines);
    }
    for (const SqlRow& head : maps) {
        // Each map head makes its store's entry; any nonzero stored flag counts as given.
        RecipeMap& map = data->recipes[FieldText(head[0])];
        map.thresholdHundredths = FieldNumber(head[1]);
        map.thresholdGiven = FieldNumber(head[2]) != 0;
    }
    std::sort(lines.begin(), lines.end(), [](const SqlRow& a, const SqlRow& b) {
        // Sorted by store, then position, so each map's lines keep their stored order.
        return std::pair(FieldText(a[0]), FieldNumber(a[1])) < std::pair(FieldText(b[0]), FieldNumber(b[1]));
    });
    for (const SqlRow& line : lines) {
        auto map = data->recipes.find(FieldText(line[0]));
        // Lines of a store without a map head are dropped.
        if (map != data->recipes.end()) {
            map->second.lines.push_back(RecipeLine{FieldText(line[2]), FieldText(line[3]), FieldNumber(line[4]),
                                                   static_cast<int>(FieldNumber(line[5]))});
        }
    }

    std::vector<SqlRow> days;
    // The queue dates are read only if the recipe reads worked; this last status is the one
    // returned.
    if (status.ok()) {
        const SqlValue range[] = {DateNumber(start), DateNumber(stop)};
        status = database->Query(
            "SELECT store, sale_date FROM queue_files WHERE sale_date BETWEEN $1 AND $2", range,
            &days);
    }
    for (const SqlRow& day : days) {
        const std::int64_t date = FieldNumber(day[1]);
        // Decoded as created is above, then kept as a day number, the form the variance checks
        // each day of the week against.
        data->queueDays[FieldText(day[0])].insert(
            DaysFromCivil(Date{static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100),
                               static_cast<int>(date % 100)}));
    }
    return status;
}

// One store's recap of the range and its view, as its own recap session makes them.
struct StoreRecap {
    std::string store;
    // The store's definitions rows; CountIntoTable counts into them in place.
    std::vector<RecapRowCells> rows;
    // The merge reads the view's row r as the view of rows[r], so the two must match in length and
    // order.
    RangeView view;
};

// A chain row: its key cells from the first store that has it, the sums of its number
// columns, each store's own Sold cell, and the descriptions and units the stores give it.
struct ChainRow {
    // Copied once, from the first store whose row made the chain row: its key cells, then its
    // Units cell.
    std::vector<std::string> cells;
    // One per figure column, then one per date in the every-day view, in the view's column order;
    // the key and Units slots are skipped and stay 0.
    std::vector<std::int64_t> sums;
    // Whether any store gave a non-empty cell there, so a column no store filled prints blank
    // rather than 0.
    std::vector<bool> any;
    // Indexed by the store's place in recap->stores; a store without this row leaves its cell
    // empty.
    std::vector<std::string> storeSold;
    // Each distinct description with the stores that give it, in first-seen order; two or more
    // entries make a note.
    std::vector<std::pair<std::string, std::vector<std::string>>> descriptions;
    std::vector<std::pair<std::string, std::vector<std::string>>> units;
};

void AddVariant(std::vector<std::pair<std::string, std::vector<std::string>>>* variants,
                const std::string& text, const std::string& store) {
    // A linear search for exactly the same text: a trailing space makes a new variant.
    for (auto& [known, stores] : *variants) {
        if (known == text) {
            stores.push_back(store);
            return;
        }
    }
    variants->push_back({text, {store}});
}

std::string VariantsText(
    std::string_view what,
    const std::vector<std::pair<std::string, std::vector<std::string>>>& list) {
    std::string text;
    // Example: {"Fries": 1, 4} and {"Fries large": 7} with what "description" give: description
    // "Fries" in stores 1, 4; description "Fries large" in store 7.
    for (const auto& [known, stores] : list) {
        text += text.empty() ? "" : "; ";
        text +=
            std::string(what) + " \"" + known + "\" in store" + (stores.size() > 1 ? "s " : " ");
        for (std::size_t i = 0; i < stores.size(); ++i) {
            text += (i > 0 ? ", " : "") + stores[i];
        }
    }
    return text;
}

// The key a row is matched by between stores: its PLU (a subtotal row: its description) and
// how many rows of the same key came before it.
std::string RowKey(const RecapRowCells& row, std::map<std::string, int>* seen) {
    const auto& cells = row.cells;
    // An empty Product marks a subtotal row, matched by its description; the "S" and "I" prefixes
    // keep a subtotal described "100" apart from PLU 100, and the \x1f separator keeps the parts
    // from running together.
    std::string key = cells[kRecapColumnProduct].empty() ? "S\x1f" + cells[kDescriptionColumn]
                                                         : "I\x1f" + cells[kRecapColumnPlu];
    // The count makes repeats distinct: a store's second row of PLU 100 keys as "I\x1f100\x1f1"
    // and matches only another store's second row of it.
    int n = (*seen)[key]++;
    return key + "\x1f" + std::to_string(n);
}

}  // namespace

std::string StoreNotePrefix(std::string_view store) {
    // Store "12" gives "Store 12: ".
    return "Store " + std::string(store) + ": ";
}

// Splits on commas and trims each piece: " 1, 4,7" gives 1, 4 and 7, in that order.
bool ParseStoreList(std::string_view text, std::vector<std::string>* stores, std::string* error) {
    stores->clear();
    std::set<std::string> seen;
    std::size_t at = 0;
    while (true) {
        std::size_t comma = text.find(',', at);
        std::string store(
            Trim(text.substr(at, comma == std::string_view::npos ? text.npos : comma - at)));
        // An empty text, a trailing comma or ",," each gives an empty piece and fails; *stores
        // keeps the pieces before it.
        if (store.empty()) {
            *error = "the store list \"" + std::string(text) + "\" has an empty store number";
            return false;
        }
        // Duplicates are found after trimming, so "4" and " 4" clash.
        if (!seen.insert(store).second) {
            *error = "the store list names store " + store + " twice";
            return false;
        }
        stores->push_back(store);
        if (comma == std::string_view::npos) {
            return true;
        }
        at = comma + 1;
    }
}

Status ChooseChainStores(Database* database, const std::vector<std::string>& listed,
                         std::vector<std::string>* stores) {
    stores->clear();
    std::vector<ChainStoreRecord> records;
    Status status = ReadChainStores(database, &records);
    if (!status.ok()) {
        return status;
    }
    // No list means every store of the database, in ReadChainStores's order.
    if (listed.empty()) {
        for (const ChainStoreRecord& record : records) {
            stores->push_back(record.number);
        }
        return Status::Ok();
    }
    // Listed stores keep the list's order; the first unknown one ends the call, with *stores
    // holding those before it.
    for (const std::string& store : listed) {
        bool known = std::any_of(records.begin(), records.end(),
                                 [&](const ChainStoreRecord& r) { return r.number == store; });
        if (!known) {
            return Status::NotFound("store " + store + " is not in the database");
        }
        stores->push_back(store);
    }
    return Status::Ok();
}

Status BuildChainRecap(Database* database, const ChainRecapOptions& options, ChainRecap* recap) {
    *recap = ChainRecap();
    // An empty options.stores takes every store of the database.
    Status status = ChooseChainStores(database, options.stores, &recap->stores);
    std::vector<ChainStoreRecord> records;
    if (status.ok()) {
        // The records again, for each store's sync state below.
        status = ReadChainStores(database, &records);
    }
    // A stop before start gives one chain-level note and no per-store range notes; DatesOfRange
    // decides what dates such a range has.
    const bool reversed = DaysFromCivil(options.stop) < DaysFromCivil(options.start);
    const std::vector<Date> dates = DatesOfRange(options.start, options.stop);

    // The range's files and sales, and the compared period's, for every store at once.
    std::map<std::string, std::vector<std::string>> files;
    // Stores with a queue file of any date: only their tables are counted into.
    std::set<std::string> withFiles;
    // All stores' period counts together, keyed by full path; left empty in the every-day view,
    // which reads each store's file counts inside the loop.
    DatabaseCounts counts;
    std::map<std::string, std::vector<RecapRowCells>> definitions;
    std::set<std::string> defined;
    if (status.ok()) {
        status = ReadAllDefinitions(database, &definitions, &defined);
    }
    if (status.ok()) {
        status = ReadQueueFilesOfRange(database, options.start, options.stop, &files);
    }
    if (status.ok()) {
        status = ReadStoresWithQueueFiles(database, &withFiles);
    }
    if (status.ok() && !options.everyDay) {
        status = ReadPeriodCounts(database, options.start, options.stop, files, &counts);
    }
    Date otherStart;
    Date otherStop;
    // ComparedPeriod decides whether options.compare gives a period and where it lies; with none,
    // the compare reads and columns are left out.
    const bool compared =
        ComparedPeriod(options.start, options.stop, options.compare, &otherStart, &otherStop);
    std::map<std::string, std::vector<std::string>> otherFiles;
    DatabaseCounts otherCounts;
    if (status.ok() && compared) {
        status = ReadQueueFilesOfRange(database, otherStart, otherStop, &otherFiles);
        if (status.ok()) {
            status = ReadPeriodCounts(database, otherStart, otherStop, otherFiles, &otherCounts);
        }
    }
    // The build stops at the first failed read, before any chain row is made.
    if (!status.ok()) {
        return status;
    }

    RangeViewOptions viewOptions;
    viewOptions.everyDay = options.everyDay;
    viewOptions.compare = compared ? options.compare : CompareWith::kNothing;
    // Product, PLU, Description, Sold, Units and TlUnitsSold, plus four compare columns: the
    // titles below in the same order, leading every view row.
    const std::size_t figureColumns = 6 + (compared ? 4 : 0);
    const std::size_t storeCount = recap->stores.size();

    if (reversed) {
        RangeNoteFacts facts;
        facts.start = options.start;
        facts.stop = options.stop;
        // Told once for the chain, with no files.
        recap->notes = RangeNotes(facts, {});
    }
    std::vector<ChainRow> chain;
    std::map<std::string, std::size_t> chainIndex;
    std::vector<std::string> storeNotes;
    for (std::size_t s = 0; s < storeCount; ++s) {
        const std::string& store = recap->stores[s];
        const std::string prefix = StoreNotePrefix(store);
        auto record = std::find_if(records.begin(), records.end(),
                                   [&](const ChainStoreRecord& r) { return r.number == store; });
        // A store with no record gets no sync note; an empty outcome reads as never synced.
        if (record != records.end() && !record->complete) {
            storeNotes.push_back(
                prefix + "its last sync did not take every file (" +
                (record->outcome.empty() ? std::string("never synced") : record->outcome) +
                "): its figures may lack sales.");
        }
        StoreRecap one;
        // Moved, not copied: each store is visited once.
        one.rows = std::move(definitions[store]);
        // Such a store adds no chain rows and leaves its by-store Sold cells empty.
        if (!defined.contains(store)) {
            storeNotes.push_back(prefix +
                                 "no sales definitions in the database: its sales are in no row.");
            continue;
        }
        std::vector<std::string_view> plus;
        // Views into one.rows' PLU cells, the list the scan counts against.
        plus.reserve(one.rows.size());
        for (const RecapRowCells& row : one.rows) {
            plus.push_back(row.cells[kRecapColumnPlu]);
        }
        // The store's recap as its own session counts it.
        const std::string directory = StoreDirectory(store);
        RangeScan scan;
        if (options.everyDay) {
            // These counts live only for this branch, so memory holds one store's daily sales at a
            // time.
            DatabaseCounts days;
            if (Status read = ReadFileCounts(database, store, options.start, options.stop, &days);
                !read.ok()) {
                return read;
            }
            // files[store] makes an empty list for a store with no file in the range, so the scan
            // reads no file.
            scan.Run(directory, files[store], plus, days);
        } else {
            scan.Run(directory, files[store], plus, counts);
        }
        // A store with no queue file at all keeps its tables as the definitions loaded them.
        if (withFiles.contains(store)) {
            CountIntoTable(scan, &one.rows);
        }
        if (!reversed) {
            RangeNoteFacts facts;
            facts.start = options.start;
            facts.stop = options.stop;
            facts.directory = directory;
            for (const std::string& note : RangeNotes(facts, scan.Files())) {
                storeNotes.push_back(prefix + note);
            }
        }
        PeriodTotals other;
        if (compared) {
            other.Run(directory, otherFiles[store], plus, otherCounts);
            RangeNoteFacts facts;
            facts.start = otherStart;
            facts.stop = otherStop;
            facts.directory = directory;
            // The first note says which dates are compared with; the rest are this store's.
            std::vector<std::string> notes = ComparedNotes(options.compare, facts, other);
            for (std::size_t n = 0; n < notes.size(); ++n) {
                if (n == 0) {
                    // Which dates are compared with: the same for every store, told once.
                    if (recap->comparedWith.empty()) {
                        recap->comparedWith = notes[n];
                        recap->notes.push_back(notes[n]);
                    }
                    continue;
                }
                storeNotes.push_back(prefix + notes[n]);
            }
        }
        // The compare columns come only with a compared period.
        one.view = BuildRangeView(one.rows, scan, dates, compared ? &other : nullptr, viewOptions);

        // The store's rows into the chain's, matched by key.
        std::map<std::string, int> seen;
        std::size_t after = 0;  // where a row new to the chain goes: after the last one matched
        // A new row goes right after the last row this store matched. The chain A, B, C and a
        // store's A, X, C give A, X, B, C: A matches at 0, X goes in at 1, C is found at 3.
        for (std::size_t r = 0; r < one.rows.size(); ++r) {
            const std::vector<std::string>& cells = one.view.rows[r];
            // seen is per store, so occurrence counts restart with each store.
            std::string key = RowKey(one.rows[r], &seen);
            auto found = chainIndex.find(key);
            std::size_t at;
            if (found == chainIndex.end()) {
                ChainRow row;
                row.cells.assign(cells.begin(), cells.begin() + kRangeViewKeyColumns);
                row.cells.push_back(cells[kRecapColumnUnits]);
                // Every chain row has the same number of sums, so the output columns line up.
                const std::size_t sums = figureColumns + (options.everyDay ? dates.size() : 0);
                row.sums.assign(sums, 0);
                row.any.assign(sums, false);
                row.storeSold.assign(storeCount, std::string());
                chain.insert(chain.begin() + static_cast<std::ptrdiff_t>(after), std::move(row));
                // Every index at or after the insert point moves up one, keeping chainIndex in
                // step with chain.
                for (auto& [known, index] : chainIndex) {
                    index += index >= after ? 1 : 0;
                }
                chainIndex[key] = after;
                at = after;
            } else {
                at = found->second;
            }
            // Set for matched and new rows alike, so the next new row follows this one.
            after = at + 1;
            ChainRow& row = chain[at];
            // Each store's own Sold text, kept apart for the by-store columns.
            row.storeSold[s] = cells[kRecapColumnSold];
            AddVariant(&row.descriptions, cells[kDescriptionColumn], store);
            AddVariant(&row.units, cells[kRecapColumnUnits], store);
            // The figures: Sold, TlUnitsSold, the compared ones, then the dates (the view's
            // Day1 to Day7 are the store's own files, no dates of the chain: they are left out).
            const std::size_t dayColumnsAt = cells.size() - (options.everyDay ? dates.size() : 7);
            for (std::size_t c = 0; c < row.sums.size(); ++c) {
                // Figure slots read the view's column of the same number; date slots read from the
                // view's tail. With a compare and three dates, slot 10 reads column cells.size() -
                // 3.
                std::size_t column = c < figureColumns ? c : dayColumnsAt + (c - figureColumns);
                if (c < figureColumns && (c < 3 || c == kRecapColumnUnits)) {
                    continue;  // the key columns and Units
                }
                const std::string& cell = cells[column];
                if (!cell.empty()) {
                    // Only non-empty cells count and set `any`; ParseCount turns the text into a
                    // number.
                    row.sums[c] += ParseCount(cell);
                    row.any[c] = true;
                }
            }
        }
    }

    // The titles: the store's view's own, by-store columns, then the dates.
    RangeView& view = recap->view;
    std::vector<std::string> titles = {"Product", "PLU",   "Description",
                                       "Sold",    "Units", "TlUnitsSold"};
    if (compared) {
        titles.insert(titles.end(), {"PrevSold", "Change", "PrevTlUnits", "TlChange"});
    }
    view.titles = titles;
    // One title per chosen store, in recap->stores order, after the figure titles.
    if (options.byStore) {
        view.titles.insert(view.titles.end(), recap->stores.begin(), recap->stores.end());
    }
    if (options.everyDay) {
        std::set<long long> daysWithFile;
        for (const std::string& store : recap->stores) {
            for (const std::string& name : files[store]) {
                // A date counts as having a file when any chosen store has a file of it in the
                // range.
                daysWithFile.insert(DaysFromCivil(QueueFileDate(name)));
            }
        }
        for (const Date& date : dates) {
            view.titles.push_back(IsoDateText(date) +
                                  (daysWithFile.contains(DaysFromCivil(date)) ? "" : " no file"));
        }
    }
    // Each chain row becomes one view row in chain order.
    for (const ChainRow& row : chain) {
        std::vector<std::string>& cells = view.rows.emplace_back();
        cells.reserve(view.titles.size());
        for (std::size_t c = 0; c < row.sums.size(); ++c) {
            if (c < 3) {
                cells.push_back(row.cells[c]);
            } else if (c == kRecapColumnUnits) {
                // Units is the cell after the key cells in ChainRow::cells.
                cells.push_back(row.cells[3]);
            } else {
                // A column no store filled stays blank rather than showing 0.
                cells.push_back(row.any[c] ? FormatCount(row.sums[c]) : std::string());
            }
            // The by-store Sold cells go in right after the last figure column, matching the
            // titles: figures, stores, dates.
            if (c + 1 == figureColumns && options.byStore) {
                cells.insert(cells.end(), row.storeSold.begin(), row.storeSold.end());
            }
        }
    }

    // Chain-level notes come first (the reversed range or the compared dates), then the stores'
    // notes, then the row variants below.
    recap->notes.insert(recap->notes.end(), storeNotes.begin(), storeNotes.end());
    for (const ChainRow& row : chain) {
        const std::string name = row.cells[kRecapColumnProduct].empty()
                                     ? "The subtotal row \"" + row.cells[kDescriptionColumn] + "\""
                                     : "PLU " + row.cells[kRecapColumnPlu];
        // A note only when stores disagree: one variant is no note.
        if (row.descriptions.size() > 1) {
            recap->notes.push_back(name + " is described differently: " +
                                   VariantsText("description", row.descriptions) + ".");
        }
        if (row.units.size() > 1) {
            recap->notes.push_back(
                name + " counts different units: " + VariantsText("Units", row.units) + ".");
        }
    }
    return Status::Ok();
}

Status BuildChainVariance(Database* database, const Date& day, const Date& today,
                          const std::vector<std::string>& stores, ChainVariance* variance) {
    *variance = ChainVariance();
    Status status = ChooseChainStores(database, stores, &variance->stores);
    if (!status.ok()) {
        return status;
    }
    // The week runs from its Sunday to the Saturday six days later.
    variance->sunday = WeekSunday(day);
    variance->saturday = CivilFromDays(DaysFromCivil(variance->sunday) + 6);
    // The week before, whose sheets give Begin and Usage.
    const Date previousSunday = CivilFromDays(DaysFromCivil(variance->sunday) - 7);

    // The week's sales of every store at once.
    std::vector<PluSales> sums;
    status = SumSalesByStore(database, variance->sunday, variance->saturday, &sums);
    if (!status.ok()) {
        return status;
    }
    // Summed per store and PLU; std::less<> lets a lookup take a key without building a
    // std::string.
    std::map<std::string, std::map<std::string, long long, std::less<>>> sold;
    for (const PluSales& sale : sums) {
        sold[sale.store][sale.plu] += sale.quantity;
    }
    ChainWeekData data;
    // Sheets of the two weeks at once, but queue dates only of this week.
    status = ReadChainWeekData(database, previousSunday, variance->sunday, variance->sunday,
                               variance->saturday, &data);
    if (!status.ok()) {
        return status;
    }

    for (const std::string& store : variance->stores) {
        const std::string prefix = StoreNotePrefix(store);
        // operator[] gives an empty vector for a store with no sheet.
        std::vector<StoredSheet>& sheets = data.sheets[{store, DateNumber(variance->sunday)}];
        if (sheets.empty()) {
            variance->notes.push_back(prefix + "no saved work sheet for the week of " +
                                      LongDateText(variance->sunday) + " to " +
                                      LongDateText(variance->saturday) + ".");
            continue;
        }
        // The week as the store's usage view takes it: the latest sheet, with the counts of the
        // week's other sheets added.
        std::vector<std::vector<SheetRow>> others;
        // Every sheet but the last (the latest by date stamp, then name) is merged into it, each
        // with a note.
        for (std::size_t i = 0; i + 1 < sheets.size(); ++i) {
            others.push_back(std::move(sheets[i].rows));
            variance->notes.push_back(prefix + "Also counted: " + sheets[i].file +
                                      ", a sheet of the same week under another week number.");
        }
        std::vector<SheetRow> week = MergeWeekSheets(std::move(sheets.back().rows), others);

        // The week before is merged the same way, without notes for its extra sheets.
        std::vector<StoredSheet>& before = data.sheets[{store, DateNumber(previousSunday)}];
        std::vector<SheetRow> previous;
        if (!before.empty()) {
            std::vector<std::vector<SheetRow>> earlier;
            for (std::size_t i = 0; i + 1 < before.size(); ++i) {
                earlier.push_back(std::move(before[i].rows));
            }
            previous = MergeWeekSheets(std::move(before.back().rows), earlier);
        } else {
            variance->notes.push_back(
                prefix + "No work sheet of the week before (" + LongDateText(previousSunday) +
                " to " + LongDateText(CivilFromDays(DaysFromCivil(previousSunday) + 6)) +
                "): Begin, Usage and Sold Use stay blank.");
        }

        auto mapped = data.recipes.find(store);
        const bool hasRecipes = mapped != data.recipes.end();
        // A copy, empty when the store has no map, so its address stays good for ComputeUsage
        // below.
        const RecipeMap recipes = hasRecipes ? mapped->second : RecipeMap();
        std::map<std::string, long long, std::less<>> soldByPlu;
        if (hasRecipes) {
            const auto& storeSold = sold[store];
            for (const RecipeLine& line : recipes.lines) {
                // Each PLU on the map gets an entry, 0 when the store sold none that week; sales
                // of PLUs not on the map are not passed.
                auto found = storeSold.find(line.plu);
                soldByPlu[line.plu] = found == storeSold.end() ? 0 : found->second;
            }
            const std::set<long long>& listed = data.queueDays[store];
            std::string missingDays;
            for (int offset = 0; offset < 7; ++offset) {
                Date date = CivilFromDays(DaysFromCivil(variance->sunday) + offset);
                // A day still to come has no queue file yet, and needs no word.
                if (!listed.contains(DaysFromCivil(date)) &&
                    DaysFromCivil(date) <= DaysFromCivil(today)) {
                    missingDays += missingDays.empty() ? "" : ", ";
                    missingDays += LongDateText(date) + " (" + QueueFileName(date) + ")";
                }
            }
            if (!missingDays.empty()) {
                variance->notes.push_back(prefix + "No queue file for " + missingDays +
                                          ": those days' sales are not in Theoretical.");
            }
        } else {
            variance->notes.push_back(prefix + "no recipe map: no theoretical use.");
        }
        // No sheet of the week before and no map are passed as null.
        for (UsageRow& row : ComputeUsage(week, before.empty() ? nullptr : &previous,
                                          hasRecipes ? &recipes : nullptr, soldByPlu)) {
            variance->rows.push_back(ChainUsageRow{store, std::move(row)});
        }
    }
    // The largest variance either way first; items without one keep their order after them.
    std::stable_sort(variance->rows.begin(), variance->rows.end(),
                     [](const ChainUsageRow& a, const ChainUsageRow& b) {
                         const auto& va = a.usage.variance;
                         const auto& vb = b.usage.variance;
                         if (va.has_value() != vb.has_value()) {
                             return va.has_value();
                         }
                         // Rows with a variance sort by its size either way, largest first: -9, 4,
                         // none, 7 become -9, 7, 4, none.
                         return va && std::llabs(*va) > std::llabs(*vb);
                     });
    return Status::Ok();
}

std::vector<std::string> ChainVarianceTitles() {
    std::vector<std::string> titles = {"Store", "Check"};
    // The same true flag as ChainVarianceCells passes, so titles and cells line up.
    for (std::string& name : UsageColumnNames(true)) {
        titles.push_back(std::move(name));
    }
    return titles;
}

std::vector<std::string> ChainVarianceCells(const ChainUsageRow& row) {
    std::vector<std::string> cells = {
        row.store, row.usage.flagged ? std::string(kUsageCheckMark) : std::string()};
    for (std::string& cell : UsageCells(row.usage, true)) {
        cells.push_back(std::move(cell));
    }
    return cells;
}

}  // namespace tolvane
