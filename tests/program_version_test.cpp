// Every program answers --version with its name and the project's version, and needs no
// window system or drive to do so.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "tolvane_version.h"

namespace tolvane {
namespace {

TEST(ProgramVersionTest, TheVersionIsThreeNumbers) {
    // std::regex, not GoogleTest's matcher, whose expressions differ between Linux and Windows.
    EXPECT_TRUE(std::regex_match(TOLVANE_VERSION, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")))
        << TOLVANE_VERSION;
}

struct VersionCase {
    const char* name;     // what the program calls itself
    const char* program;  // under the build directory
    std::vector<std::string> arguments;
};

TEST(ProgramVersionTest, EachProgramPrintsItsNameAndVersion) {
    const VersionCase cases[] = {
        {"tolvane", "ui/tolvane", {"--version"}},
        {"tabulo", "tools/tabulo/tabulo", {"--version"}},
        // tabulo takes its switches in any case, as Windows programs do.
        {"tabulo", "tools/tabulo/tabulo", {"--VERSION"}},
        {"pagoret", "tools/pagoret/pagoret", {"--version"}},
        {"tolvane-cli", "tools/cli/tolvane-cli", {"--version"}},
        {"tolvane-demo", "tools/demo/tolvane-demo", {"--version"}},
    };
    // No display and no drive C: the Qt programs must answer before they open a window.
    const std::vector<EnvChange> env = {{"DISPLAY", std::nullopt},
                                        {"WAYLAND_DISPLAY", std::nullopt},
                                        {"QT_QPA_PLATFORM", std::nullopt},
                                        {"TOLVANE_DRIVE_C", "/nonexistent/drive_c"}};
    for (const VersionCase& c : cases) {
        const std::string program = std::string(TOLVANE_BINARY_DIR) + "/" + c.program;
        SCOPED_TRACE(program + " " + c.arguments[0]);
        if (!std::filesystem::exists(program)) {
            // The Qt programs are not built without Qt.
            continue;
        }
        const ProgramRun run = RunProgram(program, c.arguments, env, 30000);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, std::string(c.name) + " " + TOLVANE_VERSION + "\n");
        EXPECT_EQ(run.err, "");
    }
}

TEST(ProgramVersionTest, VersionWithACommandIsAUsageError) {
    // tolvane-cli reads its first word as the command; --version is one only on its own.
    const ProgramRun run = RunProgram(std::string(TOLVANE_BINARY_DIR) + "/tools/cli/tolvane-cli",
                                      {"--version", "store"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace tolvane
