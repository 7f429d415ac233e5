#include "chain_commands.h"

#include <cstdio>
#include <memory>
#include <string_view>

#include "chain/chain_schema.h"
#include "chain/chain_sync.h"
#include "chain/database.h"
#include "chain/stores_file.h"
#include "cli_arguments.h"
#include "report_commands.h"

namespace tolvane {
namespace {

constexpr const char* kSyncUsage = "chain sync --stores FILE --db TARGET";

int UsageError(const std::string& message, const char* usage) {
    std::fprintf(stderr, "tolvane-cli chain: %s\nusage: tolvane-cli %s\n", message.c_str(), usage);
    return kExitUsage;
}

int Failure(const std::string& message) {
    std::fprintf(stderr, "tolvane-cli chain: %s\n", message.c_str());
    return kExitFailure;
}

// A --db value: a PostgreSQL URI as it is, else a file path of this host.
std::string DatabaseTarget(const std::string& given) {
    return IsPostgresTarget(given) ? given : OutputPath(given);
}

int RunSync(std::span<const std::string> arguments) {
    static constexpr OptionSpec kOptions[] = {{"--stores", true}, {"--db", true}};
    ParsedArguments parsed;
    std::string error;
    if (!ParseArguments(arguments, kOptions, &parsed, &error)) {
        return UsageError(error, kSyncUsage);
    }
    if (!parsed.positionals.empty()) {
        return UsageError("unexpected argument \"" + parsed.positionals[0] + "\"", kSyncUsage);
    }
    auto storesFile = parsed.values.find("--stores");
    auto db = parsed.values.find("--db");
    if (storesFile == parsed.values.end()) {
        return UsageError("--stores is missing", kSyncUsage);
    }
    if (db == parsed.values.end() || db->second.empty()) {
        return UsageError("--db is missing", kSyncUsage);
    }
    std::vector<ChainStore> stores;
    std::vector<std::string> problems;
    Status read = ReadStoresFile(OutputPath(storesFile->second), &stores, &problems);
    if (!read.ok()) {
        return Failure(read.reason());
    }
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "tolvane-cli chain: %s: %s\n", storesFile->second.c_str(),
                     problem.c_str());
    }
    std::unique_ptr<Database> database;
    Status opened = OpenDatabase(DatabaseTarget(db->second), &database);
    if (opened.ok()) {
        opened = EnsureChainSchema(database.get());
    }
    if (!opened.ok()) {
        return Failure("the database cannot be opened: " + opened.reason());
    }
    bool all = problems.empty();
    for (const ChainStore& store : stores) {
        StoreSyncResult result = SyncStore(database.get(), store);
        std::string line = StoreOutcomeLine(result);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        all = all && result.complete;
    }
    return all ? kExitOk : kExitFailure;
}

}  // namespace

int RunChainCommand(std::span<const std::string> arguments) {
    if (arguments.empty()) {
        return UsageError("a chain command is missing", kSyncUsage);
    }
    if (arguments[0] == "sync") {
        return RunSync(arguments.subspan(1));
    }
    return UsageError("unknown chain command \"" + arguments[0] + "\"", kSyncUsage);
}

}  // namespace tolvane
