#include "keyfile/key_file_open.h"

#include "keyfile/little_endian.h"

namespace tolvane {

bool MarkInUse(KeyFile& file, Block* found) {
    if (!ReadBlock(*file.m_file, kHeaderUnit, *found)) {
        SetKeyFileError(KFE_READ);
        return false;
    }
    // A flag that is already set is no failure: the POS system may hold its files open while
    // the store lookup runs, and a file left marked by a program that stopped must stay
    // readable.
    if (DecodeU16(&(*found)[kInUseFlagOffset]) != 0) {
        SetKeyFileError(KFE_IN_USE);
    }
    Block header = *found;
    EncodeU16(&header[kInUseFlagOffset], 1);
    if (!WriteBlock(*file.m_file, kHeaderUnit, header)) {
        SetKeyFileError(KFE_WRITE);
        return false;
    }
    return true;
}

bool ReadSpareBlock(KeyFile& file) {
    if (!ReadBlock(*file.m_file, kSpareUnit, file.m_spare)) {
        SetKeyFileError(KFE_READ);
        return false;
    }
    file.m_nSpareUnit = kSpareUnit;
    return true;
}

void PutHeaderBack(KeyFile& file, const Block& found) {
    // The caller must see why the open failed, not whether this write went through.
    const KeyFileCode code = KeyFileError();
    WriteBlock(*file.m_file, kHeaderUnit, found);
    SetKeyFileError(code);
}

bool ReleaseInUse(KeyFile& file) {
    if (file.m_nSpareUnit != 0) {
        WriteBlock(*file.m_file, file.m_nSpareUnit, file.m_spare);
    }
    Block header{};
    if (!ReadBlock(*file.m_file, kHeaderUnit, header)) {
        SetKeyFileError(KFE_READ);
        return false;
    }
    EncodeU16(&header[kInUseFlagOffset], 0);
    if (!WriteBlock(*file.m_file, kHeaderUnit, header)) {
        SetKeyFileError(KFE_WRITE);
        return false;
    }
    return true;
}

}  // namespace tolvane
