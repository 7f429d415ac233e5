/*
 * Supports tests that run the chain database on each engine available. It lists the engines to
 * test (SQLite always, PostgreSQL only when PostgresAvailable says so), gives each test a fresh
 * target, builds fixed-width queue records, and dumps every chain table as sorted text lines so
 * two databases can be compared line by line.
 */
#include "support/chain_fixture.h"

#include <algorithm>

#include "support/portable.h"
#include "support/postgres_server.h"

namespace tolvane {

std::string ChainEngineName(ChainEngine engine) {
    return engine == ChainEngine::kSqlite ? "SQLite" : "PostgreSQL";
}

std::vector<ChainEngine> ChainEnginesUnderTest() {
    if (PostgresAvailable()) {
        return {ChainEngine::kSqlite, ChainEngine::kPostgres};
    }
    return {ChainEngine::kSqlite};
}

std::string NewChainTarget(ChainEngine engine, const std::string& directory, std::string* why) {
    if (engine == ChainEngine::kSqlite) {
        // The counter lives for the whole process and is never reset, so each call names a new
        // file: chain1.db, then chain2.db.
        static int count = 0;
        return directory + kHostSeparator + "chain" + std::to_string(++count) + ".db";
    }
    PostgresServer* server = PostgresServer::Shared(why);
    // Without a shared server the result is an empty string; why goes to both calls.
    return server ? server->CreateDatabase(why) : std::string();
}

std::string QueueRecord(char lineType, char quantity, char voidMark, std::string_view plu) {
    // The record is 128 spaces plus CRLF: "000001" in columns 0–5, line type at 8, quantity at 28,
    // void mark at 29, PLU from 30.
    std::string line(128, ' ');
    line.replace(0, 6, "000001");
    line[8] = lineType;
    line[28] = quantity;
    line[29] = voidMark;
    line.replace(30, plu.size(), plu);
    return line + "\r\n";
}

std::vector<std::string> ChainTableListing(Database* database, bool withTimes) {
    struct Table {
        const char* name;
        const char* columns;
        const char* timedColumns;
    } const kTables[] = {
        {"stores", "store, pos_server, back_office, complete", ", synced_ns, outcome"},
        {"queue_files", "store, name, sale_date, size, mtime_ns", ", recorded_ns"},
        {"sales", "store, sale_date, file, plu, quantity", ""},
        {"monthly_sales", "store, month, plu, quantity", ""},
        {"source_files", "store, kind, name, size, mtime_ns", ", recorded_ns"},
        {"definitions", "store, line, product, plu, description, sold, units", ""},
        {"sheets", "store, file, week, created", ""},
        {"sheet_rows",
         "store, file, row_number, item, inventory_number, store_id, date_stamp, item_line", ""},
        {"sheet_values", "store, file, row_number, sheet_column, data_type, day, value", ""},
        {"recipe_maps", "store, threshold_hundredths, threshold_given", ""},
        {"recipe_lines", "store, position, inventory_number, plu, quantity, line_number", ""},
    };
    std::vector<std::string> lines;
    for (const Table& table : kTables) {
        // Time columns are added only on request, e.g. "SELECT store, name, size, mtime_ns,
        // recorded_ns FROM source_files", so listings without them ignore when rows were recorded.
        std::string sql = std::string("SELECT ") + table.columns +
                          (withTimes ? table.timedColumns : "") + " FROM " + table.name;
        std::vector<SqlRow> rows;
        Status status = database->Query(sql, {}, &rows);
        if (!status.ok()) {
            // A table that fails becomes one line naming it, and the other tables are still
            // listed.
            lines.push_back(std::string(table.name) + " cannot be read: " + status.reason());
            continue;
        }
        for (const SqlRow& row : rows) {
            std::string line = table.name;
            for (const auto& value : row) {
                line += '|';
                // Each value follows a '|', and SQL NULL is written as NULL, e.g.
                // "sales|7|NULL|…".
                line += value ? *value : "NULL";
            }
            lines.push_back(std::move(line));
        }
    }
    // Sorting makes the listing independent of the row order each engine returns.
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace tolvane
