#pragma once
// While it lives, every long job shows its progress box at once (framework/progress.h), so that
// a test sees the box of a job of any length; then the usual delay again.
#include "framework/progress.h"

namespace tolvane {

class ScopedImmediateProgress {
  public:
    ScopedImmediateProgress() { SetProgressDelay(0); }
    ~ScopedImmediateProgress() { SetProgressDelay(-1); }
    ScopedImmediateProgress(const ScopedImmediateProgress&) = delete;
    ScopedImmediateProgress& operator=(const ScopedImmediateProgress&) = delete;
};

}  // namespace tolvane
