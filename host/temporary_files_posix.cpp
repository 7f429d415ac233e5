#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

#include "host/temporary_files.h"

namespace tolvane {

namespace {

// The directory part of a host path: "." for a bare name, "/" for a name in the root.
std::string DirectoryOf(const std::string& hostPath) {
    std::string::size_type slash = hostPath.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : hostPath.substr(0, slash);
}

WriterState StateOf(std::uint32_t pid) {
    if (pid == CurrentProcessId()) {
        return WriterState::kRuns;
    }
    if (pid > static_cast<std::uint32_t>(INT32_MAX)) {
        return WriterState::kGone;  // beyond every process id of this computer
    }
    // Signal 0 sends nothing and only asks whether the process exists. EPERM: it exists and
    // belongs to another user.
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) {
        return WriterState::kRuns;
    }
    return errno == ESRCH ? WriterState::kGone : WriterState::kUnknown;
}

}  // namespace

std::uint32_t CurrentProcessId() {
    return static_cast<std::uint32_t>(getpid());
}

void RemoveStaleTemporaryFiles(const std::string& hostTarget) {
    const std::string directory = DirectoryOf(hostTarget);
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = readdir(dir)) {
        std::optional<std::uint32_t> pid = TemporaryFileProcess(entry->d_name);
        if (!pid) {
            continue;
        }
        std::string path = directory == "/" ? "/" : directory + "/";
        path += entry->d_name;
        // lstat: a link or a directory of that name is nothing a save made.
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            continue;
        }
        if (IsStaleTemporaryFile(StateOf(*pid), static_cast<std::int64_t>(now - info.st_mtime))) {
            unlink(path.c_str());
        }
    }
    closedir(dir);
}

void RemoveTemporaryFile(const std::string& hostPath) {
    unlink(hostPath.c_str());
}

void SyncDirectoryOf(const std::string& hostPath) {
    int fd = open(DirectoryOf(hostPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

}  // namespace tolvane
