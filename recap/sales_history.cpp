#include "recap/sales_history.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <utility>

#include "host/file_system.h"
#include "host/paths.h"
#include "host/system.h"
#include "recap/sqlite_status.h"

namespace tolvane {
namespace {

// "Tolv" in the database header, so that another program's database is never taken for one.
constexpr int kApplicationId = 0x546F6C76;
// The layout of the tables below. A history of the layout before it (1, whose records were
// made by counting rules no longer taken) is made anew in place; one of any other is set
// aside and rebuilt.
constexpr int kSchemaVersion = 2;
constexpr int kEarlierSchemaVersion = 1;

// The records in a table of row ids, which a year's first recording appends to, with the
// index of their names beside it: a table keyed by the names would hold the records in its
// index pages, where they are slower to write and to find.
constexpr const char* kFilesTable =
    "CREATE TABLE files("
    "directory TEXT NOT NULL, name TEXT NOT NULL, size INTEGER NOT NULL, "
    "modified INTEGER NOT NULL, recorded INTEGER NOT NULL, rules INTEGER NOT NULL, "
    "sales BLOB NOT NULL, UNIQUE(directory, name))";
constexpr const char* kCheckedTable = "CREATE TABLE checked(day TEXT NOT NULL)";

// This computer's date, as the day of the history's last check.
std::string Today() {
    LocalDateTime now = Now();
    return IsoDateText({now.year, now.month, now.day});
}

std::int64_t SystemClock() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// SQLite takes file names in UTF-8: the host path as the program's own file calls name it.
std::string SqliteFileName(std::string_view windowsPath) {
    return Utf8FileName(HostPath(windowsPath));
}

// The directory part of a Windows path (with its backslash) and the file's name.
std::pair<std::string_view, std::string_view> SplitPath(std::string_view path) {
    std::size_t cut = path.find_last_of("\\/");
    cut = cut == std::string_view::npos ? 0 : cut + 1;
    return {path.substr(0, cut), path.substr(cut)};
}

std::string WhyText(StatusCode code, int result) {
    switch (code) {
        case StatusCode::kInUse:
            return "it is locked by another Tolvane";
        case StatusCode::kReadOnly:
            return "its drive cannot be written";
        case StatusCode::kDiskFull:
            return "the disk is full";
        default:
            return sqlite3_errstr(result);
    }
}

class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        m_result = sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_result == SQLITE_OK; }
    int result() const { return m_result; }
    sqlite3_stmt* get() const { return m_statement; }
    void BindText(int index, std::string_view text) {
        sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    void BindInt(int index, std::int64_t value) { sqlite3_bind_int64(m_statement, index, value); }
    // Not copied: the bytes must stay as they are until the statement's Reset.
    void BindBlobInPlace(int index, std::string_view bytes) {
        sqlite3_bind_blob(m_statement, index, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_STATIC);
    }
    // The next row (SQLITE_ROW), the end (SQLITE_DONE) or a failure.
    int Step() { return m_result = sqlite3_step(m_statement); }
    void Reset() {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(m_statement, column); }
    std::string Text(int column) const {
        const unsigned char* text = sqlite3_column_text(m_statement, column);
        return text ? std::string(
                          reinterpret_cast<const char*>(text),
                          static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)))
                    : std::string();
    }
    std::string_view Blob(int column) const {
        const void* bytes = sqlite3_column_blob(m_statement, column);
        return bytes ? std::string_view(
                           static_cast<const char*>(bytes),
                           static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)))
                     : std::string_view();
    }

  private:
    sqlite3_stmt* m_statement = nullptr;
    int m_result = SQLITE_OK;
};

HistoryRecord RecordOfRow(const Statement& row) {
    HistoryRecord record;
    record.directory = row.Text(0);
    record.name = row.Text(1);
    record.size = static_cast<std::uint64_t>(row.Int(2));
    record.modified = row.Int(3);
    record.recorded = row.Int(4);
    record.rules = static_cast<int>(row.Int(5));
    record.sales = std::string(row.Blob(6));
    return record;
}

// True when the record stands for the file as it is now (`status`): same size and time, the
// file modified safely before it was recorded, by this program's rules.
bool RecordTaken(const HistoryRecord& record, const FileStatus& status) {
    return record.rules == kQueueCountingRules &&
           RecordedStampHolds(record.size, record.modified, record.recorded, status);
}

}  // namespace

struct SalesHistory::Impl {
    SalesHistoryOptions options;
    sqlite3* db = nullptr;
    std::string hostName;  // the file the database was opened as
    std::unique_ptr<Statement> lookup;
    // The directory whose files this scan looks up, and whether the history held any of them
    // when the scan began: a directory new to it (a first year's recap) is looked up once.
    std::string scanDirectory;
    bool scanDirectoryRecorded = false;
    bool scanning = false;  // a scan has begun and not yet finished
    bool usable = false;    // the database is open for this scan
    bool damaged = false;   // a damage was found in use: set aside at the next scan
    std::string damage;     // what it was
    std::vector<HistoryRecord> pending;
    std::string notice;
    bool told = false;
    FileSales counting;
    std::vector<PluSales> decoded;  // the sales of the last record taken
    std::string encoded;            // the record last made
    std::uint64_t bytesRead = 0;

    ~Impl() { Close(); }

    std::int64_t Now() const { return options.clock ? options.clock() : SystemClock(); }

    void Close() {
        lookup.reset();
        if (db != nullptr) {
            sqlite3_close_v2(db);
            db = nullptr;
        }
        usable = false;
    }

    // Told once: the first thing the person must know of the history stands for the rest.
    void Tell(std::string text) {
        if (!told) {
            told = true;
            notice = std::move(text);
        }
    }
    void TellUnavailable(StatusCode code, int result) {
        Tell("The sales history " + options.path + " cannot be used (" + WhyText(code, result) +
             "): the queue files are read instead.");
    }

    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // A single value of a pragma or query; false on failure (`*result` the code).
    bool Query(const char* sql, std::string* value, int* result) {
        Statement statement(db, sql);
        if (!statement.ok()) {
            *result = statement.result();
            return false;
        }
        int step = statement.Step();
        if (step != SQLITE_ROW && step != SQLITE_DONE) {
            *result = step;
            return false;
        }
        *value = step == SQLITE_ROW ? statement.Text(0) : std::string();
        return true;
    }

    // Opens the database and checks it is a history of this layout, creating it when it is
    // new. Damaged: `*why` says how.
    Status TryOpen() {
        Close();
        auto [folder, file] = SplitPath(options.path);
        std::string_view parent = folder;
        while (!parent.empty() && (parent.back() == '\\' || parent.back() == '/')) {
            parent.remove_suffix(1);
        }
        if (!options.readOnly && !parent.empty() && !DirectoryExists(parent)) {
            CreateOneDirectory(parent);
        }
        hostName = SqliteFileName(options.path);
        const int flags =
            options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        int result = sqlite3_open_v2(hostName.c_str(), &db, flags, nullptr);
        if (result != SQLITE_OK) {
            StatusCode code = options.readOnly ? StatusCode::kReadOnly : SqliteStatusCode(result);
            Close();
            return Status::Failed(code, WhyText(code, result));
        }
        sqlite3_busy_timeout(db, options.busyTimeoutMs);
        std::string value;
        // A commit waits for no disk flush: a record lost to a power cut is read again, and
        // the log keeps the database whole.
        Exec("PRAGMA synchronous=NORMAL");
        // The largest pages: a file's record (some bytes a PLU sold) then lies whole in its page,
        // with no chain of overflow pages to write and read. Only a new history takes it.
        Exec("PRAGMA page_size=65536");
        // Write-ahead logging: a view reading the history never waits for another's writing.
        if (!options.readOnly &&
            (result = SetWriteAheadLog(db, options.busyTimeoutMs, &value)) != SQLITE_OK) {
            return Failure(result);
        }
        if (options.maxPages > 0) {
            Exec(("PRAGMA max_page_count=" + std::to_string(options.maxPages)).c_str());
        }
        std::string application;
        std::string version;
        std::string tables;
        if (!Query("PRAGMA application_id", &application, &result) ||
            !Query("PRAGMA user_version", &version, &result) ||
            !Query("SELECT count(*) FROM sqlite_master", &tables, &result)) {
            return Failure(result);
        }
        if (application == "0" && version == "0" && tables == "0") {
            // New: made in one transaction, which a second Tolvane creating it at the same
            // moment waits for and then finds done. A history made today needs no check today.
            const std::string create = std::string(kFilesTable) + ";" + kCheckedTable +
                                       ";PRAGMA application_id=" + std::to_string(kApplicationId) +
                                       ";PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                                       ";INSERT INTO checked VALUES('" + Today() + "')";
            Status made = InWriteTransaction([&] {
                int step = SQLITE_OK;
                if (!Query("SELECT count(*) FROM sqlite_master", &tables, &step)) {
                    return step;
                }
                return tables == "0" ? Exec(create.c_str()) : SQLITE_OK;
            });
            if (!made.ok()) {
                return made;
            }
            // Checked below as any history is, on the same connection.
            if (!Query("PRAGMA application_id", &application, &result) ||
                !Query("PRAGMA user_version", &version, &result)) {
                return Failure(result);
            }
        }
        if (application != std::to_string(kApplicationId)) {
            Close();
            return Status::Damaged("it is not a sales history");
        }
        if (version == std::to_string(kEarlierSchemaVersion) && !options.readOnly) {
            if (Status remade = RemakeEarlierLayout(&version); !remade.ok()) {
                return remade;
            }
        }
        if (version != std::to_string(kSchemaVersion)) {
            Close();
            return Status::Damaged("it is of an unknown version " + version);
        }
        if (Status checked = CheckOncePerDay(); !checked.ok()) {
            return checked;
        }
        lookup = std::make_unique<Statement>(
            db,
            "SELECT directory, name, size, modified, recorded, rules, sales FROM files "
            "WHERE directory = ?1 AND name = ?2");
        if (!lookup->ok()) {
            return Failure(lookup->result());
        }
        usable = true;
        return Status::Ok();
    }

    // Makes the files table of a history of the earlier layout anew, in one transaction that a
    // second Tolvane doing the same waits for and then finds done. Nothing is lost: its records
    // were counted by rules that are no longer taken. `*version` becomes the layout found.
    Status RemakeEarlierLayout(std::string* version) {
        return InWriteTransaction([&] {
            int step = SQLITE_OK;
            if (!Query("PRAGMA user_version", version, &step)) {
                return step;
            }
            if (*version != std::to_string(kEarlierSchemaVersion)) {
                return SQLITE_OK;
            }
            const std::string remake = std::string("DROP TABLE files;") + kFilesTable +
                                       ";PRAGMA user_version=" + std::to_string(kSchemaVersion);
            step = Exec(remake.c_str());
            if (step == SQLITE_OK) {
                *version = std::to_string(kSchemaVersion);
            }
            return step;
        });
    }

    // Runs `work` (an SQLite result) in a write transaction, committed when it succeeds and
    // rolled back on any failure, which closes the history as Failure does.
    template <class Work>
    Status InWriteTransaction(Work work) {
        int result = Exec("BEGIN IMMEDIATE");
        if (result != SQLITE_OK) {
            return Failure(result);
        }
        if ((result = work()) != SQLITE_OK || (result = Exec("COMMIT")) != SQLITE_OK) {
            Exec("ROLLBACK");
            return Failure(result);
        }
        return Status::Ok();
    }

    // SQLite's quick check of the whole database, once a day: a damage in a page that the
    // views read shows at once as an error, and each record carries its own check sum, so the
    // check only looks for the rest, without reading the whole history at every view.
    Status CheckOncePerDay() {
        const std::string today = Today();
        std::string day;
        std::string value;
        int result = SQLITE_OK;
        if (!Query("SELECT max(day) FROM checked", &day, &result)) {
            return Failure(result);
        }
        if (day == today) {
            return Status::Ok();
        }
        if (!Query("PRAGMA quick_check", &value, &result)) {
            return Failure(result);
        }
        if (value != "ok") {
            Close();
            return Status::Damaged("it fails SQLite's integrity check");
        }
        if (!options.readOnly) {
            // Not told when it cannot be written: the check is made again next time.
            Exec(("BEGIN IMMEDIATE;DELETE FROM checked;INSERT INTO checked VALUES('" + today +
                  "');COMMIT")
                     .c_str());
            Exec("ROLLBACK");
        }
        return Status::Ok();
    }

    Status Failure(int result) {
        StatusCode code = SqliteStatusCode(result);
        std::string why =
            code == StatusCode::kDamaged ? "it is not an SQLite database" : WhyText(code, result);
        if (code == StatusCode::kDamaged && (result & 0xFF) == SQLITE_CORRUPT) {
            why = "SQLite finds it damaged";
        }
        Close();
        return Status::Failed(code, why);
    }

    // Renames the damaged history and the files SQLite keeps beside it out of the way.
    bool SetAside(std::string* asideName) {
        Close();
        LocalDateTime now = tolvane::Now();
        char stamp[40];
        std::snprintf(stamp, sizeof stamp, ".damaged-%04d%02d%02d-%02d%02d%02d", now.year,
                      now.month, now.day, now.hour, now.minute, now.second);
        *asideName = options.path + stamp;
        for (int n = 2; FileExists(*asideName); ++n) {
            *asideName = options.path + stamp + "-" + std::to_string(n);
        }
        if (!RenameFile(options.path, *asideName)) {
            return false;
        }
        RenameFile(options.path + "-wal", *asideName + "-wal");
        RemoveFile(options.path + "-shm");
        return true;
    }

    // Opens the history, setting a damaged one aside and starting it anew. False when it
    // cannot be used; the person is told why.
    bool OpenOrRebuild() {
        if (usable && hostName == SqliteFileName(options.path)) {
            return true;
        }
        Status opened = damaged ? Status::Damaged(damage) : TryOpen();
        damaged = false;
        if (opened.code() == StatusCode::kDamaged) {
            std::string aside;
            if (!SetAside(&aside)) {
                Tell("The sales history " + options.path + " is damaged (" + opened.reason() +
                     ") and cannot be set aside: the queue files are read instead.");
                return false;
            }
            Tell("The sales history " + options.path + " was damaged (" + opened.reason() +
                 "): it was set aside as " + aside + " and is made anew from the queue files.");
            opened = TryOpen();
        }
        if (!opened.ok()) {
            Tell("The sales history " + options.path + " cannot be used (" + opened.reason() +
                 "): the queue files are read instead.");
            return false;
        }
        return true;
    }

    // The recorded sales of the file `path` (`name` in `directory`), into `decoded`, when its
    // record stands for the file as it is now; false when there is none, it does not or it
    // cannot be read. The file's status is asked only when it has a record: a file new to the
    // history is read at once, its status taken from the open file. Read straight from the
    // row: a year's repeated recap takes hundreds of records.
    bool TakeRecorded(std::string_view path, std::string_view directory, std::string_view name) {
        lookup->BindText(1, directory);
        lookup->BindText(2, name);
        const int step = lookup->Step();
        bool taken = false;
        FileStatus status;
        if (step == SQLITE_ROW && GetFileStatus(path, &status) && !status.isDirectory) {
            HistoryRecord stamp;
            stamp.size = static_cast<std::uint64_t>(lookup->Int(2));
            stamp.modified = lookup->Int(3);
            stamp.recorded = lookup->Int(4);
            stamp.rules = static_cast<int>(lookup->Int(5));
            taken = RecordTaken(stamp, status) && DecodeSales(lookup->Blob(6), &decoded);
        }
        lookup->Reset();
        if (step != SQLITE_ROW && step != SQLITE_DONE) {
            NoteFailureInUse(step);
        }
        return taken;
    }

    // The lookups of one scan in one read transaction: each on its own would take and give up
    // the log's read lock, several system calls, for every file. In write-ahead logging a
    // reader holds up no writer; this one sees the history as it was when the scan began.
    void BeginReading() {
        if (sqlite3_get_autocommit(db) != 0) {
            Exec("BEGIN");
        }
        scanDirectory.clear();
        scanDirectoryRecorded = false;
    }

    // True when the history holds a file of `directory`, or cannot tell: asked once a scan
    // and directory.
    bool DirectoryRecorded(std::string_view directory) {
        if (scanDirectory.empty() || scanDirectory != directory) {
            scanDirectory = directory;
            Statement any(db, "SELECT 1 FROM files WHERE directory = ?1 LIMIT 1");
            any.BindText(1, directory);
            scanDirectoryRecorded = !any.ok() || any.Step() != SQLITE_DONE;
        }
        return scanDirectoryRecorded;
    }
    void EndReading() {
        if (db != nullptr && sqlite3_get_autocommit(db) == 0 && Exec("COMMIT") != SQLITE_OK) {
            Exec("ROLLBACK");
        }
    }

    // A failure while the history was in use: a damaged one is set aside at the next scan;
    // this scan reads its files.
    void NoteFailureInUse(int result) {
        StatusCode code = SqliteStatusCode(result);
        if (code == StatusCode::kDamaged) {
            damaged = true;
            damage = "SQLite finds it damaged";
        } else {
            TellUnavailable(code, result);
        }
        Close();
    }

    // Writes `records` in one transaction. False, with nothing written, on a failure.
    Status Write(const std::vector<HistoryRecord>& records, bool emptyFirst) {
        int result = Exec("BEGIN IMMEDIATE");
        if (result != SQLITE_OK) {
            return Status::Failed(SqliteStatusCode(result), WhyText(SqliteStatusCode(result), result), result);
        }
        if (emptyFirst && (result = Exec("DELETE FROM files")) != SQLITE_OK) {
            Exec("ROLLBACK");
            return Status::Failed(SqliteStatusCode(result), WhyText(SqliteStatusCode(result), result), result);
        }
        Statement insert(db,
                         "INSERT OR REPLACE INTO files(directory, name, size, modified, recorded, "
                         "rules, sales) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        result = insert.result();
        for (const HistoryRecord& record : records) {
            if (result != SQLITE_OK) {
                break;
            }
            insert.BindText(1, record.directory);
            insert.BindText(2, record.name);
            insert.BindInt(3, static_cast<std::int64_t>(record.size));
            insert.BindInt(4, record.modified);
            insert.BindInt(5, record.recorded);
            insert.BindInt(6, record.rules);
            insert.BindBlobInPlace(7, record.sales);
            int step = insert.Step();
            result = step == SQLITE_DONE ? SQLITE_OK : step;
            insert.Reset();
        }
        if (result == SQLITE_OK) {
            result = Exec("COMMIT");
        }
        if (result != SQLITE_OK) {
            Exec("ROLLBACK");
            return Status::Failed(SqliteStatusCode(result), WhyText(SqliteStatusCode(result), result), result);
        }
        return Status::Ok();
    }

    // Reads the file `path` into `counting` and, when `tally` is given, into day `day` of it;
    // makes its record, of the file's status when it was opened, which is kept only when the
    // whole file was read and did not change while it was read.
    bool ReadAndRecord(std::string_view path, SalesTally* tally, int day, HistoryRecord* record,
                       bool* keep) {
        *keep = false;
        const std::int64_t now = Now();  // before the read: a later change is seen
        bool complete = false;
        FileStatus status;
        const bool read =
            tally != nullptr
                ? CountFileSales(path, day, tally, &counting, &complete, &bytesRead, &status)
                : CountFileSales(path, &counting, &complete, &bytesRead, &status);
        if (!read) {
            return false;
        }
        if (complete) {
            auto [directory, name] = SplitPath(path);
            record->directory = directory;
            record->name = name;
            record->size = status.size;
            record->modified = status.modified;
            record->recorded = now;
            record->rules = kQueueCountingRules;
            // Made in memory that is kept from file to file, then copied at its size: a year's
            // records would otherwise each hold room for the largest record of their sales.
            counting.Encode(&encoded);
            record->sales = encoded;
            *keep = true;
        }
        return true;
    }

    Status AllRecords(std::vector<HistoryRecord>* records) {
        records->clear();
        if (!OpenOrRebuild()) {
            // Why is the notice, which the caller tells.
            return Status::Failed(StatusCode::kIoError,
                                  "the sales history " + options.path + " cannot be used");
        }
        Statement all(db,
                      "SELECT directory, name, size, modified, recorded, rules, sales FROM files "
                      "ORDER BY directory, name");
        int step = all.ok() ? all.Step() : all.result();
        for (; step == SQLITE_ROW; step = all.Step()) {
            records->push_back(RecordOfRow(all));
        }
        if (step != SQLITE_DONE) {
            return Status::Failed(SqliteStatusCode(step), WhyText(SqliteStatusCode(step), step));
        }
        return Status::Ok();
    }
};

SalesHistory::SalesHistory(SalesHistoryOptions options) : m_impl(std::make_unique<Impl>()) {
    m_impl->options = std::move(options);
}

SalesHistory::~SalesHistory() = default;

bool SalesHistory::Count(std::string_view path, int day, SalesTally* tally) const {
    Impl& history = *m_impl;
    if (!history.scanning) {
        // The history is opened (again) once a scan: a lock that kept it away for one view
        // may be gone for the next.
        history.scanning = true;
        if (history.OpenOrRebuild()) {
            history.BeginReading();
        }
    }
    // A history found damaged in this scan is made anew when it ends: its files are recorded
    // for the new one.
    const bool recording = history.usable || history.damaged;
    if (!recording) {
        // Read as without the history; the reader refuses what is no regular file.
        bool complete = false;
        return CountFileSales(path, day, tally, &history.counting, &complete, &history.bytesRead);
    }
    auto [directory, name] = SplitPath(path);
    if (history.usable && history.DirectoryRecorded(directory) &&
        history.TakeRecorded(path, directory, name)) {
        AddSales(history.decoded, day, tally);
        return true;
    }
    HistoryRecord record;
    bool keep = false;
    if (!history.ReadAndRecord(path, tally, day, &record, &keep)) {
        return false;
    }
    if (keep) {
        history.pending.push_back(std::move(record));
    }
    return true;
}

void SalesHistory::Finish() const {
    Impl& history = *m_impl;
    history.scanning = false;
    history.EndReading();
    if (history.damaged) {
        // Found damaged while in use: set aside now, so that the view that found it tells it.
        history.OpenOrRebuild();
    }
    if (history.pending.empty()) {
        return;
    }
    if (history.usable) {
        Status written = history.Write(history.pending, false);
        if (!written.ok()) {
            history.NoteFailureInUse(written.number());
        }
    }
    history.pending.clear();
}

std::uint64_t SalesHistory::BytesRead() const {
    return m_impl->bytesRead;
}

std::string SalesHistory::TakeNotice() const {
    return std::exchange(m_impl->notice, std::string());
}

Status SalesHistory::Records(std::vector<HistoryRecord>* records) const {
    return m_impl->AllRecords(records);
}

Status SalesHistory::Summarize(HistorySummary* summary) const {
    *summary = HistorySummary();
    summary->path = m_impl->options.path;
    summary->hostPath = HostPath(m_impl->options.path);
    std::vector<HistoryRecord> records;
    Status status = Records(&records);
    if (!status.ok()) {
        return status;
    }
    FileStatus file;
    if (GetFileStatus(m_impl->options.path, &file)) {
        summary->bytes = file.size;
    }
    std::set<long long> days;
    for (const HistoryRecord& record : records) {
        if (summary->directories.empty() ||
            summary->directories.back().directory != record.directory) {
            for (long long day : days) {
                summary->directories.back().dates.push_back(CivilFromDays(day));
            }
            days.clear();
            summary->directories.push_back({record.directory, 0, {}});
        }
        ++summary->directories.back().files;
        Date date = QueueFileDate(record.name);
        if (IsValidDate(date)) {
            days.insert(DaysFromCivil(date));
        }
    }
    for (long long day : days) {
        summary->directories.back().dates.push_back(CivilFromDays(day));
    }
    return Status::Ok();
}

Status SalesHistory::Verify(std::vector<HistoryFinding>* findings, int* checked) const {
    findings->clear();
    *checked = 0;
    std::vector<HistoryRecord> records;
    Status status = Records(&records);
    if (!status.ok()) {
        return status;
    }
    for (const HistoryRecord& record : records) {
        ++*checked;
        const std::string path = record.directory + record.name;
        std::vector<PluSales> recorded;
        if (record.rules == kQueueCountingRules && !DecodeSales(record.sales, &recorded)) {
            findings->push_back({HistoryFinding::Kind::kBadRecord, path});
            continue;
        }
        FileStatus file;
        bool complete = false;
        if (!GetFileStatus(path, &file) || file.isDirectory ||
            !CountFileSales(path, &m_impl->counting, &complete, &m_impl->bytesRead) || !complete) {
            findings->push_back({HistoryFinding::Kind::kGone, path});
            continue;
        }
        std::vector<PluSales> now = m_impl->counting.Sales();
        auto byPlu = [](const PluSales& a, const PluSales& b) { return a.plu < b.plu; };
        std::sort(now.begin(), now.end(), byPlu);
        std::sort(recorded.begin(), recorded.end(), byPlu);
        if (now == recorded && record.rules == kQueueCountingRules) {
            continue;
        }
        findings->push_back({RecordTaken(record, file) ? HistoryFinding::Kind::kDiffers
                                                       : HistoryFinding::Kind::kChanged,
                             path});
    }
    return Status::Ok();
}

Status SalesHistory::Rebuild(int* recorded) const {
    *recorded = 0;
    std::vector<HistoryRecord> records;
    Status status = Records(&records);
    if (!status.ok()) {
        return status;
    }
    std::vector<HistoryRecord> fresh;
    for (const HistoryRecord& old : records) {
        const std::string path = old.directory + old.name;
        HistoryRecord record;
        bool keep = false;
        if (m_impl->ReadAndRecord(path, nullptr, 0, &record, &keep) && keep) {
            fresh.push_back(std::move(record));
        }
    }
    status = m_impl->Write(fresh, true);
    if (status.ok()) {
        *recorded = static_cast<int>(fresh.size());
    }
    return status;
}

}  // namespace tolvane
