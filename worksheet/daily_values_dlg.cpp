/*
 * Each button and key is handed to a KeypadEntry, and each KeypadDisplay it returns is copied into
 * the value box and the description. OnInitDialog builds that entry from the fields the opener
 * set, and only when m_pSheet is set. Without an entry every handler does nothing, and
 * OnInitDialog leaves the boxes as the exchange filled them.
 */
#include "worksheet/daily_values_dlg.h"

#include <cstdio>

#include "res/control_ids.h"
#include "worksheet/sheet_table.h"
#include "worksheet/work_sheet_dlg.h"

namespace tolvane {
namespace {

namespace ids = keypad_ids;

// OnClickEvent looks the clicked control id up in this table through DispatchClick, which calls
// the matching handler.
const ClickEntry<CDailyValuesDlg> kClickTable[] = {
    {ids::kZero, &CDailyValuesDlg::OnClick0},
    {ids::kOne, &CDailyValuesDlg::OnClick1},
    {ids::kTwo, &CDailyValuesDlg::OnClick2},
    {ids::kThree, &CDailyValuesDlg::OnClick3},
    {ids::kFour, &CDailyValuesDlg::OnClick4},
    {ids::kFive, &CDailyValuesDlg::OnClick5},
    {ids::kSix, &CDailyValuesDlg::OnClick6},
    {ids::kSeven, &CDailyValuesDlg::OnClick7},
    {ids::kEight, &CDailyValuesDlg::OnClick8},
    {ids::kNine, &CDailyValuesDlg::OnClick9},
    {ids::kCorrectEntry, &CDailyValuesDlg::OnClickCorrectEntry},
    {ids::kEnter, &CDailyValuesDlg::OnClickEnter},
    {ids::kDown, &CDailyValuesDlg::OnClickDown},
    {ids::kUp, &CDailyValuesDlg::OnClickUp},
};

}  // namespace

void CDailyValuesDlg::DoDataExchange(DataExchange& dx) {
    dx.Control(ids::kValue, m_editValue);
    dx.Control(ids::kDescription, m_stcDescription);
    dx.Control(ids::kBanner, m_btnDayBanner);
    dx.Control(ids::kEntryType, m_stcEntryType);
    // The description box takes m_strDescription at each exchange, not only at opening.
    m_stcDescription.SetWindowText(m_strDescription);
}

bool CDailyValuesDlg::OnClickEvent(int id) {
    return DispatchClick(*this, kClickTable, id);
}

int CDailyValuesDlg::PreTranslateKey(int virtualKey) {
    // A handled key returns 0, so it goes no further; any other returned key continues as that
    // key.
    if (virtualKey == VK_RETURN) {
        return VK_TAB;
    }
    if (virtualKey >= '0' && virtualKey <= '9') {
        AppendDigit(static_cast<char>(virtualKey));
        return 0;
    }
    // Numeric keypad keys map onto the digits, for example VK_NUMPAD0 + 3 gives '3'.
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD0 + 9) {
        AppendDigit(static_cast<char>('0' + virtualKey - VK_NUMPAD0));
        return 0;
    }
    if (virtualKey == VK_BACK) {
        OnClickCorrectEntry();
        return 0;
    }
    // With typed digits, CancelEntry fills `display` with the stored value and keeps the keypad
    // open. With nothing typed it returns false, and Escape passes on to the dialog's usual
    // handling.
    KeypadDisplay display;
    if (virtualKey == VK_ESCAPE && m_entry && m_entry->CancelEntry(&display)) {
        Show(display);
        return 0;
    }
    return virtualKey;
}

void CDailyValuesDlg::OnCancel() {
    if (m_entry) {
        // A typed entry is stored before the dialog closes.
        m_entry->Close();
    }
    Dialog::OnCancel();
}

bool CDailyValuesDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    // Drops an entry left from an earlier run of this dialog object, so each opening starts from
    // the opener's current fields.
    m_entry.reset();
    if (m_pSheet != nullptr) {
        m_entry.emplace(*m_pSheet, m_nEntryColumn, m_nWeekdayNumber, m_nRowCount, m_nStartRow);
    }
    char banner[32];
    // The 32-byte buffer easily holds " Day 7 "; snprintf would cut anything longer.
    std::snprintf(banner, sizeof banner, " Day %d ", m_nWeekdayNumber);
    ShowDayBanner(banner);
    m_stcEntryType.SetWindowText(EntryTypeLine(m_nEntryColumn, m_nWeekdayNumber));
    m_stcDescription.SetWindowText(m_strDescription);
    // The start row's stored value is on show from the start, as on every other row, so the
    // box never hides a value that Enter would pass over.
    if (m_entry) {
        Show(m_entry->Start());
    }
    return true;
}

void CDailyValuesDlg::ShowDayBanner(std::string_view text) {
    ShowBannerText(m_btnDayBanner, text);
}

void CDailyValuesDlg::Show(const KeypadDisplay& display) {
    // For example, Correct entry on an empty buffer with a stored value on show returns an empty
    // string, which blanks the box.
    if (display.value) {
        m_editValue.SetWindowText(*display.value);
    }
    if (display.description) {
        m_stcDescription.SetWindowText(*display.description);
    }
}

void CDailyValuesDlg::AppendDigit(char digit) {
    if (m_entry) {
        Show(m_entry->AppendDigit(digit));
    }
}

// Button digits and keyboard digits share AppendDigit, so both obey the same buffer limit.
void CDailyValuesDlg::OnClick0() {
    AppendDigit('0');
}

void CDailyValuesDlg::OnClick1() {
    AppendDigit('1');
}

void CDailyValuesDlg::OnClick2() {
    AppendDigit('2');
}

void CDailyValuesDlg::OnClick3() {
    AppendDigit('3');
}

void CDailyValuesDlg::OnClick4() {
    AppendDigit('4');
}

void CDailyValuesDlg::OnClick5() {
    AppendDigit('5');
}

void CDailyValuesDlg::OnClick6() {
    AppendDigit('6');
}

void CDailyValuesDlg::OnClick7() {
    AppendDigit('7');
}

void CDailyValuesDlg::OnClick8() {
    AppendDigit('8');
}

void CDailyValuesDlg::OnClick9() {
    AppendDigit('9');
}

void CDailyValuesDlg::OnClickCorrectEntry() {
    if (m_entry) {
        Show(m_entry->CorrectEntry());
    }
}

// Enter and Down both store a typed entry, then move to the next row.
void CDailyValuesDlg::OnClickEnter() {
    if (m_entry) {
        Show(m_entry->Enter());
    }
}

void CDailyValuesDlg::OnClickDown() {
    if (m_entry) {
        Show(m_entry->Down());
    }
}

void CDailyValuesDlg::OnClickUp() {
    if (m_entry) {
        Show(m_entry->Up());
    }
}

}  // namespace tolvane
