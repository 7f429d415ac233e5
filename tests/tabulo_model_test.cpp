// tabulo's reading of its command line, its report file and its headings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/process.h"
#include "host/windows_1252.h"
#include "recap/recap_print.h"
#include "tabulo/report_headings.h"
#include "tabulo/report_table.h"
#include "tabulo/tabulo_options.h"

namespace tolvane {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// One-letter names, so that expected alignment lists read like the letters of -W.
constexpr ColumnAlign L = ColumnAlign::kLeft;
constexpr ColumnAlign R = ColumnAlign::kRight;
constexpr ColumnAlign C = ColumnAlign::kCenter;

// A heading field as the recap builds it: 64 blanks, texts written at their columns (a later
// text overwrites an earlier one), cut to 64.
std::string Field(std::vector<std::pair<std::size_t, std::string>> texts) {
    // The buffer is twice the field, so a text running past column 64 is written whole and then
    // cut instead of growing the string; columns must stay below 128.
    std::string field(128, ' ');
    for (const auto& [column, text] : texts) {
        field.replace(column, text.size(), text);
    }
    return field.substr(0, 64);
}

// The recap's location line 2 is right-aligned in 24 columns.
std::string RightAligned24(const std::string& text) {
    // The text must be at most 24 characters, as must location1 at 239.
    return std::string(24 - text.size(), ' ') + text;
}

std::string RecapHeadingArgument(const std::string& location1, const std::string& location2,
                                 const std::string& start, const std::string& stop) {
    std::string location1Padded = location1 + std::string(24 - location1.size(), ' ');
    return Field({{11, "    Item SALES RECAP    "}}) + "\"" +
           Field({{1, location1Padded}, {40, RightAligned24(location2)}}) + "\"" +
           Field({{5, start + "  to "}, {31, stop}});
}

// Bytes 0x80 to 0x9F take the code page's own characters, 0x81, which it leaves undefined, becomes
// U+FFFD, and bytes such as 0xE9 become the same code point.
TEST(Windows1252Test, DecodesTheCodePage) {
    EXPECT_EQ(DecodeWindows1252("Caf\xE9 \x80 \x93q\x94 \x81"),
              "Caf\u00E9 \u20AC \u201Cq\u201D \uFFFD");
    // The length-3 constructor keeps the NUL inside the string, where a bare literal would end.
    EXPECT_EQ(DecodeWindows1252(std::string("a\0b", 3)), std::string("a\0b", 3));
    struct Case {
        const char* bytes;
        bool valid;
    } kCases[] = {
        {"plain", true},     {"Caf\xC3\xA9", true},       {"\xF0\x9F\x98\x80", true},
        {"Caf\xE9", false},  {"\xC0\x80", false},         {"\xED\xA0\x80", false},
        {"\xE2\x82", false}, {"\xF4\x90\x80\x80", false},
    };
    // Rejected: a lone Windows-1252 byte, the overlong C0 80, the surrogate ED A0 80, the cut-off
    // E2 82, and F4 90 80 80, which lies above U+10FFFF.
    for (const Case& test : kCases) {
        EXPECT_EQ(IsValidUtf8(test.bytes), test.valid) << test.bytes;
    }
    // An argument in either encoding gives the same text.
    EXPECT_EQ(DecodeArgumentText("Caf\xE9"), "Caf\u00E9");
    EXPECT_EQ(DecodeArgumentText("Caf\xC3\xA9"), "Caf\u00E9");
}

TEST(TabuloOptionsTest, ReadsSwitchesAnywhere) {
    TabuloOptions options;
    std::string error;
    // The first plain argument is the file and later ones are headings in order, with switches
    // anywhere among them; -W takes letters in either case ('c' gives kCenter), and --pdf takes
    // the next argument.
    ASSERT_TRUE(ParseTabuloOptions(
        {"C:\\pos\\r.csv", "-P", "-WLLRc", "heading one", "--pdf", "out.pdf", "heading two"},
        &options, &error))
        << error;
    EXPECT_EQ(options.file, "C:\\pos\\r.csv");
    EXPECT_THAT(options.headings, ElementsAre("heading one", "heading two"));
    EXPECT_TRUE(options.preview);
    EXPECT_TRUE(options.hasAlignments);
    EXPECT_THAT(options.alignments, ElementsAre(L, L, R, C));
    EXPECT_EQ(options.pdfFile, "out.pdf");
    EXPECT_EQ(options.keyColumns, 1);  // the first column names a row unless told otherwise

    // The same options object is reused: the empty headings show that each parse starts from
    // defaults, and -k is read like -K.
    ASSERT_TRUE(ParseTabuloOptions({"r.csv", "-k3", "-WLLLR"}, &options, &error)) << error;
    EXPECT_EQ(options.keyColumns, 3);
    EXPECT_THAT(options.headings, ElementsAre());

    // --pdf=name is the one-argument form, and the file may follow the switches; without -W,
    // hasAlignments is false again.
    ASSERT_TRUE(ParseTabuloOptions({"--pdf=x.pdf", "-p", "f.csv"}, &options, &error));
    EXPECT_EQ(options.file, "f.csv");
    EXPECT_EQ(options.pdfFile, "x.pdf");
    EXPECT_TRUE(options.preview);
    EXPECT_FALSE(options.hasAlignments);

    // The work sheet's form: no switches at all.
    ASSERT_TRUE(ParseTabuloOptions({"W.csv", "   Manager's", "W.csv\"date"}, &options, &error));
    EXPECT_FALSE(options.preview);
    EXPECT_THAT(options.headings, ElementsAre("   Manager's", "W.csv\"date"));
}

TEST(TabuloOptionsTest, RejectsWhatItCannotUse) {
    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    } kCases[] = {
        {{}, "No report file given."},
        {{"-P", "-WLR"}, "No report file given."},
        {{"", "heading"}, "No report file given."},
        {{"f.csv", "-Q"}, "Unknown switch \"-Q\"."},
        {{"f.csv", "-"}, "Unknown switch \"-\"."},
        {{"f.csv", "-WLXR"}, "Bad column alignment letter 'X' in -W (use L, R or C)."},
        {{"f.csv", "--pdf"}, "--pdf needs the name of the PDF file to write."},
        {{"f.csv", "-K"}, "-K needs the number of key columns, 0 to 99 (as in -K3)."},
        {{"f.csv", "-K-1"}, "-K needs the number of key columns, 0 to 99 (as in -K3)."},
        {{"f.csv", "-K100"}, "-K needs the number of key columns, 0 to 99 (as in -K3)."},
        {{"f.csv", "--pdf", ""}, "--pdf needs the name of the PDF file to write."},
    };
    for (const Case& test : kCases) {
        TabuloOptions options;
        std::string error;
        // Each case starts from fresh options and must fail with exactly its message: an empty
        // first argument is no file, a lone "-" is a switch, -K accepts 0 to 99 only, and an empty
        // --pdf name counts as none.
        EXPECT_FALSE(ParseTabuloOptions(test.arguments, &options, &error)) << test.error;
        EXPECT_EQ(error, test.error);
    }
    TabuloOptions options;
    std::string error;
    // --help alone succeeds even though no file is given.
    EXPECT_TRUE(ParseTabuloOptions({"--help"}, &options, &error));
    EXPECT_TRUE(options.help);
}

// The table as it prints: the header, then every row across all columns.
std::vector<std::string> Joined(const ReportTable& table) {
    // Cells come through Cell, which gives "" past a row's own cells, so short rows print as wide
    // as the header.
    std::vector<std::string> lines;
    std::string header;
    for (const std::string& name : table.header) {
        header += name + "|";
    }
    lines.push_back(header);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        std::string line;
        for (std::size_t c = 0; c < table.header.size(); ++c) {
            line += table.Cell(r, c) + "|";
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(ReportTableTest, SplitsLinesAndFields) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;  // header first; cells each followed by '|'
    } kCases[] = {
        {"recap rows end with two commas",
         "Product,PLU,Sold,\r\nBurger,101,12,,\r\nFries,301,,,\r\n",
         {"Product|PLU|Sold|", "Burger|101|12|", "Fries|301||"}},
        {"bare line feeds and no final line end", "A,B,\n1,2,\n3,4,", {"A|B|", "1|2|", "3|4|"}},
        {"text after the last comma is a field", "A,B\r\n1,2\r\n", {"A|B|", "1|2|"}},
        {"short rows get empty cells, blank lines are skipped",
         "A,B,C,\r\n\r\n1,\r\n  \r\n",
         {"A|B|C|", "1|||"}},
        {"text past the header widens the table",
         "A,B,\r\n1,2,3,\r\n4,\r\n",
         {"A|B||", "1|2|3|", "4|||"}},
        {"empty fields past the header are dropped", "A,B,\r\n1,2,,,,\r\n", {"A|B|", "1|2|"}},
        {"Windows-1252 and control characters",
         "Item,\r\nCr\xE8me \x80\t1\x01,\r\n",
         {"Item|", "Cr\u00E8me \u20AC 1 |"}},
        {"header only", "Item,Mon,\r\n", {"Item|Mon|"}},
    };
    // A comma ends a field rather than starting another; lines end in CRLF or LF, the last one
    // optionally; blank and all-blank lines are skipped; empty fields past the header are dropped,
    // while a non-empty one widens the header with ""; tab and other control characters become
    // blanks.
    for (const Case& test : kCases) {
        ReportTable table;
        std::string error;
        ASSERT_TRUE(ParseReportTable(test.bytes, &table, &error)) << test.name << ": " << error;
        EXPECT_THAT(Joined(table), ElementsAreArray(test.lines)) << test.name;
    }
}

TEST(ReportTableTest, KeepsRowsRaggedAndCapsTheColumns) {
    // Found by fuzzing: one row with a field far to the right padded every row as wide, and
    // 20,000 rows under a row of 20,000 commas ran out of memory.
    std::string bytes = "Item,Qty,\r\n";
    // Row 7 is "far", 20000 commas, then "x,"; every other row has two cells, and all 20000 rows
    // must be kept.
    for (int r = 0; r < 20000; ++r) {
        bytes += r == 7 ? "far" + std::string(20000, ',') + "x,\r\n" : "Buns,3,\r\n";
    }
    ReportTable table;
    std::string error;
    ASSERT_TRUE(ParseReportTable(bytes, &table, &error)) << error;
    ASSERT_EQ(table.rows.size(), 20000u);
    EXPECT_EQ(table.header.size(), kMaxReportColumns);
    EXPECT_EQ(table.header[0], "Item");
    EXPECT_EQ(table.header[kMaxReportColumns - 1], "");
    // Rows hold their own cells only.
    EXPECT_THAT(table.rows[0], ElementsAre("Buns", "3"));
    EXPECT_EQ(table.Cell(0, kMaxReportColumns - 1), "");
    // The last column holds the rest of the long line, so its text is not lost.
    const std::vector<std::string>& far = table.rows[7];
    ASSERT_EQ(far.size(), kMaxReportColumns);
    EXPECT_EQ(far[0], "far");
    EXPECT_EQ(far[1], "");
    // The first kMaxReportColumns - 1 cells are "far" and empty fields, each using one comma; the
    // last cell takes the rest, minus the line's final comma. With the 256 that the cases below
    // imply, that is 19745 commas and then "x".
    EXPECT_EQ(far.back(), std::string(20000 - (kMaxReportColumns - 1), ',') + "x");

    // With kMaxReportColumns - 1 leading commas, the next field lands in the last cell: "z,"
    // leaves "z", "y,z," folds into "y,z", and trailing commas are dropped from the fold, leaving
    // "y". A row of only commas keeps no cells, and one comma fewer leaves the last column empty
    // with 255 cells.
    struct Case {
        const char* name;
        std::string line;   // a row under the header "A,"
        std::string last;   // its cell in the last column
        std::size_t cells;  // cells the row keeps
    } kCases[] = {
        {"exactly the limit", std::string(kMaxReportColumns - 1, ',') + "z,", "z",
         kMaxReportColumns},
        {"one field more", std::string(kMaxReportColumns - 1, ',') + "y,z,", "y,z",
         kMaxReportColumns},
        {"only commas after the limit", std::string(kMaxReportColumns - 1, ',') + "y,,,,", "y",
         kMaxReportColumns},
        {"only commas", std::string(3 * kMaxReportColumns, ','), "", 0},
        {"just short of the limit", std::string(kMaxReportColumns - 2, ',') + "y,", "", 255},
    };
    for (const Case& test : kCases) {
        // The same table is parsed into each time, so each parse replaces the earlier rows and
        // header.
        ASSERT_TRUE(ParseReportTable("A,\r\n" + test.line + "\r\n", &table, &error));
        EXPECT_EQ(table.rows[0].size(), test.cells) << test.name;
        EXPECT_EQ(table.Cell(0, kMaxReportColumns - 1), test.last) << test.name;
        EXPECT_LE(table.header.size(), kMaxReportColumns) << test.name;
    }
}

TEST(ReportTableTest, NeedsAHeaderRow) {
    // None of these has a non-blank line, and blank lines are skipped, so all fail with the same
    // message.
    for (const std::string bytes : {"", "\r\n\r\n", "   \n"}) {
        ReportTable table;
        std::string error;
        EXPECT_FALSE(ParseReportTable(bytes, &table, &error));
        EXPECT_EQ(error, "The report file is empty: it has no header row.");
    }
}

TEST(ReportTableTest, AlignsColumns) {
    ReportTable table;
    std::string error;
    ASSERT_TRUE(ParseReportTable(
        "Item,Mon,Tue,QOH,InvN,Note,\r\nBuns,12,,-3,4711,x1,\r\nCups, 005 ,,+7,4712,,\r\n", &table,
        &error));
    TabuloOptions options;
    // Numbers right, text left; a column with no values yet lines up with the numbers.
    EXPECT_THAT(ColumnAlignments(table, options), ElementsAre(L, R, R, R, R, L));
    // -W letters by column: extra letters ignored, missing ones left.
    options.hasAlignments = true;
    options.alignments = {R, C, L};
    // Given -W, letters apply by column index: missing ones give left even where the values are
    // numbers (QOH), and letters past the last column are ignored.
    EXPECT_THAT(ColumnAlignments(table, options), ElementsAre(R, C, L, L, L, L));
    options.alignments = {L, R, R, R, R, R, R, R, R};
    EXPECT_THAT(ColumnAlignments(table, options), ElementsAre(L, R, R, R, R, R));
}

TEST(ReportTableTest, GroupsTheWorkSheetsDailyColumns) {
    ReportTable sheet;
    std::string error;
    ASSERT_TRUE(ParseReportTable(
        "Item,Mon,Tue,Wed,Thu,Fri,Sat,Sun,Mdse,Crdts,Mon,Tue,Wed,Thu,Fri,Sat,Sun,Lost,In/Out,QOH,"
        "InvN,Store,Date,Count,\r\n",
        &sheet, &error));
    // Each group runs from Mon through the column after Sun (Mdse, then Lost), captioned Receiving
    // and then Waste, in order.
    const auto groups = FindColumnGroups(sheet.header);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].first, 1);
    EXPECT_EQ(groups[0].last, 8);
    EXPECT_EQ(groups[0].caption, "Receiving");
    EXPECT_EQ(groups[1].first, 10);
    EXPECT_EQ(groups[1].last, 17);
    EXPECT_EQ(groups[1].caption, "Waste");

    // No group comes from a header without day names, from a week with nothing after it, or from a
    // week followed by Total.
    EXPECT_TRUE(FindColumnGroups({"Product", "PLU", "Day1", "Day2"}).empty());
    EXPECT_TRUE(FindColumnGroups({"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}).empty());
    EXPECT_TRUE(
        FindColumnGroups({"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun", "Total"}).empty());
}

TEST(ReportHeadingsTest, ReLaysTheRecapsDateField) {
    struct Case {
        const char* start;
        const char* stop;
        const char* file;
        const char* shown;
    } kCases[] = {
        // Short start dates leave room for "  to " before column 31.
        {"Friday, May 01, 2009", "Monday, May 04, 2009", "",
         "Friday, May 01, 2009  to  Monday, May 04, 2009"},
        {"Monday, March 02, 2009", "Saturday, March 07, 2009", "",
         "Monday, March 02, 2009  to  Saturday, March 07, 2009"},
        {"Tuesday, March 03, 2009", "Saturday, March 07, 2009", "",
         "Tuesday, March 03, 2009  to  Saturday, March 07, 2009"},
        {"Thursday, March 05, 2009", "Saturday, March 07, 2009", "",
         "Thursday, March 05, 2009  to  Saturday, March 07, 2009"},
        {"Thursday, August 06, 2009", "Friday, August 07, 2009", "",
         "Thursday, August 06, 2009  to  Friday, August 07, 2009"},
        {"Thursday, October 01, 2009", "Friday, October 02, 2009", "",
         "Thursday, October 01, 2009  to  Friday, October 02, 2009"},
        // 27 to 29 characters: the stop date has overwritten the end of the start's year.
        {"Saturday, February 28, 2009", "Sunday, March 01, 2009", "",
         "Saturday, February 28, 2009  to  Sunday, March 01, 2009"},
        {"Wednesday, December 31, 2008", "Thursday, January 01, 2009", "",
         "Wednesday, December 31, 2008  to  Thursday, January 01, 2009"},
        {"Wednesday, September 30, 2009", "Thursday, October 01, 2009", "",
         "Wednesday, September 30, 2009  to  Thursday, October 01, 2009"},
        // The recap file's name carries the start date, so its year is exact even where the
        // weekday alone would mislead: a stop date before the start, a range of years.
        {"Saturday, September 12, 2009", "Monday, March 02, 2009",
         "C:\\pos\\Recap1234QU09122009.QUE.csv",
         "Saturday, September 12, 2009  to  Monday, March 02, 2009"},
        {"Wednesday, September 30, 2015", "Monday, October 30, 2023",
         "C:\\pos\\Recap1234QU09302015.QUE.csv",
         "Wednesday, September 30, 2015  to  Monday, October 30, 2023"},
        // Without it, the nearest year before the stop date whose September 30 is a Wednesday.
        {"Wednesday, September 30, 2015", "Monday, October 30, 2023", "",
         "Wednesday, September 30, 2020  to  Monday, October 30, 2023"},
    };
    // "Saturday, February 28, 2009" is 27 characters, so written at column 5 it ends at column 31,
    // where the stop date begins, and loses its last "9"; the 29-character "Wednesday, September
    // 30, 2015" keeps only the "2" of its year. LayOutHeadings must give the full start date back,
    // its year taken from the file name's 09302015 or else from the weekday.
    for (const Case& test : kCases) {
        const std::string argument =
            RecapHeadingArgument("Brindlemoor #1234", "100 Main Street", test.start, test.stop);
        // lines[0] is the location line and lines[1] holds the dates.
        const ReportHeadings headings = LayOutHeadings({argument}, test.file);
        EXPECT_EQ(headings.title, "Item SALES RECAP");
        ASSERT_EQ(headings.lines.size(), 2u) << test.start;
        EXPECT_THAT(headings.lines[1].pieces, ElementsAre(test.shown)) << test.start;
    }
}

TEST(ReportHeadingsTest, SplitsTheLocationField) {
    // Location line 2 is right-aligned in the 24 columns from column 40 of 64.
    ReportHeadings headings =
        LayOutHeadings({RecapHeadingArgument("Brindlemoor #1234", "100 Main Street",
                                             "Friday, May 01, 2009", "Monday, May 04, 2009")},
                       "");
    ASSERT_EQ(headings.lines.size(), 2u);
    EXPECT_THAT(headings.lines[0].pieces, ElementsAre("Brindlemoor #1234", "100 Main Street"));

    // Blank location lines (store not found) leave no line.
    headings = LayOutHeadings(
        {RecapHeadingArgument("", "", "Friday, May 01, 2009", "Monday, May 04, 2009")}, "");
    // With both location lines blank, that line is dropped and the dates become lines[0].
    ASSERT_EQ(headings.lines.size(), 1u);
    EXPECT_THAT(headings.lines[0].pieces,
                ElementsAre("Friday, May 01, 2009  to  Monday, May 04, 2009"));

    // A first line with runs of blanks inside stays whole: the columns decide.
    headings = LayOutHeadings(
        {Field({{11, "Title"}}) + "\"" + Field({{1, "Unit   7"}, {40, "Mall"}})}, "");
    ASSERT_EQ(headings.lines.size(), 1u);
    // "Unit   7" holds a run of blanks yet stays one piece, because the field's columns split it,
    // not its blanks.
    EXPECT_THAT(headings.lines[0].pieces, ElementsAre("Unit   7", "Mall"));
}

// A view of the recap prints a fourth heading after the dates: its filter and the dates it
// is compared with, side by side, as the Every Day dialog hands them over.
TEST(ReportHeadingsTest, TheViewsHeadingFollowsTheDates) {
    const std::string file = "C:\\pos\\Recap1234QU12062026.QUE-days-prev-group-Food.csv";
    // PrintParameters builds the command line for a file, the letters LLLRRR and six heading
    // texts; split back, it gives four arguments, the fourth of which carries the headings.
    const std::vector<std::string> arguments = SplitCommandLine(PrintParameters(
        file, "LLLRRR",
        {"   Item SALES BY DATE   ", "Brindlemoor #1234", "100 Main Street",
         "Sunday, December 06, 2026", "Saturday, December 12, 2026",
         "Group: Food   Compared with the previous period, 2026-11-29 to 2026-12-05."}));
    ASSERT_EQ(arguments.size(), 4u);
    const ReportHeadings headings = LayOutHeadings({arguments[3]}, file);
    EXPECT_EQ(headings.title, "Item SALES BY DATE");
    // Location, then dates, then the view's line, split at its run of blanks into the filter and
    // the comparison.
    ASSERT_EQ(headings.lines.size(), 3u);
    EXPECT_THAT(headings.lines[1].pieces,
                ElementsAre("Sunday, December 06, 2026  to  Saturday, December 12, 2026"));
    EXPECT_THAT(
        headings.lines[2].pieces,
        ElementsAre("Group: Food", "Compared with the previous period, 2026-11-29 to 2026-12-05."));
}

TEST(ReportHeadingsTest, DropsTheWorkSheetsRepeatedPath) {
    const std::string path = "C:\\Store\\WS\\WS123409.csv";
    // The work sheet repeats its own path before the date; it is dropped when it names the report
    // file, whatever the letter case or slash direction.
    for (const std::string& file : {path, std::string("c:/store/ws/ws123409.CSV")}) {
        const ReportHeadings headings =
            LayOutHeadings({"   Manager's Daily Control Record",
                            path + "\"Thursday, March 05, 2009             Location# 1234"},
                           file);
        // Leading blanks are trimmed from the title, and the text after the quote splits at its
        // run of blanks.
        EXPECT_EQ(headings.title, "Manager's Daily Control Record");
        ASSERT_EQ(headings.lines.size(), 1u);
        EXPECT_THAT(headings.lines[0].pieces,
                    ElementsAre("Thursday, March 05, 2009", "Location# 1234"));
    }
}

TEST(ReportHeadingsTest, TakesOtherHeadingsAsGiven) {
    // Without headings there is no title and no line; the file name is not put in their place
    // here.
    ReportHeadings headings = LayOutHeadings({}, "f.csv");
    EXPECT_EQ(headings.title, "");
    EXPECT_TRUE(headings.lines.empty());

    headings =
        LayOutHeadings({"  Caf\xE9 report  ", "\"\"", "Lone line", "Not a date  to  x"}, "f.csv");
    EXPECT_EQ(headings.title, "Caf\u00E9 report");
    ASSERT_EQ(headings.lines.size(), 2u);
    EXPECT_THAT(headings.lines[0].pieces, ElementsAre("Lone line"));
    EXPECT_THAT(headings.lines[1].pieces, ElementsAre("Not a date  to  x"));

    // A date field whose start date is not a date is shown as it stands.
    headings =
        LayOutHeadings({"T", Field({{5, "Someday  to "}, {31, "Monday, May 04, 2009"}})}, "f.csv");
    ASSERT_EQ(headings.lines.size(), 1u);
    EXPECT_THAT(headings.lines[0].pieces, ElementsAre("Someday  to", "Monday, May 04, 2009"));
}

}  // namespace
}  // namespace tolvane
