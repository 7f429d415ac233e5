#pragma once
// The keyed-file library's failure codes, and its one diagnostic line.
//
// The operations that report a failure (the opens, the closes, FindKey) give a Status whose
// number() is one of these codes: the store lookup and tolvane-cli show it, as the POS
// system's own tools do. The library serves one thread.
#include <cstdint>
#include <functional>
#include <string_view>

#include "host/status.h"

namespace tolvane {

enum KeyFileCode : std::uint16_t {
    KFE_NONE = 0,       // no error
    KFE_IO = 3,         // a block could not be positioned at, or not moved in full; a node
                        // could not be loaded; no leaf within the tree's depth limit
    KFE_READ = 5,       // open: header, root node or spare block unreadable;
                        // close: header unreadable
    KFE_WRITE = 6,      // open or close: header could not be written
    KFE_BAD_MODE = 7,   // FindKey: mode other than 1 to 4, or a key buffer too short
    KFE_NO_MEMORY = 8,  // open: the handle could not be allocated
    KFE_OPEN = 9,       // open: the file could not be opened for reading and writing
};

// The failure of `code` as a Status: damaged for KFE_IO and KFE_READ (the file's bytes or
// blocks are not as they must be), a failure of the system otherwise; the reason
// "keyed-file error <code>", the number the code. Ok for KFE_NONE.
Status KeyFileFailure(KeyFileCode code);

// The code of a Status that KeyFileFailure made; KFE_NONE for success.
KeyFileCode KeyFileCodeOf(const Status& status);

// Receives the library's diagnostic text, exactly as it is to be written.
using KeyFileDiagnosticSink = std::function<void(std::string_view text)>;

// From now on sends the diagnostic text to sink; an empty sink sends it to standard output,
// where it goes unless one is set. Returns the sink set before (empty for standard output),
// so that a test that reads the text can put it back.
KeyFileDiagnosticSink SetKeyFileDiagnosticSink(KeyFileDiagnosticSink sink);

// Writes text through the sink: the one way the library prints anything. The text carries its
// own line breaks and is written as it is.
void WriteKeyFileDiagnostic(std::string_view text);

}  // namespace tolvane
