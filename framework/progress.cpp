#include "framework/progress.h"

#include <utility>

namespace tolvane {
namespace {

int g_delayMs = kProgressDelayMs;

}  // namespace

bool ProgressBoxDue(std::int64_t elapsedMs, int done, int total, int delayMs) {
    if (elapsedMs < delayMs || done >= total) {
        return false;
    }
    if (done <= 0) {
        // Nothing done after a moment: no telling how long the rest takes.
        return true;
    }
    // The parts done so far tell how long the rest takes; a job about to end keeps its box
    // away rather than flash it for an instant.
    std::int64_t remainingMs = elapsedMs * (total - done) / done;
    return remainingMs >= delayMs;
}

void SetProgressDelay(int delayMs) {
    g_delayMs = delayMs < 0 ? kProgressDelayMs : delayMs;
}

CProgress::CProgress(Dialog* owner, std::function<void()> onShow)
    : m_pOwner(owner),
      m_onShow(std::move(onShow)),
      m_start(std::chrono::steady_clock::now()),
      m_nDelayMs(g_delayMs) {}

CProgress::~CProgress() = default;

bool CProgress::Step(std::string_view text, int done, int total) {
    if (m_bCancelled) {
        return false;
    }
    if (m_box == nullptr) {
        auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - m_start);
        if (!ProgressBoxDue(elapsed.count(), done, total, m_nDelayMs)) {
            return true;
        }
        m_box = CurrentBackend().OpenProgressBox(m_pOwner);
        if (m_box == nullptr) {
            return true;
        }
        if (m_onShow) {
            m_onShow();
        }
    }
    m_bCancelled = !m_box->Update(text, done, total);
    return !m_bCancelled;
}

}  // namespace tolvane
