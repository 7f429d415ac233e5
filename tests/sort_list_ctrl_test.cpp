#include "controls/sort_list_ctrl.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "framework/headless_backend.h"
#include "host/row_order.h"
#include "res/control_ids.h"
#include "support/sheet_test_env.h"
#include "worksheet/work_sheet_dlg.h"

namespace tolvane {
namespace {

// A list with one column and the given texts in column 0.
void Fill(CSortListCtrl& list, const std::vector<std::string>& texts, int columns = 1) {
    for (int column = 0; column < columns; ++column) {
        list.AddColumn("C" + std::to_string(column), column);
    }
    for (int row = 0; row < static_cast<int>(texts.size()); ++row) {
        list.AddItem(row, 0, texts[row]);
    }
}

std::vector<std::string> Column0(const CSortListCtrl& list) {
    std::vector<std::string> texts;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        texts.push_back(list.GetItemText(row, 0));
    }
    return texts;
}

TEST(SortListCtrl, AddColumnIsHeadingWidthPlus15) {
    CSortListCtrl list;
    EXPECT_EQ(list.AddColumn("Mon  ", 0), 0);
    EXPECT_EQ(list.AddColumn("ItemDsc   ", 0), 0);
    EXPECT_EQ(list.GetColumnWidth(0), list.GetStringWidth("ItemDsc   ") + 15);
    EXPECT_EQ(list.GetColumnWidth(1), list.GetStringWidth("Mon  ") + 15);
    EXPECT_EQ(list.GetColumn(0).heading, "ItemDsc   ");
}

TEST(SortListCtrl, FitColumnWidensToTheTextPlus15AndNeverNarrows) {
    CSortListCtrl list;
    const int w = CSortListCtrl::kHeadlessCharWidth;
    list.InsertColumn(0, "Sold", LVCFMT_RIGHT, 40);
    list.FitColumnTo(0, "12");  // 2 * 7 + 15 = 29: the column stays
    EXPECT_EQ(list.GetColumnWidth(0), 40);
    list.FitColumnTo(0, "1234567");
    EXPECT_EQ(list.GetColumnWidth(0), 7 * w + 15);
    list.FitColumnTo(0, "");
    EXPECT_EQ(list.GetColumnWidth(0), 7 * w + 15);
    list.FitColumnTo(3, "no such column");  // nothing to widen
    EXPECT_EQ(list.GetColumnCount(), 1);
}

TEST(SortListCtrl, AddItemCreatesRowsAndSetsCells) {
    CSortListCtrl list;
    Fill(list, {}, 3);
    EXPECT_EQ(list.AddItem(0, 0, "first"), 0);
    EXPECT_EQ(list.AddItem(1, 0, "second"), 1);
    EXPECT_NE(list.AddItem(1, 2, "cell"), 0);
    EXPECT_EQ(list.AddItem(5, 1, "no such row"), 0);
    EXPECT_EQ(list.GetItemText(1, 2), "cell");
    EXPECT_EQ(list.GetItemText(1, 1), "");  // never written
    EXPECT_EQ(list.GetItemText(9, 0), "");  // no such row
    EXPECT_EQ(list.GetItemData(1), 1u);
}

TEST(SortListCtrl, CompareTextsFoldsOnlyAsciiLetters) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"Apple", "apple", 0}, {"ab", "abc", -1},  {"_", "a", -1},
        {"10", "9", -1},       {"B", "a", 1},      {"", "", 0},
        {"\xE9", "\xC9", 1},   {"ABC", "abd", -1}, {"z", "\x80", -1},
    };
    for (const Case& c : cases) {
        int order = CSortListCtrl::CompareTexts(c.a, c.b);
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " vs " << c.b;
    }
}

// Whatever was sorted before, a click on a column sorts numbers largest first and texts from
// A; only a second click on the same column reverses.
TEST(SortListCtrl, EachNewColumnSortsByItsKindAndASecondClickReverses) {
    CSortListCtrl list;
    Fill(list, {"b", "C", "a"}, 2);
    list.AddItem(0, 1, "2");
    list.AddItem(1, 1, "10");
    list.AddItem(2, 1, "3");

    struct Step {
        int column;
        bool ascending;
        std::vector<std::string> names;
    } steps[] = {
        {0, true, {"a", "b", "C"}},   // text: A to Z
        {0, false, {"C", "b", "a"}},  // again: reversed
        {1, false, {"C", "a", "b"}},  // numbers after a descending text sort: 10, 3, 2
        {1, true, {"b", "a", "C"}},   // again: 2, 3, 10
        {0, true, {"a", "b", "C"}},   // text after an ascending number sort: still A to Z
        {1, false, {"C", "a", "b"}},  // numbers after a text sort: still largest first
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("click " + std::to_string(i + 1));
        list.OnColumnClick(steps[i].column);
        EXPECT_EQ(list.SortColumn(), steps[i].column);
        EXPECT_EQ(list.SortAscending(), steps[i].ascending);
        EXPECT_EQ(Column0(list), steps[i].names);
    }
}

// A list filled afresh, or whose sorted column is gone, is in no column's order: the arrow
// goes, and the next click on that column is a first sort again.
TEST(SortListCtrl, RefillingTheListOrDroppingItsColumnEndsTheSort) {
    CSortListCtrl list;
    Fill(list, {"b", "a"}, 3);
    list.AddItem(0, 2, "1");
    list.AddItem(1, 2, "5");
    list.OnColumnClick(2);
    list.OnColumnClick(2);  // ascending now
    ASSERT_TRUE(list.SortAscending());

    list.DeleteColumn(0);  // the sort moves with its column
    EXPECT_EQ(list.SortColumn(), 1);
    list.DeleteColumn(1);
    EXPECT_EQ(list.SortColumn(), -1);

    list.OnColumnClick(0);
    ASSERT_EQ(list.SortColumn(), 0);
    list.DeleteAllItems();
    EXPECT_EQ(list.SortColumn(), -1);
    list.AddItem(0, 0, "x");
    list.AddItem(1, 0, "y");
    list.OnColumnClick(0);  // a first sort again, not a reversal
    EXPECT_TRUE(list.SortAscending());
    EXPECT_EQ(Column0(list), (std::vector<std::string>{"x", "y"}));
}

TEST(SortListCtrl, AColumnOfWholeNumbersSortsByValue) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        std::vector<std::string> firstClick;  // the order after one header click
    } cases[] = {
        {"numbers: largest first", {"57", "564", "51", "9", "10"}, {"564", "57", "51", "10", "9"}},
        {"blanks, signs and leading zeros count as the value; empty cells last",
         {" 12", "-3", "+7", "007", "", "0", "-0"},
         {" 12", "+7", "007", "0", "-0", "-3", ""}},
        {"more digits than any integer holds",
         {"99999999999999999999", "-99999999999999999999999", "100000000000000000000"},
         {"100000000000000000000", "99999999999999999999", "-99999999999999999999999"}},
        // Any other text in the column, and the whole column sorts as text, from A.
        {"a word among numbers", {"9", "10", "n/a"}, {"10", "9", "n/a"}},
        {"a decimal point", {"9", "1.5", "10"}, {"1.5", "10", "9"}},
        {"a sign alone", {"5", "-"}, {"-", "5"}},
        {"digits split by a blank", {"9", "1 0"}, {"1 0", "9"}},
        {"only blanks", {" ", "", "  "}, {"", " ", "  "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSortListCtrl list;
        Fill(list, c.texts);
        list.OnColumnClick(0);
        EXPECT_EQ(Column0(list), c.firstClick);
    }
}

TEST(SortListCtrl, CompareNumbersOrdersByValueWithBlankFirst) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"-0", "0", 0},     {"010", "10", 0},    {" 5 ", "+5", 0},  {"", " ", 0},
        {"", "-5", -1},     {"-10", "-9", -1},   {"-1", "0", -1},   {"9", "10", -1},
        {"123", "132", -1}, {"-123", "-132", 1}, {"\t8", "7\t", 1},
    };
    for (const Case& c : cases) {
        int order = CSortListCtrl::CompareNumbers(c.a, c.b);
        int reverse = CSortListCtrl::CompareNumbers(c.b, c.a);
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign) << c.b << " vs " << c.a;
    }
}

// The work sheet's Count column holds each item's place in the item list: a sheet of twelve
// items sorts by it as 11, 10, 9 ... and back, not as the texts 9, 8, ... 11, 10, 1, 0.
TEST(SortListCtrl, WorkSheetCountColumnSortsByValue) {
    SheetTestEnv env;
    ScopedHeadlessBackend ui;
    std::string items;
    for (int item = 0; item < 12; ++item) {
        items += "Item " + std::to_string(item) + "," + std::to_string(4700 + item) + ",\r\n";
    }
    env.drive.WriteFile(kItemListPath, items);
    CWorkSheetDlg sheet;
    ui->Open(sheet);
    ASSERT_EQ(sheet.m_lstSheet.GetItemCount(), 12);
    const int kCount = kSheetColumnCount - 1;
    ASSERT_EQ(sheet.m_lstSheet.GetColumn(kCount).heading, "Count");
    auto counts = [&] {
        std::vector<std::string> texts;
        for (int row = 0; row < sheet.m_lstSheet.GetItemCount(); ++row) {
            texts.push_back(sheet.GetSheetCell(row, kCount));
        }
        return texts;
    };

    ASSERT_TRUE(ClickHeader(sheet, sheet_ids::kList, kCount));
    EXPECT_EQ(counts(), (std::vector<std::string>{"11", "10", "9", "8", "7", "6", "5", "4", "3",
                                                  "2", "1", "0"}));
    EXPECT_EQ(sheet.GetSheetCell(0, 0), "Item 11");
    ASSERT_TRUE(ClickHeader(sheet, sheet_ids::kList, kCount));
    EXPECT_EQ(counts(), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                                  "10", "11"}));
}

TEST(SortListCtrl, ItemDataHoldsTheIndexBeforeTheSort) {
    CSortListCtrl list;
    Fill(list, {"c", "a", "b"});
    list.OnColumnClick(0);
    // a was row 1, b row 2, c row 0 just before the sort.
    EXPECT_EQ(list.GetItemData(0), 1u);
    EXPECT_EQ(list.GetItemData(1), 2u);
    EXPECT_EQ(list.GetItemData(2), 0u);
}

TEST(SortListCtrl, EqualTextsKeepTheirOrderAndEmptyListSorts) {
    CSortListCtrl list;
    Fill(list, {"abc", "x", "ABC", "Abc"});
    list.OnColumnClick(0);
    EXPECT_EQ(Column0(list), (std::vector<std::string>{"abc", "ABC", "Abc", "x"}));

    CSortListCtrl empty;
    empty.AddColumn("C", 0);
    empty.OnColumnClick(0);
    EXPECT_EQ(empty.GetItemCount(), 0);
}

// A table's row order sorted by clicks (host/row_order.h) is the order the list sorts its own
// rows in for the same clicks: the same kinds, directions and ties, click after click. The
// tables are random, of cells that test every rule: numbers of every length and sign, leading
// zeros and blanks around them, blank cells, words that differ only in case, and columns where
// a single word turns a column of numbers into a column of text.
TEST(SortListCtrl, ARowOrderSortsATableAsTheListSortsItsRows) {
    const std::vector<std::string> kNumberCells = {
        "",   " ",  "0", "-0", "7", "007", "+7", "-7", "12", " 12 ", "99999999999999999999",
        "-3", "100"};
    const std::vector<std::string> kTextCells = {"",   "abc", "ABC", "Abd",   "b",
                                                 "B ", "7",   "x-1", "Fries", "fries"};
    std::mt19937 random(20091207);
    auto pick = [&random](const std::vector<std::string>& cells) {
        return cells[random() % cells.size()];
    };
    for (int table = 0; table < 200; ++table) {
        SCOPED_TRACE(table);
        const int columns = 4;
        const int rows = static_cast<int>(random() % 40);
        std::vector<std::vector<std::string>> cells(rows);
        for (auto& row : cells) {
            for (int column = 0; column < columns; ++column) {
                // Columns 0 and 1 hold numbers (column 1 now and then a word), 2 and 3 words.
                const bool word = column >= 2 || (column == 1 && random() % 8 == 0);
                row.push_back(pick(word ? kTextCells : kNumberCells));
            }
        }
        CSortListCtrl list;
        Fill(list, {}, columns);
        for (int row = 0; row < rows; ++row) {
            list.AddItem(row, 0, cells[row][0]);
            for (int column = 1; column < columns; ++column) {
                list.SetItemText(row, column, cells[row][column]);
            }
        }
        RowOrder order;
        order.Reset(cells.size());
        for (int click = 0; click < 6; ++click) {
            const int column = static_cast<int>(random() % columns);
            list.OnColumnClick(column);
            std::vector<std::string_view> columnCells;
            for (const auto& row : cells) {
                columnCells.push_back(row[column]);
            }
            const std::vector<std::size_t> before = order.Rows();
            order.ClickColumn(column, columnCells);
            // Each pair of neighbours in order by the column's kind, and a tie in the order it
            // had before the click.
            const CellKind kind = ColumnCellKind(columnCells);
            std::vector<int> positionBefore(cells.size());
            for (int at = 0; at < rows; ++at) {
                positionBefore[before[at]] = at;
            }
            for (int at = 1; at < rows; ++at) {
                const std::size_t a = order.Rows()[at - 1];
                const std::size_t b = order.Rows()[at];
                int compared = kind == CellKind::kNumber
                                   ? CompareCellNumbers(columnCells[a], columnCells[b])
                                   : CompareCellTexts(columnCells[a], columnCells[b]);
                ASSERT_TRUE(order.SortAscending() ? compared <= 0 : compared >= 0) << at;
                if (compared == 0) {
                    ASSERT_LT(positionBefore[a], positionBefore[b]) << at;
                }
            }
            ASSERT_EQ(order.SortColumn(), list.SortColumn());
            ASSERT_EQ(order.SortAscending(), list.SortAscending());
            for (int row = 0; row < rows; ++row) {
                for (int c = 0; c < columns; ++c) {
                    ASSERT_EQ(cells[order.Rows()[row]][c], list.GetItemText(row, c))
                        << "click " << click << " on column " << column << ", row " << row;
                }
            }
        }
    }
}

// A list whose owner keeps the rows: a heading click goes to the owner and leaves the rows as
// they are; the arrow is what the owner says it is; without the owner the list sorts again.
TEST(SortListCtrl, ASortHandlerTakesTheClickAndSetsTheArrow) {
    CSortListCtrl list;
    Fill(list, {"c", "a", "b"});
    std::vector<int> clicked;
    list.SetSortHandler([&clicked](int column) { clicked.push_back(column); });
    list.OnColumnClick(0);
    EXPECT_EQ(clicked, std::vector<int>{0});
    EXPECT_EQ(Column0(list), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(list.SortColumn(), -1);

    // The owner's order by item data (each row's index in the owner's table): the rows move
    // with their cells and their selection; an order that is no arrangement of the rows
    // changes nothing.
    list.SetSelectedByUser(0, true);  // "c", item data 0
    for (const std::vector<std::size_t>& wrong :
         {std::vector<std::size_t>{0, 1}, {0, 1, 1}, {0, 1, 3}, {2, 2, 0}}) {
        EXPECT_FALSE(list.ShowInOrder(wrong, 0, true));
        EXPECT_EQ(Column0(list), (std::vector<std::string>{"c", "a", "b"}));
        EXPECT_EQ(list.SortColumn(), -1);
    }
    ASSERT_TRUE(list.ShowInOrder({1, 2, 0}, 0, false));
    EXPECT_EQ(Column0(list), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(list.IsSelected(2));
    EXPECT_FALSE(list.IsSelected(0));
    EXPECT_EQ(list.GetItemData(0), 1u);
    EXPECT_EQ(list.SortColumn(), 0);
    EXPECT_FALSE(list.SortAscending());
    ASSERT_TRUE(list.ShowInOrder({0, 1, 2}, 0, false));
    EXPECT_EQ(Column0(list), (std::vector<std::string>{"c", "a", "b"}));
    list.SetSortIndicator(0, false);
    EXPECT_EQ(list.SortColumn(), 0);
    EXPECT_FALSE(list.SortAscending());

    list.SetSortHandler({});
    list.OnColumnClick(0);  // the same column as the arrow: the order turns to A-Z
    EXPECT_EQ(Column0(list), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(clicked.size(), 1u);
}

TEST(SortListCtrl, SelectItemClearsOnlyItsOwnPreviousRow) {
    CSortListCtrl list;
    Fill(list, {"0", "1", "2", "3", "4", "5"});
    list.SetSelectedByUser(1, true);
    list.SelectItem(3);
    list.SelectItem(5);
    EXPECT_FALSE(list.IsSelected(3));
    EXPECT_TRUE(list.IsSelected(5));
    EXPECT_TRUE(list.IsSelected(1));
    EXPECT_EQ(list.GetNextSelected(-1), 1);
    EXPECT_EQ(list.GetNextSelected(1), 5);
    EXPECT_EQ(list.GetNextSelected(5), -1);
}

TEST(SortListCtrl, TextBackgroundStandsOutWhenFaceAndWindowCoincide) {
    struct Case {
        COLORREF textBk, face, window, expected;
    } cases[] = {
        {CLR_DEFAULT, 0x00FFFFFF, 0x00FFFFFF, 0x00C0C0C0},
        {CLR_DEFAULT, 0x00C0C0C0, 0x00C0C0C0, 0x00FFFFFF},
        {CLR_DEFAULT, 0x00535353, 0x00535353, 0x00000000},
        {CLR_NONE, 0x00202020, 0x00202020, 0x00535353},
        {CLR_DEFAULT, 0x00F0F0F0, 0x00FFFFFF, CLR_DEFAULT},  // colours differ: unchanged
        {0x00123456, 0x00FFFFFF, 0x00FFFFFF, 0x00123456},    // a real colour stays
    };
    for (const Case& c : cases) {
        CSortListCtrl list;
        list.SetTextBkColor(c.textBk);
        list.PreSubclassWindow(c.face, c.window);
        EXPECT_EQ(list.GetTextBkColor(), c.expected) << std::hex << c.face;
    }
}

}  // namespace
}  // namespace tolvane
