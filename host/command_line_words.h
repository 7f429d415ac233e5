#pragma once
// The words of the program's own command line (the text after the program's name): the first
// names the POS server, the second is the store identifier of the work sheet. Words are
// separated by white space: blank, tab, carriage return, line feed, vertical tab, form feed.
// The main dialog, the work sheet and tolvane-cli read the command line here alone, so one
// command line never gives two readings: "SRV\n1234" is the server SRV and the store 1234 for
// all of them.
//
// These words have no quoting. The parameter strings given to the outside programs follow
// the Windows rules instead (SplitCommandLine, host/process.h).
#include <cstddef>
#include <string_view>

namespace tolvane {

inline constexpr std::size_t kServerWord = 0;
inline constexpr std::size_t kStoreIdWord = 1;

// True for the white space that separates the words.
bool IsCommandLineSpace(char c);

// The word at `index` (0 the first) of `commandLine`; empty when it has fewer words.
std::string_view CommandLineWord(std::string_view commandLine, std::size_t index);

// True when `text`, written on the command line, reads back as this one word: it is not empty
// and holds no white space.
bool IsOneCommandLineWord(std::string_view text);

}  // namespace tolvane
