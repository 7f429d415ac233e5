// The program's own command line read as words: the server name and the store identifier come
// from one reading, whatever white space separates them.
#include "host/command_line_words.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvane {
namespace {

TEST(CommandLineWordsTest, AnyWhiteSpaceSeparatesTheWords) {
    const struct {
        std::string line;
        std::string first;
        std::string second;
        std::string third;
    } kCases[] = {
        {"", "", "", ""},
        {" \t\r\n\v\f", "", "", ""},
        {"SERVER", "SERVER", "", ""},
        {"SERVER 1234", "SERVER", "1234", ""},
        {"  SERVER\t1234  third fourth", "SERVER", "1234", "third"},
        {"SRV\n1234", "SRV", "1234", ""},
        {"SRV\r\n1234\r\n", "SRV", "1234", ""},
        {"\vSRV\f1234\f", "SRV", "1234", ""},
        // Only ASCII white space separates: a no-break space of Windows-1252 and a zero byte
        // are part of their word.
        {"A\xA0"
         "B C",
         "A\xA0"
         "B",
         "C", ""},
        {std::string("A\0B C", 5), std::string("A\0B", 3), "C", ""},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(CommandLineWord(c.line, kServerWord), c.first) << c.line;
        EXPECT_EQ(CommandLineWord(c.line, kStoreIdWord), c.second) << c.line;
        EXPECT_EQ(CommandLineWord(c.line, 2), c.third) << c.line;
    }
}

TEST(CommandLineWordsTest, OneWordIsNotEmptyAndHoldsNoWhiteSpace) {
    const struct {
        const char* text;
        bool oneWord;
    } kCases[] = {
        {"REG1", true},    {"pos-server.example-store.local", true},
        {"", false},       {" ", false},
        {"REG 1", false},  {"REG1\n", false},
        {"\tREG1", false}, {"REG\r1", false},
        {"REG\v1", false}, {"REG\f1", false},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(IsOneCommandLineWord(c.text), c.oneWord) << "'" << c.text << "'";
    }
}

}  // namespace
}  // namespace tolvane
