#include "host/text.h"

#include <gtest/gtest.h>

#include <climits>

namespace tolvane {
namespace {

TEST(ParseCountTest, ReadsAsTheCellsNeed) {
    struct Case {
        std::string text;
        int value;
    } kCases[] = {
        {"", 0},
        {"abc", 0},
        {"12", 12},
        {"  \t\r\n\v\f-7", -7},
        {"+5", 5},
        {"-", 0},
        {"+-3", 0},
        {"42abc", 42},
        {"4 2", 4},
        {"007", 7},
        {"\xa0"
         "5",
         0},  // only the C blanks are skipped
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {std::string(1000, '9'), INT_MAX},
        {"-" + std::string(1000, '9'), INT_MIN},
    };
    for (const Case& test : kCases) {
        EXPECT_EQ(ParseCount(test.text), test.value) << test.text;
    }
}

TEST(FormatCountTest, WritesPlainDecimal) {
    EXPECT_EQ(FormatCount(0), "0");
    EXPECT_EQ(FormatCount(-15), "-15");
    EXPECT_EQ(FormatCount(1234567890123LL), "1234567890123");
}

TEST(TrimTest, DropsSpacesAndTabsAtBothEndsOnly) {
    EXPECT_EQ(Trim(" \t Fries  large\t "), "Fries  large");
    EXPECT_EQ(Trim(" \t "), "");
    EXPECT_EQ(Trim("\r12\n"), "\r12\n");  // line ends are the line reader's, not blanks
}

TEST(NoCaseTest, ComparesTheLettersAToZOnly) {
    EXPECT_TRUE(EqualsNoCase("REG1", "reg1"));
    EXPECT_FALSE(EqualsNoCase("REG1", "reg"));
    EXPECT_FALSE(EqualsNoCase("[", "{"));  // 0x5B and 0x7B differ by the case bit only
    EXPECT_FALSE(EqualsNoCase("\xC9", "\xE9"));  // Windows-1252 letters are compared as bytes
    EXPECT_TRUE(ContainsNoCase("Large FRIES", "fries"));
    EXPECT_TRUE(ContainsNoCase("Fries", ""));
    EXPECT_FALSE(ContainsNoCase("Fri", "fries"));
    EXPECT_FALSE(ContainsNoCase("", "x"));
    EXPECT_EQ(CompareNoCase("fries", "FRIES"), 0);
    EXPECT_EQ(CompareNoCase("Buns", "buns large"), -1);  // a start comes first
    EXPECT_EQ(CompareNoCase("Z", "a"), 1);
    EXPECT_EQ(CompareNoCase("_", "a"), -1);   // 0x5F before 0x61: letters fold to lower case
    EXPECT_EQ(CompareNoCase("\xE9", "f"), 1);  // bytes compare unsigned
}

}  // namespace
}  // namespace tolvane
