/*
 * Parses and formats counts, trims spaces and tabs, and compares text without regard to case. Case
 * folding is done one byte at a time through LowerAscii, so only A-Z are changed and every other
 * byte is compared as it is.
 */
#include "host/text.h"

#include <algorithm>
#include <climits>

namespace tolvane {
namespace {

// Bytes outside A-Z, including any above 127, are returned unchanged.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameLetter(char a, char b) {
    return LowerAscii(a) == LowerAscii(b);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

int ParseCount(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' ||
                               text[i] == '\n' || text[i] == '\v' || text[i] == '\f')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulated as a negative number, whose range holds INT_MIN, and clamped per digit so
    // that a cell of a thousand digits cannot overflow.
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // "2147483648" reaches -2147483648 here; with no minus sign it is below -INT_MAX and gives
        // INT_MAX below. With a minus sign it is exactly INT_MIN.
        value = value * 10 - (text[i] - '0');
        // After a clamp, the next digit starts from INT_MIN times ten, which still fits a long
        // long, so the value is clamped again and never overflows.
        if (value < INT_MIN) {
            value = INT_MIN;
            if (!negative) {
                return INT_MAX;
            }
        }
    }
    if (!negative) {
        return value < -static_cast<long long>(INT_MAX) ? INT_MAX : static_cast<int>(-value);
    }
    return static_cast<int>(value);
}

std::string FormatCount(long long value) {
    return std::to_string(value);
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

int CompareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(LowerAscii(a[i]));
        const auto cb = static_cast<unsigned char>(LowerAscii(b[i]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameLetter);
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
    auto found = std::search(text.begin(), text.end(), part.begin(), part.end(), SameLetter);
    // For an empty part, std::search returns text.begin(), which equals text.end() when text is
    // empty too; the second test keeps that case true.
    return found != text.end() || part.empty();
}

}  // namespace tolvane
