/*
 * Tests CsvField, SplitCsvFields and CsvLine, where a field counts only when a comma ends it. Text
 * after the last comma is therefore never a field. CsvLine puts a comma after every field, so its
 * output splits back into the same fields.
 */
#include "host/csv_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane {
namespace {

// Index n counts commas from the start, so 1 is the text between the first and second commas. A
// missing closing comma, an index past the last comma or a negative index each give an empty
// field.
TEST(CsvFieldsTest, FieldsAreTheTextsBeforeEachComma) {
    const struct {
        const char* line;
        int n;
        const char* field;
    } kCases[] = {
        {"Hamburger Buns,4711,", 0, "Hamburger Buns"},
        {"Hamburger Buns,4711,", 1, "4711"},
        {"Hamburger Buns,4711", 1, ""},  // no comma after it
        {"Hamburger Buns,4711,", 2, ""},
        {"no comma", 0, ""},
        {",,x,", 1, ""},
        {",,x,", 2, "x"},
        {"", 0, ""},
        {"a,b,", -1, ""},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(CsvField(c.line, c.n), c.field) << c.line << " #" << c.n;
    }
}

// At most the limit's count of fields comes back. "," yields one empty field, and "tail only"
// yields none.
TEST(CsvFieldsTest, SplitStopsAtTheLastCommaOrTheLimit) {
    using Fields = std::vector<std::string_view>;
    EXPECT_EQ(SplitCsvFields("a,,c,tail", 10), (Fields{"a", "", "c"}));
    EXPECT_EQ(SplitCsvFields("a,b,c,d,", 2), (Fields{"a", "b"}));
    EXPECT_EQ(SplitCsvFields("tail only", 5), Fields{});
    EXPECT_EQ(SplitCsvFields(",", 5), Fields{""});
}

TEST(CsvFieldsTest, LineEndsEveryFieldWithACommaAndReadsBack) {
    EXPECT_EQ(CsvLine(std::vector<std::string>{}), "");
    EXPECT_EQ(CsvLine(std::vector<std::string>{"", ""}), ",,");
    const std::vector<std::string> fields = {"ITEM", "", "Fries, large"};
    // A comma inside a field is written as it is, without quoting.
    EXPECT_EQ(CsvLine(fields), "ITEM,,Fries, large,");
    const std::vector<std::string_view> views = {"a", "b"};
    EXPECT_EQ(CsvLine(views), "a,b,");
    EXPECT_EQ(SplitCsvFields(CsvLine(views), 10), views);
}

}  // namespace
}  // namespace tolvane
