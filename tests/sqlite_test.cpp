// The SQLite that the build links, on every host the core is built for: the release the build
// chose, built as the program needs it, keeping a database file on this computer's drive and
// serialising two connections to one file as two programs would.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "host/file_system.h"
#include "host/paths.h"
#include "recap/sqlite_status.h"
#include "support/temp_drive.h"

namespace tolvane {
namespace {

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

// Opens a database by SQLite's name for it; nullptr when SQLite cannot.
Database OpenNamed(const std::string& name, int flags) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    Database owned(db);
    return rc == SQLITE_OK ? std::move(owned) : nullptr;
}

// Opens the database file at a Windows path.
Database Open(std::string_view windowsPath, int flags) {
    return OpenNamed(Utf8FileName(HostPath(windowsPath)), flags);
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The first column of the first row of a query, as text; the error's text when it fails.
std::string QueryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        return std::string("error: ") + sqlite3_errmsg(db);
    }
    std::string text;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const unsigned char* value = sqlite3_column_text(statement, 0);
        text = value != nullptr ? reinterpret_cast<const char*>(value) : "NULL";
    } else if (rc != SQLITE_DONE) {
        text = std::string("error: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    return text;
}

TEST(SqliteTest, LinkedLibraryIsTheReleaseTheBuildChose) {
    // The header compiled against and the library linked are one release, the one the build
    // configured (a DLL of another release found first on a store computer would show here).
    EXPECT_STREQ(sqlite3_libversion(), TOLVANE_SQLITE_VERSION);
    EXPECT_STREQ(sqlite3_libversion(), SQLITE_VERSION);
    EXPECT_STREQ(sqlite3_sourceid(), SQLITE_SOURCE_ID);
    // Connections may be used from any thread (the dialogs read in the background).
    EXPECT_NE(sqlite3_threadsafe(), 0);
    // The limits a statement meets are those of the Linux build, so that what works on one works
    // on the other.
    Database db = OpenNamed(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(sqlite3_limit(db.get(), SQLITE_LIMIT_VARIABLE_NUMBER, -1), 250000);
    EXPECT_EQ(QueryText(db.get(), "SELECT ?250000 IS NULL"), "1");
#ifdef TOLVANE_SQLITE_BUNDLED
    // The library built here never loads code from a DLL that a database asks for.
    EXPECT_EQ(sqlite3_compileoption_used("OMIT_LOAD_EXTENSION"), 1);
    EXPECT_EQ(QueryText(db.get(), "SELECT load_extension('sqlite_extension')"),
              "error: no such function: load_extension");
#endif
}

TEST(SqliteTest, DatabaseFileKeepsWhatWasWrittenAcrossClosing) {
    // Folder names in the program's code page: plain, with a space, and with letters whose
    // bytes are no UTF-8 (Récap €), which SQLite would take for other names or refuse.
    const char* const kFolders[] = {"History", "Sales history", "R\xE9" "cap \x80"};
    for (const char* folder : kFolders) {
        SCOPED_TRACE(folder);
        TempDrive drive;
        const std::string directory = std::string("C:\\Store\\") + folder;
        ASSERT_TRUE(drive.MakeDirectories("C:\\Store"));
        ASSERT_TRUE(CreateOneDirectory(directory));
        const std::string path = directory + "\\history.db";

        constexpr int kRows = 2000;
        {
            Database db = Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            ASSERT_NE(db, nullptr);
            ASSERT_EQ(Exec(db.get(), "CREATE TABLE counts(plu TEXT PRIMARY KEY, quantity INTEGER,"
                                     " raw BLOB)"),
                      SQLITE_OK);
            ASSERT_EQ(Exec(db.get(), "BEGIN"), SQLITE_OK);
            sqlite3_stmt* insert = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(db.get(), "INSERT INTO counts VALUES(?, ?, ?)", -1,
                                         &insert, nullptr),
                      SQLITE_OK);
            for (int i = 0; i < kRows; ++i) {
                const std::string plu = std::to_string(100000 + i);
                // Quantities past 32 bits, and bytes with NULs, come back whole.
                const std::int64_t quantity = (std::int64_t{1} << 40) + i;
                const char raw[3] = {'\0', static_cast<char>(i), '\xFF'};
                sqlite3_bind_text(insert, 1, plu.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(insert, 2, quantity);
                sqlite3_bind_blob(insert, 3, raw, sizeof raw, SQLITE_TRANSIENT);
                ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
            ASSERT_EQ(Exec(db.get(), "COMMIT"), SQLITE_OK);
            ASSERT_EQ(sqlite3_close(db.release()), SQLITE_OK);
        }

        // The file is where the program names it, and nothing is left beside it.
        EXPECT_TRUE(FileExists(path));
        EXPECT_EQ(ListDirectory(directory + "\\*"), std::vector<std::string>{"history.db"});

        Database db = Open(path, SQLITE_OPEN_READONLY);
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(QueryText(db.get(), "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(QueryText(db.get(), "SELECT count(*) FROM counts"), std::to_string(kRows));
        EXPECT_EQ(QueryText(db.get(), "SELECT quantity FROM counts WHERE plu = '101999'"),
                  std::to_string((std::int64_t{1} << 40) + 1999));
        EXPECT_EQ(QueryText(db.get(), "SELECT hex(raw) FROM counts WHERE plu = '100258'"),
                  "0002FF");
        EXPECT_EQ(QueryText(db.get(), "SELECT sum(quantity - 1099511627776) FROM counts"),
                  std::to_string(kRows * (kRows - 1) / 2));
        // Opened to read, it is never written.
        EXPECT_EQ(Exec(db.get(), "DELETE FROM counts"), SQLITE_READONLY);
    }
}

TEST(SqliteTest, OneWriterAtATimeAndReadersSeeOnlyWhatIsCommitted) {
    // Two connections to one file, as the dialogs and a scheduled tolvane-cli run would hold
    // it: the file system's locks (and in WAL mode the shared index beside the file) must keep
    // the second writer out and the reader off the first writer's unfinished rows.
    for (const char* mode : {"delete", "wal"}) {
        SCOPED_TRACE(mode);
        TempDrive drive;
        ASSERT_TRUE(drive.MakeDirectories("C:\\Store"));
        const char* const path = "C:\\Store\\history.db";
        Database writer = Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        ASSERT_NE(writer, nullptr);
        ASSERT_EQ(QueryText(writer.get(), (std::string("PRAGMA journal_mode=") + mode).c_str()),
                  mode);
        ASSERT_EQ(Exec(writer.get(), "CREATE TABLE files(name TEXT)"), SQLITE_OK);

        Database other = Open(path, SQLITE_OPEN_READWRITE);
        ASSERT_NE(other, nullptr);
        sqlite3_busy_timeout(other.get(), 50);

        ASSERT_EQ(Exec(writer.get(), "BEGIN IMMEDIATE"), SQLITE_OK);
        ASSERT_EQ(Exec(writer.get(), "INSERT INTO files VALUES('QU090901.que')"), SQLITE_OK);
        EXPECT_EQ(Exec(other.get(), "BEGIN IMMEDIATE"), SQLITE_BUSY);
        EXPECT_EQ(QueryText(other.get(), "SELECT count(*) FROM files"), "0");

        ASSERT_EQ(Exec(writer.get(), "COMMIT"), SQLITE_OK);
        EXPECT_EQ(QueryText(other.get(), "SELECT count(*) FROM files"), "1");
        EXPECT_EQ(Exec(other.get(), "BEGIN IMMEDIATE"), SQLITE_OK);
        EXPECT_EQ(Exec(other.get(), "ROLLBACK"), SQLITE_OK);
    }
}

// A new database switched to its write-ahead log while another program holds its write lock,
// as two programs making it at the same moment do: the switch waits for the other, for as long
// as it is given and no longer.
TEST(SqliteTest, ANewDatabaseTakesItsLogOnceAnotherHasWritten) {
    for (int holdMs : {300, -1}) {
        SCOPED_TRACE(holdMs);
        TempDrive drive;
        ASSERT_TRUE(drive.MakeDirectories("C:\\Store"));
        const char* const path = "C:\\Store\\new.db";
        Database other = Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        Database db = Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        ASSERT_NE(other, nullptr);
        ASSERT_NE(db, nullptr);
        // Both wait for locks as the programs do: the other's commit writes the first page.
        sqlite3_busy_timeout(other.get(), 10000);
        sqlite3_busy_timeout(db.get(), 5000);
        ASSERT_EQ(Exec(other.get(), "BEGIN IMMEDIATE"), SQLITE_OK);
        int committed = SQLITE_OK;
        std::thread done([&other, &committed, holdMs] {
            if (holdMs >= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
                committed = Exec(other.get(), "COMMIT");
            }
        });
        std::string mode;
        const int result = SetWriteAheadLog(db.get(), holdMs >= 0 ? 10000 : 200, &mode);
        done.join();
        EXPECT_EQ(committed, SQLITE_OK);
        if (holdMs >= 0) {
            EXPECT_EQ(result, SQLITE_OK) << sqlite3_errmsg(db.get());
            EXPECT_EQ(mode, "wal");
            EXPECT_EQ(QueryText(other.get(), "PRAGMA journal_mode"), "wal");
        } else {
            EXPECT_EQ(result & 0xFF, SQLITE_BUSY);
            Exec(other.get(), "ROLLBACK");
        }
    }
}

}  // namespace
}  // namespace tolvane
