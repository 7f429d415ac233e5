// Start-up staging: the files fetched from the POS server and the directories made, for a
// local and a remote server, and the messages when a directory cannot be made.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/reports_app.h"
#include "app/reports_dlg.h"
#include "framework/headless_backend.h"
#include "host/file_system.h"
#include "host/system.h"
#include "keyfile/key_file_writer.h"
#include "res/dialog_templates.h"
#include "support/built_tools.h"
#include "support/program_run.h"
#include "support/temp_drive.h"

namespace tolvane {
namespace {

class StagingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetComputerNameSource([] { return std::optional<std::string>("STORE7"); });
    }
    void TearDown() override {
        SetComputerNameSource({});
        SetCommandLine("");
    }

    // Starts the main dialog with a command line, as the program does at start-up.
    void Start(const char* commandLine) {
        SetCommandLine(commandLine);
        CReportsDlg dlg;
        ui->Open(dlg);
    }

    TempDrive drive;
    ScopedHeadlessBackend ui;
};

TEST_F(StagingTest, LocalServerFetchesFromPosAndMakesTheStoreDirectories) {
    drive.MakeDirectories("C:\\report");
    drive.WriteFile("C:\\POS\\POS-B", "data");
    drive.WriteFile("C:\\POS\\POS-B.XXX", "index");
    drive.WriteFile("C:\\POS\\ORDERW.QUE", "orders");
    drive.WriteFile("C:\\POS\\Tolvane.exe", "program");
    Start("");
    EXPECT_EQ(drive.ReadFile("C:\\REPORT\\POS-B"), "data");
    EXPECT_EQ(drive.ReadFile("C:\\REPORT\\POS-B.xxx"), "index");
    EXPECT_EQ(drive.ReadFile("C:\\report\\ORDERW.QUE"), "orders");
    EXPECT_EQ(drive.ReadFile("C:\\report\\Tolvane.exe"), "program");
    EXPECT_TRUE(drive.Exists("C:\\Store\\OutBound"));
    EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(StagingTest, RemoteServerFetchesFromItsShareAndMakesStoreThere) {
    drive.MakeDirectories("C:\\report");
    drive.WriteFile("\\\\REG1\\C\\POS\\POS-B", "remote data");
    drive.WriteFile("\\\\REG1\\C\\POS\\POS-B.xxx", "remote index");
    drive.WriteFile("C:\\POS\\POS-B", "local pos data");
    Start("REG1 X99");
    EXPECT_EQ(drive.ReadFile("C:\\REPORT\\POS-B"), "remote data");
    EXPECT_EQ(drive.ReadFile("C:\\REPORT\\POS-B.xxx"), "remote index");
    EXPECT_TRUE(drive.Exists("\\\\REG1\\C\\Store\\OutBound"));
    EXPECT_FALSE(drive.Exists("C:\\Store"));
}

TEST_F(StagingTest, ProgramCopyIsNeverReplacedButStoreMasterIs) {
    drive.WriteFile("C:\\report\\Tolvane.exe", "old program");
    drive.WriteFile("C:\\REPORT\\POS-B", "old data");
    drive.WriteFile("C:\\REPORT\\POS-B.XXX", "old index");
    drive.WriteFile("C:\\POS\\Tolvane.exe", "new program");
    drive.WriteFile("C:\\POS\\POS-B", "new data");
    Start("");
    EXPECT_EQ(drive.ReadFile("C:\\report\\Tolvane.exe"), "old program");
    EXPECT_EQ(drive.ReadFile("C:\\REPORT\\POS-B"), "new data");
    // No index on the server: the local copy stays in use.
    EXPECT_EQ(drive.ReadFile("C:\\REPORT\\POS-B.XXX"), "old index");
}

TEST_F(StagingTest, OldOrderFileIsDeletedEvenWithoutANewOne) {
    drive.WriteFile("C:\\report\\ORDERW.QUE", "yesterday");
    Start("");
    EXPECT_FALSE(drive.Exists("C:\\report\\ORDERW.QUE"));
}

TEST_F(StagingTest, MissingReportDirectoryIsMadeBeforeTheCopies) {
    drive.WriteFile("C:\\POS\\POS-B", "data");
    drive.WriteFile("C:\\POS\\ORDERW.QUE", "orders");
    drive.WriteFile("C:\\POS\\Tolvane.exe", "program");
    Start("");
    EXPECT_EQ(drive.ReadFile("C:\\REPORT\\POS-B"), "data");
    EXPECT_EQ(drive.ReadFile("C:\\report\\ORDERW.QUE"), "orders");
    EXPECT_EQ(drive.ReadFile("C:\\report\\Tolvane.exe"), "program");
    EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(StagingTest, DirectoriesThatCannotBeMadeAreReported) {
    struct Case {
        std::vector<const char*> blockers;  // plain files where directories must go
        std::vector<std::string> messages;
        bool reportMade;
    } cases[] = {
        {{"C:\\Store"}, {"Store CREATE failed-- C:\\Store DIR"}, true},
        {{"C:\\Store\\OutBound"}, {"Store-OutBound failed-- C:\\Store DIR"}, true},
        {{"C:\\report"}, {"Report CREATE failed-- C:\\report DIR"}, false},
        // The report directory comes first, so its message is shown even when the store
        // directory then ends the staging.
        {{"C:\\report", "C:\\Store"},
         {"Report CREATE failed-- C:\\report DIR", "Store CREATE failed-- C:\\Store DIR"},
         false},
    };
    for (const Case& c : cases) {
        TempDrive fresh;
        ui->ClearMessages();
        for (const char* blocker : c.blockers) {
            fresh.WriteFile(blocker, "in the way");
        }
        Start("");
        EXPECT_EQ(ui->MessageTexts(), c.messages) << c.blockers.back();
        EXPECT_EQ(DirectoryExists("C:\\report"), c.reportMade) << c.blockers.back();
    }
}

// The store master file as the POS server holds it: the store's record among others.
void WriteStoreMaster(const TempDrive& drive, const std::string& dir) {
    auto text = [](Block& record, std::size_t offset, std::string_view value) {
        std::copy(value.begin(), value.end(), record.begin() + offset);
    };
    Block other{};
    Block store{};
    text(store, 22, "Brindlemoor Grill");
    text(store, 46, "12 Harbour Road");
    store[212] = 0xD2;  // 1234, little-endian
    store[213] = 0x04;
    DataFilePlan data;
    data.m_records = {other, store};
    std::string key = "001600" + std::string(23, ' ') + std::string(11, '\0');
    IndexFilePlan index;
    index.m_nKeyLength = 29;
    index.m_entries = {
        {key.substr(0, 29), 0, static_cast<std::uint16_t>(DataRecordUnit(1, 1))},
        {"001500" + std::string(23, ' '), 0, static_cast<std::uint16_t>(DataRecordUnit(1, 0))}};
    std::string dataBytes;
    BuiltIndex built;
    std::string error;
    ASSERT_TRUE(BuildDataFile(data, &dataBytes, &error)) << error;
    ASSERT_TRUE(BuildIndexFile(index, &built, &error)) << error;
    drive.WriteFile(dir + "POS-B", dataBytes);
    drive.WriteFile(dir + "POS-B.XXX", built.m_bytes);
}

TEST_F(StagingTest, StartUpReadsTheStoreFromTheFilesItHasJustFetched) {
    drive.MakeDirectories("C:\\report");
    WriteStoreMaster(drive, "\\\\REG1\\C\\POS\\");
    SetCommandLine("REG1");
    CReportsDlg dlg;
    ui->Open(dlg);
    EXPECT_EQ(dlg.Store().storeNumber, "1234");
    EXPECT_EQ(dlg.Store().locationLines[0], "Brindlemoor Grill");
    EXPECT_EQ(dlg.Store().locationLines[1], std::string(9, ' ') + "12 Harbour Road");
    EXPECT_EQ(dlg.Store().locationLines[2], std::string(24, ' '));
    // Both files were closed: the in-use flag of each header is clear again.
    EXPECT_EQ(drive.ReadFile("C:\\REPORT\\POS-B").at(8), '\0');
    EXPECT_EQ(drive.ReadFile("C:\\REPORT\\POS-B.XXX").at(8), '\0');
}

// A new store computer: drive C: is empty, the POS server REG1 shares its drive with the
// store master file in POS. The program's own start (the application object running the main
// dialog) stages the files and finds the store at once, and the batch lookup agrees.
TEST_F(StagingTest, FirstStartOnAnEmptyDriveFindsTheStore) {
    WriteStoreMaster(drive, "\\\\REG1\\C\\POS\\");
    ASSERT_FALSE(drive.Exists("C:\\report"));
    SetCommandLine("REG1");
    std::string number;
    std::vector<std::string> lines;
    ui->ExpectModal(IDD_REPORTS_DIALOG, [&](Dialog& shown) {
        auto& dlg = static_cast<CReportsDlg&>(shown);
        number = dlg.Store().storeNumber;
        lines = {dlg.Store().locationLines.begin(), dlg.Store().locationLines.end()};
    });
    CReportsApp app;
    app.InitInstance();
    EXPECT_EQ(ui->ModalRuns(), std::vector<int>{IDD_REPORTS_DIALOG});
    EXPECT_TRUE(ui->Messages().empty());
    EXPECT_EQ(number, "1234");
    const std::string blank(24, ' ');
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Brindlemoor Grill",
                                        std::string(9, ' ') + "12 Harbour Road", blank, blank}));

    ProgramRun store = RunProgram(CliPath(), {"store"});
    EXPECT_EQ(store.exitCode, 0) << store.err;
    EXPECT_EQ(store.out, "1234\nBrindlemoor Grill\n" + std::string(9, ' ') + "12 Harbour Road\n" +
                             blank + "\n" + blank + "\n");
}

TEST_F(StagingTest, WithoutAStoreMasterFileTheStoreStaysBlank) {
    CReportsDlg dlg;
    ui->Open(dlg);
    EXPECT_EQ(dlg.Store().storeNumber, "");
    EXPECT_EQ(dlg.Store().locationLines[0], std::string(24, ' '));
    EXPECT_EQ(dlg.Store().locationLines[3], std::string(24, ' '));
}

}  // namespace
}  // namespace tolvane
