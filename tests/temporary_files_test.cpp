#include "host/temporary_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/file_system.h"
#include "host/paths.h"
#include "host/process.h"
#include "host/text_file.h"
#include "support/built_tools.h"
#include "support/temp_drive.h"

namespace tolvane {
namespace {

using ::testing::UnorderedElementsAreArray;

TEST(TemporaryFilesTest, OnlyNamesOfSavesGiveTheirProcess) {
    struct Case {
        const char* name;
        std::optional<std::uint32_t> pid;
    } kCases[] = {
        {"WS123409.csv.~tv1234-0", 1234},
        {"Recap.csv.~tv1-99", 1},
        {"a.~tv4294967295-4294967295", 4294967295u},
        {"a.~tv1-2.~tv55-3", 55},  // the last marker counts
        {"a.~tv4294967296-1", std::nullopt},
        {"a.~tv1-4294967296", std::nullopt},
        {"a.~tv12345678901-1", std::nullopt},
        {".~tv1234-0", std::nullopt},  // no name before it
        {"a.~tv1234", std::nullopt},
        {"a.~tv1234-", std::nullopt},
        {"a.~tv-1", std::nullopt},
        {"a.~tv12x4-1", std::nullopt},
        {"a.~tv+12-1", std::nullopt},
        {"a.~tv1234-1.bak", std::nullopt},
        {"a.~tv01234-1", std::nullopt},
        {"a.~tv1234-01", std::nullopt},
        {"a.~tv0-1", std::nullopt},
        {"a.~TV1234-1", std::nullopt},
        {"a.tv1234-1", std::nullopt},
        {"WS.csv", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& test : kCases) {
        EXPECT_EQ(TemporaryFileProcess(test.name), test.pid) << test.name;
    }
    // The names this process makes are its own, and no two are alike.
    std::string first = NextTemporaryPath("/srv/c/Store/WS/WS123409.csv");
    std::string second = NextTemporaryPath("/srv/c/Store/WS/WS123409.csv");
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind("/srv/c/Store/WS/WS123409.csv.~tv", 0), 0u) << first;
    EXPECT_EQ(TemporaryFileProcess(first.substr(first.rfind('/') + 1)), CurrentProcessId());
}

TEST(TemporaryFilesTest, StaleOnlyWhenItsWriterIsGoneAndItIsQuiet) {
    struct Case {
        WriterState writer;
        std::int64_t age;
        bool stale;
    } kCases[] = {
        {WriterState::kRuns, 0, false},       {WriterState::kRuns, 365 * 24 * 3600, false},
        {WriterState::kGone, 0, false},  // a computer sharing the folder may still write it
        {WriterState::kGone, 59, false},      {WriterState::kGone, 60, true},
        {WriterState::kGone, -3600, false},  // written "later" by a computer whose clock is ahead
        {WriterState::kUnknown, 3600, false}, {WriterState::kUnknown, 12 * 3600, true},
    };
    for (const Case& test : kCases) {
        EXPECT_EQ(IsStaleTemporaryFile(test.writer, test.age), test.stale)
            << static_cast<int>(test.writer) << " " << test.age;
    }
}

#ifdef _WIN32

// The process id that the test child records: on Windows a process is started, never forked.
long StartedChildId(const std::string& parameters, std::unique_ptr<Process>* process) {
    const std::string record = MakeTemporaryDirectory("tolvane-pid-") + "\\pid";
    if (!ShellStart(TestProgramPath("tolvane_test_child"), "record=" + record + " " + parameters,
                    "", process)
             .ok()) {
        return 0;
    }
    std::string bytes;
    for (int i = 0; i < 1000 && !ReadFileBytes(record, &bytes); ++i) {
        Sleep(10);
    }
    std::filesystem::remove_all(std::filesystem::path(record).parent_path());
    const std::size_t line = bytes.find('\n');
    return line == std::string::npos ? 0 : std::atol(bytes.c_str() + line + 1);
}

// The id of a process that has ended: a child that exits at once, waited for.
long EndedProcessId() {
    std::unique_ptr<Process> child;
    const long pid = StartedChildId("", &child);
    int exitCode = 0;
    return child && WaitForProcess(*child, 10000, &exitCode) == WaitResult::kEnded ? pid : 0;
}

// A child process that runs until this object ends.
class RunningChild {
  public:
    RunningChild() : m_pid(StartedChildId("sleep=60000", &m_process)) {}
    ~RunningChild() {
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(m_pid))) {
            TerminateProcess(process, 1);
            CloseHandle(process);
        }
        int exitCode = 0;
        if (m_process) {
            WaitForProcess(*m_process, 10000, &exitCode);
        }
    }
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;
    long pid() const { return m_pid; }

  private:
    std::unique_ptr<Process> m_process;
    long m_pid;
};

// Sets when a file or directory was last written.
bool SetAge(const std::string& hostPath, int seconds) {
    HANDLE file = CreateFileA(hostPath.c_str(), FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER ticks;
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    ticks.QuadPart -= static_cast<ULONGLONG>(seconds) * 10000000;  // 100-nanosecond ticks
    FILETIME then = {ticks.LowPart, ticks.HighPart};
    const bool ok = SetFileTime(file, nullptr, nullptr, &then) != FALSE;
    CloseHandle(file);
    return ok;
}

#else

// The id of a process that has ended: a child that exits at once, waited for.
pid_t EndedProcessId() {
    pid_t pid = fork();
    if (pid == 0) {
        _exit(0);
    }
    waitpid(pid, nullptr, 0);
    return pid;
}

// A child process that runs until this object ends.
class RunningChild {
  public:
    RunningChild() : m_pid(fork()) {
        if (m_pid == 0) {
            for (;;) {
                pause();
            }
        }
    }
    ~RunningChild() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;
    pid_t pid() const { return m_pid; }

  private:
    pid_t m_pid;
};

// Sets when a file (a link itself, not what it points to) was last written.
bool SetAge(const std::string& hostPath, int seconds) {
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    return utimensat(AT_FDCWD, hostPath.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

#endif

TEST(TemporaryFilesTest, ASaveRemovesOnlyTheFilesOfEndedSaves) {
    const std::string dead = std::to_string(EndedProcessId());
    ASSERT_NE(dead, "0");
    RunningChild live;
    ASSERT_GT(live.pid(), 0);
    const std::string own = std::to_string(CurrentProcessId());
    constexpr int kHours = 3600 * 2;

    struct Save {
        const char* name;
        bool (*run)();
    } kSaves[] = {
        {"text file",
         [] {
             TextFileWriter writer;
             if (!writer.Open("C:\\Store\\WS\\WS123409.csv")) {
                 return false;
             }
             writer.WriteLine("new");
             return writer.Commit();
         }},
        {"copy",
         [] { return CopyFileTo("C:\\POS\\WS.csv", "C:\\Store\\WS\\WS123409.csv", false); }},
    };
    for (const Save& save : kSaves) {
        SCOPED_TRACE(save.name);
        TempDrive drive;
        ASSERT_TRUE(drive.WriteFile("C:\\POS\\WS.csv", "item list"));
        const std::string ws = HostPath("C:\\Store\\WS") + kHostSeparator;
        struct Entry {
            std::string name;
            int age;
            bool removed;
        } kEntries[] = {
            // Left by saves that were killed.
            {"WS123409.csv.~tv" + dead + "-0", kHours, true},
            {"WS123408.csv.~tv" + dead + "-7", 120, true},
            // Just written: perhaps by a computer that shares the folder.
            {"WS123407.csv.~tv" + dead + "-1", 0, false},
            // Of running processes, this one included.
            {"WS123409.csv.~tv" + std::to_string(live.pid()) + "-2", kHours, false},
            {"WS123409.csv.~tv" + own + "-999999", kHours, false},
            // Not of that pattern.
            {"WS123409.csv.~tv" + dead, kHours, false},
            {"WS123409.csv.~tv" + dead + "-1.bak", kHours, false},
            {".~tv" + dead + "-1", kHours, false},
            {"WS123409.csv", kHours, false},
            {"notes.txt", kHours, false},
        };
        std::vector<std::string> expected;
        for (const Entry& entry : kEntries) {
            ASSERT_TRUE(drive.WriteFile("C:\\Store\\WS\\" + entry.name, "x"));
            ASSERT_TRUE(SetAge(ws + entry.name, entry.age)) << entry.name;
            if (!entry.removed) {
                expected.push_back(entry.name);
            }
        }
        // A directory and a link of that pattern, and a file of it in another directory.
        const std::string directory = "old.~tv" + dead + "-1";
        ASSERT_TRUE(drive.MakeDirectories("C:\\Store\\WS\\" + directory));
        ASSERT_TRUE(drive.WriteFile("C:\\Store\\WS.csv.~tv" + dead + "-1", "x"));
        for (const std::string& name :
             {ws + directory, HostPath("C:\\Store\\WS.csv.~tv" + dead + "-1")}) {
            ASSERT_TRUE(SetAge(name, kHours)) << name;
        }
        expected.push_back(directory);
#ifndef _WIN32  // a link on Windows needs a privilege that a test does not have
        const std::string link = "link.~tv" + dead + "-1";
        ASSERT_EQ(symlink("notes.txt", (ws + link).c_str()), 0);
        ASSERT_TRUE(SetAge(ws + link, kHours));
        expected.push_back(link);
#endif

        ASSERT_TRUE(save.run());

        EXPECT_THAT(ListDirectory("C:\\Store\\WS\\*"), UnorderedElementsAreArray(expected));
        EXPECT_TRUE(drive.Exists("C:\\Store\\WS.csv.~tv" + dead + "-1"));
    }
}

}  // namespace
}  // namespace tolvane
