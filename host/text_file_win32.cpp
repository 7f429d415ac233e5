#include <io.h>
#include <windows.h>

#include <cerrno>
#include <string>

#include "host/paths.h"
#include "host/temporary_files.h"
#include "host/text_file.h"

namespace tolvane {

bool TextFileWriter::Open(std::string_view path) {
    Abandon();
    m_failed = false;
    m_status = Status::Ok();
    m_targetPath = HostPath(path);
    if (m_targetPath.empty()) {
        return Fail(Status::Failed(StatusCode::kIoError, "the file name is not valid"));
    }
    DWORD attributes = GetFileAttributesA(m_targetPath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return Fail(WriteFailure(EISDIR));
    }
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return Fail(Status::Failed(StatusCode::kReadOnly, "the file is read-only"));
    }
    RemoveStaleTemporaryFiles(m_targetPath);
    for (int attempt = 0; attempt < 100 && m_file == nullptr; ++attempt) {
        m_tempPath = NextTemporaryPath(m_targetPath);
        // "x": fail when the name is taken, so no other writer's file is overwritten.
        m_file = std::fopen(m_tempPath.c_str(), "wbx");
        if (m_file == nullptr && errno != EEXIST) {
            return Fail(WriteFailure(errno));
        }
    }
    if (m_file == nullptr) {
        return Fail(WriteFailure(EEXIST));
    }
    std::setvbuf(m_file, nullptr, _IOFBF, 1 << 16);
    return true;
}

bool TextFileWriter::Commit() {
    if (m_file == nullptr) {
        return m_failed ? false : Fail(WriteFailure(EBADF));
    }
    // The bytes reach the disk before the rename, so a crash leaves the old file or the new
    // one, never a torn one.
    bool ok = !m_failed;
    if (ok && (std::fflush(m_file) != 0 || _commit(_fileno(m_file)) != 0)) {
        ok = Fail(WriteFailure(errno));
    }
    if (std::fclose(m_file) != 0 && ok) {
        ok = Fail(WriteFailure(errno));
    }
    m_file = nullptr;
    if (ok && MoveFileExA(m_tempPath.c_str(), m_targetPath.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == FALSE) {
        DWORD error = GetLastError();
        ok = Fail(error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION
                      ? Status::Failed(StatusCode::kInUse, "another program has the file open")
                  : error == ERROR_ACCESS_DENIED
                      ? Status::Failed(StatusCode::kReadOnly,
                                       "the file is read-only or may not be replaced")
                      : Status::Failed(StatusCode::kIoError, "the file could not be replaced"));
    }
    if (!ok) {
        DeleteFileA(m_tempPath.c_str());
    }
    return ok;
}

}  // namespace tolvane
