#pragma once
// The head office database read back in the shapes the store's own reports use: the recap's
// rows from a store's definitions, a week's sheets, the recipe map, and the sales of a range
// per store and PLU (docs/chain-schema.md).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chain/database.h"
#include "host/dates.h"
#include "recap/range_view.h"
#include "worksheet/sheet_table.h"
#include "worksheet/sheet_usage.h"

namespace tolvane {

struct ChainStoreRecord {
    std::string number;
    std::string posServer;
    std::string backOffice;
    std::optional<std::int64_t> syncedNs;  // none before the first sync
    std::string outcome;
    bool complete = false;
};

// Every store of the database, by number (numbers of the same length in numeric order).
Status ReadChainStores(Database* database, std::vector<ChainStoreRecord>* stores);

// The recap table of `store` as the sales definitions start it (recap_session.h's
// LoadRecapRows): product, PLU, description, Sold and Units, other cells empty, startSold the
// Sold text. *found false (and no rows) when the store has no definitions in the database.
Status ReadStoreDefinitions(Database* database, std::string_view store,
                            std::vector<RecapRowCells>* rows, bool* found);

// A saved sheet of a store, as ReadSheetFile reads it.
struct StoredSheet {
    std::string file;  // bare name
    Date created;      // its rows' date stamp
    std::vector<SheetRow> rows;
};
// The sheets of `store` whose week (Sunday to Saturday) begins on `sunday`, oldest first by
// their date stamp, then by name, as FindWeekSheetFiles orders the store's files.
Status ReadStoreWeekSheets(Database* database, std::string_view store, const Date& sunday,
                           std::vector<StoredSheet>* sheets);

// The recipe map of `store`; *found false when it has none.
Status ReadStoreRecipeMap(Database* database, std::string_view store, RecipeMap* map, bool* found);

// The dates from `start` to `stop` for which `store` has at least one queue file, in order
// (repeated for two files of one date).
Status ReadStoreQueueDates(Database* database, std::string_view store, const Date& start,
                           const Date& stop, std::vector<Date>* dates);

struct PluSales {
    std::string store;
    std::string plu;
    std::int64_t quantity = 0;
};
// The sales from `start` to `stop` (both included) per store and PLU, in order of store and
// PLU: whole months from monthly_sales, the days before and after them from sales.
Status SumSalesByStore(Database* database, const Date& start, const Date& stop,
                       std::vector<PluSales>* sums);

struct DatePluSales {
    std::string store;
    Date date;
    std::string plu;
    std::int64_t quantity = 0;
};
// The sales from `start` to `stop` per store, date and PLU (two files of one date added), in
// order of store, date and PLU.
Status SumSalesByDate(Database* database, const Date& start, const Date& stop,
                      std::vector<DatePluSales>* sums);

}  // namespace tolvane
