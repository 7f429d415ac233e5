// The main dialog as a person meets it: start-up, the choice of process and dates, the layouts
// and banner texts of each state, and the ways out.
#include "app/reports_dlg.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "framework/headless_backend.h"
#include "host/system.h"
#include "recap/queue_line.h"
#include "res/control_ids.h"
#include "support/temp_drive.h"
#include "worksheet/sheet_table.h"

namespace tolvane {
namespace {

namespace ids = reports_ids;

// Every control id of the dialog, in template order; VisibleIds looks only at these, so a control
// missing here could never show up in, or be missed from, a layout the tests compare.
constexpr int kAllIds[] = {ids::kExit,      ids::kDailyWorkSheet, ids::kDailySalesRecap,
                           ids::kCalendar,  ids::kStartDate,      ids::kStopDate,
                           ids::kBanner,    ids::kList,           ids::kBack,
                           ids::kWriteFile, ids::kPrintDisplay,   ids::kRecapNotes,
                           ids::kRecapDays, ids::kEveryDay};

// Members are built in declaration order (drive, then backend, then dialog) and destroyed in
// reverse, so the dialog is gone before the backend and drive it uses.
class ReportsDlgTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fixed computer name and an empty command line make every test open as this computer,
        // STORE7, with the local root C:\.
        SetComputerNameSource([] { return std::optional<std::string>("STORE7"); });
        SetCommandLine("");
    }
    void TearDown() override {
        // Both global sources are reset so that a case loop's last name or command line does not
        // carry into the next test.
        SetComputerNameSource({});
        SetCommandLine("");
    }

    void Open() { ui->Open(dlg); }

    // A set makes a layout check independent of order while still failing on any control shown too
    // many or too few.
    std::set<int> VisibleIds() const {
        std::set<int> ids;
        for (int id : kAllIds) {
            if (IsVisible(dlg, id)) {
                ids.insert(id);
            }
        }
        return ids;
    }

    TempDrive drive;
    ScopedHeadlessBackend ui;
    CReportsDlg dlg;
};

TEST_F(ReportsDlgTest, StartsInTheSelectionLayout) {
    Open();
    EXPECT_EQ(dlg.GetWindowText(), "Tolvane");
    EXPECT_EQ(VisibleIds(), (std::set<int>{ids::kExit, ids::kDailyWorkSheet, ids::kDailySalesRecap,
                                           ids::kBanner}));
    EXPECT_EQ(CaptionOf(dlg, ids::kBanner), "Select PROCESS to continue");
    // COLORREF is 0x00BBGGRR, so 0x00FFFFFF is white text and 0x00FF0000 is a blue background.
    EXPECT_EQ(dlg.m_btnBanner.TextColor(), std::optional<COLORREF>(0x00FFFFFF));
    EXPECT_EQ(dlg.m_btnBanner.BackColor(), std::optional<COLORREF>(0x00FF0000));
    EXPECT_FALSE(dlg.m_bSalesRecap || dlg.m_bWorkSheet || dlg.m_bStartChosen || dlg.m_bStopChosen);
    EXPECT_EQ(dlg.m_nStartYear, 0);
    // The first location line starts as 24 blanks rather than an empty string.
    EXPECT_EQ(dlg.Store().locationLines[0], std::string(24, ' '));
    // Two entries: one with id 0 ahead of the About item.
    ASSERT_EQ(dlg.SystemMenu().size(), 2u);
    EXPECT_EQ(dlg.SystemMenu()[0].id, 0u);
    EXPECT_EQ(dlg.SystemMenu()[1].id, IDM_ABOUTBOX);
    EXPECT_EQ(dlg.SystemMenu()[1].text, "&About Tolvane...");
    // Start-up shows no message box.
    EXPECT_TRUE(ui->Messages().empty());
}

// The creation order must follow the template, and GetDlgItem must hand back the dialog's own
// member controls, or the members would not be bound to their ids.
TEST_F(ReportsDlgTest, ControlsAreCreatedInTemplateOrder) {
    Open();
    std::vector<int> ids;
    for (Control* control : dlg.Controls()) {
        ids.push_back(control->GetDlgCtrlID());
    }
    EXPECT_EQ(ids, (std::vector<int>{ids::kExit, ids::kDailyWorkSheet, ids::kDailySalesRecap,
                                     ids::kCalendar, ids::kStartDate, ids::kStopDate, ids::kBanner,
                                     ids::kList, ids::kBack, ids::kWriteFile, ids::kPrintDisplay,
                                     ids::kRecapNotes, ids::kRecapDays, ids::kEveryDay}));
    EXPECT_EQ(dlg.GetDlgItem(ids::kList), &dlg.m_List);
    EXPECT_EQ(dlg.GetDlgItem(ids::kStartDate), &dlg.m_btnStart);
    EXPECT_EQ(CaptionOf(dlg, ids::kStartDate), "Start Time");
    EXPECT_EQ(CaptionOf(dlg, ids::kStopDate), "Stop Time");
}

TEST_F(ReportsDlgTest, ServerComesFromTheCommandLineAndTheComputerName) {
    struct Case {
        const char* commandLine;
        std::optional<std::string> computerName;
        const char* root;
        const char* queueDir;
        const char* serverName;
    } cases[] = {
        {"", "STORE7", "C:\\", "C:\\BDrive\\", "STORE7"},
        {"store7", "STORE7", "C:\\", "C:\\BDrive\\", "store7"},
        {"StOrE7 1234", "STORE7", "C:\\", "C:\\BDrive\\", "StOrE7"},
        {"R1", "STORE7", "C:\\", "C:\\BDrive\\", "STORE7"},  // too short for a name
        {"REG1", "STORE7", "\\\\REG1\\C\\", "\\\\REG1\\C\\BDrive\\", "REG1"},
        {"  REG1   X99  ", "STORE7", "\\\\REG1\\C\\", "\\\\REG1\\C\\BDrive\\", "REG1"},
        // A word of 20 characters or more is taken whole.
        {"pos-server.example-store.local 12", "STORE7", "\\\\pos-server.example-store.local\\C\\",
         "\\\\pos-server.example-store.local\\C\\BDrive\\", "pos-server.example-store.local"},
        // An unreadable computer name: no server named means this computer.
        {"", std::nullopt, "C:\\", "C:\\BDrive\\", ""},
        {"REG1", std::nullopt, "\\\\REG1\\C\\", "\\\\REG1\\C\\BDrive\\", "REG1"},
    };
    // Each case sets both sources before a fresh dialog is built and opened, so that dialog reads
    // that case's values. The command line is appended to any failure.
    for (const Case& c : cases) {
        SetComputerNameSource([name = c.computerName] { return name; });
        SetCommandLine(c.commandLine);
        CReportsDlg dialog;
        ui->Open(dialog);
        EXPECT_EQ(dialog.Store().rootDirectory, c.root) << "'" << c.commandLine << "'";
        EXPECT_EQ(dialog.Store().queueDirectory, c.queueDir) << "'" << c.commandLine << "'";
        EXPECT_EQ(dialog.Store().serverName, c.serverName) << "'" << c.commandLine << "'";
    }
}

// The main dialog takes the server from the first word and the work sheet the store from the
// second, by one reading: a line feed between them separates them for both, so the server is
// never "SRV\n1234" while the store is "1234".
TEST_F(ReportsDlgTest, ServerAndStoreIdAreTheWordsOfOneReading) {
    // Line feeds, CR LF, form feeds and vertical tabs all count as separators, both for the server
    // word and for the store id.
    const struct {
        const char* commandLine;
        const char* serverName;
        const char* root;
        const char* storeId;
    } kCases[] = {
        {"SRV\n1234", "SRV", "\\\\SRV\\C\\", "1234"},
        {"SRV\r\n1234\r\n", "SRV", "\\\\SRV\\C\\", "1234"},
        {"\fREG1\v77\f", "REG1", "\\\\REG1\\C\\", "77"},
        {"store7\n1234", "store7", "C:\\", "1234"},
        {"R1\n1234", "STORE7", "C:\\", "1234"},  // too short for a name: this computer
    };
    // Only the command line changes per case; the computer name stays STORE7 from SetUp.
    for (const auto& c : kCases) {
        SetCommandLine(c.commandLine);
        CReportsDlg dialog;
        ui->Open(dialog);
        EXPECT_EQ(dialog.Store().serverName, c.serverName) << "'" << c.commandLine << "'";
        EXPECT_EQ(dialog.Store().rootDirectory, c.root) << "'" << c.commandLine << "'";
        // The store id is read from the same CommandLine(), so both values come from one split.
        EXPECT_EQ(StoreIdFromCommandLine(CommandLine()), c.storeId) << "'" << c.commandLine << "'";
    }
}

TEST_F(ReportsDlgTest, RecapTakesTwoDatesAndEntersTheResultLayout) {
    Open();
    // Choosing the recap hides the process buttons and shows the calendar and both date buttons.
    ASSERT_TRUE(Click(dlg, ids::kDailySalesRecap));
    EXPECT_EQ(VisibleIds(), (std::set<int>{ids::kExit, ids::kCalendar, ids::kStartDate,
                                           ids::kStopDate, ids::kBanner}));
    EXPECT_EQ(CaptionOf(dlg, ids::kBanner), "Select START and STOP Dates");
    EXPECT_TRUE(dlg.m_bSalesRecap);
    EXPECT_FALSE(dlg.m_bWorkSheet);

    // The first pick fills the start date. Its queue file name is QU plus MMDDYYYY plus .QUE, so 5
    // March 2009 gives QU03052009.QUE.
    ASSERT_TRUE(SelectDate(dlg, ids::kCalendar, {2009, 3, 5}));
    EXPECT_EQ(CaptionOf(dlg, ids::kStartDate), "Thursday, March 05, 2009");
    EXPECT_EQ(dlg.m_strStartQueueFile, "QU03052009.QUE");
    EXPECT_EQ(dlg.m_strStartDate, "Thursday, March 05, 2009");
    EXPECT_TRUE(dlg.m_bStartChosen);
    EXPECT_FALSE(dlg.m_bStopChosen);
    EXPECT_EQ(CaptionOf(dlg, ids::kBanner), "Select START and STOP Dates");

    // The same day again: a one-day range.
    ASSERT_TRUE(SelectDate(dlg, ids::kCalendar, {2009, 3, 5}));
    // The second pick always goes to the stop date, even when it is the same day as the start,
    // which gives a one-day range.
    EXPECT_EQ(dlg.m_strStopQueueFile, "QU03052009.QUE");
    EXPECT_EQ(CaptionOf(dlg, ids::kStopDate), "Thursday, March 05, 2009");
    // The result layout shows the recap's notes line and the line of the Day columns' dates
    // under the list. This drive has no queue directory: the notes line says so rather than
    // leave an empty grid unexplained, and no Day column holds a date.
    EXPECT_EQ(VisibleIds(),
              (std::set<int>{ids::kExit, ids::kStartDate, ids::kStopDate, ids::kBanner, ids::kList,
                             ids::kBack, ids::kWriteFile, ids::kPrintDisplay, ids::kRecapNotes,
                             ids::kRecapDays, ids::kEveryDay}));
    EXPECT_EQ(CaptionOf(dlg, ids::kRecapNotes),
              "The queue directory C:\\BDrive\\ cannot be reached. No day is counted.");
    EXPECT_EQ(CaptionOf(dlg, ids::kRecapDays), "");
    // Only once both dates are chosen does the banner ask for the next option.
    EXPECT_EQ(CaptionOf(dlg, ids::kBanner), "Select Next Option");
    // The calendar is hidden in the result layout: no date can be picked there.
    EXPECT_FALSE(SelectDate(dlg, ids::kCalendar, {2009, 3, 9}));
}

// Nothing compares the two dates: the second pick becomes the stop date even when it falls before
// the start.
TEST_F(ReportsDlgTest, StopBeforeStartIsAccepted) {
    Open();
    Click(dlg, ids::kDailySalesRecap);
    SelectDate(dlg, ids::kCalendar, {2009, 9, 1});
    SelectDate(dlg, ids::kCalendar, {2009, 8, 1});
    EXPECT_EQ(dlg.m_strStartQueueFile, "QU09012009.QUE");
    EXPECT_EQ(dlg.m_strStopQueueFile, "QU08012009.QUE");
    EXPECT_EQ(CaptionOf(dlg, ids::kBanner), "Select Next Option");
}

// Back clears the process and date flags but leaves the date captions. The next recap therefore
// shows the old dates, and its first pick replaces only the start date.
TEST_F(ReportsDlgTest, BackRestoresSelectionAndDateCaptionsStay) {
    Open();
    Click(dlg, ids::kDailySalesRecap);
    SelectDate(dlg, ids::kCalendar, {2009, 3, 5});
    SelectDate(dlg, ids::kCalendar, {2009, 3, 7});
    ASSERT_TRUE(Click(dlg, ids::kBack));
    EXPECT_EQ(VisibleIds(), (std::set<int>{ids::kExit, ids::kDailyWorkSheet, ids::kDailySalesRecap,
                                           ids::kBanner}));
    EXPECT_EQ(CaptionOf(dlg, ids::kBanner), "Select PROCESS to continue");
    EXPECT_FALSE(dlg.m_bSalesRecap || dlg.m_bStartChosen || dlg.m_bStopChosen);

    Click(dlg, ids::kDailySalesRecap);
    EXPECT_EQ(CaptionOf(dlg, ids::kStartDate), "Thursday, March 05, 2009");
    EXPECT_EQ(CaptionOf(dlg, ids::kStopDate), "Saturday, March 07, 2009");
    SelectDate(dlg, ids::kCalendar, {2010, 1, 2});
    EXPECT_EQ(CaptionOf(dlg, ids::kStartDate), "Saturday, January 02, 2010");
    EXPECT_EQ(CaptionOf(dlg, ids::kStopDate), "Saturday, March 07, 2009");
}

// SetCurSel moves the calendar without the selection notification, and only that notification
// chooses a date.
TEST_F(ReportsDlgTest, OnlyAnExplicitSelectionCounts) {
    Open();
    Click(dlg, ids::kDailySalesRecap);
    // Paging the calendar moves its selection without the selection notification.
    dlg.m_Calendar.SetCurSel({2009, 4, 5});
    EXPECT_FALSE(dlg.m_bStartChosen);
    EXPECT_EQ(CaptionOf(dlg, ids::kStartDate), "Start Time");
}

// Dates beyond 2038, where a signed 32-bit count of seconds since 1970 runs out, are checked,
// including a leap day and year 9999.
TEST_F(ReportsDlgTest, LongDatesWorkBeyond2038) {
    Open();
    Click(dlg, ids::kDailySalesRecap);
    SelectDate(dlg, ids::kCalendar, {2040, 2, 29});
    SelectDate(dlg, ids::kCalendar, {9999, 12, 31});
    EXPECT_EQ(dlg.m_strStartDate, "Wednesday, February 29, 2040");
    EXPECT_EQ(dlg.m_strStartQueueFile, "QU02292040.QUE");
    EXPECT_EQ(dlg.m_strStopDate, "Friday, December 31, 9999");
}

// The work sheet takes a single date.
TEST_F(ReportsDlgTest, WorkSheetRefusesAnEarlyDateThenOpensOnTheNext) {
    Open();
    ASSERT_TRUE(Click(dlg, ids::kDailyWorkSheet));
    EXPECT_EQ(VisibleIds(),
              (std::set<int>{ids::kExit, ids::kCalendar, ids::kStartDate, ids::kBanner}));
    EXPECT_EQ(CaptionOf(dlg, ids::kBanner), "Select START Date");
    EXPECT_TRUE(dlg.m_bWorkSheet);

    // 31 December 2000 is refused with an exclamation box titled with the app name, and the start
    // date stays unchosen.
    SelectDate(dlg, ids::kCalendar, {2000, 12, 31});
    ASSERT_EQ(ui->Messages().size(), 1u);
    EXPECT_EQ(ui->Messages()[0].text, "Select BEGINNING Date to Continue");
    EXPECT_EQ(ui->Messages()[0].title, AppName());
    EXPECT_EQ(ui->Messages()[0].icon, MessageIcon::kExclamation);
    EXPECT_FALSE(dlg.m_bStartChosen);
    EXPECT_TRUE(ui->ModalRuns().empty());

    bool sheetRan = false;
    // The handler only records that the sheet ran, so the layout checks below hold however the
    // sheet ends.
    ui->ExpectModal(IDD_WORKSHEET, [&](Dialog&) { sheetRan = true; });
    // The next day, 1 January 2001, is accepted and runs the work sheet modally once.
    SelectDate(dlg, ids::kCalendar, {2001, 1, 1});
    EXPECT_TRUE(sheetRan);
    EXPECT_EQ(ui->ModalRuns(), std::vector<int>{IDD_WORKSHEET});
    // However the sheet closed, the main dialog is back in the selection layout.
    EXPECT_EQ(VisibleIds(), (std::set<int>{ids::kExit, ids::kDailyWorkSheet, ids::kDailySalesRecap,
                                           ids::kBanner}));
    EXPECT_EQ(CaptionOf(dlg, ids::kBanner), "Select PROCESS to continue");
    EXPECT_FALSE(dlg.m_bWorkSheet || dlg.m_bStartChosen);
}

TEST_F(ReportsDlgTest, AboutBoxFromTheSystemMenuLeavesTheDialogAsItWas) {
    Open();
    Click(dlg, ids::kDailySalesRecap);
    // The About box is checked from inside its modal run and closed with OK.
    ui->ExpectModal(IDD_ABOUTBOX, [](Dialog& about) {
        EXPECT_EQ(about.GetWindowText(), "About Tolvane");
        EXPECT_TRUE(Click(about, IDOK));
    });
    // The command is matched with its low four bits masked, so IDM_ABOUTBOX | 0x3 still opens the
    // About box.
    dlg.FireSysCommand(IDM_ABOUTBOX | 0x3);  // the low four bits are the system's own
    EXPECT_EQ(ui->ModalRuns(), std::vector<int>{IDD_ABOUTBOX});
    EXPECT_FALSE(dlg.IsEnded());
    EXPECT_EQ(CaptionOf(dlg, ids::kBanner), "Select START and STOP Dates");
    // 0xF020 is SC_MINIMIZE. It must not open a second About box.
    dlg.FireSysCommand(0xF020);  // other system commands are not the About box
    EXPECT_EQ(ui->ModalRuns().size(), 1u);
}

// The states are 0: selection, 1: recap chosen, 2: start chosen, 3: result layout. Each way out is
// tried on a fresh dialog in each state. Exit and Enter end with IDOK; Escape and the close box
// end with IDCANCEL.
TEST_F(ReportsDlgTest, ExitEscapeAndCloseBoxEndInEveryState) {
    enum Way { kExit, kEscape, kCloseBox, kEnter };
    for (int state = 0; state < 4; ++state) {
        for (Way way : {kExit, kEscape, kCloseBox, kEnter}) {
            CReportsDlg dialog;
            ui->Open(dialog);
            if (state >= 1)
                Click(dialog, ids::kDailySalesRecap);
            if (state >= 2)
                SelectDate(dialog, ids::kCalendar, {2009, 3, 5});
            if (state >= 3)
                SelectDate(dialog, ids::kCalendar, {2009, 3, 6});
            switch (way) {
                case kExit:
                    EXPECT_TRUE(Click(dialog, ids::kExit));
                    EXPECT_EQ(dialog.ModalResult(), IDOK);
                    break;
                case kEscape:
                    PressKey(dialog, VK_ESCAPE);
                    EXPECT_EQ(dialog.ModalResult(), IDCANCEL);
                    break;
                case kCloseBox:
                    EXPECT_TRUE(CloseBox(dialog));
                    EXPECT_EQ(dialog.ModalResult(), IDCANCEL);
                    break;
                case kEnter:
                    PressKey(dialog, VK_RETURN);
                    EXPECT_EQ(dialog.ModalResult(), IDOK);
                    break;
            }
            EXPECT_TRUE(dialog.IsEnded()) << "state " << state << " way " << way;
        }
    }
}

// The recorder lists the banner's changes in the order they arrive.
TEST_F(ReportsDlgTest, BannerIsHiddenWhileItsTextAndColoursChange) {
    struct Recorder : ControlObserver {
        std::vector<std::string> steps;
        void OnControlChanged(Control& control, ControlChange change, int, int) override {
            switch (change) {
                case ControlChange::kVisibility:
                    steps.push_back(control.IsWindowVisible() ? "show" : "hide");
                    break;
                case ControlChange::kColors:
                    steps.push_back("colours");
                    break;
                case ControlChange::kText:
                    steps.push_back("text " + control.GetWindowText());
                    break;
                default:
                    break;
            }
        }
    } recorder;
    Open();
    dlg.m_btnBanner.SetObserver(&recorder);
    dlg.ShowBanner("Select Next Option");
    // The observer is detached before the checks, so the dialog never refers to the recorder,
    // which is a local that is gone before the fixture's dialog.
    dlg.m_btnBanner.SetObserver(nullptr);
    EXPECT_EQ(recorder.steps,
              (std::vector<std::string>{"hide", "colours", "text Select Next Option", "show"}));
}

// The queue file name is month, day and year, each zero-padded, so year 999 is written as 0999.
TEST(QueueFileName, FormsMonthDayYear) {
    EXPECT_EQ(QueueFileName({2009, 3, 5}), "QU03052009.QUE");
    EXPECT_EQ(QueueFileName({2010, 12, 31}), "QU12312010.QUE");
    EXPECT_EQ(QueueFileName({999, 1, 1}), "QU01010999.QUE");
}

}  // namespace
}  // namespace tolvane
