#pragma once
// What an SQLite result code means to the program, for every database it keeps (the sales
// history and the head office's SQLite file): the kinds a caller acts on, a damaged file, one
// locked by another process, a drive that cannot be written, a full disk, a file that cannot be
// opened; anything else is an input/output failure. And the switch of such a database to
// write-ahead logging, which both make alike.
#include <sqlite3.h>

#include <chrono>
#include <string>

#include "host/status.h"

namespace tolvane {

inline StatusCode SqliteStatusCode(int result) {
    switch (result & 0xFF) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return StatusCode::kDamaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StatusCode::kInUse;
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return StatusCode::kReadOnly;
        case SQLITE_FULL:
            return StatusCode::kDiskFull;
        case SQLITE_CANTOPEN:
            return StatusCode::kMissing;
        default:
            return StatusCode::kIoError;
    }
}

// Switches the database `db` to write-ahead logging, giving SQLite's result and, in *mode, the
// journal mode it reports ("wal", or the mode it keeps where a log cannot be used). A new
// database is switched in a write of its first page, taken while its read lock is held; for
// that SQLite calls no busy handler, so that a second program making the same database at the
// same moment is refused at once. The switch is tried again, until `timeoutMs` has passed.
inline int SetWriteAheadLog(sqlite3* db, int timeoutMs, std::string* mode) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        sqlite3_stmt* statement = nullptr;
        int result = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &statement, nullptr);
        if (result == SQLITE_OK) {
            result = sqlite3_step(statement);
            if (result == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(statement, 0);
                *mode = text != nullptr ? reinterpret_cast<const char*>(text) : "";
                result = SQLITE_OK;
            } else if (result == SQLITE_DONE) {
                result = SQLITE_OK;
            }
        }
        sqlite3_finalize(statement);
        if ((result & 0xFF) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) {
            return result;
        }
        sqlite3_sleep(10);
    }
}

}  // namespace tolvane
