/*
 * Defines fsync for the whole program. While a probe records, each call notes the device and inode
 * behind the descriptor and gives out an armed failure once; otherwise it calls the next fsync
 * that dlsym finds. All of this state sits in one function-local ProbeState under its mutex, which
 * the SyncProbe methods set and read.
 */
#include "support/sync_probe.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct ProbeState {
    std::mutex mutex;
    bool recording = false;
    int failWith = 0;
    bool failureTaken = false;
    std::vector<std::pair<dev_t, ino_t>> synced;
};

ProbeState& State() {
    // Built on first use, so an fsync made before any probe exists still finds it.
    static ProbeState state;
    return state;
}

}  // namespace

extern "C" int fsync(int fd) {
    using SyncFunction = int (*)(int);
    // The lookup is made once, on the first call.
    static const SyncFunction real = reinterpret_cast<SyncFunction>(dlsym(RTLD_NEXT, "fsync"));
    ProbeState& state = State();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.recording) {
            struct stat info;
            if (fstat(fd, &info) == 0) {
                // Kept by device and inode, so Synced matches a path whatever descriptor synced
                // it; a call that then fails is still recorded.
                state.synced.emplace_back(info.st_dev, info.st_ino);
            }
            if (state.failWith != 0) {
                // std::exchange disarms the failure, so only one call fails.
                errno = std::exchange(state.failWith, 0);
                state.failureTaken = true;
                return -1;
            }
        }
    }
    // The real fsync runs after the lock is released.
    return real(fd);
}

namespace tolvane {

SyncProbe::SyncProbe() {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().recording = true;
    State().failWith = 0;
    State().failureTaken = false;
    State().synced.clear();
}

SyncProbe::~SyncProbe() {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().recording = false;
    State().failWith = 0;
    State().synced.clear();
}

void SyncProbe::FailNextSync(int error) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().failWith = error;
    State().failureTaken = false;
}

bool SyncProbe::FailureTaken() const {
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().failureTaken;
}

bool SyncProbe::Synced(const std::string& hostPath) const {
    struct stat info;
    // A path that no longer exists gives false.
    if (stat(hostPath.c_str(), &info) != 0) {
        return false;
    }
    std::lock_guard<std::mutex> lock(State().mutex);
    const auto& synced = State().synced;
    return std::find(synced.begin(), synced.end(), std::make_pair(info.st_dev, info.st_ino)) !=
           synced.end();
}

}  // namespace tolvane
