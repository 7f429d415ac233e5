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
    // The in-use flag was set already when the file was opened: another program holds it
    // open, or one that held it stopped. The open goes on all the same.
    bool m_bFoundInUse = false;
};

// Reads the header into *found and marks the file in use: notes in m_bFoundInUse whether the
// flag is already set, sets it to 1 and writes the header. KFE_READ when the header cannot be
// read, KFE_WRITE when it cannot be written, else KFE_NONE.
KeyFileCode MarkInUse(KeyFile& file, Block* found);

// Reads the spare block. False when it cannot be read.
bool ReadSpareBlock(KeyFile& file);

// Writes the header back as MarkInUse found it, for an open that fails after marking the file:
// the failed attempt neither leaves the file marked busy nor clears a flag that another user
// had set. Its own result is passed over: the open's failure is what the caller reports.
void PutHeaderBack(KeyFile& file, const Block& found);

// Writes the spare block back when one is held (its result ignored) and clears the header's
// in-use flag. KFE_READ when the header cannot be read, KFE_WRITE when it cannot be written,
// else KFE_NONE. The file stays open: releasing the handle closes it.
KeyFileCode ReleaseInUse(KeyFile& file);

// Opens a keyed file of the kind Kind (a KeyFile) over a file opened for reading and writing.
// None, with *why (when given) KeyFileFailure of: KFE_OPEN when file is none, KFE_NO_MEMORY
// when the handle cannot be allocated, the code of MarkInUse, or KFE_READ when readOwn or the
// spare block fails, in that order; *why is ok after an open that succeeds. readOwn takes the
// kind's fields from the header as found and reads the kind's own blocks; when it or the
// spare block fails, the header is put back as it was found.
template <class Kind>
std::unique_ptr<Kind> OpenKeyFile(std::unique_ptr<BlockFile> file,
                                  bool (*readOwn)(Kind& handle, const Block& header),
                                  Status* why) {
    KeyFileCode code = KFE_NONE;
    std::unique_ptr<Kind> handle;
    if (!file) {
        code = KFE_OPEN;
    } else if (handle.reset(new (std::nothrow) Kind); !handle) {
        code = KFE_NO_MEMORY;
    } else {
        handle->m_file = std::move(file);
        Block found{};
        code = MarkInUse(*handle, &found);
        if (code == KFE_NONE && (!readOwn(*handle, found) || !ReadSpareBlock(*handle))) {
            PutHeaderBack(*handle, found);
            code = KFE_READ;
        }
    }
    if (why != nullptr) {
        *why = KeyFileFailure(code);
    }
    if (code != KFE_NONE) {
        return nullptr;
    }
    return handle;
}

// Clears the in-use flag (ReleaseInUse), closes the file and releases the handle. KFE_OPEN
// for no handle, or KeyFileFailure of ReleaseInUse's code; the file is closed all the same.
template <class Kind>
Status CloseKeyFile(std::unique_ptr<Kind> handle) {
    if (!handle) {
        return KeyFileFailure(KFE_OPEN);
    }
    const KeyFileCode released = ReleaseInUse(*handle);
    handle.reset();  // closes the file
    return KeyFileFailure(released);
}

}  // namespace tolvane
