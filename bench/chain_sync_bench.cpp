// How fast the head office syncs its stores, on SQLite and on PostgreSQL:
//   (a) merely reading every queue file of the stores, the floor of a first sync;
//   (b) the first sync of `stores` demo stores with `days` days each (files/s, MB/s);
//   (c) a second sync with nothing new (it looks at every file, reads none);
//   (d) a chain of `chain` stores, each with the year of one of the demo stores (hard links:
//       the same bytes on disk, every file opened and read all the same), loaded once; then
//       the daily sync, one new day in every store.
// The stores are written by the demo store's generator into a temporary directory, as the
// stores' shares, with their files dated the day before; PostgreSQL is a private server of its
// own (fsync on, as a head office runs it), started and removed here.
// Usage: chain_sync_bench [stores [days [chain]]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "chain/chain_schema.h"
#include "chain/chain_sync.h"
#include "chain/database.h"
#include "demo/demo_queue.h"
#include "demo/demo_store.h"
#include "host/file_system.h"
#include "host/paths.h"
#include "recap/queue_line.h"
#include "support/postgres_server.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

double Seconds(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct SyncTotals {
    int filesRead = 0;
    int unchanged = 0;
    std::uint64_t bytes = 0;
    int incomplete = 0;
};

SyncTotals SyncAll(Database* database, const std::vector<ChainStore>& stores) {
    SyncTotals totals;
    for (const ChainStore& store : stores) {
        StoreSyncResult result = SyncStore(database, store);
        totals.filesRead += result.queueFilesRead;
        totals.unchanged += result.queueFilesUnchanged;
        totals.bytes += result.bytesRead;
        totals.incomplete += result.complete ? 0 : 1;
        if (!result.complete) {
            std::fprintf(stderr, "%s\n", StoreOutcomeLine(result).c_str());
        }
    }
    return totals;
}

void Report(const char* what, double seconds, const SyncTotals& totals) {
    std::printf("  %-44s %8.2f s  %6d files read (%7.0f files/s, %6.1f MB/s), %6d unchanged%s\n",
                what, seconds, totals.filesRead, totals.filesRead / seconds,
                static_cast<double>(totals.bytes) / 1e6 / seconds, totals.unchanged,
                totals.incomplete ? "  INCOMPLETE" : "");
}

// Sets every file under `root` to have been written a day ago, as a store's old files are.
void AgeFiles(const std::string& root) {
    const auto dayAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            fs::last_write_time(entry.path(), dayAgo);
        }
    }
}

int Run(int storeCount, int days, int chainCount) {
    const fs::path root =
        fs::temp_directory_path() / ("tolvane-chain-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "unc");
    setenv("TOLVANE_UNC_ROOT", (root / "unc").c_str(), 1);
    const Date today{2026, 12, 12};

    std::printf("Generating %d demo stores of %d days...\n", storeCount, days);
    std::vector<ChainStore> stores;
    for (int s = 0; s < storeCount; ++s) {
        ChainStore store{std::to_string(1000 + s), "POS" + std::to_string(s),
                         "POS" + std::to_string(s)};
        DemoOptions options;
        options.m_strDriveC = (root / "unc" / store.posServer / "C").string();
        options.m_today = today;
        options.m_nSeed = static_cast<std::uint64_t>(s + 1);
        options.m_nDays = days;
        std::string error;
        if (!WriteDemoStore(options, &error)) {
            std::fprintf(stderr, "chain_sync_bench: %s\n", error.c_str());
            return 1;
        }
        stores.push_back(store);
    }
    // The chain: store c has the files of demo store c % storeCount, linked.
    std::vector<ChainStore> chain;
    for (int c = 0; c < chainCount; ++c) {
        ChainStore store{std::to_string(5000 + c), "CHAIN" + std::to_string(c),
                         "CHAIN" + std::to_string(c)};
        const fs::path from = root / "unc" / stores[c % storeCount].posServer / "C";
        const fs::path to = root / "unc" / store.posServer / "C";
        for (const auto& entry : fs::recursive_directory_iterator(from)) {
            const fs::path target = to / fs::relative(entry.path(), from);
            if (entry.is_directory()) {
                fs::create_directories(target);
            } else {
                fs::create_hard_link(entry.path(), target);
            }
        }
        chain.push_back(store);
    }
    AgeFiles((root / "unc").string());

    std::uint64_t bytes = 0;
    int files = 0;
    for (const ChainStore& store : stores) {
        for (const std::string& name : ListDirectory(StoreQueueDirectory(store) + "QU*.QUE")) {
            std::string content;
            ReadFileBytes(StoreQueueDirectory(store) + name, &content);  // warms the cache
        }
    }
    double reading = Seconds([&] {
        for (const ChainStore& store : stores) {
            for (const std::string& name : ListDirectory(StoreQueueDirectory(store) + "QU*.QUE")) {
                std::string content;
                if (ReadFileBytes(StoreQueueDirectory(store) + name, &content)) {
                    bytes += content.size();
                    ++files;
                }
            }
        }
    });
    std::printf("(a) merely reading %d queue files, %.1f MB: %.2f s (%.0f files/s, %.1f MB/s)\n",
                files, static_cast<double>(bytes) / 1e6, reading, files / reading,
                static_cast<double>(bytes) / 1e6 / reading);

    std::unique_ptr<PostgresServer> server;
    std::string why;
    if (PostgresAvailable()) {
        server = PostgresServer::StartDurable(&why);
        if (!server) {
            std::fprintf(stderr, "chain_sync_bench: no PostgreSQL: %s\n", why.c_str());
        }
    }
    struct Engine {
        const char* name;
        std::string target;
    };
    std::vector<Engine> engines = {{"SQLite", (root / "chain.db").string()}};
    if (server) {
        engines.push_back({"PostgreSQL", server->CreateDatabase(&why)});
    }
    for (const Engine& engine : engines) {
        std::printf("%s:\n", engine.name);
        std::unique_ptr<Database> database;
        Status status = OpenDatabase(engine.target, &database);
        if (status.ok()) {
            status = EnsureChainSchema(database.get());
        }
        if (!status.ok()) {
            std::fprintf(stderr, "chain_sync_bench: %s\n", status.reason().c_str());
            continue;
        }
        SyncTotals totals;
        double first = Seconds([&] { totals = SyncAll(database.get(), stores); });
        Report("(b) first sync", first, totals);
        double second = Seconds([&] { totals = SyncAll(database.get(), stores); });
        Report("(c) second sync, nothing new", second, totals);

        if (chainCount == 0) {
            continue;
        }
        double load = Seconds([&] { totals = SyncAll(database.get(), chain); });
        std::string what = "(d) loading " + std::to_string(chainCount) + " stores";
        Report(what.c_str(), load, totals);
        // The next day: one new queue file in every store.
        const Date next{2026, 12, 13};
        std::string day = DemoQueueFileText(next, 120, 99);
        for (const ChainStore& store : chain) {
            fs::path file = fs::path(HostPath(StoreQueueDirectory(store))) / QueueFileName(next);
            std::FILE* out = std::fopen(file.c_str(), "wb");
            std::fwrite(day.data(), 1, day.size(), out);
            std::fclose(out);
            fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
        }
        double daily = Seconds([&] { totals = SyncAll(database.get(), chain); });
        what = "(d) daily sync of " + std::to_string(chainCount) + " stores, one day new";
        Report(what.c_str(), daily, totals);
        for (const ChainStore& store : chain) {
            fs::remove(fs::path(HostPath(StoreQueueDirectory(store))) / QueueFileName(next));
        }
    }
    server.reset();
    fs::remove_all(root);
    return 0;
}

}  // namespace
}  // namespace tolvane

int main(int argc, char* argv[]) {
    int stores = argc > 1 ? std::atoi(argv[1]) : 20;
    int days = argc > 2 ? std::atoi(argv[2]) : 365;
    int chain = argc > 3 ? std::atoi(argv[3]) : 200;
    return tolvane::Run(std::max(1, stores), std::max(1, days), std::max(0, chain));
}
