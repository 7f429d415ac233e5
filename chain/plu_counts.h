#pragma once
// A queue file's sales per PLU: what the head office keeps of each file, so that a recap over
// any stores' definitions can be made from the database without the file.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace tolvane {

// PLU (the 5 characters at offset 30 of an item line) -> quantity sold, by the recap's line
// rules (recap/queue_line.h): adding a file's counts of a row's PLU gives what the recap's
// scan counts for that row. PLUs that sold nothing are not in it.
using PluCounts = std::map<std::string, std::int64_t, std::less<>>;

// Counts the queue file at `path` (a Windows path). False when it cannot be opened or read;
// *bytes (when given) receives the bytes read.
bool CountSalesByPlu(std::string_view path, PluCounts* counts, std::uint64_t* bytes = nullptr);

// The same for the bytes of a file already in memory.
void CountLineSalesByPlu(std::string_view lines, PluCounts* counts);

}  // namespace tolvane
