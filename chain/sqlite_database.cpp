#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "chain/database_engines.h"
#include "recap/sqlite_status.h"

namespace tolvane {
namespace {

// How long a statement waits for another process's write transaction (a second sync, a report)
// before it fails: a sync of a store holds the lock for one file at a time, well under this.
constexpr int kBusyTimeoutMs = 60000;

// A prepared statement and, for each parameter $1, $2, ..., its index in the statement.
struct Prepared {
    sqlite3_stmt* statement = nullptr;
    std::vector<int> indexes;
};

class SqliteDatabase final : public Database {
  public:
    SqliteDatabase(sqlite3* handle, std::string path) : m_db(handle), m_path(std::move(path)) {}
    ~SqliteDatabase() override {
        for (auto& [sql, prepared] : m_statements) {
            sqlite3_finalize(prepared.statement);
        }
        sqlite3_close(m_db);
    }

    DatabaseKind Kind() const override { return DatabaseKind::kSqlite; }

    Status Execute(std::string_view sql, std::span<const SqlValue> parameters) override {
        return Run(sql, parameters, nullptr);
    }
    Status Query(std::string_view sql, std::span<const SqlValue> parameters,
                 std::vector<SqlRow>* rows) override {
        return Run(sql, parameters, rows);
    }
    Status Begin() override { return Plain("BEGIN IMMEDIATE"); }
    Status Commit() override { return Plain("COMMIT"); }
    Status Rollback() override {
        // Nothing to undo when SQLite has ended the transaction itself (after some errors).
        if (sqlite3_get_autocommit(m_db)) {
            return Status::Ok();
        }
        return Plain("ROLLBACK");
    }

    Status Plain(const char* sql) {
        char* message = nullptr;
        int result = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
        if (result != SQLITE_OK) {
            std::string reason = message ? message : sqlite3_errstr(result);
            sqlite3_free(message);
            return Status::Failed(SqliteStatusCode(result), "SQLite " + m_path + ": " + reason);
        }
        return Status::Ok();
    }

  private:
    Status Failure(int result) const {
        return Status::Failed(SqliteStatusCode(result), "SQLite " + m_path + ": " + sqlite3_errmsg(m_db));
    }

    Status Prepare(std::string_view sql, Prepared** prepared) {
        auto found = m_statements.find(sql);
        if (found != m_statements.end()) {
            *prepared = &found->second;
            return Status::Ok();
        }
        Prepared made;
        int result = sqlite3_prepare_v3(m_db, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &made.statement, nullptr);
        if (result != SQLITE_OK) {
            return Failure(result);
        }
        // "$1" is a named parameter to SQLite; its index is looked up by that name, so that
        // the text reads the same as on PostgreSQL.
        int count = sqlite3_bind_parameter_count(made.statement);
        for (int number = 1; number <= count; ++number) {
            std::string name = "$" + std::to_string(number);
            made.indexes.push_back(sqlite3_bind_parameter_index(made.statement, name.c_str()));
        }
        *prepared = &m_statements.emplace(std::string(sql), made).first->second;
        return Status::Ok();
    }

    Status Run(std::string_view sql, std::span<const SqlValue> parameters,
               std::vector<SqlRow>* rows) {
        Prepared* prepared = nullptr;
        if (Status status = Prepare(sql, &prepared); !status.ok()) {
            return status;
        }
        sqlite3_stmt* statement = prepared->statement;
        if (parameters.size() != prepared->indexes.size()) {
            sqlite3_reset(statement);
            return Status::Failed(StatusCode::kIoError,
                                  "SQLite " + m_path + ": " + std::to_string(parameters.size()) +
                                      " values for " + std::to_string(prepared->indexes.size()) +
                                      " parameters");
        }
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            int index = prepared->indexes[i];
            const SqlValue& value = parameters[i];
            int result = SQLITE_OK;
            if (index == 0) {
                continue;
            }
            if (const auto* number = std::get_if<std::int64_t>(&value)) {
                result = sqlite3_bind_int64(statement, index, *number);
            } else if (const auto* text = std::get_if<std::string>(&value)) {
                result = sqlite3_bind_text64(statement, index, text->data(), text->size(),
                                             SQLITE_STATIC, SQLITE_UTF8);
            } else {
                result = sqlite3_bind_null(statement, index);
            }
            if (result != SQLITE_OK) {
                sqlite3_reset(statement);
                sqlite3_clear_bindings(statement);
                return Failure(result);
            }
        }
        int result;
        while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
            if (rows == nullptr) {
                continue;
            }
            int columns = sqlite3_column_count(statement);
            SqlRow& row = rows->emplace_back();
            row.reserve(static_cast<std::size_t>(columns));
            for (int column = 0; column < columns; ++column) {
                if (sqlite3_column_type(statement, column) == SQLITE_NULL) {
                    row.emplace_back();
                    continue;
                }
                const auto* text =
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                int size = sqlite3_column_bytes(statement, column);
                row.emplace_back(std::string(text, static_cast<std::size_t>(size)));
            }
        }
        Status status = result == SQLITE_DONE ? Status::Ok() : Failure(result);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return status;
    }

    sqlite3* m_db;
    std::string m_path;
    std::map<std::string, Prepared, std::less<>> m_statements;
};

}  // namespace

Status OpenSqliteDatabase(std::string_view path, std::unique_ptr<Database>* database) {
    std::string file(path);
    sqlite3* handle = nullptr;
    int result =
        sqlite3_open_v2(file.c_str(), &handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result != SQLITE_OK) {
        std::string reason = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(result);
        sqlite3_close(handle);
        return Status::Failed(SqliteStatusCode(result), "SQLite " + file + ": " + reason);
    }
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    auto opened = std::make_unique<SqliteDatabase>(handle, file);
    // The write-ahead log lets reports read while a sync writes, and a commit costs one write
    // of the log instead of two of the file; NORMAL keeps every commit whole across a crash of
    // the program (only a power cut may lose the last ones, never half of one). Two syncs that
    // find no database both make it: one waits for the other.
    std::string mode;
    if (result = SetWriteAheadLog(handle, kBusyTimeoutMs, &mode); result != SQLITE_OK) {
        return Status::Failed(SqliteStatusCode(result),
                              "SQLite " + file + ": " + sqlite3_errmsg(handle));
    }
    if (Status status = opened->Plain("PRAGMA synchronous = NORMAL"); !status.ok()) {
        return status;
    }
    *database = std::move(opened);
    return Status::Ok();
}

}  // namespace tolvane
