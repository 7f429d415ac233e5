/*
 * Copies one store's files into the head office database, reading only files whose size and time
 * differ from the stamps recorded last time. StoreSync::Run writes the store's row, checks that
 * the POS server's queue directory and the back office can be reached, then syncs the sales
 * definitions, the queue files, the saved sheets and the recipe map, in that order. Each file's
 * rows are written together with its stamp in one transaction, and recorded files that are gone
 * have their rows removed. Every transaction first sets the store's complete flag to 0, and
 * SyncStore writes the flag, the time and the outcome line once Run returns.
 */
#include "chain/chain_sync.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>

#include "chain/chain_schema.h"
#include "chain/plu_counts.h"
#include "host/file_system.h"
#include "host/text.h"
#include "host/text_file.h"
#include "recap/file_stamp.h"
#include "recap/queue_line.h"
#include "recap/queue_scan.h"
#include "recap/range_scan.h"
#include "recap/recap_table.h"
#include "recap/sales_definitions.h"
#include "worksheet/sheet_table.h"
#include "worksheet/sheet_usage.h"

namespace tolvane {
namespace {

// Kinds under which source_files records a file's stamp, so each file read on its own has its own
// row, keyed by store, kind and name.
constexpr std::string_view kKindDefinitions = "definitions";

// Queue files written in one transaction at most: a day's sales of a month, or their bytes.
constexpr std::size_t kFilesPerTransaction = 32;
// 16 << 20 is 16,777,216 bytes; a batch is written as soon as either this or the file count is
// reached.
constexpr std::uint64_t kBytesPerTransaction = std::uint64_t{16} << 20;
constexpr std::string_view kKindRecipeMap = "recipe map";
constexpr std::string_view kKindSheet = "sheet";

// What was recorded of a file when it was last read.
struct Stamp {
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::int64_t recordedNs = 0;
};

// The racy-clean rule the sales history keeps too: a file is known when its size and time are
// those recorded and it was recorded long enough after that time that a later write would have
// moved the time.
bool Unchanged(const Stamp& recorded, const FileStatus& status) {
    // A negative recorded size never counts as unchanged, so such a file is read again instead of
    // being compared through the unsigned cast.
    return recorded.size >= 0 &&
           RecordedStampHolds(static_cast<std::uint64_t>(recorded.size), recorded.mtimeNs,
                              recorded.recordedNs, status);
}

// Drops every trailing backslash or slash, so "X\Q\\" becomes "X\Q"; used only for the existence
// checks and the messages that name the path.
std::string WithoutTrailingSeparator(std::string path) {
    while (!path.empty() && (path.back() == '\\' || path.back() == '/')) {
        path.pop_back();
    }
    return path;
}

// Only backslashes separate; with none, find_last_of returns npos and npos + 1 wraps to 0, so the
// whole text comes back: "A\B\C.txt" gives "C.txt", "C.txt" gives "C.txt".
std::string_view BareName(std::string_view path) {
    return path.substr(path.find_last_of('\\') + 1);
}

std::string DriveRoot(std::string_view computer) {
    return ServerRootDirectory(false, computer);
}

// Decimal megabytes with one decimal place: 2,500,000 bytes gives "2.5 MB".
std::string Megabytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

// One sync of one store; SyncStore builds it as a temporary, so the store and options it refers to
// outlive it, and every result it produces goes into *m_result.
class StoreSync {
  public:
    StoreSync(Database* database, const ChainStore& store, const ChainSyncOptions& options,
              StoreSyncResult* result)
        : m_db(database), m_store(store), m_options(options), m_result(result) {}

    void Run();

  private:
    // Nanoseconds since the epoch, the scale of recorded_ns and of the stamps it is compared with;
    // options.clock, when set, takes the system clock's place.
    std::int64_t Clock() const {
        if (m_options.clock) {
            return m_options.clock();
        }
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
    // The store number, bound as $1 in every statement of this sync.
    SqlValue StoreValue() const { return m_store.number; }

    // A problem makes the store's sync incomplete; one raised during the reach checks also stops
    // Run before any file is read.
    void Problem(std::string text) { m_result->problems.push_back(std::move(text)); }

    // Whether the file `name` of a directory, at `path`, is to be read: kRead for one not
    // recorded or changed since its stamp in `recorded` (*status its status then); kUnchanged;
    // kSkip for a directory, and for a file whose status cannot be read (told as a problem).
    enum class FileCheck { kRead, kUnchanged, kSkip };
    FileCheck CheckFile(const std::string& path, const std::string& name,
                        const std::map<std::string, Stamp>& recorded, FileStatus* status);

    // Runs `write` in one transaction, first locking the store's row so that two syncs of
    // one store take their turns file by file. False, with a problem naming `what` (the
    // file) and why, when the file cannot be read or any statement fails; nothing of it is
    // left then.
    bool InTransaction(std::string_view what, const std::function<Status()>& write);
    Status Transact(const std::function<Status()>& write);

    void SyncQueueFiles();
    Status ReplaceQueueFile(std::string_view name, const Date& date, const PluCounts* counts,
                            const FileStatus* status, std::int64_t recordedNs);

    std::map<std::string, Stamp> RecordedSources(std::string_view kind);
    Status RecordSource(std::string_view kind, std::string_view name, const FileStatus& status,
                        std::int64_t recordedNs);
    Status ForgetSource(std::string_view kind, std::string_view name);

    void SyncDefinitions();
    void SyncRecipeMap();
    void SyncSheets();

    // Reads the single file `path` of `kind` when it changed, through `replace` (which writes
    // its rows from the file, or removes them when `status` is null: the file is gone).
    void SyncSingleFile(std::string_view kind, const std::string& path, std::string_view name,
                        const std::function<Status(const FileStatus*)>& replace,
                        std::string_view missingNote);

    // Borrowed from SyncStore's caller for the lifetime of this object.
    Database* m_db;
    const ChainStore& m_store;
    const ChainSyncOptions& m_options;
    StoreSyncResult* m_result;
};

// The problem reads "<what>: <reason>", e.g. the file's path followed by the failing statement's
// reason.
bool StoreSync::InTransaction(std::string_view what, const std::function<Status()>& write) {
    Status status = Transact(write);
    if (!status.ok()) {
        Problem(std::string(what) + ": " + status.reason());
        return false;
    }
    return true;
}

// Marking the store incomplete is the first write, so the row is locked before any file's rows are
// touched. A sync stopped after a commit also leaves the store marked incomplete until SyncStore
// records the outcome. A failed Begin, statement or Commit each end in Rollback.
Status StoreSync::Transact(const std::function<Status()>& write) {
    Status status = m_db->Begin();
    if (status.ok()) {
        const SqlValue store[] = {StoreValue()};
        status = m_db->Execute("UPDATE stores SET complete = 0 WHERE store = $1", store);
    }
    if (status.ok()) {
        status = write();
    }
    if (status.ok()) {
        status = m_db->Commit();
    }
    if (!status.ok()) {
        m_db->Rollback();
    }
    return status;
}

// The row is written before anything else, because Transact's and SyncStore's UPDATEs only change
// an existing row. Both reach checks run before returning, so both problems are reported at once.
void StoreSync::Run() {
    const std::string backRoot = DriveRoot(m_store.backOffice);
    const SqlValue row[] = {StoreValue(), m_store.posServer, m_store.backOffice};
    // On an existing row only the two server names change; synced_ns, outcome and complete keep
    // their values until SyncStore writes them.
    Status status = m_db->Execute(
        "INSERT INTO stores (store, pos_server, back_office) VALUES ($1, $2, $3)"
        " ON CONFLICT (store) DO UPDATE SET pos_server = excluded.pos_server,"
        " back_office = excluded.back_office",
        row);
    if (!status.ok()) {
        Problem("the store's row could not be written: " + status.reason());
        return;
    }
    // The separator is dropped only for the check and the message; the listing below uses
    // StoreQueueDirectory's path as it is.
    const std::string queueDirectory = WithoutTrailingSeparator(StoreQueueDirectory(m_store));
    if (!DirectoryExists(queueDirectory)) {
        Problem(queueDirectory + " cannot be reached");
    }
    // A back office that is the POS server was reached with its queue directory.
    if (!EqualsNoCase(m_store.backOffice, m_store.posServer) &&
        !DirectoryExists(WithoutTrailingSeparator(backRoot))) {
        Problem(WithoutTrailingSeparator(backRoot) + " cannot be reached");
    }
    // At this point the only problems are the reach checks above; reached stays false and the
    // outcome line says the store was skipped.
    if (!m_result->problems.empty()) {
        return;
    }
    m_result->reached = true;
    SyncDefinitions();
    SyncQueueFiles();
    SyncSheets();
    SyncRecipeMap();
    // Complete only when none of the four steps raised a problem; notes, such as a missing recipe
    // map, do not count.
    m_result->complete = m_result->problems.empty();
}

// Reads the stamps recorded for this store's queue files, reads the listed files that are new or
// changed in batches, then removes the rows of each recorded file that is no longer listed.
void StoreSync::SyncQueueFiles() {
    const std::string directory = StoreQueueDirectory(m_store);
    std::map<std::string, Stamp> recorded;
    {
        std::vector<SqlRow> rows;
        const SqlValue store[] = {StoreValue()};
        Status status = m_db->Query(
            "SELECT name, size, mtime_ns, recorded_ns FROM queue_files WHERE store = $1", store,
            &rows);
        if (!status.ok()) {
            Problem("the queue files recorded could not be read: " + status.reason());
            return;
        }
        for (const SqlRow& r : rows) {
            // A recorded name maps to its stamp; CheckFile looks names up here.
            recorded[r[0].value_or("")] = {FieldNumber(r[1]), FieldNumber(r[2]), FieldNumber(r[3])};
        }
    }
    std::vector<std::string> names;
    // Names shorter than kMinQueueFileNameLength are left out, so such a file is neither read nor
    // kept: if it was recorded, the loop below removes it.
    for (std::string& name : ListDirectory(directory + std::string(kQueueFilePattern))) {
        if (name.size() >= kMinQueueFileNameLength) {
            names.push_back(std::move(name));
        }
    }
    // Sorted so that std::binary_search can check the recorded names against the listing below.
    std::sort(names.begin(), names.end());

    // The files read and not yet written, written together in one transaction: a commit costs
    // a PostgreSQL server as much as a small file's rows. Each file's rows go with its stamp
    // whatever the grouping, so a sync stopped between or inside the transactions leaves every
    // file as it was or as read.
    struct ReadQueueFile {
        std::string name;
        std::string path;
        FileStatus status;
        std::int64_t recordedNs = 0;
        // The file's quantity per PLU, filled by CountSalesByPlu; ReplaceQueueFile writes one
        // sales row per entry.
        PluCounts counts;
    };
    std::vector<ReadQueueFile> pending;
    std::uint64_t pendingBytes = 0;
    // Runs only after the file's rows are committed, so queueFilesRead and afterCommit never count
    // a file that was rolled back.
    auto written = [&](const ReadQueueFile& file) {
        ++m_result->queueFilesRead;
        if (m_options.afterCommit) {
            m_options.afterCommit(file.path);
        }
    };
    auto replace = [&](const ReadQueueFile& file) {
        return ReplaceQueueFile(file.name, QueueFileDate(file.name), &file.counts, &file.status,
                                file.recordedNs);
    };
    // A batch of two or more goes in one transaction. If any file in it fails, all of it is rolled
    // back and each file is written again in its own transaction, so only the failing file is
    // reported and left unwritten. A single file goes straight to that path, and an empty batch
    // writes nothing.
    auto writePending = [&] {
        const bool together =
            pending.size() > 1 && Transact([&] {
                                      for (const ReadQueueFile& file : pending) {
                                          if (Status status = replace(file); !status.ok()) {
                                              return status;
                                          }
                                      }
                                      return Status::Ok();
                                  }).ok();
        if (together) {
            std::for_each(pending.begin(), pending.end(), written);
        } else {
            // One at a time, so that a file that cannot be written keeps no other back.
            for (const ReadQueueFile& file : pending) {
                if (InTransaction(file.path, [&] { return replace(file); })) {
                    written(file);
                }
            }
        }
        pending.clear();
        pendingBytes = 0;
    };

    for (const std::string& name : names) {
        const std::string path = directory + name;
        // Taken before the file's status and contents are read, so the recorded time is never
        // later than the read it stands for.
        const std::int64_t now = Clock();
        FileStatus status;
        const FileCheck check = CheckFile(path, name, recorded, &status);
        if (check != FileCheck::kRead) {
            // A skipped file is counted nowhere; CheckFile has already reported one whose status
            // could not be read.
            m_result->queueFilesUnchanged += check == FileCheck::kUnchanged ? 1 : 0;
            continue;
        }
        // The entry is added before the file is read and removed again if the read fails, so a
        // file that cannot be read never reaches a transaction.
        ReadQueueFile& read = pending.emplace_back();
        read.name = name;
        read.path = path;
        read.status = status;
        read.recordedNs = now;
        std::uint64_t bytes = 0;
        if (!CountSalesByPlu(path, &read.counts, &bytes)) {
            pending.pop_back();
            Problem(path + " could not be read");
            continue;
        }
        m_result->bytesRead += bytes;
        pendingBytes += bytes;
        // With 40 small files, the first 32 are written here and the remaining 8 by the call after
        // the loop.
        if (pending.size() >= kFilesPerTransaction || pendingBytes >= kBytesPerTransaction) {
            writePending();
        }
    }
    // Writes the files read since the last full batch.
    writePending();
    // Each recorded file missing from the listing has its sales rows, month sums and stamp removed
    // in its own transaction; a failure is reported and the file stays recorded until the next
    // sync.
    for (const auto& entry : recorded) {
        // A named copy: a lambda below takes it by reference, which a structured binding
        // does not allow on every compiler.
        const std::string& name = entry.first;
        if (std::binary_search(names.begin(), names.end(), name)) {
            continue;
        }
        const std::string path = directory + name;
        // The date comes from the name as for a read file, so the removed quantities come off the
        // same month's sums they were added to.
        const Date date = QueueFileDate(name);
        if (InTransaction(path,
                          [&] { return ReplaceQueueFile(name, date, nullptr, nullptr, 0); })) {
            ++m_result->queueFilesRemoved;
            if (m_options.afterCommit) {
                m_options.afterCommit(path);
            }
        }
    }
}

// Replaces the file's sales rows and moves monthly_sales by the difference, in the caller's
// transaction. If the file had 5 of PLU 100 and 3 of PLU 200 and now has 7 of PLU 100, the month
// gains 2 of PLU 100 and loses 3 of PLU 200. If PLU 200's month then comes to 0, its row is
// deleted. A null status removes the file's stamp; otherwise the stamp is written.
Status StoreSync::ReplaceQueueFile(std::string_view name, const Date& date, const PluCounts* counts,
                                   const FileStatus* status, std::int64_t recordedNs) {
    const SqlValue key[] = {StoreValue(), DateNumber(date), std::string(name)};
    // The month's sums move by what the file adds now less what it added before.
    std::map<std::string, std::int64_t> delta;
    {
        std::vector<SqlRow> rows;
        Status read = m_db->Query(
            "SELECT plu, quantity FROM sales WHERE store = $1 AND sale_date = $2 AND file = $3",
            key, &rows);
        if (!read.ok()) {
            return read;
        }
        for (const SqlRow& r : rows) {
            // Starts each PLU at minus its old quantity, so adding the new quantities below leaves
            // new less old.
            delta[r[0].value_or("")] -= FieldNumber(r[1]);
        }
    }
    // A new file has no rows yet to take away, nor a month's sum to bring down to 0.
    const bool hadRows = !delta.empty();
    Status written =
        hadRows ? m_db->Execute(
                      "DELETE FROM sales WHERE store = $1 AND sale_date = $2 AND file = $3", key)
                : Status::Ok();
    if (!written.ok()) {
        return written;
    }
    // Null or empty counts write no sales rows, but the old rows are still deleted and their
    // quantities still come off the month.
    if (counts != nullptr && !counts->empty()) {
        std::vector<SqlValue> values;
        // Five values per row, in the order of kColumns.
        values.reserve(counts->size() * 5);
        for (const auto& [plu, quantity] : *counts) {
            values.insert(values.end(),
                          {StoreValue(), DateNumber(date), std::string(name), plu, quantity});
            delta[plu] += quantity;
        }
        static constexpr std::string_view kColumns[] = {"store", "sale_date", "file", "plu",
                                                        "quantity"};
        written = InsertRows(m_db, "sales", kColumns, values);
        if (!written.ok()) {
            return written;
        }
    }
    std::vector<SqlValue> monthly;
    // A PLU whose quantity did not change adds nothing: old 5 and new 5 make a change of 0, which
    // is skipped.
    for (const auto& [plu, change] : delta) {
        if (change != 0) {
            monthly.insert(monthly.end(), {StoreValue(), MonthNumber(date), plu, change});
        }
    }
    if (!monthly.empty()) {
        static constexpr std::string_view kColumns[] = {"store", "month", "plu", "quantity"};
        // The upsert adds the change to an existing month row, or inserts the change as the row
        // when the PLU has none for the month yet.
        written = InsertRows(m_db, "monthly_sales", kColumns, monthly,
                             "ON CONFLICT (store, month, plu) DO UPDATE SET quantity ="
                             " monthly_sales.quantity + excluded.quantity");
        if (!written.ok()) {
            return written;
        }
        const SqlValue month[] = {StoreValue(), MonthNumber(date)};
        // Deletes every zero row of the store's month, not only the PLUs of this file; it runs
        // only when the file had rows before.
        written = hadRows ? m_db->Execute(
                                "DELETE FROM monthly_sales WHERE store = $1 AND month = $2 AND"
                                " quantity = 0",
                                month)
                          : Status::Ok();
        if (!written.ok()) {
            return written;
        }
    }
    // A null status means the file is gone: its stamp is deleted, so it counts as new if it comes
    // back.
    if (status == nullptr) {
        const SqlValue file[] = {StoreValue(), std::string(name)};
        return m_db->Execute("DELETE FROM queue_files WHERE store = $1 AND name = $2", file);
    }
    // The stamp written here goes in with the rows above, so the next sync's CheckFile sees the
    // file as it was read.
    const SqlValue file[] = {StoreValue(),     std::string(name),
                             DateNumber(date), static_cast<std::int64_t>(status->size),
                             status->modified, recordedNs};
    return m_db->Execute(
        "INSERT INTO queue_files (store, name, sale_date, size, mtime_ns, recorded_ns)"
        " VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (store, name) DO UPDATE SET"
        " sale_date = excluded.sale_date, size = excluded.size, mtime_ns = excluded.mtime_ns,"
        " recorded_ns = excluded.recorded_ns",
        file);
}

// A name that has no recorded stamp is always read. A directory is skipped without a problem; a
// file whose status cannot be read is skipped and reported.
StoreSync::FileCheck StoreSync::CheckFile(const std::string& path, const std::string& name,
                                          const std::map<std::string, Stamp>& recorded,
                                          FileStatus* status) {
    if (!GetFileStatus(path, status)) {
        Problem(path + " could not be read");
        return FileCheck::kSkip;
    }
    if (status->isDirectory) {
        return FileCheck::kSkip;
    }
    auto known = recorded.find(name);
    return known != recorded.end() && Unchanged(known->second, *status) ? FileCheck::kUnchanged
                                                                         : FileCheck::kRead;
}

// On a failed query the problem is reported and an empty map is returned; every file then looks
// new and is read again, and no recorded file is removed for being gone.
std::map<std::string, Stamp> StoreSync::RecordedSources(std::string_view kind) {
    std::map<std::string, Stamp> recorded;
    std::vector<SqlRow> rows;
    const SqlValue key[] = {StoreValue(), std::string(kind)};
    Status status = m_db->Query(
        "SELECT name, size, mtime_ns, recorded_ns FROM source_files WHERE store = $1 AND kind = $2",
        key, &rows);
    if (!status.ok()) {
        Problem("the files recorded could not be read: " + status.reason());
    }
    for (const SqlRow& r : rows) {
        recorded[r[0].value_or("")] = {FieldNumber(r[1]), FieldNumber(r[2]), FieldNumber(r[3])};
    }
    return recorded;
}

// Inserts the stamp, or on a second read of the same store, kind and name, replaces its size and
// times.
Status StoreSync::RecordSource(std::string_view kind, std::string_view name,
                               const FileStatus& status, std::int64_t recordedNs) {
    const SqlValue values[] = {StoreValue(),      std::string(kind),
                               std::string(name), static_cast<std::int64_t>(status.size),
                               status.modified,   recordedNs};
    return m_db->Execute(
        "INSERT INTO source_files (store, kind, name, size, mtime_ns, recorded_ns)"
        " VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (store, kind, name) DO UPDATE SET"
        " size = excluded.size, mtime_ns = excluded.mtime_ns, recorded_ns = excluded.recorded_ns",
        values);
}

Status StoreSync::ForgetSource(std::string_view kind, std::string_view name) {
    const SqlValue key[] = {StoreValue(), std::string(kind), std::string(name)};
    return m_db->Execute("DELETE FROM source_files WHERE store = $1 AND kind = $2 AND name = $3",
                         key);
}

// A missing file adds the note on every sync. Its rows are removed and its stamp forgotten only
// when it was recorded. A present file is skipped when its stamp still holds; otherwise replace
// and RecordSource commit together, so the stamp never outlives or precedes the rows.
void StoreSync::SyncSingleFile(std::string_view kind, const std::string& path,
                               std::string_view name,
                               const std::function<Status(const FileStatus*)>& replace,
                               std::string_view missingNote) {
    std::map<std::string, Stamp> recorded = RecordedSources(kind);
    const std::int64_t now = Clock();
    FileStatus status;
    // A directory at the path counts as no file.
    const bool exists = GetFileStatus(path, &status) && !status.isDirectory;
    auto known = recorded.find(std::string(name));
    if (!exists) {
        m_result->notes.push_back(std::string(missingNote));
        if (known == recorded.end()) {
            return;
        }
        if (InTransaction(path, [&] {
                Status removed = replace(nullptr);
                return removed.ok() ? ForgetSource(kind, name) : removed;
            })) {
            ++m_result->otherFilesRemoved;
        }
        return;
    }
    if (known != recorded.end() && Unchanged(known->second, status)) {
        return;
    }
    if (InTransaction(path, [&] {
            Status written = replace(&status);
            return written.ok() ? RecordSource(kind, name, status, now) : written;
        })) {
        ++m_result->otherFilesRead;
        // Adds the size from the file's status, not a count of the bytes replace read.
        m_result->bytesRead += status.size;
        if (m_options.afterCommit) {
            m_options.afterCommit(path);
        }
    }
}

// The store's definitions are all deleted and written again from the file, under the file's bare
// name as kind "definitions".
void StoreSync::SyncDefinitions() {
    const std::string path = StoreDefinitionsFile(m_store);
    SyncSingleFile(
        kKindDefinitions, path, BareName(kSalesDefinitionFile),
        [&](const FileStatus* status) -> Status {
            const SqlValue store[] = {StoreValue()};
            Status done = m_db->Execute("DELETE FROM definitions WHERE store = $1", store);
            if (!done.ok() || status == nullptr) {
                return done;
            }
            TextFileReader reader;
            if (!reader.Open(path)) {
                return Status::Failed(StatusCode::kIoError, "it cannot be read");
            }
            std::vector<SqlValue> values;
            std::string_view line;
            DefinitionFields fields;
            std::int64_t row = 0;
            while (reader.ReadLine(&line)) {
                if (!ParseDefinitionLine(line, &fields)) {
                    continue;
                }
                values.push_back(StoreValue());
                // Only lines ParseDefinitionLine accepts take a number: with three lines of which
                // the second is rejected, the rows are 0 and 1.
                values.push_back(row++);
                // Cut as the recap's table cuts them, so that a chain recap shows the store's.
                for (std::string_view field : fields) {
                    // The fields fill product, plu, description, sold and units in that order,
                    // each cut to kMaxRecapCellText characters.
                    values.push_back(std::string(field.substr(0, kMaxRecapCellText)));
                }
            }
            static constexpr std::string_view kColumns[] = {"store",       "line", "product", "plu",
                                                            "description", "sold", "units"};
            return InsertRows(m_db, "definitions", kColumns, values);
        },
        "no sales definition file " + path);
}

// The map's lines go first, then its head row, and both are written again from the file. The head
// row is inserted even when no line yields a recipe, so a store whose map has no recipes still has
// its threshold.
void StoreSync::SyncRecipeMap() {
    const std::string path = StoreRecipeMapFile(m_store);
    SyncSingleFile(
        kKindRecipeMap, path, BareName(kRecipeMapFile),
        [&](const FileStatus* status) -> Status {
            const SqlValue store[] = {StoreValue()};
            Status done = m_db->Execute("DELETE FROM recipe_lines WHERE store = $1", store);
            if (done.ok()) {
                done = m_db->Execute("DELETE FROM recipe_maps WHERE store = $1", store);
            }
            if (!done.ok() || status == nullptr) {
                return done;
            }
            TextFileReader reader;
            if (!reader.Open(path)) {
                return Status::Failed(StatusCode::kIoError, "it cannot be read");
            }
            RecipeMap map;
            std::string_view line;
            int lineNumber = 0;
            while (reader.ReadLine(&line)) {
                // Lines are numbered from 1, and every line is passed on with its number, whatever
                // AddRecipeMapLine does with it.
                AddRecipeMapLine(line, ++lineNumber, &map);
            }
            // The given flag is stored as 1 or 0.
            const SqlValue head[] = {StoreValue(), map.thresholdHundredths,
                                     std::int64_t{map.thresholdGiven ? 1 : 0}};
            done = m_db->Execute(
                "INSERT INTO recipe_maps (store, threshold_hundredths, threshold_given)"
                " VALUES ($1, $2, $3)",
                head);
            if (!done.ok()) {
                return done;
            }
            std::vector<SqlValue> values;
            std::int64_t position = 0;
            for (const RecipeLine& recipe : map.lines) {
                values.insert(values.end(),
                              {StoreValue(), position++, recipe.inventoryNumber, recipe.plu,
                               std::int64_t{recipe.quantity}, std::int64_t{recipe.lineNumber}});
            }
            static constexpr std::string_view kColumns[] = {"store", "position", "inventory_number",
                                                            "plu",   "quantity", "line_number"};
            return InsertRows(m_db, "recipe_lines", kColumns, values);
        },
        "no recipe map " + path);
}

// Lists the store's sheet files, reads the new and changed ones each in its own transaction, then
// removes the rows and stamps of recorded sheets no longer listed; the names are sorted for the
// binary_search below.
void StoreSync::SyncSheets() {
    const std::string directory = StoreSheetDirectory(m_store);
    std::map<std::string, Stamp> recorded = RecordedSources(kKindSheet);
    std::vector<std::string> names;
    for (std::string& name : ListDirectory(directory + "WS*.csv")) {
        if (IsStoreSheetFileName(m_store.number, name)) {
            names.push_back(std::move(name));
        }
    }
    std::sort(names.begin(), names.end());

    // Writes the rows of the sheet `name`, or removes them (rows null).
    auto replace = [&](const std::string& name, const std::vector<SheetRow>* rows,
                       const std::optional<Date>& created) -> Status {
        const SqlValue key[] = {StoreValue(), name};
        // Values, then rows, then the sheet, so that every row of the sheet is gone before the
        // sheet itself goes.
        for (const char* sql : {"DELETE FROM sheet_values WHERE store = $1 AND file = $2",
                                "DELETE FROM sheet_rows WHERE store = $1 AND file = $2",
                                "DELETE FROM sheets WHERE store = $1 AND file = $2"}) {
            if (Status done = m_db->Execute(sql, key); !done.ok()) {
                return done;
            }
        }
        // A file that is no saved sheet of a known week (the item list's plain copy, which a
        // week closed without Save leaves) holds no figures of a week.
        if (rows == nullptr || !created) {
            return Status::Ok();
        }
        // The week is stored as the Sunday of the created date, and sheets_by_week finds sheets by
        // it.
        const SqlValue sheet[] = {StoreValue(), name, DateNumber(WeekSunday(*created)),
                                  DateNumber(*created)};
        Status done = m_db->Execute(
            "INSERT INTO sheets (store, file, week, created) VALUES ($1, $2, $3, $4)", sheet);
        if (!done.ok()) {
            return done;
        }
        std::vector<SqlValue> rowValues;
        std::vector<SqlValue> cellValues;
        for (std::size_t r = 0; r < rows->size(); ++r) {
            // A copy, padded to kSheetColumnCount, so that a short row gives empty cells and every
            // index below is in range.
            SheetRow cells = (*rows)[r];
            cells.resize(kSheetColumnCount);
            const auto number = static_cast<std::int64_t>(r);
            rowValues.insert(rowValues.end(),
                             {StoreValue(), name, number, cells[kColumnDescription],
                              cells[kColumnInventoryNumber], cells[kColumnStore],
                              cells[kColumnDate], cells[kSheetCountColumn]});
            // Columns from Received Monday through QOH; empty cells are not stored, so a value row
            // exists only for a filled cell.
            for (int column = kColumnReceivedMonday; column <= kColumnQoh; ++column) {
                if (cells[column].empty()) {
                    continue;
                }
                cellValues.insert(cellValues.end(),
                                  {StoreValue(), name, number, std::int64_t{column},
                                   std::string(SheetValueType(column)),
                                   std::int64_t{SheetValueDay(column)}, cells[column]});
            }
        }
        static constexpr std::string_view kRowColumns[] = {
            "store",    "file",       "row_number", "item", "inventory_number",
            "store_id", "date_stamp", "item_line"};
        static constexpr std::string_view kValueColumns[] = {
            "store", "file", "row_number", "sheet_column", "data_type", "day", "value"};
        // The sheet's rows are inserted before its values.
        done = InsertRows(m_db, "sheet_rows", kRowColumns, rowValues);
        return done.ok() ? InsertRows(m_db, "sheet_values", kValueColumns, cellValues) : done;
    };

    for (const std::string& name : names) {
        const std::string path = directory + name;
        const std::int64_t now = Clock();
        FileStatus status;
        // Unchanged and skipped sheets are both passed over; only queue files count the unchanged.
        if (CheckFile(path, name, recorded, &status) != FileCheck::kRead) {
            continue;
        }
        std::vector<SheetRow> rows;
        std::optional<Date> created;
        // A file ReadSheetFile rejects but that still opens is stored as a sheet with no week. Its
        // old rows are removed and its stamp recorded, so it is not read again until it changes.
        if (!ReadSheetFile(path, &rows, &created)) {
            if (TextFileReader reader; !reader.Open(path)) {
                Problem(path + " could not be read");
                continue;
            }
            rows.clear();
            created.reset();
        }
        if (InTransaction(path, [&] {
                Status written = replace(name, &rows, created);
                return written.ok() ? RecordSource(kKindSheet, name, status, now) : written;
            })) {
            ++m_result->otherFilesRead;
            m_result->bytesRead += status.size;
            if (m_options.afterCommit) {
                m_options.afterCommit(path);
            }
        }
    }
    // Recorded sheets missing from the listing lose their rows and stamp, each in its own
    // transaction.
    for (const auto& entry : recorded) {
        // A named copy: a lambda below takes it by reference, which a structured binding
        // does not allow on every compiler.
        const std::string& name = entry.first;
        if (std::binary_search(names.begin(), names.end(), name)) {
            continue;
        }
        if (InTransaction(directory + name, [&] {
                Status removed = replace(name, nullptr, std::nullopt);
                return removed.ok() ? ForgetSource(kKindSheet, name) : removed;
            })) {
            ++m_result->otherFilesRemoved;
        }
    }
}

}  // namespace

std::string StoreQueueDirectory(const ChainStore& store) {
    return QueueDirectoryOf(DriveRoot(store.posServer));
}

std::string StoreDefinitionsFile(const ChainStore& store) {
    // The definitions' path on the POS server's drive C: the store's own file, on its share.
    return DriveRoot(store.posServer) + std::string(kSalesDefinitionFile.substr(3));
}

// The path ends in a backslash because sheet names are appended to it directly.
std::string StoreSheetDirectory(const ChainStore& store) {
    return DriveRoot(store.backOffice) + std::string(kSheetDirectory.substr(3)) + "\\";
}

std::string StoreRecipeMapFile(const ChainStore& store) {
    return DriveRoot(store.backOffice) + std::string(kRecipeMapFile.substr(3));
}

// Accepts "WS", the store number's first four characters (case ignored), two digits, then either
// "-" and anything or exactly ".csv". For store "12", "WS1203.csv" and "ws1203-b.csv" pass, while
// "WS12031.csv" fails on "1.csv". The size check ensures both digits exist before they are
// indexed.
bool IsStoreSheetFileName(std::string_view storeNumber, std::string_view name) {
    const std::string prefix = "WS" + std::string(storeNumber.substr(0, 4));
    if (name.size() < prefix.size() + 2 || !EqualsNoCase(name.substr(0, prefix.size()), prefix)) {
        return false;
    }
    std::string_view rest = name.substr(prefix.size());
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!digit(rest[0]) || !digit(rest[1])) {
        return false;
    }
    rest.remove_prefix(2);
    return (rest.size() > 0 && rest[0] == '-') || EqualsNoCase(rest, ".csv");
}

// Runs the sync, then records the time, the outcome line and the complete flag in one UPDATE
// outside any transaction. It uses the same clock rule as StoreSync::Clock.
StoreSyncResult SyncStore(Database* database, const ChainStore& store,
                          const ChainSyncOptions& options) {
    StoreSyncResult result;
    result.store = store.number;
    StoreSync(database, store, options, &result).Run();
    std::string line = StoreOutcomeLine(result);
    const std::int64_t now = options.clock
                                 ? options.clock()
                                 : std::chrono::duration_cast<std::chrono::nanoseconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count();
    const SqlValue outcome[] = {now, line, std::int64_t{result.complete ? 1 : 0}, store.number};
    Status status = database->Execute(
        "UPDATE stores SET synced_ns = $1, outcome = $2, complete = $3 WHERE store = $4", outcome);
    // A failed record is added to the result only when it would otherwise be complete, and it is
    // not in the line already built.
    if (!status.ok() && result.complete) {
        result.complete = false;
        result.problems.push_back("the outcome could not be recorded: " + status.reason());
    }
    return result;
}

// An unreached store lists its problems and ends in "skipped", e.g. "store 12: not reached: X
// cannot be reached; skipped". A reached one gives its counts, then each problem, then each note.
std::string StoreOutcomeLine(const StoreSyncResult& result) {
    std::string line = "store " + result.store + ": ";
    if (!result.reached) {
        line += "not reached: ";
        for (std::size_t i = 0; i < result.problems.size(); ++i) {
            // "; " goes before every problem but the first.
            line += i ? "; " : "";
            line += result.problems[i];
        }
        return line + "; skipped";
    }
    line += result.complete ? "synced: " : "incomplete: ";
    line += std::to_string(result.queueFilesRead) + " queue files read (" +
            Megabytes(result.bytesRead) + "), " + std::to_string(result.queueFilesUnchanged) +
            " unchanged, " + std::to_string(result.queueFilesRemoved) + " removed; " +
            std::to_string(result.otherFilesRead) + " other files read, " +
            std::to_string(result.otherFilesRemoved) + " removed";
    for (const std::string& problem : result.problems) {
        line += "; " + problem;
    }
    for (const std::string& note : result.notes) {
        line += "; " + note;
    }
    return line;
}

}  // namespace tolvane
