#pragma once
// Runs code in a child process whose files cannot grow beyond a size: a write past the limit
// fails with EFBIG, as a write to a full disk fails with ENOSPC, and the child is not killed
// for it (SIGXFSZ is ignored). The parent then looks at what the failed save left on the disk.
#include <cstdint>
#include <functional>

namespace tolvane {

// The exit code of `body` run in the child (0 to 255), or -1 when the child could not be
// started or did not end normally. `body` must not use the test assertions (they would be
// lost with the child); it says what it saw by its result.
int RunWithFileSizeLimit(std::uint64_t limitBytes, const std::function<int()>& body);

}  // namespace tolvane
