/*
 * Runs the head office's chain commands: RunChainCommand picks sync, recap or variance by the
 * first argument and hands the rest on. sync reads the stores file, opens the database, makes sure
 * of its schema, then syncs each store and prints one outcome line each. The two reports share
 * ReadReportTarget, which checks --db, --stores, --output and --pdf and opens a database that a
 * sync already made. Each report then builds its rows and passes them to DeliverReport, which
 * writes the CSV and, for --pdf, runs the report-printing program on a file. Every error goes to
 * standard error and becomes the exit status.
 */
#include "chain_commands.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

#include "chain/chain_reports.h"
#include "chain/chain_schema.h"
#include "chain/chain_sync.h"
#include "chain/database.h"
#include "chain/stores_file.h"
#include "cli_arguments.h"
#include "host/csv_fields.h"
#include "host/file_system.h"
#include "host/paths.h"
#include "host/process.h"
#include "host/system.h"
#include "host/temporary_files.h"
#include "host/text_file.h"
#include "recap/range_scan.h"
#include "recap/recap_print.h"
#include "report_commands.h"

namespace tolvane {
namespace {

// The usage line each command prints after its own usage errors; kChainUsage is for an unknown or
// missing subcommand.
constexpr const char* kSyncUsage = "chain sync --stores FILE --db TARGET";
constexpr const char* kRecapUsage =
    "chain recap START STOP --db TARGET [--stores LIST] [--by-store] [--days] "
    "[--compare previous|year] [--output FILE|-] [--pdf FILE]";
constexpr const char* kVarianceUsage =
    "chain variance --week DATE --db TARGET [--stores LIST] [--output FILE|-] [--pdf FILE]";
constexpr const char* kChainUsage = "chain sync|recap|variance ... (tolvane-cli help chain)";

// Prints the message and the usage line to standard error and returns kExitUsage (2), so callers
// can return its result directly.
int UsageError(const std::string& message, const char* usage) {
    std::fprintf(stderr, "tolvane-cli chain: %s\nusage: tolvane-cli %s\n", message.c_str(), usage);
    return kExitUsage;
}

// Like UsageError but without the usage line; returns kExitFailure (3) for errors that are not
// about the command line.
int Failure(const std::string& message) {
    std::fprintf(stderr, "tolvane-cli chain: %s\n", message.c_str());
    return kExitFailure;
}

// A --db value: a PostgreSQL URI as it is, else a file path of this host.
std::string DatabaseTarget(const std::string& given) {
    return IsPostgresTarget(given) ? given : OutputPath(given);
}

// chain sync: no positional is allowed, and both --stores and --db are required. An empty --db
// counts as missing, while an empty --stores value is left for ReadStoresFile to reject.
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
    // Problems with single lines of the stores file do not stop the sync. They are printed below
    // and later turn the exit status into a failure.
    Status read = ReadStoresFile(OutputPath(storesFile->second), &stores, &problems);
    if (!read.ok()) {
        return Failure(read.reason());
    }
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "tolvane-cli chain: %s: %s\n", storesFile->second.c_str(),
                     problem.c_str());
    }
    std::unique_ptr<Database> database;
    // The schema is ensured only once the database is open. Either failure ends the command before
    // any store is synced.
    Status opened = OpenDatabase(DatabaseTarget(db->second), &database);
    if (opened.ok()) {
        opened = EnsureChainSchema(database.get());
    }
    if (!opened.ok()) {
        return Failure("the database cannot be opened: " + opened.reason());
    }
    // Starts false when the stores file had problems, so the exit is 3 even if every store that
    // was read synced whole.
    bool all = problems.empty();
    for (const ChainStore& store : stores) {
        StoreSyncResult result = SyncStore(database.get(), store);
        std::string line = StoreOutcomeLine(result);
        // Each outcome line is written and flushed as soon as its store ends, so a long sync shows
        // progress store by store.
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        // One incomplete store makes the whole run exit 3, but the remaining stores are still
        // synced.
        all = all && result.complete;
    }
    return all ? kExitOk : kExitFailure;
}

// What a report command shares: --db opened, --stores read, --output and --pdf resolved.
struct ReportTarget {
    // Opened by ReadReportTarget and owned here. The report's build call borrows it.
    std::unique_ptr<Database> database;
    // Left empty when --stores is not given.
    std::vector<std::string> stores;
    std::string output;  // a host path or "-"; empty when only a PDF is asked for
    std::string pdf;     // a host path; empty for none
};

// Reads the options every chain report takes. False with the exit status in *exit.
bool ReadReportTarget(const ParsedArguments& parsed, const char* usage, ReportTarget* target,
                      int* exit) {
    // --db is checked first, so a missing database is reported before any error in --stores or the
    // file options.
    auto db = parsed.values.find("--db");
    if (db == parsed.values.end() || db->second.empty()) {
        *exit = UsageError("--db is missing", usage);
        return false;
    }
    if (auto found = parsed.values.find("--stores"); found != parsed.values.end()) {
        std::string error;
        // A malformed store list is a usage error (2), not a failure.
        if (!ParseStoreList(found->second, &target->stores, &error)) {
            *exit = UsageError(error, usage);
            return false;
        }
    }
    // Both file options share this loop: option[2] is 'o' for --output and 'p' for --pdf. An empty
    // value is refused for both, and "-" is refused only for --pdf.
    for (const char* option : {"--output", "--pdf"}) {
        auto found = parsed.values.find(option);
        if (found == parsed.values.end()) {
            continue;
        }
        if (found->second.empty() || (found->second == kStandardOutputPath && option[2] == 'p')) {
            *exit = UsageError(std::string(option) + " needs a file name", usage);
            return false;
        }
        std::string path = OutputPath(found->second);
        // A path that cannot be resolved is a failure (3), not a usage error.
        if (path.empty()) {
            *exit = Failure("cannot resolve " + found->second);
            return false;
        }
        (option[2] == 'o' ? target->output : target->pdf) = path;
    }
    // Without a file named, the report goes to standard output, as a script reads it.
    if (target->output.empty() && target->pdf.empty()) {
        target->output = std::string(kStandardOutputPath);
    }
    // A report reads a database that a sync made: it never makes an empty one of a mistyped
    // path, nor takes a database without the chain's tables for a chain without sales.
    const std::string path = DatabaseTarget(db->second);
    // Only file targets are checked for existence here; an unreachable PostgreSQL target shows up
    // as an open failure below.
    if (!IsPostgresTarget(path) && !FileExists(path)) {
        *exit = Failure("there is no head office database " + db->second +
                        ": chain sync --stores FILE --db " + db->second + " makes it");
        return false;
    }
    // The chain_meta row named "schema" must hold kChainSchemaVersion. A missing table makes the
    // query fail and gets the same message as a wrong or absent version.
    Status opened = OpenDatabase(path, &target->database);
    std::vector<SqlRow> version;
    if (opened.ok()) {
        const SqlValue name[] = {std::string("schema")};
        opened =
            target->database->Query("SELECT value FROM chain_meta WHERE name = $1", name, &version);
        if (!opened.ok() || version.empty() || version[0][0] != std::string(kChainSchemaVersion)) {
            *exit = Failure("the database " + db->second +
                            " holds no head office tables of this version: chain sync makes them");
            return false;
        }
    }
    // Reached with an error only when OpenDatabase itself failed, because a failed query has
    // already returned above.
    if (!opened.ok()) {
        *exit = Failure("the database cannot be opened: " + opened.reason());
        return false;
    }
    return true;
}

// Writes a report's titles and rows to `path` (a host path or standard output), replaced
// whole or not at all, lines ending in CR LF.
Status WriteReport(const std::string& path, const std::vector<std::string>& titles,
                   const std::vector<std::vector<std::string>>& rows) {
    // Each row becomes one CSV line. The writes are not checked one at a time; the status after
    // Commit carries any error from Open onward.
    TextFileWriter writer;
    if (!writer.Open(path)) {
        return writer.status();
    }
    writer.WriteLine(CsvLine(titles));
    for (const std::vector<std::string>& row : rows) {
        writer.WriteLine(CsvLine(row));
    }
    writer.Commit();
    return writer.status();
}

// Prints the report file `file` through the report-printing program into the PDF file `pdf`,
// as the store's reports hand their files to it: the program "tabulo" where the system finds
// programs, else the store's own in C:\pos. Waits for it to end.
Status PrintToPdf(const std::string& file, std::string_view columnLetters,
                  const RecapHeadings& headings, int keyColumns, const std::string& pdf) {
    // The PDF target is appended in quotes so that a path with spaces stays one argument.
    std::string parameters = PrintParameters(file, columnLetters, headings, keyColumns);
    parameters += " --pdf \"" + pdf + "\"";
    std::unique_ptr<Process> process;
    Status started = ShellStart("tabulo", parameters, "", &process);
    // Only a kMissing start falls back to the store's own program in its directory. Any other
    // start error is returned as it is.
    if (started.code() == StatusCode::kMissing) {
        started = ShellStart(kRecapPrintTool, parameters, kRecapPrintToolDirectory, &process);
    }
    if (!started.ok()) {
        return started;
    }
    int code = 0;
    // A wait that does not end in the process's exit, or a nonzero exit code, counts as no PDF
    // written.
    if (WaitForProcess(*process, -1, &code) != WaitResult::kEnded || code != 0) {
        return Status::Failed(StatusCode::kIoError,
                              "the report-printing program ended with status " +
                                  std::to_string(code) + " and wrote no PDF file " + pdf);
    }
    return Status::Ok();
}

// Writes the report where --output and --pdf say, the notes having gone to standard error
// already. The printed copy is made from the written file, or from a file `printName` of its
// own in a temporary directory, removed after (the print's footer names it).
int DeliverReport(std::string_view command, const ReportTarget& target,
                  const std::vector<std::string>& titles,
                  const std::vector<std::vector<std::string>>& rows, std::string_view columnLetters,
                  const RecapHeadings& headings, int keyColumns, const std::string& printName) {
    // The CSV is written first, so a failed write ends the command before any printing.
    if (!target.output.empty()) {
        Status written = WriteReport(target.output, titles, rows);
        if (!written.ok()) {
            return Failure(std::string(command) + ": cannot write " +
                           (target.output == kStandardOutputPath ? std::string("standard output")
                                                                 : target.output) +
                           ": " + written.reason());
        }
    }
    if (target.pdf.empty()) {
        return kExitOk;
    }
    // A file of its own is needed when the CSV went to standard output or only a PDF was asked
    // for. Otherwise the printed copy is made from the --output file itself.
    const bool ownFile = target.output.empty() || target.output == kStandardOutputPath;
    std::error_code failed;
    // The directory is named by process id, so two runs at once do not share it. Errors from the
    // filesystem calls land in `failed` and are not checked; a problem surfaces only when
    // WriteReport cannot write.
    const std::filesystem::path directory = std::filesystem::temp_directory_path(failed) /
                                            ("tolvane-chain-" + std::to_string(CurrentProcessId()));
    const std::string file = ownFile ? (directory / printName).string() : target.output;
    if (ownFile) {
        std::filesystem::create_directories(directory, failed);
        Status written = WriteReport(file, titles, rows);
        if (!written.ok()) {
            return Failure(std::string(command) + ": cannot write " + file + ": " +
                           written.reason());
        }
    }
    Status printed = PrintToPdf(file, columnLetters, headings, keyColumns, target.pdf);
    if (ownFile) {
        // Removed whether or not the printing succeeded, before its result is looked at.
        std::filesystem::remove_all(directory, failed);
    }
    if (!printed.ok()) {
        return Failure(std::string(command) + ": not printed: " + printed.reason());
    }
    return kExitOk;
}

// The stores of a report as its print's location lines give them.
std::string StoresHeading(const std::vector<std::string>& stores) {
    // Store numbers are joined with commas, e.g. stores 12 and 7 give "Stores 12,7".
    std::string text = "Stores ";
    for (std::size_t i = 0; i < stores.size(); ++i) {
        text += (i > 0 ? "," : "") + stores[i];
    }
    return text;
}

// Each note goes to standard error prefixed with the command, e.g. "tolvane-cli chain recap: ...".
void TellNotes(std::string_view command, const std::vector<std::string>& notes) {
    for (const std::string& note : notes) {
        std::fprintf(stderr, "tolvane-cli chain %.*s: %s\n", static_cast<int>(command.size()),
                     command.data(), note.c_str());
    }
}

// chain recap: dates and options are checked before the database is opened, so a usage error never
// touches it.
int RunRecap(std::span<const std::string> arguments) {
    static constexpr OptionSpec kOptions[] = {
        {"--db", true},      {"--stores", true}, {"--by-store", false}, {"--days", false},
        {"--compare", true}, {"--output", true}, {"--pdf", true}};
    ParsedArguments parsed;
    std::string error;
    if (!ParseArguments(arguments, kOptions, &parsed, &error)) {
        return UsageError(error, kRecapUsage);
    }
    // Exactly START and STOP are required. The message says which is missing, or that there are
    // too many.
    if (parsed.positionals.size() != 2) {
        return UsageError(parsed.positionals.empty()       ? "START and STOP are missing"
                          : parsed.positionals.size() == 1 ? "STOP is missing"
                                                           : "too many arguments",
                          kRecapUsage);
    }
    ChainRecapOptions options;
    // i selects both the date being filled and the name used in the error message.
    for (int i = 0; i < 2; ++i) {
        if (!ParseIsoDate(parsed.positionals[i], i == 0 ? &options.start : &options.stop)) {
            return UsageError(std::string(i == 0 ? "START" : "STOP") + " \"" +
                                  parsed.positionals[i] + "\" is no date YYYY-MM-DD",
                              kRecapUsage);
        }
    }
    options.byStore = parsed.Has("--by-store");
    options.everyDay = parsed.Has("--days");
    if (auto found = parsed.values.find("--compare"); found != parsed.values.end()) {
        if (found->second == "previous") {
            options.compare = CompareWith::kPreviousPeriod;
        } else if (found->second == "year") {
            options.compare = CompareWith::kYearEarlier;
        } else {
            return UsageError("--compare takes previous or year", kRecapUsage);
        }
    }
    // The every-day view gets a column per date, so an over-long range is refused as a usage error
    // before any database work.
    if (options.everyDay && EveryDayRangeTooLong(options.start, options.stop)) {
        return UsageError("the range is longer than " + std::to_string(kMaxEveryDayYears) +
                              " years: its every-day file would have a column for each date; "
                              "choose a shorter range",
                          kRecapUsage);
    }
    ReportTarget target;
    int exit = kExitOk;
    if (!ReadReportTarget(parsed, kRecapUsage, &target, &exit)) {
        return exit;
    }
    options.stores = target.stores;
    ChainRecap recap;
    Status built = BuildChainRecap(target.database.get(), options, &recap);
    if (!built.ok()) {
        // kNotFound exits with 1 after printing its reason; Failure's own return value is dropped
        // here. Other build errors exit 3.
        if (built.code() == StatusCode::kNotFound) {
            Failure("recap: " + built.reason());
            return kExitNotFound;
        }
        return Failure("recap: the database cannot be read: " + built.reason());
    }
    // Notes are told even when the report then fails for having no store.
    TellNotes("recap", recap.notes);
    if (recap.stores.empty()) {
        return Failure("recap: the database holds no store: run chain sync first");
    }
    RangeViewOptions viewOptions;
    viewOptions.everyDay = options.everyDay;
    viewOptions.compare = options.compare;
    const std::string heading = RangeViewHeading(viewOptions, recap.comparedWith);
    const std::string startText = LongDateText(options.start);
    const std::string stopText = LongDateText(options.stop);
    const std::string storesText = StoresHeading(recap.stores);
    const std::string countText = std::to_string(recap.stores.size()) + " stores";
    // Both titles are 24 characters long; the recap's is padded with blanks to reach that width.
    RecapHeadings headings{
        "   Chain SALES RECAP    ", storesText, countText, startText, stopText, heading};
    // When a file of its own is printed, it is named ChainRecap<start>_<stop>.csv from the ISO
    // dates of the range.
    return DeliverReport(
        "recap", target, recap.view.titles, recap.view.rows, RangeViewColumnLetters(recap.view),
        headings, kRangeViewKeyColumns,
        "ChainRecap" + IsoDateText(options.start) + "_" + IsoDateText(options.stop) + ".csv");
}

// chain variance: --week is required and must be a valid date. Any date of the week is accepted.
int RunVariance(std::span<const std::string> arguments) {
    static constexpr OptionSpec kOptions[] = {
        {"--week", true}, {"--db", true}, {"--stores", true}, {"--output", true}, {"--pdf", true}};
    ParsedArguments parsed;
    std::string error;
    if (!ParseArguments(arguments, kOptions, &parsed, &error)) {
        return UsageError(error, kVarianceUsage);
    }
    if (!parsed.positionals.empty()) {
        return UsageError("unexpected argument \"" + parsed.positionals[0] + "\"", kVarianceUsage);
    }
    auto week = parsed.values.find("--week");
    Date day;
    if (week == parsed.values.end()) {
        return UsageError("--week is missing", kVarianceUsage);
    }
    if (!ParseIsoDate(week->second, &day)) {
        return UsageError("--week \"" + week->second + "\" is no date YYYY-MM-DD", kVarianceUsage);
    }
    ReportTarget target;
    int exit = kExitOk;
    if (!ReadReportTarget(parsed, kVarianceUsage, &target, &exit)) {
        return exit;
    }
    // Today's local date goes to the build together with the chosen day.
    LocalDateTime now = Now();
    ChainVariance variance;
    Status built = BuildChainVariance(target.database.get(), day,
                                      Date{now.year, now.month, now.day}, target.stores, &variance);
    if (!built.ok()) {
        if (built.code() == StatusCode::kNotFound) {
            Failure("variance: " + built.reason());
            return kExitNotFound;
        }
        return Failure("variance: the database cannot be read: " + built.reason());
    }
    TellNotes("variance", variance.notes);
    if (variance.stores.empty()) {
        return Failure("variance: the database holds no store: run chain sync first");
    }
    std::vector<std::vector<std::string>> rows;
    rows.reserve(variance.rows.size());
    for (const ChainUsageRow& row : variance.rows) {
        rows.push_back(ChainVarianceCells(row));
    }
    // Store, Check, Item and InvN name a row and stand left; the figures stand right.
    const std::vector<std::string> titles = ChainVarianceTitles();
    // Every column is right-aligned except the first four. For n titles this gives "LLLL" followed
    // by n-4 'R's.
    std::string letters(titles.size(), 'R');
    letters.replace(0, 4, "LLLL");
    const std::string startText = LongDateText(variance.sunday);
    const std::string stopText = LongDateText(variance.saturday);
    const std::string storesText = StoresHeading(variance.stores);
    const std::string countText = std::to_string(variance.stores.size()) + " stores";
    RecapHeadings headings{"Chain Usage and Variance",
                           storesText,
                           countText,
                           startText,
                           stopText,
                           "Largest variance first   CHECK: beyond the store's threshold"};
    // The 4 key columns match the four left-aligned ones. The print file is named after the week's
    // Sunday.
    return DeliverReport("variance", target, titles, rows, letters, headings, 4,
                         "ChainVariance" + IsoDateText(variance.sunday) + ".csv");
}

}  // namespace

// The first argument picks the subcommand, and the rest (possibly empty) is handed to it. An empty
// or unknown name is a usage error.
int RunChainCommand(std::span<const std::string> arguments) {
    if (arguments.empty()) {
        return UsageError("a chain command is missing", kChainUsage);
    }
    if (arguments[0] == "sync") {
        return RunSync(arguments.subspan(1));
    }
    if (arguments[0] == "recap") {
        return RunRecap(arguments.subspan(1));
    }
    if (arguments[0] == "variance") {
        return RunVariance(arguments.subspan(1));
    }
    return UsageError("unknown chain command \"" + arguments[0] + "\"", kChainUsage);
}

}  // namespace tolvane
