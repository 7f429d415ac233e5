/*
 * Converts text between Windows-1252 bytes, Unicode code points, UTF-8 and UTF-16.
 * Windows1252ToUnicode looks up only bytes 0x80 to 0x9F in the table and passes every other byte
 * through as its own code point. DecodeWindows1252 feeds each result into AppendUtf8.
 * Utf16ToWindows1252 searches the same table backwards, so a UTF-16 name made by
 * Windows1252ToUtf16 converts back to the same bytes.
 */
#include "host/windows_1252.h"

namespace tolvane {
namespace {

// 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,  // 88-8F
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

char32_t Windows1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return kHighControls[byte - 0x80];
    }
    return byte;
}

void AppendUtf8(char32_t codePoint, std::string* out) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        codePoint = 0xFFFD;
    }
    // The value's range fixes the byte count. For example, 0xE9 gives 0xC0|(0xE9>>6) = 0xC3, then
    // 0x80|(0xE9&0x3F) = 0xA9.
    if (codePoint < 0x80) {
        out->push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out->push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out->push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

std::string DecodeWindows1252(std::string_view bytes) {
    std::string out;
    // This reserves one byte per input byte, but bytes from 0x80 up grow to two or three, so the
    // string may still reallocate.
    out.reserve(bytes.size());
    for (char c : bytes) {
        AppendUtf8(Windows1252ToUnicode(static_cast<unsigned char>(c)), &out);
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int follow = 0;
        char32_t value = 0;
        char32_t least = 0;
        // The lead byte fixes how many continuation bytes follow and which of its own bits start
        // the value. Any other lead, such as a lone continuation byte 0x80 to 0xBF or 0xF8 and
        // above, fails.
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            follow = 1;
            value = lead & 0x1F;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            follow = 2;
            value = lead & 0x0F;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            follow = 3;
            value = lead & 0x07;
            least = 0x10000;
        } else {
            return false;
        }
        // At least follow bytes must remain after the lead. With three bytes, i at 1 and a
        // three-byte lead (follow 2), only one byte remains, so reading on would pass the end.
        if (bytes.size() - i <= static_cast<std::size_t>(follow)) {
            return false;
        }
        for (int k = 1; k <= follow; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            value = (value << 6) | (next & 0x3F);
        }
        // Overlong forms fail against the least value each length may carry: C0 80 decodes to 0,
        // which is below 0x80.
        if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return false;
        }
        i += static_cast<std::size_t>(follow) + 1;
    }
    return true;
}

std::u16string Windows1252ToUtf16(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const char32_t codePoint = Windows1252ToUnicode(byte);
        // Every character of the code page lies in the basic plane.
        text.push_back(static_cast<char16_t>(codePoint == 0xFFFD ? byte : codePoint));
    }
    return text;
}

std::optional<std::string> Utf16ToWindows1252(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (char16_t unit : text) {
        // ASCII and 0xA0 to 0xFF have the same value both ways. A unit from 0x80 to 0x9F goes to
        // the search too and matches only where the table holds U+FFFD at that byte.
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
            bytes.push_back(static_cast<char>(unit));
            continue;
        }
        // 0x80 to 0x9F: the byte whose character this is; the undefined bytes map to
        // themselves. A surrogate, or any other character, has no byte.
        int found = -1;
        for (int byte = 0x80; byte <= 0x9F && found < 0; ++byte) {
            const char32_t codePoint = kHighControls[byte - 0x80];
            if (codePoint == 0xFFFD ? unit == byte : codePoint == unit) {
                found = byte;
            }
        }
        if (found < 0) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(found));
    }
    return bytes;
}

// ASCII is valid UTF-8 and is kept as it is. A lone 0xE9 is a three-byte lead without its
// continuation bytes, so such text is decoded as Windows-1252.
std::string DecodeArgumentText(std::string_view bytes) {
    if (IsValidUtf8(bytes)) {
        return std::string(bytes);
    }
    return DecodeWindows1252(bytes);
}

}  // namespace tolvane
