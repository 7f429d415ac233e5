/*
 * Host-specific versions of the test helpers for environment variables, temporary directories,
 * executable and read-only permissions, and modification times. Win32 calls are used under _WIN32
 * and POSIX calls elsewhere.
 */
#include "support/portable.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace tolvane {

std::optional<std::string> GetEnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void SetEnvironmentValue(const char* name, const std::optional<std::string>& value) {
#ifdef _WIN32
    // The C runtime's copy, which getenv reads, and the system's, which the host layer and the
    // programs started read. An empty value unsets a variable in the runtime's copy, so the
    // system's copy holds none either.
    _putenv_s(name, value ? value->c_str() : "");
    SetEnvironmentVariableA(name, value && !value->empty() ? value->c_str() : nullptr);
#else
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
#endif
}

std::string MakeTemporaryDirectory(std::string_view prefix) {
    namespace fs = std::filesystem;
    // Seeded once per program, so successive calls draw different names.
    static std::mt19937_64 random{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    for (int attempt = 0; attempt < 100 && !error; ++attempt) {
        std::string name(prefix);
        for (int i = 0; i < 8; ++i) {
            // sizeof kLetters - 1 leaves out the terminating NUL, so each of the 36 characters can
            // be chosen.
            name += kLetters[random() % (sizeof kLetters - 1)];
        }
        fs::path directory = base / name;
        // create_directory returns false with no error when the name already exists, and the loop
        // draws another name. An error from it or from temp_directory_path ends the loop and
        // reaches abort.
        if (fs::create_directory(directory, error)) {
            // make_preferred turns the separators into this host's, a backslash on Windows.
            return directory.make_preferred().string();
        }
    }
    std::abort();
}

bool SetExecutable(const std::string& hostPath) {
    namespace fs = std::filesystem;
    std::error_code error;
    // replace sets exactly these bits and drops any others the file had.
    fs::permissions(hostPath,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::replace, error);
    return !error;
}

bool IsRunnable(const std::string& hostPath) {
    namespace fs = std::filesystem;
    std::error_code error;
    // fs::status follows symbolic links, so a link to a runnable program counts as runnable.
    const fs::file_status status = fs::status(hostPath, error);
#ifdef _WIN32
    return !error && fs::is_regular_file(status);
#else
    return !error && fs::is_regular_file(status) &&
           (status.permissions() & fs::perms::owner_exec) != fs::perms::none;
#endif
}

bool SetModificationTime(const std::string& hostPath, std::int64_t ns) {
#ifdef _WIN32
    // FILETIME counts 100 ns from 1601-01-01 UTC; 11644473600 s lie between 1601 and 1970.
    const std::int64_t ticks = ns / 100 + std::int64_t{116444736000000000};
    // ns / 100 truncates toward zero, so a time before 1970 rounds to the later tick.
    FILETIME time;
    // The 64-bit tick count is split into the two 32-bit halves FILETIME holds.
    time.dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks) & 0xFFFFFFFF);
    time.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks) >> 32);
    // Write-attributes access is all SetFileTime needs; the share flags let the open succeed while
    // other handles hold the file.
    HANDLE file = CreateFileW(std::filesystem::path(hostPath).c_str(), FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    // The two null pointers leave the creation and last-access times as they are.
    const bool set = SetFileTime(file, nullptr, nullptr, &time) != 0;
    CloseHandle(file);
    return set;
#else
    // Floor division: a time before 1970 has a negative second and a positive fraction.
    std::int64_t seconds = ns / 1000000000;
    std::int64_t fraction = ns % 1000000000;
    // For example, ns = -1 gives seconds 0 and fraction -1, which is corrected to second -1 and
    // fraction 999999999.
    if (fraction < 0) {
        fraction += 1000000000;
        --seconds;
    }
    timespec times[2];
    // UTIME_OMIT in the first entry, the access time, leaves that time unchanged; the second entry
    // is the modification time.
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = static_cast<long>(fraction);
    return utimensat(AT_FDCWD, hostPath.c_str(), times, 0) == 0;
#endif
}

bool SetReadOnly(const std::string& hostPath, bool readOnly) {
    namespace fs = std::filesystem;
    std::error_code error;
    // On Windows the runtime turns the missing write permission into the read-only attribute.
    fs::permissions(hostPath,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    readOnly ? fs::perm_options::remove : fs::perm_options::add, error);
    return !error;
}

}  // namespace tolvane
