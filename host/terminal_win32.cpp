#include <windows.h>

#include <atomic>

#include "host/terminal.h"

namespace tolvane {
namespace {

std::atomic<bool> g_interrupted = false;

BOOL WINAPI NoteInterrupt(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
        return FALSE;
    }
    // A second Ctrl-C goes on to the default handler, which ends the process.
    return g_interrupted.exchange(true) ? FALSE : TRUE;
}

}  // namespace

bool StandardErrorIsTerminal() {
    // A console answers for its mode; a pipe, a file or the NUL device does not.
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

InterruptCatcher::InterruptCatcher() {
    g_interrupted = false;
    m_bActive = SetConsoleCtrlHandler(NoteInterrupt, TRUE) != 0;
}

InterruptCatcher::~InterruptCatcher() {
    if (m_bActive) {
        SetConsoleCtrlHandler(NoteInterrupt, FALSE);
    }
}

bool InterruptCatcher::Interrupted() const {
    return g_interrupted;
}

void EndAsInterrupted() {}

}  // namespace tolvane
