#pragma once
// The chain's reports, made from the head office database with the store's own report code:
// each store's recap is counted as its own recap counts it (recap/range_scan.h's scans
// through a QueueCounts over the database, recap/range_view.h's view of it), and the chain's
// cells are those stores' cells added up column by column; each store's usage and variance is
// worked out by the work sheet's own functions (worksheet/sheet_usage.h) on the sheets, recipe
// map and sales read back from the database.
#include <optional>
#include <string>
#include <vector>

#include "chain/database.h"
#include "host/dates.h"
#include "host/status.h"
#include "recap/range_view.h"
#include "worksheet/sheet_usage.h"

namespace tolvane {

// The stores a report takes: `listed` (store numbers, in that order) or, when it is empty,
// every store of the database in number order. Fails naming a listed store that the database
// does not hold.
Status ChooseChainStores(Database* database, const std::vector<std::string>& listed,
                         std::vector<std::string>* stores);

// A list of store numbers as a person writes it: "12,7, 30". Blanks around a number are
// dropped; false for an empty number or the same store twice.
bool ParseStoreList(std::string_view text, std::vector<std::string>* stores, std::string* error);

struct ChainRecapOptions {
    Date start;
    Date stop;
    std::vector<std::string> stores;  // none: every store
    bool byStore = false;             // one Sold column per store after the chain's columns
    bool everyDay = false;            // one column per date
    CompareWith compare = CompareWith::kNothing;
};

// The chain's recap of the range: a table of titles and rows as the store's range view makes
// them (Product, PLU, Description, Sold, Units, TlUnitsSold, with a comparison PrevSold,
// Change, PrevTlUnits, TlChange, with --by-store one Sold column per store titled by its
// number, with every day one column per date).
//
// The rows are those of the first store's sales definitions in their order; a row that only a
// later store defines follows the row that comes before it in that store's definitions (at
// the top when none does). Item rows are matched by PLU, subtotal rows by description, the
// n-th row of a key with the n-th. Each number cell is the sum of the stores' cells of that
// row and column, each store's cell being what its own recap of the range shows (the Sold a
// recap starts with included, total units and subtotals as the recap makes them); a cell
// that is empty in every store stays empty, so a comparison with a period of which no store
// has a queue file shows no figure rather than 0. A by-store column holds the store's own
// Sold cell. A date column's title says " no file" when no store has a queue file of it.
struct ChainRecap {
    std::vector<std::string> stores;  // the stores taken, the first giving the rows' order
    RangeView view;
    // What the reader must know, one line each: the dates compared with, then per store
    // ("Store 12: ...") the days of the range (and of the compared period) without a queue
    // file in the database, a store without sales definitions or whose last sync was not
    // whole; then each PLU whose description (or units) differs between stores.
    std::vector<std::string> notes;
    // The first of those when the range is compared: which dates it is compared with.
    std::string comparedWith;
};
Status BuildChainRecap(Database* database, const ChainRecapOptions& options, ChainRecap* recap);

// "Store 12: " before a store's note.
std::string StoreNotePrefix(std::string_view store);

// One item of one store in the chain's week.
struct ChainUsageRow {
    std::string store;
    UsageRow usage;
};

// The usage and variance of the Sunday-to-Saturday week of `day` per store and item, as each
// store's usage view works them out from its saved sheets of the week (several merged), those
// of the week before, its recipe map and the week's sales; the items of every store together,
// largest variance (either way) first, then those without a variance in store and sheet order.
struct ChainVariance {
    Date sunday;
    Date saturday;
    std::vector<std::string> stores;
    std::vector<ChainUsageRow> rows;
    // Per store ("Store 12: ..."): no saved sheet of the week, no sheet of the week before,
    // no recipe map, days of the week up to `today` without a queue file, the map's
    // threshold when it is not the usual one.
    std::vector<std::string> notes;
};
Status BuildChainVariance(Database* database, const Date& day, const Date& today,
                          const std::vector<std::string>& stores, ChainVariance* variance);

// The chain variance's titles and one row's cells: Store, Check (the usage view's mark of a
// flagged item), then the usage report's columns with the theoretical ones.
std::vector<std::string> ChainVarianceTitles();
std::vector<std::string> ChainVarianceCells(const ChainUsageRow& row);

}  // namespace tolvane
