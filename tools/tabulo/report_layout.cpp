#include "tabulo/report_layout.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "host/text.h"

namespace tolvane {
namespace {

constexpr double kPointStep = 0.25;

// The bytes of the UTF-8 character that starts at text[at] (a stray byte counts alone).
std::size_t CharacterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::min(length, text.size() - at);
}

// Number of bytes of text, from `from`, that fit in width: whole characters, at least one.
std::size_t FittingPrefix(std::string_view text, std::size_t from, const TextMeasure& measure,
                          const FontSpec& font, double width) {
    double used = 0;
    std::size_t i = from;
    while (i < text.size()) {
        const std::size_t length = CharacterLength(text, i);
        used += measure.Width(text.substr(i, length), font);
        if (used > width && i > from) {
            break;
        }
        i += length;
    }
    return i - from;
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) {
            words.push_back(text.substr(at, end - at));
        }
        at = end + 1;
    }
    return words;
}

double Total(const std::vector<double>& widths) {
    double sum = 0;
    for (double w : widths) {
        sum += w;
    }
    return sum;
}

std::vector<int> AllColumns(int columns) {
    std::vector<int> band(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        band[static_cast<std::size_t>(c)] = c;
    }
    return band;
}

// The width each column needs to show its cells on one line at this size.
std::vector<double> NaturalWidths(const ReportContent& content, const TextMeasure& measure,
                                  double points) {
    const ReportTable& table = content.table;
    const std::size_t columns = table.header.size();
    const FontSpec body{points, false};
    const FontSpec bold{points, true};
    const double pad = CellPadding(points, measure);
    std::vector<double> widths(columns, 0.0);
    for (std::size_t c = 0; c < columns; ++c) {
        widths[c] = measure.Width(table.header[c], bold);
    }
    for (const std::vector<std::string>& row : table.rows) {
        for (std::size_t c = 0; c < std::min(row.size(), columns); ++c) {
            if (!row[c].empty()) {
                widths[c] = std::max(widths[c], measure.Width(row[c], body));
            }
        }
    }
    for (double& w : widths) {
        w = std::ceil(w + 2 * pad + 1);
    }
    // A group caption needs room over its columns too.
    for (const ColumnGroup& group : content.groups) {
        if (group.first < 0 || group.last >= static_cast<int>(columns) ||
            group.first > group.last) {
            continue;
        }
        double span = 0;
        for (int c = group.first; c <= group.last; ++c) {
            span += widths[static_cast<std::size_t>(c)];
        }
        const double needed = measure.Width(group.caption, bold) + 2 * pad + 1;
        if (span < needed) {
            const double extra = (needed - span) / (group.last - group.first + 1);
            for (int c = group.first; c <= group.last; ++c) {
                widths[static_cast<std::size_t>(c)] =
                    std::ceil(widths[static_cast<std::size_t>(c)] + extra);
            }
        }
    }
    return widths;
}

}  // namespace

double CellPadding(double points, const TextMeasure& measure) {
    return 0.35 * points * measure.PixelsPerPointX();
}

std::vector<std::string> WrapText(std::string_view text, const TextMeasure& measure,
                                  const FontSpec& font, double width) {
    if (text.empty() || measure.Width(text, font) <= width) {
        return {std::string(text)};
    }
    std::vector<std::string> lines;
    std::string line;
    for (std::string_view word : Words(text)) {
        const std::string candidate =
            line.empty() ? std::string(word) : line + ' ' + std::string(word);
        if (measure.Width(candidate, font) <= width) {
            line = candidate;
            continue;
        }
        if (!line.empty()) {
            lines.push_back(std::move(line));
            line.clear();
        }
        std::size_t from = 0;
        while (from < word.size() && measure.Width(word.substr(from), font) > width) {
            const std::size_t n = FittingPrefix(word, from, measure, font, width);
            lines.emplace_back(word.substr(from, n));
            from += n;
        }
        line = word.substr(from);
    }
    if (!line.empty() || lines.empty()) {
        lines.push_back(std::move(line));
    }
    return lines;
}

TableLayout LayOutTable(const ReportContent& content, const TextMeasure& measure,
                        double pageWidth) {
    const ReportTable& table = content.table;
    const int columns = static_cast<int>(table.header.size());

    TableLayout fit;
    fit.widths = NaturalWidths(content, measure, kBodyPoints);
    const double fullWidth = Total(fit.widths);
    if (fullWidth <= pageWidth) {
        fit.bands.push_back(AllColumns(columns));
        return fit;
    }
    // Text widths scale with the font size, so the first guess is close; step from there.
    double points = std::floor(kBodyPoints * pageWidth / fullWidth / kPointStep) * kPointStep;
    points = std::clamp(points, kMinimumPoints, kBodyPoints - kPointStep);
    std::vector<double> widths = NaturalWidths(content, measure, points);
    if (Total(widths) <= pageWidth) {
        while (points + kPointStep < kBodyPoints) {
            std::vector<double> larger = NaturalWidths(content, measure, points + kPointStep);
            if (Total(larger) > pageWidth) {
                break;
            }
            points += kPointStep;
            widths = std::move(larger);
        }
    } else {
        while (points - kPointStep >= kMinimumPoints && Total(widths) > pageWidth) {
            points -= kPointStep;
            widths = NaturalWidths(content, measure, points);
        }
    }
    fit.points = points;
    fit.widths = widths;
    if (Total(widths) <= pageWidth) {
        fit.bands.push_back(AllColumns(columns));
        return fit;
    }

    // Still too wide at the smallest size: columns give up width and wrap their text between
    // words. Each keeps at least its longest word; the room above that is shared out in
    // proportion to what each column would need on one line.
    const FontSpec body{points, false};
    const FontSpec bold{points, true};
    const double pad = CellPadding(points, measure);
    std::vector<double> longestWord(static_cast<std::size_t>(columns), 0.0);
    for (int c = 0; c < columns; ++c) {
        double& widest = longestWord[static_cast<std::size_t>(c)];
        for (std::string_view word : Words(table.header[static_cast<std::size_t>(c)])) {
            widest = std::max(widest, measure.Width(word, bold));
        }
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            for (std::string_view word : Words(table.Cell(r, static_cast<std::size_t>(c)))) {
                widest = std::max(widest, measure.Width(word, body));
            }
        }
    }
    // A word wider than half the page is junk rather than a word; it may break anywhere.
    fit.narrowed = true;
    std::vector<double> floors(static_cast<std::size_t>(columns));
    double floorSum = 0;
    double slack = 0;
    for (std::size_t c = 0; c < floors.size(); ++c) {
        floors[c] = std::min(
            {widths[c], std::ceil(longestWord[c] + 2 * pad + 1), std::floor(pageWidth / 2)});
        floorSum += floors[c];
        slack += widths[c] - floors[c];
    }
    if (floorSum <= pageWidth) {
        const double share = slack > 0 ? (pageWidth - floorSum) / slack : 0;
        for (std::size_t c = 0; c < floors.size(); ++c) {
            fit.widths[c] = std::floor(floors[c] + (widths[c] - floors[c]) * share);
        }
        fit.bands.push_back(AllColumns(columns));
        return fit;
    }

    // Too many columns for one page: bands of columns, one after the other, each as wide as
    // the page allows. The key columns that name a row (an item's product, PLU and
    // description; the first column unless the report says otherwise) start every band, so
    // that each row can be told on every page, as many of them as fit in half the page.
    for (std::size_t c = 0; c < fit.widths.size(); ++c) {
        fit.widths[c] = std::min(widths[c], std::floor(pageWidth));
    }
    const int keys = std::clamp(content.keyColumns, 0, columns - 1);
    int repeated = 0;
    double keyWidth = 0;
    while (repeated < keys &&
           keyWidth + fit.widths[static_cast<std::size_t>(repeated)] <= pageWidth / 2) {
        keyWidth += fit.widths[static_cast<std::size_t>(repeated)];
        ++repeated;
    }
    for (std::size_t c = static_cast<std::size_t>(repeated); c < fit.widths.size(); ++c) {
        fit.widths[c] = std::min(fit.widths[c], std::floor(pageWidth - keyWidth));
    }
    std::vector<int> band;
    double used = 0;
    for (int c = 0; c < columns; ++c) {
        const double width = fit.widths[static_cast<std::size_t>(c)];
        const bool onlyKeys = repeated > 0 && static_cast<int>(band.size()) <= repeated;
        if (!band.empty() && !onlyKeys && used + width > pageWidth) {
            fit.bands.push_back(std::move(band));
            band.clear();
            used = keyWidth;
            for (int k = 0; k < repeated; ++k) {
                band.push_back(k);
            }
        }
        band.push_back(c);
        used += width;
    }
    fit.bands.push_back(std::move(band));
    fit.repeated = repeated;
    return fit;
}

bool WantsLandscape(const ReportContent& content, const TextMeasure& measure,
                    double portraitWidth) {
    const TableLayout fit = LayOutTable(content, measure, portraitWidth);
    return fit.points < kBodyPoints || fit.bands.size() != 1 || fit.narrowed;
}

std::string PrintedText(const PrintTime& time) {
    const std::chrono::year_month_day date{std::chrono::year(time.year),
                                           std::chrono::month(static_cast<unsigned>(time.month)),
                                           std::chrono::day(static_cast<unsigned>(time.day))};
    if (!date.ok() || time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59) {
        return "Printed ";  // as a date that cannot be told prints
    }
    const unsigned weekday = std::chrono::weekday(std::chrono::sys_days(date)).c_encoding();
    const int hour12 = time.hour % 12 == 0 ? 12 : time.hour % 12;
    char text[96];
    std::snprintf(text, sizeof text, "Printed %s, %s %02d, %04d  %d:%02d %s", kDayNames[weekday],
                  kMonthNames[time.month - 1], time.day, time.year, hour12, time.minute,
                  time.hour < 12 ? "AM" : "PM");
    return text;
}

}  // namespace tolvane
