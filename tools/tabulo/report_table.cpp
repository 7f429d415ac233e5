/*
 * Parses a report file's bytes into a header and rows. Lines are split on LF, a trailing CR is
 * trimmed, blank lines are dropped, and each remaining line is split on commas into decoded cells.
 * The column count starts at the header's size and widens for rows with text further right. Rows
 * are then trimmed of trailing empty cells and read through Cell, which gives an empty string past
 * a row's end. ColumnAlignments and FindColumnGroups then work on the parsed header and rows.
 */
#include "tabulo/report_table.h"

#include <algorithm>

#include "host/windows_1252.h"

namespace tolvane {
namespace {

std::string DecodeCell(std::string_view bytes) {
    std::string cell = DecodeWindows1252(bytes);
    for (char& c : cell) {
        // After decoding, bytes below 0x20 and DEL become spaces. Multi-byte UTF-8 sequences have
        // every byte at 0x80 or above, so they are left alone.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = ' ';
        }
    }
    return cell;
}

std::vector<std::string> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // The text after the last comma is a field only when there is some.
    while (start < line.size()) {
        // At the last allowed field, the rest of the line, trailing commas removed, becomes one
        // field, so no line yields more than kMaxReportColumns fields.
        if (fields.size() + 1 == kMaxReportColumns) {
            std::string_view rest = line.substr(start);
            while (!rest.empty() && rest.back() == ',') {
                rest.remove_suffix(1);
            }
            fields.push_back(DecodeCell(rest));
            break;
        }
        // "a,b," gives "a" and "b": start lands on the line's end after the last comma, so no
        // empty third field is made. "a,,b" gives "a", "" and "b".
        const std::size_t comma = std::min(line.find(',', start), line.size());
        fields.push_back(DecodeCell(line.substr(start, comma - start)));
        start = comma + 1;
    }
    return fields;
}

bool IsBlank(std::string_view line) {
    for (char c : line) {
        if (c != ' ' && c != '\t') {
            return false;
        }
    }
    return true;
}

bool IsWholeNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++digits;
    }
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    return digits > 0 && i == text.size();
}

}  // namespace

bool ParseReportTable(std::string_view bytes, ReportTable* table, std::string* error) {
    *table = ReportTable{};
    std::vector<std::vector<std::string>> lines;
    std::size_t start = 0;
    // Splits on LF; the last line need not end with one.
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const std::size_t next = (end == std::string_view::npos) ? bytes.size() : end + 1;
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!IsBlank(line)) {
            lines.push_back(SplitFields(line));
        }
        start = next;
    }
    if (lines.empty()) {
        *error = "The report file is empty: it has no header row.";
        return false;
    }

    // Widens to the rightmost non-empty field of any row, scanning each row from its end down to
    // the current count. A 3-field header and the row "x,,,,y," (5 fields, the fifth non-empty)
    // make columns 5.
    std::size_t columns = lines[0].size();
    for (std::size_t r = 1; r < lines.size(); ++r) {
        const auto& fields = lines[r];
        for (std::size_t c = fields.size(); c > columns; --c) {
            if (!fields[c - 1].empty()) {
                columns = c;
                break;
            }
        }
    }
    table->header = std::move(lines[0]);
    // Pads the header with empty names up to the widened count; columns is never below its size,
    // so nothing is cut.
    table->header.resize(columns);
    table->rows.reserve(lines.size() - 1);
    for (std::size_t r = 1; r < lines.size(); ++r) {
        // A row keeps its cells up to its last text, which never lies past the last column;
        // the empty cells after it cost nothing.
        std::vector<std::string>& row = lines[r];
        while (!row.empty() && row.back().empty()) {
            row.pop_back();
        }
        // Releases the capacity left by the pops, so a row's memory follows the cells it keeps.
        row.shrink_to_fit();
        table->rows.push_back(std::move(row));
    }
    return true;
}

const std::string& ReportTable::Cell(std::size_t row, std::size_t column) const {
    // A shared static empty string, so the reference returned for cells past a row's end stays
    // valid.
    static const std::string kEmpty;
    const std::vector<std::string>& cells = rows[row];
    return column < cells.size() ? cells[column] : kEmpty;
}

std::vector<ColumnAlign> ColumnAlignments(const ReportTable& table, const TabuloOptions& options) {
    const std::size_t columns = table.header.size();
    std::vector<ColumnAlign> aligns(columns, ColumnAlign::kLeft);
    // Given alignments apply by position; columns beyond them stay left.
    if (options.hasAlignments) {
        for (std::size_t c = 0; c < columns && c < options.alignments.size(); ++c) {
            aligns[c] = options.alignments[c];
        }
        return aligns;
    }
    for (std::size_t c = 0; c < columns; ++c) {
        bool numeric = true;
        for (const auto& row : table.rows) {
            // Empty cells and cells past a row's end do not count against a numeric column. " 12 "
            // and "-3" pass, while "1.5" and "12a" do not.
            if (c < row.size() && !row[c].empty() && !IsWholeNumber(row[c])) {
                numeric = false;
                break;
            }
        }
        // A column with no values yet (a day still to come) lines up with the number columns.
        aligns[c] = numeric ? ColumnAlign::kRight : ColumnAlign::kLeft;
    }
    return aligns;
}

std::vector<ColumnGroup> FindColumnGroups(const std::vector<std::string>& header) {
    static const char* const kDays[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    struct Known {
        const char* total;
        const char* caption;
    };
    static const Known kKnown[] = {{"Mdse", "Receiving"}, {"Lost", "Waste"}};

    std::vector<ColumnGroup> groups;
    // Needs eight header cells from c: seven day names, then a total. A run may start at any
    // column, so two runs give two groups. Mon..Sun at columns 5 to 11 followed by "Mdse" gives
    // columns 5 to 12, "Receiving".
    for (std::size_t c = 0; c + 8 <= header.size(); ++c) {
        bool days = true;
        for (int d = 0; d < 7 && days; ++d) {
            days = header[c + d] == kDays[d];
        }
        if (!days) {
            continue;
        }
        for (const Known& known : kKnown) {
            // The first known total that matches gives the caption; any other eighth name gives no
            // group.
            if (header[c + 7] == known.total) {
                groups.push_back(
                    {static_cast<int>(c), static_cast<int>(c + 7), std::string(known.caption)});
                break;
            }
        }
    }
    return groups;
}

}  // namespace tolvane
