/*
 * Holds the path helpers that make no system call: a wildcard match that compares letters through
 * EqualsNoCase, and a split of a path on either separator into views of it.
 */
#include "host/paths.h"

#include <cstddef>

#include "host/text.h"

namespace tolvane {

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
    // Greedy matching with one backtrack point: on a mismatch, the last '*' takes one more
    // character. This is linear in practice and never recurses, whatever the pattern.
    std::size_t p = 0;
    std::size_t n = 0;
    // npos means no '*' has been seen yet, so a mismatch before the first star ends the match with
    // false.
    std::size_t starP = std::string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || EqualsNoCase(pattern.substr(p, 1), name.substr(n, 1)))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            // Backtrack: "a*c" against "abbc" first lets '*' take nothing, fails at 'b', then
            // retries with n one further each time until 'c' meets 'c'.
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left after the name ends match an empty run, so "abc*" accepts "abc".
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

std::vector<std::string_view> SplitPathComponents(std::string_view path) {
    auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    std::vector<std::string_view> parts;
    std::size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && isSeparator(path[i])) {
            ++i;
        }
        std::size_t start = i;
        while (i < path.size() && !isSeparator(path[i])) {
            ++i;
        }
        if (i > start) {
            parts.push_back(path.substr(start, i - start));
        }
    }
    return parts;
}

}  // namespace tolvane
