// tolvane-cli's views with the sales history, run as processes: the same bytes as without it,
// two at once in a loop, and history status, verify and rebuild.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/file_system.h"
#include "host/paths.h"
#include "recap/sales_history.h"
#include "support/built_tools.h"
#include "support/portable.h"
#include "support/program_run.h"
#include "support/recap_fixture.h"
#include "support/temp_drive.h"

namespace tolvane {
namespace {

// Runs the built tool with the given arguments and 60000 as RunProgram's time limit, a generous
// one because the loop test starts 24 runs, two at a time.
ProgramRun Cli(const std::vector<std::string>& arguments) {
    return RunProgram(CliPath(), arguments, {}, 60000);
}

// `windowsPath` given the time `hoursAgo` hours before now.
void MakeOld(std::string_view windowsPath, int hoursAgo) {
    // Moving the time back 48 hours puts a queue file outside today, which the loop test's comment
    // calls racy, so StatusVerifyAndRebuild works on files the history does not read again on each
    // run.
    std::filesystem::last_write_time(
        HostPath(windowsPath),
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(hoursAgo));
}

// Every test starts from the same drive: a definitions file of three items in two subtotalled
// groups, and nine queue files, one for each of 1 to 9 September 2009, as history status reports
// them.
class CliHistoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_drive.WriteFile(
            "C:\\POS\\Brindlemoor_Sales_Recap.csv",
            JoinLines({"ITEM,PLU,DESCRIPTION,SOLD,UNITS,", "Burger,00101,Cheeseburger,0,1,",
                       "Fries,00102,Large fries,0,2,", ",,Food subtotal,,,",
                       "Soda,00201,Fountain soda,0,1,", ",,Drink subtotal,,,"}));
        for (int day = 1; day <= 9; ++day) {
            std::vector<std::string> lines;
            for (int i = 0; i < 40; ++i) {
                lines.push_back(QueueLine(i % 3 == 0   ? "00101"
                                          : i % 3 == 1 ? "00102"
                                                       : "00201",
                                          static_cast<char>('1' + (i * day) % 9)));
            }
            // "QU090" plus a one-digit day plus "2009" gives QU09012009.QUE for day 1; the pattern
            // holds only while the day stays at most 9.
            const std::string path = "C:\\BDrive\\QU090" + std::to_string(day) + "2009.QUE";
            m_drive.WriteFile(path, JoinLines(lines));
        }
    }

    TempDrive m_drive;
    // An every-day recap of 4 to 9 September, compared with the previous period and printed to
    // standard output. One run therefore reads the queue files of both periods, and verify later
    // finds all nine recorded.
    const std::vector<std::string> m_recap = {"recap",     "2009-09-04", "2009-09-09", "--days",
                                              "--compare", "previous",   "--output",   "-"};
};

TEST_F(CliHistoryTest, TwoRunsAtOnceInALoopGiveTheFiguresOfTheFiles) {
    std::vector<std::string> plain = m_recap;
    // --no-history makes the reference run read only the queue files, and the check below shows it
    // made no history file, so the looping runs are measured against figures that owe nothing to a
    // history.
    plain.push_back("--no-history");
    const ProgramRun expected = Cli(plain);
    ASSERT_EQ(expected.exitCode, 0) << expected.err;
    EXPECT_FALSE(m_drive.Exists(std::string(kSalesHistoryFile)));

    // Files of today, still racy: each run reads and records them again, so both write the
    // history each round.
    std::vector<std::string> faults;
    // Each thread gets its own vector of mismatches, so the two loops share no container and need
    // no lock. A round fails on any difference in exit code, standard output or standard error.
    auto loop = [&](std::vector<std::string>* found) {
        for (int round = 0; round < 12; ++round) {
            ProgramRun run = Cli(m_recap);
            if (run.exitCode != 0 || run.out != expected.out || run.err != expected.err) {
                found->push_back("round " + std::to_string(round) + ": exit " +
                                 std::to_string(run.exitCode) + ", " + run.err);
            }
        }
    };
    std::vector<std::string> first;
    std::vector<std::string> second;
    // The second loop runs on its own thread while the first runs here, so two processes read and
    // write the history at the same time for twelve rounds.
    std::thread other(loop, &second);
    loop(&first);
    other.join();
    // Comparing with an empty vector makes a failure print every failing round with its message.
    EXPECT_EQ(first, std::vector<std::string>());
    EXPECT_EQ(second, std::vector<std::string>());

    // Afterwards the history must still agree with the queue files: all nine are recorded and none
    // differs.
    ProgramRun verify = Cli({"history", "verify"});
    EXPECT_EQ(verify.exitCode, 0) << verify.out << verify.err;
    EXPECT_EQ(verify.out, "9 files checked, 0 differ\n");
    EXPECT_EQ(verify.err, "");
}

TEST_F(CliHistoryTest, StatusVerifyAndRebuild) {
    for (int day = 1; day <= 9; ++day) {
        MakeOld("C:\\BDrive\\QU090" + std::to_string(day) + "2009.QUE", 48);
    }
    ASSERT_EQ(Cli(m_recap).exitCode, 0);
    ProgramRun status = Cli({"history", "status"});
    EXPECT_EQ(status.exitCode, 0) << status.err;
    // The first line names the history both in the tool's Windows form and as this host's path.
    // The size after it varies, so only the text up to "size " is compared here, and the rest is
    // searched for below.
    const std::string head = "history C:\\Report\\SalesHistory.db (" +
                             HostPath(std::string(kSalesHistoryFile)) + ")\nsize ";
    EXPECT_EQ(status.out.substr(0, head.size()), head) << status.out;
    EXPECT_NE(status.out.find(
                  " bytes\ndirectory C:\\BDrive\\: 9 files, 9 dates (2009-09-01 to 2009-09-09)\n"
                  "files 9\n"),
              std::string::npos)
        << status.out;

    // A file changed under the same size and time (as a restored backup can be): verify names
    // it, and a rebuild records it as it is.
    const std::string changed = "C:\\BDrive\\QU09052009.QUE";
    FileStatus before;
    ASSERT_TRUE(GetFileStatus(changed, &before));
    std::string bytes = m_drive.ReadFile(changed);
    // Flipping the byte between '1' and '2' always changes it while keeping the length, so only
    // the content differs once the time is put back.
    bytes[28] = bytes[28] == '1' ? '2' : '1';
    m_drive.WriteFile(changed, bytes);
    ASSERT_TRUE(SetModificationTime(HostPath(changed), before.modified));
    // Unlike the changed file, this one is absent from verify's output: a new time alone is no
    // difference.
    MakeOld("C:\\BDrive\\QU09062009.QUE", 1);  // touched only
    ProgramRun verify = Cli({"history", "verify"});
    EXPECT_EQ(verify.exitCode, 3);
    EXPECT_EQ(verify.out, changed + " differs from its record\n9 files checked, 1 differ\n");

    ProgramRun rebuild = Cli({"history", "rebuild"});
    EXPECT_EQ(rebuild.exitCode, 0) << rebuild.err;
    EXPECT_EQ(rebuild.out, "9 files recorded\n");
    verify = Cli({"history", "verify"});
    EXPECT_EQ(verify.exitCode, 0);
    EXPECT_EQ(verify.out, "9 files checked, 0 differ\n");

    // Removed: named, and no fault of the history.
    std::filesystem::remove(HostPath("C:\\BDrive\\QU09092009.QUE"));
    // A missing file is listed as unreadable but still counted among the nine, and the exit stays
    // 0 because nothing differs.
    verify = Cli({"history", "verify"});
    EXPECT_EQ(verify.exitCode, 0);
    EXPECT_EQ(verify.out, "C:\\BDrive\\QU09092009.QUE cannot be read\n9 files checked, 0 differ\n");

    // An unknown action is a usage error: exit 2, with the valid actions listed.
    ProgramRun wrong = Cli({"history", "show"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_EQ(wrong.err,
              "tolvane-cli history: unknown action \"show\"\n"
              "usage: tolvane-cli history status|verify|rebuild\n");
}

}  // namespace
}  // namespace tolvane
