#pragma once
// Opening and closing a keyed file: what index files and data files have in common.
//
// Both kinds begin with a header block whose in-use flag is 1 while a program has the file
// open, and both hold a spare block that is read at open and written back unchanged at close
// (block_file.h). An open reads the header, marks the file in use, reads the blocks of its own
// kind, then the spare block; a close writes the spare block back and clears the flag. The
// kinds differ only in the header fields they take and the blocks they read in between.
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "keyfile/block_file.h"
#include "keyfile/key_file_error.h"

namespace tolvane {

// The part of an open index or data file that opening and closing look after.
struct KeyFile {
    std::unique_ptr<BlockFile> m_file;
    std::uint16_t m_nSpareUnit = 0;  // kSpareUnit once read; 0 = no spare block held
    Block m_spare{};
};

// Reads the header into *found and marks the file in use: records KFE_IN_USE when the flag is
// already set, sets it to 1 and writes the header. False with KFE_READ when the header cannot
// be read, KFE_WRITE when it cannot be written.
bool MarkInUse(KeyFile& file, Block* found);

// Reads the spare block. False with KFE_READ when it cannot be read.
bool ReadSpareBlock(KeyFile& file);

// Writes the header back as MarkInUse found it, for an open that fails after marking the file:
// the failed attempt neither leaves the file marked busy nor clears a flag that another user
// had set. KeyFileError keeps the failure's code, whatever this write does.
void PutHeaderBack(KeyFile& file, const Block& found);

// Writes the spare block back when one is held (its result ignored) and clears the header's
// in-use flag. False with KFE_READ when the header cannot be read, KFE_WRITE when it cannot be
// written. The file stays open: releasing the handle closes it.
bool ReleaseInUse(KeyFile& file);

// Opens a keyed file of the kind Kind (a KeyFile) over a file opened for reading and writing.
// Sets KeyFileError to KFE_NONE, then: none with KFE_OPEN when file is none, KFE_NO_MEMORY
// when the handle cannot be allocated, or the codes of MarkInUse, readOwn and ReadSpareBlock,
// in that order. readOwn takes the kind's fields from the header as found and reads the
// kind's own blocks; it returns false with KeyFileError set. When readOwn or the spare block
// fails, the header is put back as it was found.
template <class Kind>
std::unique_ptr<Kind> OpenKeyFile(std::unique_ptr<BlockFile> file,
                                  bool (*readOwn)(Kind& handle, const Block& header)) {
    SetKeyFileError(KFE_NONE);
    if (!file) {
        SetKeyFileError(KFE_OPEN);
        return nullptr;
    }
    std::unique_ptr<Kind> handle(new (std::nothrow) Kind);
    if (!handle) {
        SetKeyFileError(KFE_NO_MEMORY);
        return nullptr;
    }
    handle->m_file = std::move(file);
    Block found{};
    if (!MarkInUse(*handle, &found)) {
        return nullptr;
    }
    if (!readOwn(*handle, found) || !ReadSpareBlock(*handle)) {
        PutHeaderBack(*handle, found);
        return nullptr;
    }
    return handle;
}

// Clears the in-use flag (ReleaseInUse), closes the file and releases the handle. False for no
// handle, or with the code of ReleaseInUse; the file is closed all the same.
template <class Kind>
bool CloseKeyFile(std::unique_ptr<Kind> handle) {
    if (!handle) {
        return false;
    }
    const bool released = ReleaseInUse(*handle);
    handle.reset();  // closes the file
    return released;
}

}  // namespace tolvane
