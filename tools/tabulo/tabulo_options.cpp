/*
 * Turns tabulo's argument list into a TabuloOptions and supplies the usage text.
 * ParseTabuloOptions resets the options and then reads the arguments once, in order. An argument
 * that does not start with '-' becomes the file if none was seen yet, and a heading otherwise.
 * Switches are matched without regard to case by comparing against upper-case patterns, and the -W
 * letters are read by ParseAlignments. The first bad argument stops parsing and leaves a message
 * in error.
 */
#include "tabulo/tabulo_options.h"

#include <string>
#include <string_view>

namespace tolvane {
namespace {

// Only ASCII a to z change, so bytes of other characters, UTF-8 included, pass through as they
// are.
char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The pattern must already be upper-case: "--pdf" and "--Pdf" both match "--PDF".
bool EqualsUpper(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (Upper(text[i]) != upper[i]) {
            return false;
        }
    }
    return true;
}

bool ParseAlignments(std::string_view letters, std::vector<ColumnAlign>* alignments,
                     std::string* error) {
    // A later -W replaces the letters of an earlier one instead of adding to them.
    alignments->clear();
    for (char c : letters) {
        switch (Upper(c)) {
            case 'L':
                alignments->push_back(ColumnAlign::kLeft);
                break;
            case 'R':
                alignments->push_back(ColumnAlign::kRight);
                break;
            case 'C':
                alignments->push_back(ColumnAlign::kCenter);
                break;
            default:
                *error = "Bad column alignment letter '" + std::string(1, c) +
                         "' in -W (use L, R or C).";
                // The letters read before the bad one stay in alignments.
                return false;
        }
    }
    return true;
}

}  // namespace

bool ParseTabuloOptions(const std::vector<std::string>& arguments, TabuloOptions* options,
                        std::string* error) {
    *options = TabuloOptions{};
    bool haveFile = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // An empty argument counts as the file or a heading; an empty file is refused after the
        // loop.
        if (arg.empty() || arg[0] != '-') {
            if (!haveFile) {
                options->file = arg;
                haveFile = true;
            } else {
                options->headings.push_back(arg);
            }
            continue;
        }
        const std::string_view sw(arg);
        if (EqualsUpper(sw, "--PDF")) {
            // The next argument is taken as the name even if it starts with '-'; the ++i below
            // keeps it from being read again.
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                *error = "--pdf needs the name of the PDF file to write.";
                return false;
            }
            options->pdfFile = arguments[++i];
        } else if (sw.size() > 6 && EqualsUpper(sw.substr(0, 6), "--PDF=")) {
            options->pdfFile = std::string(sw.substr(6));
        } else if (EqualsUpper(sw, "--HELP") || EqualsUpper(sw, "-H") || sw == "-?") {
            options->help = true;
        } else if (EqualsUpper(sw, "--VERSION")) {
            options->version = true;
        } else if (EqualsUpper(sw, "-P")) {
            options->preview = true;
        } else if (sw.size() >= 2 && Upper(sw[1]) == 'K') {
            const std::string_view digits = sw.substr(2);
            if (digits.empty() || digits.size() > 2 ||
                digits.find_first_not_of("0123456789") != std::string_view::npos) {
                *error = "-K needs the number of key columns, 0 to 99 (as in -K3).";
                return false;
            }
            options->keyColumns = std::stoi(std::string(digits));
        } else if (sw.size() >= 2 && Upper(sw[1]) == 'W') {
            if (!ParseAlignments(sw.substr(2), &options->alignments, error)) {
                return false;
            }
            // A bare "-W" sets hasAlignments with no letters at all.
            options->hasAlignments = true;
        } else {
            *error = "Unknown switch \"" + arg + "\".";
            return false;
        }
    }
    // --help or --version succeed even when no file was given.
    if (options->help || options->version) {
        return true;
    }
    if (!haveFile || options->file.empty()) {
        *error = "No report file given.";
        return false;
    }
    return true;
}

const char* TabuloUsage() {
    return "Usage: tabulo FILE [-P] [-WLETTERS] [-KN] [--pdf OUT.pdf] [HEADING...]\n"
           "Prints the CSV report FILE with its headings.\n"
           "  -P            show a print preview first (Print, Save as PDF)\n"
           "  -WLETTERS     column alignments, one letter a column: L left, R right, C centre\n"
           "  -KN           repeat the first N columns on every band of a wide report\n"
           "                (default 1)\n"
           "  --pdf OUT     write the report to the PDF file OUT, show no window\n"
           "                (or set TABULO_PDF=OUT)\n"
           "  --version     print the program's version\n"
           "Without -P the print dialog opens at once (the preview when no printer is set up).\n";
}

}  // namespace tolvane
