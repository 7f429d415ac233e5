#pragma once
// Text measured with the report's font on a paint device: the printer, the PDF file, or an
// image of printer resolution.
#include <QFont>
#include <QFontMetricsF>
#include <deque>
#include <utility>

#include "tabulo/text_measure.h"

class QPaintDevice;

namespace tolvane {

// The report's typeface at a size and weight, as Qt draws it.
QFont ReportFont(const FontSpec& spec);

class QtTextMeasure : public TextMeasure {
  public:
    // The device must outlive the measure.
    explicit QtTextMeasure(QPaintDevice* device);

    double Width(std::string_view text, const FontSpec& font) const override;
    double LineSpacing(const FontSpec& font) const override;
    double PixelsPerPointX() const override;
    double PixelsPerPointY() const override;

  private:
    const QFontMetricsF& Metrics(const FontSpec& font) const;

    QPaintDevice* m_device;
    // A report uses a handful of fonts; the layout asks about each many times.
    mutable std::deque<std::pair<FontSpec, QFontMetricsF>> m_metrics;  // never moved
};

}  // namespace tolvane
