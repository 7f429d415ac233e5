#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <string>

#include "host/paths.h"
#include "host/temporary_files.h"
#include "host/text_file.h"
#include "host/win32_wide.h"

namespace tolvane {

namespace {

// True when another program holds the file open without letting it be replaced (a recap CSV
// open in a spreadsheet): opening it for deletion, sharing everything, is then refused.
bool HeldOpenByAnother(const std::wstring& path) {
    HANDLE probe =
        CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_SHARING_VIOLATION || GetLastError() == ERROR_LOCK_VIOLATION;
    }
    CloseHandle(probe);
    return false;
}

Status ReadOnlyFile() {
    return Status::Failed(StatusCode::kReadOnly, "the file is read-only");
}

Status InUse() {
    return Status::Failed(StatusCode::kInUse, "another program has the file open");
}

// Why a file could not be created beside the target, or the target not replaced. The system
// gives "access denied" alike for a read-only file, a file another program holds open and a
// folder without write permission, so the target itself is asked which one it is.
Status Win32Failure(DWORD error, const std::wstring& target) {
    switch (error) {
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return InUse();
        case ERROR_ACCESS_DENIED: {
            const DWORD attributes = GetFileAttributesW(target.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
                return ReadOnlyFile();
            }
            if (attributes != INVALID_FILE_ATTRIBUTES && HeldOpenByAnother(target)) {
                return InUse();
            }
            return WriteFailure(EACCES);
        }
        case ERROR_WRITE_PROTECT:
            return WriteFailure(EROFS);
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return WriteFailure(ENOSPC);
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return WriteFailure(ENOENT);
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_INVALID_NAME:
            return Status::Failed(StatusCode::kIoError, "the file name is not valid");
        default:
            return Status::Failed(
                StatusCode::kIoError,
                "the file could not be written (system error " + std::to_string(error) + ")");
    }
}

// What stands at an existing path that is no file on a disk: a device ("NUL", "COM1", a
// "\\.\" path) or a pipe. Empty for a file on a disk, a folder and a path that names nothing.
const char* KindOfSpecialFile(const std::wstring& path) {
    HANDLE probe =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        return "";
    }
    const DWORD type = GetFileType(probe);
    CloseHandle(probe);
    switch (type) {
        case FILE_TYPE_DISK:
            return "";
        case FILE_TYPE_PIPE:
            return "a named pipe";
        default:
            return "a device";
    }
}

// The file a symbolic link (or junction) leads to, as a host path; the path itself when it is
// no link. A save replaces the file a link names, so that the link stays; a link that names
// nothing that exists is kept as the target, and replacing it replaces the link.
std::string FollowLinks(const std::string& hostPath, const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        return hostPath;
    }
    HANDLE file =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return hostPath;
    }
    std::wstring final(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length >= final.size()) {
        final.resize(length + 1);
        length = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    CloseHandle(file);
    if (length == 0 || length >= final.size()) {
        return hostPath;
    }
    final.resize(length);
    return win32::Narrow(final).value_or(hostPath);
}

}  // namespace

bool TextFileWriter::OpenStandardOutput() {
    // Lines end in CR LF as in a file: the stream must not add a carriage return of its own.
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
    m_toStandardOutput = true;
    m_file = stdout;
    return true;
}

bool TextFileWriter::Open(std::string_view path) {
    Abandon();
    m_failed = false;
    m_status = Status::Ok();
    if (path == kStandardOutputPath) {
        return OpenStandardOutput();
    }
    m_targetPath = HostPath(path);
    if (win32::WidePath(m_targetPath).empty()) {
        return Fail(Status::Failed(StatusCode::kIoError, "the file name is not valid"));
    }
    m_targetPath = FollowLinks(m_targetPath, win32::WidePath(m_targetPath));
    const std::wstring target = win32::WidePath(m_targetPath);
    if (target.empty()) {
        return Fail(Status::Failed(StatusCode::kIoError, "the file name is not valid"));
    }
    // A device or a pipe is no file to replace, and nothing is written into it.
    if (const char* kind = KindOfSpecialFile(target); *kind != '\0') {
        return Fail(NotARegularFile(kind));
    }
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return Fail(WriteFailure(EISDIR));
    }
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return Fail(ReadOnlyFile());
    }
    RemoveStaleTemporaryFiles(m_targetPath);
    // Created new: a name that is taken (a file of a dead process that had this process's id)
    // is never written over; the next name is taken instead.
    HANDLE file = INVALID_HANDLE_VALUE;
    DWORD error = ERROR_FILE_EXISTS;
    auto create = [&](const std::string& path) {
        file = CreateFileW(win32::WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        error = file != INVALID_HANDLE_VALUE ? ERROR_SUCCESS : GetLastError();
        return file != INVALID_HANDLE_VALUE   ? TemporaryCreate::kCreated
               : error == ERROR_FILE_EXISTS ? TemporaryCreate::kNameTaken
                                            : TemporaryCreate::kFailed;
    };
    if (!CreateTemporaryFile(m_targetPath, create, &m_tempPath)) {
        return error == ERROR_FILE_EXISTS ? Fail(WriteFailure(EEXIST))
                                          : Fail(Win32Failure(error, target));
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    m_file = fd < 0 ? nullptr : _fdopen(fd, "wb");
    if (m_file == nullptr) {
        const int error = errno;
        if (fd < 0) {
            CloseHandle(file);
        } else {
            _close(fd);
        }
        RemoveTemporaryFile(m_tempPath);
        return Fail(WriteFailure(error));
    }
    std::setvbuf(m_file, nullptr, _IOFBF, 1 << 16);
    return true;
}

bool TextFileWriter::Commit() {
    if (m_toStandardOutput) {
        return CommitStandardOutput();
    }
    if (m_file == nullptr) {
        return m_failed ? false : Fail(WriteFailure(EBADF));
    }
    // The bytes reach the disk before the rename, so a crash leaves the old file or the new
    // one, never a torn one.
    bool ok = !m_failed;
    if (ok && std::fflush(m_file) != 0) {
        ok = Fail(WriteFailure(errno));
    }
    if (ok && !FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(m_file))))) {
        ok = Fail(Win32Failure(GetLastError(), win32::WidePath(m_targetPath)));
    }
    if (std::fclose(m_file) != 0 && ok) {
        ok = Fail(WriteFailure(errno));
    }
    m_file = nullptr;
    // The rename is written through: it is on the disk when MoveFileEx returns. A file made
    // read-only since Open is not replaced either: Windows refuses that by itself, and the
    // check says so on every file system (some replace a read-only file all the same).
    const std::wstring target = win32::WidePath(m_targetPath);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (ok && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        ok = Fail(ReadOnlyFile());
    }
    if (ok && MoveFileExW(win32::WidePath(m_tempPath).c_str(), target.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == FALSE) {
        ok = Fail(Win32Failure(GetLastError(), target));
    }
    if (!ok) {
        RemoveTemporaryFile(m_tempPath);
    }
    return ok;
}

}  // namespace tolvane
