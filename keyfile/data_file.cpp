#include "keyfile/data_file.h"

#include <utility>

#include "keyfile/little_endian.h"

namespace tolvane {

namespace {

// The data file's own part of an open: no blocks of its own, only the reserved block count
// from the header.
bool TakeReservedBlockCount(DataFile& data, const Block& header) {
    data.m_nReservedBlocks = DecodeU16(&header[kReservedBlocksOffset]);
    return true;
}

}  // namespace

DataHandle OpenDataFile(std::unique_ptr<BlockFile> file, Status* why) {
    return OpenKeyFile<DataFile>(std::move(file), TakeReservedBlockCount, why);
}

Status CloseDataFile(DataHandle data) {
    return CloseKeyFile(std::move(data));
}

bool ReadDataBlock(DataFile& data, std::uint16_t unit, std::span<std::uint8_t, kBlockSize> block) {
    return ReadBlock(*data.m_file, unit, block);
}

bool WriteDataBlock(DataFile& data, std::uint16_t unit,
                    std::span<const std::uint8_t, kBlockSize> block) {
    return WriteBlock(*data.m_file, unit, block);
}

}  // namespace tolvane
