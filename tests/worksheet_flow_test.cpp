// The Daily Work Sheet as the manager meets it: picked on the main dialog with a date, entries
// on the keypad, Save, opened again, Print and Help, and the main dialog afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/reports_dlg.h"
#include "framework/headless_backend.h"
#include "host/paths.h"
#include "host/process.h"
#include "res/control_ids.h"
#include "support/built_tools.h"
#include "support/sheet_test_env.h"
#include "worksheet/daily_values_dlg.h"
#include "worksheet/work_sheet_dlg.h"

namespace tolvane {
namespace {

// The lines of a file written by the stand-in program.
std::vector<std::string> Lines(const std::string& text) {
    // Only text that ends in a newline becomes a line, so anything after the last '\n' is dropped:
    // "a\nb" gives just {"a"}, and an empty string gives no lines.
    std::vector<std::string> lines;
    // `end` gets its value in the loop condition before the body uses it, and each next search
    // starts just past the newline that was found.
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// The tests compare this with the first line of a .run file. Resolving with
// std::filesystem::canonical gives both sides one spelling. It throws if the mapped path does not
// exist, so the directory must already be there.
std::string CanonicalHostPath(const char* windowsPath) {
    return std::filesystem::canonical(HostPath(windowsPath)).string();
}

// Presses keypad buttons by name: digits, E Enter, C Correct entry, D Down, U Up.
void Press(Dialog& keypad, std::string_view keys) {
    // kIds.at throws for a key that is not in this table, so a typo in a key string fails the test
    // with an exception and is never skipped.
    const std::map<char, int> kIds = {
        {'0', keypad_ids::kZero},  {'1', keypad_ids::kOne},   {'2', keypad_ids::kTwo},
        {'3', keypad_ids::kThree}, {'4', keypad_ids::kFour},  {'5', keypad_ids::kFive},
        {'6', keypad_ids::kSix},   {'7', keypad_ids::kSeven}, {'8', keypad_ids::kEight},
        {'9', keypad_ids::kNine},  {'E', keypad_ids::kEnter}, {'C', keypad_ids::kCorrectEntry},
        {'D', keypad_ids::kDown},  {'U', keypad_ids::kUp},
    };
    for (char key : keys) {
        // Each press is checked on its own, and the key is streamed so that a failed press names
        // the key that could not be clicked.
        EXPECT_TRUE(Click(keypad, kIds.at(key))) << key;
    }
}

// The script runs later, when the backend opens the keypad modally, so the keys are captured by
// value. Callers pass temporaries such as value + "E".
HeadlessBackend::Script Keys(std::string keys) {
    return [keys](Dialog& keypad) { Press(keypad, keys); };
}

// The ways out of the sheet other than Save, and the result each ends the sheet with.
struct WayOut {
    // Streamed into failure messages so that the loops over WaysOut say which way failed.
    const char* name;
    // Ends the open sheet the way the manager would, through the backend's click, key or
    // window-close helpers.
    std::function<void(CWorkSheetDlg&)> close;
    // The ModalResult the sheet is expected to end with: IDOK for Enter and IDCANCEL for the other
    // three ways.
    int result;
};

// Built once and kept in this order. UnsavedEntriesAskBeforeEveryWayOut gives each way the next
// digit by position, so Ignore gets "11", Enter "22", Escape "33" and window close "44".
const std::vector<WayOut>& WaysOut() {
    static const std::vector<WayOut> kWays = {
        {"Ignore", [](CWorkSheetDlg& sheet) { Click(sheet, sheet_ids::kIgnore); }, IDCANCEL},
        {"Enter", [](CWorkSheetDlg& sheet) { PressKey(sheet, VK_RETURN); }, IDOK},
        {"Escape", [](CWorkSheetDlg& sheet) { PressKey(sheet, VK_ESCAPE); }, IDCANCEL},
        {"window close", [](CWorkSheetDlg& sheet) { CloseWindow(sheet); }, IDCANCEL},
    };
    return kWays;
}

// A cell of a week's file as Save wrote it (row 0 is the first line after the header).
std::string FileCell(const std::string& file, int row, int column) {
    std::size_t start = 0;
    for (int line = 0; line <= row; ++line) {
        start = file.find("\r\n", start);
        if (start == std::string::npos) {
            return "<no row>";
        }
        start += 2;
    }
    // Skips `column` commas. For the saved line "Hamburger Buns,,,,4," and column 4, this skips
    // four commas and lands on the "4".
    for (int field = 0; field < column; ++field) {
        start = file.find(',', start) + 1;
    }
    // Takes the text up to the next comma. If no comma follows, substr takes the rest of the file.
    return file.substr(start, file.find(',', start) - start);
}

class WorkSheetFlowTest : public ::testing::Test {
  protected:
    // These three items become the sheet's three rows in this order. The numbers 4711 to 4713 come
    // back in column 20 of the saved file.
    void SetUp() override {
        env.drive.WriteFile(kItemListPath,
                            "Hamburger Buns,4711,\r\nCheese Slices,4712,\r\nLettuce,4713,\r\n");
        // Messages and the print error are expected to be owned by IDD_REPORTS_DIALOG, the dialog
        // opened here.
        ui->Open(main);
        SetMainWindow(&main);
    }
    // Clears the main window before `main` is destroyed with the fixture.
    void TearDown() override { SetMainWindow(nullptr); }

    // Daily Work Sheet, then a date on the calendar; the sheet runs `script` while it is open.
    void RunSheet(std::function<void(CWorkSheetDlg&)> script, Date chosen = {2009, 3, 2}) {
        // Registered before the clicks because the sheet opens modally while the date is being
        // selected. The script runs inside SelectDate.
        ui->ExpectModal(IDD_WORKSHEET,
                        [script](Dialog& dialog) { script(static_cast<CWorkSheetDlg&>(dialog)); });
        // ASSERT_ in this void helper returns only from RunSheet. The calling test goes on and
        // fails later on its own checks.
        ASSERT_TRUE(Click(main, reports_ids::kDailyWorkSheet));
        ASSERT_TRUE(SelectDate(main, reports_ids::kCalendar, chosen));
    }

    // After any sheet session, exactly four of these eleven controls may be visible: Exit, the two
    // report buttons and the banner. All four choice flags must also be cleared.
    void ExpectSelectionLayout() {
        std::set<int> visible;
        for (int id :
             {reports_ids::kExit, reports_ids::kDailyWorkSheet, reports_ids::kDailySalesRecap,
              reports_ids::kStartDate, reports_ids::kCalendar, reports_ids::kStopDate,
              reports_ids::kList, reports_ids::kBanner, reports_ids::kBack, reports_ids::kWriteFile,
              reports_ids::kPrintDisplay}) {
            if (IsVisible(main, id)) {
                visible.insert(id);
            }
        }
        EXPECT_EQ(visible, (std::set<int>{reports_ids::kExit, reports_ids::kDailyWorkSheet,
                                          reports_ids::kDailySalesRecap, reports_ids::kBanner}));
        EXPECT_EQ(CaptionOf(main, reports_ids::kBanner), "Select PROCESS to continue");
        EXPECT_FALSE(main.m_bWorkSheet || main.m_bSalesRecap || main.m_bStartChosen ||
                     main.m_bStopChosen);
    }

    // Declared first, so the simulated drive and date exist before the backend and the dialog are
    // built and are destroyed after them.
    SheetTestEnv env;
    ScopedHeadlessBackend ui;
    CReportsDlg main;
};

TEST_F(WorkSheetFlowTest, EntriesSavedAndOpenedAgain) {
    // The chosen date defaults to 2 March, but the sheet works from today, Thursday 5 March 2009,
    // week 9.
    RunSheet([&](CWorkSheetDlg& sheet) {
        // Today, Thursday 5 March 2009, not the chosen 2 March.
        EXPECT_EQ(sheet.GetWindowText(),
                  " Select Data Type---Current Date Thursday, March 05, 2009");
        EXPECT_EQ(CaptionOf(sheet, sheet_ids::kBanner),
                  "Week Of Year 9   Thursday, March 05, 2009");
        EXPECT_EQ(sheet.m_nDay, 5);
        EXPECT_EQ(sheet.m_strStoreId, "1234");
        EXPECT_EQ(sheet.m_strSheetFile, kWeekFile);
        EXPECT_EQ(sheet.m_strCurrentDir, "C:\\POS");
        EXPECT_FALSE(CloseBox(sheet));  // no system menu, no close box

        // " Day 4 " is Thursday counted from Monday = 1. Receiving for Monday to Sunday fills
        // columns 1 to 7, so Thursday's Receiving cell is column 4.
        ui->ExpectModal(IDD_DAILY_VALUES, [](Dialog& dialog) {
            auto& keypad = static_cast<CDailyValuesDlg&>(dialog);
            EXPECT_EQ(CaptionOf(keypad, keypad_ids::kBanner), " Day 4 ");
            EXPECT_EQ(CaptionOf(keypad, keypad_ids::kDescription), "Hamburger Buns");
            EXPECT_EQ(keypad.m_nRowCount, 3);
            // 12 and Enter store 12 in row 0 and move on to row 1. 3 and Enter store 3 there and
            // move on to row 2, the last row.
            Press(keypad, "12E3E");
        });
        ASSERT_TRUE(Click(sheet, sheet_ids::kReceiving));  // Receiving
        // The list marks the row the keypad was last on.
        EXPECT_TRUE(sheet.m_lstSheet.IsSelected(2));
        EXPECT_FALSE(sheet.m_lstSheet.IsSelected(1));
        // Column 8 (Mdse) is the week's Receiving total, and it is updated when the entry is
        // stored: row 1's only receipt is 3.
        EXPECT_EQ(sheet.GetSheetCell(1, 8), "3");

        // Waste starts at row 0. Down with an empty buffer only moves, so row 0 gets no waste
        // value. 5 and Enter store 5 in row 1.
        ui->ExpectModal(IDD_DAILY_VALUES, Keys("D5E"));
        ASSERT_TRUE(Click(sheet, sheet_ids::kWaste));  // Waste
        // Column 10 is where the waste days begin. Thursday's waste lands in column 13, and the
        // week's waste total in column 17 (Lost).
        EXPECT_EQ(sheet.m_nEntryColumn, 10);

        // A click on row 2 opens the keypad on the last data type, at that row.
        ui->ExpectModal(IDD_DAILY_VALUES, Keys("0007E"));
        ASSERT_TRUE(ClickList(sheet, sheet_ids::kList, 2));
        ASSERT_TRUE(Click(sheet, sheet_ids::kSave));  // Save

        ui->ExpectModal(IDD_DAILY_VALUES, Keys("9E"));
        // This entry comes after the Save, so it is unsaved. Ignore below must ask, and the answer
        // IDNO drops it.
        ASSERT_TRUE(Click(sheet, sheet_ids::kQoh));  // QOH, after the save
        EXPECT_EQ(sheet.GetSheetCell(0, 19), "9");
        ui->AnswerQuestion(IDNO);                       // Discard Entries
        ASSERT_TRUE(Click(sheet, sheet_ids::kIgnore));  // Ignore
        // The count covers the whole test, and this is the first question asked.
        EXPECT_EQ(ui->Questions().size(), 1u);
        EXPECT_EQ(sheet.ModalResult(), IDCANCEL);
    });
    // The sheet and then the four keypads, in the order they were opened.
    EXPECT_EQ(ui->ModalRuns(), (std::vector<int>{IDD_WORKSHEET, IDD_DAILY_VALUES, IDD_DAILY_VALUES,
                                                 IDD_DAILY_VALUES, IDD_DAILY_VALUES}));
    EXPECT_TRUE(ui->Messages().empty());
    ExpectSelectionLayout();
    // Column 22 is today's stamp, not the chosen date, and column 23 is the row index. Row 0 has
    // no column 19 because the QOH entry was discarded.
    const std::string kSaved = kHeader +
                               SheetLine({{0, "Hamburger Buns"},
                                          {4, "12"},
                                          {8, "12"},
                                          {20, "4711"},
                                          {21, "1234"},
                                          {22, "20090305"},
                                          {23, "0"}}) +
                               SheetLine({{0, "Cheese Slices"},
                                          {4, "3"},
                                          {8, "3"},
                                          {13, "5"},
                                          {17, "5"},
                                          {20, "4712"},
                                          {21, "1234"},
                                          {22, "20090305"},
                                          {23, "1"}}) +
                               SheetLine({{0, "Lettuce"},
                                          {13, "0007"},
                                          {17, "7"},
                                          {20, "4713"},
                                          {21, "1234"},
                                          {22, "20090305"},
                                          {23, "2"}});
    EXPECT_EQ(env.drive.ReadFile(kWeekFile), kSaved);

    // Opened again the next day: the same week's file, without the unsaved QOH.
    env.SetToday({2009, 3, 6});
    RunSheet(
        [&](CWorkSheetDlg& sheet) {
            EXPECT_EQ(sheet.m_strSheetFile, kWeekFile);
            EXPECT_EQ(sheet.GetSheetCell(0, 4), "12");
            EXPECT_EQ(sheet.GetSheetCell(0, 19), "");
            // Friday is day 5. Its Receiving cell (column 5) is empty, so the keypad shows no
            // value.
            ui->ExpectModal(IDD_DAILY_VALUES, [](Dialog& keypad) {
                EXPECT_EQ(CaptionOf(keypad, keypad_ids::kBanner), " Day 5 ");
                EXPECT_EQ(CaptionOf(keypad, keypad_ids::kValue), "");
                Press(keypad, "2E");
            });
            // A freshly opened sheet is on Receiving, so a tap on row 1 opens the keypad there and
            // not on the Waste type used the day before.
            ASSERT_TRUE(
                ClickList(sheet, sheet_ids::kList, 1));  // Receiving, the type a sheet opens on
            // Row 1's Mdse total adds Friday's 2 to Thursday's saved 3, giving 5. Row 0 is left
            // untouched.
            EXPECT_EQ(sheet.GetSheetCell(1, 5), "2");
            EXPECT_EQ(sheet.GetSheetCell(1, 8), "5");
            EXPECT_EQ(sheet.GetSheetCell(0, 5), "");
            ui->AnswerQuestion(IDNO);
            EXPECT_EQ(PressKey(sheet, VK_RETURN), VK_RETURN);  // closes, without saving
            // Two questions over the whole test: the first session's and this one.
            EXPECT_EQ(ui->Questions().size(), 2u);
            EXPECT_TRUE(sheet.IsEnded());
        },
        {2012, 7, 1});
    // Answering IDNO left the week's file byte for byte as the first session saved it.
    EXPECT_EQ(env.drive.ReadFile(kWeekFile), kSaved);
    ExpectSelectionLayout();
}

// The digits go to the item the manager tapped and sees marked, never to another row.
TEST_F(WorkSheetFlowTest, ATapOpensTheKeypadOnThatRowAndTheMarkFollowsTheKeypad) {
    RunSheet([&](CWorkSheetDlg& sheet) {
        // The sheet is captured so that the list's marks can be checked while the keypad is still
        // open.
        ui->ExpectModal(IDD_DAILY_VALUES, [&sheet](Dialog& dialog) {
            auto& keypad = static_cast<CDailyValuesDlg&>(dialog);
            EXPECT_EQ(CaptionOf(keypad, keypad_ids::kDescription), "Lettuce");
            // A sheet opens on Receiving, and on 5 March that means the Thursday column.
            EXPECT_EQ(CaptionOf(keypad, keypad_ids::kEntryType), "Receiving - Thursday");
            EXPECT_TRUE(sheet.m_lstSheet.IsSelected(2));
            EXPECT_EQ(sheet.m_lstSheet.GetNextSelected(-1), 2);
            Press(keypad, "6E");  // Enter on the last row goes round to the first
            EXPECT_EQ(CaptionOf(keypad, keypad_ids::kDescription), "Hamburger Buns");
            // GetNextSelected(0) returning -1 shows that row 0 is the only row marked, not one of
            // two.
            EXPECT_EQ(sheet.m_lstSheet.GetNextSelected(-1), 0);
            EXPECT_EQ(sheet.m_lstSheet.GetNextSelected(0), -1);
        });
        ASSERT_TRUE(ClickList(sheet, sheet_ids::kList, 2));
        // The 6 went to the tapped row 2 (Lettuce). Row 0, which the keypad wrapped to, got
        // nothing.
        EXPECT_EQ(sheet.GetSheetCell(2, 4), "6");
        EXPECT_EQ(sheet.GetSheetCell(0, 4), "");

        // A data type button starts at the first row and marks it, not the second.
        ui->ExpectModal(IDD_DAILY_VALUES, [&sheet](Dialog& keypad) {
            EXPECT_EQ(CaptionOf(keypad, keypad_ids::kDescription), "Hamburger Buns");
            EXPECT_EQ(CaptionOf(keypad, keypad_ids::kEntryType), "Waste - Thursday");
            EXPECT_TRUE(sheet.m_lstSheet.IsSelected(0));
            EXPECT_FALSE(sheet.m_lstSheet.IsSelected(1));
            Press(keypad, "4D");  // Down stores the 4 as Enter would
            EXPECT_TRUE(sheet.m_lstSheet.IsSelected(1));
            EXPECT_FALSE(sheet.m_lstSheet.IsSelected(0));
        });
        ASSERT_TRUE(Click(sheet, sheet_ids::kWaste));
        // Down stored the 4 in row 0. Row 1 stays empty because the keypad closed before anything
        // was typed there.
        EXPECT_EQ(sheet.GetSheetCell(0, 13), "4");
        EXPECT_EQ(sheet.GetSheetCell(1, 13), "");

        // A tap below the last row starts at the first row.
        ui->ExpectModal(IDD_DAILY_VALUES, [](Dialog& keypad) {
            EXPECT_EQ(CaptionOf(keypad, keypad_ids::kDescription), "Hamburger Buns");
        });
        // Row 5 is past the three rows.
        ASSERT_TRUE(ClickList(sheet, sheet_ids::kList, 5));
        // Still true from the entries above, so Ignore asks, and the answer IDNO is queued first.
        EXPECT_TRUE(sheet.HasUnsavedEntries());
        ui->AnswerQuestion(IDNO);
        Click(sheet, sheet_ids::kIgnore);
    });
}

TEST_F(WorkSheetFlowTest, TheSheetsCountsAreRightAligned) {
    RunSheet([&](CWorkSheetDlg& sheet) {
        std::string formats;
        for (int column = 0; column < kSheetColumnCount; ++column) {
            // Collects one letter per column, R for right-aligned and L otherwise, for all
            // kSheetColumnCount columns.
            formats += sheet.m_lstSheet.GetColumn(column).format == LVCFMT_RIGHT ? 'R' : 'L';
        }
        // The description, then Mon..Sun, Mdse, Crdts, the waste days, Lost, In/Out and QOH;
        // then the inventory number, store, date stamp and line number.
        EXPECT_EQ(formats, "LRRRRRRRRRRRRRRRRRRRLLLL");
        Click(sheet, sheet_ids::kIgnore);
    });
}

TEST_F(WorkSheetFlowTest, EveryWayOutLeavesTheMainDialogInItsSelectionLayout) {
    // Opening the sheet and leaving by Ignore with no entries is enough to write the week's file.
    // Every later run must leave exactly this content.
    const std::string created = [&] {
        RunSheet([](CWorkSheetDlg& sheet) { Click(sheet, sheet_ids::kIgnore); });
        return env.drive.ReadFile(kWeekFile);
    }();
    ASSERT_FALSE(created.empty());
    for (const WayOut& way : WaysOut()) {
        int result = 0;
        RunSheet([&](CWorkSheetDlg& sheet) {
            // Credits is column 9. Each way first gets an entry that is then discarded.
            ui->ExpectModal(IDD_DAILY_VALUES, Keys("55E"));
            Click(sheet, sheet_ids::kCredits);  // Credits
            EXPECT_EQ(sheet.GetSheetCell(0, 9), "55");
            ui->AnswerQuestion(IDNO);  // Discard Entries
            way.close(sheet);
            EXPECT_TRUE(sheet.IsEnded()) << way.name;
            result = sheet.ModalResult();
        });
        EXPECT_EQ(result, way.result) << way.name;
        ExpectSelectionLayout();
        // Discard Entries on every way out leaves the file as it was created.
        EXPECT_EQ(env.drive.ReadFile(kWeekFile), created) << way.name;
    }
    // One question per way out, and every queued answer was used.
    EXPECT_EQ(ui->Questions().size(), WaysOut().size());
    EXPECT_EQ(ui->AnswersLeft(), 0u);
    EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(WorkSheetFlowTest, UnsavedEntriesAskBeforeEveryWayOut) {
    char digit = '1';
    for (const WayOut& way : WaysOut()) {
        // Two copies of the way's digit, so each way writes its own value to column 9 and the file
        // check proves its own Save.
        const std::string value(2, digit++);
        int result = 0;
        RunSheet([&](CWorkSheetDlg& sheet) {
            ui->ExpectModal(IDD_DAILY_VALUES, Keys(value + "E"));
            Click(sheet, sheet_ids::kCredits);  // Credits
            ASSERT_TRUE(sheet.HasUnsavedEntries());
            std::size_t asked = ui->Questions().size();

            // Back to Sheet keeps the sheet open with the entry still in its cell.
            ui->AnswerQuestion(IDCANCEL);  // Back to Sheet
            way.close(sheet);
            EXPECT_FALSE(sheet.IsEnded()) << way.name;
            EXPECT_EQ(sheet.GetSheetCell(0, 9), value) << way.name;
            // Escape on the question box, or its close box, answers the same.
            way.close(sheet);
            EXPECT_FALSE(sheet.IsEnded()) << way.name;

            ui->AnswerQuestion(IDYES);  // Save
            way.close(sheet);
            EXPECT_TRUE(sheet.IsEnded()) << way.name;
            // Three questions per way: Back to Sheet, the unanswered one, and Save.
            EXPECT_EQ(ui->Questions().size(), asked + 3) << way.name;
            result = sheet.ModalResult();
        });
        EXPECT_EQ(result, way.result) << way.name;
        EXPECT_EQ(FileCell(env.drive.ReadFile(kWeekFile), 0, 9), value) << way.name;
        ExpectSelectionLayout();
    }
    // Every question asked is the same one, so checking the first covers them all.
    ASSERT_FALSE(ui->Questions().empty());
    const HeadlessBackend::Question& question = ui->Questions()[0];
    EXPECT_EQ(question.text,
              "The entries made since the last Save are not saved yet.\n\n"
              "Save them before the Work Sheet closes?");
    EXPECT_EQ(question.title, AppName());
    EXPECT_EQ(question.yes, "Save");
    EXPECT_EQ(question.no, "Discard Entries");
    EXPECT_EQ(question.cancel, "Back to Sheet");
    // The question is owned by the sheet, while Messages are owned by the reports dialog.
    EXPECT_EQ(question.ownerTemplate, IDD_WORKSHEET);
    EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(WorkSheetFlowTest, NothingUnsavedClosesAtOnce) {
    // Each case leaves the sheet with nothing to save before one of the ways out.
    const struct {
        const char* name;
        std::function<void(CWorkSheetDlg&)> before;
    } kCases[] = {
        {"just opened", [](CWorkSheetDlg&) {}},
        {"keypad only moved",
         [&](CWorkSheetDlg& sheet) {
             // Down, Down and Up only move. C clears the typed 4 before the keypad closes, so
             // nothing is stored.
             ui->ExpectModal(IDD_DAILY_VALUES, Keys("DDU4C"));
             Click(sheet, sheet_ids::kReceiving);
         }},
        // Enter on an empty buffer over an empty Credits cell stores what the cell held.
        // (Over Receiving or Waste it would write a week total of 0, a change to save.)
        {"value the cell held",
         [&](CWorkSheetDlg& sheet) {
             ui->ExpectModal(IDD_DAILY_VALUES, Keys("E"));
             Click(sheet, sheet_ids::kCredits);
         }},
        {"entries saved",
         [&](CWorkSheetDlg& sheet) {
             ui->ExpectModal(IDD_DAILY_VALUES, Keys("7E"));
             Click(sheet, sheet_ids::kReceiving);
             Click(sheet, sheet_ids::kSave);
         }},
    };
    // Four cases times four ways gives sixteen sessions, and none of them may ask a question.
    for (const auto& c : kCases) {
        for (const WayOut& way : WaysOut()) {
            RunSheet([&](CWorkSheetDlg& sheet) {
                c.before(sheet);
                EXPECT_FALSE(sheet.HasUnsavedEntries()) << c.name;
                way.close(sheet);
                EXPECT_TRUE(sheet.IsEnded()) << c.name << ", " << way.name;
            });
        }
    }
    EXPECT_TRUE(ui->Questions().empty());
    EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(WorkSheetFlowTest, SaveThatFailsOnTheWayOutStaysOnTheSheet) {
    RunSheet([&](CWorkSheetDlg& sheet) {
        ui->ExpectModal(IDD_DAILY_VALUES, Keys("8E"));
        Click(sheet, sheet_ids::kReceiving);
        // Another program has marked the week's file read-only.
        std::filesystem::permissions(HostPath(kWeekFile), std::filesystem::perms::owner_read);

        ui->AnswerQuestion(IDYES);
        // With Save as the answer, the way out saves first. A failed save keeps the sheet open.
        PressKey(sheet, VK_ESCAPE);
        EXPECT_FALSE(sheet.IsEnded());
        ASSERT_EQ(ui->Messages().size(), 1u);
        // rfind with position 0 returning 0 means the message starts with this prefix. The cause
        // that follows is not checked.
        EXPECT_EQ(ui->Messages()[0].text.rfind("Work Sheet NOT saved: ", 0), 0u);
        EXPECT_TRUE(sheet.HasUnsavedEntries());
        EXPECT_EQ(sheet.GetSheetCell(0, 4), "8");

        // A failed Save button keeps them unsaved too.
        Click(sheet, sheet_ids::kSave);
        EXPECT_TRUE(sheet.HasUnsavedEntries());

        std::filesystem::permissions(HostPath(kWeekFile), std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_write);
        // With write access back, the same Save answer lets Escape end the sheet.
        ui->AnswerQuestion(IDYES);
        PressKey(sheet, VK_ESCAPE);
        EXPECT_TRUE(sheet.IsEnded());
    });
    // Only the two Escapes asked; the Save button does not ask.
    EXPECT_EQ(ui->Questions().size(), 2u);
    EXPECT_EQ(ui->Messages().size(), 2u);
    EXPECT_EQ(FileCell(env.drive.ReadFile(kWeekFile), 0, 4), "8");
}

TEST_F(WorkSheetFlowTest, EscapeInTheKeypadClosesOnlyTheKeypad) {
    RunSheet([&](CWorkSheetDlg& sheet) {
        ui->ExpectModal(IDD_DAILY_VALUES, [](Dialog& keypad) {
            Press(keypad, "3E");
            // Escape ends just the keypad. The 3 it stored stays in the sheet, unsaved.
            EXPECT_EQ(PressKey(keypad, VK_ESCAPE), VK_ESCAPE);
            EXPECT_TRUE(keypad.IsEnded());
        });
        Click(sheet, sheet_ids::kReceiving);
        EXPECT_FALSE(sheet.IsEnded());
        EXPECT_TRUE(ui->Questions().empty());
        // A second Escape, meant for the keypad that is gone, only asks.
        PressKey(sheet, VK_ESCAPE);
        EXPECT_FALSE(sheet.IsEnded());
        EXPECT_EQ(ui->Questions().size(), 1u);
        EXPECT_EQ(sheet.GetSheetCell(0, 4), "3");
        // Discard Entries, so the file below never gets the 3.
        ui->AnswerQuestion(IDNO);
        PressKey(sheet, VK_ESCAPE);
        EXPECT_TRUE(sheet.IsEnded());
    });
    EXPECT_EQ(FileCell(env.drive.ReadFile(kWeekFile), 0, 4), "");
}

TEST_F(WorkSheetFlowTest, KeyboardDigitsAndBackspaceEnterValuesAsTheButtonsDo) {
    RunSheet([&](CWorkSheetDlg& sheet) {
        ui->ExpectModal(IDD_DAILY_VALUES, [](Dialog& keypad) {
            // Keyboard digits fill the same value field the buttons do.
            ASSERT_TRUE(TypeDigits(keypad, "57"));
            EXPECT_EQ(CaptionOf(keypad, keypad_ids::kValue), "57");
            Press(keypad, "E");
            // The numeric keypad, a slip taken back with Backspace, and the keyboard's Enter
            // key, which only moves the focus.
            PressKey(keypad, VK_NUMPAD0 + 4);
            PressKey(keypad, VK_NUMPAD0 + 9);
            PressKey(keypad, VK_BACK);
            // The keyboard's Enter comes back as VK_TAB and stores nothing, so the value still
            // reads "4" until the E button below.
            EXPECT_EQ(PressKey(keypad, VK_RETURN), VK_TAB);
            EXPECT_EQ(CaptionOf(keypad, keypad_ids::kValue), "4");
            Press(keypad, "E");
        });
        Click(sheet, sheet_ids::kReceiving);
        EXPECT_EQ(sheet.GetSheetCell(0, 4), "57");
        EXPECT_EQ(sheet.GetSheetCell(1, 4), "4");
        // The Mdse total follows the entry typed from the keyboard as it does for buttons.
        EXPECT_EQ(sheet.GetSheetCell(1, 8), "4");
        Click(sheet, sheet_ids::kSave);
        Click(sheet, sheet_ids::kIgnore);
    });
    const std::string file = env.drive.ReadFile(kWeekFile);
    EXPECT_EQ(FileCell(file, 0, 4), "57");
    EXPECT_EQ(FileCell(file, 1, 4), "4");
    // The Save came right before Ignore, so nothing was unsaved and no question was asked.
    EXPECT_TRUE(ui->Questions().empty());
}

TEST_F(WorkSheetFlowTest, PrintSavesAndStartsThePrintingProgram) {
    // Printing needs this program, and it is installed before the sheet opens.
    ASSERT_TRUE(env.InstallProgramStub("c:\\report\\Tabulo.exe"));
    const std::string kParameters =
        "C:\\Store\\WS\\WS123409.csv \"   Manager's Daily Control Record\" "
        "\"C:\\Store\\WS\\WS123409.csv\"\"Thursday, March 05, 2009             Location# 1234\"";
    // 140 is 2 × 24 (the file path) + 24 (the date) + 4 (store "1234") + 64 fixed characters, the
    // same sum PiecesFollowEachOtherExactly checks.
    ASSERT_EQ(kParameters.size(), 140u);
    RunSheet([&](CWorkSheetDlg& sheet) {
        ui->ExpectModal(IDD_DAILY_VALUES, Keys("4E"));
        Click(sheet, sheet_ids::kReceiving);
        EXPECT_EQ(sheet.BuildPrintParameters(), kParameters);
        ASSERT_TRUE(Click(sheet, sheet_ids::kPrint));
        // One wait cursor shown for the print, and taken down again.
        EXPECT_EQ(ui->WaitCursorShows(), 1);
        EXPECT_EQ(ui->WaitCursorDepth(), 0);
        Click(sheet, sheet_ids::kIgnore);
    });
    EXPECT_TRUE(ui->Messages().empty());
    // Print saved the entry before starting: 14 characters of description, four commas and the 4
    // in column 4 make these 20 characters.
    EXPECT_EQ(env.drive.ReadFile(kWeekFile).substr(kHeader.size(), 20), "Hamburger Buns,,,,4,");

    // The program writes its .run file after it starts, so the test waits for the file rather than
    // reading it at once.
    std::vector<std::string> run = Lines(env.WaitForFile("c:\\report\\Tabulo.exe.run"));
    ASSERT_FALSE(run.empty());
    EXPECT_EQ(run[0], CanonicalHostPath("c:\\report"));
    // After the directory line, each line is one argument. Together they must match how the
    // parameter string splits as a command line.
    std::vector<std::string> arguments(run.begin() + 1, run.end());
    EXPECT_EQ(arguments, SplitCommandLine(kParameters));
}

TEST(SheetPrintParametersTest, PiecesFollowEachOtherExactly) {
    EXPECT_EQ(SheetPrintParameters("C:\\Store\\WS\\WS09.csv", "Sunday, March 01, 2009", ""),
              "C:\\Store\\WS\\WS09.csv \"   Manager's Daily Control Record\" "
              "\"C:\\Store\\WS\\WS09.csv\"\"Sunday, March 01, 2009             Location# \"");
    std::string file = "C:\\Store\\WS\\WS123401.csv";
    std::string date = "Wednesday, September 30, 2009";
    // The fixed text between the pieces is 64 characters: the spaces, quotes, the title with its
    // three leading spaces, and 13 spaces before "Location# ".
    EXPECT_EQ(SheetPrintParameters(file, date, "12345").size(),
              2 * file.size() + date.size() + 5 + 64);
}

TEST_F(WorkSheetFlowTest, PrintThatCannotStartSaysSoAndKeepsTheSave) {
    RunSheet([&](CWorkSheetDlg& sheet) {
        ui->ExpectModal(IDD_DAILY_VALUES, Keys("4E"));
        Click(sheet, sheet_ids::kReceiving);
        // No program is installed at the printing path, so the start fails and produces the one
        // message checked below.
        ASSERT_TRUE(Click(sheet, sheet_ids::kPrint));
        // Without a sheet file nothing is started and nothing is said.
        sheet.m_strSheetFile = "C:\\Store\\WS\\WS999999.csv";
        sheet.PrintSheet();
        EXPECT_EQ(ui->WaitCursorDepth(), 0);
        Click(sheet, sheet_ids::kIgnore);
    });
    ASSERT_EQ(ui->MessageTexts(),
              std::vector<std::string>{"Error Executing Shell Execute WorkSheet "});
    EXPECT_EQ(ui->Messages()[0].icon, MessageIcon::kExclamation);
    EXPECT_EQ(ui->Messages()[0].ownerTemplate, IDD_REPORTS_DIALOG);
    // The save made before the failed start is kept.
    EXPECT_EQ(env.drive.ReadFile(kWeekFile).substr(kHeader.size(), 20), "Hamburger Buns,,,,4,");
}

TEST_F(WorkSheetFlowTest, HelpRunsTheHelpProgramAndTellsOnlyExitCodeOne) {
    ASSERT_TRUE(env.InstallProgramStub("C:\\POS\\Pagoret.exe"));
    const struct {
        int exitCode;
        std::vector<std::string> messages;
    } kCases[] = {
        {0, {}},
        {1, {"Zelm32.Exe returned an error"}},
        {2, {}},
    };
    for (const auto& c : kCases) {
        // The installed program is set to exit with this code. It is written before the sheet
        // opens.
        env.drive.WriteFile("C:\\POS\\Pagoret.exe.exit", std::to_string(c.exitCode));
        ui->ClearMessages();
        int shows = ui->WaitCursorShows();
        RunSheet([&](CWorkSheetDlg& sheet) {
            ASSERT_TRUE(Click(sheet, sheet_ids::kHelp));
            // The help program has ended by now: the sheet waited for it.
            std::vector<std::string> run = Lines(env.drive.ReadFile("C:\\POS\\Pagoret.exe.run"));
            EXPECT_EQ(run,
                      (std::vector<std::string>{CanonicalHostPath("C:\\POS"), "WorkSheetInv.rtf"}));
            EXPECT_FALSE(sheet.IsEnded());
            Click(sheet, sheet_ids::kIgnore);
        });
        EXPECT_EQ(ui->MessageTexts(), c.messages) << c.exitCode;
        // The windows say why they wait, rather than look frozen.
        ASSERT_FALSE(ui->WaitCues().empty());
        EXPECT_EQ(ui->WaitCues().back(), kHelpOpenCue);
        // Exactly one new wait cursor per Help, and it is taken down again.
        EXPECT_EQ(ui->WaitCursorShows(), shows + 1);
        EXPECT_EQ(ui->WaitCursorDepth(), 0);
        // Empties the run file so the next case compares only its own run.
        env.drive.WriteFile("C:\\POS\\Pagoret.exe.run", "");
    }
}

TEST_F(WorkSheetFlowTest, HelpChecksThePosDirectoryButStartsFromTheCurrentOne) {
    const struct {
        bool inPos;
        bool inCurrent;
        const char* message;
    } kCases[] = {
        {false, true, "Pagoret not found in POS directory"},
        {true, false, "Error executing Shell Execute"},
    };
    // The current directory differs from C:\POS, so the two lookups can disagree.
    env.drive.MakeDirectories("C:\\Other");
    env.SetCurrentDirectory("C:\\Other");
    for (const auto& c : kCases) {
        // remove returns false without an error when the file is missing, so each case starts with
        // neither copy.
        std::filesystem::remove(HostPath("C:\\POS\\Pagoret.exe"));
        std::filesystem::remove(HostPath("C:\\Other\\Pagoret.exe"));
        if (c.inPos) {
            ASSERT_TRUE(env.InstallProgramStub("C:\\POS\\Pagoret.exe"));
        }
        if (c.inCurrent) {
            ASSERT_TRUE(env.InstallProgramStub("C:\\Other\\Pagoret.exe"));
        }
        ui->ClearMessages();
        RunSheet([&](CWorkSheetDlg& sheet) {
            Click(sheet, sheet_ids::kHelp);
            Click(sheet, sheet_ids::kIgnore);
        });
        // Found only in the current directory: the POS check fails. Found only in POS: the start
        // from the current directory fails. Either way nothing runs.
        EXPECT_EQ(ui->MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_FALSE(env.drive.Exists("C:\\Other\\Pagoret.exe.run"));
        EXPECT_FALSE(env.drive.Exists("C:\\POS\\Pagoret.exe.run"));
    }
}

// A handle that no wait can work with.
class ForeignProcess : public Process {};

TEST_F(WorkSheetFlowTest, WaitForProgramReportsTimeoutAndFailureWithoutAnIcon) {
    std::unique_ptr<Process> child;
    // The child sleeps before exiting with 3, so the first, short wait ends while it is still
    // running.
    ASSERT_TRUE(ShellStart(TestProgramPath("tolvane_test_child"), "sleep=400 exit=3", "", &child).ok());
    EXPECT_EQ(CWorkSheetDlg::WaitForProgram(*child, 20), -1);
    // The timed-out wait left the child running, so waiting again without a limit gets its exit
    // code.
    EXPECT_EQ(CWorkSheetDlg::WaitForProgram(*child, kWaitNoLimit), 3);
    ForeignProcess foreign;
    // ForeignProcess overrides nothing, and the wait gives -1 along with the second message below.
    EXPECT_EQ(CWorkSheetDlg::WaitForProgram(foreign, kWaitNoLimit), -1);

    ASSERT_EQ(ui->MessageTexts(),
              (std::vector<std::string>{"Timeout waiting for Shell Execute program to Terminate",
                                        "Error waiting for Shell Execute program to Terminate"}));
    for (const HeadlessBackend::Message& message : ui->Messages()) {
        EXPECT_EQ(message.icon, MessageIcon::kNone);
        EXPECT_EQ(message.title, AppName());
        EXPECT_EQ(message.ownerTemplate, IDD_REPORTS_DIALOG);
    }
}

}  // namespace
}  // namespace tolvane
