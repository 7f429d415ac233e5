#pragma once
// What an SQLite result code means to the program, for every database it keeps (the sales
// history and the head office's SQLite file): the kinds a caller acts on, a damaged file, one
// locked by another process, a drive that cannot be written, a full disk, a file that cannot be
// opened; anything else is an input/output failure.
#include <sqlite3.h>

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

}  // namespace tolvane
