/*
 * Keeps the help of every tolvane-cli command in one table and answers from it: the command list,
 * a lookup by name, the general usage text and whether arguments ask for help. Each entry also
 * lists the options of its command that take a value. That lets AsksForHelp skip those values, so
 * a "--help" given as an option's value is not taken for a request.
 */
#include "cli_help.h"

#include <algorithm>

namespace tolvane {
namespace {

// For each command, the options that take a value; AsksForHelp skips the argument after each of
// them. Commands without such options use {} in their entry.
constexpr std::string_view kRecapValues[] = {"--server", "--output", "--compare", "--group",
                                             "--find"};
constexpr std::string_view kDateStoreValues[] = {"--date", "--store"};
constexpr std::string_view kUsageValues[] = {"--date", "--store", "--server"};
// One list covers all three chain subcommands, including --stores in both of its meanings and
// variance's --week.
constexpr std::string_view kChainValues[] = {"--stores", "--db", "--compare", "--output", "--pdf",
                                             "--week"};

// Each entry is a name, a one-line summary, the full help text and the value-taking options. The
// order here is the order in which CliUsage lists the commands.
constexpr CliCommandHelp kCommands[] = {
    {"recap", "the Daily Sales Recap of a date range, written as Write File writes it",
     "usage: tolvane-cli recap START STOP [--server NAME] [--output FILE] [--days]\n"
     "                         [--compare previous|year] [--group NAME] [--find TEXT] "
     "[--verbose]\n"
     "                         [--no-history]\n"
     "The Daily Sales Recap of START to STOP (YYYY-MM-DD), counted from the queue files of\n"
     "C:\\BDrive\\ (or of \\\\NAME\\C\\BDrive\\) and written as Write File writes it, to\n"
     "C:\\pos\\Recap<store><QUmmddyyyy.QUE>.csv; prints the path written. The range's notes\n"
     "(missing days, duplicate dates, a reversed range, an unreachable server) go to standard\n"
     "error.\n"
     "  --server NAME     the POS server whose queue files are read (default: this computer)\n"
     "  --output FILE     write FILE instead\n"
     "  --days            the every-day view: one column per date of the range, written to\n"
     "                    ...-days.csv\n"
     "  --compare previous|year\n"
     "                    add the previous period of the same length, or the same dates a year\n"
     "                    earlier (PrevSold, Change), written to ...-prev.csv or ...-year.csv\n"
     "  --group NAME      only the items of the subtotal group NAME (with --days or --compare)\n"
     "  --find TEXT       only the items whose description holds TEXT (with --days or\n"
     "                    --compare)\n"
     "  --verbose         also tell on standard error which dates each Day column holds\n"
     "  --no-history      read every queue file, without the sales history\n",
     kRecapValues},
    {"store",
     "the store number and location lines found in C:\\Report\\POS-B",
     "usage: tolvane-cli store\n"
     "The store number and the four location lines, as Tolvane holds them after its start-up\n"
     "lookup in C:\\Report\\POS-B (an empty number and four lines of 24 blanks when it fails).\n"
     "Exit status 1 when the store's record is not in the file or POS-B or POS-B.XXX is\n"
     "missing, 3 when one is damaged or cannot be opened.\n",
     {}},
    {"keyfile",
     "the entries of a keyed file's index: all of them, or the one of a key",
     "usage: tolvane-cli keyfile walk INDEX\n"
     "       tolvane-cli keyfile find INDEX KEY [--before] [--hex]\n"
     "walk prints every live entry of the index INDEX in key order, one a line: the key's\n"
     "bytes in hexadecimal, its status and its record unit. find prints the entry of KEY,\n"
     "zero-padded to the key length; exit status 1 when there is none. The file is only read.\n"
     "  --before          the entry of KEY or, without one, the last entry before it\n"
     "  --hex             KEY is given as hexadecimal bytes (\"3030313630\")\n",
     {}},
    {"worksheet", "the week's work sheet as it would open on a date; writes nothing",
     "usage: tolvane-cli worksheet --date YYYY-MM-DD [--store ID]\n"
     "The week number, weekday, weekly sheet file and the work sheet table as the Daily Work\n"
     "Sheet would open on that date. Writes nothing.\n"
     "  --date YYYY-MM-DD the date of the sheet\n"
     "  --store ID        the store identifier, as the second word of Tolvane's command line\n",
     kDateStoreValues},
    {"usage", "the week's usage and variance of the work sheet, as CSV",
     "usage: tolvane-cli usage --date YYYY-MM-DD [--store ID] [--server NAME]\n"
     "                         [--no-history]\n"
     "The week's usage and variance as CSV (Item,InvN,Begin,Received,Credits,Transfers,Waste,\n"
     "End,Usage,SoldUse, and, with the recipe map C:\\POS\\WS_Recipes.csv, Theoretical,Variance,\n"
     "Variance%,), from the week's saved sheet; notes and the items beyond the threshold go to\n"
     "standard error. Exit status 1 when the week has no saved sheet. Writes no file but the\n"
     "sales history.\n"
     "  --date YYYY-MM-DD a date of the week\n"
     "  --store ID        the store identifier, as the second word of Tolvane's command line\n"
     "  --server NAME     the POS server whose queue files give the sales (default: this\n"
     "                    computer)\n"
     "  --no-history      read every queue file, without the sales history\n",
     kUsageValues},
    {"history",
     "the sales history of the queue files read: status, verify, rebuild",
     "usage: tolvane-cli history status|verify|rebuild\n"
     "The sales history C:\\Report\\SalesHistory.db keeps what each queue file sold, so\n"
     "that a report reads only the files it has not seen (and today's, still growing).\n"
     "  status            where it is, its size, and per queue directory its files and dates\n"
     "  verify            reads every recorded file again and names those whose sales differ\n"
     "                    from the record; exit status 3 when one would have given a wrong\n"
     "                    figure\n"
     "  rebuild           empties it and records again every file it held\n",
     {}},
    {"chain", "the head office: every store's sales and sheets in one database",
     "usage: tolvane-cli chain sync --stores FILE --db TARGET\n"
     "       tolvane-cli chain recap START STOP --db TARGET [--stores LIST] [--by-store] [--days]\n"
     "                         [--compare previous|year] [--output FILE|-] [--pdf FILE]\n"
     "       tolvane-cli chain variance --week DATE --db TARGET [--stores LIST]\n"
     "                         [--output FILE|-] [--pdf FILE]\n"
     "The head office's database of every store of a chain. sync reads, for each store of the\n"
     "stores file FILE (a header line Store,PosServer,BackOffice, then one line per store: its\n"
     "number, its POS server and its back-office computer), the queue files that are new or\n"
     "changed since the last sync (\\\\SERVER\\C\\BDrive\\), the sales definitions\n"
     "(\\\\SERVER\\C\\POS\\), the saved work sheets (\\\\NAME\\C\\Store\\WS\\) and the recipe map\n"
     "(\\\\NAME\\C\\POS\\) into the database, each file's rows in one transaction with its\n"
     "stamp, and tells each store's outcome on a line. A store that cannot be reached is named\n"
     "and skipped. Exit status 3 unless every store was synced.\n"
     "recap is the Daily Sales Recap of every store together (Product,PLU,Description,Sold,\n"
     "Units,TlUnitsSold,): the rows of the first store's sales definitions, each figure the sum\n"
     "of the stores' own recaps; the days a store has no queue file for, and the PLUs whose\n"
     "description differs between stores, go to standard error. variance is the week's usage\n"
     "and variance of every store's items, largest variance first. Both write CSV to standard\n"
     "output unless --output or --pdf names a file.\n"
     "  --stores FILE     (sync) the stores file\n"
     "  --stores LIST     (recap, variance) these stores only, \"12,7,30\"; the first gives the\n"
     "                    recap's rows (default: every store of the database)\n"
     "  --db TARGET       a postgresql:// URI (a libpq connection string) or an SQLite file\n"
     "  --by-store        a Sold column per store, titled by its number\n"
     "  --days            a column per date of the range\n"
     "  --compare previous|year  PrevSold,Change,PrevTlUnits,TlChange, against the days just\n"
     "                    before or the same dates a year earlier\n"
     "  --week DATE       a date of the Sunday-to-Saturday week\n"
     "  --output FILE|-   the CSV file (- standard output)\n"
     "  --pdf FILE        print the report through tabulo into the PDF file FILE\n",
     kChainValues},
};

}  // namespace

// A view over the static table, so it stays valid for the whole run.
std::span<const CliCommandHelp> CliCommands() {
    return kCommands;
}

// Exact, case-sensitive name match by linear search; nullptr for an unknown command.
const CliCommandHelp* FindCliCommand(std::string_view name) {
    for (const CliCommandHelp& command : kCommands) {
        if (command.name == name) {
            return &command;
        }
    }
    return nullptr;
}

// The general usage: the fixed lines, one line per command with its summary, then the notes on
// dates, paths and exit statuses.
std::string CliUsage() {
    std::string text =
        "usage: tolvane-cli COMMAND [ARGUMENT...]\n"
        "       tolvane-cli COMMAND --help\n"
        "       tolvane-cli --version\n"
        "Commands:\n";
    for (const CliCommandHelp& command : kCommands) {
        text += "  ";
        text += command.name;
        // The summaries line up after the longest name.
        text.append(std::max<std::size_t>(11, command.name.size() + 1) - command.name.size(), ' ');
        text += command.summary;
        text += '\n';
    }
    text +=
        "Dates are YYYY-MM-DD. Paths of Tolvane (C:\\POS\\...) map onto this host as in Tolvane:\n"
        "drive C: is $TOLVANE_DRIVE_C, \\\\SERVER\\SHARE is under $TOLVANE_UNC_ROOT.\n"
        "Exit status: 0 done, 1 not found, 2 usage error, 3 failure, 130 cancelled by Ctrl-C.\n";
    return text;
}

// Scans the arguments that follow the command name, in order.
bool AsksForHelp(const CliCommandHelp& command, std::span<const std::string> arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // After "--" every argument is positional, so a later "--help" is data, not a request.
        if (argument == "--") {
            return false;
        }
        // Both spellings count anywhere before "--" unless they were consumed as an option's
        // value.
        if (argument == "--help" || argument == "-h") {
            return true;
        }
        // Skips the value of a value-taking option. For "--find --help", i moves past "--help", so
        // it is searched for rather than read as a request.
        if (std::find(command.valueOptions.begin(), command.valueOptions.end(), argument) !=
            command.valueOptions.end()) {
            ++i;
        }
    }
    // No request for help was found: the command runs with these arguments.
    return false;
}

}  // namespace tolvane
