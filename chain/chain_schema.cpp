#include "chain/chain_schema.h"

#include "worksheet/sheet_table.h"

namespace tolvane {
namespace {

// Whole numbers are BIGINT (INTEGER to SQLite), texts TEXT; no engine's own types. Store numbers
// are texts, as the store master file and the stores file write them.
constexpr std::string_view kCreateStatements[] = {
    "CREATE TABLE IF NOT EXISTS chain_meta ("
    " name TEXT PRIMARY KEY, value TEXT NOT NULL)",

    "CREATE TABLE IF NOT EXISTS stores ("
    " store TEXT PRIMARY KEY, pos_server TEXT NOT NULL, back_office TEXT NOT NULL,"
    " synced_ns BIGINT, outcome TEXT, complete BIGINT NOT NULL DEFAULT 0)",

    "CREATE TABLE IF NOT EXISTS queue_files ("
    " store TEXT NOT NULL, name TEXT NOT NULL, sale_date BIGINT NOT NULL,"
    " size BIGINT NOT NULL, mtime_ns BIGINT NOT NULL, recorded_ns BIGINT NOT NULL,"
    " PRIMARY KEY (store, name))",

    "CREATE TABLE IF NOT EXISTS sales ("
    " store TEXT NOT NULL, sale_date BIGINT NOT NULL, file TEXT NOT NULL, plu TEXT NOT NULL,"
    " quantity BIGINT NOT NULL, PRIMARY KEY (store, sale_date, file, plu))",
    // A chain's recap over a range: the rows of its dates, every store, read from the index
    // alone.
    "CREATE INDEX IF NOT EXISTS sales_by_date ON sales (sale_date, store, plu, quantity)",

    // The sales of each store, month and PLU, kept with every change of a file: a year's recap
    // adds twelve months of these instead of 365 days of sales.
    "CREATE TABLE IF NOT EXISTS monthly_sales ("
    " store TEXT NOT NULL, month BIGINT NOT NULL, plu TEXT NOT NULL, quantity BIGINT NOT NULL,"
    " PRIMARY KEY (store, month, plu))",
    "CREATE INDEX IF NOT EXISTS monthly_sales_by_month"
    " ON monthly_sales (month, store, plu, quantity)",

    "CREATE TABLE IF NOT EXISTS source_files ("
    " store TEXT NOT NULL, kind TEXT NOT NULL, name TEXT NOT NULL,"
    " size BIGINT NOT NULL, mtime_ns BIGINT NOT NULL, recorded_ns BIGINT NOT NULL,"
    " PRIMARY KEY (store, kind, name))",

    "CREATE TABLE IF NOT EXISTS definitions ("
    " store TEXT NOT NULL, line BIGINT NOT NULL, product TEXT NOT NULL, plu TEXT NOT NULL,"
    " description TEXT NOT NULL, sold TEXT NOT NULL, units TEXT NOT NULL,"
    " PRIMARY KEY (store, line))",

    "CREATE TABLE IF NOT EXISTS sheets ("
    " store TEXT NOT NULL, file TEXT NOT NULL, week BIGINT NOT NULL, created BIGINT NOT NULL,"
    " PRIMARY KEY (store, file))",
    "CREATE INDEX IF NOT EXISTS sheets_by_week ON sheets (week, store)",
    "CREATE TABLE IF NOT EXISTS sheet_rows ("
    " store TEXT NOT NULL, file TEXT NOT NULL, row_number BIGINT NOT NULL,"
    " item TEXT NOT NULL, inventory_number TEXT NOT NULL, store_id TEXT NOT NULL,"
    " date_stamp TEXT NOT NULL, item_line TEXT NOT NULL,"
    " PRIMARY KEY (store, file, row_number))",
    "CREATE TABLE IF NOT EXISTS sheet_values ("
    " store TEXT NOT NULL, file TEXT NOT NULL, row_number BIGINT NOT NULL,"
    " sheet_column BIGINT NOT NULL, data_type TEXT NOT NULL, day BIGINT NOT NULL,"
    " value TEXT NOT NULL, PRIMARY KEY (store, file, row_number, sheet_column))",

    "CREATE TABLE IF NOT EXISTS recipe_maps ("
    " store TEXT PRIMARY KEY, threshold_hundredths BIGINT NOT NULL,"
    " threshold_given BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS recipe_lines ("
    " store TEXT NOT NULL, position BIGINT NOT NULL, inventory_number TEXT NOT NULL,"
    " plu TEXT NOT NULL, quantity BIGINT NOT NULL, line_number BIGINT NOT NULL,"
    " PRIMARY KEY (store, position))",
};

Status CreateOnce(Database* database) {
    if (Status status = database->Begin(); !status.ok()) {
        return status;
    }
    for (std::string_view statement : kCreateStatements) {
        if (Status status = database->Execute(statement); !status.ok()) {
            database->Rollback();
            return status;
        }
    }
    std::vector<SqlRow> rows;
    const SqlValue name[] = {std::string("schema")};
    Status status = database->Query("SELECT value FROM chain_meta WHERE name = $1", name, &rows);
    if (status.ok() && rows.empty()) {
        const SqlValue values[] = {std::string("schema"), std::string(kChainSchemaVersion)};
        status = database->Execute("INSERT INTO chain_meta (name, value) VALUES ($1, $2)", values);
    } else if (status.ok() && (rows[0].empty() || rows[0][0] != kChainSchemaVersion)) {
        status = Status::Damaged("the head office database has schema version " +
                                 rows[0][0].value_or("(none)") + ", this Tolvane writes " +
                                 std::string(kChainSchemaVersion));
    }
    if (!status.ok()) {
        database->Rollback();
        return status;
    }
    return database->Commit();
}

}  // namespace

Status EnsureChainSchema(Database* database) {
    // Two syncs that start at once on a new PostgreSQL database both create the tables; the
    // one that commits second fails on the catalogue's unique keys, and finds them made when
    // it tries again.
    Status status;
    for (int attempt = 0; attempt < 3; ++attempt) {
        status = CreateOnce(database);
        if (status.ok() || status.code() == StatusCode::kDamaged) {
            return status;
        }
    }
    return status;
}

std::string_view SheetValueType(int column) {
    if (column >= kColumnReceivedMonday && column < kColumnMdse) {
        return "Receiving";
    }
    if (column >= kColumnWastedMonday && column < kColumnLost) {
        return "Waste";
    }
    switch (column) {
        case kColumnMdse:
            return "Mdse";
        case kColumnCredits:
            return "Credits";
        case kColumnLost:
            return "Lost";
        case kColumnTransfers:
            return "Transfers";
        case kColumnQoh:
            return "QOH";
        default:
            return {};
    }
}

int SheetValueDay(int column) {
    if (column >= kColumnReceivedMonday && column < kColumnMdse) {
        return column - kColumnReceivedMonday + 1;
    }
    if (column >= kColumnWastedMonday && column < kColumnLost) {
        return column - kColumnWastedMonday + 1;
    }
    return 0;
}

}  // namespace tolvane
