/*
 * Turns the database interface's calls into engine work: an open goes to PostgreSQL or SQLite by
 * the target's prefix. InsertRows splits a batch of rows into INSERT statements whose texts
 * InsertText writes. FieldNumber and FieldText read result fields back.
 */
#include "chain/database.h"

#include <cstdio>

#include "chain/database_engines.h"
#include "host/paths.h"

namespace tolvane {
namespace {

// Rows per INSERT statement at most: a few hundred values a statement keep the round trips to a
// server few, well inside both engines' limits on parameters.
constexpr std::size_t kMaxRowsPerInsert = 128;

// Placeholders are numbered across the rows in order, so two columns and two rows give ($1, $2),
// ($3, $4), matching the flat order of the values.
std::string InsertText(std::string_view table, std::span<const std::string_view> columns,
                       std::size_t rowCount, std::string_view suffix) {
    std::string sql = "INSERT INTO ";
    sql += table;
    sql += " (";
    for (std::size_t c = 0; c < columns.size(); ++c) {
        sql += c ? ", " : "";
        sql += columns[c];
    }
    sql += ") VALUES ";
    int number = 1;
    for (std::size_t r = 0; r < rowCount; ++r) {
        sql += r ? ", (" : "(";
        for (std::size_t c = 0; c < columns.size(); ++c) {
            sql += c ? ", $" : "$";
            sql += std::to_string(number++);
        }
        sql += ')';
    }
    if (!suffix.empty()) {
        sql += ' ';
        sql += suffix;
    }
    return sql;
}

}  // namespace

bool IsPostgresTarget(std::string_view target) {
    return target.starts_with("postgresql://") || target.starts_with("postgres://");
}

bool PostgresAvailable() {
    return PostgresCompiledIn();
}

Status OpenDatabase(std::string_view target, std::unique_ptr<Database>* database) {
    if (IsPostgresTarget(target)) {
        return OpenPostgresDatabase(target, database);
    }
    // Only a target that is not PostgreSQL reaches this check, so an empty target fails here
    // rather than opening an SQLite file.
    if (target.empty()) {
        return Status::Missing("no database named");
    }
    return OpenSqliteDatabase(Utf8FileName(HostPath(target)), database);
}

Status InsertRows(Database* database, std::string_view table,
                  std::span<const std::string_view> columns, std::span<const SqlValue> values,
                  std::string_view suffix) {
    const std::size_t width = columns.size();
    // With no columns there are no rows; values left over after the last full row are never bound.
    std::size_t rows = width ? values.size() / width : 0;
    std::size_t done = 0;
    while (done < rows) {
        // Full statements first, then the rest in powers of two, so that a handful of
        // statement texts serve every count of rows.
        std::size_t take = std::min(kMaxRowsPerInsert, rows - done);
        // 300 rows go as 128, 128, then the remaining 44 as 32, 8 and 4.
        if (take < kMaxRowsPerInsert) {
            std::size_t power = 1;
            while (power * 2 <= take) {
                power *= 2;
            }
            take = power;
        }
        Status status = database->Execute(InsertText(table, columns, take, suffix),
                                          values.subspan(done * width, take * width));
        // Statements before the failing one have already run.
        if (!status.ok()) {
            return status;
        }
        done += take;
    }
    return Status::Ok();
}

std::int64_t FieldNumber(const std::optional<std::string>& field) {
    long long value = 0;
    if (field) {
        // Text that does not begin with a number leaves 0; "12abc" reads as 12.
        std::sscanf(field->c_str(), "%lld", &value);
    }
    return value;
}

std::string FieldText(const std::optional<std::string>& field) {
    return field.value_or(std::string());
}

}  // namespace tolvane
