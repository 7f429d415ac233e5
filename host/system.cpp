#include "host/system.h"

#include <utility>

#include "host/paths.h"
#include "host/system_sources.h"
#include "host/text.h"

namespace tolvane {

namespace {

// The replacements set by tests. The program itself runs on one thread, and tests set these
// before the code under test runs, so they need no lock.
std::function<std::optional<std::string>()>& ComputerNameSource() {
    static std::function<std::optional<std::string>()> source;
    return source;
}

std::function<LocalDateTime()>& ClockSource() {
    static std::function<LocalDateTime()> source;
    return source;
}

std::function<std::string()>& CurrentDirectorySource() {
    static std::function<std::string()> source;
    return source;
}

}  // namespace

std::optional<std::string> ComputerName() {
    return ComputerNameSource() ? ComputerNameSource()() : RealComputerName();
}

bool IsThisComputer(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    if (std::optional<std::string> own = ComputerName(); own && EqualsNoCase(name, *own)) {
        return true;
    }
    if (ComputerNameSource()) {
        return false;  // a test's computer has only the name it was given
    }
    for (const std::string& alias : RealComputerAliases()) {
        if (EqualsNoCase(name, alias)) {
            return true;
        }
    }
    return false;
}

std::string CurrentDirectory() {
    return CurrentDirectorySource() ? CurrentDirectorySource()() : RealCurrentDirectory();
}

LocalDateTime Now() {
    return ClockSource() ? ClockSource()() : RealNow();
}

void SetComputerNameSource(std::function<std::optional<std::string>()> source) {
    ComputerNameSource() = std::move(source);
}

void SetClockSource(std::function<LocalDateTime()> source) {
    ClockSource() = std::move(source);
}

void SetCurrentDirectorySource(std::function<std::string()> source) {
    CurrentDirectorySource() = std::move(source);
}

}  // namespace tolvane
