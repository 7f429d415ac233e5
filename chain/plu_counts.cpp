#include "chain/plu_counts.h"

#include <cstring>
#include <unordered_map>

#include "recap/queue_file_reader.h"
#include "recap/queue_line.h"

namespace tolvane {
namespace {

// The five bytes of a PLU as one number: a hash map of these takes a year of lines quickly.
std::uint64_t PackPlu(const char* at) {
    std::uint64_t packed = 0;
    std::memcpy(&packed, at, kPluLength);
    return packed;
}

using PackedCounts = std::unordered_map<std::uint64_t, std::int64_t>;

// Counts the whole lines of `lines` (each with its line feed; the last may lack it, at the end
// of a file). A line is taken without its line feed and the carriage return before it, as the
// recap takes it.
void CountLines(std::string_view lines, PackedCounts* counts) {
    const char* at = lines.data();
    const char* end = at + lines.size();
    while (at < end) {
        const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        const char* lineEnd = found ? static_cast<const char*>(found) : end;
        std::size_t length = static_cast<std::size_t>(lineEnd - at);
        if (found && length > 0 && at[length - 1] == '\r') {
            --length;
        }
        if (int quantity = SaleQuantity(std::string_view(at, length)); quantity > 0) {
            (*counts)[PackPlu(at + kPluOffset)] += quantity;
        }
        at = lineEnd + 1;
    }
}

void Unpack(const PackedCounts& packed, PluCounts* counts) {
    for (const auto& [key, quantity] : packed) {
        char plu[kPluLength];
        std::memcpy(plu, &key, kPluLength);
        (*counts)[std::string(plu, kPluLength)] += quantity;
    }
}

}  // namespace

bool CountSalesByPlu(std::string_view path, PluCounts* counts, std::uint64_t* bytes) {
    QueueFileReader reader;
    if (!reader.Open(path)) {
        return false;
    }
    PackedCounts packed;
    std::string_view block;
    std::uint64_t total = 0;
    while (reader.ReadBlock(&block)) {
        total += block.size();
        CountLines(block, &packed);
    }
    reader.Close();
    Unpack(packed, counts);
    if (bytes != nullptr) {
        *bytes = total;
    }
    return true;
}

void CountLineSalesByPlu(std::string_view lines, PluCounts* counts) {
    PackedCounts packed;
    CountLines(lines, &packed);
    Unpack(packed, counts);
}

}  // namespace tolvane
