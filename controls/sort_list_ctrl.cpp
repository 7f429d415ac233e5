#include "controls/sort_list_ctrl.h"

#include <algorithm>

#include "framework/backend.h"
#include "host/text.h"

namespace tolvane {
namespace {

const std::string kEmpty;


bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A whole number as a sign and its digits without leading zeros, so that values compare by
// length and then digit by digit, with no limit on their size. Zero has no digits and no sign.
struct WholeNumber {
    bool negative = false;
    std::string_view digits;
};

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

int CompareMagnitudes(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    int order = a.compare(b);
    return (order > 0) - (order < 0);
}

const std::string& CellText(const std::vector<std::string>& cells, int column) {
    return column < static_cast<int>(cells.size()) ? cells[column] : kEmpty;
}

}  // namespace

CSortListCtrl::CSortListCtrl() = default;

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
    int at = std::min(column, GetColumnCount());
    Column entry{std::string(heading), format, std::max(width, 0), subItem < 0 ? at : subItem};
    m_columns.insert(m_columns.begin() + at, std::move(entry));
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
    if (m_pMeasure != nullptr) {
        return m_pMeasure->Width(text);
    }
    return static_cast<int>(text.size()) * kHeadlessCharWidth;
}

void CSortListCtrl::FitColumnTo(int column, std::string_view text) {
    const int width = GetStringWidth(text) + kCellMargin;
    if (width > GetColumnWidth(column)) {
        SetColumnWidth(column, width);
    }
}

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
    return CompareNoCase(a, b);
}

bool CSortListCtrl::IsWholeNumber(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

int CSortListCtrl::CompareNumbers(std::string_view a, std::string_view b) {
    bool blankA = Trim(a).empty();
    bool blankB = Trim(b).empty();
    if (blankA || blankB) {
        return blankA == blankB ? 0 : (blankA ? -1 : 1);
    }
    WholeNumber x = SplitNumber(a);
    WholeNumber y = SplitNumber(b);
    if (x.negative != y.negative) {
        return x.negative ? -1 : 1;
    }
    int order = CompareMagnitudes(x.digits, y.digits);
    return x.negative ? -order : order;
}

CSortListCtrl::SortKind CSortListCtrl::ColumnSortKind(int column) const {
    // The whole column decides, not each pair of cells: a comparison that took two numbers by
    // value and a number and a word by text would order no list consistently.
    bool anyNumber = false;
    for (const Row& row : m_rows) {
        const std::string& text = CellText(row.cells, column);
        if (IsWholeNumber(text)) {
            anyNumber = true;
        } else if (!Trim(text).empty()) {
            return SortKind::kText;
        }
    }
    return anyNumber ? SortKind::kNumber : SortKind::kText;
}

void CSortListCtrl::OnColumnClick(int column) {
    const SortKind kind = ColumnSortKind(column);
    if (column == m_nSortColumn) {
        m_bSortAscending = !m_bSortAscending;
    } else {
        // A column's first sort, whatever was sorted before, puts the largest number on top
        // (the recap's Sold, the sheet's counts: where a manager looks for the best seller);
        // texts run from A.
        m_bSortAscending = kind == SortKind::kText;
    }
    m_nSortColumn = column;
    // Every sort first numbers the rows in their present order, so each row's item data is
    // the display index it had just before the sort.
    for (int row = 0; row < GetItemCount(); ++row) {
        m_rows[row].data = static_cast<std::uint32_t>(row);
    }
    const auto compare = kind == SortKind::kNumber ? &CompareNumbers : &CompareTexts;
    // A stable sort keeps rows that compare equal in their present order.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Row& a, const Row& b) {
        int order = compare(CellText(a.cells, column), CellText(b.cells, column));
        return m_bSortAscending ? order < 0 : order > 0;
    });
    Announce(ControlChange::kListReset);
}

void CSortListCtrl::SetRedraw(bool redraw) {
    m_bRedraw = redraw;
    if (redraw) {
        Announce(ControlChange::kListReset);
    }
}

void CSortListCtrl::Announce(ControlChange change, int row, int column) {
    if (m_bRedraw) {
        Notify(change, row, column);
    }
}

}  // namespace tolvane
