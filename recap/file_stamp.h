#pragma once
// When what a program recorded of a file may be taken for the file as it is now, without
// reading it again: the rule of the sales history and of the head office's sync alike.
#include <cstdint>

#include "host/file_system.h"

namespace tolvane {

// How long before its recording a file must have been modified for its record to be taken. A
// file changed within the file system's timestamp granularity of its recording (2 s on FAT and
// SMB) could keep both its size and its time and still differ from what was read.
inline constexpr std::int64_t kRacyGap = 2'000'000'000;  // ns

// True when a file recorded with `size` and modification time `modified` (ns since 1970 UTC)
// at time `recorded` (ns, taken before it was read) still is the file that `now` describes:
// same size, same time, and modified more than kRacyGap before it was recorded.
inline bool RecordedStampHolds(std::uint64_t size, std::int64_t modified, std::int64_t recorded,
                               const FileStatus& now) {
    return size == now.size && modified == now.modified && recorded - modified > kRacyGap;
}

}  // namespace tolvane
