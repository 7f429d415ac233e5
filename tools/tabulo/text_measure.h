#pragma once
// How tabulo's layout measures text. The layout and the pagination ask this interface and
// never a paint device: the program answers with the metrics of the printer's or the PDF
// file's fonts (QtTextMeasure), a test with widths it can count by hand.
#include <string_view>

namespace tolvane {

// The report's one typeface, at a size and a weight.
struct FontSpec {
    double points = 0;
    bool bold = false;
    bool italic = false;

    bool operator==(const FontSpec&) const = default;
};

class TextMeasure {
  public:
    virtual ~TextMeasure() = default;

    // The width of a UTF-8 text set on one line, in device pixels.
    virtual double Width(std::string_view text, const FontSpec& font) const = 0;
    // The distance from one line of text to the next, in device pixels.
    virtual double LineSpacing(const FontSpec& font) const = 0;
    // Device pixels in a point, across the page and down it.
    virtual double PixelsPerPointX() const = 0;
    virtual double PixelsPerPointY() const = 0;
};

}  // namespace tolvane
