#pragma once
// The keypad "Enter Daily Values" (template 137): large digit buttons with which the manager
// walks down the sheet's rows and enters one data type's values. Each Enter writes straight
// into the work sheet's table and recomputes the row's week total; nothing is undone when the
// keypad closes. Typed digits are never dropped without a sign: Up, Down and the close box store
// them as Enter does, and Escape first takes them back (the box shows the stored value again)
// and closes only when pressed with nothing typed. The keyboard's digits and Backspace work as
// the digit buttons and Correct entry. The rules themselves are in KeypadEntry.
#include <optional>
#include <string>

#include "controls/btn_enh.h"
#include "framework/dialog.h"
#include "worksheet/keypad_entry.h"

namespace tolvane {

class CWorkSheetDlg;

class CDailyValuesDlg : public Dialog {
  public:
    CDailyValuesDlg() : Dialog(IDD_DAILY_VALUES) {}

    // Set by the opener before the keypad runs.
    CWorkSheetDlg* m_pSheet = nullptr;  // the sheet whose table the keypad reads and writes
    int m_nEntryColumn = 0;             // data type: 1, 9, 10, 18 or 19
    int m_nWeekdayNumber = 0;           // 1 Monday ... 7 Sunday
    int m_nRowCount = 0;                // rows of the table
    int m_nStartRow = 0;
    std::string m_strDescription;  // description of the start row, shown at opening

    CEdit m_editValue;         // the entry, or the current row's stored value
    CStatic m_stcDescription;  // the current row's description
    CStatic m_stcEntryType;    // the data type and the weekday being entered
    CBtnEnh m_btnDayBanner;

    // The entry rules in force while the keypad runs (none before it opens).
    const KeypadEntry* Entry() const { return m_entry ? &*m_entry : nullptr; }

    void OnClick0();
    void OnClick1();
    void OnClick2();
    void OnClick3();
    void OnClick4();
    void OnClick5();
    void OnClick6();
    void OnClick7();
    void OnClick8();
    void OnClick9();
    void OnClickCorrectEntry();
    void OnClickEnter();
    void OnClickDown();
    void OnClickUp();

    // Puts a text on the banner in white on blue, hiding it while it changes.
    void ShowDayBanner(std::string_view text);

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    // The keyboard's digit keys (top row and numeric keypad) are the digit buttons and its
    // Backspace is Correct entry, so the value box never shows anything but the entry buffer
    // or the stored value, and Enter stores what it shows. The keyboard's Enter key moves the
    // focus on, as Tab does: it neither stores the entry nor closes the keypad. Escape with a
    // typed entry takes the entry back instead of closing.
    int PreTranslateKey(int virtualKey) override;
    // The close box, and Escape with nothing typed: a typed entry is stored, then the keypad
    // closes.
    void OnCancel() override;
    bool OnClickEvent(int id) override;

  private:
    void AppendDigit(char digit);
    void Show(const KeypadDisplay& display);

    std::optional<KeypadEntry> m_entry;
};

}  // namespace tolvane
