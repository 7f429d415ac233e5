/*
 * Answers the layout's questions about text width, line spacing and pixels per point by measuring
 * the report font on one paint device. Metrics are built once per FontSpec and kept in a deque, so
 * references already handed out stay valid when later fonts are added.
 */
#include "tabulo/qt_text_measure.h"

#include <QPaintDevice>
#include <QString>

namespace tolvane {

QFont ReportFont(const FontSpec& spec) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    // Unhinted glyphs scale evenly, so widths measured at one resolution hold at another.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPointSizeF(spec.points);
    font.setBold(spec.bold);
    if (spec.italic) {
        font.setItalic(true);
    }
    return font;
}

QtTextMeasure::QtTextMeasure(QPaintDevice* device) : m_device(device) {}

// A linear search by equality; on a miss the metrics are built for the device and appended.
const QFontMetricsF& QtTextMeasure::Metrics(const FontSpec& font) const {
    for (const auto& [spec, metrics] : m_metrics) {
        if (spec == font) {
            return metrics;
        }
    }
    m_metrics.emplace_back(font, QFontMetricsF(ReportFont(font), m_device));
    return m_metrics.back().second;
}

double QtTextMeasure::Width(std::string_view text, const FontSpec& font) const {
    return Metrics(font).horizontalAdvance(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

double QtTextMeasure::LineSpacing(const FontSpec& font) const {
    return Metrics(font).lineSpacing();
}

// A point is 1/72 inch, so a 300 dpi device gives 300 / 72 ≈ 4.17 pixels per point.
double QtTextMeasure::PixelsPerPointX() const {
    return m_device->logicalDpiX() / 72.0;
}

double QtTextMeasure::PixelsPerPointY() const {
    return m_device->logicalDpiY() / 72.0;
}

}  // namespace tolvane
