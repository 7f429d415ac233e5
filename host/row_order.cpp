/*
 * Keeps the order a table's rows are shown in as a list of row indexes, sorted by the column last
 * clicked. ClickColumn checks the whole column once to choose between text and number comparison,
 * works out the new direction from the previous click, then stable-sorts the existing index list.
 * Because that list is sorted again rather than rebuilt, rows that tie keep their order from the
 * previous click. A change in row count resets the order first.
 */
#include "host/row_order.h"

#include <algorithm>
#include <numeric>

#include "host/text.h"

namespace tolvane {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A whole number as a sign and its digits without leading zeros, so that values compare by
// length and then digit by digit, with no limit on their size. Zero has no digits and no sign.
struct WholeNumber {
    bool negative = false;
    std::string_view digits;
};

// Expects a text that IsWholeNumber accepts. For example, " -007 " gives negative and "7", while
// "+000" gives no digits and is not negative, so every zero compares equal.
WholeNumber SplitNumber(std::string_view text) {
    WholeNumber number;
    text = Trim(text);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        number.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    while (!text.empty() && text.front() == '0') {
        text.remove_prefix(1);
    }
    number.digits = text;
    if (number.digits.empty()) {
        number.negative = false;  // -0 is 0
    }
    return number;
}

// Without leading zeros, a longer digit string is the larger number, so "100" against "99" gives
// 1. Equal lengths compare byte by byte.
int CompareMagnitudes(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    int order = a.compare(b);
    return (order > 0) - (order < 0);
}

}  // namespace

bool IsWholeNumber(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

int CompareCellTexts(std::string_view a, std::string_view b) {
    return CompareNoCase(a, b);
}

int CompareCellNumbers(std::string_view a, std::string_view b) {
    bool blankA = Trim(a).empty();
    bool blankB = Trim(b).empty();
    if (blankA || blankB) {
        return blankA == blankB ? 0 : (blankA ? -1 : 1);
    }
    WholeNumber x = SplitNumber(a);
    WholeNumber y = SplitNumber(b);
    // For two negatives the magnitude order is reversed: -12 against -5 compares magnitudes "12"
    // and "5" as 1, which gives -1.
    if (x.negative != y.negative) {
        return x.negative ? -1 : 1;
    }
    int order = CompareMagnitudes(x.digits, y.digits);
    return x.negative ? -order : order;
}

CellKind ColumnCellKind(const std::vector<std::string_view>& cells) {
    bool anyNumber = false;
    // Stops at the first non-blank cell that is not a whole number. A column of only blanks is
    // kText.
    for (std::string_view text : cells) {
        if (IsWholeNumber(text)) {
            anyNumber = true;
        } else if (!Trim(text).empty()) {
            return CellKind::kText;
        }
    }
    return anyNumber ? CellKind::kNumber : CellKind::kText;
}

bool AscendingAfterClick(int column, CellKind kind, int sortedColumn, bool ascending) {
    return column == sortedColumn ? !ascending : kind == CellKind::kText;
}

void SortByCells(const std::vector<std::string_view>& cells, CellKind kind, bool ascending,
                 std::vector<std::size_t>* order) {
    const auto compare = kind == CellKind::kNumber ? &CompareCellNumbers : &CompareCellTexts;
    std::stable_sort(order->begin(), order->end(), [&](std::size_t a, std::size_t b) {
        // A tie returns false in both directions, so stable_sort keeps tied indexes in their
        // current order.
        int result = compare(cells[a], cells[b]);
        return ascending ? result < 0 : result > 0;
    });
}

void RowOrder::Reset(std::size_t count) {
    m_rows.resize(count);
    std::iota(m_rows.begin(), m_rows.end(), std::size_t{0});
    m_column = -1;
    m_ascending = true;
}

void RowOrder::ClickColumn(int column, const std::vector<std::string_view>& cells) {
    // When the size matches, the current order is kept and breaks ties in the new sort.
    if (cells.size() != m_rows.size()) {
        Reset(cells.size());  // a table of another size: its rows start in their own order
    }
    const CellKind kind = ColumnCellKind(cells);
    m_ascending = AscendingAfterClick(column, kind, m_column, m_ascending);
    m_column = column;
    SortByCells(cells, kind, m_ascending, &m_rows);
}

}  // namespace tolvane
