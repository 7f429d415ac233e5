// tolvane-cli's help: the list of commands, and each command's usage asked for with --help or
// -h wherever the command's options stand, run as a process.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/built_tools.h"
#include "support/program_run.h"
#include "support/temp_drive.h"

namespace tolvane {
namespace {

// Runs tolvane-cli as its own process with just these arguments, so every check sees only its exit
// code and its standard output and error.
ProgramRun Cli(const std::vector<std::string>& arguments) {
    return RunProgram(CliPath(), arguments);
}

// The order matters: the top-level help must list the commands exactly in this order. The count is
// used to check that the cases cover every command.
const char* const kCommands[] = {"recap",     "store", "keyfile", "worksheet",
                                 "usage",     "history", "chain"};

TEST(CliHelpTest, EveryCommandPrintsItsUsageOnHelpWhereverItStands) {
    // Its drive C is checked at the end: it must still be empty, showing that asking for help ran
    // no command's work.
    TempDrive drive;
    struct Case {
        std::string command;
        std::vector<std::string> arguments;
    } const kCases[] = {
        {"recap", {"recap", "--help"}},
        {"recap", {"recap", "-h"}},
        {"recap", {"recap", "2009-09-01", "2009-09-07", "--days", "--help"}},
        {"recap", {"recap", "--output", "week.csv", "-h", "2009-09-01"}},
        {"recap", {"help", "recap"}},
        {"store", {"store", "--help"}},
        {"store", {"store", "-h"}},
        {"store", {"--help", "store"}},
        {"keyfile", {"keyfile", "--help"}},
        {"keyfile", {"keyfile", "-h"}},
        {"keyfile", {"keyfile", "walk", "--help"}},
        {"keyfile", {"keyfile", "find", "C:\\POS\\POS-B.xxx", "001600", "-h"}},
        {"worksheet", {"worksheet", "--help"}},
        {"worksheet", {"worksheet", "-h"}},
        {"worksheet", {"worksheet", "--date", "2009-03-05", "--help"}},
        {"usage", {"usage", "--help"}},
        {"usage", {"usage", "-h"}},
        {"usage", {"usage", "--date", "not a date", "-h"}},
        {"history", {"history", "--help"}},
        {"history", {"history", "verify", "-h"}},
        {"chain", {"chain", "--help"}},
        {"chain", {"chain", "sync", "--stores", "stores.csv", "-h"}},
        {"chain", {"help", "chain"}},
    };
    // Keeps the first usage text seen for each command; every later way of asking for the same
    // command must print the identical text.
    std::map<std::string, std::string> usageOf;
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        ProgramRun run = Cli(c.arguments);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        const std::string start = "usage: tolvane-cli " + c.command;
        // An rfind at position 0 is a starts-with test: the output must open with the usage line
        // of this very command.
        EXPECT_EQ(run.out.rfind(start, 0), 0u) << run.out;
        // The command name must end at a space or a line end, so a usage of some longer name that
        // merely starts with it does not pass.
        EXPECT_TRUE(run.out[start.size()] == ' ' || run.out[start.size()] == '\n') << run.out;
        EXPECT_EQ(run.out.back(), '\n');
        // However it was asked for, a command's usage is the same text.
        auto [known, first] = usageOf.emplace(c.command, run.out);
        EXPECT_TRUE(first || known->second == run.out) << run.out;
    }
    // Seven distinct usages mean the cases asked for help with every command in kCommands.
    EXPECT_EQ(usageOf.size(), std::size(kCommands));
    // Nothing was run: the drive is as empty as it was.
    EXPECT_TRUE(std::filesystem::is_empty(drive.DriveC()));
}

TEST(CliHelpTest, HelpAsAnOptionsValueOrAfterTheEndOfOptionsIsNoHelp) {
    TempDrive drive;
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    } const kCases[] = {
        // The text to find, the output file, the store: each is a value, whatever it reads.
        {{"recap", "--find", "-h"}, "START and STOP are missing"},
        {{"recap", "--output", "--help"}, "START and STOP are missing"},
        {{"worksheet", "--store", "--help"}, "--date is missing"},
        {{"usage", "--server", "-h"}, "--date is missing"},
        {{"chain", "sync", "--stores", "-h"}, "--db is missing"},
        // After "--" every argument is positional.
        {{"recap", "--", "--help"}, "STOP is missing"},
        {{"keyfile", "walk", "--", "-h", "x"}, "walk takes INDEX only"},
        {{"help", "frobnicate"}, "unknown command \"frobnicate\""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        ProgramRun run = Cli(c.arguments);
        // Exit status 2 is a usage error. The output stays empty, and the expected message must
        // appear somewhere in standard error.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

// The options a usage text names ("--server", "--before").
std::set<std::string> OptionsNamed(const std::string& text) {
    std::set<std::string> options;
    // Matches "--" followed by a lowercase letter and then letters or dashes. So "--help" is
    // collected too, but a bare "--" is not.
    static const std::regex kOption("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kOption);
         it != std::sregex_iterator(); ++it) {
        options.insert(it->str());
    }
    return options;
}

TEST(CliHelpTest, EveryOptionAUsageNamesIsOneItsCommandTakes) {
    TempDrive drive;
    for (const char* command : kCommands) {
        const std::string usage = Cli({command, "--help"}).out;
        const std::set<std::string> options = OptionsNamed(usage);
        // Only store and history may have a usage that names no option; any other command whose
        // usage names none fails here.
        EXPECT_FALSE(options.empty() && std::string(command) != "store" &&
                     std::string(command) != "history")
            << command;
        for (const std::string& option : options) {
            SCOPED_TRACE(std::string(command) + " " + option);
            std::vector<std::string> arguments = {command};
            // keyfile takes its options under a subcommand, so find is given its two positional
            // arguments before the option.
            if (std::string(command) == "keyfile") {
                arguments = {"keyfile", "find", "i", "k"};
            }
            // The chain options belong to subcommands: --stores and --db go with sync, --week goes
            // with variance, and every other option goes with recap.
            if (std::string(command) == "chain") {
                // Each option to the chain command that takes it.
                arguments = {"chain", option == "--stores" || option == "--db" ? "sync"
                                      : option == "--week"                    ? "variance"
                                                                              : "recap"};
            }
            // The option goes last with no value. A missing-value or other error is accepted, and
            // the test fails only if the parser reports the option as unknown.
            arguments.push_back(option);
            ProgramRun run = Cli(arguments);
            EXPECT_EQ(run.err.find("unknown option"), std::string::npos) << run.err;
        }
    }
}

TEST(CliHelpTest, TopLevelHelpListsEachCommandOnOneLine) {
    // The three spellings must print the same kind of top-level help: exit 0, nothing on standard
    // error, and the COMMAND usage first.
    for (const char* word : {"--help", "-h", "help"}) {
        SCOPED_TRACE(word);
        ProgramRun run = Cli({word});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind("usage: tolvane-cli COMMAND", 0), 0u) << run.out;
        // The command list: two blanks, the command, blanks, a summary.
        std::vector<std::string> listed;
        std::istringstream lines(run.out);
        // A listed line is two spaces, a lowercase command name (captured), at least one space,
        // and a summary starting with a lowercase letter. Lines indented otherwise are not
        // counted.
        static const std::regex kListLine("  ([a-z]+) +[a-z].*");
        std::smatch match;
        for (std::string line; std::getline(lines, line);) {
            if (std::regex_match(line, match, kListLine)) {
                listed.push_back(match[1]);
            }
        }
        // The listed names must equal kCommands in content and order, with no command missing or
        // extra.
        EXPECT_EQ(listed, std::vector<std::string>(std::begin(kCommands), std::end(kCommands)));
        EXPECT_NE(run.out.find("tolvane-cli COMMAND --help"), std::string::npos);
        EXPECT_NE(run.out.find("Exit status: 0 done, 1 not found, 2 usage error, 3 failure, 130 "
                               "cancelled by Ctrl-C."),
                  std::string::npos);
    }
    // After a usage error the same list goes to standard error.
    ProgramRun missing = Cli({});
    // Running with no arguments is a usage error. The whole help text printed by --help must
    // appear inside its standard error.
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find(Cli({"--help"}).out), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace tolvane
