#include "worksheet/keypad_entry.h"

#include "worksheet/sheet_table.h"

namespace tolvane {

KeypadEntry::KeypadEntry(KeypadSheet& sheet, int entryColumn, int weekdayNumber, int rowCount,
                         int startRow)
    : m_sheet(sheet),
      m_nEntryColumn(entryColumn),
      m_nTargetColumn(EntryTargetColumn(entryColumn, weekdayNumber)),
      m_nRowCount(rowCount < 0 ? 0 : rowCount),
      // A start row that the table does not hold (a tap below the last row) is the first row.
      m_nRow(startRow >= 0 && startRow < m_nRowCount ? startRow : 0) {}

KeypadDisplay KeypadEntry::Start() {
    return ShowCurrentRow();
}

KeypadDisplay KeypadEntry::AppendDigit(char digit) {
    if (digit < '0' || digit > '9') {
        return {};
    }
    m_bStoredOnShow = false;
    m_strEntry.push_back(digit);
    return ShowEntry();
}

KeypadDisplay KeypadEntry::CorrectEntry() {
    m_bBackspace = true;
    return ShowEntry();
}

void KeypadEntry::StoreTypedEntry() {
    // Column 0 is the description, and writing it would add a row: never a target. A stored
    // value on show is what the manager sees and passes over: it stays.
    if (m_nTargetColumn > 0 && !m_bStoredOnShow && m_nRow >= 0 && m_nRow < m_nRowCount) {
        m_sheet.SetSheetCell(m_nRow, m_nTargetColumn, m_strEntry);
        m_sheet.UpdateGroupTotal(m_nRow, m_nEntryColumn);
    }
    m_bStoredOnShow = true;
}

KeypadDisplay KeypadEntry::Enter() {
    return Down();
}

bool KeypadEntry::CancelEntry(KeypadDisplay* display) {
    if (m_bStoredOnShow) {
        return false;
    }
    *display = ShowCurrentRow();
    // The row has not changed: only the box goes back to the stored value.
    display->description.reset();
    return true;
}

void KeypadEntry::Close() {
    StoreTypedEntry();
}

KeypadDisplay KeypadEntry::Down() {
    // Leaving a row never drops what its box shows: a typed entry is stored first.
    StoreTypedEntry();
    ++m_nRow;
    // At or past the end (an empty table has no last row) the walk starts over at the top.
    if (m_nRow >= m_nRowCount) {
        m_nRow = 0;
    }
    return ShowCurrentRow();
}

KeypadDisplay KeypadEntry::Up() {
    StoreTypedEntry();
    --m_nRow;
    if (m_nRow < 0 || m_nRow > m_nRowCount) {
        m_nRow = 0;
    }
    return ShowCurrentRow();
}

KeypadDisplay KeypadEntry::ShowEntry() {
    // The buffer is cut after the append, so an eighth digit shows up nowhere.
    if (m_strEntry.size() > kMaxDigits) {
        m_strEntry.resize(kMaxDigits);
    }
    if (m_bBackspace) {
        m_bBackspace = false;
        if (m_strEntry.empty()) {
            if (m_bStoredOnShow) {
                // The stored value leaves the box, and Enter stores the empty box: the way to
                // erase a value.
                m_bStoredOnShow = false;
                return {std::string(), std::nullopt};
            }
            return {};
        }
        m_strEntry.pop_back();
    }
    return {m_strEntry, std::nullopt};
}

KeypadDisplay KeypadEntry::ShowCurrentRow() {
    KeypadDisplay display;
    display.value = m_nTargetColumn > 0 ? m_sheet.GetSheetCell(m_nRow, m_nTargetColumn) : "";
    display.description = m_sheet.GetSheetCell(m_nRow, 0);
    m_strEntry.clear();
    m_bStoredOnShow = true;
    m_sheet.ShowEntryRow(m_nRow);
    return display;
}

}  // namespace tolvane
