// Command lines: the Windows rules that split the parameter strings handed to the outside
// programs, the program's own two words (the POS server and the store identifier), and the
// arguments and texts of tolvane-cli.
//
// Input: a command line.
//
// Properties: any split arguments, quoted back by the Windows rules, split into the same
// arguments; the server word holds no white space and its root directory maps under the UNC root;
// the store identifier is one word of at most 31 characters, and when it passes as a plain
// file name it names an entry of the current directory and nothing above it; tolvane-cli's
// options are sorted as declared, and a date or key it takes writes back as it was given.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/reports_dlg.h"
#include "cli/cli_arguments.h"
#include "framework/headless_backend.h"
#include "fuzz_support.h"
#include "host/command_line_words.h"
#include "host/paths.h"
#include "host/process.h"
#include "host/system.h"
#include "worksheet/sheet_table.h"

namespace tolvane {
namespace {

// One argument quoted so that the Windows rules give it back: bare when it holds no blank,
// tab or quote (backslashes are then literal), else in quotes, with each run of backslashes
// doubled where a quote follows it, the closing quote included.
std::string Quote(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) {
        return argument;
    }
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            quoted.append(2 * backslashes + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        quoted += c;
        backslashes = 0;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

void CheckSplit(std::string_view line) {
    std::vector<std::string> arguments = SplitCommandLine(line);
    std::string joined;
    for (const std::string& argument : arguments) {
        joined += (joined.empty() ? "" : " ") + Quote(argument);
    }
    FUZZ_CHECK(SplitCommandLine(joined) == arguments,
               "the quoted arguments split otherwise: " + joined);
}

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

void CheckServer(const std::string& line) {
    ScopedHeadlessBackend ui;
    SetComputerNameSource([] { return std::optional<std::string>("STORE7"); });
    CReportsDlg dialog;
    const bool local = dialog.ResolveServer(line);
    SetComputerNameSource({});
    const std::string& server = dialog.Store().serverName;
    for (char c : server) {
        // The store identifier is read from the same words: a blank inside the server name
        // would make the two readings disagree.
        FUZZ_CHECK(!IsCommandLineSpace(c), "server \"" + server + "\"");
    }
    const std::string& root = dialog.Store().rootDirectory;
    if (local) {
        FUZZ_CHECK(root == "C:\\", "a local root of " + root);
        return;
    }
    FUZZ_CHECK(root == "\\\\" + server + "\\C\\", "root " + root);
    const std::string host = HostPath(root);
    FUZZ_CHECK(fuzz::IsWithin(host, UncRoot()), "server root outside the UNC root: " + host);
}

void CheckStoreId(const std::string& line) {
    const std::string id = StoreIdFromCommandLine(line);
    FUZZ_CHECK(id.size() <= kMaxStoreIdLength, "store identifier of " + std::to_string(id.size()));
    for (char c : id) {
        FUZZ_CHECK(!std::isspace(static_cast<unsigned char>(c)), "a blank in the store identifier");
    }
    if (!IsPlainFileName(id)) {
        return;
    }
    const std::string directory = HostPath("C:\\POS");
    const std::string entry = HostPath("C:\\POS\\" + id);
    FUZZ_CHECK(StartsWith(entry, directory + "/"), "\"" + id + "\" maps to " + entry);
    const std::string name = entry.substr(directory.size() + 1);
    FUZZ_CHECK(!name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos,
               "\"" + id + "\" maps to " + entry);
}

void CheckCliArguments(const std::vector<std::string>& arguments) {
    static constexpr OptionSpec kOptions[] = {
        {"--output", true}, {"--date", true}, {"--store", true}, {"--hex", false}};
    ParsedArguments parsed;
    std::string error;
    if (!ParseArguments(arguments, kOptions, &parsed, &error)) {
        FUZZ_CHECK(!error.empty(), "a refused command line without a message");
        return;
    }
    FUZZ_CHECK(
        parsed.positionals.size() + parsed.values.size() + parsed.flags.size() <= arguments.size(),
        "more options and positionals than arguments");
    for (const auto& [name, value] : parsed.values) {
        FUZZ_CHECK(name == "--output" || name == "--date" || name == "--store",
                   "a value for " + name);
    }
    for (const std::string& flag : parsed.flags) {
        FUZZ_CHECK(flag == "--hex", "the flag " + flag);
    }
    for (const std::string& text : parsed.positionals) {
        Date date;
        if (ParseIsoDate(text, &date)) {
            char written[16];
            std::snprintf(written, sizeof written, "%04d-%02d-%02d", date.year, date.month,
                          date.day);
            FUZZ_CHECK(text == written, "the date " + text + " reads as " + written);
        }
        std::string bytes;
        if (ParseHexBytes(text, &bytes)) {
            std::string lower = text;
            for (char& c : lower) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            FUZZ_CHECK(HexBytes(bytes) == lower, "the key " + text + " reads otherwise");
        }
    }
}

}  // namespace
}  // namespace tolvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvane;
    fuzz::Drive();  // the drive C: and UNC root that the paths map onto
    std::string_view line = fuzz::Bytes(data, size);
    CheckSplit(line);
    // Neither system lets the program's own command line hold a zero byte.
    std::string words(line);
    std::erase(words, '\0');
    CheckServer(words);
    CheckStoreId(words);
    CheckCliArguments(SplitCommandLine(line));
    return 0;
}
