#pragma once
// The head office database: one small interface over two engines, PostgreSQL (through libpq)
// for a chain's server and SQLite, the embedded default, for a small chain or a laptop. Both
// run the same schema and the same statements: parameters are written $1, $2, ... in the
// order of their first use, and every value is bound, never pasted into the text.
//
// Texts are the program's single-byte texts (Windows-1252, as the POS writes them): SQLite
// keeps the bytes as they are; the PostgreSQL connection speaks WIN1252, and the server
// converts to its own encoding and back.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/status.h"

namespace tolvane {

// A bound value: NULL, a whole number or a text.
using SqlValue = std::variant<std::monostate, std::int64_t, std::string>;
// One row of a result, column by column, each value as text (whole numbers in decimal);
// none for NULL.
using SqlRow = std::vector<std::optional<std::string>>;

// A field of a row as a whole number (0 when NULL or not a number) and as text (empty when
// NULL): both engines give every value back as text.
std::int64_t FieldNumber(const std::optional<std::string>& field);
std::string FieldText(const std::optional<std::string>& field);

enum class DatabaseKind { kSqlite, kPostgres };

class Database {
  public:
    virtual ~Database() = default;

    virtual DatabaseKind Kind() const = 0;

    // Runs one statement with its parameters; rows it returns are dropped.
    virtual Status Execute(std::string_view sql, std::span<const SqlValue> parameters = {}) = 0;
    // Runs one statement and appends the rows it returns to *rows.
    virtual Status Query(std::string_view sql, std::span<const SqlValue> parameters,
                         std::vector<SqlRow>* rows) = 0;

    // A transaction that writes. SQLite takes its write lock at once (another process's
    // transaction waits for it, up to the busy timeout, instead of failing halfway); on
    // PostgreSQL rows are locked as they are written. Commit makes every write of it durable
    // at once; Rollback (or a process killed before Commit) leaves none of them.
    virtual Status Begin() = 0;
    virtual Status Commit() = 0;
    virtual Status Rollback() = 0;
};

// Opens the database that TARGET names: a "postgresql://" or "postgres://" URI (a libpq
// connection string) or else the host path of an SQLite file, created when missing.
// Fails with a reason naming the target.
Status OpenDatabase(std::string_view target, std::unique_ptr<Database>* database);

// True when TARGET names a PostgreSQL database.
bool IsPostgresTarget(std::string_view target);

// True when this build can reach PostgreSQL (the Windows build reaches SQLite alone).
bool PostgresAvailable();

// INSERT INTO `table` (`columns`) VALUES (...), (...) ... for `values`, row after row
// (columns.size() values a row), as few statements as the engines take; `suffix` follows the
// VALUES list of each statement (an ON CONFLICT clause). The statement texts depend only on
// the number of rows, so the engines keep them prepared.
Status InsertRows(Database* database, std::string_view table,
                  std::span<const std::string_view> columns, std::span<const SqlValue> values,
                  std::string_view suffix = {});

}  // namespace tolvane
