#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/recap_days_dlg.h"
#include "app/reports_dlg.h"
#include "framework/headless_backend.h"
#include "host/paths.h"
#include "recap/recap_file.h"
#include "res/control_ids.h"
#include "support/built_tools.h"
#include "support/recap_fixture.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"

namespace tolvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace ids = reports_ids;

constexpr const char* kRecapFile = "C:\\pos\\Recap1234QU09012009.QUE.csv";

// The same recap file, read back through its header line and five rows.
const std::string kExpectedFile =
    "Product,PLU,Description,Sold,Units,TlUnitsSold,Day1,Day2,Day3,Day4,Day5,Day6,Day7,\r\n"
    "Burger,00101,Cheeseburger,3,1,3,2,,1,,,,,,\r\n"
    "Fries,00102,Large fries,6,2,12,1,5,,,,,,,\r\n"
    ",,Food subtotal,,,15,,,,,,,,,\r\n"
    "Soda,00201,Fountain soda,5,1,5,1,,4,,,,,,\r\n"
    ",,Drink subtotal,,,5,,,,,,,,,\r\n";

// The main dialog run as the store manager runs it, on a drive C: with a small store's
// definitions and three days of queue files.
class RecapFlowTest : public ::testing::Test {
  protected:
    RecapFlowTest() {
        SetCommandLine("");
        m_drive.WriteFile("C:\\POS\\Brindlemoor_Sales_Recap.csv",
                          JoinLines({
                              "ITEM,PLU,DESCRIPTION,SOLD,UNITS,",
                              "Burger,00101,Cheeseburger,0,1,",
                              "Fries,00102,Large fries,0,2,",
                              ",,Food subtotal,,,",
                              "Soda,00201,Fountain soda,0,1,",
                              ",,Drink subtotal,,,",
                          }));
        WriteQueue("QU09012009.QUE", {QueueLine("00101", '2'), QueueLine("00102", '1'),
                                      QueueLine("00201", '3', 'V'), QueueLine("00201", '1')});
        WriteQueue("QU09022009.QUE", {QueueLine("00102", '5'), QueueLine("00101", '4', ' ', '2')});
        WriteQueue("QU09032009.QUE", {QueueLine("00101", '1'), QueueLine("00201", '4')});
        WriteQueue("QU09042009.QUE", {QueueLine("00101", '9')});
        m_backend->Open(m_dlg);
        // What the store lookup gives at start-up.
        StoreContext store = m_dlg.Store();
        store.storeNumber = "1234";
        store.locationLines[0] = "Brindlemoor Station #12";
        store.locationLines[1] = "Lakeshore Mall, Unit 4B!";
        m_dlg.UseStore(store);
    }

    void WriteQueue(const std::string& name, const std::vector<std::string>& lines) {
        m_drive.WriteFile("C:\\BDrive\\" + name, JoinLines(lines));
    }

    // Daily Sales Recap, then 1 and 3 September 2009 on the calendar.
    void RunRecap() {
        ASSERT_TRUE(Click(m_dlg, ids::kDailySalesRecap));
        ASSERT_TRUE(SelectDate(m_dlg, ids::kCalendar, {2009, 9, 1}));
        ASSERT_TRUE(SelectDate(m_dlg, ids::kCalendar, {2009, 9, 3}));
        ASSERT_EQ(CaptionOf(m_dlg, ids::kBanner), "Select Next Option");
    }

    // Installs the stand-in printing program as c:\pos\QVL_Tabulo.exe.
    void InstallPrintTool() {
        namespace fs = std::filesystem;
        fs::path tool = fs::path(HostPath("C:\\pos")) / "QVL_Tabulo.exe";
        fs::copy_file(TestProgramPath("print_tool_recorder"), tool,
                      fs::copy_options::overwrite_existing);
        fs::permissions(tool, fs::perms::owner_all);
    }

    // The lines the stand-in printing program recorded: its working directory, then its
    // arguments. Empty when it did not run within a few seconds.
    std::vector<std::string> RecordedPrintRun() {
        std::vector<std::string> lines;
        const std::string text = m_drive.AwaitFile("C:\\pos\\print_tool_args.txt");
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            lines.push_back(text.substr(start, end - start));
        }
        return lines;
    }

    TempDrive m_drive;
    ScopedHeadlessBackend m_backend;
    CReportsDlg m_dlg;
};

TEST_F(RecapFlowTest, WriteFileWritesTheRecapFile) {
    // An earlier recap of the same start date is replaced whole.
    m_drive.WriteFile(kRecapFile, std::string(5000, 'x'));
    RunRecap();
    EXPECT_TRUE(m_backend->WaitCursorWasShown());
    EXPECT_EQ(m_backend->WaitCursorDepth(), 0);

    ASSERT_TRUE(Click(m_dlg, ids::kWriteFile));

    EXPECT_EQ(m_drive.ReadFile(kRecapFile), kExpectedFile);
    EXPECT_EQ(m_dlg.m_strRecapFile, kRecapFile);
    EXPECT_THAT(m_backend->MessageTexts(), IsEmpty());
    // Where the file went is on the screen, with no box to dismiss.
    EXPECT_EQ(CaptionOf(m_dlg, ids::kRecapNotes),
              "Written to C:\\pos\\Recap1234QU09012009.QUE.csv");

    // Back and the same range again: the table is rebuilt, not added to, and nothing said of
    // the earlier recap stays on its notes line.
    ASSERT_TRUE(Click(m_dlg, ids::kBack));
    RunRecap();
    EXPECT_EQ(CaptionOf(m_dlg, ids::kRecapNotes), "");
    ASSERT_TRUE(Click(m_dlg, ids::kWriteFile));
    EXPECT_EQ(m_drive.ReadFile(kRecapFile), kExpectedFile);
}

TEST_F(RecapFlowTest, WriteFileKeepsTheSortedOrder) {
    RunRecap();
    ASSERT_TRUE(ClickHeader(m_dlg, ids::kList, 2));  // Description, ascending
    ASSERT_TRUE(Click(m_dlg, ids::kWriteFile));
    EXPECT_EQ(
        m_drive.ReadFile(kRecapFile),
        "Product,PLU,Description,Sold,Units,TlUnitsSold,Day1,Day2,Day3,Day4,Day5,Day6,Day7,\r\n"
        "Burger,00101,Cheeseburger,3,1,3,2,,1,,,,,,\r\n"
        ",,Drink subtotal,,,5,,,,,,,,,\r\n"
        ",,Food subtotal,,,15,,,,,,,,,\r\n"
        "Soda,00201,Fountain soda,5,1,5,1,,4,,,,,,\r\n"
        "Fries,00102,Large fries,6,2,12,1,5,,,,,,,\r\n");
}

// A new recap comes in the definitions' order, whatever the last one was sorted by: the list
// shows no arrow, and Write File writes the rows as they are defined.
TEST_F(RecapFlowTest, ANewRecapForgetsTheLastOnesSort) {
    RunRecap();
    ASSERT_TRUE(ClickHeader(m_dlg, ids::kList, 2));
    ASSERT_TRUE(ClickHeader(m_dlg, ids::kList, 3));
    ASSERT_EQ(m_dlg.m_List.SortColumn(), 3);
    ASSERT_TRUE(Click(m_dlg, ids::kBack));
    RunRecap();
    EXPECT_EQ(m_dlg.m_List.SortColumn(), -1);
    EXPECT_EQ(RecapRow(m_dlg, 0), "Burger,00101,Cheeseburger,3,1,3,2,,1,,,,");
    ASSERT_TRUE(Click(m_dlg, ids::kWriteFile));
    EXPECT_EQ(m_drive.ReadFile(kRecapFile), kExpectedFile);
    // Sorted again, the new recap starts from its first click: Sold, the best seller first.
    ASSERT_TRUE(ClickHeader(m_dlg, ids::kList, 3));
    EXPECT_FALSE(m_dlg.m_List.SortAscending());
    EXPECT_EQ(RecapRow(m_dlg, 0), "Fries,00102,Large fries,6,2,12,1,5,,,,,");
}

// A row the manager selected stays selected with its item through a sort.
TEST_F(RecapFlowTest, ASelectedRowFollowsItsItemThroughASort) {
    RunRecap();
    m_dlg.m_List.SetSelectedByUser(1, true);         // Large fries
    ASSERT_TRUE(ClickHeader(m_dlg, ids::kList, 2));  // Description, from A
    EXPECT_EQ(RecapRow(m_dlg, 4), "Fries,00102,Large fries,6,2,12,1,5,,,,,");
    for (int row = 0; row < m_dlg.m_List.GetItemCount(); ++row) {
        EXPECT_EQ(m_dlg.m_List.IsSelected(row), row == 4) << row;
    }
}

TEST_F(RecapFlowTest, SoldSortsByValueBestSellerFirst) {
    // Enough sales of soda that its count has more digits than the others: 504 against 6 and 3.
    std::vector<std::string> sodas(100, QueueLine("00201", '5'));
    WriteQueue("QU09022009.QUE", sodas);
    RunRecap();

    ASSERT_TRUE(ClickHeader(m_dlg, ids::kList, 3));  // Sold: the best seller on top
    ASSERT_TRUE(Click(m_dlg, ids::kWriteFile));
    const std::string header =
        "Product,PLU,Description,Sold,Units,TlUnitsSold,Day1,Day2,Day3,Day4,Day5,Day6,Day7,\r\n";
    EXPECT_EQ(m_drive.ReadFile(kRecapFile),
              header +
                  "Soda,00201,Fountain soda,505,1,505,1,500,4,,,,,,\r\n"
                  "Burger,00101,Cheeseburger,3,1,3,2,,1,,,,,,\r\n"
                  "Fries,00102,Large fries,1,2,2,1,,,,,,,,\r\n"
                  ",,Food subtotal,,,5,,,,,,,,,\r\n"
                  ",,Drink subtotal,,,505,,,,,,,,,\r\n");

    ASSERT_TRUE(ClickHeader(m_dlg, ids::kList, 3));  // and back: the subtotals sell nothing
    ASSERT_TRUE(Click(m_dlg, ids::kWriteFile));
    EXPECT_EQ(m_drive.ReadFile(kRecapFile),
              header +
                  ",,Food subtotal,,,5,,,,,,,,,\r\n"
                  ",,Drink subtotal,,,505,,,,,,,,,\r\n"
                  "Fries,00102,Large fries,1,2,2,1,,,,,,,,\r\n"
                  "Burger,00101,Cheeseburger,3,1,3,2,,1,,,,,,\r\n"
                  "Soda,00201,Fountain soda,505,1,505,1,500,4,,,,,,\r\n");
}

TEST_F(RecapFlowTest, PrintDisplayStartsThePrintToolWithTheHeadings) {
    InstallPrintTool();
    RunRecap();

    ASSERT_TRUE(Click(m_dlg, ids::kPrintDisplay));

    const std::string title = "               Item SALES RECAP                                 ";
    // Location line 2 takes the last 24 columns, so none of its characters is lost.
    const std::string location = " Brindlemoor Station #12                Lakeshore Mall, Unit 4B!";
    // A long start date moves left so that the stop date follows it whole.
    const std::string dates = "Tuesday, September 01, 2009  to Thursday, September 03, 2009    ";
    EXPECT_EQ(m_dlg.m_strPrintParameters, std::string(kRecapFile) + "  -P -WLLLRRRRRRRRRRRLL \"" +
                                              title + "\"\"" + location + "\"\"" + dates + "\"");
    EXPECT_EQ(m_dlg.m_strPrintParameters.size(), std::string(kRecapFile).size() + 222);
    // The file handed over holds the list as it is.
    EXPECT_EQ(m_drive.ReadFile(kRecapFile), kExpectedFile);

    // Split as the Windows runtime splits it: "" inside quotes is one quote character.
    EXPECT_THAT(RecordedPrintRun(),
                ElementsAre(HostPath("C:\\pos"), kRecapFile, "-P", "-WLLLRRRRRRRRRRRLL",
                            title + "\"" + location + "\"" + dates));
    EXPECT_THAT(m_backend->MessageTexts(), IsEmpty());
    EXPECT_EQ(CaptionOf(m_dlg, ids::kRecapNotes),
              "Written to C:\\pos\\Recap1234QU09012009.QUE.csv and sent to the report printer");
}

TEST_F(RecapFlowTest, APrintToolThatCannotStartIsReported) {
    ScopedEnv path("PATH", m_drive.Root());
    RunRecap();

    ASSERT_TRUE(Click(m_dlg, ids::kPrintDisplay));

    EXPECT_THAT(m_backend->MessageTexts(), ElementsAre("Error Executing Shell Execute HDM350 "));
    EXPECT_EQ(m_backend->Messages()[0].icon, MessageIcon::kExclamation);
    EXPECT_EQ(m_drive.ReadFile(kRecapFile), kExpectedFile);
    EXPECT_EQ(CaptionOf(m_dlg, ids::kRecapNotes),
              "Written to C:\\pos\\Recap1234QU09012009.QUE.csv; the report printer could not be "
              "started: the program \"QVL_Tabulo.exe\" was not found");
    // The dialog carries on in its result layout.
    EXPECT_TRUE(Click(m_dlg, ids::kWriteFile));
}

TEST(RecapFileTest, WithoutDefinitionsTheFileHoldsTheHeaderOnly) {
    TempDrive drive;
    ScopedHeadlessBackend backend;
    drive.MakeDirectories("C:\\pos");
    CReportsDlg dlg;
    dlg.m_strStartQueueFile = "QU09012009.QUE";
    dlg.PrepareRecapList();
    dlg.LoadSalesDefinitions();
    dlg.WriteRecapFile();
    // No store number: the name goes straight from "Recap" to the date.
    EXPECT_EQ(drive.ReadFile("C:\\pos\\RecapQU09012009.QUE.csv"),
              "Product,PLU,Description,Sold,Units,TlUnitsSold,Day1,Day2,Day3,Day4,Day5,Day6,"
              "Day7,\r\n");
    EXPECT_THAT(backend->MessageTexts(), ElementsAre(" Sales definition file missing"));
}

// Write File and Print Display when the recap file cannot be written: the message names the
// file and the cause, the notes line keeps it in sight, the earlier file stays as it was, and
// the printing program is not started with it.
TEST(RecapFileTest, AFileThatCannotBeWrittenIsToldAndNothingIsPrinted) {
    struct Case {
        const char* name;
        void (*prepare)(const TempDrive& drive);
        const char* cause;  // the headline after "could not be written: "
        const char* advice;
    } cases[] = {
        {"read-only file",
         [](const TempDrive& drive) {
             drive.WriteFile(kRecapFile, "earlier recap\r\n");
             SetReadOnly(HostPath(kRecapFile), true);
         },
         "the file is read-only.", "Make the file and its folder writable and try again."},
        {"no C:\\pos folder", [](const TempDrive&) {}, "its folder does not exist.",
         "Make sure that the folder C:\\pos is there and try again."},
        {"a folder where the file goes",
         [](const TempDrive& drive) { drive.MakeDirectories(kRecapFile); },
         "a folder of that name is in the way.", "Try again."},
    };
    const std::string file = kRecapFile;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDrive drive;
        ScopedHeadlessBackend backend;
        // No printing program anywhere: one that were started would fail with its own message.
        ScopedEnv path("PATH", drive.Root());
        c.prepare(drive);
        // What stands at the file's place: its bytes, a folder, or nothing.
        auto atThePlace = [&drive] {
            if (std::filesystem::is_directory(HostPath(kRecapFile))) {
                return std::string("(folder)");
            }
            return drive.Exists(kRecapFile) ? drive.ReadFile(kRecapFile) : std::string("(none)");
        };
        const std::string before = atThePlace();
        CReportsDlg dlg;
        backend->Open(dlg);
        StoreContext store;
        store.storeNumber = "1234";
        dlg.UseStore(store);
        dlg.m_strStartQueueFile = "QU09012009.QUE";
        dlg.SetDisplayMode(1);
        dlg.PrepareRecapList();
        dlg.SetRecapCell(0, 0, "A");
        dlg.m_nItemCount = 1;

        ASSERT_TRUE(Click(dlg, ids::kWriteFile));
        const std::string written =
            "Recap NOT written: " + file + " could not be written: " + c.cause;
        EXPECT_THAT(backend->MessageTexts(), ElementsAre(written + " " + c.advice));
        EXPECT_EQ(backend->Messages()[0].icon, MessageIcon::kExclamation);
        EXPECT_EQ(CaptionOf(dlg, ids::kRecapNotes), written);

        ASSERT_TRUE(Click(dlg, ids::kPrintDisplay));
        const std::string printed =
            "Recap NOT printed: " + file + " could not be written: " + c.cause;
        EXPECT_THAT(backend->MessageTexts(),
                    ElementsAre(written + " " + c.advice, printed + " " + c.advice));
        EXPECT_EQ(CaptionOf(dlg, ids::kRecapNotes), printed);
        EXPECT_EQ(dlg.m_strPrintParameters, "");

        EXPECT_EQ(atThePlace(), before);
        EXPECT_EQ(dlg.m_strRecapFile, kRecapFile);
    }
}

// Causes that this host cannot stage in a test: a file held open by another program (Windows
// refuses to replace it), a full disk, a read-only disk, and a failure of no known kind.
TEST(RecapFileTest, EachCauseHasItsAdvice) {
    struct Case {
        Status status;
        const char* message;
    } cases[] = {
        {Status::Failed(StatusCode::kInUse, "another program has the file open"),
         "Recap NOT printed: C:\\pos\\R.csv could not be written: another program has the file "
         "open. Close any program that has this file open and try again."},
        {Status::Failed(StatusCode::kDiskFull, "the disk is full"),
         "Recap NOT printed: C:\\pos\\R.csv could not be written: the disk is full. Make room on "
         "the disk and try again."},
        {Status::Failed(StatusCode::kReadOnly, "the disk is read-only"),
         "Recap NOT printed: C:\\pos\\R.csv could not be written: the disk is read-only. Make the "
         "file and its folder writable and try again."},
        {Status::Missing("its folder does not exist"),
         "Recap NOT printed: C:\\pos\\R.csv could not be written: its folder does not exist. Make "
         "sure that the folder C:\\pos is there and try again."},
        {Status::Failed(StatusCode::kIoError, "Input/output error"),
         "Recap NOT printed: C:\\pos\\R.csv could not be written: Input/output error. Try again."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DescribeRecapFileFailure("printed", "C:\\pos\\R.csv", c.status).Message(),
                  c.message);
    }
}

TEST(BuildPrintParametersTest, LaysTheHeadingsIntoFixedColumns) {
    struct Case {
        const char* name;
        std::string start, stop, location1, location2;
        std::string locationField, dateField;
    } kCases[] = {
        {"short start date: room for to", "Monday, May 04, 2009", "Tuesday, May 05, 2009", "Short",
         "", " Short                                                          ",
         "     Monday, May 04, 2009  to  Tuesday, May 05, 2009            "},
        {"22 to 26 characters: the start date moves left, the stop date stays at 31",
         "Thursday, March 05, 2009", "Saturday, March 07, 2009", "Short", "",
         " Short                                                          ",
         "  Thursday, March 05, 2009  to Saturday, March 07, 2009         "},
        {"longest start date: the stop date follows it, both whole",
         "Wednesday, September 30, 2009", "Wednesday, December 30, 2009",
         "A location line longer than 24", std::string(30, 'x'),
         " A location line longer t               xxxxxxxxxxxxxxxxxxxxxxxx",
         "Wednesday, September 30, 2009  to Wednesday, December 30, 2009  "},
        {"store not found: blank locations, no dates", "", "", std::string(24, ' '),
         std::string(24, ' '), std::string(64, ' '),
         "       to                                                       "},
    };
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.name);
        CReportsDlg dlg;
        dlg.m_strStartDate = test.start;
        dlg.m_strStopDate = test.stop;
        StoreContext store;
        store.locationLines = {test.location1, test.location2};
        dlg.UseStore(store);
        std::string parameters = dlg.BuildPrintParameters("TITLE", "C:\\pos\\R.csv");
        EXPECT_EQ(parameters, "C:\\pos\\R.csv  -P -WLLLRRRRRRRRRRRLL \"           TITLE" +
                                  std::string(48, ' ') + "\"\"" + test.locationField + "\"\"" +
                                  test.dateField + "\"");
        EXPECT_EQ(parameters.size(), 12u + 222u);
    }
}

// Every Day: the range with a column per date, compared and narrowed on touch, written and
// printed as its own file; the recap file is left alone.
TEST_F(RecapFlowTest, EveryDayShowsWritesAndPrintsItsOwnFile) {
    InstallPrintTool();
    RunRecap();
    EXPECT_EQ(CaptionOf(m_dlg, ids::kRecapDays),
              "Day1 2009-09-01   Day2 2009-09-02   Day3 2009-09-03");
    const std::string viewFile =
        "C:\\pos\\Recap1234QU09012009.QUE-days-prev-group-Food_subtotal.csv";
    bool ran = false;
    m_backend->ExpectModal(IDD_RECAP_DAYS, [&](Dialog& dialog) {
        ran = true;
        auto& days = static_cast<CRecapDaysDlg&>(dialog);
        auto headings = [&days] {
            std::string text;
            for (int column = 0; column < days.m_List.GetColumnCount(); ++column) {
                text += days.m_List.GetColumn(column).heading + ",";
            }
            return text;
        };
        EXPECT_EQ(headings(),
                  "Product,PLU,Description,Sold,Units,TlUnitsSold,2009-09-01,"
                  "2009-09-02,2009-09-03,");
        EXPECT_EQ(days.m_List.GetItemCount(), 5);
        EXPECT_EQ(days.m_List.GetItemText(3, 8), "4");  // Soda on 3 September

        ASSERT_TRUE(Click(days, days_ids::kCompare));
        EXPECT_EQ(CaptionOf(days, days_ids::kCompare), "Compare: previous period");
        ASSERT_TRUE(Click(days, days_ids::kGroup));
        EXPECT_EQ(CaptionOf(days, days_ids::kGroup), "Group: Food subtotal");
        days.m_edtFindText.SetWindowText("FRIES");
        ASSERT_TRUE(Click(days, days_ids::kFind));
        EXPECT_EQ(days.m_List.GetItemCount(), 1);
        days.m_edtFindText.SetWindowText("");
        ASSERT_TRUE(Click(days, days_ids::kFind));
        EXPECT_EQ(days.m_List.GetItemCount(), 3);

        // The previous period, 29 to 31 August, has no queue file: it has no figures.
        const std::string previous = "Previous period 2009-08-29 to 2009-08-31: ";
        const std::string compared =
            "Shown: group Food subtotal.\n"
            "Compared with the previous period, 2009-08-29 to 2009-08-31.\n" +
            previous + "No queue file for 3 days: 2009-08-29 to 2009-08-31.\n" + previous +
            "not one queue file was read, so PrevSold and Change are left empty.";
        EXPECT_EQ(CaptionOf(days, days_ids::kNotes), compared);
        ASSERT_TRUE(Click(days, days_ids::kWriteFile));
        EXPECT_EQ(CaptionOf(days, days_ids::kNotes), "Written to " + viewFile + "\n" + compared);
        EXPECT_EQ(m_drive.ReadFile(viewFile),
                  "Product,PLU,Description,Sold,Units,TlUnitsSold,PrevSold,Change,PrevTlUnits,"
                  "TlChange,2009-09-01,2009-09-02,2009-09-03,\r\n"
                  "Burger,00101,Cheeseburger,3,1,3,,,,,2,,1,\r\n"
                  "Fries,00102,Large fries,6,2,12,,,,,1,5,,\r\n"
                  ",,Food subtotal,,,15,,,,,,,,\r\n");

        ASSERT_TRUE(Click(days, days_ids::kPrint));
        const std::vector<std::string> printed = RecordedPrintRun();
        ASSERT_EQ(printed.size(), 6u);
        EXPECT_EQ(printed[1], viewFile);
        EXPECT_EQ(printed[3], "-WLLLRRRRRRRRRR");
        EXPECT_EQ(printed[4], "-K3");  // Product, PLU and Description start every band
        EXPECT_EQ(printed[5].substr(0, 35), "              Item SALES BY DATE   ");
        // The heading after the dates names the filter and the compared dates.
        const std::string view =
            "\"Group: Food subtotal   Compared with the previous period, 2009-08-29 to "
            "2009-08-31.";
        EXPECT_EQ(printed[5].substr(printed[5].size() - view.size()), view);
        ASSERT_TRUE(Click(days, days_ids::kBack));
    });
    ASSERT_TRUE(Click(m_dlg, ids::kEveryDay));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(std::filesystem::exists(HostPath(kRecapFile)));
    EXPECT_THAT(m_backend->MessageTexts(), IsEmpty());
}

}  // namespace
}  // namespace tolvane
