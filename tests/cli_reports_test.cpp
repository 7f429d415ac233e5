// tolvane-cli recap, store and worksheet, and its usage errors, run as a process. Each report
// is compared with what the program's own dialogs show or write on the same drive.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/reports_dlg.h"
#include "framework/headless_backend.h"
#include "host/file_system.h"
#include "host/paths.h"
#include "host/system.h"
#include "keyfile/key_file_writer.h"
#include "keyfile/little_endian.h"
#include "res/control_ids.h"
#include "support/built_tools.h"
#include "support/program_run.h"
#include "support/recap_fixture.h"
#include "support/sheet_test_env.h"
#include "support/temp_drive.h"
#include "worksheet/sheet_week.h"
#include "worksheet/work_sheet_dlg.h"

namespace tolvane {
namespace {

using namespace std::string_literals;

// The optional directory becomes the run's working directory. The recap test passes the drive's
// root so a relative --output lands there; the default "" leaves the choice to RunProgram.
ProgramRun Cli(const std::vector<std::string>& arguments, const std::string& directory = "") {
    return RunProgram(CliPath(), arguments, {}, 60000, directory);
}

// Every line, the last included, is followed by `ending`, so Lines({"a", "b"}) is "a\nb\n" and an
// empty list gives an empty string. "\r\n" builds file contents; the default builds printed
// output.
std::string Lines(const std::vector<std::string>& lines, const char* ending = "\n") {
    std::string text;
    for (const std::string& line : lines) {
        text += line + ending;
    }
    return text;
}

// The lines of a file written with CRLF endings, with LF endings as the command prints them.
std::string WithoutCr(const std::string& text) {
    // Drops every carriage return wherever it stands, not only those before a line feed.
    std::string lines;
    for (char c : text) {
        if (c != '\r') {
            lines += c;
        }
    }
    return lines;
}

// A store master file pair with the store's record under its key (live or void) between two
// other records, in a two-level index of key length 29.
struct StoreMaster {
    std::string data;
    std::string index;
};

// Builds one store record and two filler records into a data file plan, plus an index of three
// keys pointing at them. The caller writes both byte strings wherever its case needs them.
StoreMaster MakeStoreMaster(const std::array<std::string, 4>& lines, std::uint16_t number,
                            std::uint8_t status = 0) {
    Block store{};
    // The four fields lie 24 bytes apart. The copy is capped at 24 bytes so a longer line cannot
    // spill into the next field, and a shorter line leaves zeros after it.
    const std::size_t offsets[] = {22, 46, 70, 94};
    for (std::size_t i = 0; i < 4; ++i) {
        std::memcpy(&store[offsets[i]], lines[i].data(),
                    std::min<std::size_t>(lines[i].size(), 24));
    }
    // The store number is a 16-bit field at offset 212; 65535, used by the first store test, is
    // its largest value.
    EncodeU16(&store[212], number);
    Block other{};
    // Filler records of 'X' make a lookup that lands on the wrong record show up in the location
    // lines.
    other.fill('X');
    DataFilePlan data;
    data.m_records = {other, store, other};
    IndexFilePlan index;
    index.m_nKeyLength = 29;
    index.m_nEntriesPerLeaf = 1;
    // Maps a record's place in the plan to the unit its index entry must give, counted after the
    // file's reserved blocks. For the store's record, index 1, the damaged-data case expects unit
    // 7.
    const auto unit = [&data](std::size_t i) {
        return static_cast<std::uint16_t>(DataRecordUnit(data.m_nReservedBlocks, i));
    };
    // Six-digit keys padded with 23 blanks fill the key length of 29. The store's key 001600 sits
    // between two live neighbours, and its status decides whether a lookup finds it (0xFF in the
    // void case).
    index.m_entries = {{"001500" + std::string(23, ' '), 0, unit(0)},
                       {"001600" + std::string(23, ' '), status, unit(1)},
                       {"001700" + std::string(23, ' '), 0, unit(2)}};
    StoreMaster files;
    BuiltIndex built;
    std::string error;
    // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function that
    // returns a value; a failed build is still reported.
    EXPECT_TRUE(BuildDataFile(data, &files.data, &error)) << error;
    EXPECT_TRUE(BuildIndexFile(index, &built, &error)) << error;
    files.index = built.m_bytes;
    return files;
}

// --- Usage errors ---

TEST(CliUsageTest, UsageErrorsExitTwoWithAMessageNamingWhatIsWrong) {
    // An empty drive; the check at the end shows that no usage error created anything on drive C.
    TempDrive drive;
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    } const kCases[] = {
        {{}, "a command is missing"},
        {{"frobnicate"}, "unknown command \"frobnicate\""},
        {{"recap"}, "START and STOP are missing"},
        {{"recap", "2009-09-01"}, "STOP is missing"},
        {{"recap", "2009-09-01", "2009-09-03", "2009-09-04"}, "too many arguments"},
        {{"recap", "2009-9-1", "2009-09-03"}, "START \"2009-9-1\" is no date YYYY-MM-DD"},
        {{"recap", "2009-09-01", "2009-02-29"}, "STOP \"2009-02-29\" is no date"},
        {{"recap", "0000-01-01", "2009-09-03"}, "START \"0000-01-01\" is no date"},
        {{"recap", "2009-09-01", "2009-09-03", "--output"}, "--output needs a value"},
        {{"recap", "2009-09-01", "2009-09-03", "--output="}, "--output needs a file name"},
        {{"recap", "2009-09-01", "2009-09-03", "--server", ""}, "--server needs a computer name"},
        {{"recap", "2009-09-01", "2009-09-03", "--server", "REG 1"}, "(one word)"},
        {{"recap", "2009-09-01", "2009-09-03", "--colour"}, "unknown option --colour"},
        {{"recap", "2009-09-01", "2009-09-03", "--output", "a", "--output", "b"},
         "--output is given twice"},
#ifdef _WIN32
        // A Windows command line holds at most 32,767 characters.
        {{"recap", std::string(30000, '9'), "\xff\xfe"s}, "is no date"},
#else
        {{"recap", std::string(100000, '9'), "\xff\xfe"s}, "is no date"},
#endif
        {{"store", "1234"}, "store takes no arguments"},
        {{"store", "--all"}, "unknown option --all"},
        {{"keyfile"}, "walk or find is missing"},
        {{"keyfile", "jump", "x"}, "unknown keyfile command \"jump\""},
        {{"keyfile", "walk"}, "walk: INDEX is missing"},
        {{"keyfile", "walk", "a", "b"}, "walk takes INDEX only"},
        {{"keyfile", "walk", "a", "--before"}, "unknown option --before"},
        {{"keyfile", "find"}, "INDEX and KEY are missing"},
        {{"keyfile", "find", "C:\\POS\\POS-B.xxx"}, "KEY is missing"},
        {{"keyfile", "find", "C:\\POS\\POS-B.xxx", "12g4", "--hex"},
         "KEY \"12g4\" is no even number of hexadecimal digits"},
        {{"keyfile", "find", "C:\\POS\\POS-B.xxx", "123", "--hex"}, "hexadecimal"},
        {{"keyfile", "find", "i", "k", "--before=yes"}, "--before takes no value"},
        {{"worksheet"}, "--date is missing"},
        {{"worksheet", "--date", "2009-13-01"}, "--date \"2009-13-01\" is no date"},
        {{"worksheet", "--date=2009-03-05", "extra"}, "unexpected argument \"extra\""},
        {{"worksheet", "--date", "2009-03-05", "--store", "12 34"}, "--store needs a store"},
        {{"worksheet", "--store", "1234"}, "--date is missing"},
        {{"usage"}, "--date is missing"},
        {{"usage", "--date", "2009-02-30"}, "--date \"2009-02-30\" is no date"},
        {{"usage", "--date", "2009-03-05", "week"}, "unexpected argument \"week\""},
        {{"usage", "--date", "2009-03-05", "--store", ""}, "--store needs a store"},
        {{"usage", "--date", "2009-03-05", "--server", "REG 1"}, "--server needs a computer"},
    };
    // Each case must exit 2, print nothing on standard output, and name its problem on standard
    // error.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.message);
        ProgramRun run = Cli(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // The usage line follows every usage error, not only a missing command.
        EXPECT_NE(run.err.find("usage: tolvane-cli"), std::string::npos) << run.err;
    }
    // Nothing of the drive was touched.
    EXPECT_TRUE(std::filesystem::is_empty(drive.DriveC()));
}

// --- store ---

TEST(CliStoreTest, PrintsTheNumberAndTheLocationLinesAsTheMainDialogHoldsThem) {
    TempDrive drive;
    // Line 1 ends at its zero byte; lines 2 to 4 are right-aligned in 24 columns, a full line
    // is taken whole, and an empty one is 24 blanks.
    StoreMaster files = MakeStoreMaster(
        {"Brindlemoor Station #12", "Lakeshore", "ABCDEFGHIJKLMNOPQRSTUVWX", ""}, 65535);
    // Written straight into C:\Report, where the store command reads it; a copy that lies only in
    // C:\POS is not found, as the next test shows.
    drive.WriteFile("C:\\Report\\POS-B", files.data);
    drive.WriteFile("C:\\Report\\POS-B.XXX", files.index);

    ProgramRun run = Cli({"store"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, Lines({"65535", "Brindlemoor Station #12", "               Lakeshore",
                              "ABCDEFGHIJKLMNOPQRSTUVWX", std::string(24, ' ')}));

    // The dialog opens with an empty command line, so it looks up the store as the batch run did,
    // and its five lines must equal what the tool printed.
    ScopedHeadlessBackend ui;
    SetCommandLine("");
    CReportsDlg dialog;
    ui->Open(dialog);
    const StoreContext& store = dialog.Store();
    EXPECT_EQ(run.out, Lines({store.storeNumber, store.locationLines[0], store.locationLines[1],
                              store.locationLines[2], store.locationLines[3]}));
    // The lookup closed both files: their in-use flags are clear again.
    EXPECT_EQ(drive.ReadFile("C:\\Report\\POS-B"), files.data);
    EXPECT_EQ(drive.ReadFile("C:\\Report\\POS-B.XXX"), files.index);
}

// Whatever the lookup comes to, the five lines are printed as the main dialog holds them;
// a store that is not there or a file that is missing exits 1, a damaged file or one that
// cannot be opened exits 3, each with its reason naming the file.
TEST(CliStoreTest, EachOutcomeOfTheLookupIsToldApart) {
    // The reason expected for the void entry; it names both files of the pair.
    const std::string notFound =
        "the store's record is not in the store master file C:\\Report\\POS-B (index "
        "C:\\Report\\POS-B.XXX)";
    struct Case {
        const char* name;
        std::string dataPath;  // where the store master file lies; empty for nowhere
        std::uint8_t status;
        // Changes the built bytes before they are written, to shorten a file or drop the index;
        // `none` leaves them whole.
        std::function<void(StoreMaster&)> spoil;
        bool indexIsPipe;  // a named pipe in place of the index
        int exitCode;
        std::string reason;
    };
    const auto none = [](StoreMaster&) {};
    const Case kCases[] = {
        {"no store master file", "", 0, none, false, 1, "C:\\Report\\POS-B is missing"},
        // Only the POS directory holds it: the batch run stages nothing.
        {"not staged into C:\\Report", "C:\\POS\\POS-B", 0, none, false, 1,
         "C:\\Report\\POS-B is missing"},
        {"no index", "C:\\Report\\POS-B", 0, [](StoreMaster& files) { files.index.clear(); }, false,
         1, "C:\\Report\\POS-B.XXX is missing"},
        {"the store's entry is void", "C:\\Report\\POS-B", 0xFF, none, false, 1, notFound},
        {"index cut inside its header", "C:\\Report\\POS-B", 0,
         [](StoreMaster& files) { files.index.resize(100); }, false, 3,
         "C:\\Report\\POS-B.XXX is damaged: keyed-file error 5 (header, root node or spare "
         "block unreadable)"},
        {"data file cut before the store's record", "C:\\Report\\POS-B", 0,
         [](StoreMaster& files) { files.data.resize(files.data.size() - 2 * 256); }, false, 3,
         "C:\\Report\\POS-B is damaged: keyed-file error 3 (the store's record at unit 7 "
         "unreadable)"},
#ifndef _WIN32  // Windows has no named pipe in a folder
        {"a named pipe as the index", "C:\\Report\\POS-B", 0, none, true, 3,
         "C:\\Report\\POS-B.XXX cannot be opened: not a regular file"},
#endif
    };
    // Every outcome here prints this: an empty store number and four lines of 24 blanks.
    const std::string blankLines = Lines({"", std::string(24, ' '), std::string(24, ' '),
                                          std::string(24, ' '), std::string(24, ' ')});
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new drive for each case, so no file from one case is seen by the next.
        TempDrive drive;
        if (!c.dataPath.empty()) {
            // Each case supplies its own status, so the void case differs from the others only in
            // the store's index entry.
            StoreMaster files = MakeStoreMaster({"Store", "", "", ""}, 1234, c.status);
            c.spoil(files);
            drive.WriteFile(c.dataPath, files.data);
            if (c.indexIsPipe) {
#ifndef _WIN32
                ASSERT_EQ(mkfifo(HostPath(c.dataPath + ".XXX").c_str(), 0600), 0);
#endif
            } else if (!files.index.empty()) {
                drive.WriteFile(c.dataPath + ".XXX", files.index);
            }
        }
        // The 20000 limit and the timedOut check turn a hang, such as an open that waits on a
        // named pipe for a writer, into a failed case rather than a stuck run.
        ProgramRun run = RunProgram(CliPath(), {"store"}, {}, 20000);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, blankLines);
        EXPECT_EQ(run.err, "tolvane-cli store: " + c.reason + "\n");
        // No outcome of the lookup creates C:\Store.
        EXPECT_FALSE(drive.Exists("C:\\Store"));
    }
}

// --- worksheet ---

class CliWorksheetTest : public ::testing::Test {
  protected:
    // Two items in the item list's layout, name then inventory number, with CRLF endings.
    static constexpr const char* kItemList = "Hamburger Buns,4711,\r\nCheese Slices,4712,\r\n";

    // What the work sheet dialog writes when it opens on `today` with the store 1234: the
    // table as the program shows it, in the layout of the weekly file.
    std::string SheetAsTheDialogWritesIt(const Date& today) {
        // The dialog writes the week's file as it opens on the given day, so reading
        // m_strSheetFile right after opening gives what it wrote.
        m_env.SetToday(today);
        ScopedHeadlessBackend ui;
        CWorkSheetDlg sheet;
        ui->Open(sheet);
        return m_env.drive.ReadFile(sheet.m_strSheetFile);
    }

    SheetTestEnv m_env;  // command line "SERVER 1234"
};

TEST_F(CliWorksheetTest, FreshWeekIsTheItemListAndNoFileIsMade) {
    m_env.drive.WriteFile("C:\\POS\\WS.csv", kItemList);
    ProgramRun run = Cli({"worksheet", "--date", "2009-03-05", "--store", "1234"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Count numbers the items 0 and 1 in list order. Store is 1234 and Date is the --date given,
    // 20090305, while every count column stays empty.
    const std::string table = Lines({
        "Item,Mon,Tue,Wed,Thu,Fri,Sat,Sun,Mdse,Crdts,Mon,Tue,Wed,Thu,Fri,Sat,Sun,Lost,In/Out,QOH,"
        "InvN,Store,Date,Count,",
        "Hamburger Buns,,,,,,,,,,,,,,,,,,,,4711,1234,20090305,0,",
        "Cheese Slices,,,,,,,,,,,,,,,,,,,,4712,1234,20090305,1,",
    });
    // 5 March 2009 is a Thursday, weekday 4 with Monday as 1, in week 9. Its file is WS followed
    // by the store and the two-digit week.
    EXPECT_EQ(run.out, "week 9\nweekday 4\nfile C:\\Store\\WS\\WS123409.csv\n" + table);
    EXPECT_EQ(run.err, "");
    // The batch run only prints the fresh week and creates no folder. The dialog writes CRLF
    // endings, so they are dropped before its table is compared with the printed one.
    EXPECT_FALSE(m_env.drive.Exists("C:\\Store"));

    // The dialog opened on that day shows, and writes, the same table.
    EXPECT_EQ(WithoutCr(SheetAsTheDialogWritesIt({2009, 3, 5})), table);
}

TEST_F(CliWorksheetTest, SavedWeekIsShownAsSavedAndLeftAlone) {
    m_env.drive.WriteFile("C:\\POS\\WS.csv", kItemList);
    const std::string saved = Lines(
        {"Item,Mon,Tue,Wed,Thu,Fri,Sat,Sun,Mdse,Crdts,Mon,Tue,Wed,Thu,Fri,Sat,Sun,Lost,In/Out,QOH,"
         "InvN,Store,Date,Count,",
         "Hamburger Buns,12,,,,,,,12,,,3,,,,,,3,,,4711,1234,20090302,0,"},
        "\r\n");
    m_env.drive.WriteFile("C:\\Store\\WS\\WS123409.csv", saved);

    // 7 March is a Saturday in the same week 9 as the saved Date 20090302, so the saved rows are
    // printed as they stand, with LF endings.
    ProgramRun run = Cli({"worksheet", "--date", "2009-03-07", "--store", "1234"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "week 9\nweekday 6\nfile C:\\Store\\WS\\WS123409.csv\n" +
                  Lines({"Item,Mon,Tue,Wed,Thu,Fri,Sat,Sun,Mdse,Crdts,Mon,Tue,Wed,Thu,"
                         "Fri,Sat,Sun,Lost,In/Out,QOH,InvN,Store,Date,Count,",
                         "Hamburger Buns,12,,,,,,,12,,,3,,,,,,3,,,4711,1234,20090302,0,"}));
    // The saved file keeps its bytes, CRLF endings included.
    EXPECT_EQ(m_env.drive.ReadFile("C:\\Store\\WS\\WS123409.csv"), saved);
}

// A week's file created in another Sunday-to-Saturday week: last year's week of the same
// number, or the other half of a week 1.
TEST_F(CliWorksheetTest, AnotherWeeksFileStartsAfreshWithoutMovingTheOldFile) {
    struct Case {
        const char* file;
        const char* created;
        Date date;
        const char* argument;  // the date as --date takes it
        const char* stamp;
        std::string head;
    } const kCases[] = {
        // 4 March 2010 is in week 9 as well.
        {"C:\\Store\\WS\\WS123409.csv",
         "20090302",
         {2010, 3, 4},
         "2010-03-04",
         "20100304",
         "week 9\nweekday 4\nfile C:\\Store\\WS\\WS123409.csv\n"},
        // 1 and 8 January 2009 are both in week 1 (2009 starts on a Thursday).
        {"C:\\Store\\WS\\WS123401.csv",
         "20090101",
         {2009, 1, 8},
         "2009-01-08",
         "20090108",
         "week 1\nweekday 4\nfile C:\\Store\\WS\\WS123401.csv\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.created);
        m_env.drive.WriteFile("C:\\POS\\WS.csv", kItemList);
        const std::string old = Lines(
            {"Item,Mon,Tue,Wed,Thu,Fri,Sat,Sun,Mdse,Crdts,Mon,Tue,Wed,Thu,Fri,Sat,Sun,Lost,In/Out,"
             "QOH,InvN,Store,Date,Count,",
             std::string("Hamburger Buns,12,,,,,,,12,,,3,,,,,,3,,,4711,1234,") + c.created + ",0,"},
            "\r\n");
        // The name the dialog gives the old file: its ".csv" is replaced by "-", the Date it was
        // made and ".csv", so WS123409.csv becomes WS123409-20090302.csv.
        const std::string kept = std::string(c.file).replace(std::strlen(c.file) - 4, 4,
                                                             std::string("-") + c.created + ".csv");
        m_env.drive.WriteFile(c.file, old);

        ProgramRun run = Cli({"worksheet", "--date", c.argument, "--store", "1234"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // The fresh row has empty counts and the new date in its Date column, for example 20100304
        // in the first case.
        EXPECT_NE(run.out.find("Hamburger Buns,,,,,,,,,,,,,,,,,,,,4711,1234," +
                               std::string(c.stamp) + ",0,\n"),
                  std::string::npos)
            << run.out;
        // The batch run leaves the old file in place and makes no kept copy. These checks come
        // before the dialog runs, because the dialog moves the old file aside.
        EXPECT_EQ(m_env.drive.ReadFile(c.file), old);
        EXPECT_FALSE(m_env.drive.Exists(kept));

        // The dialog keeps the old file aside and starts the same fresh week.
        std::string written = WithoutCr(SheetAsTheDialogWritesIt(c.date));
        // The kept copy holds the old bytes unchanged.
        EXPECT_EQ(m_env.drive.ReadFile(kept), old);
        // The printed output is the head followed by exactly the fresh week the dialog wrote.
        EXPECT_EQ(run.out, c.head + written);
    }
}

TEST_F(CliWorksheetTest, WeekAndFileFollowTheDateAndTheStore) {
    // One item list serves all cases; only the week, weekday and file name at the top of the
    // output are checked.
    m_env.drive.WriteFile("C:\\POS\\WS.csv", kItemList);
    struct Case {
        std::vector<std::string> arguments;
        std::string head;
    } const kCases[] = {
        {{"--date", "2009-03-08", "--store", "1234"},
         "week 10\nweekday 7\nfile C:\\Store\\WS\\WS123410.csv\n"},  // a Sunday starts a week
        {{"--date", "2009-01-01", "--store", "123456789"},
         "week 1\nweekday 4\nfile C:\\Store\\WS\\WS123401.csv\n"},
        {{"--date", "2009-12-31"}, "week 52\nweekday 4\nfile C:\\Store\\WS\\WS52.csv\n"},
        // 2018 starts on a Monday: 1 to 6 January are a week of their own.
        {{"--date", "2018-01-01", "--store", "1234"},
         "week 1\nweekday 1\nfile C:\\Store\\WS\\WS123401.csv\n"},
        {{"--date", "2018-01-06", "--store", "1234"},
         "week 1\nweekday 6\nfile C:\\Store\\WS\\WS123401.csv\n"},
        {{"--date", "2018-01-07", "--store", "1234"},
         "week 2\nweekday 7\nfile C:\\Store\\WS\\WS123402.csv\n"},
        {{"--date", "2018-01-13", "--store", "1234"},
         "week 2\nweekday 6\nfile C:\\Store\\WS\\WS123402.csv\n"},
    };
    for (const Case& c : kCases) {
        std::vector<std::string> arguments = {"worksheet"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        ProgramRun run = Cli(arguments);
        SCOPED_TRACE(c.head);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // Only the first three lines are compared; the table after them plays no part in these
        // cases.
        EXPECT_EQ(run.out.substr(0, c.head.size()), c.head);
    }
    // None of the seven runs creates C:\Store.
    EXPECT_FALSE(m_env.drive.Exists("C:\\Store"));
}

TEST_F(CliWorksheetTest, MissingItemListIsReportedAsTheSheetReportsIt) {
    ProgramRun run = Cli({"worksheet", "--date", "2009-03-05", "--store", "1234"});
    // A missing item list is a failure, exit 3. The sheet's own text comes first, then the tool's
    // line naming the list both in its Windows form and as this host's path.
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err,
              std::string(kItemListMissingText) +
                  "\ntolvane-cli worksheet: the work sheet's item list c:\\POS\\WS.csv (" +
                  HostPath("c:\\POS\\WS.csv") + ") cannot be read: the sheet has no items\n");
    // Standard output still has the week, weekday, file and column header, but no item rows.
    EXPECT_EQ(run.out,
              "week 9\nweekday 4\nfile C:\\Store\\WS\\WS123409.csv\n"
              "Item,Mon,Tue,Wed,Thu,Fri,Sat,Sun,Mdse,Crdts,Mon,Tue,Wed,Thu,Fri,Sat,Sun,Lost,"
              "In/Out,QOH,InvN,Store,Date,Count,\n");
    EXPECT_FALSE(m_env.drive.Exists("C:\\Store"));
}

// --- recap ---

namespace ids = reports_ids;

class CliRecapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Three items in two groups, each group closed by a subtotal row, in the order the recap
        // rows follow.
        m_drive.WriteFile("C:\\POS\\Brindlemoor_Sales_Recap.csv",
                          JoinLines({
                              "ITEM,PLU,DESCRIPTION,SOLD,UNITS,",
                              "Burger,00101,Cheeseburger,0,1,",
                              "Fries,00102,Large fries,0,2,",
                              ",,Food subtotal,,,",
                              "Soda,00201,Fountain soda,0,1,",
                              ",,Drink subtotal,,,",
                          }));
        // The expected recaps show that only some of these lines are counted: Soda on 1 September
        // is 1, not 4, and Burger has no figure on 2 September.
        WriteQueue("C:\\BDrive\\QU09012009.QUE",
                   {QueueLine("00101", '2'), QueueLine("00102", '1'), QueueLine("00201", '3', 'V'),
                    QueueLine("00201", '1')});
        WriteQueue("C:\\BDrive\\QU09022009.QUE",
                   {QueueLine("00102", '5'), QueueLine("00101", '4', ' ', '2')});
        WriteQueue("C:\\BDrive\\QU09032009.QUE",
                   {QueueLine("00101", '1'), QueueLine("00201", '4')});
        // 4 September holds only Burger 9, which the every-day and compared recaps include.
        WriteQueue("C:\\BDrive\\QU09042009.QUE", {QueueLine("00101", '9')});
        // The POS server REG1 keeps other sales.
        WriteQueue("\\\\REG1\\C\\BDrive\\QU09022009.QUE", {QueueLine("00201", '7')});
        // The store master file on the POS directory, which the program's start-up stages
        // into the report directory of a store computer that has run it before.
        m_drive.MakeDirectories("C:\\report");
        // Store number 1234, which appears in default recap names such as
        // Recap1234QU09012009.QUE.csv.
        StoreMaster files = MakeStoreMaster({"Brindlemoor Station #12", "Lakeshore", "", ""}, 1234);
        m_drive.WriteFile("C:\\POS\\POS-B", files.data);
        // The index keeps the lower-case .xxx name here; StageStoreMaster copies it to POS-B.XXX
        // in C:\Report.
        m_drive.WriteFile("C:\\POS\\POS-B.xxx", files.index);
    }
    // Resets the command line that WriteFileOfTheMainDialog sets, so one test's server name does
    // not carry into the next.
    void TearDown() override { SetCommandLine(""); }

    void WriteQueue(const std::string& path, const std::vector<std::string>& lines) {
        m_drive.WriteFile(path, JoinLines(lines));
    }

    // The recap file that Write File of the main dialog writes for 1 to 3 September 2009,
    // the program started with `commandLine`.
    std::string WriteFileOfTheMainDialog(const std::string& commandLine) {
        // The command line's first word is the POS server, as the server test's cases use it.
        SetCommandLine(commandLine);
        ScopedHeadlessBackend ui;
        CReportsDlg dialog;
        ui->Open(dialog);
        // Choose the daily sales recap, pick 1 and then 3 September to make the range, and press
        // Write File, in that order.
        EXPECT_TRUE(Click(dialog, ids::kDailySalesRecap));
        EXPECT_TRUE(SelectDate(dialog, ids::kCalendar, {2009, 9, 1}));
        EXPECT_TRUE(SelectDate(dialog, ids::kCalendar, {2009, 9, 3}));
        EXPECT_TRUE(Click(dialog, ids::kWriteFile));
        // The file is read and then removed, so a batch run that later writes the same default
        // path cannot pass by finding the dialog's copy.
        std::string bytes = m_drive.ReadFile(dialog.m_strRecapFile);
        std::filesystem::remove(HostPath(dialog.m_strRecapFile));
        return bytes;
    }

    TempDrive m_drive;
};

TEST_F(CliRecapTest, WritesTheSameBytesAsWriteFile) {
    const std::string expected = WriteFileOfTheMainDialog("");
    // The dialog's start-up staged the store master file into C:\Report byte for byte, which gives
    // later batch runs their store number.
    EXPECT_EQ(m_drive.ReadFile("C:\\Report\\POS-B"), m_drive.ReadFile("C:\\POS\\POS-B"));
    // Burger: Sold 3, Units 1, total units 3, then 2 on Day1, nothing on Day2, 1 on Day3 and empty
    // Day4 to Day7.
    ASSERT_NE(expected.find("\r\nBurger,00101,Cheeseburger,3,1,3,2,,1,,,,,,\r\n"),
              std::string::npos)
        << expected;

    // To the recap file's own path.
    ProgramRun run = Cli({"recap", "2009-09-01", "2009-09-03"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Without --output the recap goes to C:\pos under the store number and the first queue file's
    // name, and that file's host path is printed.
    EXPECT_EQ(run.out, HostPath("C:\\pos\\Recap1234QU09012009.QUE.csv") + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(m_drive.ReadFile("C:\\pos\\Recap1234QU09012009.QUE.csv"), expected);

    // To a file of this host, a relative path taken from the current directory.
    run = Cli({"recap", "--output", "out.csv", "2009-09-01", "2009-09-03"}, m_drive.Root());
    // The run's working directory is the drive's root, so out.csv resolves there, and the printed
    // path is the resolved one.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, m_drive.Root() + kHostSeparator + "out.csv\n");
    EXPECT_EQ(m_drive.ReadFile(m_drive.Root() + kHostSeparator + "out.csv"), expected);
}

TEST_F(CliRecapTest, TheServerChoosesTheQueueDirectoryAsOnTheProgramsCommandLine) {
    struct Case {
        std::string server;  // --server, and the first word of the program's command line
        std::string soda;    // the Soda row of the recap
    };
    // REG1's Soda comes from its own queue file only: 7 on 2 September. For AB the local files
    // give 1 on 1 September and 4 on 3 September, 5 in all.
    std::vector<Case> cases = {
        {"REG1", "Soda,00201,Fountain soda,7,1,7,7,,,,,,,,"},
        {"AB", "Soda,00201,Fountain soda,5,1,5,1,,4,,,,,,"},  // two letters name no computer
    };
    // This computer, in upper case, is this computer.
    std::string thisComputer = ComputerName().value_or("");
    for (char& c : thisComputer) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // When the host gives no name the value is empty and this case is left out; otherwise the
    // expected Soda is the local files' 5, as for AB.
    if (!thisComputer.empty()) {
        cases.push_back({thisComputer, "Soda,00201,Fountain soda,5,1,5,1,,4,,,,,,"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        // The dialog, started with the server as its command line, gives the bytes that the batch
        // run with --server must match.
        const std::string expected = WriteFileOfTheMainDialog(c.server);
        EXPECT_NE(expected.find("\r\n" + c.soda + "\r\n"), std::string::npos) << expected;
        ProgramRun run = Cli({"recap", "2009-09-01", "2009-09-03", "--server", c.server, "--output",
                              m_drive.HostFile("out.csv")});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(m_drive.ReadFile(m_drive.HostFile("out.csv")), expected);
    }
}

// The program's Write File writes the header alone without definitions; a batch run must not
// put such a recap in place of a real one, and fails instead.
TEST_F(CliRecapTest, MissingDefinitionsFailAndWriteNothing) {
    // Without the definitions the dialog still writes a file, the header alone.
    std::filesystem::remove(HostPath("C:\\POS\\Brindlemoor_Sales_Recap.csv"));
    EXPECT_EQ(WriteFileOfTheMainDialog(""),
              "Product,PLU,Description,Sold,Units,TlUnitsSold,Day1,Day2,Day3,Day4,Day5,Day6,"
              "Day7,\r\n");
    ProgramRun run = Cli({"recap", "2009-09-01", "2009-09-03"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out, "");
    // rfind at position 0 checks that standard error begins with this message.
    EXPECT_EQ(run.err.rfind(" Sales definition file missing\n", 0), 0u) << run.err;
    // No recap file is left at the default path.
    EXPECT_FALSE(m_drive.Exists("C:\\pos\\Recap1234QU09012009.QUE.csv"));
}

TEST_F(CliRecapTest, AFileThatCannotBeWrittenIsAFailure) {
    // An output path inside a folder that does not exist.
    ProgramRun run = Cli({"recap", "2009-09-01", "2009-09-03", "--output",
                          m_drive.HostFile("no such directory/out.csv")});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("cannot write the recap file " +
                           m_drive.HostFile("no such directory/out.csv")),
              std::string::npos)
        << run.err;

    // Without staging, the batch run makes no directory: C:\pos stays missing on a drive
    // that holds only the queue files, and no store directory is made.
    std::filesystem::remove_all(HostPath("C:\\POS"));
    // With C:\POS gone, both the definitions and the store master copy are missing, and nothing in
    // this test stages a copy into C:\Report.
    run = Cli({"recap", "2009-09-01", "2009-09-03"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find(" Sales definition file missing\n"), std::string::npos);
    EXPECT_NE(run.err.find("cannot be read: no recap written"), std::string::npos);
    EXPECT_FALSE(m_drive.Exists("C:\\Store"));
    // The batch run creates neither the recap folder nor a store folder.
    EXPECT_FALSE(m_drive.Exists("C:\\pos"));
}

// --- usage ---

// Every file under a directory of this host with its bytes, to show that nothing changed.
std::map<std::string, std::string> FilesUnder(const std::string& root) {
    // Keyed by host path, so two snapshots compare file by file with operator==.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // Only regular files are taken; folders themselves are not compared.
        if (entry.is_regular_file()) {
            std::string bytes;
            ReadFileBytes(entry.path().string(), &bytes);
            files[entry.path().string()] = bytes;
        }
    }
    return files;
}

TEST(CliUsageCommandTest, PrintsTheWeeksUsageAsCsvAndItsNotesOnStandardError) {
    TempDrive drive;
    // Week 9 of 2009 (1 to 7 March) and the week before, week 8.
    drive.WriteFile("C:\\Store\\WS\\WS123408.csv",
                    kHeader + SheetLine({{0, "Patty"}, {19, "40"}, {20, "100"}, {22, "20090223"}}) +
                        SheetLine({{0, "Napkins"}, {19, "500"}, {22, "20090223"}}));
    // Sheet columns by index: 8 Mdse, 9 Crdts, 17 Lost, 18 In/Out, 19 QOH, 20 InvN, 22 Date. Week
    // 8's QOH gives each item's Begin.
    drive.WriteFile(
        "C:\\Store\\WS\\WS123409.csv",
        kHeader +
            SheetLine({{0, "Patty"},
                       {8, "30"},
                       {17, "2"},
                       {18, "-4"},
                       {19, "50"},
                       {20, "100"},
                       {22, "20090302"}}) +
            SheetLine({{0, "Napkins"}, {8, "100"}, {19, "450"}, {22, "20090302"}}) +
            SheetLine({{0, "Cups"}, {8, "100"}, {19, "80"}, {20, "300"}, {22, "20090302"}}));
    const std::string header =
        "Item,InvN,Begin,Received,Credits,Transfers,Waste,End,Usage,SoldUse,";
    {
        ProgramRun run = Cli({"usage", "--date", "2009-03-05", "--store", "1234"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // Patty: Usage = Begin + Received - Credits + Transfers - End = 40 + 30 - 0 - 4 - 50 = 16,
        // and SoldUse = Usage - Waste = 16 - 2 = 14. Cups has no row in week 8, so it has no Begin
        // and no Usage.
        EXPECT_EQ(run.out,
                  Lines({header, "Patty,100,40,30,0,-4,2,50,16,14,",
                         "Napkins,,500,100,0,0,0,450,150,150,", "Cups,300,,100,0,0,0,80,,,"}));
        EXPECT_EQ(run.err, "");
    }

    drive.WriteFile("C:\\POS\\WS_Recipes.csv",
                    "InvN,PLU,Qty,Threshold=10%,\r\n100,00010,1,\r\n100,00011,2,\r\nbad line\r\n");
    drive.WriteFile("C:\\BDrive\\QU03012009.QUE",
                    JoinLines({QueueLine("00010", '4'), QueueLine("00011", '3')}));
    // Files for 2 to 7 March: the 4th is empty, the others hold one sale of 00010 each, and the
    // 6th is removed just below.
    for (int day = 2; day <= 7; ++day) {
        drive.WriteFile("C:\\BDrive\\QU030" + std::to_string(day) + "2009.QUE",
                        day == 4 ? "" : JoinLines({QueueLine("00010", '1')}));
    }
    // With the Friday file gone, only that day is reported missing; the empty file of the 4th
    // draws no note.
    std::remove((drive.DriveC() + "/BDrive/QU03062009.QUE").c_str());
    std::map<std::string, std::string> before = FilesUnder(drive.DriveC());
    // The --name=value form, against 1 March, still in week 9.
    ProgramRun run = Cli({"usage", "--date=2009-03-01", "--store=1234"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Sold: 00010 4 + 4 x 1 = 8, 00011 3: 8 x 1 + 3 x 2 = 14 patties, 14 used.
    EXPECT_EQ(run.out,
              Lines({header + "Theoretical,Variance,Variance%,",
                     "Patty,100,40,30,0,-4,2,50,16,14,14.00,0.00,0.00,",
                     "Napkins,,500,100,0,0,0,450,150,150,,,,", "Cups,300,,100,0,0,0,80,,,,,,"}));
    EXPECT_EQ(run.err,
              "tolvane-cli usage: C:\\POS\\WS_Recipes.csv line 4: it needs InvN, PLU and "
              "quantity per sale; the line is skipped.\n"
              "tolvane-cli usage: No queue file for Friday, March 06, 2009 (QU03062009.QUE): "
              "those days' sales are not in Theoretical.\n");
    // Nothing written but the sales history of the files read.
    std::map<std::string, std::string> after = FilesUnder(drive.DriveC());
    // Reading queue files records them in the sales history. That file, and any file whose path
    // starts with its path, is dropped before the comparison.
    EXPECT_TRUE(after.contains(HostPath("C:\\Report\\SalesHistory.db")));
    std::erase_if(after, [](const auto& file) {
        return file.first.starts_with(HostPath("C:\\Report\\SalesHistory.db"));
    });
    EXPECT_EQ(after, before);

    // A week without a saved sheet is not found.
    run = Cli({"usage", "--date", "2009-03-15", "--store", "1234"});
    // A week with no saved sheet exits 1, and the message gives the week from Sunday to Saturday.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "tolvane-cli usage: no saved work sheet of store \"1234\" for the week of Sunday, "
              "March 15, 2009 to Saturday, March 21, 2009\n");
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

TEST_F(CliRecapTest, DaysAndCompareWriteTheirOwnFilesAndNotesGoToStandardError) {
    // The program's start-up stages the store master file, which gives the store number.
    WriteFileOfTheMainDialog("");
    // 1 to 5 September: no queue file on the 5th.
    ProgramRun run = Cli({"recap", "2009-09-01", "2009-09-05", "--days"});
    // A missing day is a note on standard error; the run still exits 0.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, HostPath("C:\\pos\\Recap1234QU09012009.QUE-days.csv") + "\n");
    EXPECT_EQ(run.err, "tolvane-cli recap: No queue file for 1 day: 2009-09-05.\n");
    // Burger 12 = 2 + 1 + 9. Fries sold 6 (1 + 5) at 2 units each gives 12 total units, so Food
    // subtotal is 24. The missing day's column header says "no file".
    EXPECT_EQ(m_drive.ReadFile("C:\\pos\\Recap1234QU09012009.QUE-days.csv"),
              Lines({"Product,PLU,Description,Sold,Units,TlUnitsSold,2009-09-01,2009-09-02,"
                     "2009-09-03,2009-09-04,2009-09-05 no file,",
                     "Burger,00101,Cheeseburger,12,1,12,2,,1,9,,",
                     "Fries,00102,Large fries,6,2,12,1,5,,,,", ",,Food subtotal,,,24,,,,,,",
                     "Soda,00201,Fountain soda,5,1,5,1,,4,,,", ",,Drink subtotal,,,5,,,,,,"},
                    "\r\n"));
    // The recap file is not the every-day view's.
    EXPECT_FALSE(std::filesystem::exists(HostPath("C:\\pos\\Recap1234QU09012009.QUE.csv")));

    // 3 and 4 September against 1 and 2 September; the Day columns tell their dates, and the
    // compared dates are told. A subtotal row compares its group's total units; its Change,
    // beside no Sold of its own, is empty.
    run = Cli({"recap", "2009-09-03", "2009-09-04", "--compare", "previous", "--verbose"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, HostPath("C:\\pos\\Recap1234QU09032009.QUE-prev.csv") + "\n");
    // --verbose tells which date each Day column holds, before the note on the compared period.
    EXPECT_EQ(run.err,
              "tolvane-cli recap: Day1 2009-09-03\ntolvane-cli recap: Day2 2009-09-04\n"
              "tolvane-cli recap: Compared with the previous period, 2009-09-01 to 2009-09-02.\n");
    // Burger 10 against 2 changes by 8; Fries 0 against 6 changes by -6, or -12 in total units.
    // Food subtotal 10 against 14 gives -4, and Soda 4 against 1 gives 3.
    EXPECT_EQ(m_drive.ReadFile("C:\\pos\\Recap1234QU09032009.QUE-prev.csv"),
              Lines({"Product,PLU,Description,Sold,Units,TlUnitsSold,PrevSold,Change,PrevTlUnits,"
                     "TlChange,Day1,Day2,Day3,Day4,Day5,Day6,Day7,",
                     "Burger,00101,Cheeseburger,10,1,10,2,8,2,8,1,9,,,,,,",
                     "Fries,00102,Large fries,0,2,0,6,-6,12,-12,,,,,,,,",
                     ",,Food subtotal,,,10,,,14,-4,,,,,,,,",
                     "Soda,00201,Fountain soda,4,1,4,1,3,1,3,4,,,,,,,",
                     ",,Drink subtotal,,,4,,,1,3,,,,,,,,"},
                    "\r\n"));

    // Both, narrowed to a group, to a file of this host; a year earlier has no files at all:
    // no figure is made up for it, and standard error says so.
    run = Cli({"recap", "2009-09-02", "2009-09-03", "--days", "--compare", "year", "--group",
               "food subtotal", "--output", m_drive.HostFile("food.csv")});
    // Empty compared figures are no failure: exit 0.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err,
              "tolvane-cli recap: Compared with a year earlier, 2008-09-02 to 2008-09-03.\n"
              "tolvane-cli recap: Year earlier 2008-09-02 to 2008-09-03: No queue file for 2 days: "
              "2008-09-02 to 2008-09-03.\n"
              "tolvane-cli recap: Year earlier 2008-09-02 to 2008-09-03: not one queue file was "
              "read, so PrevSold and Change are left empty.\n");
    // Only the Food group: Burger 1 on 3 September, Fries 5 on 2 September (10 total units),
    // subtotal 11. The compared columns are all empty.
    EXPECT_EQ(m_drive.ReadFile(m_drive.HostFile("food.csv")),
              Lines({"Product,PLU,Description,Sold,Units,TlUnitsSold,PrevSold,Change,PrevTlUnits,"
                     "TlChange,2009-09-02,2009-09-03,",
                     "Burger,00101,Cheeseburger,1,1,1,,,,,,1,",
                     "Fries,00102,Large fries,5,2,10,,,,,5,,", ",,Food subtotal,,,11,,,,,,,"},
                    "\r\n"));

    // --find keeps items only; the default file names the filters.
    run = Cli({"recap", "2009-09-01", "2009-09-04", "--days", "--find", "subtotal"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The filters join the default name, here -days-find-subtotal.
    EXPECT_EQ(run.out, HostPath("C:\\pos\\Recap1234QU09012009.QUE-days-find-subtotal.csv") + "\n");
    // No item's name holds "subtotal" and subtotal rows are not kept, so only the header is
    // written.
    EXPECT_EQ(m_drive.ReadFile("C:\\pos\\Recap1234QU09012009.QUE-days-find-subtotal.csv"),
              Lines({"Product,PLU,Description,Sold,Units,TlUnitsSold,2009-09-01,2009-09-02,"
                     "2009-09-03,2009-09-04,"},
                    "\r\n"));

    // A reversed range is told, and still written as before.
    run = Cli({"recap", "2009-09-03", "2009-09-01"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // A stop before the start is a note, not an error; the recap is written with no day counted.
    EXPECT_EQ(run.err,
              "tolvane-cli recap: The stop date 2009-09-01 is before the start date 2009-09-03: "
              "no day is counted.\n");

    // An unknown --compare value and a narrowing option without --days or --compare are usage
    // errors, exit 2.
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    } usage[] = {
        {{"recap", "2009-09-01", "2009-09-02", "--compare", "month"},
         "--compare takes previous or year"},
        {{"recap", "2009-09-01", "2009-09-02", "--find", "soda"},
         "--group and --find narrow --days or --compare"},
    };
    for (const Case& c : usage) {
        run = Cli(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// The store master file where the program's last start left it, so that the batch run has
// the store number without a start of the program.
void StageStoreMaster(const TempDrive& drive) {
    // C:\POS holds the index as .xxx; the copy in C:\Report is named .XXX.
    drive.WriteFile("C:\\Report\\POS-B", drive.ReadFile("C:\\POS\\POS-B"));
    drive.WriteFile("C:\\Report\\POS-B.XXX", drive.ReadFile("C:\\POS\\POS-B.xxx"));
}

// Every failure of every command: its exit status, its message, and for the recap that the
// recap file of an earlier run is left as it was.
TEST_F(CliRecapTest, EachFailureOfEachCommandHasItsStatusAndMessage) {
    StageStoreMaster(m_drive);
    // The default recap path for 1 to 3 September with store 1234; each case first writes
    // `earlier` there.
    const std::string recapFile = "C:\\pos\\Recap1234QU09012009.QUE.csv";
    const std::string earlier = "an earlier recap\r\n";
    const std::string definitions = "C:\\POS\\Brindlemoor_Sales_Recap.csv";
    // Kept so the definitions can be restored after the cases that remove them.
    const std::string definitionBytes = m_drive.ReadFile(definitions);
    struct Case {
        const char* name;
        std::function<void()> spoil;  // what goes wrong; undone after the case
        std::vector<std::string> arguments;
        int exitCode;
        std::vector<std::string> messages;  // each on standard error
    };
    const auto nothing = [] {};
    // Shared by the cases that must run without a definitions file, the named pipe case included.
    const auto removeDefinitions = [&] { std::filesystem::remove(HostPath(definitions)); };
    std::vector<Case> cases = {
        {"definition file missing",
         removeDefinitions,
         {"recap", "2009-09-01", "2009-09-03"},
         3,
         {" Sales definition file missing\n", "tolvane-cli recap: the sales definition file " +
                                                  definitions + " (" + HostPath(definitions) +
                                                  ") cannot be read: no recap written\n"}},
        {"definition file missing, every-day view",
         removeDefinitions,
         {"recap", "2009-09-01", "2009-09-03", "--days"},
         3,
         {"cannot be read: no recap written\n"}},
        {"queue directory of a server that is not there",
         nothing,
         {"recap", "2009-09-01", "2009-09-03", "--server", "REG2"},
         3,
         {"tolvane-cli recap: The queue directory \\\\REG2\\C\\BDrive\\ cannot be reached: is "
          "the POS server REG2 on and shared? No day is counted.\n",
          "tolvane-cli recap: the queue directory \\\\REG2\\C\\BDrive\\ (" +
              HostPath("\\\\REG2\\C\\BDrive\\") + ") cannot be reached: no recap written\n"}},
        {"output in a folder that does not exist",
         nothing,
         {"recap", "2009-09-01", "2009-09-03", "--output", m_drive.HostFile("none/out.csv")},
         3,
         {"tolvane-cli recap: cannot write the recap file " + m_drive.HostFile("none/out.csv") +
          ": its folder does not exist\n"}},
        {"output names a folder",
         [&] { std::filesystem::create_directories(m_drive.HostFile("folder")); },
         {"recap", "2009-09-01", "2009-09-03", "--days", "--output", m_drive.HostFile("folder")},
         3,
         {"tolvane-cli recap: cannot write the file " + m_drive.HostFile("folder") +
          ": a folder of that name is in the way\n"}},
        {"every-day view of more than a hundred years",
         nothing,
         {"recap", "1900-01-01", "2000-01-01", "--days"},
         2,
         {"tolvane-cli recap: the range 1900-01-01 to 2000-01-01 is longer than 100 years: its "
          "every-day file would have a column for each of its 36525 dates; choose a shorter "
          "range\n"}},
        {"work sheet of a week without a sheet or an item list",
         [&] { std::filesystem::remove(HostPath("C:\\POS\\WS.csv")); },
         {"worksheet", "--date", "2009-03-05"},
         3,
         {std::string(kItemListMissingText) + "\n",
          "tolvane-cli worksheet: the work sheet's item list c:\\POS\\WS.csv"}},
        {"bad date of the work sheet",
         nothing,
         {"worksheet", "--date", "2009-02-30"},
         2,
         {"tolvane-cli worksheet: --date \"2009-02-30\" is no date YYYY-MM-DD\n"}},
        {"usage of a week without a sheet",
         nothing,
         {"usage", "--date", "2009-03-15"},
         1,
         {"tolvane-cli usage: no saved work sheet of store \"1234\" for the week of Sunday, "
          "March 15, 2009 to Saturday, March 21, 2009\n"}},
        {"store master file missing",
         [&] { std::filesystem::remove(HostPath("C:\\Report\\POS-B")); },
         {"store"},
         1,
         {"tolvane-cli store: C:\\Report\\POS-B is missing\n"}},
        {"store master index damaged",
         [&] { m_drive.WriteFile("C:\\Report\\POS-B.XXX", "short"); },
         {"store"},
         3,
         {"tolvane-cli store: C:\\Report\\POS-B.XXX is damaged"}},
    };
#ifndef _WIN32
    // A named pipe in place of the definitions is reported in the same way as a missing file.
    cases.push_back({"definition file is a named pipe",
                     [&] {
                         removeDefinitions();
                         ASSERT_TRUE(m_drive.MakeFifo(definitions));
                     },
                     {"recap", "2009-09-01", "2009-09-03"},
                     3,
                     {" Sales definition file missing\n", "cannot be read: no recap written\n"}});
    cases.push_back(
        {"output is a named pipe",
         [&] { ASSERT_TRUE(m_drive.MakeFifo("C:\\pos\\pipe.csv")); },
         {"recap", "2009-09-01", "2009-09-03", "--output", HostPath("C:\\pos\\pipe.csv")},
         3,
         {"tolvane-cli recap: cannot write the recap file " + HostPath("C:\\pos\\pipe.csv") +
          ": it is a named pipe, not a file, and is left alone\n"}});
#endif
    // Each case writes the earlier recap, spoils the drive, runs, and checks the status and each
    // message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_drive.WriteFile(recapFile, earlier));
        c.spoil();
        ProgramRun run = Cli(c.arguments);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        for (const std::string& message : c.messages) {
            EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        }
        // Not even a failing worksheet, usage or store run changes the recap file of an earlier
        // run.
        EXPECT_EQ(m_drive.ReadFile(recapFile), earlier);
        // Undone for the next case.
        std::filesystem::remove(HostPath(definitions));
        // Written after the removal, so the bytes replace whatever stood there, including the
        // named pipe of one case.
        m_drive.WriteFile(definitions, definitionBytes);
        std::filesystem::remove(HostPath("C:\\pos\\pipe.csv"));
        // Restaged because the store cases remove or damage the copy in C:\Report.
        StageStoreMaster(m_drive);
    }
}

TEST_F(CliRecapTest, OutputDashWritesTheFileToStandardOutput) {
    StageStoreMaster(m_drive);
    // A run to a file first, to get the bytes that --output - must print.
    ProgramRun written = Cli({"recap", "2009-09-01", "2009-09-03"});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    const std::string recap = m_drive.ReadFile("C:\\pos\\Recap1234QU09012009.QUE.csv");
    // Removed so the check after the dash run shows that run wrote no file.
    std::filesystem::remove(HostPath("C:\\pos\\Recap1234QU09012009.QUE.csv"));

    // The file's bytes, CRLF line endings included (which the run reads as LF on Windows).
#ifdef _WIN32
    const auto asPrinted = [](const std::string& bytes) { return WithoutCr(bytes); };
#else
    const auto asPrinted = [](const std::string& bytes) { return bytes; };
#endif
    ProgramRun run = Cli({"recap", "2009-09-01", "2009-09-03", "--output", "-"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, asPrinted(recap));
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(m_drive.Exists("C:\\pos\\Recap1234QU09012009.QUE.csv"));

    // The previous period of 1 and 2 September has no queue files, so its compared columns stay
    // empty.
    run =
        Cli({"recap", "2009-09-01", "2009-09-02", "--days", "--compare", "previous", "--output=-"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, asPrinted(Lines(
                           {"Product,PLU,Description,Sold,Units,TlUnitsSold,PrevSold,Change,"
                            "PrevTlUnits,TlChange,2009-09-01,2009-09-02,",
                            // The previous period has no queue file: no figures to compare.
                            "Burger,00101,Cheeseburger,2,1,2,,,,,2,,",
                            "Fries,00102,Large fries,6,2,12,,,,,1,5,",
                            ",,Food subtotal,,,14,,,,,,,",
                            "Soda,00201,Fountain soda,1,1,1,,,,,1,,",
                            ",,Drink subtotal,,,1,,,,,,,"},
                           "\r\n")));
    // Neither dash run left a Recap file in C:\pos.
    EXPECT_THAT(ListDirectory("C:\\pos\\Recap*"), ::testing::IsEmpty());
}

TEST_F(CliRecapTest, ARecapWithoutTheStoreNumberSaysSoAndNamesItsFile) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::string reason;
    } const kCases[] = {
        {"store master file missing", [] {}, "C:\\Report\\POS-B is missing"},
        {"store master file damaged",
         [&] {
             // The damaged case stages the pair, then overwrites the data file with a few bytes.
             StageStoreMaster(m_drive);
             m_drive.WriteFile("C:\\Report\\POS-B", "damaged");
         },
         "C:\\Report\\POS-B is damaged"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        // The fixture never stages the store master, so the first case has no copy in C:\Report.
        ProgramRun run = Cli({"recap", "2009-09-01", "2009-09-03"});
        // Without a store number the default name has none: RecapQU09012009.QUE.csv.
        const std::string path = HostPath("C:\\pos\\RecapQU09012009.QUE.csv");
        // A missing store number is a note, not a failure: exit 0.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, path + "\n");
        EXPECT_NE(run.err.find("tolvane-cli recap: the store number is not known (" + c.reason),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("): the recap was made without it and written to " + path + "\n"),
                  std::string::npos)
            << run.err;
        EXPECT_TRUE(m_drive.Exists("C:\\pos\\RecapQU09012009.QUE.csv"));
    }
}

#ifndef _WIN32
// The batch commands only read the keyed files: not a byte and not the modification time
// changes, even of files that this user may only read (as copied from a read-only share).
TEST_F(CliRecapTest, KeyedFilesAreOnlyRead) {
    StageStoreMaster(m_drive);
    // An item list, so the worksheet command has a row to print.
    m_drive.WriteFile("C:\\POS\\WS.csv", "Patty,100,\r\n");
    const std::string files[] = {HostPath("C:\\Report\\POS-B"), HostPath("C:\\Report\\POS-B.XXX")};
    struct stat before[2];
    for (int i = 0; i < 2; ++i) {
        // An old time, so that a write within the same second would still show.
        struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        // Sets both access and modification time to 1000000000 seconds after the epoch.
        ASSERT_EQ(utimensat(AT_FDCWD, files[i].c_str(), times, 0), 0);
        // Read-only for everyone, so opening either file for writing would be refused.
        ASSERT_EQ(chmod(files[i].c_str(), 0444), 0);
        ASSERT_EQ(stat(files[i].c_str(), &before[i]), 0);
    }
    const std::string data = m_drive.ReadFile("C:\\Report\\POS-B");
    const std::string index = m_drive.ReadFile("C:\\Report\\POS-B.XXX");
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"store"},
                                               {"recap", "2009-09-01", "2009-09-03"},
                                               {"recap", "2009-09-01", "2009-09-03", "--days"},
                                               {"worksheet", "--date", "2009-03-05"},
                                               {"usage", "--date", "2009-03-05"}}) {
        SCOPED_TRACE(arguments[0]);
        ProgramRun run = Cli(arguments);
        // Only exit 3, the failure status, is ruled out; an outcome such as a sheet not found may
        // occur.
        EXPECT_NE(run.exitCode, 3) << run.err;
        EXPECT_EQ(run.err.find("Permission denied"), std::string::npos) << run.err;
        // The store number must still be read from the read-only pair.
        EXPECT_EQ(run.err.find("store number is not known"), std::string::npos) << run.err;
        for (int i = 0; i < 2; ++i) {
            struct stat after;
            ASSERT_EQ(stat(files[i].c_str(), &after), 0);
            // Both the seconds and the nanoseconds must match.
            EXPECT_EQ(after.st_mtim.tv_sec, before[i].st_mtim.tv_sec) << files[i];
            EXPECT_EQ(after.st_mtim.tv_nsec, before[i].st_mtim.tv_nsec) << files[i];
        }
        EXPECT_EQ(m_drive.ReadFile("C:\\Report\\POS-B"), data);
        EXPECT_EQ(m_drive.ReadFile("C:\\Report\\POS-B.XXX"), index);
    }
}
#endif

// Without --store the work sheet and the usage take the store number of the store master
// file, as the program's store is; the sheet's cells that are no plain count are told.
TEST_F(CliRecapTest, WorksheetAndUsageTakeTheStoreNumberOfTheStoreMasterFile) {
    StageStoreMaster(m_drive);
    // One item, Patty, with inventory number 100.
    m_drive.WriteFile("C:\\POS\\WS.csv", "Patty,100,\r\n");
    ProgramRun run = Cli({"worksheet", "--date", "2009-03-05"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("file C:\\Store\\WS\\WS123409.csv\n"), std::string::npos) << run.out;
    // Store 1234 comes from the store master file, since no --store is given.
    EXPECT_NE(run.out.find("\nPatty,,,,,,,,,,,,,,,,,,,,100,1234,20090305,0,\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(run.err, "");

    // Week 8's QOH values lie beyond 32 bits and are clamped to 2147483647 and -2147483648, each
    // with a note.
    m_drive.WriteFile(
        "C:\\Store\\WS\\WS123408.csv",
        kHeader + SheetLine({{0, "Patty"}, {19, "99999999999"}, {20, "100"}, {22, "20090223"}}) +
            SheetLine({{0, "Buns"}, {19, "-99999999999"}, {22, "20090223"}}));
    // Week 9: " 2" and "+7" are taken as 2 and 7 without a note, "007" as 7; "12abc" gives 12,
    // "1.5" gives 1 and "x" gives 0, each with a note.
    m_drive.WriteFile(
        "C:\\Store\\WS\\WS123409.csv",
        kHeader +
            SheetLine({{0, "Patty"},
                       {8, "30"},
                       {17, " 2"},
                       {19, "12abc"},
                       {20, "100"},
                       {22, "20090302"}}) +
            SheetLine(
                {{0, "Buns"}, {8, "+7"}, {9, "1.5"}, {18, "x"}, {19, "007"}, {22, "20090302"}}));
    run = Cli({"usage", "--date", "2009-03-05"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Patty: 2147483647 + 30 - 12 = 2147483665, beyond 32 bits, and SoldUse takes off the waste of
    // 2. Buns: -2147483648 + 7 - 1 - 7 = -2147483649.
    EXPECT_EQ(run.out, Lines({"Item,InvN,Begin,Received,Credits,Transfers,Waste,End,Usage,SoldUse,",
                              "Patty,100,2147483647,30,0,0,2,12,2147483665,2147483663,",
                              "Buns,,-2147483648,7,1,0,0,7,-2147483649,-2147483649,"}));
    // Notes come in this order: this week's sheet before last week's.
    EXPECT_EQ(run.err,
              "tolvane-cli usage: C:\\Store\\WS\\WS123409.csv: Patty (100) QOH \"12abc\" is no "
              "plain number; 12 is used.\n"
              "tolvane-cli usage: C:\\Store\\WS\\WS123409.csv: Buns Crdts \"1.5\" is no plain "
              "number; 1 is used.\n"
              "tolvane-cli usage: C:\\Store\\WS\\WS123409.csv: Buns In/Out \"x\" is no plain "
              "number; 0 is used.\n"
              "tolvane-cli usage: C:\\Store\\WS\\WS123408.csv: Patty (100) QOH \"99999999999\" is "
              "beyond the largest count; 2147483647 is used.\n"
              "tolvane-cli usage: C:\\Store\\WS\\WS123408.csv: Buns QOH \"-99999999999\" is "
              "beyond the largest count; -2147483648 is used.\n");
}

}  // namespace
}  // namespace tolvane
