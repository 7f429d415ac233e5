#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>

#include "host/file_system.h"
#include "host/paths.h"
#include "host/temporary_files.h"
#include "host/win32_wide.h"

namespace tolvane {

namespace {

// Closes a handle when it goes out of scope.
class Handle {
  public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() {
        if (valid()) {
            CloseHandle(m_handle);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }
    HANDLE release() { return std::exchange(m_handle, INVALID_HANDLE_VALUE); }
    // Closes now and tells whether the close succeeded.
    bool CloseNow() { return CloseHandle(release()) != FALSE; }

  private:
    HANDLE m_handle;
};

// Opens a file on a disk for reading; INVALID_HANDLE_VALUE for anything else. A device name
// ("CON", "COM1", "NUL" in any folder) or a pipe would block the first read, or give no end,
// so it is closed again at once; a folder does not open without backup semantics. Others may
// read, write, rename and delete the file meanwhile: the POS appends to its queue files while
// they are read, and keeps its store master file open.
HANDLE OpenDiskFile(const std::string& hostPath) {
    const std::wstring path = win32::WidePath(hostPath);
    if (path.empty()) {
        return INVALID_HANDLE_VALUE;
    }
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE && GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

bool WriteAll(HANDLE file, const char* data, DWORD size) {
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(file, data, size, &written, nullptr) || written == 0) {
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Upper case as the file system compares names: letter by letter, in every script.
std::wstring UpperCase(std::wstring text) {
    if (!text.empty()) {
        CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    }
    return text;
}

// MatchesWildcard on wide characters that are upper-cased already: '*' any run, '?' one.
bool MatchesUpper(std::wstring_view pattern, std::wstring_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starP = std::wstring_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == L'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (starP != std::wstring_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace

namespace {

void StatusOf(DWORD attributes, DWORD sizeHigh, DWORD sizeLow, const FILETIME& lastWrite,
              FileStatus* status) {
    status->isDirectory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    status->size =
        status->isDirectory ? 0 : (static_cast<std::uint64_t>(sizeHigh) << 32) | sizeLow;
    // FILETIME counts 100 ns from 1601-01-01 UTC; 11644473600 s lie between 1601 and 1970.
    const std::int64_t ticks = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(lastWrite.dwHighDateTime) << 32) | lastWrite.dwLowDateTime);
    status->modified = (ticks - std::int64_t{116444736000000000}) * 100;
}

}  // namespace

bool GetFileStatus(std::string_view path, FileStatus* status) {
    const std::wstring host = win32::WidePath(HostPath(path));
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (host.empty() || !GetFileAttributesExW(host.c_str(), GetFileExInfoStandard, &data)) {
        return false;
    }
    if (status != nullptr) {
        StatusOf(data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow,
                 data.ftLastWriteTime, status);
    }
    return true;
}

bool GetOpenFileStatus(std::FILE* file, FileStatus* status) {
    if (file == nullptr) {
        return false;
    }
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    BY_HANDLE_FILE_INFORMATION info;
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &info)) {
        return false;
    }
    StatusOf(info.dwFileAttributes, info.nFileSizeHigh, info.nFileSizeLow, info.ftLastWriteTime,
             status);
    return true;
}

bool CopyFileTo(std::string_view source, std::string_view destination, bool failIfExists) {
    Handle in(OpenDiskFile(HostPath(source)));
    const std::string to = HostPath(destination);
    const std::wstring target = win32::WidePath(to);
    if (!in.valid() || target.empty() || (failIfExists && Exists(target))) {
        return false;
    }
    RemoveStaleTemporaryFiles(to);
    // Copied beside the destination first, so that a failed copy (a share that drops away)
    // leaves the old file whole. The temporary file is created new, never over a file of a
    // dead process that happened to have this process's id, and with plain attributes: a
    // read-only source (a POS-B marked so on the server) must not give a copy that the next
    // start cannot replace.
    std::wstring temp;
    HANDLE created = INVALID_HANDLE_VALUE;
    auto create = [&](const std::string& path) {
        temp = win32::WidePath(path);
        created = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        return created != INVALID_HANDLE_VALUE     ? TemporaryCreate::kCreated
               : GetLastError() == ERROR_FILE_EXISTS ? TemporaryCreate::kNameTaken
                                                     : TemporaryCreate::kFailed;
    };
    std::string tempPath;
    if (!CreateTemporaryFile(to, create, &tempPath)) {
        return false;
    }
    Handle out(created);
    static constexpr DWORD kChunk = 1 << 20;
    std::string buffer(kChunk, '\0');
    bool ok = true;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(in.get(), buffer.data(), kChunk, &got, nullptr)) {
            ok = false;
            break;
        }
        if (got == 0) {
            break;
        }
        if (!WriteAll(out.get(), buffer.data(), got)) {
            ok = false;
            break;
        }
    }
    // The data reaches the disk before the rename makes it visible under the final name.
    ok = ok && FlushFileBuffers(out.get()) != FALSE;
    ok = out.CloseNow() && ok;
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (failIfExists ? 0 : MOVEFILE_REPLACE_EXISTING);
    if (!ok || !MoveFileExW(temp.c_str(), target.c_str(), flags)) {
        DeleteFileW(temp.c_str());
        return false;
    }
    return true;
}

bool RemoveFile(std::string_view path) {
    // DeleteFileW refuses directories by itself.
    const std::wstring host = win32::WidePath(HostPath(path));
    return !host.empty() && DeleteFileW(host.c_str()) != FALSE;
}

bool CreateOneDirectory(std::string_view path) {
    const std::wstring host = win32::WidePath(HostPath(path));
    return !host.empty() && CreateDirectoryW(host.c_str(), nullptr) != FALSE;
}

bool RenameFile(std::string_view from, std::string_view to) {
    const std::wstring source = win32::WidePath(HostPath(from));
    const std::wstring target = win32::WidePath(HostPath(to));
    return !source.empty() && !target.empty() &&
           MoveFileExW(source.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

std::vector<std::string> ListDirectory(std::string_view pattern) {
    std::vector<std::string> names;
    std::size_t cut = pattern.find_last_of("\\/");
    std::string_view wildcard = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
    const std::wstring host = win32::WidePath(HostPath(pattern));
    if (wildcard.empty() || host.empty()) {
        return names;
    }
    WIN32_FIND_DATAW data;
    HANDLE find =
        FindFirstFileExW(host.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) {
        return names;
    }
    // FindFirstFile also matches the 8.3 short names ("QUEUE~1.TXT" for "QU*.QUE"); the long
    // name must match too, so that the listing holds the same entries as elsewhere. Letters
    // are compared as the file system compares them, in every script ("É*" lists "école"). A
    // name without Windows-1252 spelling is left out: the program could not open it.
    const std::wstring upperWildcard = UpperCase(win32::Wide(wildcard));
    do {
        const std::wstring_view name = data.cFileName;
        if (name == L"." || name == L".." ||
            !MatchesUpper(upperWildcard, UpperCase(data.cFileName))) {
            continue;
        }
        if (std::optional<std::string> bytes = win32::Narrow(name)) {
            names.push_back(std::move(*bytes));
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

std::FILE* OpenForReading(std::string_view path) {
    HANDLE file = OpenDiskFile(HostPath(path));
    if (file == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(file);
        return nullptr;
    }
    std::FILE* stream = _fdopen(fd, "rb");
    if (stream == nullptr) {
        _close(fd);  // closes the handle too
        return nullptr;
    }
    std::setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
}

bool ReadFileBytes(std::string_view path, std::string* bytes) {
    Handle file(OpenDiskFile(HostPath(path)));
    if (!file.valid()) {
        return false;
    }
    bytes->clear();
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        bytes->append(buffer, got);
    }
}

}  // namespace tolvane
