#pragma once
// The progress of a long job in front of the person. A quick job shows nothing (a box that
// flashed up and vanished would only startle); once a job has taken more than a moment, a box
// says what it does, how far it is, and offers Cancel (UiBackend::OpenProgressBox).
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "framework/backend.h"

namespace tolvane {

class Dialog;

// How long a job runs before its box may show, in milliseconds.
inline constexpr int kProgressDelayMs = 500;

// Whether a job that has run `elapsedMs` and done `done` parts of `total` shows its box: once
// it has run `delayMs`, unless what is done so far says it will end within as long again.
bool ProgressBoxDue(std::int64_t elapsedMs, int done, int total, int delayMs);

// The delay that jobs started from now on wait before their box shows; a negative value
// restores kProgressDelayMs. Tests set 0 to see the box of any job.
void SetProgressDelay(int delayMs);

class CProgress {
  public:
    // A job that starts now, over `owner`'s window (the top window for nullptr). `onShow` runs
    // just before the box shows, while the windows beneath are still as the job found them.
    explicit CProgress(Dialog* owner, std::function<void()> onShow = {});
    ~CProgress();
    CProgress(const CProgress&) = delete;
    CProgress& operator=(const CProgress&) = delete;

    // Where the job stands: `text`, and `done` parts of `total` done. False once the person has
    // cancelled; the job then stops and leaves nothing half-done.
    bool Step(std::string_view text, int done, int total);
    bool Cancelled() const { return m_bCancelled; }
    // Whether the box has shown.
    bool Shown() const { return m_box != nullptr; }

  private:
    Dialog* m_pOwner;
    std::function<void()> m_onShow;
    std::chrono::steady_clock::time_point m_start;
    int m_nDelayMs;
    std::unique_ptr<ProgressBox> m_box;
    bool m_bCancelled = false;
};

}  // namespace tolvane
