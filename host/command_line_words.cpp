/*
 * Splits the program's command line into words separated by six white-space characters and returns
 * one of them by index. IsOneCommandLineWord checks a text by reading back its first word.
 */
#include "host/command_line_words.h"

namespace tolvane {

bool IsCommandLineSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view CommandLineWord(std::string_view commandLine, std::size_t index) {
    std::size_t pos = 0;
    for (std::size_t word = 0;; ++word) {
        while (pos < commandLine.size() && IsCommandLineSpace(commandLine[pos])) {
            ++pos;
        }
        std::size_t end = pos;
        while (end < commandLine.size() && !IsCommandLineSpace(commandLine[end])) {
            ++end;
        }
        // A word of zero length means the line has run out, so an index past the last word gives
        // empty.
        if (word == index || pos == end) {
            return commandLine.substr(pos, end - pos);
        }
        pos = end;
    }
}

bool IsOneCommandLineWord(std::string_view text) {
    return !text.empty() && CommandLineWord(text, 0).size() == text.size();
}

}  // namespace tolvane
