#pragma once
// The two engines behind chain/database.h, opened by OpenDatabase.
#include <memory>
#include <string_view>

#include "chain/database.h"

namespace tolvane {

// The SQLite file at the host path `path` (as Utf8FileName gives it), created when missing.
Status OpenSqliteDatabase(std::string_view path, std::unique_ptr<Database>* database);

// The PostgreSQL database of a libpq connection string or URI. In a build without libpq it
// fails, saying so.
Status OpenPostgresDatabase(std::string_view connection, std::unique_ptr<Database>* database);
bool PostgresCompiledIn();

}  // namespace tolvane
