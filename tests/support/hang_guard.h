#pragma once
// Ends the test program when the code in its scope has not returned within a time limit, with
// a line on standard error that says so: a test of something that must never block fails
// instead of holding up the whole run until the test runner's own limit.
//
//   {
//       HangGuard guard("opening a FIFO");
//       EXPECT_FALSE(reader.Open("C:\\POS\\WS.csv"));
//   }
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace tolvane {

class HangGuard {
  public:
    explicit HangGuard(const char* what, unsigned seconds = 10) {
        s_what = what;
        struct sigaction action {};
        action.sa_handler = &HangGuard::OnAlarm;
        sigaction(SIGALRM, &action, &m_old);
        alarm(seconds);
    }
    ~HangGuard() {
        alarm(0);
        sigaction(SIGALRM, &m_old, nullptr);
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

  private:
    static void OnAlarm(int) {
        // Only async-signal-safe calls here.
        static const char kPrefix[] = "blocked, never returned: ";
        ssize_t ignored = write(STDERR_FILENO, kPrefix, sizeof kPrefix - 1);
        ignored = write(STDERR_FILENO, s_what, std::strlen(s_what));
        ignored = write(STDERR_FILENO, "\n", 1);
        (void)ignored;
        _exit(124);
    }

    static inline const char* s_what = "";
    struct sigaction m_old {};
};

}  // namespace tolvane
