/*
 * Turns a report's content into placed page data in two passes. The constructor takes the table
 * layout (point size, column widths, column bands) from LayOutTable. It also wraps and centres the
 * heading rows once and works out each band's header lines and the room left for rows. LayOut then
 * runs Paginate to cut the rows into per-page slices, band after band, and Place sets headings,
 * group captions, header titles, row lines, grid and footer for each slice. m_wrapped is set only
 * as a side effect of Paginate, so LayOut reads it after paginating.
 */
#include "tabulo/report_pages.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tolvane {
namespace {

// The heading block, the same on every page: lines of pieces set side by side.
struct HeadingRow {
    // Texts set left to right on one line, a piece gap apart; a title row always holds a single
    // wrapped line of the title.
    std::vector<std::string> pieces;
    // Chooses the title font instead of the heading font, both when measuring the row and when
    // placing its pieces.
    bool title = false;
};

// The column header row and the room left for rows, the same on every page of a band.
struct BandLayout {
    // Left edge that centres the band on the page, clamped at 0 when the band is wider than the
    // page.
    double x0 = 0;
    double width = 0;
    // Zero unless some group covers one of the band's columns; then one body line plus row padding
    // above and below.
    double groupHeight = 0;
    double headerHeight = 0;
    std::vector<std::vector<std::string>> headerLines;  // by position in the band
    // Page height left for rows once footer, headings, group captions and header are taken off. It
    // can be zero or negative when these fill the page; Paginate then puts one line on each page.
    double bodyRoom = 0;
};

// The lines of a row that go on one page.
struct Slice {
    int row = 0;
    // Index into the row's wrapped lines. A row's line count is the largest number of lines any of
    // the band's cells wraps to. A whole row has firstLine 0.
    int firstLine = 0;
    int lineCount = 0;
};

// One page's worth of rows: the band it belongs to and its row slices, top to bottom.
struct PageSlices {
    int band = 0;
    std::vector<Slice> slices;
};

// Page numbers are 1-based and run across all bands; page 3 of 12 gives "Page 3 of 12".
std::string FooterNumber(std::size_t page, std::size_t pages) {
    return "Page " + std::to_string(page) + " of " + std::to_string(pages);
}

// Lays out the report's pieces once; Place() then sets them on each page.
class PageLayouter {
  public:
    // Members initialise in declaration order, which this list follows. m_fit comes before m_body
    // and m_bold, which take its point size, and m_lineHeight comes before m_rowPad. For example,
    // a 50 px line gives a row padding of ceil(11.0) = 11 px above and below each row.
    PageLayouter(const ReportContent& content, const TextMeasure& measure, double pageWidth,
                 double pageHeight)
        : m_content(content),
          m_measure(measure),
          m_pageWidth(pageWidth),
          m_pageHeight(pageHeight),
          m_fit(LayOutTable(content, measure, pageWidth)),
          m_body{m_fit.points, false},
          m_bold{m_fit.points, true},
          m_titleFont{kTitlePoints, true},
          m_headingFont{kHeadingPoints, false},
          m_footerFont{kFooterPoints, false},
          m_pixelsPerPoint(measure.PixelsPerPointY()),
          m_pad(CellPadding(m_fit.points, measure)),
          m_lineHeight(measure.LineSpacing(m_body)),
          m_rowPad(std::ceil(0.22 * m_lineHeight)) {
        LayOutHeadings();
        // Runs after LayOutHeadings, because each band's body room subtracts m_headingHeight.
        LayOutBands();
    }

    // Paginate runs first because every footer needs the total page count for "Page n of m", and
    // because it sets m_wrapped.
    ReportPages LayOut() {
        const std::vector<PageSlices> slices = Paginate();
        ReportPages pages;
        pages.table = m_fit;
        // Half a point in device pixels, never under one pixel. With 8 pixels per point the pen is
        // 4 px; with 1.5 pixels per point the floor gives 1 px.
        pages.ruleWidth = std::max(1.0, 0.5 * m_pixelsPerPoint);
        pages.wrapped = m_wrapped;
        pages.pages.reserve(slices.size());
        for (std::size_t p = 0; p < slices.size(); ++p) {
            pages.pages.push_back(Place(slices[p], FooterNumber(p + 1, slices.size())));
        }
        return pages;
    }

  private:
    // Falls back to the report's file name when the headings give no title.
    const std::string& Title() const {
        return m_content.headings.title.empty() ? m_content.fileName : m_content.headings.title;
    }

    // Columns past the end of the alignment list are aligned left.
    ColumnAlign Align(int column) const {
        const auto c = static_cast<std::size_t>(column);
        return c < m_content.alignments.size() ? m_content.alignments[c] : ColumnAlign::kLeft;
    }

    double Width(int column) const { return m_fit.widths[static_cast<std::size_t>(column)]; }

    // A cell's lines in its column.
    std::vector<std::string> CellLines(int row, int column) const {
        // Wraps to the column width less the padding on both sides. Nothing is cached, so Paginate
        // and Place each wrap the same cells again.
        return WrapText(
            m_content.table.Cell(static_cast<std::size_t>(row), static_cast<std::size_t>(column)),
            m_measure, m_body, Width(column) - 2 * m_pad);
    }

    // Title lines come first, each wrapped to the page width in the title font. A heading line
    // stays one row when its pieces plus gaps fit across the page. Otherwise each piece gets its
    // own row or rows, wrapped to the page width.
    void LayOutHeadings() {
        for (std::string& line : WrapText(Title(), m_measure, m_titleFont, m_pageWidth)) {
            m_headingRows.push_back({{std::move(line)}, true});
        }
        // The gap between pieces is three widths of "M" in the heading font; an M 20 px wide gives
        // a 60 px gap.
        m_pieceGap = 3 * m_measure.Width("M", m_headingFont);
        for (const HeadingLine& line : m_content.headings.lines) {
            double width = 0;
            for (std::size_t i = 0; i < line.pieces.size(); ++i) {
                width += m_measure.Width(line.pieces[i], m_headingFont) + (i > 0 ? m_pieceGap : 0);
            }
            // Pieces of 300 and 200 px with a 60 px gap measure 560 px. On a 500 px page that line
            // is split into one row per piece.
            if (width <= m_pageWidth) {
                m_headingRows.push_back({line.pieces, false});
                continue;
            }
            for (const std::string& piece : line.pieces) {
                for (std::string& part : WrapText(piece, m_measure, m_headingFont, m_pageWidth)) {
                    m_headingRows.push_back({{std::move(part)}, false});
                }
            }
        }
        // Each row centred as a whole, its pieces a wide gap apart.
        double y = 0;
        for (const HeadingRow& row : m_headingRows) {
            const FontSpec& font = row.title ? m_titleFont : m_headingFont;
            const double lineSpacing = m_measure.LineSpacing(font);
            double width = 0;
            for (std::size_t i = 0; i < row.pieces.size(); ++i) {
                width += m_measure.Width(row.pieces[i], font) + (i > 0 ? m_pieceGap : 0);
            }
            // Clamped at 0 so that a row wider than the page starts at its left edge.
            double x = std::max(0.0, (m_pageWidth - width) / 2);
            for (const std::string& piece : row.pieces) {
                const double w = m_measure.Width(piece, font);
                // Each piece gets its own left-aligned box, one pixel wider than the measured text
                // and one line tall.
                m_headings.push_back({{x, y, w + 1, lineSpacing}, piece, font, ColumnAlign::kLeft});
                x += w + m_pieceGap;
            }
            y += lineSpacing;
        }
        // All heading rows plus 0.6 of a title line as space above the table; rows totalling 120
        // px with a 40 px title line give 144 px.
        m_headingHeight = y + 0.6 * m_measure.LineSpacing(m_titleFont);
    }

    void LayOutBands() {
        // Room kept for the footer: its line spacing plus 6 points. Place puts the footer's rule 3
        // points above the footer text, inside this room.
        const double footerHeight = m_measure.LineSpacing(m_footerFont) + 6 * m_pixelsPerPoint;
        m_bands.resize(m_fit.bands.size());
        for (std::size_t b = 0; b < m_fit.bands.size(); ++b) {
            BandLayout& band = m_bands[b];
            // Starts at 1 so the header row is at least one line tall, even when every header
            // wraps to no lines.
            int maxLines = 1;
            for (int c : m_fit.bands[b]) {
                band.width += Width(c);
                band.headerLines.push_back(
                    WrapText(m_content.table.header[static_cast<std::size_t>(c)], m_measure, m_bold,
                             Width(c) - 2 * m_pad));
                maxLines = std::max(maxLines, static_cast<int>(band.headerLines.back().size()));
            }
            band.x0 = std::max(0.0, (m_pageWidth - band.width) / 2);
            band.headerHeight = maxLines * m_lineHeight + 2 * m_rowPad;
            // Only whether any group overlaps the band matters; every group caption in a band uses
            // the same single-line height.
            for (const ColumnGroup& group : m_content.groups) {
                for (int c : m_fit.bands[b]) {
                    if (c >= group.first && c <= group.last) {
                        band.groupHeight = m_lineHeight + 2 * m_rowPad;
                    }
                }
            }
            // Footer, headings, group row and header row are the same on every page of the band,
            // so this room is computed once per band.
            band.bodyRoom = m_pageHeight - footerHeight - m_headingHeight - band.groupHeight -
                            band.headerHeight;
        }
    }

    // Rows stay whole when they fit on a page; a row taller than a page goes on over the next
    // pages, line by line.
    std::vector<PageSlices> Paginate() {
        // Each band paginates all rows from the top on its own, so a band's pages follow all the
        // pages of the band before it.
        std::vector<PageSlices> pages;
        const int rows = static_cast<int>(m_content.table.rows.size());
        for (std::size_t b = 0; b < m_fit.bands.size(); ++b) {
            const BandLayout& band = m_bands[b];
            PageSlices page{static_cast<int>(b), {}};
            double used = 0;
            // Closes the current page and starts an empty one in the same band, with nothing used
            // yet.
            auto flush = [&] {
                pages.push_back(std::move(page));
                page = PageSlices{static_cast<int>(b), {}};
                used = 0;
            };
            for (int r = 0; r < rows; ++r) {
                int lines = 1;
                for (int c : m_fit.bands[b]) {
                    lines = std::max(lines, static_cast<int>(CellLines(r, c).size()));
                }
                // Records for the summary whether any row, in any band, needs more than one line.
                m_wrapped = m_wrapped || lines > 1;
                // Three lines at 40 px with 9 px padding give 3 * 40 + 18 = 138 px.
                const double height = lines * m_lineHeight + 2 * m_rowPad;
                // The whole row fits in what is left of the current page.
                if (height <= band.bodyRoom - used) {
                    page.slices.push_back({r, 0, lines});
                    used += height;
                    continue;
                }
                // The row fits on an empty page, so a new page is started to keep it whole.
                if (height <= band.bodyRoom) {
                    flush();
                    page.slices.push_back({r, 0, lines});
                    used = height;
                    continue;
                }
                // The row is taller than a whole page. It fills the rest of the current page line
                // by line, then goes on over fresh pages, and each part gets its own top and
                // bottom padding.
                int first = 0;
                while (first < lines) {
                    int fitting =
                        static_cast<int>((band.bodyRoom - used - 2 * m_rowPad) / m_lineHeight);
                    // No line fits but the page already holds something, so the loop moves to a
                    // new page and retries. On an empty page the next step forces at least one
                    // line, so this cannot repeat endlessly.
                    if (fitting < 1 && !page.slices.empty()) {
                        flush();
                        continue;
                    }
                    fitting = std::max(fitting, 1);  // a page too small for one line moves on
                    const int count = std::min(fitting, lines - first);
                    page.slices.push_back({r, first, count});
                    used += count * m_lineHeight + 2 * m_rowPad;
                    first += count;
                    // Flushes only while lines remain, so the row's last part stays open and
                    // following rows can join its page.
                    if (first < lines) {
                        flush();
                    }
                }
            }
            // Keeps the last, partly filled page. A band of a table without rows still yields one
            // empty page, so its header and "(no rows)" get printed.
            if (!page.slices.empty() || rows == 0) {
                flush();
            }
        }
        return pages;
    }

    // Works down from the bottom of the heading block: group captions, header, rows, then the grid
    // from the header's top to the last row. The footer is anchored to the page bottom instead.
    ReportPage Place(const PageSlices& slices, std::string pageNumber) const {
        const BandLayout& band = m_bands[static_cast<std::size_t>(slices.band)];
        const std::vector<int>& columns = m_fit.bands[static_cast<std::size_t>(slices.band)];
        ReportPage page;
        page.band = slices.band;
        // Every page gets a copy of the same heading texts, placed once in LayOutHeadings.
        page.headings = m_headings;
        double y = m_headingHeight;

        // Group captions over their columns.
        const double tableTop = y;
        if (band.groupHeight > 0) {
            for (const ColumnGroup& group : m_content.groups) {
                double x = band.x0;
                // -1 means none of the group's columns has been met in this band yet. The first
                // match sets the caption's left edge, and each match adds its width to the span.
                double left = -1;
                double spanWidth = 0;
                for (int c : columns) {
                    if (c >= group.first && c <= group.last) {
                        left = left < 0 ? x : left;
                        spanWidth += Width(c);
                    }
                    x += Width(c);
                }
                // A group with no column in this band gets no caption on this page.
                if (left < 0) {
                    continue;
                }
                const PageBox box{left, y, spanWidth, band.groupHeight};
                page.groups.push_back({box, {box, group.caption, m_bold, ColumnAlign::kCenter}});
            }
            y += band.groupHeight;
        }

        // Column header row.
        const double headerTop = y;
        page.header = {band.x0, y, band.width, band.headerHeight};
        {
            double x = band.x0;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const int c = columns[i];
                const std::vector<std::string>& lines = band.headerLines[i];
                for (std::size_t l = 0; l < lines.size(); ++l) {
                    // Title lines stack down from the header's top padding, each inset by the cell
                    // padding; a header shorter than the tallest leaves blank lines below it.
                    page.titles.push_back(
                        {{x + m_pad, y + m_rowPad + static_cast<double>(l) * m_lineHeight,
                          Width(c) - 2 * m_pad, m_lineHeight},
                         lines[l],
                         m_bold,
                         Align(c)});
                }
                x += Width(c);
            }
        }
        y += band.headerHeight;

        // Rows.
        for (const Slice& slice : slices.slices) {
            const double height = slice.lineCount * m_lineHeight + 2 * m_rowPad;
            PageRow row;
            row.row = slice.row;
            row.firstLine = slice.firstLine;
            row.lineCount = slice.lineCount;
            row.box = {band.x0, y, band.width, height};
            // Shading goes by the row's index in the table, not its place on the page, so it
            // matches across bands and page breaks; rows 1, 3 and 5 are shaded.
            row.shaded = slice.row % 2 == 1;
            double x = band.x0;
            for (int c : columns) {
                // Empty cells are not wrapped and add no lines.
                if (!m_content.table
                         .Cell(static_cast<std::size_t>(slice.row), static_cast<std::size_t>(c))
                         .empty()) {
                    const std::vector<std::string> lines = CellLines(slice.row, c);
                    for (int l = 0; l < slice.lineCount; ++l) {
                        // firstLine offsets into the cell's wrapped lines, so a continued row
                        // shows its later lines. A cell with fewer lines than the slice stops
                        // early.
                        const auto index = static_cast<std::size_t>(slice.firstLine + l);
                        if (index >= lines.size()) {
                            break;
                        }
                        row.lines.push_back({{x + m_pad, y + m_rowPad + l * m_lineHeight,
                                              Width(c) - 2 * m_pad, m_lineHeight},
                                             lines[index],
                                             m_body,
                                             Align(c)});
                    }
                }
                x += Width(c);
            }
            y += height;
            // The rule lies along the row's bottom edge, where y now points.
            row.rule = {band.x0, y, band.x0 + band.width, y};
            page.rows.push_back(std::move(row));
        }
        // Tests the table rather than the slice, so each band's single page shows the message. It
        // also adds to y, so the frame and column rules enclose it.
        if (m_content.table.rows.empty()) {
            page.noRows = PageText{{band.x0, y, band.width, m_lineHeight + 2 * m_rowPad},
                                   "(no rows)",
                                   {m_fit.points, false, true},
                                   ColumnAlign::kCenter};
            y += m_lineHeight + 2 * m_rowPad;
        }

        // Grid: column rules, and a frame around header and rows.
        double x = band.x0;
        // Rules go only between columns; the frame gives the outer edges. They run from the
        // header's top to the bottom of the rows or of "(no rows)".
        for (std::size_t i = 0; i + 1 < columns.size(); ++i) {
            x += Width(columns[i]);
            page.columnRules.push_back({x, headerTop, x, y});
        }
        page.headerRule = {band.x0, headerTop + band.headerHeight, band.x0 + band.width,
                           headerTop + band.headerHeight};
        // Starts below the group captions, which have their own boxes.
        page.frame = {band.x0, tableTop + band.groupHeight, band.width,
                      y - tableTop - band.groupHeight};

        // Footer.
        const double footerSpacing = m_measure.LineSpacing(m_footerFont);
        // The footer takes the last line of the page; its rule 3 points above lies in the room
        // LayOutBands kept for it.
        const double footerTop = m_pageHeight - footerSpacing;
        PageFooter& footer = page.footer;
        footer.box = {0, footerTop, m_pageWidth, footerSpacing};
        footer.rule = {0, footerTop - 3 * m_pixelsPerPoint, m_pageWidth,
                       footerTop - 3 * m_pixelsPerPoint};
        footer.font = m_footerFont;
        footer.printed = PrintedText(m_content.printed);
        footer.file = m_content.fileName;
        // With several bands the footer names the 1-based columns shown. After the first band, the
        // first one named is at index m_fit.repeated, past the leading entries. Columns {0, 1, 7,
        // 8, 9} with repeated 2 give "columns 8 to 10".
        if (m_fit.bands.size() > 1) {
            const int firstShown = slices.band > 0
                                       ? columns[static_cast<std::size_t>(m_fit.repeated)]
                                       : columns.front();
            footer.file += "  (columns " + std::to_string(firstShown + 1) + " to " +
                           std::to_string(columns.back() + 1) + ")";
        }
        footer.pageNumber = std::move(pageNumber);
        return page;
    }

    const ReportContent& m_content;
    const TextMeasure& m_measure;
    const double m_pageWidth;
    const double m_pageHeight;
    const TableLayout m_fit;
    const FontSpec m_body;
    const FontSpec m_bold;
    const FontSpec m_titleFont;
    const FontSpec m_headingFont;
    const FontSpec m_footerFont;
    const double m_pixelsPerPoint;  // down the page
    const double m_pad;
    const double m_lineHeight;
    const double m_rowPad;

    std::vector<HeadingRow> m_headingRows;
    std::vector<PageText> m_headings;
    double m_pieceGap = 0;
    double m_headingHeight = 0;
    std::vector<BandLayout> m_bands;
    // Set while paginating and copied into the result by LayOut.
    bool m_wrapped = false;
};

}  // namespace

ReportPages LayOutPages(const ReportContent& content, const TextMeasure& measure, double pageWidth,
                        double pageHeight) {
    return PageLayouter(content, measure, pageWidth, pageHeight).LayOut();
}

}  // namespace tolvane
