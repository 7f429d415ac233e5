#pragma once
// The first step of printing a report: how its table sits across the page.
//
// The table is set at 9 points; when it is wider than the page the font shrinks, down to 6
// points; when it is still too wide the widest columns wrap their text onto more lines, and a
// table too wide even for that is printed in bands of columns, one band after the other, each
// starting with the key columns that name the rows. No text is ever cut off. All lengths are device
// pixels, as the TextMeasure gives them.
#include <string>
#include <string_view>
#include <vector>

#include "tabulo/report_headings.h"
#include "tabulo/report_table.h"
#include "tabulo/tabulo_options.h"
#include "tabulo/text_measure.h"

namespace tolvane {

inline constexpr double kBodyPoints = 9.0;
inline constexpr double kMinimumPoints = 6.0;
inline constexpr double kTitlePoints = 15.0;
inline constexpr double kHeadingPoints = 10.5;
inline constexpr double kFooterPoints = 7.5;

// The local time a report is printed at, for its footer.
struct PrintTime {
    int year = 2000;
    int month = 1;  // 1 to 12
    int day = 1;
    int hour = 0;  // 0 to 23
    int minute = 0;
};

struct ReportContent {
    ReportHeadings headings;
    ReportTable table;
    std::vector<ColumnAlign> alignments;  // one a column; a column without one is left-aligned
    std::vector<ColumnGroup> groups;
    std::string fileName;  // UTF-8, shown in the footer, and as the title when there is none
    // How many leading columns name a row: a table printed in bands of columns repeats them
    // at the start of every band.
    int keyColumns = 1;
    PrintTime printed;
};

struct TableLayout {
    double points = kBodyPoints;          // the table's font size
    std::vector<double> widths;           // one a column, its padding included
    std::vector<std::vector<int>> bands;  // the columns of each band of pages, left to right
    int repeated = 0;       // every band after the first starts with this many leading columns
    bool narrowed = false;  // columns narrower than their text: cells wrap
};

// The table's font size, column widths and bands on a page `pageWidth` wide.
TableLayout LayOutTable(const ReportContent& content, const TextMeasure& measure, double pageWidth);

// Whether the report goes on landscape pages: when its table does not fit across the portrait
// page, `portraitWidth` wide, at full size, in one band and without wrapping.
bool WantsLandscape(const ReportContent& content, const TextMeasure& measure, double portraitWidth);

// The white space a cell keeps on its left and on its right.
double CellPadding(double points, const TextMeasure& measure);

// Breaks text into lines no wider than width: at blanks where it can, inside a word where a
// word alone is too wide, never inside a character. Always at least one line.
std::vector<std::string> WrapText(std::string_view text, const TextMeasure& measure,
                                  const FontSpec& font, double width);

// The footer's print date, "Printed Thursday, March 05, 2009  9:30 AM".
std::string PrintedText(const PrintTime& time);

}  // namespace tolvane
