/*
 * Shared helpers for the fuzz targets: reporting a broken property and aborting, one process-wide
 * temporary drive, splitting input into lines, and deciding whether a host path stays under a root
 * by comparing its resolved components.
 */
#include "fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace tolvane::fuzz {

void Fail(const char* file, int line, const char* condition, std::string_view what) {
    // Inputs hold any bytes; the message shows the unprintable ones as \xNN.
    std::string shown;
    for (char c : what) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes and bytes from 0x7F up are escaped, so a line feed shows as "\x0A"; the
        // eight-byte buffer fits the four characters and the NUL.
        if (byte < 0x20 || byte >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    std::fprintf(stderr, "\n%s:%d: property broken: %s\n  %s\n", file, line, condition,
                 shown.c_str());
    std::abort();
}

TempDrive& Drive() {
    // Built on the first call; every later call gets the same drive.
    static TempDrive drive;
    return drive;
}

std::vector<std::string_view> TextLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        std::size_t lf = bytes.find('\n');
        // The last piece is kept even without a line feed, and a trailing carriage return stays,
        // so "a\r\nb\r" gives "a" and "b\r".
        if (lf == std::string_view::npos) {
            lines.push_back(bytes);
            break;
        }
        std::string_view line = bytes.substr(0, lf);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        bytes.remove_prefix(lf + 1);
    }
    return lines;
}

std::string_view TakeFirstLine(std::string_view* bytes) {
    std::size_t lf = bytes->find('\n');
    std::string_view line = bytes->substr(0, lf);
    // With no line feed the whole remainder is consumed, leaving `*bytes` empty.
    bytes->remove_prefix(lf == std::string_view::npos ? bytes->size() : lf + 1);
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

std::string_view UpToNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

namespace {

// The components of an absolute path with "." and ".." resolved as the system resolves them
// ("/.." is "/").
std::vector<std::string_view> Components(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            // ".." at the root stays at the root, so "/../etc" gives {"etc"}.
            if (!parts.empty()) {
                parts.pop_back();
            }
            continue;
        }
        parts.push_back(part);
    }
    return parts;
}

}  // namespace

bool IsWithin(std::string_view hostPath, std::string_view root) {
    // The system stops reading a path at its first zero byte.
    std::vector<std::string_view> path = Components(UpToNul(hostPath));
    std::vector<std::string_view> base = Components(root);
    // Whole components are compared, so "/tmp/cx" is not within "/tmp/c".
    return path.size() >= base.size() && std::equal(base.begin(), base.end(), path.begin());
}

}  // namespace tolvane::fuzz
