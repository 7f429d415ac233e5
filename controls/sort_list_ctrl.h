#pragma once
// The report list of both report windows: a grid of text cells in report view. A click on a
// column header sorts the rows by that column (a second click on the same header reverses the
// order): a column of whole numbers by their values, any other column by its texts; odd display
// rows are drawn in their own colour pair; the item text background is
// chosen to stand out from the dialog when the system's window and button-face colours coincide.
//
// This class is the list's data and behaviour. A backend shows it (a Qt table view) or only
// keeps it (tests); it learns of every change through the observer.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/list_control.h"
#include "host/row_order.h"

namespace tolvane {

// Column mask flags: which members of a column description are given.
inline constexpr unsigned LVCF_FMT = 0x1;
inline constexpr unsigned LVCF_WIDTH = 0x2;
inline constexpr unsigned LVCF_TEXT = 0x4;
inline constexpr unsigned LVCF_SUBITEM = 0x8;

class CSortListCtrl : public ListControl {
  public:
    CSortListCtrl();

    // Inserts a column at `column` whose width is the heading's pixel width plus 15. `subItem`
    // is used only when `mask` has LVCF_SUBITEM; -1 there stands for the column index.
    // Returns the index of the new column, -1 on failure.
    int AddColumn(std::string_view heading, int column, int subItem = -1,
                  unsigned mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM,
                  int format = LVCFMT_LEFT);
    // Inserts a column with a given width in pixels. Returns its index, -1 on failure.
    int InsertColumn(int column, std::string_view heading, int format, int width, int subItem = -1);
    bool DeleteColumn(int column);
    int GetColumnCount() const override { return static_cast<int>(m_columns.size()); }
    const Column& GetColumn(int column) const override { return m_columns.at(column); }
    int GetColumnWidth(int column) const override;
    bool SetColumnWidth(int column, int width);
    // Pixel width of a text in the list's font.
    int GetStringWidth(std::string_view text) const;
    // The room a column leaves around its widest text: with less, a text as wide as its column
    // is drawn cut ("Hamburger Bu..."), and two items that begin alike cannot be told apart.
    static constexpr int kCellMargin = 15;
    // Widens `column` to the width of `text` plus kCellMargin when it is narrower than that;
    // never narrows it.
    void FitColumnTo(int column, std::string_view text);

    // Sub-item 0 inserts a new row at `row` (appended when beyond the end) with the text in its
    // first column and `row` as its item data, and returns the new row's index or -1. Any other
    // sub-item sets that cell of an existing row and returns nonzero on success.
    int AddItem(int row, int subItem, std::string_view text);
    int InsertItem(int row, std::string_view text);
    bool SetItemText(int row, int column, std::string_view text);
    // The cell's text; empty for a cell never written or a row or column that does not exist.
    const std::string& GetItemText(int row, int column) const override;
    int GetItemCount() const override { return static_cast<int>(m_rows.size()); }
    bool DeleteAllItems();
    std::uint32_t GetItemData(int row) const;
    bool SetItemData(int row, std::uint32_t data);

    // Selects `row`, first clearing the row selected by the previous SelectItem. Rows that the
    // person selected by a click stay selected.
    void SelectItem(int row);
    // Makes `row` the one selected row, whatever was selected before (by SelectItem or by the
    // person), and scrolls the list so that it is in view. -1 leaves no row selected.
    void SelectOnly(int row);
    // The next selected row after `after` (-1 = from the first row), or -1.
    int GetNextSelected(int after) const;
    bool IsSelected(int row) const override;
    // A person's click changed the selected state of a row (backends call this).
    void SetSelectedByUser(int row, bool selected) override;

    void SetExtendedStyle(std::uint32_t style);
    std::uint32_t GetExtendedStyle() const override { return m_nExtendedStyle; }
    void SetAltRowBkColor(COLORREF color);
    void SetAltRowTextColor(COLORREF color);
    COLORREF AltRowBkColor() const override { return m_clrAltRowBk; }
    COLORREF AltRowTextColor() const override { return m_clrAltRowText; }
    void SetTextBkColor(COLORREF color);
    COLORREF GetTextBkColor() const override { return m_clrTextBk; }

    // Chooses the item text background when the list binds to its dialog: when the list has no
    // text background of its own and the system's button-face and window colours are equal, a
    // colour that stands out from both (light faces get white or silver, dark ones grey or black).
    void PreSubclassWindow(COLORREF buttonFace, COLORREF window);
    // Binding to its dialog makes that choice from the current backend's system colours.
    void PreSubclassWindow() override;

    // Header click: sorts by `column` (host/row_order.h). A click on a column not sorted by
    // runs numbers from the largest down and texts from A up; a repeated click on the same
    // column reverses the order. Emptying the list or deleting the sorted column ends the sort
    // (SortColumn() is -1). With a sort handler the click goes to it instead.
    void OnColumnClick(int column) override;
    int SortColumn() const override { return m_nSortColumn; }
    bool SortAscending() const override { return m_bSortAscending; }
    // A list that shows a table its owner keeps, in an order the owner keeps over it: a click
    // on a heading goes to `handler`, which sorts its own order and shows the rows in it
    // (ShowInOrder). An empty handler gives the sorting back to the list.
    void SetSortHandler(std::function<void(int column)> handler);
    // Shows the rows in the owner's order: display row i becomes the row whose item data is
    // order[i], its cells and selection with it, and the arrow stands over `sortColumn` (-1:
    // none) in this direction. False, and nothing changes, unless `order` names each row's
    // item data once.
    bool ShowInOrder(const std::vector<std::size_t>& order, int sortColumn, bool ascending);
    // The arrow alone: the rows as shown are sorted by `column` (-1: by none).
    void SetSortIndicator(int column, bool ascending);

    // How a column's cells compare (host/row_order.h's CellKind).
    using SortKind = CellKind;
    SortKind ColumnSortKind(int column) const;
    // The comparisons of host/row_order.h, under the names the list has always had.
    static bool IsWholeNumber(std::string_view text);
    static int CompareTexts(std::string_view a, std::string_view b);
    static int CompareNumbers(std::string_view a, std::string_view b);

    // The first `count` columns name a row (an item's product, PLU and description): a backend
    // keeps them in view while the other columns scroll sideways.
    void SetFrozenColumns(int count);
    int FrozenColumns() const override { return m_nFrozenColumns; }

    // While redraw is off, changes are not announced one by one; turning it on again announces
    // one reset. Used to fill large tables at once.
    void SetRedraw(bool redraw);

    // The measure of the list's font; without one, every character is kHeadlessCharWidth wide.
    void SetTextMeasure(const TextMeasure* measure) override { m_pMeasure = measure; }
    static constexpr int kHeadlessCharWidth = 7;

  private:
    struct Row {
        std::vector<std::string> cells;
        std::uint32_t data = 0;
        bool selected = false;
    };

    void Announce(ControlChange change, int row = -1, int column = -1);
    // The cells of `column` in the rows' present order.
    std::vector<std::string_view> ColumnCells(int column) const;

    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    int m_nSortColumn = -1;
    // Set by a sort on a new column from its kind; a repeated click on the same column turns it.
    bool m_bSortAscending = true;
    int m_nSelectedItem = -1;
    COLORREF m_clrAltRowBk = 0x00FFFFFF;
    COLORREF m_clrAltRowText = 0x00000000;
    COLORREF m_clrTextBk = CLR_DEFAULT;
    std::uint32_t m_nExtendedStyle = 0;
    int m_nFrozenColumns = 0;
    bool m_bRedraw = true;
    const TextMeasure* m_pMeasure = nullptr;
    std::function<void(int column)> m_sortHandler;
};

}  // namespace tolvane
