#include "recap/sales_definitions.h"

#include "host/csv_fields.h"
#include "host/paths.h"
#include "host/text.h"

namespace tolvane {
namespace {

// Shorter lines are leftovers (blank lines, stray separators), not items.
constexpr std::size_t kMinDefinitionLineLength = 5;

// A header line names the columns; its product field begins with ITEM in any letter case.
bool IsHeaderLine(std::string_view product) {
    return product.size() >= 4 && EqualsNoCase(product.substr(0, 4), "ITEM");
}

}  // namespace

bool ParseDefinitionLine(std::string_view line, DefinitionFields* fields) {
    if (line.size() < kMinDefinitionLineLength) {
        return false;
    }
    std::string_view product = CsvField(line, 0);
    if (IsHeaderLine(product)) {
        return false;
    }
    for (int field = 0; field < kDefinitionFieldCount; ++field) {
        (*fields)[field] = CsvField(line, field);
    }
    return true;
}

}  // namespace tolvane
