#include "recap/recap_table.h"

#include <algorithm>
#include <limits>

#include "host/text.h"

namespace tolvane {

int ClampCount(std::int64_t value) {
    // Sums and products are formed in 64 bits first, so that nothing overflows on the way.
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

std::string AddToCountCell(std::string_view cell, std::int64_t quantity) {
    return FormatCount(ClampCount(ParseCount(cell) + quantity));
}

int ItemTotalUnits(std::string_view sold, std::string_view units) {
    return ClampCount(std::int64_t{ParseCount(sold)} * ParseCount(units));
}

}  // namespace tolvane
