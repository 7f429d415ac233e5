// tolvane-cli: the reports of Tolvane and its keyed files from a script or a scheduled job.
// It uses the program's drive mapping (TOLVANE_DRIVE_C, TOLVANE_UNC_ROOT) and the library
// functions its dialogs call, opening no dialog, so a batch recap is byte for byte the recap of
// the main dialog.
//
// Exit status: 0 success, 1 not found, 2 usage error, 3 any other failure; every error is
// explained on standard error.
#include <cstdio>
#include <exception>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chain_commands.h"
#include "cli_arguments.h"
#include "cli_help.h"
#include "framework/backend.h"
#include "host/terminal.h"
#include "keyfile_commands.h"
#include "report_commands.h"
#include "tolvane_version.h"

namespace {

int PrintHelp(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return tolvane::kExitOk;
}

int UnknownCommand(const std::string& command) {
    std::fprintf(stderr, "tolvane-cli: unknown command \"%s\"\n%s", command.c_str(),
                 tolvane::CliUsage().c_str());
    return tolvane::kExitUsage;
}

int Run(const std::vector<std::string>& arguments) {
    using namespace tolvane;
    if (arguments.empty()) {
        std::fprintf(stderr, "tolvane-cli: a command is missing\n%s", CliUsage().c_str());
        return kExitUsage;
    }
    const std::string& command = arguments[0];
    std::span<const std::string> rest = std::span(arguments).subspan(1);
    // COMMAND --help (or -h) among its options, and help COMMAND: that command's usage,
    // whatever else the line holds.
    if (const CliCommandHelp* help = FindCliCommand(command); help && AsksForHelp(*help, rest)) {
        return PrintHelp(help->usage);
    }
    const bool helpWord = command == "--help" || command == "-h" || command == "help";
    if (helpWord && rest.empty()) {
        return PrintHelp(CliUsage());
    }
    if (helpWord && rest.size() == 1) {
        const CliCommandHelp* named = FindCliCommand(rest[0]);
        return named ? PrintHelp(named->usage) : UnknownCommand(rest[0]);
    }
    if (command == "recap") {
        return RunRecapCommand(rest);
    }
    if (command == "store") {
        return RunStoreCommand(rest);
    }
    if (command == "keyfile") {
        return RunKeyfileCommand(rest);
    }
    if (command == "worksheet") {
        return RunWorksheetCommand(rest);
    }
    if (command == "usage") {
        return RunUsageCommand(rest);
    }
    if (command == "history") {
        return RunHistoryCommand(rest);
    }
    if (command == "chain") {
        return RunChainCommand(rest);
    }
    if (command == "--version" && rest.empty()) {
        std::printf("tolvane-cli %s\n", TOLVANE_VERSION);
        return kExitOk;
    }
    return UnknownCommand(command);
}

}  // namespace

int main(int argc, char* argv[]) {
    // The core reports by its results; what is left is running out of memory, which a
    // script hears of as a failure rather than as a crash.
    try {
        if (argc > 0) {
            tolvane::SetAppNameFromPath(argv[0]);
        }
        std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        const int status = Run(arguments);
        if (std::fflush(stdout) != 0) {
            std::fprintf(stderr, "tolvane-cli: cannot write to standard output\n");
            return tolvane::kExitFailure;
        }
        if (status == tolvane::kExitInterrupted) {
            tolvane::EndAsInterrupted();
        }
        return status;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "tolvane-cli: out of memory\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tolvane-cli: %s\n", e.what());
    }
    return tolvane::kExitFailure;
}
