#include "report_commands.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "app/store_context.h"
#include "cli_arguments.h"
#include "cli_progress.h"
#include "host/command_line_words.h"
#include "host/csv_fields.h"
#include "host/file_system.h"
#include "host/paths.h"
#include "host/system.h"
#include "host/text_file.h"
#include "keyfile/store_location.h"
#include "read_only_block_file.h"
#include "recap/queue_line.h"
#include "recap/range_view.h"
#include "recap/recap_file.h"
#include "recap/recap_session.h"
#include "recap/sales_definitions.h"
#include "recap/sales_history.h"
#include "worksheet/sheet_table.h"
#include "worksheet/sheet_usage.h"
#include "worksheet/sheet_week.h"

namespace tolvane {
namespace {

int UsageError(std::string_view command, const std::string& message, const char* usage) {
    std::fprintf(stderr, "tolvane-cli %.*s: %s\nusage: tolvane-cli %s\n",
                 static_cast<int>(command.size()), command.data(), message.c_str(), usage);
    return kExitUsage;
}

int Failure(std::string_view command, const std::string& message) {
    std::fprintf(stderr, "tolvane-cli %.*s: %s\n", static_cast<int>(command.size()), command.data(),
                 message.c_str());
    return kExitFailure;
}

// Ctrl-C stopped the reading of the queue files; nothing was written.
int Cancelled(std::string_view command, const std::string& what) {
    std::fprintf(stderr, "tolvane-cli %.*s: cancelled: %s\n", static_cast<int>(command.size()),
                 command.data(), what.c_str());
    return kExitInterrupted;
}
}  // namespace

// The path that --output names: standard output for "-"; else on Windows the path as it is
// (the host layer takes a relative one from the current directory, and the name keeps its
// Windows-1252 bytes, which a round trip through std::filesystem would turn into UTF-8);
// elsewhere made absolute, as the host layer keeps an absolute path of this host as it is and
// would take a relative one for a Windows path relative to the program's directory on drive
// C:. Empty when it cannot be made absolute.
std::string OutputPath(const std::string& given) {
    if (given == kStandardOutputPath) {
        return given;
    }
#ifdef _WIN32
    return given;
#else
    std::error_code failed;
    std::filesystem::path absolute = std::filesystem::absolute(given, failed);
    return failed ? std::string() : absolute.string();
#endif
}

namespace {

// The store number of the store master file that Tolvane's last start left in C:\Report, read
// as the main dialog's start-up reads it, for a command given no --store: the work sheet files
// of the store are named by it. Empty, with a note on standard error, when it is not known.
std::string StoreNumberOfMasterFile(std::string_view command) {
    StoreLocation location;
    Status lookup = LookUpStoreLocation(
        [](std::string_view path, Status* why) { return OpenReadOnlyBlockFile(path, why); },
        "C:\\Report\\POS-B", "C:\\Report\\POS-B.XXX", &location);
    if (!lookup.ok()) {
        std::fprintf(stderr,
                     "tolvane-cli %.*s: no --store and the store number is not known (%s): the "
                     "store \"\" is used\n",
                     static_cast<int>(command.size()), command.data(), lookup.reason().c_str());
        return {};
    }
    return location.m_strStoreNumber;
}

// Reads --server: empty for this computer. False, with the usage error's status in *exit,
// when it is no computer name.
bool ReadServerOption(std::string_view command, const ParsedArguments& parsed, const char* usage,
                      std::string* server, int* exit) {
    server->clear();
    if (auto found = parsed.values.find("--server"); found != parsed.values.end()) {
        if (!IsOneCommandLineWord(found->second)) {
            *exit = UsageError(command, "--server needs a computer name (one word)", usage);
            return false;
        }
        *server = found->second;
    }
    return true;
}

// Reads the work sheet's commands' arguments, no positional, --date and --store, in that
// order. Without --store the store number comes from the store master file. False, with the
// usage error's status in *exit, when one is wrong.
bool ReadSheetOptions(std::string_view command, const ParsedArguments& parsed, const char* usage,
                      Date* date, std::string* storeId, int* exit) {
    if (!parsed.positionals.empty()) {
        *exit = UsageError(command, "unexpected argument \"" + parsed.positionals[0] + "\"", usage);
        return false;
    }
    auto dateValue = parsed.values.find("--date");
    if (dateValue == parsed.values.end()) {
        *exit = UsageError(command, "--date is missing", usage);
        return false;
    }
    if (!ParseIsoDate(dateValue->second, date)) {
        *exit = UsageError(command, "--date \"" + dateValue->second + "\" is no date YYYY-MM-DD",
                           usage);
        return false;
    }
    if (auto found = parsed.values.find("--store"); found != parsed.values.end()) {
        if (!IsOneCommandLineWord(found->second)) {
            *exit = UsageError(command, "--store needs a store identifier (one word)", usage);
            return false;
        }
        // As much of it as the program keeps of its command line's second word.
        *storeId = found->second.substr(0, kMaxStoreIdLength);
    } else {
        *storeId = StoreNumberOfMasterFile(command);
    }
    return true;
}

void PrintLine(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

// The store master file opened only for reading.
std::unique_ptr<BlockFile> OpenReadOnlyStoreFile(std::string_view path, Status* why) {
    return OpenReadOnlyBlockFile(path, why);
}

// The sales history as the views' source of counts for one command, unless --no-history.
class CommandHistory {
  public:
    explicit CommandHistory(const ParsedArguments& parsed) {
        if (!parsed.Has("--no-history")) {
            m_history.emplace();
            InstallQueueCounts(&*m_history);
        }
    }
    ~CommandHistory() { InstallQueueCounts(nullptr); }
    CommandHistory(const CommandHistory&) = delete;
    CommandHistory& operator=(const CommandHistory&) = delete;

  private:
    std::optional<SalesHistory> m_history;
};

}  // namespace

int RunRecapCommand(std::span<const std::string> arguments) {
    static constexpr const char* kUsage =
        "recap START STOP [--server NAME] [--output FILE] [--days] [--compare previous|year] "
        "[--group NAME] [--find TEXT] [--verbose] [--no-history]";
    static constexpr OptionSpec kOptions[] = {
        {"--server", true}, {"--output", true}, {"--days", false},    {"--compare", true},
        {"--group", true},  {"--find", true},   {"--verbose", false}, {"--no-history", false}};
    ParsedArguments parsed;
    std::string error;
    if (!ParseArguments(arguments, kOptions, &parsed, &error)) {
        return UsageError("recap", error, kUsage);
    }
    if (parsed.positionals.size() != 2) {
        return UsageError("recap",
                          parsed.positionals.empty()       ? "START and STOP are missing"
                          : parsed.positionals.size() == 1 ? "STOP is missing"
                                                           : "too many arguments",
                          kUsage);
    }
    Date start;
    Date stop;
    if (!ParseIsoDate(parsed.positionals[0], &start)) {
        return UsageError("recap", "START \"" + parsed.positionals[0] + "\" is no date YYYY-MM-DD",
                          kUsage);
    }
    if (!ParseIsoDate(parsed.positionals[1], &stop)) {
        return UsageError("recap", "STOP \"" + parsed.positionals[1] + "\" is no date YYYY-MM-DD",
                          kUsage);
    }
    std::string server;
    if (int exit = kExitOk; !ReadServerOption("recap", parsed, kUsage, &server, &exit)) {
        return exit;
    }
    RangeViewOptions view;
    view.everyDay = parsed.Has("--days");
    if (auto found = parsed.values.find("--compare"); found != parsed.values.end()) {
        if (found->second == "previous") {
            view.compare = CompareWith::kPreviousPeriod;
        } else if (found->second == "year") {
            view.compare = CompareWith::kYearEarlier;
        } else {
            return UsageError("recap", "--compare takes previous or year", kUsage);
        }
    }
    if (auto found = parsed.values.find("--group"); found != parsed.values.end()) {
        view.group = found->second;
    }
    if (auto found = parsed.values.find("--find"); found != parsed.values.end()) {
        view.text = found->second;
    }
    const bool viewed = view.everyDay || view.compare != CompareWith::kNothing;
    if (!viewed && (view.group || !view.text.empty())) {
        return UsageError("recap", "--group and --find narrow --days or --compare", kUsage);
    }
    std::string output;
    if (auto found = parsed.values.find("--output"); found != parsed.values.end()) {
        if (found->second.empty()) {
            return UsageError("recap", "--output needs a file name", kUsage);
        }
        output = OutputPath(found->second);
        if (output.empty()) {
            return Failure("recap", "cannot resolve " + found->second);
        }
    }
    // An every-day view of a range of centuries would be a file of millions of columns: it is
    // refused before a single queue file is read.
    if (view.everyDay && EveryDayRangeTooLong(start, stop)) {
        return UsageError("recap",
                          "the range " + parsed.positionals[0] + " to " + parsed.positionals[1] +
                              " is longer than " + std::to_string(kMaxEveryDayYears) +
                              " years: its every-day file would have a column for each of its " +
                              std::to_string(DaysFromCivil(stop) - DaysFromCivil(start) + 1) +
                              " dates; choose a shorter range",
                          kUsage);
    }

    // The store as the program's start-up finds it, without its staging: the keyed files
    // are only read, so the POS system's store master file is left exactly as it was.
    Status lookup;
    const StoreContext store = MakeStoreContext(server, OpenReadOnlyStoreFile, &lookup);
    // The recap as the store manager runs it: the definitions, then the range counted.
    std::vector<RecapRowCells> rows;
    const bool definitionsRead = LoadRecapRows(&rows);
    if (!definitionsRead) {
        // The message the main dialog shows, word for word: scripts may look for it.
        std::fputs(" Sales definition file missing\n", stderr);
    }
    CommandHistory history(parsed);
    RecapSession session;
    bool counted = false;
    {
        // The progress line is blanked before anything else is said.
        ScanProgressLine progress(stderr, StandardErrorIsTerminal());
        counted = session.Run(store, QueueFileName(start), QueueFileName(stop), std::move(rows),
                              progress.Progress());
    }
    if (!counted) {
        return Cancelled("recap", "no recap written");
    }
    // What the notes line of the dialog says of the range, one line each; the output and the
    // exit status do not depend on it.
    if (parsed.Has("--verbose")) {
        for (const std::string& day : DayColumnLines(session.Scan())) {
            std::fprintf(stderr, "tolvane-cli recap: %s\n", day.c_str());
        }
    }
    for (const std::string& note : session.Notes()) {
        std::fprintf(stderr, "tolvane-cli recap: %s\n", note.c_str());
    }
    // A recap that could not count is no recap: it must not take the place of the last good
    // one, and the job that asked for it must hear of the failure.
    if (!definitionsRead) {
        return Failure("recap", "the sales definition file " + std::string(kSalesDefinitionFile) +
                                    " (" + HostPath(kSalesDefinitionFile) +
                                    ") cannot be read: no recap written");
    }
    if (!session.QueueDirectoryReached()) {
        return Failure("recap", "the queue directory " + store.queueDirectory + " (" +
                                    HostPath(store.queueDirectory) +
                                    ") cannot be reached: no recap written");
    }
    {
        ScanProgressLine progress(stderr, StandardErrorIsTerminal());
        counted = session.ReadCompared(view.compare, progress.Progress());
    }
    if (!counted) {
        return Cancelled("recap", "no file written");
    }
    // The compared period's dates, and what it lacks, as the range's own.
    for (const std::string& note : session.ComparedNotesOf(view.compare)) {
        std::fprintf(stderr, "tolvane-cli recap: %s\n", note.c_str());
    }
    std::string path;
    Status written;
    if (viewed) {
        path = output.empty() ? session.ViewFileName(view) : output;
        written = session.WriteView(path, view);
    } else {
        path = output.empty() ? RecapFileName(store.storeNumber, session.StartQueueFile()) : output;
        written = WriteRecapRows(path, RecapFileRows(session.Rows()));
    }
    const bool toStandardOutput = path == kStandardOutputPath;
    const std::string shownPath = toStandardOutput ? "standard output" : HostPath(path);
    if (!written.ok()) {
        return Failure("recap", std::string(viewed ? "cannot write the file "
                                                   : "cannot write the recap file ") +
                                    shownPath + ": " + written.reason());
    }
    if (store.storeNumber.empty()) {
        // The recap file's name and the printed heading carry the store number; without it
        // the file is named as no store's, which whoever collects it must know.
        std::fprintf(stderr,
                     "tolvane-cli recap: the store number is not known (%s): the recap was "
                     "made without it and written to %s\n",
                     lookup.reason().c_str(), shownPath.c_str());
    }
    if (!toStandardOutput) {
        PrintLine(HostPath(path));
    }
    return kExitOk;
}

int RunStoreCommand(std::span<const std::string> arguments) {
    static constexpr const char* kUsage = "store";
    ParsedArguments parsed;
    std::string error;
    if (!ParseArguments(arguments, {}, &parsed, &error)) {
        return UsageError("store", error, kUsage);
    }
    if (!parsed.positionals.empty()) {
        return UsageError("store", "store takes no arguments", kUsage);
    }
    Status lookup;
    const StoreContext store = MakeStoreContext("", OpenReadOnlyStoreFile, &lookup);
    // The five lines as the program holds them after its start-up, whatever the lookup came
    // to: blank lines and no number when it failed, which is what the recap would carry.
    PrintLine(store.storeNumber);
    for (const std::string& line : store.locationLines) {
        PrintLine(line);
    }
    if (lookup.ok()) {
        return kExitOk;
    }
    std::fprintf(stderr, "tolvane-cli store: %s\n", lookup.reason().c_str());
    return lookup.code() == StatusCode::kNotFound || lookup.code() == StatusCode::kMissing
               ? kExitNotFound
               : kExitFailure;
}

int RunWorksheetCommand(std::span<const std::string> arguments) {
    static constexpr const char* kUsage = "worksheet --date YYYY-MM-DD [--store ID]";
    static constexpr OptionSpec kOptions[] = {{"--date", true}, {"--store", true}};
    ParsedArguments parsed;
    std::string error;
    if (!ParseArguments(arguments, kOptions, &parsed, &error)) {
        return UsageError("worksheet", error, kUsage);
    }
    Date date;
    std::string storeId;
    if (int exit = kExitOk;
        !ReadSheetOptions("worksheet", parsed, kUsage, &date, &storeId, &exit)) {
        return exit;
    }

    const SheetPreview sheet = PreviewWeekSheet(storeId, date);
    if (sheet.itemListMissing) {
        // What the sheet says, word for word: scripts may look for it.
        std::fwrite(kItemListMissingText.data(), 1, kItemListMissingText.size(), stderr);
        std::fputc('\n', stderr);
    }
    PrintLine("week " + std::to_string(sheet.weekOfYear));
    PrintLine("weekday " + std::to_string(sheet.weekdayNumber));
    PrintLine("file " + sheet.sheetFile);
    PrintLine(SheetFileHeaderLine());
    for (const SheetRow& row : sheet.rows) {
        PrintLine(CsvLine(row));
    }
    // A week without a saved sheet opens from the item list; without it the sheet is empty,
    // which is no work sheet a job can use.
    if (sheet.rows.empty() && !FileExists(kItemListFile)) {
        return Failure("worksheet", "the work sheet's item list " + std::string(kItemListFile) +
                                        " (" + HostPath(kItemListFile) +
                                        ") cannot be read: the sheet has no items");
    }
    return kExitOk;
}

int RunUsageCommand(std::span<const std::string> arguments) {
    static constexpr const char* kUsage =
        "usage --date YYYY-MM-DD [--store ID] [--server NAME] [--no-history]";
    static constexpr OptionSpec kOptions[] = {
        {"--date", true}, {"--store", true}, {"--server", true}, {"--no-history", false}};
    ParsedArguments parsed;
    std::string error;
    if (!ParseArguments(arguments, kOptions, &parsed, &error)) {
        return UsageError("usage", error, kUsage);
    }
    Date date;
    std::string storeId;
    std::string server;
    if (int exit = kExitOk; !ReadSheetOptions("usage", parsed, kUsage, &date, &storeId, &exit) ||
                            !ReadServerOption("usage", parsed, kUsage, &server, &exit)) {
        return exit;
    }

    // The latest of the week's sheet files, as the work sheet would show it; the report adds
    // any other file of the same week.
    std::vector<std::string> sheetFiles = FindWeekSheetFiles(storeId, date);
    std::vector<SheetRow> week;
    if (sheetFiles.empty() || !ReadSheetFile(sheetFiles.back(), &week)) {
        Date sunday = WeekSunday(date);
        std::fprintf(stderr,
                     "tolvane-cli usage: no saved work sheet of store \"%s\" for the week of %s "
                     "to %s\n",
                     storeId.c_str(), LongDateText(sunday).c_str(),
                     LongDateText(CivilFromDays(DaysFromCivil(sunday) + 6)).c_str());
        return kExitNotFound;
    }

    // The queue directory as the program's start-up resolves it from the server.
    std::string computerName;
    const StoreContext store = ResolveStoreServer(server, &computerName);
    LocalDateTime now = Now();
    CommandHistory history(parsed);
    UsageReport report;
    {
        ScanProgressLine progress(stderr, StandardErrorIsTerminal());
        report = BuildUsageReport(week, sheetFiles.back(), storeId, date,
                                  Date{now.year, now.month, now.day}, store.queueDirectory,
                                  kRecipeMapFile, progress.Progress());
    }
    if (report.theoreticalCancelled) {
        return Cancelled("usage", "no usage written");
    }
    for (const std::string& note : report.notes) {
        std::fprintf(stderr, "tolvane-cli usage: %s\n", note.c_str());
    }
    PrintLine(CsvLine(UsageColumnNames(report.hasRecipes)));
    for (const UsageRow& row : report.rows) {
        PrintLine(CsvLine(UsageCells(row, report.hasRecipes)));
        if (row.flagged) {
            std::fprintf(stderr, "tolvane-cli usage: %s (%s) is beyond the %s%% threshold\n",
                         row.item.c_str(), row.inventoryNumber.c_str(),
                         FormatHundredths(report.thresholdHundredths).c_str());
        }
    }
    return kExitOk;
}

int RunHistoryCommand(std::span<const std::string> arguments) {
    static constexpr const char* kUsage = "history status|verify|rebuild";
    ParsedArguments parsed;
    std::string error;
    if (!ParseArguments(arguments, {}, &parsed, &error)) {
        return UsageError("history", error, kUsage);
    }
    if (parsed.positionals.size() != 1) {
        return UsageError("history",
                          parsed.positionals.empty() ? "status, verify or rebuild is missing"
                                                     : "too many arguments",
                          kUsage);
    }
    const std::string& action = parsed.positionals[0];
    if (action != "status" && action != "verify" && action != "rebuild") {
        return UsageError("history", "unknown action \"" + action + "\"", kUsage);
    }
    SalesHistory history;
    auto told = [&history] {
        if (std::string notice = history.TakeNotice(); !notice.empty()) {
            std::fprintf(stderr, "tolvane-cli history: %s\n", notice.c_str());
        }
    };
    if (action == "status") {
        HistorySummary summary;
        Status status = history.Summarize(&summary);
        told();
        if (!status.ok()) {
            return Failure("history", status.reason());
        }
        PrintLine("history " + summary.path + " (" + summary.hostPath + ")");
        PrintLine("size " + std::to_string(summary.bytes) + " bytes");
        int files = 0;
        for (const HistorySummary::Directory& directory : summary.directories) {
            files += directory.files;
            PrintLine("directory " + directory.directory + ": " + std::to_string(directory.files) +
                      " files, " + std::to_string(directory.dates.size()) + " dates" +
                      (directory.dates.empty() ? std::string()
                                               : " (" + DateListText(directory.dates) + ")"));
        }
        PrintLine("files " + std::to_string(files));
        return kExitOk;
    }
    if (action == "verify") {
        std::vector<HistoryFinding> findings;
        int checked = 0;
        Status status = history.Verify(&findings, &checked);
        told();
        if (!status.ok()) {
            return Failure("history", status.reason());
        }
        int wrong = 0;
        for (const HistoryFinding& finding : findings) {
            const char* what = "";
            switch (finding.kind) {
                case HistoryFinding::Kind::kDiffers:
                    what = "differs from its record";
                    ++wrong;
                    break;
                case HistoryFinding::Kind::kChanged:
                    what = "changed since it was recorded (read again by the next view)";
                    break;
                case HistoryFinding::Kind::kGone:
                    what = "cannot be read";
                    break;
                case HistoryFinding::Kind::kBadRecord:
                    what = "has a damaged record (read again by the next view)";
                    break;
            }
            PrintLine(finding.path + " " + what);
        }
        PrintLine(std::to_string(checked) + " files checked, " + std::to_string(wrong) + " differ");
        return wrong == 0 ? kExitOk : kExitFailure;
    }
    int recorded = 0;
    Status status = history.Rebuild(&recorded);
    told();
    if (!status.ok()) {
        return Failure("history", status.reason());
    }
    PrintLine(std::to_string(recorded) + " files recorded");
    return kExitOk;
}

}  // namespace tolvane
