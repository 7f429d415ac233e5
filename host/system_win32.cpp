#include <windows.h>

#include <string>

#include "host/paths.h"
#include "host/system_sources.h"
#include "host/text.h"
#include "host/win32_wide.h"

namespace tolvane {

namespace {

// One of the computer's names, as Windows-1252 text; nothing when it cannot be read.
std::optional<std::string> NameOfKind(COMPUTER_NAME_FORMAT kind) {
    DWORD size = 0;
    GetComputerNameExW(kind, nullptr, &size);
    if (size == 0) {
        return std::nullopt;
    }
    std::wstring name(size, L'\0');
    if (!GetComputerNameExW(kind, name.data(), &size)) {
        return std::nullopt;
    }
    name.resize(size);
    std::optional<std::string> text = win32::Narrow(name);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    return text;
}

// The rest of `path` below `root` ("" for the root itself), or false when it lies elsewhere.
// Letter case does not matter, as to the file system.
bool RestBelow(const std::string& path, const std::string& root, std::string* rest) {
    if (root.empty() || path.size() < root.size() ||
        !EqualsNoCase(std::string_view(path).substr(0, root.size()), root)) {
        return false;
    }
    const bool rootEndsInSeparator = root.back() == '\\' || root.back() == '/';
    if (path.size() > root.size() && !rootEndsInSeparator && path[root.size()] != '\\' &&
        path[root.size()] != '/') {
        return false;
    }
    *rest = path.substr(std::min(path.size(), root.size() + (rootEndsInSeparator ? 0 : 1)));
    return true;
}

}  // namespace

std::optional<std::string> RealComputerName() {
    // The NetBIOS name, as GetComputerName gives it: at most 15 characters.
    return NameOfKind(ComputerNameNetBIOS);
}

std::vector<std::string> RealComputerAliases() {
    std::vector<std::string> names;
    for (COMPUTER_NAME_FORMAT kind : {ComputerNameDnsHostname, ComputerNameDnsFullyQualified}) {
        if (std::optional<std::string> name = NameOfKind(kind)) {
            names.push_back(std::move(*name));
        }
    }
    return names;
}

std::string RealCurrentDirectory() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::wstring wide(size, L'\0');
    const DWORD written = size == 0 ? 0 : GetCurrentDirectoryW(size, wide.data());
    if (written == 0 || written >= size) {
        return {};
    }
    wide.resize(written);
    std::string directory = win32::Narrow(wide).value_or(std::string());
    // Inside the directory that stands for drive C: (or the shares), the program's own path.
    std::string rest;
    const std::string driveC = DriveCRoot();
    const std::string uncRoot = UncRoot();
    if (driveC != "C:\\" && RestBelow(directory, driveC, &rest)) {
        return "C:\\" + rest;
    }
    if (uncRoot != "\\\\" && RestBelow(directory, uncRoot, &rest) && !rest.empty()) {
        return "\\\\" + rest;
    }
    return directory;
}

LocalDateTime RealNow() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    LocalDateTime result;
    result.year = now.wYear;
    result.month = now.wMonth;
    result.day = now.wDay;
    result.hour = now.wHour;
    result.minute = now.wMinute;
    result.second = now.wSecond;
    return result;
}

}  // namespace tolvane
