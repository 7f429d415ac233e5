// tabulo's layout and pages, checked as data: no printer, no PDF, no Qt. Text is measured by
// a stand-in whose widths can be counted by hand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tabulo/report_layout.h"
#include "tabulo/report_pages.h"

namespace tolvane {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Every character is half as wide as the font's size in points, whatever its weight; a line
// is three points more than the size; a point is one pixel. So a 9-point body line is 12
// high, a row of one line 18 (3 above and below), a character 4.5 wide.
class FixedMeasure : public TextMeasure {
  public:
    double Width(std::string_view text, const FontSpec& font) const override {
        double characters = 0;
        for (char byte : text) {
            characters += (static_cast<unsigned char>(byte) & 0xC0) == 0x80 ? 0 : 1;
        }
        return characters * font.points / 2;
    }
    double LineSpacing(const FontSpec& font) const override { return font.points + 3; }
    double PixelsPerPointX() const override { return 1; }
    double PixelsPerPointY() const override { return 1; }
};

const FixedMeasure kMeasure;

ReportContent Report(std::vector<std::string> header, std::vector<std::vector<std::string>> rows) {
    ReportContent content;
    content.headings.title = "Daily Report";
    content.headings.lines = {{{"Store 1234", "Main Street"}}};
    content.table.header = std::move(header);
    content.table.rows = std::move(rows);
    content.fileName = "report.csv";
    content.printed = {2009, 3, 5, 9, 30};
    return content;
}

std::vector<std::string> Texts(const std::vector<PageText>& texts) {
    std::vector<std::string> result;
    for (const PageText& text : texts) {
        result.push_back(text.text);
    }
    return result;
}

std::vector<int> RowsOf(const ReportPage& page) {
    std::vector<int> rows;
    for (const PageRow& row : page.rows) {
        rows.push_back(row.row);
    }
    return rows;
}

double Bottom(const PageBox& box) {
    return box.y + box.height;
}

// The lowest a row may reach: rows keep three points clear of the footer's rule.
double RowLimit(const ReportPage& page) {
    return page.footer.rule.y1 - 3;
}

TEST(TabuloPagesTest, RowsFillEachPageAndEveryPageRepeatsHeadingsTitlesAndFooter) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < 25; ++r) {
        rows.push_back({"Item " + std::to_string(r), std::to_string(r * 3), "1"});
    }
    // Headings 18 + 13.5 + 10.8 of space, the header row 18, the footer 16.5: a page 264 high
    // has 187.2 left, room for ten rows of 18.
    const ReportPages report =
        LayOutPages(Report({"Item", "Sold", "Mon"}, rows), kMeasure, 400, 264);
    ASSERT_EQ(report.pages.size(), 3u);
    EXPECT_EQ(report.table.points, kBodyPoints);
    EXPECT_FALSE(report.wrapped);
    const std::vector<std::vector<int>> kRows = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                                                 {10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
                                                 {20, 21, 22, 23, 24}};
    for (std::size_t p = 0; p < report.pages.size(); ++p) {
        const ReportPage& page = report.pages[p];
        SCOPED_TRACE("page " + std::to_string(p + 1));
        EXPECT_EQ(RowsOf(page), kRows[p]);
        EXPECT_THAT(Texts(page.headings), ElementsAre("Daily Report", "Store 1234", "Main Street"));
        EXPECT_THAT(Texts(page.titles), ElementsAre("Item", "Sold", "Mon"));
        EXPECT_EQ(page.footer.printed, "Printed Thursday, March 05, 2009  9:30 AM");
        EXPECT_EQ(page.footer.file, "report.csv");
        EXPECT_EQ(page.footer.pageNumber, "Page " + std::to_string(p + 1) + " of 3");
        // The two heading pieces share a line; the rows run down from under the header.
        EXPECT_EQ(page.headings[1].box.y, page.headings[2].box.y);
        EXPECT_LT(page.headings[1].box.x, page.headings[2].box.x);
        double top = Bottom(page.header);
        for (const PageRow& row : page.rows) {
            EXPECT_EQ(row.box.y, top);
            EXPECT_EQ(row.shaded, row.row % 2 == 1);
            EXPECT_THAT(Texts(row.lines), ElementsAre("Item " + std::to_string(row.row),
                                                      std::to_string(row.row * 3), "1"));
            top = Bottom(row.box);
        }
        EXPECT_LE(top, RowLimit(page));
        EXPECT_EQ(Bottom(page.frame), top);
        EXPECT_FALSE(page.noRows);
    }
}

TEST(TabuloPagesTest, AnEmptyTableSaysSoUnderItsHeader) {
    const ReportPages report = LayOutPages(Report({"Alpha", "Beta"}, {}), kMeasure, 400, 264);
    ASSERT_EQ(report.pages.size(), 1u);
    const ReportPage& page = report.pages[0];
    EXPECT_TRUE(page.rows.empty());
    ASSERT_TRUE(page.noRows);
    EXPECT_EQ(page.noRows->text, "(no rows)");
    EXPECT_EQ(page.noRows->box.y, Bottom(page.header));
    EXPECT_EQ(Bottom(page.frame), Bottom(page.noRows->box));
    EXPECT_EQ(page.footer.pageNumber, "Page 1 of 1");
}

TEST(TabuloPagesTest, ATitlelessReportIsHeadedByItsFileName) {
    ReportContent content = Report({"A"}, {{"1"}});
    content.headings = {};
    const ReportPages report = LayOutPages(content, kMeasure, 400, 264);
    ASSERT_EQ(report.pages.size(), 1u);
    EXPECT_THAT(Texts(report.pages[0].headings), ElementsAre("report.csv"));
}

TEST(TabuloPagesTest, GroupCaptionsSpanTheirColumns) {
    const std::vector<std::string> header = {"Item",   "Mon", "Tue",  "Wed",   "Thu",  "Fri",
                                             "Sat",    "Sun", "Mdse", "Crdts", "Mon",  "Tue",
                                             "Wed",    "Thu", "Fri",  "Sat",   "Sun",  "Lost",
                                             "In/Out", "QOH", "InvN", "Store", "Date", "Count"};
    ReportContent content = Report(header, {{"Buns", "12"}, {"Lettuce", "", "3"}});
    content.groups = FindColumnGroups(header);
    ASSERT_EQ(content.groups.size(), 2u);
    const ReportPages report = LayOutPages(content, kMeasure, 2000, 400);
    ASSERT_EQ(report.pages.size(), 1u);
    const ReportPage& page = report.pages[0];
    ASSERT_EQ(page.groups.size(), 2u);
    ASSERT_EQ(page.columnRules.size(), header.size() - 1);
    // Rule i stands right of column i.
    struct Expected {
        const char* caption;
        int first;
        int last;
    } kGroups[] = {{"Receiving", 1, 8}, {"Waste", 10, 17}};
    for (std::size_t g = 0; g < 2; ++g) {
        const PageGroup& group = page.groups[g];
        EXPECT_EQ(group.caption.text, kGroups[g].caption);
        EXPECT_DOUBLE_EQ(group.box.x, page.columnRules[kGroups[g].first - 1].x1);
        EXPECT_DOUBLE_EQ(group.box.x + group.box.width, page.columnRules[kGroups[g].last].x1);
        EXPECT_EQ(Bottom(group.box), page.header.y);
    }
}

TEST(TabuloPagesTest, WideTablesShrinkThenWrapThenGoInBands) {
    auto table = [](int columns, const std::string& cell) {
        std::vector<std::string> header;
        std::vector<std::string> row;
        for (int c = 0; c < columns; ++c) {
            header.push_back("H" + std::to_string(c));
            row.push_back(cell);
        }
        return Report(header, {row, row});
    };
    const std::string kLongCell = "some words that make a cell wide";  // 32 characters
    struct Case {
        const char* name;
        ReportContent content;
        bool fullSize;
        bool narrowed;
        std::size_t bands;
    } kCases[] = {
        // Columns of 32 characters are 152 wide at 9 points (144 and 7.3 of padding): two fit.
        {"fits at full size", table(2, kLongCell), true, false, 1},
        // Three are 456 wide; at 7.75 points, 131 each, they fit.
        {"shrinks", table(3, kLongCell), false, false, 1},
        // Ten do not fit even at 6 points (102 each), but their longest words do: they wrap.
        {"wraps", table(10, kLongCell), false, true, 1},
        // Thirty columns of one 30-character word (96 at 6 points) go four to a page, the
        // first column starting every band: 1 + 26 / 3 rounded up, ten bands.
        {"bands", table(30, std::string(30, 'x')), false, true, 10},
    };
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.name);
        const TableLayout fit = LayOutTable(test.content, kMeasure, 400);
        EXPECT_EQ(fit.points == kBodyPoints, test.fullSize);
        EXPECT_GE(fit.points, kMinimumPoints);
        EXPECT_EQ(fit.narrowed, test.narrowed);
        EXPECT_EQ(fit.bands.size(), test.bands);
        EXPECT_EQ(WantsLandscape(test.content, kMeasure, 400), !test.fullSize);
        for (const std::vector<int>& band : fit.bands) {
            double width = 0;
            for (int c : band) {
                width += fit.widths[static_cast<std::size_t>(c)];
            }
            EXPECT_LE(width, 400);
        }
        const ReportPages report = LayOutPages(test.content, kMeasure, 400, 600);
        EXPECT_EQ(report.wrapped, test.narrowed && test.bands == 1);
    }
}

TEST(TabuloPagesTest, BandsRepeatTheFirstColumnAndNameTheirColumns) {
    // Columns of 30 characters at 6 points: 90 wide, 5.2 of padding, 96 in all, four to a
    // page 400 wide; the first column is short and starts every band.
    std::vector<std::string> header = {"Key"};
    std::vector<std::vector<std::string>> rows(3);
    for (int r = 0; r < 3; ++r) {
        rows[static_cast<std::size_t>(r)].push_back("k" + std::to_string(r));
    }
    for (int c = 1; c <= 9; ++c) {
        header.push_back("Column " + std::to_string(c));
        for (auto& row : rows) {
            row.push_back(std::string(30, static_cast<char>('a' + c)));
        }
    }
    const ReportPages report = LayOutPages(Report(header, rows), kMeasure, 400, 300);
    EXPECT_EQ(report.table.repeated, 1);
    EXPECT_THAT(report.table.bands, ElementsAre(ElementsAre(0, 1, 2, 3, 4),
                                                ElementsAre(0, 5, 6, 7, 8), ElementsAre(0, 9)));
    const char* const kFiles[] = {"report.csv  (columns 1 to 5)", "report.csv  (columns 6 to 9)",
                                  "report.csv  (columns 10 to 10)"};
    ASSERT_EQ(report.pages.size(), 3u);
    for (std::size_t p = 0; p < 3; ++p) {
        const ReportPage& page = report.pages[p];
        EXPECT_EQ(page.band, static_cast<int>(p));
        EXPECT_EQ(page.footer.file, kFiles[p]);
        EXPECT_EQ(page.footer.pageNumber, "Page " + std::to_string(p + 1) + " of 3");
        EXPECT_THAT(RowsOf(page), ElementsAre(0, 1, 2));
        EXPECT_THAT(Texts(page.headings), ElementsAre("Daily Report", "Store 1234", "Main Street"));
        std::vector<std::string> titles;
        for (int c : report.table.bands[p]) {
            titles.push_back(header[static_cast<std::size_t>(c)]);
        }
        EXPECT_THAT(Texts(page.titles), ElementsAreArray(titles));
        EXPECT_EQ(page.rows[1].lines[0].text, "k1");
    }

    // A first column wider than half the page is not repeated: every column once.
    rows[0][0] = std::string(70, 'K');
    const ReportPages wide = LayOutPages(Report(header, rows), kMeasure, 400, 300);
    EXPECT_EQ(wide.table.repeated, 0);
    std::vector<int> columns;
    for (const std::vector<int>& band : wide.table.bands) {
        columns.insert(columns.end(), band.begin(), band.end());
    }
    EXPECT_THAT(columns, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9));
    EXPECT_EQ(
        wide.pages.back().footer.file,
        "report.csv  (columns " + std::to_string(wide.table.bands.back().front() + 1) + " to 10)");
}

// Rows of many line counts, one of them taller than a page: each row is whole on one page when
// it fits on a page, a page ends only when the next row (or the next line of a tall row) does
// not fit, and a tall row's lines go on over the pages in order, none lost.
TEST(TabuloPagesTest, RowsStayWholeAndATallRowGoesOnOverThePages) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < 40; ++r) {
        std::string text;
        for (int w = 0; w < (r * 7) % 11 * 12 + 1; ++w) {
            text += "word" + std::to_string(w) + " ";
        }
        rows.push_back({"r" + std::to_string(r), text});
    }
    std::string tall;
    for (int w = 0; w < 3000; ++w) {
        tall += "w" + std::to_string(w) + " ";
    }
    rows[17][1] = tall;
    const ReportContent content = Report({"Key", "Text"}, rows);
    const ReportPages report = LayOutPages(content, kMeasure, 400, 300);
    ASSERT_TRUE(report.table.narrowed);
    EXPECT_TRUE(report.wrapped);

    const FontSpec body{report.table.points, false};
    const double textWidth =
        report.table.widths[1] - 2 * CellPadding(report.table.points, kMeasure);
    const double lineHeight = kMeasure.LineSpacing(body);
    int nextRow = 0;
    int nextLine = 0;
    std::vector<std::string> tallLines;
    for (std::size_t p = 0; p < report.pages.size(); ++p) {
        const ReportPage& page = report.pages[p];
        SCOPED_TRACE("page " + std::to_string(p + 1));
        ASSERT_FALSE(page.rows.empty());
        const double room = RowLimit(page) - Bottom(page.header);
        for (const PageRow& row : page.rows) {
            const int lines =
                static_cast<int>(WrapText(content.table.Cell(static_cast<std::size_t>(row.row), 1),
                                          kMeasure, body, textWidth)
                                     .size());
            ASSERT_EQ(row.row, nextRow);
            ASSERT_EQ(row.firstLine, nextLine);
            EXPECT_LE(Bottom(row.box), RowLimit(page) + 1e-9);
            const double wholeHeight = row.box.height + (lines - row.lineCount) * lineHeight;
            if (wholeHeight <= room) {
                EXPECT_EQ(row.lineCount, lines) << "row " << row.row << " was split";
            }
            if (row.row == 17) {
                for (const PageText& line : row.lines) {
                    if (line.box.x > page.rows[0].box.x + report.table.widths[0]) {
                        tallLines.push_back(line.text);
                    }
                }
            }
            nextLine = row.firstLine + row.lineCount;
            if (nextLine == lines) {
                ++nextRow;
                nextLine = 0;
            }
        }
        // The page is full: what comes next would not have fitted under its last row.
        if (p + 1 < report.pages.size()) {
            const PageRow& next = report.pages[p + 1].rows.front();
            const double nextHeight =
                next.firstLine > 0 || next.row == 17
                    ? lineHeight + (next.box.height - next.lineCount * lineHeight)
                    : next.box.height;
            EXPECT_GT(Bottom(page.rows.back().box) + nextHeight, RowLimit(page) + 1e-9);
        }
    }
    EXPECT_EQ(nextRow, 40);
    EXPECT_EQ(tallLines, WrapText(tall, kMeasure, body, textWidth));
    EXPECT_GT(tallLines.size(), 50u);
}

TEST(TabuloPagesTest, WrapsAtBlanksAndInsideTooLongWordsButNeverInsideACharacter) {
    // At 2 points each character is one pixel wide.
    const FontSpec font{2, false};
    struct Case {
        const char* text;
        double width;
        std::vector<std::string> lines;
    } kCases[] = {
        {"", 5, {""}},
        {"abc", 5, {"abc"}},
        {"abc def", 7, {"abc def"}},
        {"abc def", 6, {"abc", "def"}},
        {"  abc   def ", 5, {"abc", "def"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"ab abcdefgh x", 4, {"ab", "abcd", "efgh", "x"}},
        {"h\xC3\xA9llo w\xC3\xB6rld", 5, {"h\xC3\xA9llo", "w\xC3\xB6rld"}},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
         2,
         {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}},
        // A column narrower than one character still shows it, one to a line.
        {"abc", 0, {"a", "b", "c"}},
        {"ab", -1, {"a", "b"}},
    };
    for (const Case& test : kCases) {
        EXPECT_EQ(WrapText(test.text, kMeasure, font, test.width), test.lines)
            << '"' << test.text << "\" in " << test.width;
    }
}

TEST(TabuloPagesTest, PrintDateInEnglishWords) {
    struct Case {
        PrintTime time;
        const char* text;
    } kCases[] = {
        {{2009, 3, 5, 9, 30}, "Printed Thursday, March 05, 2009  9:30 AM"},
        {{2009, 10, 1, 0, 5}, "Printed Thursday, October 01, 2009  12:05 AM"},
        {{2024, 2, 29, 12, 0}, "Printed Thursday, February 29, 2024  12:00 PM"},
        {{1999, 12, 31, 23, 59}, "Printed Friday, December 31, 1999  11:59 PM"},
        {{2010, 1, 3, 13, 7}, "Printed Sunday, January 03, 2010  1:07 PM"},
    };
    for (const Case& test : kCases) {
        EXPECT_EQ(PrintedText(test.time), test.text);
    }
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// An every-day report of many dates: Product, PLU and Description name each row on every band,
// so that no page shows only "Burger, Burger..." beside its counts. As many key columns as fit
// in half the page are repeated.
TEST(TabuloPagesTest, EveryBandStartsWithTheKeyColumnsTheReportNames) {
    std::vector<std::string> header = {"Product", "PLU", "Description"};
    std::vector<std::vector<std::string>> rows = {{"Burger", "01001", "Classic Burger"},
                                                  {"Burger", "01002", "Cheeseburger"}};
    for (int day = 1; day <= 30; ++day) {
        header.push_back("2026-11-" + std::string(day < 10 ? "0" : "") + std::to_string(day));
        for (auto& row : rows) {
            row.push_back(std::to_string(day));
        }
    }
    struct Case {
        const char* name;
        int keyColumns;
        double pageWidth;
        int repeated;
    } cases[] = {
        {"three key columns", 3, 400, 3},
        {"the printer's own single key column", 1, 400, 1},
        {"no key column", 0, 400, 0},
        {"more key columns than fit in half the page", 3, 130, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportContent content = Report(header, rows);
        content.keyColumns = c.keyColumns;
        const ReportPages report = LayOutPages(content, kMeasure, c.pageWidth, 300);
        ASSERT_GT(report.table.bands.size(), 2u);
        EXPECT_EQ(report.table.repeated, c.repeated);
        std::vector<int> shown;
        for (std::size_t b = 0; b < report.table.bands.size(); ++b) {
            const std::vector<int>& band = report.table.bands[b];
            double width = 0;
            for (std::size_t i = 0; i < band.size(); ++i) {
                width += report.table.widths[static_cast<std::size_t>(band[i])];
                if (b > 0 && static_cast<int>(i) < c.repeated) {
                    EXPECT_EQ(band[i], static_cast<int>(i));  // the keys, in their order
                } else {
                    shown.push_back(band[i]);
                }
            }
            EXPECT_LE(width, c.pageWidth);
            EXPECT_GT(static_cast<int>(band.size()), b > 0 ? c.repeated : 0) << "band " << b;
        }
        // Every other column once, in order.
        ASSERT_EQ(shown.size(), header.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i], static_cast<int>(i));
        }
        if (c.repeated == 3) {
            // Every page names its items.
            for (const ReportPage& page : report.pages) {
                ASSERT_GE(page.rows.size(), 2u);
                EXPECT_THAT(Texts(page.rows[1].lines),
                            ::testing::IsSupersetOf({"Burger", "01002", "Cheeseburger"}));
            }
            const std::vector<int>& second = report.table.bands[1];
            EXPECT_EQ(report.pages[report.pages.size() > 1 ? 1 : 0].footer.file,
                      "report.csv  (columns " + std::to_string(second[3] + 1) + " to " +
                          std::to_string(second.back() + 1) + ")");
        }
    }
}

}  // namespace
}  // namespace tolvane
