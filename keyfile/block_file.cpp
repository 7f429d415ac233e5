/*
 * Moves one 256-byte block between a BlockFile and memory at a 1-based 128-byte unit: both
 * transfers turn the unit into a byte offset, then fail on unit 0 or a short transfer.
 */
#include "keyfile/block_file.h"

namespace tolvane {

namespace {

// Unit 0 would lie 128 bytes before the start of the file: positioning there fails.
bool UnitOffset(std::uint16_t unit, std::uint64_t* offset) {
    if (unit == 0) {
        return false;
    }
    *offset = (static_cast<std::uint64_t>(unit) - 1) * kUnitSize;
    return true;
}

}  // namespace

bool ReadBlock(BlockFile& file, std::uint16_t unit, std::span<std::uint8_t, kBlockSize> block) {
    std::uint64_t offset = 0;
    if (!UnitOffset(unit, &offset)) {
        return false;
    }
    // Unit 3 starts at byte 256, so this read succeeds only when the file holds at least 512
    // bytes.
    if (file.ReadAt(offset, block) != kBlockSize) {
        return false;
    }
    return true;
}

bool WriteBlock(BlockFile& file, std::uint16_t unit,
                std::span<const std::uint8_t, kBlockSize> block) {
    std::uint64_t offset = 0;
    if (!UnitOffset(unit, &offset)) {
        return false;
    }
    // A short write still returns false, though part of the block may already be written.
    if (file.WriteAt(offset, block) != kBlockSize) {
        return false;
    }
    return true;
}

}  // namespace tolvane
