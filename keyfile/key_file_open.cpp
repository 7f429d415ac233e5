#include "keyfile/key_file_open.h"

#include "keyfile/little_endian.h"

namespace tolvane {

KeyFileCode MarkInUse(KeyFile& file, Block* found) {
    if (!ReadBlock(*file.m_file, kHeaderUnit, *found)) {
        return KFE_READ;
    }
    // A flag that is already set is no failure: the POS system may hold its files open while
    // the store lookup runs, and a file left marked by a program that stopped must stay
    // readable.
    file.m_bFoundInUse = DecodeU16(&(*found)[kInUseFlagOffset]) != 0;
    Block header = *found;
    EncodeU16(&header[kInUseFlagOffset], 1);
    if (!WriteBlock(*file.m_file, kHeaderUnit, header)) {
        return KFE_WRITE;
    }
    return KFE_NONE;
}

bool ReadSpareBlock(KeyFile& file) {
    if (!ReadBlock(*file.m_file, kSpareUnit, file.m_spare)) {
        return false;
    }
    file.m_nSpareUnit = kSpareUnit;
    return true;
}

void PutHeaderBack(KeyFile& file, const Block& found) {
    // The caller must see why the open failed, not whether this write went through.
    WriteBlock(*file.m_file, kHeaderUnit, found);
}

KeyFileCode ReleaseInUse(KeyFile& file) {
    if (file.m_nSpareUnit != 0) {
        WriteBlock(*file.m_file, file.m_nSpareUnit, file.m_spare);
    }
    Block header{};
    if (!ReadBlock(*file.m_file, kHeaderUnit, header)) {
        return KFE_READ;
    }
    EncodeU16(&header[kInUseFlagOffset], 0);
    if (!WriteBlock(*file.m_file, kHeaderUnit, header)) {
        return KFE_WRITE;
    }
    return KFE_NONE;
}

}  // namespace tolvane
