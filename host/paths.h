#pragma once
// Windows paths on this host.
//
// The program speaks the paths of the POS system ("C:\POS\WS.csv", "\\REG1\C\BDrive\").
// On Windows a path is used as it is ("\POS\WS.csv" and "C:name" from the root of C:, "." and
// ".." resolved, never above a drive's root or a share), except that when TOLVANE_DRIVE_C or
// TOLVANE_UNC_ROOT is set (a test, a demo store) drive C: or the shares live in that directory
// as below; a path inside those directories is a host path already and is kept; the other
// drive letters stay the real drives. Elsewhere:
//   - drive C: is the directory $TOLVANE_DRIVE_C (default $XDG_DATA_HOME/tolvane/drive_c,
//     $XDG_DATA_HOME defaulting to $HOME/.local/share);
//   - a UNC path \\SERVER\SHARE\rest is $TOLVANE_UNC_ROOT/SERVER/SHARE/rest (default
//     $XDG_DATA_HOME/tolvane/unc);
//   - another drive letter X: is the sibling directory drive_x of the drive C: directory;
//   - a path that begins with a single '/' is already a path of this host and is kept;
//   - "\POS\WS.csv" (no drive) is on drive C:, and "C:name" starts at the drive's root;
//   - any other path is relative to the current directory;
//   - both '\' and '/' separate components; empty components and "." are skipped; ".."
//     removes the component before it but never climbs above a drive's root or above the
//     \\SERVER\SHARE of a UNC path; a trailing separator is dropped;
//   - each component that exists is found without regard to letter case (the Windows file
//     system ignores case): the name as written when it exists, else the first entry of the
//     directory that differs only in case; components that do not exist keep the case
//     written.
// The environment is read on every call.
//
// A path that contains a NUL byte names no file on any host (the system would read only the
// part before it): its host path is empty, which every file operation refuses.
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

// The path of this host that a Windows path names. Never fails: a path that cannot be
// resolved any further keeps its remaining components as written; a path with a NUL byte
// gives an empty string.
std::string HostPath(std::string_view windowsPath);

// A host path as a library that opens files by UTF-8 names (SQLite) must be given it: on
// Windows the path's Windows-1252 bytes as UTF-8, each byte the character that the wide file
// calls give it, so that the library opens the file that the program names; on POSIX systems
// the bytes as they are, which the system takes as they are.
std::string Utf8FileName(std::string_view hostPath);

// The directory that stands for drive C: on this host (no trailing separator; on Windows "C:\"
// itself unless TOLVANE_DRIVE_C is set).
std::string DriveCRoot();

// The directory under which UNC paths live on this host (no trailing separator; on Windows
// "\\" itself unless TOLVANE_UNC_ROOT is set).
std::string UncRoot();

// The components of a path between its separators ('\\' and '/' both), empty ones dropped.
// The views point into `path`.
std::vector<std::string_view> SplitPathComponents(std::string_view path);

// Wildcard match as a Windows directory listing does it: '*' any run of characters, '?' one
// character, letters compared without regard to case.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace tolvane
