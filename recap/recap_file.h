#pragma once
// The recap file: the recap table as a CSV file, for the store's records and for the
// report-printing program. A header line, then one line per row in the list's order, each cell
// followed by a comma and one more comma at the end; lines end in CR LF.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "host/status.h"
#include "recap/recap_table.h"

namespace tolvane {

// "TlUnitsSold" here, where the list says "TlUnSold": the file's readers know this header.
inline constexpr std::string_view kRecapHeader =
    "Product,PLU,Description,Sold,Units,TlUnitsSold,Day1,Day2,Day3,Day4,Day5,Day6,Day7,";

// The cell texts of one recap row, in column order.
using RecapFileRow = std::array<std::string_view, kRecapColumnCount>;

// "C:\pos\Recap%s%s.csv" of the store number and the start date's queue file name.
std::string RecapFileName(std::string_view storeNumber, std::string_view startQueueFile);

// The file's line of one row, without its line ending.
std::string RecapFileLine(const RecapFileRow& row);

// Writes the header line and `rows` to `path` (a Windows path, or a path of this host). The
// file is replaced whole or not at all: it is written beside its place and renamed over the
// earlier one, so a failure never leaves a torn file. The result says why it was not written.
Status WriteRecapRows(std::string_view path, std::span<const RecapFileRow> rows);

// What the person is told when the recap file `path` could not be written: the first sentence
// names the file and the cause (the notes line shows it), the second says what to do. `action`
// is what did not happen: "written" for Write File, "printed" for Print Display.
struct RecapFileFailure {
    std::string headline;
    std::string advice;
    std::string Message() const { return headline + " " + advice; }
};
RecapFileFailure DescribeRecapFileFailure(std::string_view action, std::string_view path,
                                          const Status& status);

}  // namespace tolvane
