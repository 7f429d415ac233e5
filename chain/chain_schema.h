#pragma once
// The head office database's tables (docs/chain-schema.md describes each column). The same
// statements create them on PostgreSQL and on SQLite.
#include <string_view>

#include "chain/database.h"
#include "host/dates.h"

namespace tolvane {

// The schema's version, kept in chain_meta. A database of another version is not written.
inline constexpr std::string_view kChainSchemaVersion = "1";

// Creates the tables and indexes that are missing, in one transaction; checks the version of
// a database made before. Two syncs starting at once both succeed.
Status EnsureChainSchema(Database* database);

// Dates and months as the tables hold them: yyyymmdd and yyyymm as whole numbers, which
// compare in calendar order on both engines.
inline std::int64_t DateNumber(const Date& date) {
    return std::int64_t{date.year} * 10000 + date.month * 100 + date.day;
}
inline std::int64_t MonthNumber(const Date& date) {
    return std::int64_t{date.year} * 100 + date.month;
}

// The sheet columns' data types as the sheet_values table names them: "Receiving", "Mdse",
// "Credits", "Waste", "Lost", "Transfers", "QOH"; and the day (1 Monday ... 7 Sunday) of a day
// column, 0 for a column of the week. Empty for a column that holds no value of the week.
std::string_view SheetValueType(int column);
int SheetValueDay(int column);

}  // namespace tolvane
