#pragma once
// The temporary files of saves.
//
// A save writes its bytes to a temporary file beside the file it replaces, named
// "<name>.~tv<pid>-<n>" (the saving process's id and a counter of that process), and renames
// it over the target once it is complete and on the disk. A save that is killed, or a
// computer that loses power, leaves its temporary file behind; the next save in that
// directory removes the temporary files whose writer is gone.
//
// These functions take and give paths of this host (see HostPath).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

// This process's id, the <pid> of its temporary files.
std::uint32_t CurrentProcessId();

// The path of a new temporary file for hostTarget. The caller creates it exclusively and takes
// the next name when it exists (a file left by a dead process that had this process's id);
// CreateTemporaryFile does both.
std::string NextTemporaryPath(const std::string& hostTarget);

// What an exclusive create of one temporary name gave.
enum class TemporaryCreate {
    kCreated,    // the file is new and open
    kNameTaken,  // a file of that name exists: the next name is tried
    kFailed,     // any other failure: no other name would do better
};

// Creates a new temporary file for hostTarget: `create(path)` creates the file at `path`
// exclusively, never over an existing one, and says how it went; the names of
// NextTemporaryPath are tried, at most 100 of them, while they are taken. True when a file was
// created, and *hostTempPath is its path; false when `create` failed or every name was taken
// (the caller's `create` keeps the system's error).
template <typename Create>
bool CreateTemporaryFile(const std::string& hostTarget, Create&& create,
                         std::string* hostTempPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        *hostTempPath = NextTemporaryPath(hostTarget);
        const TemporaryCreate outcome = create(*hostTempPath);
        if (outcome != TemporaryCreate::kNameTaken) {
            return outcome == TemporaryCreate::kCreated;
        }
    }
    return false;
}

// The process id in the bare name of a save's temporary file; nothing when the name is not
// exactly "<name>.~tv<pid>-<n>" with a non-empty name and decimal numbers.
std::optional<std::uint32_t> TemporaryFileProcess(std::string_view name);

enum class WriterState {
    kRuns,     // the process that wrote the file runs (or is this process)
    kGone,     // no process has that id on this computer
    kUnknown,  // this computer cannot tell
};

// Whether a temporary file may be removed, from the state of its writer and the seconds since
// the file was last written.
bool IsStaleTemporaryFile(WriterState writer, std::int64_t secondsSinceWritten);

// Removes the stale temporary files in the directory of hostTarget: only regular files named
// by the pattern above, never this process's own. Failures are passed over: the save goes on.
void RemoveStaleTemporaryFiles(const std::string& hostTarget);

// Removes a temporary file of this process that is no longer wanted (a save given up).
void RemoveTemporaryFile(const std::string& hostPath);

// Makes a rename into the directory of hostPath durable, so that a power cut after a save
// cannot bring the old file back or lose the new one. On Windows the rename itself is written
// through, and this does nothing. Failures are passed over: the file is in place by then, and
// some file systems (network shares) refuse to sync a directory.
void SyncDirectoryOf(const std::string& hostPath);

}  // namespace tolvane
