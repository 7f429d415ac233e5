#pragma once
// The platform's start of a program behind ShellStart (process_posix.cpp, process_win32.cpp).
// Only process.cpp calls it; everyone else goes through process.h.
#include <memory>
#include <string_view>

#include "host/process.h"

namespace tolvane {

// Starts the program as ShellStart describes and answers in the shell's own convention: above
// 32 when it started, else the shell's code of the failure (2 file not found, 3 path not
// found, 5 access denied, 8 out of memory, 11 not a program the system can run, or another
// code of the shell's).
int StartWithShell(std::string_view file, std::string_view parameters, std::string_view directory,
                   std::unique_ptr<Process>* process);

}  // namespace tolvane
