#include "common/display.h"

#include <cstdlib>

namespace tolvane {

#if defined(_WIN32) || defined(__APPLE__)

// The window system of Windows and macOS is always there.
bool HasDisplay() {
    return true;
}

#else

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

bool HasDisplay() {
    return IsSet("QT_QPA_PLATFORM") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

#endif

}  // namespace tolvane
