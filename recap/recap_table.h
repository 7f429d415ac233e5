#pragma once
// The recap table: one row per item line of the sales definitions, in file order, and 13
// columns of text. This header names the columns, what a cell may hold, and how the counts in
// the cells are added up.
//
// Columns: 0 product (empty on a subtotal row); 1 PLU; 2 description; 3 Sold, the definition's
// starting value plus the sales of the range; 4 units per item; 5 total units (Sold times Units
// on an item row, the sum of its group on a subtotal row); 6-12 the sales of Day1 to Day7.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tolvane {

inline constexpr int kRecapColumnCount = 13;

inline constexpr int kRecapColumnProduct = 0;
inline constexpr int kRecapColumnPlu = 1;
inline constexpr int kRecapColumnSold = 3;
inline constexpr int kRecapColumnUnits = 4;
inline constexpr int kRecapColumnTotalUnits = 5;
inline constexpr int kRecapColumnDay1 = 6;

// A recap cell holds at most this many characters; a longer definition field is cut, so that
// its row and its counts are kept.
inline constexpr std::size_t kMaxRecapCellText = 51;

struct RecapColumn {
    const char* title;
    bool rightAligned;
    int width;  // starting width in pixels; the list makes room for longer texts
};

// The columns in order. "TlUnSold" is the list's title; the recap file says "TlUnitsSold".
inline constexpr RecapColumn kRecapColumns[kRecapColumnCount] = {
    {"Product", false, 25}, {"PLU", false, 30},     {"Description", false, 50}, {"Sold", true, 40},
    {"Units", true, 40},    {"TlUnSold", true, 40}, {"Day1", true, 40},         {"Day2", true, 40},
    {"Day3", true, 40},     {"Day4", true, 40},     {"Day5", true, 40},         {"Day6", true, 40},
    {"Day7", true, 40},
};

// `value` held at the limits of an int: a cell never holds a number that does not read back as
// itself.
int ClampCount(std::int64_t value);

// The text of a count cell (Sold or a day) after `quantity` more sales: the number the cell
// reads (host/text.h's ParseCount) plus `quantity`, held within an int.
std::string AddToCountCell(std::string_view cell, std::int64_t quantity);

// The total units of an item row: the numbers of its Sold and Units cells multiplied, held
// within an int.
int ItemTotalUnits(std::string_view sold, std::string_view units);

}  // namespace tolvane
