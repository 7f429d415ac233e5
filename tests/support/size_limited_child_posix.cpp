#include "support/size_limited_child.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace tolvane {

// Forks and sets the child's soft and hard RLIMIT_FSIZE to the limit. It then runs the body in the
// child and returns the child's exit status once the parent has waited for it.
int RunWithFileSizeLimit(std::uint64_t limitBytes, const std::function<int()>& body) {
    pid_t child = fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        // Ignored before the limit is set, so a write past it fails instead of killing the child.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit;
        limit.rlim_cur = static_cast<rlim_t>(limitBytes);
        limit.rlim_max = static_cast<rlim_t>(limitBytes);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            _exit(255);
        }
        // Only the low 8 bits survive: a body result of 256 reads as 0.
        _exit(body() & 0xFF);
    }
    int status = 0;
    // A wait cut short by a signal is retried.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tolvane
