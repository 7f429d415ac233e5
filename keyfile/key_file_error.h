#pragma once
// What the keyed-file library tells besides its results: the last-error code and its one
// diagnostic line.
//
// Every operation of the library reports success or failure by its result; the reason of the
// last failure stays in one process-wide code until an operation that resets it (OpenIndex,
// OpenDataFile, FindKey) or sets another one runs. The library serves one thread.
#include <cstdint>
#include <functional>
#include <string_view>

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
    KFE_IN_USE = 10,    // open: the file's in-use flag was already set (the open succeeds)
};

// The code left by the last operation that set one.
KeyFileCode KeyFileError();

// Sets the code. Used by the library's operations.
void SetKeyFileError(KeyFileCode code);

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
