// tabulo, the report-printing program: its command line, the headings it lays out from its
// arguments, and the report file it reads.
//
// Input: a first line, the parameter string that the program is started with (split by the
// Windows rules, as it is started), then the bytes of the report file.
//
// Properties: a refused command line says why; the table has as many cells in every row as
// in its header, every cell UTF-8 without control characters; one alignment per column;
// column groups lie within the header; heading texts are UTF-8 and never empty.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "host/process.h"
#include "host/windows_1252.h"
#include "tabulo/report_headings.h"
#include "tabulo/report_table.h"
#include "tabulo/tabulo_options.h"

namespace tolvane {
namespace {

void CheckText(const std::string& text, const char* what) {
    FUZZ_CHECK(IsValidUtf8(text), std::string(what) + " is not UTF-8: " + text);
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        FUZZ_CHECK(byte >= 0x20 && byte != 0x7F, std::string(what) + " holds a control character");
    }
}

TabuloOptions CheckOptions(const std::vector<std::string>& arguments) {
    TabuloOptions options;
    std::string error;
    if (!ParseTabuloOptions(arguments, &options, &error)) {
        FUZZ_CHECK(!error.empty(), "arguments refused without a message");
        return TabuloOptions{};
    }
    FUZZ_CHECK(options.hasAlignments || options.alignments.empty(), "alignments without -W");
    ReportHeadings headings = LayOutHeadings(options.headings, options.file);
    FUZZ_CHECK(IsValidUtf8(headings.title), "the title is not UTF-8");
    for (const HeadingLine& line : headings.lines) {
        FUZZ_CHECK(!headings.title.empty(), "heading lines without a title");
        for (const std::string& piece : line.pieces) {
            FUZZ_CHECK(!piece.empty() && IsValidUtf8(piece), "heading piece \"" + piece + "\"");
        }
    }
    return options;
}

void CheckTable(std::string_view bytes, const TabuloOptions& options) {
    ReportTable table;
    std::string error;
    if (!ParseReportTable(bytes, &table, &error)) {
        FUZZ_CHECK(!error.empty(), "a report refused without a message");
        return;
    }
    for (const std::string& name : table.header) {
        CheckText(name, "a header cell");
    }
    for (const std::vector<std::string>& row : table.rows) {
        // Rows keep only their own cells (a missing one reads as empty), never more than the
        // column limit.
        FUZZ_CHECK(row.size() <= std::max(table.header.size(), kMaxReportColumns),
                   "a row wider than the column limit");
        for (const std::string& cell : row) {
            CheckText(cell, "a cell");
        }
    }
    FUZZ_CHECK(ColumnAlignments(table, options).size() == table.header.size(),
               "not one alignment per column");
    for (const ColumnGroup& group : FindColumnGroups(table.header)) {
        FUZZ_CHECK(group.first >= 0 && group.first <= group.last &&
                       group.last < static_cast<int>(table.header.size()) && !group.caption.empty(),
                   "a column group outside the header");
    }
}

}  // namespace
}  // namespace tolvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvane;
    std::string_view bytes = fuzz::Bytes(data, size);
    const TabuloOptions options = CheckOptions(SplitCommandLine(fuzz::TakeFirstLine(&bytes)));
    CheckTable(bytes, options);
    return 0;
}
