#include "host/temporary_files.h"

#include <atomic>

namespace tolvane {

namespace {

constexpr std::string_view kMarker = ".~tv";

// A writer on another computer that shares the directory has process ids of its own, so a
// process id that is gone here may still be writing there. A save writes without pausing; a
// file untouched for this long is no longer being written.
constexpr std::int64_t kQuietSeconds = 60;

// When this computer cannot tell whether the writer runs, only a file untouched for this long
// is taken as left behind.
constexpr std::int64_t kAbandonedSeconds = 12 * 60 * 60;

// Decimal digits as std::to_string writes them (no sign, no leading zero), at most
// `maxDigits` of them, as a number; nothing for anything else.
std::optional<std::uint64_t> ParseDigits(std::string_view text, std::size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits || (text[0] == '0' && text.size() > 1)) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

}  // namespace

std::string NextTemporaryPath(const std::string& hostTarget) {
    static std::atomic<unsigned> counter{0};
    return hostTarget + std::string(kMarker) + std::to_string(CurrentProcessId()) + "-" +
           std::to_string(counter.fetch_add(1));
}

std::optional<std::uint32_t> TemporaryFileProcess(std::string_view name) {
    std::size_t marker = name.rfind(kMarker);
    if (marker == std::string_view::npos || marker == 0) {
        return std::nullopt;
    }
    std::string_view numbers = name.substr(marker + kMarker.size());
    std::size_t dash = numbers.find('-');
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    // Process ids and the counter fit 32 bits; longer runs of digits are no name of ours.
    std::optional<std::uint64_t> pid = ParseDigits(numbers.substr(0, dash), 10);
    std::optional<std::uint64_t> count = ParseDigits(numbers.substr(dash + 1), 10);
    if (!pid || !count || *pid == 0 || *pid > 0xFFFFFFFFu || *count > 0xFFFFFFFFu) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*pid);
}

bool IsStaleTemporaryFile(WriterState writer, std::int64_t secondsSinceWritten) {
    switch (writer) {
        case WriterState::kRuns:
            return false;
        case WriterState::kGone:
            return secondsSinceWritten >= kQuietSeconds;
        case WriterState::kUnknown:
            return secondsSinceWritten >= kAbandonedSeconds;
    }
    return false;
}

}  // namespace tolvane
