#pragma once
// What the fuzz targets share: the check that turns a broken promise into a finding, the
// temporary drive C: that file-reading targets write their input to, and the program's rule
// for the lines of a text file, stated plainly so that a target can compare against it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_drive.h"

namespace tolvane::fuzz {

// Ends the run with a finding: prints where and what did not hold, then aborts, so that
// libFuzzer keeps the input that broke it.
[[noreturn]] void Fail(const char* file, int line, const char* condition, std::string_view what);

// A property of the code under test. Unlike assert it is never compiled out.
#define FUZZ_CHECK(condition, what)                                        \
    do {                                                                   \
        if (!(condition)) {                                                \
            ::tolvane::fuzz::Fail(__FILE__, __LINE__, #condition, (what)); \
        }                                                                  \
    } while (false)

// The drive C: and UNC root of this process: made on first use, removed when it exits.
TempDrive& Drive();

// The bytes of a fuzz input.
inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// The lines that the program's text reader gives for a file: each line ends at a line feed,
// a carriage return right before that line feed is no part of it, and the text after the last
// line feed is one more line when it is not empty (a carriage return at its end stays).
std::vector<std::string_view> TextLines(std::string_view bytes);

// Splits `bytes` at the first line feed: the text before it (a carriage return before the line
// feed dropped) and everything after it. Without a line feed, all of it is the first part.
std::string_view TakeFirstLine(std::string_view* bytes);

// The text as a C string would see it: up to its first zero byte.
std::string_view UpToNul(std::string_view text);

// True when the host path, as the system takes it (up to its first zero byte, "." and ".."
// resolved), is the directory `root` or lies below it. Both are absolute.
bool IsWithin(std::string_view hostPath, std::string_view root);

}  // namespace tolvane::fuzz
