#pragma once
// Windows only, for the host layer's _win32.cpp files: the program's texts and paths, which
// are Windows-1252 bytes, in the system's wide-character calls.
//
// The ANSI calls (CreateFileA and the like) convert through the computer's own code page, which
// is 1252 only on a Western European system, and stop at 260 characters. The wide calls with
// a "\\?\" path take every name the program can spell, whatever the code page, up to the
// file system's own limit.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "host/windows_1252.h"

namespace tolvane::win32 {

// Windows-1252 bytes as wide characters.
inline std::wstring Wide(std::string_view bytes) {
    const std::u16string text = Windows1252ToUtf16(bytes);
    return std::wstring(text.begin(), text.end());
}

// Wide characters as Windows-1252 bytes; nothing when one of them has no byte.
inline std::optional<std::string> Narrow(std::wstring_view text) {
    const std::u16string units(text.begin(), text.end());
    return Utf16ToWindows1252(units);
}

// A host path (see HostPath) for the wide file calls: made absolute against the current
// directory, "." and ".." resolved, and marked "\\?\" (a local path) or "\\?\UNC\" (a network
// path) so that the length limit of 260 characters does not apply. A device path ("\\.\") and
// a path marked already are kept. Empty for an empty path, which every call refuses.
inline std::wstring WidePath(std::string_view hostPath) {
    if (hostPath.empty()) {
        return {};
    }
    std::wstring path = Wide(hostPath);
    if (path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\")) {
        return path;
    }
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        return path;
    }
    std::wstring full(size, L'\0');
    const DWORD written = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (written == 0 || written >= size) {
        return path;
    }
    full.resize(written);
    if (full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\")) {
        return full;  // a device name such as "CON" or "COM1", in whatever folder it was named
    }
    if (full.starts_with(L"\\\\")) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

// The value of an environment variable in Windows-1252; empty when it is unset, empty, or
// holds a character the code page lacks.
inline std::string EnvironmentValue(const wchar_t* name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) {
        return {};
    }
    std::wstring value(size, L'\0');
    const DWORD written = GetEnvironmentVariableW(name, value.data(), size);
    if (written == 0 || written >= size) {
        return {};
    }
    value.resize(written);
    return Narrow(value).value_or(std::string());
}

}  // namespace tolvane::win32
