#include <windows.h>

#include <string>

#include "host/paths.h"

namespace tolvane {

// On Windows the program's paths are this host's paths: the file system finds components
// without regard to case by itself.
std::string HostPath(std::string_view windowsPath) {
    // The system reads a path up to its first NUL byte, so "C:\Store\WS\WS<NUL>1234.csv"
    // would name another file. No file has a NUL in its name, so such a path names none.
    if (windowsPath.find('\0') != std::string_view::npos) {
        return {};
    }
    return std::string(windowsPath);
}

std::string DriveCRoot() {
    return "C:";
}

std::string UncRoot() {
    return "\\";
}

}  // namespace tolvane
