#pragma once
// The second step of printing a report: its pages, as data.
//
// Every page carries the headings, the column header row (with the group captions, if any),
// the rows that go on it and a footer with the print date, the report file's name and
// "Page n of m". Rows stay whole when they fit on a page; a row taller than a page goes on
// over the next pages, line by line. When the table is printed in bands of columns, all pages
// of the first band come first, then those of the next.
//
// Everything a page shows is placed here, in device pixels from the top left corner of the
// page's printable area, so that painting a page decides nothing.
#include <optional>
#include <string>
#include <vector>

#include "tabulo/report_layout.h"
#include "tabulo/text_measure.h"

namespace tolvane {

struct PageBox {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

struct PageLine {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
};

// A text in its box, aligned across it as `align` says and centred down it; it is not cut at
// the box's edges.
struct PageText {
    PageBox box;
    std::string text;
    FontSpec font;
    ColumnAlign align = ColumnAlign::kLeft;
};

// A caption over a run of columns, on a shaded and framed box.
struct PageGroup {
    PageBox box;
    PageText caption;
};

// A row of the table, or the part of it that goes on this page.
struct PageRow {
    int row = 0;        // index in the table's rows
    int firstLine = 0;  // the first of its lines on this page
    int lineCount = 0;  // lines on this page
    PageBox box;
    bool shaded = false;          // every other row of the table
    std::vector<PageText> lines;  // the cells' lines on this page; empty cells have none
    PageLine rule;                // under the row
};

struct PageFooter {
    PageBox box;
    PageLine rule;  // across the page, above the footer
    FontSpec font;
    std::string printed;     // on the left: "Printed Thursday, March 05, 2009  9:30 AM"
    std::string file;        // centred: the file's name, and the band's columns when banded
    std::string pageNumber;  // on the right: "Page n of m"
};

struct ReportPage {
    int band = 0;                       // index in TableLayout::bands
    std::vector<PageText> headings;     // the title and heading lines, piece by piece
    std::vector<PageGroup> groups;      // captions over the band's columns
    PageBox header;                     // the column header row, shaded
    std::vector<PageText> titles;       // the column titles, line by line
    std::vector<PageRow> rows;          // top to bottom
    std::optional<PageText> noRows;     // "(no rows)", for a table without rows
    std::vector<PageLine> columnRules;  // between the columns, down the header and the rows
    PageLine headerRule;                // under the header row
    PageBox frame;                      // around the header row and the rows
    PageFooter footer;
};

struct ReportPages {
    TableLayout table;
    double ruleWidth = 0;  // the pen of rules and frames
    bool wrapped = false;  // some row takes more than one line
    std::vector<ReportPage> pages;
};

// Lays the report out on pages `pageWidth` by `pageHeight` (the printable area).
ReportPages LayOutPages(const ReportContent& content, const TextMeasure& measure, double pageWidth,
                        double pageHeight);

}  // namespace tolvane
