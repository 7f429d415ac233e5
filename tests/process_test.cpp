#include "host/process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/file_system.h"
#include "host/paths.h"
#include "support/built_tools.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"

namespace tolvane {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

const std::string kChild = TestProgramPath("tolvane_test_child");

TEST(SplitCommandLineTest, FollowsTheWindowsRuntime) {
    struct Case {
        const char* line;
        std::vector<std::string> arguments;
    } kCases[] = {
        {"", {}},
        {" \t ", {}},
        {"a b\tc", {"a", "b", "c"}},
        {"  a   b  ", {"a", "b"}},
        {"\"a b\" c", {"a b", "c"}},
        {"a\"b c\"d e", {"ab cd", "e"}},
        {"\"\"", {""}},
        {"\"\" \"\" x", {"", "", "x"}},
        {"a \"\"", {"a", ""}},
        {"\"a\"\"b\"", {"a\"b"}},
        {"\"a\"\"\"", {"a\""}},
        {"\"\"\"\"", {"\""}},
        {"a\"\"b", {"ab"}},
        {"\"unterminated arg", {"unterminated arg"}},
        {"a\\\\b", {"a\\\\b"}},
        {"a\\\"b", {"a\"b"}},
        {"a\\\\\"b c\"", {"a\\b c"}},
        {"a\\\\\\\"b", {"a\\\"b"}},
        {"\"C:\\Store\\\"", {"C:\\Store\""}},
        {"\"C:\\Store\\\\\" x", {"C:\\Store\\", "x"}},
        {"C:\\Store\\", {"C:\\Store\\"}},
        {"trailing\\", {"trailing\\"}},
        {"\"tab\tinside\"", {"tab\tinside"}},
        {"C:\\Store\\WS\\WS123409.csv \"   Manager's Daily Control Record\" "
         "\"C:\\Store\\WS\\WS123409.csv\"\"Thursday, March 05, 2009             Location# 1234\"",
         {"C:\\Store\\WS\\WS123409.csv", "   Manager's Daily Control Record",
          "C:\\Store\\WS\\WS123409.csv\"Thursday, March 05, 2009             Location# 1234"}},
    };
    for (const Case& test : kCases) {
        EXPECT_THAT(SplitCommandLine(test.line), ElementsAreArray(test.arguments)) << test.line;
    }
}

// What the child recorded: its working directory, its process id and its arguments.
struct Record {
    std::string directory;
    long pid = 0;
    std::vector<std::string> arguments;
};

bool ReadRecord(const std::string& hostPath, Record* record) {
    std::string bytes;
    if (!ReadFileBytes(hostPath, &bytes)) {
        return false;
    }
    std::istringstream in(bytes);
    std::string pid;
    if (!std::getline(in, record->directory) || !std::getline(in, pid)) {
        return false;
    }
    record->pid = std::stol(pid);
    record->arguments.clear();
    for (std::string line; std::getline(in, line);) {
        record->arguments.push_back(line);
    }
    return true;
}

#ifndef _WIN32
// Polls for a record written by a program that nobody waits for.
bool AwaitRecord(const std::string& hostPath, Record* record) {
    for (int i = 0; i < 500; ++i) {
        if (ReadRecord(hostPath, record)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}
#endif

class ShellStartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_drive.MakeDirectories("C:\\report"));
        ASSERT_TRUE(m_drive.MakeDirectories("C:\\POS"));
        // On drive C:, whose host paths every host takes as they are.
        m_strRecord = HostPath("C:\\record.txt");
    }

    // Places a copy of the child program at a Windows path.
    void InstallChild(std::string_view windowsPath) {
        ASSERT_TRUE(CopyFileTo(kChild, windowsPath, false)) << windowsPath;
    }

    Status StartAndWait(std::string_view file, std::string_view parameters,
                        std::string_view directory, int* exitCode) {
        std::unique_ptr<Process> process;
        Status result = ShellStart(file, parameters, directory, &process);
        if (result.ok()) {
            EXPECT_NE(process, nullptr);
            EXPECT_EQ(WaitForProcess(*process, 10000, exitCode), WaitResult::kEnded);
        } else {
            EXPECT_EQ(process, nullptr);
        }
        return result;
    }

    TempDrive m_drive;
    std::string m_strRecord;
};

TEST_F(ShellStartTest, PassesSplitArgumentsAndRunsInTheWorkingDirectory) {
    InstallChild("C:\\report\\Tabulo.exe");
    int exitCode = -1;
    std::string parameters = "record=" + m_strRecord +
                             " C:\\Store\\WS\\WS1234.csv \"   Manager's Daily\" \"a\"\"b\" \"\" "
                             "x\\\\\"y z\"";
    ASSERT_TRUE(StartAndWait("c:\\REPORT\\tabulo.EXE", parameters, "c:\\report", &exitCode).ok());
    EXPECT_EQ(exitCode, 0);
    Record record;
    ASSERT_TRUE(ReadRecord(m_strRecord, &record));
    EXPECT_EQ(record.directory, HostPath("C:\\report"));
    EXPECT_THAT(record.arguments, ElementsAre("record=" + m_strRecord, "C:\\Store\\WS\\WS1234.csv",
                                              "   Manager's Daily", "a\"b", "", "x\\y z"));
}

TEST_F(ShellStartTest, FindsTheProgramInTheWorkingDirectoryThenOnPath) {
    const std::string bin = HostPath("C:\\bin");
    ASSERT_TRUE(m_drive.MakeDirectories(bin));
#ifdef _WIN32
    // Windows programs are named with their ".exe", which the shell adds to a bare name.
    InstallChild("C:\\POS\\pagoret.exe");
    InstallChild(bin + "\\childonpath.exe");
    ScopedEnv path("PATH", bin + ";" + GetEnvironmentValue("PATH").value_or(""));
#else
    InstallChild("C:\\POS\\pagoret");
    InstallChild(bin + "/childonpath");
    ScopedEnv path("PATH", bin + ":/usr/bin:/bin");
#endif

    int exitCode = -1;
    // A bare name in the working directory, found without case (and elsewhere without ".exe").
    ASSERT_TRUE(StartAndWait("Pagoret.exe", "exit=2 record=" + m_strRecord, "C:\\POS", &exitCode).ok());
    EXPECT_EQ(exitCode, 2);
    Record record;
    ASSERT_TRUE(ReadRecord(m_strRecord, &record));
    EXPECT_EQ(record.directory, HostPath("C:\\POS"));

    ASSERT_TRUE(StartAndWait("childonpath", "exit=3", "C:\\report", &exitCode).ok());
    EXPECT_EQ(exitCode, 3);
    // An empty working directory keeps the current one.
    ASSERT_TRUE(StartAndWait("childonpath", "exit=4", "", &exitCode).ok());
    EXPECT_EQ(exitCode, 4);
}

TEST_F(ShellStartTest, ReportsWhyAStartFailed) {
    ASSERT_TRUE(m_drive.WriteFile("C:\\report\\plain.exe", "not a program"));
    ASSERT_TRUE(m_drive.WriteFile("C:\\report\\noformat.exe", "not a program either"));
#ifndef _WIN32
    // Executable, but in no format the system runs; plain.exe may not be run at all.
    ASSERT_TRUE(SetExecutable(HostPath("C:\\report\\noformat.exe")));
#endif
    InstallChild("C:\\report\\Tabulo.exe");
    const StatusCode kMissing = StatusCode::kMissing;
    struct Case {
        const char* file;
        const char* directory;
        StatusCode code;
        const char* reason;
    } kCases[] = {
        {"c:\\report\\Missing.exe", "c:\\report", kMissing,
         "the program \"c:\\report\\Missing.exe\" was not found"},
        {"NoSuchProgramAnywhere.exe", "", kMissing,
         "the program \"NoSuchProgramAnywhere.exe\" was not found"},
        {"", "c:\\report", kMissing, "the program \"\" was not found"},
        {"c:\\report\\Tabulo.exe", "c:\\NoDirectory", kMissing,
         "the folder \"c:\\NoDirectory\" was not found"},
        {"c:\\report\\Tabulo.exe", "c:\\report\\plain.exe", kMissing,
         "the folder \"c:\\report\\plain.exe\" was not found"},
#ifdef _WIN32
        // A file named .exe is always one to run: it is in no format the system runs.
        {"c:\\report\\plain.exe", "c:\\report", StatusCode::kDamaged,
         "the program \"c:\\report\\plain.exe\" is not a program this system can run"},
#else
        {"c:\\report\\plain.exe", "c:\\report", StatusCode::kIoError,
         "the program \"c:\\report\\plain.exe\" may not be run"},
#endif
        {"c:\\report\\noformat.exe", "c:\\report", StatusCode::kDamaged,
         "the program \"c:\\report\\noformat.exe\" is not a program this system can run"},
    };
    for (const Case& test : kCases) {
        std::unique_ptr<Process> process;
        Status status = ShellStart(test.file, "", test.directory, &process);
        EXPECT_EQ(status.code(), test.code) << test.file;
        EXPECT_EQ(status.reason(), test.reason);
        EXPECT_EQ(process, nullptr);
        status = ShellStart(test.file, "", test.directory);
        EXPECT_EQ(status.code(), test.code) << test.file;
        EXPECT_EQ(status.reason(), test.reason);
    }
}

TEST_F(ShellStartTest, WaitGivesExitCodesAndHonoursTheTimeLimit) {
    InstallChild("C:\\report\\Tabulo.exe");
    for (int code : {0, 1, 2, 255}) {
        int exitCode = -1;
        ASSERT_TRUE(StartAndWait("C:\\report\\Tabulo.exe", "exit=" + std::to_string(code), "", &exitCode).ok());
        EXPECT_EQ(exitCode, code);
    }

    std::unique_ptr<Process> process;
    ASSERT_TRUE(ShellStart("C:\\report\\Tabulo.exe", "sleep=600 exit=7", "", &process).ok());
    auto start = std::chrono::steady_clock::now();
    int exitCode = -1;
    EXPECT_EQ(WaitForProcess(*process, 50, &exitCode), WaitResult::kTimedOut);
    EXPECT_EQ(WaitForProcess(*process, 0, &exitCode), WaitResult::kTimedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(WaitForProcess(*process, -1, &exitCode), WaitResult::kEnded);
    EXPECT_EQ(exitCode, 7);
    exitCode = -1;
    EXPECT_EQ(WaitForProcess(*process, 0, &exitCode), WaitResult::kEnded);
    EXPECT_EQ(exitCode, 7);
}

#ifndef _WIN32
// True once the process is gone for good: ended and its status collected, by whoever.
bool Gone(pid_t pid) {
    return kill(pid, 0) != 0 && errno == ESRCH;
}

bool AwaitGone(pid_t pid) {
    for (int i = 0; i < 500; ++i) {
        if (Gone(pid)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The children of this process that have ended but whose status nobody collected.
std::vector<pid_t> OurZombies() {
    std::vector<pid_t> zombies;
    const std::string self = std::to_string(getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        if (!std::getline(in, stat)) {
            continue;
        }
        // "pid (name) state ppid ...": the name may hold blanks and parentheses.
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream fields(stat.substr(close + 1));
        std::string state;
        std::string parent;
        if (fields >> state >> parent && state == "Z" && parent == self) {
            zombies.push_back(static_cast<pid_t>(std::stol(stat)));
        }
    }
    return zombies;
}

// Makes this process adopt the orphans of its descendants while it lives, as the first
// process of a container does; such a process collects no status it was not waiting for.
class ScopedSubreaper {
  public:
    ScopedSubreaper() {
        prctl(PR_GET_CHILD_SUBREAPER, &m_nPrevious);
        prctl(PR_SET_CHILD_SUBREAPER, 1);
    }
    ~ScopedSubreaper() { prctl(PR_SET_CHILD_SUBREAPER, m_nPrevious); }

  private:
    int m_nPrevious = 0;
};

#endif

TEST_F(ShellStartTest, ProgramsNobodyWaitsForLeaveNoZombie) {
#ifdef _WIN32
    GTEST_SKIP() << kWhyNoZombies;
#else
    ScopedSubreaper adopter;
    InstallChild("C:\\report\\Tabulo.exe");
    // Started as Print starts the printing program: without a handle. It ends at once.
    ASSERT_TRUE(ShellStart("C:\\report\\Tabulo.exe", "record=" + m_strRecord, "C:\\POS").ok());
    Record record;
    ASSERT_TRUE(AwaitRecord(m_strRecord, &record));
    EXPECT_EQ(record.directory, HostPath("C:\\POS"));
    EXPECT_TRUE(AwaitGone(record.pid));

    // A program that runs on after the start is collected when it ends.
    std::string second = m_drive.Root() + "/second.txt";
    ASSERT_TRUE(ShellStart("C:\\report\\Tabulo.exe", "record=" + second + " sleep=100", "").ok());
    ASSERT_TRUE(AwaitRecord(second, &record));
    EXPECT_TRUE(AwaitGone(record.pid));

    // With a handle dropped while the program runs, its status is still collected.
    std::string third = m_drive.Root() + "/third.txt";
    {
        std::unique_ptr<Process> process;
        ASSERT_TRUE(ShellStart("C:\\report\\Tabulo.exe", "record=" + third + " sleep=500", "", &process).ok());
        ASSERT_TRUE(AwaitRecord(third, &record));
        EXPECT_FALSE(Gone(record.pid));
    }
    EXPECT_TRUE(AwaitGone(record.pid));
    EXPECT_THAT(OurZombies(), ::testing::IsEmpty());
#endif
}

}  // namespace
}  // namespace tolvane
