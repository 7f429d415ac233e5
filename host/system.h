#pragma once
// This computer: its name, the current directory, and the clock. Tests replace each of them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// This computer's name (on Windows the NetBIOS name, as GetComputerName gives it; elsewhere
// the host name up to its first dot). Empty optional when it cannot be read.
std::optional<std::string> ComputerName();

// True when `name` names this computer: its computer name (above) or, unless a test replaced
// that, one of its other names. On Windows these are the DNS host name, which may be longer than
// the 15 characters of the NetBIOS name, and the fully qualified DNS name; elsewhere the full
// host name. Letter case does not matter; an empty name is no computer.
bool IsThisComputer(std::string_view name);

// The process's current directory as a Windows path ("C:\..." when it lies under the drive C:
// directory, else the host path as it is).
std::string CurrentDirectory();

// The local date and time now.
LocalDateTime Now();

// For tests: replace the sources above; an empty function restores the real one.
void SetComputerNameSource(std::function<std::optional<std::string>()> source);
void SetClockSource(std::function<LocalDateTime()> source);
void SetCurrentDirectorySource(std::function<std::string()> source);

}  // namespace tolvane
