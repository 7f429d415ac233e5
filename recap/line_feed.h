#pragma once
// A quick test for the end of a line. Queue file records are written at one length, so the
// scan guesses that a line is as long as the one before it and checks the guess here, 16 bytes
// at a time, instead of searching each line for its line feed.
#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define TOLVANE_LINE_FEED_SSE2 1
#endif

namespace tolvane {

// The smallest size IsLineOfSize takes.
inline constexpr std::size_t kMinGuessedLineSize = 16;

// True when `at` begins with a line of exactly size - 1 characters and its line feed: no line
// feed in at[0 .. size - 1) and one at at[size - 1].
// REQUIRES: size >= kMinGuessedLineSize and at[0 .. size) readable.
inline bool IsLineOfSize(const char* at, std::size_t size) {
#ifdef TOLVANE_LINE_FEED_SSE2
    const __m128i lineFeed = _mm_set1_epi8('\n');
    // The 16-byte pieces before the last one, which must hold no line feed; they may overlap
    // the last piece, which must hold one line feed, in its last byte.
    __m128i found = _mm_setzero_si128();
    std::size_t offset = 0;
    for (; offset + 32 < size; offset += 32) {
        __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + offset));
        __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + offset + 16));
        found = _mm_or_si128(
            found, _mm_or_si128(_mm_cmpeq_epi8(first, lineFeed), _mm_cmpeq_epi8(second, lineFeed)));
    }
    if (offset + 16 < size) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + offset));
        found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, lineFeed));
    }
    __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + size - 16));
    return _mm_movemask_epi8(found) == 0 &&
           _mm_movemask_epi8(_mm_cmpeq_epi8(last, lineFeed)) == 0x8000;
#else
    return std::memchr(at, '\n', size) == at + size - 1;
#endif
}

// Calls line(at, length) for every line of `lines`, each ending at a line feed (the last one
// may have none); a carriage return before a line feed is no part of its line. The loop of the
// whole scan: a line is taken to be as long as the one before it, as records are, and only
// when that is wrong is it searched for its end.
template <class Line>
inline void ForEachLine(std::string_view lines, Line line) {
    const char* at = lines.data();
    const char* end = at + lines.size();
    std::size_t guess = 0;  // size of the last line, line feed included
    while (at < end) {
        std::size_t left = static_cast<std::size_t>(end - at);
        const char* lineEnd;
        bool hasLineFeed = true;
        if (guess >= kMinGuessedLineSize && guess <= left && IsLineOfSize(at, guess)) {
            lineEnd = at + guess - 1;
        } else {
            const void* lf = std::memchr(at, '\n', left);
            hasLineFeed = lf != nullptr;
            lineEnd = hasLineFeed ? static_cast<const char*>(lf) : end;
            guess = static_cast<std::size_t>(lineEnd - at) + 1;
        }
        std::size_t length = static_cast<std::size_t>(lineEnd - at);
        if (hasLineFeed && length > 0 && at[length - 1] == '\r') {
            --length;
        }
        line(at, length);
        at = lineEnd + 1;
    }
}

}  // namespace tolvane
