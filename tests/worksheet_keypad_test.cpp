// The daily values keypad: its entry rules on a sheet table built in code, and its window.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/headless_backend.h"
#include "res/control_ids.h"
#include "worksheet/daily_values_dlg.h"
#include "worksheet/keypad_entry.h"
#include "worksheet/work_sheet_dlg.h"

namespace tolvane {
namespace {

// A work sheet whose table is made in code; the window is never opened.
class KeypadEntryTest : public ::testing::Test {
  protected:
    // Columns must exist before any cell is set; each column-0 write then adds a row, so the table
    // ends with rows 0 to 2 described as "Item 0" to "Item 2".
    void SetUp() override {
        sheet.SetupSheetColumns();
        for (int row = 0; row < 3; ++row) {
            sheet.SetSheetCell(row, 0, "Item " + std::to_string(row));
        }
    }

    // Keypad on a data type for Thursday (weekday 4), from row 0.
    KeypadEntry Keypad(int entryColumn, int weekday = 4) {
        // The row count is read from the list, so the keypad moves over exactly the rows SetUp
        // made; the last argument starts it on row 0.
        return KeypadEntry(sheet, entryColumn, weekday, sheet.m_lstSheet.GetItemCount(), 0);
    }

    std::string Cell(int row, int column) const { return sheet.GetSheetCell(row, column); }

    // Each test gets a new fixture, so every test starts from this three-row table; the keypads
    // made from it write into its cells.
    CWorkSheetDlg sheet;
};

TEST_F(KeypadEntryTest, BufferKeepsSevenDigitsAndLeadingZeros) {
    // Receiving on Thursday writes column 4, and its week total goes to column 8, the Mdse column.
    KeypadEntry keypad = Keypad(kDataReceiving);
    std::vector<std::string> shown;
    for (char digit : std::string("12345678")) {
        // Each digit's display carries the new box text but no description, since the row has not
        // changed.
        KeypadDisplay display = keypad.AppendDigit(digit);
        ASSERT_TRUE(display.value.has_value());
        EXPECT_FALSE(display.description.has_value());
        shown.push_back(*display.value);
    }
    // The eighth digit is refused, and the box still shows the seven already kept.
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "12", "123", "1234", "12345", "123456",
                                               "1234567", "1234567"}));
    EXPECT_EQ(keypad.Entry(), "1234567");
    // A character that is no digit gives no value, so the edit control is not touched, and the
    // buffer stays as it was.
    EXPECT_FALSE(keypad.AppendDigit('x').value.has_value());
    EXPECT_EQ(keypad.Entry(), "1234567");

    KeypadEntry zeros = Keypad(kDataReceiving);
    zeros.AppendDigit('0');
    zeros.AppendDigit('0');
    zeros.AppendDigit('5');
    // The cell keeps the typed text with its zeros ("005"), while the total in column 8 counts it
    // as the number 5.
    zeros.Enter();
    EXPECT_EQ(Cell(0, 4), "005");
    EXPECT_EQ(Cell(0, 8), "5");
}

TEST_F(KeypadEntryTest, CorrectEntryTakesDigitsBackAndThenChangesNothing) {
    KeypadEntry keypad = Keypad(kDataReceiving);
    keypad.AppendDigit('1');
    keypad.AppendDigit('2');
    // Each correction drops the last typed digit: "12" becomes "1", then "".
    EXPECT_EQ(keypad.CorrectEntry().value, std::optional<std::string>("1"));
    EXPECT_EQ(keypad.CorrectEntry().value, std::optional<std::string>(""));
    KeypadDisplay third = keypad.CorrectEntry();
    EXPECT_FALSE(third.value.has_value());  // the edit control is left alone
    EXPECT_EQ(keypad.Entry(), "");
    // The pending correction was used up: the next digit is kept.
    EXPECT_EQ(keypad.AppendDigit('9').value, std::optional<std::string>("9"));
}

// Row 1 holds 42 in both its Thursday cell and its total before the keypad moves there.
TEST_F(KeypadEntryTest, RowChangeShowsTheStoredValueAndEnterKeepsIt) {
    sheet.SetSheetCell(1, 4, "42");
    sheet.SetSheetCell(1, 8, "42");
    KeypadEntry keypad = Keypad(kDataReceiving);
    // Down moves to row 1 and shows its stored value and description, but it loads nothing into
    // the typed buffer.
    KeypadDisplay down = keypad.Down();
    EXPECT_EQ(down.value, std::optional<std::string>("42"));
    EXPECT_EQ(down.description, std::optional<std::string>("Item 1"));
    EXPECT_EQ(keypad.Entry(), "");
    EXPECT_FALSE(keypad.HasTypedEntry());
    // What the box shows is what Enter stores: the 42 on show stays.
    keypad.Enter();
    EXPECT_EQ(Cell(1, 4), "42");
    EXPECT_EQ(Cell(1, 8), "42");
    EXPECT_EQ(keypad.Row(), 2);
}

// Every way off a row stores the digits its box shows, as Enter does; only Escape takes them
// back, and then the box shows the stored value again.
TEST_F(KeypadEntryTest, TypedDigitsAreStoredByEveryMoveAndTakenBackOnlyByEscape) {
    // Each way off the row is tried on its own freshly built sheet, so no case sees another's
    // writes.
    enum class Way { kEnter, kDown, kUp, kClose, kEscape };
    const struct {
        const char* name;
        Way way;
        // The row the keypad is on after the move: Enter and Down go to 2, Up to 0, and closing or
        // Escape stay on 1.
        int rowAfter;
        const char* cell;   // row 1's Thursday cell afterwards
        const char* total;  // row 1's Mdse afterwards
    } kCases[] = {
        {"Enter", Way::kEnter, 2, "7", "10"},    {"Down", Way::kDown, 2, "7", "10"},
        {"Up", Way::kUp, 0, "7", "10"},          {"closing", Way::kClose, 1, "7", "10"},
        {"Escape", Way::kEscape, 1, "42", "45"},
    };
    for (const auto& c : kCases) {
        CWorkSheetDlg fresh;
        fresh.SetupSheetColumns();
        for (int row = 0; row < 3; ++row) {
            fresh.SetSheetCell(row, 0, "Item " + std::to_string(row));
        }
        // Monday 3 and Thursday 42 make the starting total 45; storing 7 over the 42 makes it 3 +
        // 7 = 10, and Escape leaves it at 45.
        fresh.SetSheetCell(1, 1, "3");  // Monday
        fresh.SetSheetCell(1, 4, "42");
        // The total is computed here so the Escape case can check that it is unchanged rather than
        // merely empty.
        fresh.UpdateGroupTotal(1, kDataReceiving);
        // Starts on row 1 of 3 rows, so Down, Up and Enter each have a row to move to.
        KeypadEntry keypad(fresh, kDataReceiving, 4, 3, 1);
        keypad.Start();
        keypad.AppendDigit('7');
        EXPECT_TRUE(keypad.HasTypedEntry()) << c.name;
        KeypadDisplay display;
        switch (c.way) {
            case Way::kEnter:
                keypad.Enter();
                break;
            case Way::kDown:
                keypad.Down();
                break;
            case Way::kUp:
                keypad.Up();
                break;
            case Way::kClose:
                keypad.Close();
                break;
            case Way::kEscape:
                // With digits typed, CancelEntry returns true and puts the stored 42 back on show,
                // with no description because the row stays the same.
                ASSERT_TRUE(keypad.CancelEntry(&display)) << c.name;
                EXPECT_EQ(display.value, std::optional<std::string>("42")) << c.name;
                EXPECT_FALSE(display.description.has_value()) << c.name;
                EXPECT_EQ(keypad.Entry(), "") << c.name;
                // With nothing typed any more, Escape is the keypad's closing.
                EXPECT_FALSE(keypad.CancelEntry(&display)) << c.name;
                break;
        }
        EXPECT_EQ(keypad.Row(), c.rowAfter) << c.name;
        EXPECT_EQ(fresh.GetSheetCell(1, 4), c.cell) << c.name;
        EXPECT_EQ(fresh.GetSheetCell(1, 8), c.total) << c.name;
        // Whichever way was taken, no typed entry is left pending afterwards.
        EXPECT_FALSE(keypad.HasTypedEntry()) << c.name;
    }
}

TEST_F(KeypadEntryTest, AnErasedValueIsStoredByDownAndRestoredByEscape) {
    sheet.SetSheetCell(0, 4, "5");
    KeypadEntry erase = Keypad(kDataReceiving);
    // Start shows the stored 5; CorrectEntry then empties the box, and that empty box counts as a
    // typed entry.
    erase.Start();
    erase.CorrectEntry();  // the 5 leaves the box: an empty box is what Down stores
    EXPECT_TRUE(erase.HasTypedEntry());
    // Down stores the empty box, which erases the 5.
    erase.Down();
    EXPECT_EQ(Cell(0, 4), "");

    sheet.SetSheetCell(0, 4, "5");
    KeypadEntry keep = Keypad(kDataReceiving);
    keep.Start();
    keep.CorrectEntry();
    KeypadDisplay display;
    // Escape undoes the erase and shows 5 again, so the following Down has nothing typed to store
    // and the cell keeps its 5.
    ASSERT_TRUE(keep.CancelEntry(&display));
    EXPECT_EQ(display.value, std::optional<std::string>("5"));
    keep.Down();
    EXPECT_EQ(Cell(0, 4), "5");
}

TEST_F(KeypadEntryTest, TheSheetMarksTheRowBeingEntered) {
    // A row the person had selected before does not stay marked beside the keypad's row.
    sheet.m_lstSheet.SetSelectedByUser(2, true);
    // Collects every marked row by walking GetNextSelected from -1 until it returns a negative
    // row.
    auto marked = [this] {
        std::vector<int> rows;
        for (int row = sheet.m_lstSheet.GetNextSelected(-1); row >= 0;
             row = sheet.m_lstSheet.GetNextSelected(row)) {
            rows.push_back(row);
        }
        return rows;
    };
    // Starts on row 1 of 3 for waste entry.
    KeypadEntry keypad(sheet, kDataWaste, 4, 3, 1);
    keypad.Start();
    EXPECT_EQ(marked(), std::vector<int>{1});
    keypad.Enter();
    EXPECT_EQ(marked(), std::vector<int>{2});
    keypad.Down();
    // Down from the last row wraps round to row 0.
    EXPECT_EQ(marked(), std::vector<int>{0});
    keypad.Up();
    // Up on row 0 does not wrap; the mark stays on row 0.
    EXPECT_EQ(marked(), std::vector<int>{0});
    // A start row the table does not hold is the first row.
    KeypadEntry outside(sheet, kDataWaste, 4, 3, 7);
    EXPECT_EQ(outside.Row(), 0);
}

TEST_F(KeypadEntryTest, CorrectEntryOnAStoredValueClearsItAndEnterErasesIt) {
    // Waste runs Monday to Sunday in columns 10 to 16, so Thursday is 13 and 15 is Saturday; the
    // waste total goes in column 17.
    sheet.SetSheetCell(1, 13, "4");
    sheet.SetSheetCell(1, 15, "6");
    sheet.UpdateGroupTotal(1, kDataWaste);
    ASSERT_EQ(Cell(1, 17), "10");

    KeypadEntry keypad = Keypad(kDataWaste);  // Thursday: column 13
    // Down shows row 1's stored 4.
    EXPECT_EQ(keypad.Down().value, std::optional<std::string>("4"));
    // Correcting a stored value clears the whole value at once rather than a digit at a time; the
    // box shows "".
    EXPECT_EQ(keypad.CorrectEntry().value, std::optional<std::string>(""));
    EXPECT_FALSE(keypad.CorrectEntry().value.has_value());  // nothing more to take back
    // Enter stores the empty box, erasing the 4, and recomputes the total from the remaining 6.
    keypad.Enter();
    EXPECT_EQ(Cell(1, 13), "");
    EXPECT_EQ(Cell(1, 17), "6");
    EXPECT_EQ(keypad.Row(), 2);

    // Typed digits taken back to nothing show an empty box, and Enter stores it too.
    sheet.SetSheetCell(0, 13, "5");
    KeypadEntry again = Keypad(kDataWaste);
    again.Start();
    // Here the box held 5 from Start before the 9 was typed; taking the 9 back leaves an empty
    // box, not the 5.
    again.AppendDigit('9');
    EXPECT_EQ(again.CorrectEntry().value, std::optional<std::string>(""));
    again.Enter();
    EXPECT_EQ(Cell(0, 13), "");
}

TEST_F(KeypadEntryTest, EnterWalksDownAndWrapsUpStopsAtTheTop) {
    // Weekday 7 is Sunday, the last day of the receiving group, so values go to column 7 and the
    // total to column 8.
    KeypadEntry keypad = Keypad(kDataReceiving, 7);  // Sunday: column 7
    for (char digit : std::string("123")) {
        keypad.AppendDigit(digit);
        // Each Enter stores the digit and moves down one row; the third one wraps from row 2 back
        // to row 0.
        keypad.Enter();
    }
    EXPECT_EQ(Cell(0, 7), "1");
    EXPECT_EQ(Cell(1, 7), "2");
    EXPECT_EQ(Cell(2, 7), "3");
    EXPECT_EQ(Cell(2, 8), "3");
    EXPECT_EQ(keypad.Row(), 0);

    // Up on row 0 stays there, but it still returns the row's description.
    EXPECT_EQ(keypad.Up().description, std::optional<std::string>("Item 0"));
    EXPECT_EQ(keypad.Row(), 0);
    keypad.Down();
    keypad.Down();
    // Two Downs reach row 2, and Up then returns row 1's stored "2".
    EXPECT_EQ(keypad.Up().value, std::optional<std::string>("2"));
    EXPECT_EQ(keypad.Row(), 1);
}

TEST_F(KeypadEntryTest, EachDataTypeWritesItsColumnAndOnlyDailyTypesTotal) {
    const struct {
        int entryColumn;
        int weekday;
        int column;
        int total;  // -1: no total column
    } kCases[] = {
        {kDataReceiving, 7, 7, 8}, {kDataWaste, 1, 10, 17},     {kDataQoh, 4, 19, -1},
        {kDataCredits, 7, 9, -1},  {kDataTransfers, 2, 18, -1},
    };
    for (const auto& c : kCases) {
        CWorkSheetDlg fresh;
        fresh.SetupSheetColumns();
        fresh.SetSheetCell(0, 0, "Buns");
        KeypadEntry keypad(fresh, c.entryColumn, c.weekday, 1, 0);
        keypad.AppendDigit('8');
        keypad.Enter();
        // Every column other than the description is checked, so an extra write to any other
        // column would show up.
        for (int column = 1; column < kSheetColumnCount; ++column) {
            std::string expected = column == c.column || column == c.total ? "8" : "";
            // A daily type's other total stays empty; its own is written.
            EXPECT_EQ(fresh.GetSheetCell(0, column), expected)
                << "type " << c.entryColumn << " column " << column;
        }
    }
}

TEST_F(KeypadEntryTest, EmptyTableShowsEmptyTextsAndChangesNothing) {
    CWorkSheetDlg empty;
    empty.SetupSheetColumns();
    // A keypad over a table with no rows, for which every move has nowhere to go.
    KeypadEntry keypad(empty, kDataReceiving, 4, 0, 0);
    keypad.AppendDigit('5');
    // Enter on an empty table stores nothing and returns empty value and description texts.
    KeypadDisplay display = keypad.Enter();
    EXPECT_EQ(display.value, std::optional<std::string>(""));
    EXPECT_EQ(display.description, std::optional<std::string>(""));
    EXPECT_EQ(keypad.Row(), 0);
    keypad.Down();
    keypad.Up();
    EXPECT_EQ(keypad.Row(), 0);
    // Enter, Down and Up added no row to the table.
    EXPECT_EQ(empty.m_lstSheet.GetItemCount(), 0);
}

// The keypad's window, opened on a sheet made in code.
class DailyValuesDlgTest : public KeypadEntryTest {
  protected:
    // Fills the dialog's fields as its caller would, from the fixture's three-row sheet, and only
    // then opens it, since opening reads them.
    void Open(int entryColumn, int weekday) {
        keypad.m_pSheet = &sheet;
        keypad.m_nEntryColumn = entryColumn;
        keypad.m_nWeekdayNumber = weekday;
        keypad.m_nRowCount = sheet.m_lstSheet.GetItemCount();
        keypad.m_nStartRow = 0;
        keypad.m_strDescription = sheet.GetSheetCell(0, 0);
        ui->Open(keypad);
    }

    // Declared before the dialog, so the backend is destroyed after it.
    ScopedHeadlessBackend ui;
    CDailyValuesDlg keypad;
};

TEST_F(DailyValuesDlgTest, OpensWithTheDayBannerAndTheFirstRowsStoredValue) {
    sheet.SetSheetCell(0, 3, "77");
    Open(kDataReceiving, 3);
    EXPECT_EQ(keypad.GetWindowText(), "Enter Daily Values");
    // The banner names the day by its number, padded with a space on each side.
    EXPECT_EQ(CaptionOf(keypad, keypad_ids::kBanner), " Day 3 ");
    EXPECT_EQ(keypad.m_btnDayBanner.TextColor(), std::optional<COLORREF>(0x00FFFFFF));
    EXPECT_EQ(keypad.m_btnDayBanner.BackColor(), std::optional<COLORREF>(0x00FF0000));
    EXPECT_TRUE(IsVisible(keypad, keypad_ids::kBanner));
    EXPECT_EQ(CaptionOf(keypad, keypad_ids::kDescription), "Item 0");
    // Row 0's stored 77 is on show from the start, so the Enter that follows keeps it.
    EXPECT_EQ(CaptionOf(keypad, keypad_ids::kValue), "77");  // on show, so Enter passes over it

    ASSERT_TRUE(Click(keypad, keypad_ids::kEnter));  // Enter
    EXPECT_EQ(sheet.GetSheetCell(0, 3), "77");
    // Enter had moved to row 1; Up returns to row 0 and shows its 77 and description again.
    ASSERT_TRUE(Click(keypad, keypad_ids::kUp));  // Up
    EXPECT_EQ(CaptionOf(keypad, keypad_ids::kValue), "77");
    EXPECT_EQ(CaptionOf(keypad, keypad_ids::kDescription), "Item 0");
}

TEST_F(DailyValuesDlgTest, EveryDigitButtonAppendsItsDigit) {
    // QOH writes column 19 whatever the weekday.
    Open(kDataQoh, 4);
    std::string typed;
    for (int digit = 0; digit < 10; ++digit) {
        Click(keypad, keypad_ids::kDigits[digit]);
        typed += static_cast<char>('0' + digit);
        // Each time the buffer reaches its limit the digits are stored with Enter and typing
        // starts over, so 0 to 6 are stored and 7, 8 and 9 remain in the box.
        if (typed.size() == KeypadEntry::kMaxDigits) {
            EXPECT_EQ(CaptionOf(keypad, keypad_ids::kValue), typed);
            Click(keypad, keypad_ids::kEnter);  // Enter
            EXPECT_EQ(sheet.GetSheetCell(0, 19), typed);
            typed.clear();
        }
    }
    EXPECT_EQ(CaptionOf(keypad, keypad_ids::kValue), "789");
    Click(keypad, keypad_ids::kCorrectEntry);  // Correct entry
    EXPECT_EQ(CaptionOf(keypad, keypad_ids::kValue), "78");
}

TEST_F(DailyValuesDlgTest, KeyboardEnterMovesTheFocusAndStoresNothing) {
    Open(kDataReceiving, 4);
    Click(keypad, keypad_ids::kOne);
    // The keyboard's Enter is handed on as Tab, which moves the focus; the typed 1 is not stored
    // and the keypad stays on row 0.
    EXPECT_EQ(PressKey(keypad, VK_RETURN), VK_TAB);
    EXPECT_FALSE(keypad.IsEnded());
    EXPECT_EQ(sheet.GetSheetCell(0, 4), "");
    EXPECT_EQ(keypad.Entry()->Row(), 0);
}

TEST_F(DailyValuesDlgTest, EscapeTakesTypedDigitsBackFirstAndClosesSecond) {
    sheet.SetSheetCell(0, 4, "12");
    Open(kDataReceiving, 4);
    PressKey(keypad, '9');
    EXPECT_EQ(CaptionOf(keypad, keypad_ids::kValue), "9");
    // A return of 0 means the keypad used the key: the typed 9 is taken back and row 0's 12 shows
    // again.
    EXPECT_EQ(PressKey(keypad, VK_ESCAPE), 0);
    EXPECT_FALSE(keypad.IsEnded());
    EXPECT_EQ(CaptionOf(keypad, keypad_ids::kValue), "12");
    EXPECT_EQ(CaptionOf(keypad, keypad_ids::kDescription), "Item 0");
    // With nothing typed, Escape is handed on and ends the dialog with IDCANCEL, leaving the
    // stored 12 as it was.
    EXPECT_EQ(PressKey(keypad, VK_ESCAPE), VK_ESCAPE);
    EXPECT_TRUE(keypad.IsEnded());
    EXPECT_EQ(keypad.ModalResult(), IDCANCEL);
    EXPECT_EQ(sheet.GetSheetCell(0, 4), "12");
}

TEST_F(DailyValuesDlgTest, NamesTheDataTypeAndTheWeekdayOnALineOfItsOwn) {
    const struct {
        int entryColumn;
        int weekday;
        const char* line;
    } kCases[] = {
        {kDataReceiving, 4, "Receiving - Thursday"}, {kDataWaste, 7, "Waste - Sunday"},
        {kDataTransfers, 1, "Transfers - Monday"},   {kDataQoh, 6, "QOH - Saturday"},
        {kDataCredits, 3, "Credits - Wednesday"},
    };
    for (const auto& c : kCases) {
        // A new dialog for each case, all on the fixture's shared sheet.
        CDailyValuesDlg pad;
        pad.m_pSheet = &sheet;
        pad.m_nEntryColumn = c.entryColumn;
        pad.m_nWeekdayNumber = c.weekday;
        pad.m_nRowCount = 3;
        ui->Open(pad);
        EXPECT_EQ(CaptionOf(pad, keypad_ids::kEntryType), c.line);
        // The banner still names the day by its number.
        EXPECT_EQ(CaptionOf(pad, keypad_ids::kBanner), " Day " + std::to_string(c.weekday) + " ");
    }
}

TEST_F(DailyValuesDlgTest, KeyboardDigitsAndBackspaceDoWhatTheButtonsDo) {
    const struct {
        const char* name;
        std::vector<int> keys;
        // Buttons giving the same entry as the keys, so both paths can be compared case by case.
        std::vector<int> buttons;  // the same entry on the keypad's own buttons
        const char* shown;
    } kCases[] = {
        {"top row", {'5', '7'}, {keypad_ids::kFive, keypad_ids::kSeven}, "57"},
        {"numeric keypad",
         {VK_NUMPAD0, VK_NUMPAD0 + 9, VK_NUMPAD0 + 5},
         {keypad_ids::kZero, keypad_ids::kNine, keypad_ids::kFive},
         "095"},
        {"Backspace",
         {'1', '2', VK_BACK},
         {keypad_ids::kOne, keypad_ids::kTwo, keypad_ids::kCorrectEntry},
         "1"},
        {"Backspace past the start",
         {'3', VK_BACK, VK_BACK, '4'},
         {keypad_ids::kThree, keypad_ids::kCorrectEntry, keypad_ids::kCorrectEntry,
          keypad_ids::kFour},
         "4"},
        {"eighth digit",
         {'1', '2', '3', '4', '5', '6', '7', '8'},
         {keypad_ids::kOne, keypad_ids::kTwo, keypad_ids::kThree, keypad_ids::kFour,
          keypad_ids::kFive, keypad_ids::kSix, keypad_ids::kSeven, keypad_ids::kEight},
         "1234567"},
    };
    for (const auto& c : kCases) {
        CWorkSheetDlg byKeys;
        CWorkSheetDlg byButtons;
        CDailyValuesDlg keysKeypad;
        CDailyValuesDlg buttonsKeypad;
        // Both tables and dialogs are set up the same way, so any difference between them comes
        // only from keys versus buttons.
        for (auto [table, pad] : {std::pair{&byKeys, &keysKeypad}, {&byButtons, &buttonsKeypad}}) {
            table->SetupSheetColumns();
            table->SetSheetCell(0, 0, "Buns");
            table->SetSheetCell(1, 0, "Cheese");
            pad->m_pSheet = table;
            pad->m_nEntryColumn = kDataReceiving;
            pad->m_nWeekdayNumber = 4;
            pad->m_nRowCount = 2;
            ui->Open(*pad);
        }
        for (int key : c.keys) {
            // Every key here returns 0, meaning the keypad used it rather than passing it on.
            EXPECT_EQ(PressKey(keysKeypad, key), 0) << c.name << ": the keypad takes key " << key;
        }
        for (int button : c.buttons) {
            Click(buttonsKeypad, button);
        }
        EXPECT_EQ(CaptionOf(keysKeypad, keypad_ids::kValue), c.shown) << c.name;
        EXPECT_EQ(CaptionOf(buttonsKeypad, keypad_ids::kValue), c.shown) << c.name;
        EXPECT_EQ(keysKeypad.Entry()->Entry(), c.shown) << c.name;
        Click(keysKeypad, keypad_ids::kEnter);
        Click(buttonsKeypad, keypad_ids::kEnter);
        EXPECT_EQ(byKeys.GetSheetCell(0, 4), c.shown) << c.name;
        EXPECT_EQ(byButtons.GetSheetCell(0, 4), c.shown) << c.name;
        // The totals of the two tables must agree as well as the cells.
        EXPECT_EQ(byKeys.GetSheetCell(0, 8), byButtons.GetSheetCell(0, 8)) << c.name;
    }
}

TEST_F(DailyValuesDlgTest, BackspaceOnAStoredValueClearsTheBoxAsCorrectEntryDoes) {
    sheet.SetSheetCell(1, 4, "42");
    Open(kDataReceiving, 4);
    PressKey(keypad, '9');
    // Down stores the typed 9 in row 0 and shows row 1's 42.
    Click(keypad, keypad_ids::kDown);  // Down: the 9 is stored, and row 1's 42 shows
    EXPECT_EQ(sheet.GetSheetCell(0, 4), "9");
    EXPECT_EQ(CaptionOf(keypad, keypad_ids::kValue), "42");
    // Keys that are no digit, Backspace or Enter pass the keypad by.
    EXPECT_EQ(PressKey(keypad, VK_TAB), VK_TAB);
    EXPECT_EQ(PressKey(keypad, 'A'), 'A');
    EXPECT_EQ(CaptionOf(keypad, keypad_ids::kValue), "42");
    // Backspace on the shown 42 clears the whole box, as CorrectEntry does, and the buffer becomes
    // empty.
    EXPECT_EQ(PressKey(keypad, VK_BACK), 0);
    EXPECT_EQ(CaptionOf(keypad, keypad_ids::kValue), "");
    EXPECT_EQ(keypad.Entry()->Entry(), "");
    EXPECT_EQ(sheet.GetSheetCell(1, 4), "42");  // nothing stored until Enter
    Click(keypad, keypad_ids::kEnter);
    EXPECT_EQ(sheet.GetSheetCell(1, 4), "");
}

TEST_F(DailyValuesDlgTest, CloseBoxKeepsWhatWasEnteredAndWhatWasTyped) {
    Open(kDataReceiving, 4);
    Click(keypad, keypad_ids::kThree);
    Click(keypad, keypad_ids::kEnter);
    Click(keypad, keypad_ids::kFive);  // typed on row 1, not yet stored
    // Closing the window stores the 5 typed on row 1 and its total, as well as the 3 entered on
    // row 0 before it.
    ASSERT_TRUE(CloseBox(keypad));
    EXPECT_TRUE(keypad.IsEnded());
    EXPECT_EQ(sheet.GetSheetCell(0, 4), "3");
    EXPECT_EQ(sheet.GetSheetCell(0, 8), "3");
    EXPECT_EQ(sheet.GetSheetCell(1, 4), "5");
    EXPECT_EQ(sheet.GetSheetCell(1, 8), "5");
}

}  // namespace
}  // namespace tolvane
