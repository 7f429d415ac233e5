/*
 * Turns the page data into Qt painting. PreferredPageLayout measures text on a 1x1 image set to
 * 1200 dpi to choose portrait or landscape. Paint lays the pages out with the real device's
 * measurements, records a summary and hands each page to PaintPage. PaintPage draws in a fixed
 * order: headings, group boxes, header fill and titles, row shading and lines, then grid, frame
 * and footer. Each fill therefore lies under the texts and rules drawn after it. TextPainter sets
 * the painter's font only when the next text needs a different one.
 */
#include "tabulo/report_renderer.h"

#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <cmath>

#include "tabulo/qt_text_measure.h"

namespace tolvane {
namespace {

// Text is measured on an image of printer resolution, so that the choice of orientation made
// before printing matches the layout on the printer.
constexpr double kMeasureDpi = 1200.0;

// Fill and pen colours used by PaintPage; each fill is painted before the texts and rules that go
// over it.
const QColor kHeaderFill(0xE2, 0xE7, 0xEE);
const QColor kGroupFill(0xCF, 0xD8, 0xE3);
const QColor kAltRowFill(0xF3, 0xF5, 0xF8);
const QColor kGridColor(0xC8, 0xCE, 0xD6);
const QColor kBorderColor(0x7A, 0x86, 0x94);
const QColor kFooterColor(0x55, 0x5F, 0x6A);

QRectF ToQt(const PageBox& box) {
    return QRectF(box.x, box.y, box.width, box.height);
}

// kLeft, and any value the switch does not list, gives left alignment.
Qt::Alignment ToQt(ColumnAlign align) {
    switch (align) {
        case ColumnAlign::kRight:
            return Qt::AlignRight;
        case ColumnAlign::kCenter:
            return Qt::AlignHCenter;
        case ColumnAlign::kLeft:
            break;
    }
    return Qt::AlignLeft;
}

void DrawLine(QPainter* painter, const PageLine& line) {
    painter->drawLine(QPointF(line.x1, line.y1), QPointF(line.x2, line.y2));
}

// Draws texts, choosing a font only when it changes.
class TextPainter {
  public:
    explicit TextPainter(QPainter* painter) : m_painter(painter) {}

    // The cached font stays right only while nothing else sets the painter's font between draws.
    // PaintPage sets the footer font directly, but only after its last TextPainter draw.
    void Draw(const PageText& text) {
        if (!m_hasFont || !(text.font == m_font)) {
            m_painter->setFont(ReportFont(text.font));
            m_font = text.font;
            m_hasFont = true;
        }
        // TextDontClip lets text run past its box, as PageText allows; AlignVCenter centres each
        // line down its box.
        m_painter->drawText(ToQt(text.box), ToQt(text.align) | Qt::AlignVCenter | Qt::TextDontClip,
                            QString::fromStdString(text.text));
    }

  private:
    QPainter* m_painter;
    FontSpec m_font;
    bool m_hasFont = false;
};

}  // namespace

ReportRenderer::ReportRenderer(ReportContent content) : m_content(std::move(content)) {}

QPageLayout ReportRenderer::PreferredPageLayout(const QPageSize& pageSize) const {
    const QMarginsF margins(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres,
                            kMarginMillimetres);
    QPageLayout portrait(pageSize, QPageLayout::Portrait, margins, QPageLayout::Millimeter);
    QImage image(1, 1, QImage::Format_RGB32);
    // 1200 dots per inch divided by 0.0254 metres per inch gives about 47244 dots per metre.
    const int dotsPerMeter = static_cast<int>(std::lround(kMeasureDpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    const QtTextMeasure measure(&image);
    // The portrait printable width in pixels at the measuring resolution, in the same units the
    // measure reports.
    const double width = portrait.paintRectPixels(static_cast<int>(kMeasureDpi)).width();
    if (!WantsLandscape(m_content, measure, width)) {
        return portrait;
    }
    // Keeps the page size and margins and only turns the page.
    QPageLayout landscape = portrait;
    landscape.setOrientation(QPageLayout::Landscape);
    return landscape;
}

// The painter must begin on the device before measuring. Layout takes the device's width and
// height as the printable area. If begin fails, the method returns false and the summary is left
// as it was.
bool ReportRenderer::Paint(QPagedPaintDevice* device) const {
    QPainter painter;
    if (!painter.begin(device)) {
        return false;
    }
    const QtTextMeasure measure(device);
    const ReportPages report = LayOutPages(m_content, measure, device->width(), device->height());
    // m_summary is mutable, so this const method can record the facts of the layout.
    m_summary.pages = static_cast<int>(report.pages.size());
    m_summary.fontPoints = report.table.points;
    m_summary.bands = static_cast<int>(report.table.bands.size());
    m_summary.wrapped = report.wrapped;
    for (std::size_t p = 0; p < report.pages.size(); ++p) {
        // newPage is called only between pages, because the device already has its first page
        // open.
        if (p > 0) {
            device->newPage();
        }
        PaintPage(report.pages[p], report.ruleWidth, &painter);
    }
    return painter.end();
}

void PaintPage(const ReportPage& page, double ruleWidth, QPainter* painter) {
    TextPainter texts(painter);
    painter->setPen(Qt::black);
    for (const PageText& heading : page.headings) {
        texts.Draw(heading);
    }

    for (const PageGroup& group : page.groups) {
        painter->fillRect(ToQt(group.box), kGroupFill);
        // The group box border uses the border pen; black is set again before the caption is
        // drawn.
        painter->setPen(QPen(kBorderColor, ruleWidth));
        painter->drawRect(ToQt(group.box));
        painter->setPen(Qt::black);
        texts.Draw(group.caption);
    }

    painter->fillRect(ToQt(page.header), kHeaderFill);
    painter->setPen(Qt::black);
    for (const PageText& title : page.titles) {
        texts.Draw(title);
    }

    for (const PageRow& row : page.rows) {
        // A shaded row fills its box before its lines and rule are drawn over it.
        if (row.shaded) {
            painter->fillRect(ToQt(row.box), kAltRowFill);
        }
        painter->setPen(Qt::black);
        for (const PageText& line : row.lines) {
            texts.Draw(line);
        }
        painter->setPen(QPen(kGridColor, ruleWidth));
        DrawLine(painter, row.rule);
    }
    if (page.noRows) {
        painter->setPen(kFooterColor);
        texts.Draw(*page.noRows);
    }

    // Column rules, header rule and frame are drawn after all rows, so no row shading covers them.
    painter->setPen(QPen(kGridColor, ruleWidth));
    for (const PageLine& rule : page.columnRules) {
        DrawLine(painter, rule);
    }
    painter->setPen(QPen(kBorderColor, ruleWidth));
    DrawLine(painter, page.headerRule);
    // NoBrush makes drawRect outline the frame without filling over the table.
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(ToQt(page.frame));

    const PageFooter& footer = page.footer;
    painter->setPen(QPen(kGridColor, ruleWidth));
    DrawLine(painter, footer.rule);
    // The font is set directly, bypassing TextPainter, after the page's last TextPainter draw.
    painter->setFont(ReportFont(footer.font));
    painter->setPen(kFooterColor);
    // The footer's texts stay within the page.
    const QRectF box = ToQt(footer.box);
    // The three footer texts share the full-width box and differ only in alignment. Without
    // TextDontClip each one is clipped to the box.
    painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                      QString::fromStdString(footer.printed));
    painter->drawText(box, Qt::AlignHCenter | Qt::AlignVCenter,
                      QString::fromStdString(footer.file));
    painter->drawText(box, Qt::AlignRight | Qt::AlignVCenter,
                      QString::fromStdString(footer.pageNumber));
}

}  // namespace tolvane
