#pragma once
// tolvane-cli recap, store, worksheet and usage: the program's reports without its windows,
// over the same library calls the dialogs make; what a dialog would say in a message box goes
// to standard error.
#include <span>
#include <string>

namespace tolvane {

// The host path that a path argument (--output FILE) names: "-" (standard output) as it is,
// else made absolute on this host (on Windows kept as given). Empty when it cannot be.
std::string OutputPath(const std::string& given);

// recap START STOP [--server NAME] [--output FILE]: the sales recap of the days START to STOP
// (YYYY-MM-DD), written as Write File writes it, to FILE (a path of this host) or else to the
// recap file's own path; prints the host path written. --days writes the every-day view
// instead, --compare previous|year adds PrevSold and Change (recap/range_view.h), both to
// their own file beside the recap file unless --output names one; --group and --find narrow
// them. The notes on the range go to standard error, one a line, and with --verbose the dates
// of each Day column before them; neither changes the exit status or the file.
int RunRecapCommand(std::span<const std::string> arguments);

// store: the store number and the four location lines as the main dialog holds them after
// its start-up lookup, one a line, printed whatever the lookup came to (an empty number and
// blank lines when it failed). Exit status 1 when the store's record is not found or a store
// master file is missing, 3 when a file is damaged or cannot be opened; the reason, naming
// the file, goes to standard error.
int RunStoreCommand(std::span<const std::string> arguments);

// worksheet --date YYYY-MM-DD [--store ID]: "week N", "weekday N", "file PATH" (the weekly
// sheet file's Windows path), then the sheet table as the weekly sheet file would hold it,
// header line first, as the work sheet would show it on that date. Creates and changes no file.
int RunWorksheetCommand(std::span<const std::string> arguments);

// usage --date YYYY-MM-DD [--store ID] [--server NAME]: the week's usage and variance of the
// store's saved work sheet of the Sunday-to-Saturday week of the date, as CSV: the header line,
// then one line per item in the sheet's order (worksheet/sheet_usage.h). Notes (no sheet of
// the week before, recipe lines skipped, days without a queue file, items beyond the threshold)
// go to standard error. Exit status 1 when the week has no saved sheet. Writes no file but the
// sales history.
int RunUsageCommand(std::span<const std::string> arguments);

// recap and usage take their counts from the sales history (recap/sales_history.h) unless
// given --no-history. history status|verify|rebuild: where the history is and what it holds;
// every recorded file read again and those named whose sales differ from their record (exit
// status 3 when one of them would have given a wrong figure); the history emptied and its
// files recorded again.
int RunHistoryCommand(std::span<const std::string> arguments);

}  // namespace tolvane
