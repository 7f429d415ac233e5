#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "host/paths.h"
#include "host/text.h"
#include "host/win32_wide.h"
#include "host/windows_1252.h"

namespace tolvane {

// On Windows the program's paths are this host's paths, and the file system finds components
// without regard to case by itself. Only when TOLVANE_DRIVE_C or TOLVANE_UNC_ROOT is set (a
// test, a demo store) do drive C: and the network shares live in those directories instead,
// as on every other host; the other drive letters stay the real drives.

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string WithoutTrailingSeparators(std::string path) {
    // "X:\" keeps its separator: "X:" alone is the drive's current directory.
    while (path.size() > 1 && IsSeparator(path.back()) && !(path.size() == 3 && path[1] == ':')) {
        path.pop_back();
    }
    return path;
}

std::string ConfiguredRoot(const wchar_t* name) {
    return WithoutTrailingSeparators(win32::EnvironmentValue(name));
}

// True when `path` is `root` or lies below it: a host path already, which is kept as it is.
// Letters compare without regard to case and the two separators alike, as the system does.
bool IsWithin(std::string_view path, const std::string& root) {
    if (root.empty() || path.size() < root.size()) {
        return false;
    }
    for (std::size_t i = 0; i < root.size(); ++i) {
        const bool same = IsSeparator(root[i]) ? IsSeparator(path[i])
                                               : EqualsNoCase(path.substr(i, 1), root.substr(i, 1));
        if (!same) {
            return false;
        }
    }
    return path.size() == root.size() || IsSeparator(root.back()) || IsSeparator(path[root.size()]);
}

// `base` (a drive "X:", a root directory, or "\\" before a server) and the components of
// `rest` joined by '\\'; "." is skipped, ".." removes the component before it but never one of
// the first `fixedCount` (the server and share of a UNC path) nor the base.
std::string Normalized(std::string base, std::string_view rest, std::size_t fixedCount) {
    base = WithoutTrailingSeparators(base);
    if (base.size() == 3 && base[1] == ':') {
        base.pop_back();  // "X:\\" as a root: the separator comes with the first component
    }
    std::vector<std::string_view> resolved;
    for (std::string_view part : SplitPathComponents(rest)) {
        if (part == ".") {
            continue;
        }
        if (part == "..") {
            if (resolved.size() > fixedCount) {
                resolved.pop_back();
            }
            continue;
        }
        resolved.push_back(part);
    }
    std::string host = base;
    for (std::string_view part : resolved) {
        host += '\\';
        host.append(part);
    }
    if (resolved.empty() && host.size() == 2 && host[1] == ':') {
        host += '\\';  // the drive's root, not its current directory
    }
    return host;
}

std::string CurrentHostDirectory() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::wstring directory(size, L'\0');
    const DWORD written = size == 0 ? 0 : GetCurrentDirectoryW(size, directory.data());
    if (written == 0 || written >= size) {
        return {};
    }
    directory.resize(written);
    return win32::Narrow(directory).value_or(std::string());
}

}  // namespace

std::string DriveCRoot() {
    std::string configured = ConfiguredRoot(L"TOLVANE_DRIVE_C");
    return configured.empty() ? std::string("C:\\") : configured;
}

std::string UncRoot() {
    std::string configured = ConfiguredRoot(L"TOLVANE_UNC_ROOT");
    return configured.empty() ? std::string("\\\\") : configured;
}

std::string HostPath(std::string_view windowsPath) {
    // The system reads a path up to its first NUL byte, so "C:\Store\WS\WS<NUL>1234.csv"
    // would name another file. No file has a NUL in its name, so such a path names none.
    if (windowsPath.find('\0') != std::string_view::npos) {
        return {};
    }
    // "\\?\..." and "\\.\..." are the system's own forms, and a path inside the directory
    // that stands for drive C: or the shares is a host path already (a test's file, a
    // temporary file of a save): neither is mapped a second time.
    const std::string driveC = ConfiguredRoot(L"TOLVANE_DRIVE_C");
    const std::string uncRoot = ConfiguredRoot(L"TOLVANE_UNC_ROOT");
    if (windowsPath.starts_with("\\\\?\\") || windowsPath.starts_with("\\\\.\\") ||
        IsWithin(windowsPath, driveC) || IsWithin(windowsPath, uncRoot)) {
        return std::string(windowsPath);
    }

    std::string base;            // the root, without a trailing separator
    std::string_view rest;       // the components below it
    std::size_t fixedCount = 0;  // leading components that ".." must not remove
    if (windowsPath.size() >= 2 && IsSeparator(windowsPath[0]) && IsSeparator(windowsPath[1])) {
        // \\SERVER\SHARE\rest: ".." never climbs above the share.
        base = uncRoot.empty() ? std::string("\\") : uncRoot;
        rest = windowsPath.substr(2);
        fixedCount = 2;
    } else if (windowsPath.size() >= 2 && IsAsciiLetter(windowsPath[0]) && windowsPath[1] == ':') {
        // "C:name" is taken from the drive's root, as elsewhere: the program never changes the
        // current directory of a drive, and "C:" alone would be that directory.
        const bool isC = windowsPath[0] == 'c' || windowsPath[0] == 'C';
        base = isC && !driveC.empty() ? driveC : std::string(windowsPath.substr(0, 2));
        rest = windowsPath.substr(2);
    } else if (!windowsPath.empty() && IsSeparator(windowsPath[0])) {
        // "\POS\WS.csv": the root of the current drive, which for this program is C:.
        base = driveC.empty() ? std::string("C:") : driveC;
        rest = windowsPath;
    } else {
        // Relative to the current directory, and ".." may climb out of it, but not out of the
        // directory that stands for drive C: or a share: the current directory is taken as the
        // program's path there.
        std::string current = CurrentHostDirectory();
        if (current.empty()) {
            return std::string(windowsPath);
        }
        const std::string joined = current + "\\" + std::string(windowsPath);
        if (IsWithin(current, driveC)) {
            return HostPath("C:\\" + joined.substr(driveC.size()));
        }
        if (IsWithin(current, uncRoot)) {
            return HostPath("\\\\" + joined.substr(uncRoot.size()));
        }
        // Elsewhere the current directory is a directory of this host, never moved.
        if (joined.size() >= 2 && IsSeparator(joined[0]) && IsSeparator(joined[1])) {
            return Normalized("\\", std::string_view(joined).substr(2), 2);
        }
        return Normalized(joined.substr(0, 2), std::string_view(joined).substr(2), 0);
    }
    return Normalized(std::move(base), rest, fixedCount);
}

std::string Utf8FileName(std::string_view hostPath) {
    std::string name;
    name.reserve(hostPath.size());
    for (const char16_t unit : Windows1252ToUtf16(hostPath)) {
        AppendUtf8(unit, &name);  // the code page has no character beyond 16 bits
    }
    return name;
}

}  // namespace tolvane
