#include <windows.h>

#include "host/temporary_files.h"
#include "host/win32_wide.h"

namespace tolvane {

namespace {

// The directory part of a path, with its separator ("C:\POS\" for "C:\POS\WS.csv"); the
// current directory (".\") for a bare name.
std::string DirectoryWithSeparator(const std::string& hostPath) {
    std::string::size_type cut = hostPath.find_last_of("\\/");
    return cut == std::string::npos ? std::string(".\\") : hostPath.substr(0, cut + 1);
}

WriterState StateOf(std::uint32_t pid) {
    if (pid == CurrentProcessId()) {
        return WriterState::kRuns;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr) {
        // An id that names no process is refused as an invalid parameter; anything else
        // (access denied to another user's process) means it may run.
        return GetLastError() == ERROR_INVALID_PARAMETER ? WriterState::kGone
                                                         : WriterState::kUnknown;
    }
    DWORD exitCode = 0;
    bool ended = GetExitCodeProcess(process, &exitCode) && exitCode != STILL_ACTIVE;
    CloseHandle(process);
    return ended ? WriterState::kGone : WriterState::kRuns;
}

std::int64_t SecondsSince(const FILETIME& time) {
    FILETIME nowTime;
    GetSystemTimeAsFileTime(&nowTime);
    auto ticks = [](const FILETIME& t) {
        return static_cast<std::int64_t>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) |
                                         t.dwLowDateTime);
    };
    return (ticks(nowTime) - ticks(time)) / 10000000;  // 100-nanosecond ticks
}

}  // namespace

std::uint32_t CurrentProcessId() {
    return GetCurrentProcessId();
}

void RemoveStaleTemporaryFiles(const std::string& hostTarget) {
    const std::wstring directory = win32::WidePath(DirectoryWithSeparator(hostTarget));
    if (directory.empty()) {
        return;
    }
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileExW((directory + L"*.~tv*").c_str(), FindExInfoBasic, &data,
                                   FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        // Directories and links of that name are nothing a save made.
        if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
            continue;
        }
        const std::optional<std::string> name = win32::Narrow(data.cFileName);
        const std::optional<std::uint32_t> pid = name ? TemporaryFileProcess(*name) : std::nullopt;
        if (pid && IsStaleTemporaryFile(StateOf(*pid), SecondsSince(data.ftLastWriteTime))) {
            DeleteFileW((directory + data.cFileName).c_str());
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

void RemoveTemporaryFile(const std::string& hostPath) {
    const std::wstring path = win32::WidePath(hostPath);
    if (!path.empty()) {
        DeleteFileW(path.c_str());
    }
}

void SyncDirectoryOf(const std::string&) {
    // MoveFileEx with MOVEFILE_WRITE_THROUGH returns once the rename is on the disk.
}

}  // namespace tolvane
