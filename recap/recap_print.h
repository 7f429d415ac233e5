#pragma once
// Printing the recap: the recap file goes to the report-printing program, with three heading
// fields that carry the title, the store's location lines and the date range.
#include <cstddef>
#include <string>
#include <string_view>

namespace tolvane {

inline constexpr std::string_view kRecapTitle = "    Item SALES RECAP    ";
// The report-printing program of the recap, and the directory it is started in.
inline constexpr std::string_view kRecapPrintTool = "QVL_Tabulo.exe";
inline constexpr std::string_view kRecapPrintToolDirectory = "c:\\pos";

// What the heading fields show. The location lines are the store's first two, cut or filled
// with blanks to 24 characters; the dates are long date texts.
struct RecapHeadings {
    std::string_view title;
    std::string_view location1;
    std::string_view location2;
    std::string_view startDate;
    std::string_view stopDate;
    // A fourth heading of a view of the range (its filters, the dates it is compared with),
    // printed as it is after the date heading; the recap itself has none.
    std::string_view view = {};
};

// The printing program's parameter line for the recap file `file`: the file, the switches, and
// the three heading fields of 64 characters, each between double quotes.
std::string RecapPrintParameters(std::string_view file, const RecapHeadings& headings);
// The same line for another file of the recap's range, with its own column letters (one per
// column: L left, R right) after -W, with -K and the number of its key columns, which a wide
// print repeats on every band of columns, when that is not the printer's own one, and its
// fourth heading between double quotes when it has one.
std::string PrintParameters(std::string_view file, std::string_view columnLetters,
                            const RecapHeadings& headings, int keyColumns = 1);

// Where the recap's date heading puts its two dates: the columns of the start date (with its
// "  to ") and of the stop date in the 64-column field, for a start date text of this length.
struct DateHeadingColumns {
    std::size_t start;
    std::size_t stop;
};
DateHeadingColumns LayOutDateHeading(std::size_t startLength);

}  // namespace tolvane
