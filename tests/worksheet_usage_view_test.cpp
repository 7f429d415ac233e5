// The usage view as the manager meets it: Usage on the work sheet, the week's table with the
// queue files of the POS server, Print through the work sheet's printing program, and the
// sheet left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/reports_dlg.h"
#include "framework/headless_backend.h"
#include "host/paths.h"
#include "host/process.h"
#include "res/control_ids.h"
#include "support/immediate_progress.h"
#include "support/recap_fixture.h"
#include "support/sheet_test_env.h"
#include "tabulo/report_headings.h"
#include "tabulo/tabulo_options.h"
#include "worksheet/usage_dlg.h"
#include "worksheet/work_sheet_dlg.h"

namespace tolvane {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

std::vector<std::string> ListRow(const CSortListCtrl& list, int row) {
    std::vector<std::string> cells;
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        cells.push_back(list.GetItemText(row, column));
    }
    return cells;
}

class UsageViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The POS server is another computer: the week's sales are in its queue directory.
        env.SetCommandLine("REG1 1234");
        env.drive.WriteFile(kItemListPath, "Patty,100,\r\nCheese,200,\r\nNapkins,,\r\n");
        env.drive.WriteFile(
            "C:\\Store\\WS\\WS123408.csv",
            kHeader + SheetLine({{0, "Patty"}, {19, "40"}, {20, "100"}, {22, "20090223"}}) +
                SheetLine({{0, "Cheese"}, {19, "20"}, {20, "200"}, {22, "20090223"}}) +
                SheetLine({{0, "Napkins"}, {19, "500"}, {22, "20090223"}}));
        weekFile =
            kHeader +
            SheetLine({{0, "Patty"},
                       {1, "30"},
                       {8, "30"},
                       {19, "58"},
                       {20, "100"},
                       {21, "1234"},
                       {22, "20090302"},
                       {23, "0"}}) +
            SheetLine({{0, "Cheese"},
                       {10, "1"},
                       {17, "1"},
                       {19, "15"},
                       {20, "200"},
                       {21, "1234"},
                       {22, "20090302"},
                       {23, "1"}}) +
            SheetLine({{0, "Napkins"}, {19, "420"}, {21, "1234"}, {22, "20090302"}, {23, "2"}});
        env.drive.WriteFile(kWeekFile, weekFile);
        env.drive.WriteFile("C:\\POS\\WS_Recipes.csv",
                            "InvN,PLU,Qty,\r\n100,00010,1,\r\n200,00010,0.5,\r\n");
        for (const char* day : {"0301", "0302", "0303", "0304", "0305"}) {
            env.drive.WriteFile(std::string("\\\\REG1\\C\\BDrive\\QU") + day + "2009.QUE",
                                JoinLines({QueueLine("00010", '2')}));
        }
        ui->Open(main);
        SetMainWindow(&main);
    }
    void TearDown() override { SetMainWindow(nullptr); }

    void RunSheet(std::function<void(CWorkSheetDlg&)> script) {
        ui->ExpectModal(IDD_WORKSHEET,
                        [script](Dialog& dialog) { script(static_cast<CWorkSheetDlg&>(dialog)); });
        ASSERT_TRUE(Click(main, reports_ids::kDailyWorkSheet));
        ASSERT_TRUE(SelectDate(main, reports_ids::kCalendar, Date{2009, 3, 2}));
    }

    SheetTestEnv env;
    ScopedHeadlessBackend ui;
    CReportsDlg main;
    std::string weekFile;
};

TEST_F(UsageViewTest, ShowsTheWeekAndPrintsItWithoutTouchingTheSheet) {
    ASSERT_TRUE(env.InstallProgramStub("c:\\report\\Tabulo.exe"));
    bool shown = false;
    RunSheet([&](CWorkSheetDlg& sheet) {
        ui->ExpectModal(IDD_USAGE, [&](Dialog& dialog) {
            shown = true;
            auto& usage = static_cast<CUsageDlg&>(dialog);
            EXPECT_EQ(usage.m_btnUsageBanner.GetWindowText(),
                      "Usage   Week Of Year 9   Sunday, March 01, 2009 to Saturday, March 07, "
                      "2009");
            // Sold 5 x 2 = 10 of PLU 00010: 10 patties, 5 slices of cheese.
            ASSERT_EQ(usage.m_lstUsage.GetItemCount(), 3);
            EXPECT_EQ(ListRow(usage.m_lstUsage, 0),
                      (std::vector<std::string>{"CHECK", "Patty", "100", "40", "30", "0", "0", "0",
                                                "58", "12", "12", "10.00", "2.00", "20.00"}));
            EXPECT_EQ(ListRow(usage.m_lstUsage, 1),
                      (std::vector<std::string>{"CHECK", "Cheese", "200", "20", "0", "0", "0", "1",
                                                "15", "5", "4", "5.00", "-1.00", "-20.00"}));
            EXPECT_EQ(ListRow(usage.m_lstUsage, 2),
                      (std::vector<std::string>{"", "Napkins", "", "500", "0", "0", "0", "0", "420",
                                                "80", "80", "", "", ""}));
            // Today is Thursday: Friday and Saturday have no queue file yet, and no note.
            EXPECT_EQ(usage.m_stcUsageNotes.GetWindowText(),
                      "CHECK: Sold Use is off from Theoretical by more than 5.00%.");
            // The mark, the item and its inventory number read from the left; every count
            // and quantity lines its digits up on the right.
            std::string formats;
            for (int column = 0; column < usage.m_lstUsage.GetColumnCount(); ++column) {
                formats += usage.m_lstUsage.GetColumn(column).format == LVCFMT_RIGHT ? 'R' : 'L';
            }
            EXPECT_EQ(formats, "LLLRRRRRRRRRRR");
            EXPECT_EQ(usage.PrintFile(), "c:\\report\\Usage123409.csv");
            ASSERT_TRUE(Click(usage, usage_ids::kPrint));
            Click(usage, usage_ids::kClose);
        });
        ASSERT_TRUE(Click(sheet, sheet_ids::kUsage));
        EXPECT_FALSE(sheet.HasUnsavedEntries());
        Click(sheet, sheet_ids::kIgnore);
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ui->Messages().empty()) << ui->MessageTexts().front();
    EXPECT_EQ(env.drive.ReadFile(kWeekFile), weekFile);
    EXPECT_EQ(env.drive.ReadFile("c:\\report\\Usage123409.csv"),
              "Check,Item,InvN,Begin,Received,Credits,Transfers,Waste,End,Usage,SoldUse,"
              "Theoretical,Variance,Variance%,\r\n"
              "CHECK,Patty,100,40,30,0,0,0,58,12,12,10.00,2.00,20.00,\r\n"
              "CHECK,Cheese,200,20,0,0,0,1,15,5,4,5.00,-1.00,-20.00,\r\n"
              ",Napkins,,500,0,0,0,0,420,80,80,,,,\r\n");

    const std::string kParameters =
        "c:\\report\\Usage123409.csv \"   Weekly Usage and Variance\" "
        "\"c:\\report\\Usage123409.csv\"\"Week Of Year 9   Sunday, March 01, 2009 to Saturday, "
        "March 07, 2009             Location# 1234\" -WLLLRRRRRRRRRRR "
        "\"CHECK: Sold Use is off from Theoretical by more than 5.00%.\"";
    std::vector<std::string> run = Lines(env.WaitForFile("c:\\report\\Tabulo.exe.run"));
    ASSERT_FALSE(run.empty());
    EXPECT_EQ(run[0], std::filesystem::canonical(HostPath("c:\\report")).string());
    std::vector<std::string> arguments(run.begin() + 1, run.end());
    EXPECT_EQ(arguments, SplitCommandLine(kParameters));
}

// Sorted on the screen, the usage prints in the order shown: the file is written from the
// week's usage, not read back from the list, and follows each click.
TEST_F(UsageViewTest, PrintKeepsTheOrderOnTheScreen) {
    ASSERT_TRUE(env.InstallProgramStub("c:\\report\\Tabulo.exe"));
    const std::string header =
        "Check,Item,InvN,Begin,Received,Credits,Transfers,Waste,End,Usage,SoldUse,"
        "Theoretical,Variance,Variance%,\r\n";
    const std::string patty = "CHECK,Patty,100,40,30,0,0,0,58,12,12,10.00,2.00,20.00,\r\n";
    const std::string cheese = "CHECK,Cheese,200,20,0,0,0,1,15,5,4,5.00,-1.00,-20.00,\r\n";
    const std::string napkins = ",Napkins,,500,0,0,0,0,420,80,80,,,,\r\n";
    struct Step {
        int column;
        std::string rows;  // the file after the click, as the list shows it
    } steps[] = {
        {9, napkins + patty + cheese},   // Usage: the most used first
        {9, cheese + patty + napkins},   // and the other way round
        {1, cheese + napkins + patty},   // Item, from A
        {13, napkins + cheese + patty},  // Variance%: texts, a blank first
    };
    RunSheet([&](CWorkSheetDlg& sheet) {
        ui->ExpectModal(IDD_USAGE, [&](Dialog& dialog) {
            auto& usage = static_cast<CUsageDlg&>(dialog);
            for (const Step& step : steps) {
                SCOPED_TRACE(step.column);
                ASSERT_TRUE(ClickHeader(usage, usage_ids::kList, step.column));
                ASSERT_TRUE(Click(usage, usage_ids::kPrint));
                const std::string file = env.drive.ReadFile("c:\\report\\Usage123409.csv");
                EXPECT_EQ(file, header + step.rows);
                std::string shown = header;
                for (int row = 0; row < usage.m_lstUsage.GetItemCount(); ++row) {
                    for (const std::string& cell : ListRow(usage.m_lstUsage, row)) {
                        shown += cell + ",";
                    }
                    shown += "\r\n";
                }
                EXPECT_EQ(file, shown);
                EXPECT_EQ(usage.m_lstUsage.SortColumn(), step.column);
            }
            Click(usage, usage_ids::kClose);
        });
        ASSERT_TRUE(Click(sheet, sheet_ids::kUsage));
        Click(sheet, sheet_ids::kIgnore);
    });
    EXPECT_TRUE(ui->Messages().empty()) << ui->MessageTexts().front();
}

// The reading of the week's queue files cancelled: the view opens with the sheets' own figures
// and no theoretical use at all, and its legend says why; part of a week's sales would pass for
// a week's.
TEST_F(UsageViewTest, CancelledQueueFilesShowNoTheoreticalUse) {
    ScopedImmediateProgress immediate;
    ui->RecordProgressBoxes();
    ui->CancelProgressAt(ReadingQueueFilesText(2, 5));
    bool shown = false;
    RunSheet([&](CWorkSheetDlg& sheet) {
        ui->ExpectModal(IDD_USAGE, [&](Dialog& dialog) {
            shown = true;
            auto& usage = static_cast<CUsageDlg&>(dialog);
            EXPECT_TRUE(usage.m_report.theoreticalCancelled);
            ASSERT_EQ(usage.m_lstUsage.GetItemCount(), 3);
            EXPECT_EQ(ListRow(usage.m_lstUsage, 0),
                      (std::vector<std::string>{"", "Patty", "100", "40", "30", "0", "0", "0", "58",
                                                "12", "12"}));
            EXPECT_EQ(usage.m_stcUsageNotes.GetWindowText(),
                      "Reading the week's queue files was cancelled: no theoretical use.");
            Click(usage, usage_ids::kClose);
        });
        ASSERT_TRUE(Click(sheet, sheet_ids::kUsage));
        Click(sheet, sheet_ids::kIgnore);
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(ui->ProgressTexts(),
              (std::vector<std::string>{ReadingQueueFilesText(1, 5), ReadingQueueFilesText(2, 5)}));
    EXPECT_EQ(ui->ProgressBoxesOpen(), 0);
}

TEST_F(UsageViewTest, PrintThatCannotWriteItsFileSaysWhy) {
    // A directory where the usage file goes: the file cannot be written, and nothing is
    // started.
    ASSERT_TRUE(env.InstallProgramStub("c:\\report\\Tabulo.exe"));
    ASSERT_TRUE(env.drive.MakeDirectories("c:\\report\\Usage123409.csv"));
    RunSheet([&](CWorkSheetDlg& sheet) {
        ui->ExpectModal(IDD_USAGE, [&](Dialog& dialog) {
            Click(dialog, usage_ids::kPrint);
            Click(dialog, usage_ids::kClose);
        });
        Click(sheet, sheet_ids::kUsage);
        Click(sheet, sheet_ids::kIgnore);
    });
    ASSERT_EQ(ui->MessageTexts().size(), 1u);
    EXPECT_EQ(ui->MessageTexts()[0].rfind("Usage NOT printed: c:\\report\\Usage123409.csv could "
                                          "not be written: ",
                                          0),
              0u)
        << ui->MessageTexts()[0];
    // A folder in the way is no cause the store can mend by itself.
    EXPECT_TRUE(ui->MessageTexts()[0].ends_with(". Try again.")) << ui->MessageTexts()[0];
    EXPECT_FALSE(env.drive.Exists("c:\\report\\Tabulo.exe.run"));
}

// The printing program reads the usage print's parameters as they are meant: the file, the
// alignments of its columns, and the legend as a heading line of its own under the week line.
TEST(UsagePrintParametersTest, ThePrinterTakesTheAlignmentsAndTheLegend) {
    const std::string parameters =
        UsagePrintParameters("c:\\report\\Usage123409.csv", 9, Date{2009, 3, 1}, Date{2009, 3, 7},
                             "1234", "LLLRR", "CHECK: Sold Use is off by more than 5.00%.");
    TabuloOptions options;
    std::string error;
    ASSERT_TRUE(ParseTabuloOptions(SplitCommandLine(parameters), &options, &error)) << error;
    EXPECT_EQ(options.file, "c:\\report\\Usage123409.csv");
    EXPECT_TRUE(options.hasAlignments);
    EXPECT_EQ(options.alignments,
              (std::vector<ColumnAlign>{ColumnAlign::kLeft, ColumnAlign::kLeft, ColumnAlign::kLeft,
                                        ColumnAlign::kRight, ColumnAlign::kRight}));
    ReportHeadings headings = LayOutHeadings(options.headings, options.file);
    EXPECT_EQ(headings.title, "Weekly Usage and Variance");
    ASSERT_EQ(headings.lines.size(), 2u);
    EXPECT_EQ(headings.lines[0].pieces,
              (std::vector<std::string>{"Week Of Year 9",
                                        "Sunday, March 01, 2009 to Saturday, "
                                        "March 07, 2009",
                                        "Location# 1234"}));
    EXPECT_EQ(headings.lines[1].pieces,
              std::vector<std::string>{"CHECK: Sold Use is off by more than 5.00%."});

    // Without alignments and legend the string is the sheet's own layout, nothing after it.
    EXPECT_EQ(UsagePrintParameters("u.csv", 9, Date{2009, 3, 1}, Date{2009, 3, 7}, "1234"),
              ControlRecordPrintParameters("u.csv", "Weekly Usage and Variance",
                                           "Week Of Year 9   Sunday, March 01, 2009 to Saturday, "
                                           "March 07, 2009",
                                           "1234"));
}

}  // namespace
}  // namespace tolvane
