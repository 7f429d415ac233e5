#pragma once
// The order a report list shows a table's rows in once a person has clicked column headings. A
// click on a heading sorts the rows by that column: a column of whole numbers by value, the
// largest first, any other column by its texts from A; a second click on the same heading
// reverses the order. Rows that compare equal keep the order they had before the click, so a
// sort by one column and then another keeps the first within the second.
//
// The table itself stays as it is: RowOrder is a view over it, so that what the list shows and
// what is written from the table come out in the same order.
#include <cstddef>
#include <string_view>
#include <vector>

namespace tolvane {

// How a column's cells compare: kNumber when every cell that is not blank holds a whole number
// and at least one does, kText otherwise (an empty column, or any other text). The whole column
// decides, not each pair of cells: a comparison that took two numbers by value and a number and
// a word by text would order no list consistently.
enum class CellKind { kText, kNumber };
CellKind ColumnCellKind(const std::vector<std::string_view>& cells);

// Blanks, an optional sign, one or more digits, blanks.
bool IsWholeNumber(std::string_view text);
// Case-insensitive byte comparison of two cell texts (only A-Z fold to a-z): negative, zero or
// positive.
int CompareCellTexts(std::string_view a, std::string_view b);
// Compares two cells of a number column by value, however many digits they have; a blank cell
// sorts before every number. Both texts must be blank or whole numbers.
int CompareCellNumbers(std::string_view a, std::string_view b);

// The direction of the sort after a click on the heading of `column`, of kind `kind`, when the
// rows were sorted by `sortedColumn` (-1: by none) in the direction `ascending`: the same
// column turns round; another one puts the largest number on top (the recap's Sold, the sheet's
// counts: where a manager looks for the best seller) and runs texts from A.
bool AscendingAfterClick(int column, CellKind kind, int sortedColumn, bool ascending);

// Sorts `order` (indexes into `cells`) by the cells they point at, of kind `kind`, in the
// direction given; indexes whose cells compare equal keep their order.
void SortByCells(const std::vector<std::string_view>& cells, CellKind kind, bool ascending,
                 std::vector<std::size_t>* order);

class RowOrder {
  public:
    // `count` rows in the table's own order, sorted by no column.
    void Reset(std::size_t count);
    // A click on the heading of `column`, whose cells are `cells`, one per row of the table in
    // the table's own order (not the order shown).
    void ClickColumn(int column, const std::vector<std::string_view>& cells);

    // The table's rows in the order shown, as indexes into the table.
    const std::vector<std::size_t>& Rows() const { return m_rows; }
    // The column the rows are sorted by, -1 before the first click, and its direction.
    int SortColumn() const { return m_column; }
    bool SortAscending() const { return m_ascending; }

  private:
    std::vector<std::size_t> m_rows;
    int m_column = -1;
    bool m_ascending = true;
};

}  // namespace tolvane
