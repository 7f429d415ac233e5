#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "host/terminal.h"

namespace tolvane {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;
struct sigaction g_previousAction;
sigset_t g_previousMask;

extern "C" void NoteInterrupt(int) {
    g_interrupted = 1;
}

}  // namespace

bool StandardErrorIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

InterruptCatcher::InterruptCatcher() {
    g_interrupted = 0;
    struct sigaction current;
    if (sigaction(SIGINT, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction action = {};
    action.sa_handler = NoteInterrupt;
    sigemptyset(&action.sa_mask);
    // The first Ctrl-C is noted and the handler is gone: a second one ends the process. Reads
    // under way go on, so that a file is never taken as shorter than it is.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    if (sigaction(SIGINT, &action, &g_previousAction) != 0) {
        return;
    }
    // A program may be started with SIGINT blocked (by a job runner's thread): Ctrl-C must
    // still reach the job, as the person expects. A SIGINT already pending arrives here.
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigprocmask(SIG_UNBLOCK, &interrupt, &g_previousMask);
    m_bActive = true;
}

InterruptCatcher::~InterruptCatcher() {
    if (!m_bActive) {
        return;
    }
    sigaction(SIGINT, &g_previousAction, nullptr);
    sigprocmask(SIG_SETMASK, &g_previousMask, nullptr);
}

bool InterruptCatcher::Interrupted() const {
    return g_interrupted != 0;
}

void EndAsInterrupted() {
    std::fflush(stdout);
    std::fflush(stderr);
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigprocmask(SIG_UNBLOCK, &interrupt, nullptr);
    raise(SIGINT);
}

}  // namespace tolvane
