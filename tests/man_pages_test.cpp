// The manual pages as the build makes and installs them: each renders without a warning, has
// the sections a reader looks for, and names every option that its program's usage names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "tabulo/tabulo_options.h"
#include "tolvane_version.h"

namespace tolvane {
namespace {

const std::string kBuild = TOLVANE_BINARY_DIR;
const std::string kSource = TOLVANE_SOURCE_DIR;

struct Page {
    std::string name;     // the program
    std::string program;  // under the build directory
    std::string source;   // the page's source, under the source directory
};

const std::vector<Page> kPages = {
    {"tolvane", "ui/tolvane", "ui/tolvane.1.in"},
    {"tabulo", "tools/tabulo/tabulo", "tools/tabulo/tabulo.1.in"},
    {"pagoret", "tools/pagoret/pagoret", "tools/pagoret/pagoret.1.in"},
    {"tolvane-cli", "tools/cli/tolvane-cli", "tools/cli/tolvane-cli.1.in"},
    {"tolvane-demo", "tools/demo/tolvane-demo", "tools/demo/tolvane-demo.1.in"},
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The long options a text names ("--server", "--help-doc").
std::set<std::string> LongOptions(const std::string& text) {
    std::set<std::string> options;
    static const std::regex kOption("--[a-z][a-z-]*[a-z]");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kOption);
         it != std::sregex_iterator(); ++it) {
        options.insert(it->str());
    }
    return options;
}

class ManPagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
#ifdef _WIN32
        GTEST_SKIP() << "manual pages are made for the Linux install only";
#endif
        if (!ProgramOnPath("man")) {
            GTEST_SKIP() << "man (man-db) is not installed";
        }
    }
};

TEST_F(ManPagesTest, EachInstalledPageRendersWithoutWarningAndHasItsSections) {
    int rendered = 0;
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.name);
        if (!std::filesystem::exists(kBuild + "/" + page.program)) {
            continue;  // the Qt programs are not built without Qt, nor their pages
        }
        // The gzipped page, as it is installed.
        const std::string file = kBuild + "/packaging/man/" + page.name + ".1.gz";
        ASSERT_TRUE(std::filesystem::exists(file));
        const ProgramRun run = RunProgram("man", {"--warnings", "-l", file},
                                          {{"MANWIDTH", "80"},
                                           {"MAN_KEEP_FORMATTING", std::nullopt},
                                           {"LC_ALL", "C.UTF-8"},
                                           {"MANPAGER", "cat"},
                                           {"PAGER", "cat"}});
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        // man marks bold by overstriking when its output is no terminal.
        std::string text = std::regex_replace(run.out, std::regex(".\b"), "");
        for (const char* heading : {"NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "ENVIRONMENT",
                                    "FILES", "SEE ALSO", "TOLVANE_DRIVE_C", "TOLVANE_UNC_ROOT"}) {
            EXPECT_NE(text.find(heading), std::string::npos) << heading;
        }
        EXPECT_NE(text.find("Tolvane " TOLVANE_VERSION), std::string::npos);
        // whatis and apropos read the NAME line: the program, then what it does.
        EXPECT_NE(text.find("\n       " + page.name + " - "), std::string::npos) << text;
        ++rendered;
    }
    // tolvane-cli and tolvane-demo are always built.
    EXPECT_GE(rendered, 2);
}

TEST_F(ManPagesTest, EachPageNamesEveryOptionOfItsProgramsUsage) {
    // Each program's own usage text, as it prints it.
    const std::vector<EnvChange> headless = {{"QT_QPA_PLATFORM", "offscreen"}};
    auto usage = [&](const std::string& program, const std::vector<std::string>& arguments,
                     bool onError) {
        const ProgramRun run = RunProgram(kBuild + "/" + program, arguments, headless);
        if (!onError) {
            return run.out;
        }
        // The usage after the message that names the bad argument.
        const std::size_t start = run.err.find("Usage:");
        return start == std::string::npos ? std::string() : run.err.substr(start);
    };
    struct Usage {
        std::string name;
        std::string text;
    };
    std::vector<Usage> usages = {{"tabulo", TabuloUsage()}};
    if (std::filesystem::exists(kBuild + "/tools/pagoret/pagoret")) {
        // pagoret has no --help: it prints its usage after a bad argument.
        usages.push_back({"pagoret", usage("tools/pagoret/pagoret", {"--no-such-switch"}, true)});
    }
    usages.push_back({"tolvane-demo", usage("tools/demo/tolvane-demo", {"--help"}, false)});
    std::string cli = usage("tools/cli/tolvane-cli", {"--help"}, false);
    for (const char* command : {"recap", "store", "keyfile", "worksheet", "usage", "chain"}) {
        cli += usage("tools/cli/tolvane-cli", {command, "--help"}, false);
    }
    usages.push_back({"tolvane-cli", cli});

    for (const Usage& u : usages) {
        SCOPED_TRACE(u.name);
        const std::set<std::string> options = LongOptions(u.text);
        EXPECT_FALSE(options.empty()) << u.text;
        std::string source;
        for (const Page& page : kPages) {
            if (page.name == u.name) {
                source = ReadText(kSource + "/" + page.source);
            }
        }
        // In the page's source a hyphen is written "\-".
        source = std::regex_replace(source, std::regex(R"(\\-)"), "-");
        for (const std::string& option : options) {
            EXPECT_NE(source.find(option), std::string::npos) << option;
        }
    }
}

}  // namespace
}  // namespace tolvane
