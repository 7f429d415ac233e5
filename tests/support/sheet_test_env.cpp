/*
 * Implements SheetTestEnv. The constructor installs clock, current directory and computer name
 * sources that read the environment's fields each time they are called, and it sets the command
 * line. The destructor clears every one of them. The object also installs the stub program on the
 * temporary drive, polls for files, and builds sheet lines.
 */
#include "support/sheet_test_env.h"

#include "worksheet/sheet_table.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>

#include "framework/backend.h"
#include "host/paths.h"
#include "host/system.h"
#include "support/built_tools.h"

namespace tolvane {

SheetTestEnv::SheetTestEnv() {
    // this is read when the clock is called, so SetToday after construction changes the date the
    // program sees; only the date and hour 10 are set.
    SetClockSource([this] {
        LocalDateTime now;
        now.year = m_today.year;
        now.month = m_today.month;
        now.day = m_today.day;
        now.hour = 10;
        return now;
    });
    SetCurrentDirectorySource([this] { return m_strCurrentDir; });
    SetComputerNameSource([] { return std::optional<std::string>("SERVER"); });
    tolvane::SetCommandLine("SERVER 1234");
}

SheetTestEnv::~SheetTestEnv() {
    // Empty sources are installed, so no lambda that holds this outlives the object.
    SetClockSource({});
    SetCurrentDirectorySource({});
    SetComputerNameSource({});
    tolvane::SetCommandLine("");
}

void SheetTestEnv::SetCommandLine(std::string_view commandLine) {
    tolvane::SetCommandLine(commandLine);
}

bool SheetTestEnv::InstallProgramStub(std::string_view windowsPath) const {
    namespace fs = std::filesystem;
    fs::path target = HostPath(windowsPath);
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    // The error from create_directories is overwritten here; a directory it failed to make shows
    // up as a copy_file error.
    fs::copy_file(TestProgramPath("sheet_program_stub"), target,
                  fs::copy_options::overwrite_existing, error);
    if (error) {
        return false;
    }
    // The mode is replaced, giving the owner all rights and the group read and execute, so the
    // copy can be run.
    fs::permissions(target, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec,
                    fs::perm_options::replace, error);
    return !error;
}

std::string SheetTestEnv::WaitForFile(std::string_view windowsPath, int timeoutMs) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Checks every 10 ms and returns the bytes read when the file is first seen.
    while (std::chrono::steady_clock::now() < deadline) {
        if (drive.Exists(windowsPath)) {
            return drive.ReadFile(windowsPath);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

std::string SheetLine(const std::map<int, std::string>& cells) {
    std::string line;
    // Every column, filled or not, is followed by a comma; keys outside 0 to kSheetColumnCount-1
    // are not written.
    for (int column = 0; column < kSheetColumnCount; ++column) {
        auto found = cells.find(column);
        if (found != cells.end()) {
            line += found->second;
        }
        line += ',';
    }
    return line + "\r\n";
}

}  // namespace tolvane
