#pragma once
// The sales definition file: which items the recap lists, in which order, grouped by the
// subtotal rows between them. One line per item: product, PLU, description, starting Sold
// value and units per item, each followed by a comma (host/csv_fields.h). A subtotal row has
// an empty product.
#include <array>
#include <string_view>

namespace tolvane {

inline constexpr std::string_view kSalesDefinitionFile = "C:\\POS\\Brindlemoor_Sales_Recap.csv";

// The fields of an item line that make the first five cells of its recap row.
inline constexpr int kDefinitionFieldCount = 5;
using DefinitionFields = std::array<std::string_view, kDefinitionFieldCount>;

// True when `line` (without its line ending) is an item line; then *fields view its product,
// PLU, description, starting Sold value and units in `line`, empty where no comma closes a
// field. A line shorter than 5 characters (a blank line, stray separators) is no item, nor is a
// header line, whose product begins with ITEM in any letter case.
bool ParseDefinitionLine(std::string_view line, DefinitionFields* fields);

}  // namespace tolvane
