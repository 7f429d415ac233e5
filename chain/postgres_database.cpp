#include <map>
#include <string>
#include <vector>

#include "chain/database_engines.h"

#if TOLVANE_CHAIN_POSTGRESQL
#include <libpq-fe.h>
#endif

namespace tolvane {

#if TOLVANE_CHAIN_POSTGRESQL

namespace {

// libpq's messages end in a line feed; a Status reason is one line.
std::string OneLine(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    for (char& c : text) {
        if (c == '\n') {
            c = ' ';
        }
    }
    return text;
}

StatusCode CodeOf(const PGresult* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string_view code = state ? state : "";
    if (code == "53100") {
        return StatusCode::kDiskFull;
    }
    if (code == "25006") {
        return StatusCode::kReadOnly;
    }
    if (code.starts_with("40") || code == "55P03") {
        return StatusCode::kInUse;  // a serialization failure, a deadlock, a lock not granted
    }
    return StatusCode::kIoError;
}

class PostgresDatabase final : public Database {
  public:
    explicit PostgresDatabase(PGconn* connection) : m_connection(connection) {}
    ~PostgresDatabase() override { PQfinish(m_connection); }

    DatabaseKind Kind() const override { return DatabaseKind::kPostgres; }

    Status Execute(std::string_view sql, std::span<const SqlValue> parameters) override {
        return Run(sql, parameters, nullptr);
    }
    Status Query(std::string_view sql, std::span<const SqlValue> parameters,
                 std::vector<SqlRow>* rows) override {
        return Run(sql, parameters, rows);
    }
    Status Begin() override { return Plain("BEGIN"); }
    Status Commit() override { return Plain("COMMIT"); }
    Status Rollback() override { return Plain("ROLLBACK"); }

    Status Plain(const char* sql) {
        PGresult* result = PQexec(m_connection, sql);
        Status status = Check(result);
        PQclear(result);
        return status;
    }

  private:
    Status Check(const PGresult* result) const {
        ExecStatusType state = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        if (state == PGRES_COMMAND_OK || state == PGRES_TUPLES_OK) {
            return Status::Ok();
        }
        const char* message = result ? PQresultErrorMessage(result) : PQerrorMessage(m_connection);
        return Status::Failed(CodeOf(result), "PostgreSQL: " + OneLine(message));
    }

    // The name of the server's prepared statement of `sql`, prepared on first use: a sync
    // runs the same few statements for every file.
    Status Prepare(std::string_view sql, const std::string** name) {
        auto found = m_statements.find(sql);
        if (found != m_statements.end()) {
            *name = &found->second;
            return Status::Ok();
        }
        std::string made = "tolvane_" + std::to_string(m_statements.size() + 1);
        std::string text(sql);
        PGresult* result = PQprepare(m_connection, made.c_str(), text.c_str(), 0, nullptr);
        Status status = Check(result);
        PQclear(result);
        if (!status.ok()) {
            return status;
        }
        *name = &m_statements.emplace(std::move(text), std::move(made)).first->second;
        return Status::Ok();
    }

    Status Run(std::string_view sql, std::span<const SqlValue> parameters,
               std::vector<SqlRow>* rows) {
        const std::string* name = nullptr;
        if (Status status = Prepare(sql, &name); !status.ok()) {
            return status;
        }
        // Every value goes as text; the server takes its type from where the statement uses
        // it. A text goes with its length, so that no byte of it is taken for its end.
        std::vector<std::string> numbers(parameters.size());
        std::vector<const char*> values(parameters.size(), nullptr);
        std::vector<int> lengths(parameters.size(), 0);
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            if (const auto* number = std::get_if<std::int64_t>(&parameters[i])) {
                numbers[i] = std::to_string(*number);
                values[i] = numbers[i].c_str();
                lengths[i] = static_cast<int>(numbers[i].size());
            } else if (const auto* text = std::get_if<std::string>(&parameters[i])) {
                values[i] = text->c_str();
                lengths[i] = static_cast<int>(text->size());
            }
        }
        PGresult* result =
            PQexecPrepared(m_connection, name->c_str(), static_cast<int>(parameters.size()),
                           values.data(), lengths.data(), nullptr, 0);
        Status status = Check(result);
        if (status.ok() && rows != nullptr) {
            int count = PQntuples(result);
            int columns = PQnfields(result);
            for (int r = 0; r < count; ++r) {
                SqlRow& row = rows->emplace_back();
                row.reserve(static_cast<std::size_t>(columns));
                for (int c = 0; c < columns; ++c) {
                    if (PQgetisnull(result, r, c)) {
                        row.emplace_back();
                    } else {
                        row.emplace_back(
                            std::string(PQgetvalue(result, r, c),
                                        static_cast<std::size_t>(PQgetlength(result, r, c))));
                    }
                }
            }
        }
        PQclear(result);
        return status;
    }

    PGconn* m_connection;
    std::map<std::string, std::string, std::less<>> m_statements;
};

void IgnoreNotice(void*, const char*) {}

}  // namespace

bool PostgresCompiledIn() {
    return true;
}

Status OpenPostgresDatabase(std::string_view connection, std::unique_ptr<Database>* database) {
    std::string text(connection);
    PGconn* handle = PQconnectdb(text.c_str());
    if (handle == nullptr) {
        return Status::Failed(StatusCode::kIoError, "PostgreSQL: out of memory");
    }
    if (PQstatus(handle) != CONNECTION_OK) {
        Status status =
            Status::Failed(StatusCode::kMissing, "PostgreSQL: " + OneLine(PQerrorMessage(handle)));
        PQfinish(handle);
        return status;
    }
    // The server's notices ("relation already exists, skipping") are no news to a sync.
    PQsetNoticeProcessor(handle, IgnoreNotice, nullptr);
    if (PQsetClientEncoding(handle, "WIN1252") != 0) {
        Status status =
            Status::Failed(StatusCode::kIoError, "PostgreSQL: " + OneLine(PQerrorMessage(handle)));
        PQfinish(handle);
        return status;
    }
    auto opened = std::make_unique<PostgresDatabase>(handle);
    // A commit does not wait for the server's disk: a crash of the server may lose the last
    // moments' commits whole, never part of one, and a lost file's rows go with its stamp, so
    // the next sync reads that file again. A sync of many files is so bound by its work, not
    // by one wait for the disk per file.
    if (Status status = opened->Plain("SET synchronous_commit = off"); !status.ok()) {
        return status;
    }
    *database = std::move(opened);
    return Status::Ok();
}

#else

bool PostgresCompiledIn() {
    return false;
}

Status OpenPostgresDatabase(std::string_view, std::unique_ptr<Database>*) {
    return Status::Failed(StatusCode::kMissing,
                          "this build of Tolvane reaches no PostgreSQL (it was built without "
                          "libpq); give the path of an SQLite file instead");
}

#endif

}  // namespace tolvane
