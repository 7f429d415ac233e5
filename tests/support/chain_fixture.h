#pragma once
// The head office database under test, on each engine: a new SQLite file in the test's
// temporary directory, or a new database of the test program's private PostgreSQL server.
// And the things a sync test builds: queue records, and a listing of every table to compare
// two databases by.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chain/database.h"

namespace tolvane {

enum class ChainEngine { kSqlite, kPostgres };

// "SQLite" or "PostgreSQL", for a test's name.
std::string ChainEngineName(ChainEngine engine);

// The engines these tests run on: both, or SQLite alone in a build without libpq.
std::vector<ChainEngine> ChainEnginesUnderTest();

// The target of a new, empty database on `engine`: an SQLite file in `directory` (a host
// path), or a postgresql:// URI. Empty, with the reason in *why, when it cannot be made.
std::string NewChainTarget(ChainEngine engine, const std::string& directory, std::string* why);

// A queue record of 128 characters and CRLF: line type, quantity and void mark characters and
// a PLU of 5 characters at their offsets, blanks elsewhere.
std::string QueueRecord(char lineType, char quantity, char voidMark, std::string_view plu);

// Every row of the tables a sync fills, as sorted text lines "table|value|value|...", to
// compare two databases. `withTimes` false leaves out what only tells when a sync ran (the
// stores' synced_ns and outcome, the files' recorded_ns).
std::vector<std::string> ChainTableListing(Database* database, bool withTimes);

}  // namespace tolvane
