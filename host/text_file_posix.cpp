#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/paths.h"
#include "host/temporary_files.h"
#include "host/text_file.h"

namespace tolvane {

namespace {

// What a save does with the entry at a path that is no regular file or folder.
const char* KindOfSpecialFile(mode_t mode) {
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "a device";
}

// The path that `hostPath` leads to when its symbolic links are followed: a save replaces the
// file a link names, so that the link (made by whoever set up the store's folders) stays. A
// link that names nothing leads to the file the save creates. False for a loop of links.
bool FollowLinks(std::string* hostPath) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (lstat(hostPath->c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return true;
        }
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1,
                           '\0');
        ssize_t length = readlink(hostPath->c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
            return false;
        }
        target.resize(static_cast<std::size_t>(length));
        if (!target.starts_with('/')) {
            std::string::size_type slash = hostPath->rfind('/');
            target = (slash == std::string::npos ? std::string() : hostPath->substr(0, slash + 1)) +
                     target;
        }
        *hostPath = std::move(target);
    }
    return false;
}

}  // namespace

bool TextFileWriter::OpenStandardOutput() {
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
    if (m_targetPath.empty()) {
        return Fail(Status::Failed(StatusCode::kIoError, "the file name is not valid"));
    }
    if (!FollowLinks(&m_targetPath)) {
        return Fail(
            Status::Failed(StatusCode::kIoError, "its symbolic links lead round in a loop"));
    }

    // A saved file keeps the permission bits of the file it replaces; a new one gets the
    // usual 0666 less the umask, which open() applies.
    mode_t mode = 0666;
    struct stat info;
    bool replacing = stat(m_targetPath.c_str(), &info) == 0;
    if (replacing) {
        if (S_ISDIR(info.st_mode)) {
            return Fail(WriteFailure(EISDIR));
        }
        // A device, a pipe or a socket is no file to replace: renaming over it would take its
        // name from the system (or a writer waiting on the pipe), and writing into it instead
        // would not be a save.
        if (!S_ISREG(info.st_mode)) {
            return Fail(NotARegularFile(KindOfSpecialFile(info.st_mode)));
        }
        // A file that nobody may write is one its owner wants kept: Windows refuses to replace
        // it, and so does this program on every host.
        if ((info.st_mode & 0222) == 0) {
            return Fail(Status::Failed(StatusCode::kReadOnly, "the file is read-only"));
        }
        mode = info.st_mode & 07777;
    }

    RemoveStaleTemporaryFiles(m_targetPath);
    int fd = -1;
    int error = EEXIST;  // when every name is taken
    auto create = [&](const std::string& path) {
        fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        error = fd >= 0 ? 0 : errno;
        return fd >= 0 ? TemporaryCreate::kCreated
                       : error == EEXIST ? TemporaryCreate::kNameTaken : TemporaryCreate::kFailed;
    };
    if (!CreateTemporaryFile(m_targetPath, create, &m_tempPath)) {
        return Fail(WriteFailure(error));
    }
    if (replacing) {
        fchmod(fd, mode);
    }
    m_file = fdopen(fd, "wb");
    if (m_file == nullptr) {
        int error = errno;
        close(fd);
        unlink(m_tempPath.c_str());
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
    if (ok && (std::fflush(m_file) != 0 || fsync(fileno(m_file)) != 0)) {
        ok = Fail(WriteFailure(errno));
    }
    if (std::fclose(m_file) != 0 && ok) {
        ok = Fail(WriteFailure(errno));
    }
    m_file = nullptr;
    if (ok && rename(m_tempPath.c_str(), m_targetPath.c_str()) != 0) {
        ok = Fail(WriteFailure(errno));
    }
    if (!ok) {
        unlink(m_tempPath.c_str());
        return false;
    }
    SyncDirectoryOf(m_targetPath);
    return true;
}

}  // namespace tolvane
