// Windows paths mapped onto this host, and the wildcard of a directory listing.
//
// Input: a Windows path; for the wildcard, the first line is the pattern and the rest the name.
//
// Properties: a path on a drive ("C:\...", "C:name", "\...") never leaves that drive's
// directory, and a UNC path ("\\SERVER\SHARE\...") never leaves the UNC root, as the system
// takes the mapped path (up to a zero byte, ".." resolved); a path that exists under another
// letter case maps onto the existing entry; the wildcard matches exactly when the plain
// recursive definition of '*' and '?' says it does.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "host/paths.h"
#include "host/text.h"

namespace tolvane {
namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The directory that a drive letter stands for: C: itself, another letter its sibling
// drive_x.
std::string DriveDirectory(char letter) {
    if (letter == 'c' || letter == 'C') {
        return DriveCRoot();
    }
    std::string driveC = DriveCRoot();
    return driveC.substr(0, driveC.rfind('/')) + "/drive_" + static_cast<char>(letter | 0x20);
}

void CheckRoot(std::string_view path) {
    std::string root;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        root = UncRoot();
    } else if (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':') {
        root = DriveDirectory(path[0]);
    } else if (!path.empty() && path[0] == '\\') {
        root = DriveCRoot();
    } else {
        return;  // a host path, or relative to the current directory: it may go anywhere
    }
    const std::string host = HostPath(path);
    // An empty host path names no file: every operation refuses it (a path with a NUL byte).
    FUZZ_CHECK(host.empty() || fuzz::IsWithin(host, root),
               "\"" + std::string(path) + "\" maps to \"" + host + "\", outside " + root);
}

// Files of the drive that paths in another letter case must find.
void MakeDrive() {
    static bool made = false;
    if (made) {
        return;
    }
    made = true;
    fuzz::Drive().WriteFile("C:\\POS\\WS.csv", "Buns,4711,\r\n");
    fuzz::Drive().MakeDirectories("C:\\BDrive");
    fuzz::Drive().MakeDirectories("C:\\Store\\WS");
    fuzz::Drive().WriteFile("\\\\REG1\\C\\BDrive\\QU03052009.QUE", "");
}

void CheckCase(std::string_view path) {
    const std::vector<std::string_view> known = {"C:\\POS\\WS.csv", "C:\\Store\\WS",
                                                 "\\\\REG1\\C\\BDrive\\QU03052009.QUE"};
    for (std::string_view name : known) {
        if (path.size() == name.size() && EqualsNoCase(path, name)) {
            FUZZ_CHECK(HostPath(path) == HostPath(name),
                       "\"" + std::string(path) + "\" does not find " + std::string(name));
        }
    }
}

// '*' any run of characters, '?' one character, letters without regard to case: the
// definition itself, over every split, remembered so that it stays quadratic.
bool Matches(std::string_view pattern, std::string_view name) {
    // matches[p][n]: pattern from p matches name from n.
    std::vector<std::vector<char>> matches(pattern.size() + 1,
                                           std::vector<char>(name.size() + 1, 0));
    matches[pattern.size()][name.size()] = 1;
    for (std::size_t p = pattern.size(); p-- > 0;) {
        for (std::size_t n = name.size() + 1; n-- > 0;) {
            if (pattern[p] == '*') {
                matches[p][n] = matches[p + 1][n] || (n < name.size() && matches[p][n + 1]);
            } else if (n < name.size() && (pattern[p] == '?' ||
                                           EqualsNoCase(pattern.substr(p, 1), name.substr(n, 1)))) {
                matches[p][n] = matches[p + 1][n + 1];
            }
        }
    }
    return matches[0][0] != 0;
}

void CheckWildcard(std::string_view bytes) {
    std::string_view pattern = fuzz::TakeFirstLine(&bytes);
    // The definition takes pattern times name steps; real names and patterns are short.
    if (pattern.size() > 256 || bytes.size() > 256) {
        return;
    }
    FUZZ_CHECK(MatchesWildcard(pattern, bytes) == Matches(pattern, bytes),
               "\"" + std::string(pattern) + "\" against \"" + std::string(bytes) + "\"");
}

}  // namespace
}  // namespace tolvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvane;
    MakeDrive();
    std::string_view path = fuzz::Bytes(data, size);
    CheckRoot(path);
    CheckCase(path);
    CheckWildcard(path);
    return 0;
}
