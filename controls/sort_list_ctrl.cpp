/*
 * Keeps a list control's columns and rows in memory and reports each change through Announce,
 * which drops notices while redraw is off. Each row holds its cells, a selected flag and 32-bit
 * item data. A column click either goes to an owner's handler, which can pass back an order
 * through ShowInOrder keyed by item data, or is sorted in place by OnColumnClick, which rewrites
 * the item data. m_nSortColumn and m_bSortAscending record the arrow shown.
 */
#include "controls/sort_list_ctrl.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "framework/backend.h"
#include "host/row_order.h"

namespace tolvane {
namespace {

// Lets the text getters return a reference even for a cell that does not exist.
const std::string kEmpty;

// A row may have fewer cells than there are columns; a missing cell reads as empty.
const std::string& CellText(const std::vector<std::string>& cells, int column) {
    return column < static_cast<int>(cells.size()) ? cells[column] : kEmpty;
}

}  // namespace

CSortListCtrl::CSortListCtrl() = default;

// Width is the heading's measured width plus kCellMargin. Without LVCF_SUBITEM the subitem is the
// column index, without LVCF_FMT the column is left-aligned, and without LVCF_WIDTH its width is
// 0.
int CSortListCtrl::AddColumn(std::string_view heading, int column, int subItem, unsigned mask,
                             int format) {
    int width = GetStringWidth(heading) + kCellMargin;
    int sub = (mask & LVCF_SUBITEM) != 0 ? subItem : column;
    return InsertColumn(column, heading, (mask & LVCF_FMT) != 0 ? format : LVCFMT_LEFT,
                        (mask & LVCF_WIDTH) != 0 ? width : 0, sub);
}

int CSortListCtrl::InsertColumn(int column, std::string_view heading, int format, int width,
                                int subItem) {
    if (column < 0) {
        return -1;
    }
    // A position past the end appends: asking for 9 with 3 columns inserts at 3 and returns 3.
    int at = std::min(column, GetColumnCount());
    Column entry{std::string(heading), format, std::max(width, 0), subItem < 0 ? at : subItem};
    m_columns.insert(m_columns.begin() + at, std::move(entry));
    // Only rows whose cells reach that position get an empty cell shifted in; shorter rows still
    // line up because missing trailing cells read as empty.
    for (Row& row : m_rows) {
        if (static_cast<int>(row.cells.size()) > at) {
            row.cells.insert(row.cells.begin() + at, std::string());
        }
    }
    Announce(ControlChange::kListColumns);
    return at;
}

bool CSortListCtrl::DeleteColumn(int column) {
    if (column < 0 || column >= GetColumnCount()) {
        return false;
    }
    m_columns.erase(m_columns.begin() + column);
    // The sort follows its column; without it the rows are no longer in any column's order.
    if (column == m_nSortColumn) {
        m_nSortColumn = -1;
    } else if (column < m_nSortColumn) {
        --m_nSortColumn;
    }
    for (Row& row : m_rows) {
        if (static_cast<int>(row.cells.size()) > column) {
            row.cells.erase(row.cells.begin() + column);
        }
    }
    Announce(ControlChange::kListColumns);
    return true;
}

int CSortListCtrl::GetColumnWidth(int column) const {
    if (column < 0 || column >= GetColumnCount()) {
        return 0;
    }
    return m_columns[column].width;
}

bool CSortListCtrl::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= GetColumnCount()) {
        return false;
    }
    m_columns[column].width = std::max(width, 0);
    Announce(ControlChange::kListColumnWidth, -1, column);
    return true;
}

int CSortListCtrl::GetStringWidth(std::string_view text) const {
    // Without a measuring object each character counts kHeadlessCharWidth, so widths still grow
    // with the text.
    if (m_pMeasure != nullptr) {
        return m_pMeasure->Width(text);
    }
    return static_cast<int>(text.size()) * kHeadlessCharWidth;
}

// Only widens: a column already wider than the text keeps its width.
void CSortListCtrl::FitColumnTo(int column, std::string_view text) {
    const int width = GetStringWidth(text) + kCellMargin;
    if (width > GetColumnWidth(column)) {
        SetColumnWidth(column, width);
    }
}

// Subitem 0 inserts a row whose item data is the requested row number, not the index it lands at;
// any other subitem sets a cell of an existing row and returns 1 on success, 0 otherwise.
int CSortListCtrl::AddItem(int row, int subItem, std::string_view text) {
    if (subItem == 0) {
        int index = InsertItem(row, text);
        if (index >= 0) {
            m_rows[index].data = static_cast<std::uint32_t>(row);
        }
        return index;
    }
    return SetItemText(row, subItem, text) ? 1 : 0;
}

int CSortListCtrl::InsertItem(int row, std::string_view text) {
    if (row < 0) {
        return -1;
    }
    int at = std::min(row, GetItemCount());
    Row entry;
    entry.cells.emplace_back(text);
    m_rows.insert(m_rows.begin() + at, std::move(entry));
    Announce(ControlChange::kListRowInserted, at);
    return at;
}

bool CSortListCtrl::SetItemText(int row, int column, std::string_view text) {
    // Column 0 is accepted even with no columns defined; setting column 4 of a one-cell row pads
    // cells 1 to 3 with empty text.
    if (row < 0 || row >= GetItemCount() || column < 0 || column >= std::max(GetColumnCount(), 1)) {
        return false;
    }
    std::vector<std::string>& cells = m_rows[row].cells;
    if (static_cast<int>(cells.size()) <= column) {
        cells.resize(column + 1);
    }
    cells[column].assign(text);
    Announce(ControlChange::kListCell, row, column);
    return true;
}

const std::string& CSortListCtrl::GetItemText(int row, int column) const {
    if (row < 0 || row >= GetItemCount() || column < 0) {
        return kEmpty;
    }
    const std::vector<std::string>& cells = m_rows[row].cells;
    return column < static_cast<int>(cells.size()) ? cells[column] : kEmpty;
}

bool CSortListCtrl::DeleteAllItems() {
    m_rows.clear();
    // Rows put in afresh come in their own order: no column's arrow stands over them.
    m_nSortColumn = -1;
    Announce(ControlChange::kListReset);
    return true;
}

std::uint32_t CSortListCtrl::GetItemData(int row) const {
    return (row >= 0 && row < GetItemCount()) ? m_rows[row].data : 0;
}

bool CSortListCtrl::SetItemData(int row, std::uint32_t data) {
    if (row < 0 || row >= GetItemCount()) {
        return false;
    }
    m_rows[row].data = data;
    return true;
}

// Tracks one row: the previously tracked row is cleared and announced first, while other rows the
// user selected stay selected. A row out of range is still recorded but selects nothing.
void CSortListCtrl::SelectItem(int row) {
    if (m_nSelectedItem >= 0 && m_nSelectedItem < GetItemCount()) {
        m_rows[m_nSelectedItem].selected = false;
        Announce(ControlChange::kListSelection, m_nSelectedItem);
    }
    m_nSelectedItem = row;
    if (row >= 0 && row < GetItemCount()) {
        m_rows[row].selected = true;
        Announce(ControlChange::kListSelection, row);
    }
}

// Clears and announces every other selected row, then asks the view to scroll the row into sight;
// a row already selected is not announced again.
void CSortListCtrl::SelectOnly(int row) {
    for (int other = 0; other < GetItemCount(); ++other) {
        if (other != row && m_rows[other].selected) {
            m_rows[other].selected = false;
            Announce(ControlChange::kListSelection, other);
        }
    }
    m_nSelectedItem = row;
    if (row >= 0 && row < GetItemCount()) {
        if (!m_rows[row].selected) {
            m_rows[row].selected = true;
            Announce(ControlChange::kListSelection, row);
        }
        Announce(ControlChange::kListEnsureVisible, row);
    }
}

// An `after` of -1 starts the search at row 0.
int CSortListCtrl::GetNextSelected(int after) const {
    for (int row = std::max(after + 1, 0); row < GetItemCount(); ++row) {
        if (m_rows[row].selected) {
            return row;
        }
    }
    return -1;
}

bool CSortListCtrl::IsSelected(int row) const {
    return row >= 0 && row < GetItemCount() && m_rows[row].selected;
}

// Announces only a real change of state.
void CSortListCtrl::SetSelectedByUser(int row, bool selected) {
    if (row >= 0 && row < GetItemCount() && m_rows[row].selected != selected) {
        m_rows[row].selected = selected;
        Announce(ControlChange::kListSelection, row);
    }
}

void CSortListCtrl::SetExtendedStyle(std::uint32_t style) {
    m_nExtendedStyle = style;
    Announce(ControlChange::kListReset);
}

void CSortListCtrl::SetFrozenColumns(int count) {
    m_nFrozenColumns = std::max(count, 0);
    Announce(ControlChange::kListReset);
}

void CSortListCtrl::SetAltRowBkColor(COLORREF color) {
    m_clrAltRowBk = color;
    Announce(ControlChange::kListReset);
}

void CSortListCtrl::SetAltRowTextColor(COLORREF color) {
    m_clrAltRowText = color;
    Announce(ControlChange::kListReset);
}

void CSortListCtrl::SetTextBkColor(COLORREF color) {
    m_clrTextBk = color;
    Announce(ControlChange::kListReset);
}

// Acts only while no text background was chosen and the button face equals the window colour. A
// face whose channels sum to over 382, about half of 3 × 255, gets 0x00FFFFFF, or 0x00C0C0C0 if
// the face is that already; a darker face gets 0x00535353, or black if the face is that already.
// Example: face 0x00F0F0F0 sums to 720, so the background becomes 0x00FFFFFF.
void CSortListCtrl::PreSubclassWindow(COLORREF buttonFace, COLORREF window) {
    if (m_clrTextBk != CLR_NONE && m_clrTextBk != CLR_DEFAULT) {
        return;
    }
    if (buttonFace != window) {
        return;
    }
    int sum = RedOf(buttonFace) + GreenOf(buttonFace) + BlueOf(buttonFace);
    if (sum > 382) {
        SetTextBkColor(buttonFace == 0x00FFFFFF ? 0x00C0C0C0 : 0x00FFFFFF);
    } else {
        SetTextBkColor(buttonFace == 0x00535353 ? 0x00000000 : 0x00535353);
    }
}

void CSortListCtrl::PreSubclassWindow() {
    PreSubclassWindow(CurrentBackend().GetSysColor(COLOR_BTNFACE),
                      CurrentBackend().GetSysColor(COLOR_WINDOW));
}

int CSortListCtrl::CompareTexts(std::string_view a, std::string_view b) {
    return CompareCellTexts(a, b);
}

bool CSortListCtrl::IsWholeNumber(std::string_view text) {
    return tolvane::IsWholeNumber(text);
}

int CSortListCtrl::CompareNumbers(std::string_view a, std::string_view b) {
    return CompareCellNumbers(a, b);
}

// The views point into the rows' own strings and hold only until rows are changed or moved;
// OnColumnClick finishes sorting with them before moving any row.
std::vector<std::string_view> CSortListCtrl::ColumnCells(int column) const {
    std::vector<std::string_view> cells;
    cells.reserve(m_rows.size());
    for (const Row& row : m_rows) {
        cells.push_back(CellText(row.cells, column));
    }
    return cells;
}

CSortListCtrl::SortKind CSortListCtrl::ColumnSortKind(int column) const {
    return ColumnCellKind(ColumnCells(column));
}

void CSortListCtrl::SetSortHandler(std::function<void(int column)> handler) {
    m_sortHandler = std::move(handler);
}

// `order` lists item data values, not display positions: the row whose data is order[k] goes to
// position k. Nothing changes unless both the rows' data and the order are permutations of 0 to
// count-1.
bool CSortListCtrl::ShowInOrder(const std::vector<std::size_t>& order, int sortColumn,
                                bool ascending) {
    const std::size_t count = m_rows.size();
    if (order.size() != count) {
        return false;
    }
    // Where each item data stands now; every one must be a row of the owner's table, once.
    std::vector<std::size_t> at(count, count);
    // at[d] == count marks data d as not yet seen. Example: data {2,0,1} gives at = {1,2,0}; an
    // order {1,2,0} then moves display rows 2, 0, 1 into positions 0, 1, 2.
    for (std::size_t row = 0; row < count; ++row) {
        const std::size_t data = m_rows[row].data;
        if (data >= count || at[data] != count) {
            return false;
        }
        at[data] = row;
    }
    std::vector<bool> named(count, false);
    for (std::size_t index : order) {
        if (index >= count || named[index]) {
            return false;
        }
        named[index] = true;
    }
    std::vector<Row> arranged;
    arranged.reserve(count);
    for (std::size_t index : order) {
        arranged.push_back(std::move(m_rows[at[index]]));
    }
    m_rows = std::move(arranged);
    // The rows' data are kept, so they still index the owner's table; the arrow shows what the
    // caller says.
    m_nSortColumn = sortColumn;
    m_bSortAscending = ascending;
    Announce(ControlChange::kListReset);
    return true;
}

// Only moves the arrow; no row moves.
void CSortListCtrl::SetSortIndicator(int column, bool ascending) {
    m_nSortColumn = column;
    m_bSortAscending = ascending;
    Announce(ControlChange::kListReset);
}

// With a handler installed, the click goes wholly to it and the control changes nothing itself.
// Otherwise the column's cell kind and the previous sort column and direction decide the new
// direction.
void CSortListCtrl::OnColumnClick(int column) {
    if (m_sortHandler) {
        m_sortHandler(column);
        return;
    }
    const std::vector<std::string_view> cells = ColumnCells(column);
    const SortKind kind = ColumnCellKind(cells);
    m_bSortAscending = AscendingAfterClick(column, kind, m_nSortColumn, m_bSortAscending);
    m_nSortColumn = column;
    std::vector<std::size_t> order(m_rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    SortByCells(cells, kind, m_bSortAscending, &order);
    // Each row's item data becomes the display index it had just before the sort.
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    for (std::size_t index : order) {
        sorted.push_back(std::move(m_rows[index]));
        // Any data set earlier through AddItem or SetItemData is replaced here.
        sorted.back().data = static_cast<std::uint32_t>(index);
    }
    m_rows = std::move(sorted);
    Announce(ControlChange::kListReset);
}

// Turning redraw back on sends one full reset in place of the notices dropped while it was off.
void CSortListCtrl::SetRedraw(bool redraw) {
    m_bRedraw = redraw;
    if (redraw) {
        Announce(ControlChange::kListReset);
    }
}

// Every change notice passes through here; while redraw is off it is dropped, not queued.
void CSortListCtrl::Announce(ControlChange change, int row, int column) {
    if (m_bRedraw) {
        Notify(change, row, column);
    }
}

}  // namespace tolvane
