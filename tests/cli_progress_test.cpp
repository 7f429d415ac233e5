// tolvane-cli's reading of queue files at a terminal: "Reading queue files N of M" written over
// in place on standard error, and nothing of it anywhere else; Ctrl-C stops the reading with
// nothing written and the program ends as Ctrl-C ends one. Run as a process on a pseudo
// terminal; Ctrl-C is given before the program starts, held pending until it catches it, so
// that the test does not depend on how fast the program reads.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/paths.h"
#include "recap/range_scan.h"
#include "support/built_tools.h"
#include "support/program_run.h"
#include "support/recap_fixture.h"
#include "support/sheet_test_env.h"
#include "support/temp_drive.h"

extern char** environ;

namespace tolvane {
namespace {

struct TerminalRun {
    int status = -1;       // as waitpid gives it
    std::string out;       // standard output
    std::string terminal;  // what the terminal received (standard error at a terminal)
    std::string err;       // standard error when it is no terminal
};

enum class Interrupt {
    kNone,
    kPending,  // Ctrl-C given before the program catches it
    kIgnored,  // Ctrl-C given to a program started with it ignored (a background job)
};

std::string ReadFd(int fd) {
    std::string text;
    lseek(fd, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

int TempFd(const std::string& directory, const char* name) {
    return open((directory + "/" + name).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

// Runs tolvane-cli with `arguments`, its standard error at a terminal or in a file.
TerminalRun RunCli(const std::vector<std::string>& arguments, bool atTerminal, Interrupt interrupt,
                   const std::string& scratch) {
    TerminalRun run;
    int master = -1;
    int errFd = -1;
    if (atTerminal) {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
            return run;
        }
        errFd = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios raw;
        tcgetattr(errFd, &raw);
        cfmakeraw(&raw);  // the bytes as written, no line endings changed
        tcsetattr(errFd, TCSANOW, &raw);
    } else {
        errFd = TempFd(scratch, "err");
    }
    const int outFd = TempFd(scratch, "out");

    std::vector<std::string> words = {CliPath()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // The child gives itself the signal before it runs the program, which keeps it pending
    // across exec: it is there, whatever the timing, when the program starts to catch it.
    // Only async-signal-safe calls between fork and exec.
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        sigset_t blocked;
        sigemptyset(&blocked);
        if (interrupt != Interrupt::kNone) {
            sigaddset(&blocked, SIGINT);
        }
        sigprocmask(SIG_SETMASK, &blocked, nullptr);
        if (interrupt == Interrupt::kIgnored) {
            struct sigaction ignore = {};
            ignore.sa_handler = SIG_IGN;
            sigaction(SIGINT, &ignore, nullptr);  // as a shell starts a background job
        }
        if (interrupt != Interrupt::kNone) {
            kill(getpid(), SIGINT);
        }
        execve(argv[0], argv.data(), environ);
        _exit(127);
    }
    const bool spawned = pid > 0;
    if (atTerminal) {
        close(errFd);
        // Until the program closes the terminal (read then fails) or a minute passes.
        char buffer[4096];
        pollfd wait = {master, POLLIN, 0};
        while (spawned && poll(&wait, 1, 60000) > 0) {
            ssize_t got = read(master, buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            run.terminal.append(buffer, static_cast<std::size_t>(got));
        }
        close(master);
    }
    if (spawned) {
        waitpid(pid, &run.status, 0);
    }
    run.out = ReadFd(outFd);
    close(outFd);
    if (!atTerminal) {
        run.err = ReadFd(errFd);
        close(errFd);
    }
    return run;
}

// What the terminal shows of one scan of `total` files: each file over the one before, then
// the line blanked.
std::string ScanOnTerminal(int total) {
    std::string shown;
    std::size_t width = 0;
    for (int file = 1; file <= total; ++file) {
        std::string text = ReadingQueueFilesText(file, total);
        width = std::max(width, text.size());
        shown += "\r" + text;
    }
    return shown + "\r" + std::string(width, ' ') + "\r";
}

class CliProgressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_drive.WriteFile("C:\\POS\\Brindlemoor_Sales_Recap.csv",
                          JoinLines({"Burger,00101,Cheeseburger,0,1,", ",,Food subtotal,,,"}));
        for (int day = 1; day <= 4; ++day) {
            m_drive.WriteFile("C:\\BDrive\\QU030" + std::to_string(day) + "2009.QUE",
                              JoinLines({QueueLine("00101", static_cast<char>('0' + day))}));
        }
        m_drive.MakeDirectories("C:\\pos");
        m_scratch = m_drive.Root();
    }
    TerminalRun Run(const std::vector<std::string>& arguments, bool atTerminal,
                    Interrupt interrupt = Interrupt::kNone) {
        return RunCli(arguments, atTerminal, interrupt, m_scratch);
    }
    // The files of C:\pos, where the recap goes beside the sales definitions.
    std::vector<std::string> ReportFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(HostPath("C:\\pos"))) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    SheetTestEnv m_env;
    TempDrive& m_drive = m_env.drive;
    std::string m_scratch;
};

TEST_F(CliProgressTest, ATerminalSeesEachFileAndTheOutputIsTheSame) {
    const std::string output = HostPath("C:\\pos\\compared.csv");
    const std::vector<std::string> arguments = {"recap",    "2009-03-03", "2009-03-04", "--compare",
                                                "previous", "--output",   output};
    TerminalRun piped = Run(arguments, false);
    ASSERT_TRUE(WIFEXITED(piped.status) && WEXITSTATUS(piped.status) == 0) << piped.err;
    // No terminal: not a byte of progress, for a scheduled job's log.
    EXPECT_NE(piped.err.find("tolvane-cli recap: Compared with the previous period, 2009-03-01 "
                             "to 2009-03-02.\n"),
              std::string::npos)
        << piped.err;
    EXPECT_EQ(piped.err.find("Reading"), std::string::npos) << piped.err;
    EXPECT_EQ(piped.err.find('\r'), std::string::npos) << piped.err;
    const std::string written = m_drive.ReadFile(output);
    std::filesystem::remove(output);

    TerminalRun shown = Run(arguments, true);
    ASSERT_TRUE(WIFEXITED(shown.status) && WEXITSTATUS(shown.status) == 0) << shown.terminal;
    // The range's two files, then the compared period's, each line blanked before what the
    // program says next.
    EXPECT_EQ(shown.terminal, ScanOnTerminal(2) + ScanOnTerminal(2) + piped.err);
    EXPECT_EQ(shown.out, piped.out);
    EXPECT_EQ(m_drive.ReadFile(output), written);
}

TEST_F(CliProgressTest, CtrlCStopsTheReadingAndWritesNothing) {
    // A week's usage needs its sheet and the recipe map to read queue files.
    m_drive.WriteFile(
        "C:\\Store\\WS\\WS123409.csv",
        kHeader + SheetLine({{0, "Patty"}, {19, "50"}, {20, "100"}, {22, "20090302"}}));
    m_drive.WriteFile("C:\\POS\\WS_Recipes.csv", "InvN,PLU,Qty,\r\n100,00101,1,\r\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"recap", "2009-03-01", "2009-03-04"}, "tolvane-cli recap: cancelled: no recap written\n"},
        {{"recap", "2009-03-01", "2009-03-04", "--days"},
         "tolvane-cli recap: cancelled: no recap written\n"},
        {{"usage", "--date", "2009-03-05", "--store", "1234"},
         "tolvane-cli usage: cancelled: no usage written\n"},
    };
    const std::vector<std::string> before = ReportFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        TerminalRun run = Run(c.arguments, false, Interrupt::kPending);
        // Ended as Ctrl-C ends a program, so that a script running it stops too.
        ASSERT_TRUE(WIFSIGNALED(run.status)) << run.status << " " << run.err;
        EXPECT_EQ(WTERMSIG(run.status), SIGINT);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out, "");
        // Not a file, not even a temporary one.
        EXPECT_EQ(ReportFiles(), before);
    }

    // At a terminal, the line is blanked before the program says it was cancelled.
    TerminalRun atTerminal = Run({"recap", "2009-03-01", "2009-03-04"}, true, Interrupt::kPending);
    ASSERT_TRUE(WIFSIGNALED(atTerminal.status)) << atTerminal.status;
    EXPECT_EQ(atTerminal.terminal, "\r" + ReadingQueueFilesText(1, 4) + "\r" +
                                       std::string(ReadingQueueFilesText(1, 4).size(), ' ') +
                                       "\rtolvane-cli recap: cancelled: no recap written\n");
    EXPECT_EQ(ReportFiles(), before);

    // Started with Ctrl-C ignored, as a shell starts a job in the background: the job goes on.
    TerminalRun background = Run({"recap", "2009-03-01", "2009-03-04"}, false, Interrupt::kIgnored);
    ASSERT_TRUE(WIFEXITED(background.status)) << background.status;
    EXPECT_EQ(WEXITSTATUS(background.status), 0) << background.err;
    EXPECT_NE(m_drive.ReadFile("C:\\pos\\RecapQU03012009.QUE.csv")
                  .find("\r\nBurger,00101,Cheeseburger,10,1,10,1,2,3,4,,,,"),
              std::string::npos);
}

}  // namespace
}  // namespace tolvane
#endif
