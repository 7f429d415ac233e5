#pragma once
// The terminal a command-line program may be run at: whether its standard error is one (a
// progress line is for a person watching, never for a scheduled job's log), and Ctrl-C taken
// as a request to stop a long job cleanly rather than as the end of the process.
namespace tolvane {

// True when standard error is a terminal (on Windows a console).
bool StandardErrorIsTerminal();

// While it lives, Ctrl-C (SIGINT; on Windows also Ctrl-Break) does not end the process but is
// noted for Interrupted(), so that a job stops between two steps and leaves nothing
// half-written. A second Ctrl-C ends the process as usual, for a job stuck in a read. A process
// started with Ctrl-C ignored (a job in the background of a shell) keeps ignoring it. One at a
// time.
class InterruptCatcher {
  public:
    InterruptCatcher();
    ~InterruptCatcher();
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;

    // Whether Ctrl-C was pressed since the catcher was made.
    bool Interrupted() const;

  private:
    bool m_bActive = false;
};

// Ends the process as Ctrl-C would have ended it, after the program has cleaned up: on POSIX
// systems killed by SIGINT, which tells a shell that runs it from a script to stop the script
// too. Returns where that is not how a process ends (Windows); the caller then exits with its
// own status.
void EndAsInterrupted();

}  // namespace tolvane
