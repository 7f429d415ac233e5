#pragma once
// What tolvane-cli says of itself: the list of its commands, each command's usage, and whether
// a command line asks for that usage (COMMAND --help or COMMAND -h).
#include <span>
#include <string>
#include <string_view>

namespace tolvane {

struct CliCommandHelp {
    std::string_view name;     // "recap"
    std::string_view summary;  // one line for the list of commands
    std::string_view usage;    // the whole usage text, ending in a line feed
    // The command's options that take a value: an argument after one of them is that value,
    // never a request for help ("--find -h" looks for the text "-h").
    std::span<const std::string_view> valueOptions;
};

// Every command, in the order the list shows them.
std::span<const CliCommandHelp> CliCommands();

// The command of that name, or none.
const CliCommandHelp* FindCliCommand(std::string_view name);

// The program's usage: how a command is given, then the commands one a line, the dates, paths
// and exit statuses that all share.
std::string CliUsage();

// True when the arguments after the command hold --help or -h as an option: before a "--"
// that ends the options, and not as the value of one of the command's options.
bool AsksForHelp(const CliCommandHelp& command, std::span<const std::string> arguments);

}  // namespace tolvane
