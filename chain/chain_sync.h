#pragma once
// The head office's sync of a store: its queue files' sales per date and PLU, its sales
// definitions, its saved work sheets and its recipe map, from the store's computers' shares
// into the head office database.
//
// A file is read again only when it changed: when its size or modification time differs from
// those recorded, or it was recorded within kRacyGap of its modification time (a file written
// again within the timestamp's granularity keeps its time): the sales history's rule
// (recap/file_stamp.h). Each file's rows are
// replaced, and its stamp recorded, in the same transaction (new queue files a few together):
// a sync killed at any moment leaves every file either as before or as read, and the next
// sync reads what is left. A file gone from the store is removed, in one transaction too.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "chain/database.h"
#include "chain/stores_file.h"

namespace tolvane {

struct ChainSyncOptions {
    // The time of the recordings, in nanoseconds since 1970-01-01 UTC; empty for the system's
    // clock.
    std::function<std::int64_t()> clock;
    // Called after each file's transaction is committed, with the file's Windows path.
    std::function<void(std::string_view path)> afterCommit;
};

struct StoreSyncResult {
    std::string store;
    bool reached = false;   // both computers' drives C: could be reached
    bool complete = false;  // every file of the store is in the database as it is now
    int queueFilesRead = 0;
    int queueFilesUnchanged = 0;
    int queueFilesRemoved = 0;
    int otherFilesRead = 0;  // definitions, recipe map and work sheets read
    int otherFilesRemoved = 0;
    std::uint64_t bytesRead = 0;
    // What kept the sync from being complete, or the store from being reached.
    std::vector<std::string> problems;
    // Things the head office should know that leave the sync complete (no definitions file).
    std::vector<std::string> notes;
};

// Syncs one store. The store's row in `stores` is made or updated (its computers) first and
// its outcome recorded last.
StoreSyncResult SyncStore(Database* database, const ChainStore& store,
                          const ChainSyncOptions& options = {});

// One line for the store's outcome: "store 1234: synced: ...", "store 1234: not reached: ...;
// skipped", "store 1234: incomplete: ...".
std::string StoreOutcomeLine(const StoreSyncResult& result);

// The Windows paths of a store's files.
// \\SERVER\C\BDrive\ (ending in a backslash), \\SERVER\C\POS\Brindlemoor_Sales_Recap.csv,
// \\NAME\C\Store\WS\ (ending in a backslash) and \\NAME\C\POS\WS_Recipes.csv.
std::string StoreQueueDirectory(const ChainStore& store);
std::string StoreDefinitionsFile(const ChainStore& store);
std::string StoreSheetDirectory(const ChainStore& store);
std::string StoreRecipeMapFile(const ChainStore& store);

// True when `name` (a bare file name) is one of the store's saved week sheets: "WS", the first
// four characters of the store number, two digits of the week, then ".csv" or a kept copy's
// "-" and date (worksheet/sheet_table.h), letter case aside.
bool IsStoreSheetFileName(std::string_view storeNumber, std::string_view name);

}  // namespace tolvane
