#pragma once
// What the tests need of the operating system, alike on every host: environment variables, a
// new temporary directory, the file name of a built program, a read-only file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

// The ending of a program's file name, and the separator of path components, on this host.
#ifdef _WIN32
inline constexpr const char* kProgramSuffix = ".exe";
inline constexpr const char* kHostSeparator = "\\";
#else
inline constexpr const char* kProgramSuffix = "";
inline constexpr const char* kHostSeparator = "/";
#endif

// The value of an environment variable, or nothing when it is unset.
std::optional<std::string> GetEnvironmentValue(const char* name);

// Sets an environment variable of this process (and of the programs it starts), or unsets it
// when there is no value.
void SetEnvironmentValue(const char* name, const std::optional<std::string>& value);

// Makes a new, empty directory in the system's temporary directory, named `prefix` and a few
// random characters; its host path (the system's separators). Aborts the test program when none
// can be made: no test can run without its directory.
std::string MakeTemporaryDirectory(std::string_view prefix);

// Gives a file the permissions of a program: everyone may read and run it, its owner write it
// (0755). False on failure.
bool SetExecutable(const std::string& hostPath);

// True when the file is a regular file that its owner may run (on Windows: any regular file).
bool IsRunnable(const std::string& hostPath);

// Sets a file's modification time, in ns since 1970 UTC, to the file system's full
// resolution (std::filesystem keeps only whole seconds on Windows). False on failure.
bool SetModificationTime(const std::string& hostPath, std::int64_t ns);

// Marks a file read-only (no one may write it) or writable again. False on failure.
bool SetReadOnly(const std::string& hostPath, bool readOnly);

}  // namespace tolvane

namespace tolvane {

// Why a test is skipped on Windows (GTEST_SKIP() << kWhy...): what only POSIX systems have.
inline constexpr const char* kWhyNoFifo =
    "Windows has no named pipe in a folder: a path there names a file, a folder or a device";
inline constexpr const char* kWhyNoFork =
    "Windows starts no copy of a running process (fork), which the test runs its body in";
inline constexpr const char* kWhyNoFileSizeLimit =
    "Windows has no limit on the size of a process's files to make a write fail";
inline constexpr const char* kWhyNoSyncProbe =
    "the test replaces the C library's fsync, which a Windows program does not call";
inline constexpr const char* kWhyPathsAsTheyAre =
    "Windows paths are this host's paths: no letter case to resolve, no XDG directories, no "
    "drive_x sibling directories (see the Windows path tests)";
inline constexpr const char* kWhyNoPermissionBits =
    "Windows files have no permission bits to keep, only a read-only attribute";
inline constexpr const char* kWhyNoZombies =
    "Windows keeps no ended process waiting for its parent; a handle that is closed frees it";

}  // namespace tolvane
