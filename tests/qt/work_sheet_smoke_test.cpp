// The work sheet and its keypad as real widgets: built from their templates, a value entered on
// the keypad by clicks and by the keyboard, both rendered to PNG, and the question before
// unsaved entries are dropped.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/backend.h"
#include "host/process.h"
#include "host/system.h"
#include "qt/qt_test_support.h"
#include "res/control_ids.h"
#include "support/temp_drive.h"
#include "ui/enhanced_button.h"
#include "ui/qt_backend.h"
#include "worksheet/daily_values_dlg.h"
#include "worksheet/usage_dlg.h"
#include "worksheet/work_sheet_dlg.h"

namespace tolvane {
namespace {

// Fourteen CRLF-terminated lines of name, number and an empty last field, so the sheet's list gets
// 14 rows; row 7 is "Onions" and row 8 is "Pickles", the indices the tap test relies on.
constexpr const char* kItemList =
    "Hamburger Buns,4711,\r\nCheese Slices,4712,\r\nBeef Patties 4:1,4713,\r\n"
    "Chicken Breast,4720,\r\nFrench Fries 9mm,4730,\r\nLettuce Shredded,4740,\r\n"
    "Tomatoes,4741,\r\nOnions,4742,\r\nPickles,4743,\r\nKetchup Portions,4750,\r\n"
    "Mustard Portions,4751,\r\nCola Syrup,4760,\r\nCups 16oz,4770,\r\nNapkins,4780,\r\n";

// Each test gets a fresh temporary drive holding the item list, a Qt backend installed for the
// framework, a fixed clock and a fixed command line, so titles, banners and file names are
// predictable.
class WorkSheetSmokeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetBackend(&backend);
        // 2009-03-05 is a Thursday, which is why the titles, the "Thr" header and the "Day 4" and
        // "Thursday" texts below are fixed.
        SetClockSource([] { return LocalDateTime{2009, 3, 5, 9, 30, 0}; });
        SetCommandLine("STORE7 1234");
        // Written before any dialog is built, since the sheet reads its rows when it is created or
        // shown.
        drive.WriteFile("C:\\POS\\WS.csv", kItemList);
    }
    // Unhooks the backend before the members are destroyed, so no later code reaches a QtBackend
    // that no longer exists; the clock and command line are reset for the same reason.
    void TearDown() override {
        SetBackend(nullptr);
        SetClockSource({});
        SetCommandLine("");
    }

    TempDrive drive;
    QtBackend backend;
};

// Shows both dialogs without modal loops, wires the keypad to the sheet by hand, and checks that
// one value typed with the keypad's digit buttons lands in the sheet's table.
TEST_F(WorkSheetSmokeTest, SheetAndKeypadTakeAValue) {
    CWorkSheetDlg sheet;
    // Show returns a window the test owns; the unique_ptr closes it at the end of the test.
    std::unique_ptr<DialogWindow> sheetWindow(backend.Show(sheet));
    EXPECT_EQ(sheetWindow->windowTitle(),
              QStringLiteral(" Select Data Type---Current Date Thursday, March 05, 2009"));
    auto* table = ControlWidget<QTableView>(*sheetWindow, sheet_ids::kList);
    ASSERT_NE(table, nullptr);
    // 14 rows, one per line of kItemList; the 24 columns and the header of column 4 come from the
    // sheet itself.
    EXPECT_EQ(table->model()->rowCount(), 14);
    EXPECT_EQ(table->model()->columnCount(), 24);
    EXPECT_EQ(table->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Thr  "));
    EXPECT_EQ(ControlWidget<EnhancedButton>(*sheetWindow, sheet_ids::kBanner)->text(),
              QStringLiteral("Week Of Year 9   Thursday, March 05, 2009"));

    // The keypad is not opened by the sheet here, so the fields the sheet would set are copied
    // over: the sheet to write into, entry column 1, the sheet's weekday, the row count, and the
    // first row's description.
    CDailyValuesDlg keypad;
    keypad.m_pSheet = &sheet;
    keypad.m_nEntryColumn = 1;
    keypad.m_nWeekdayNumber = sheet.m_nWeekdayNumber;
    keypad.m_nRowCount = 14;
    keypad.m_strDescription = sheet.GetSheetCell(0, 0);
    std::unique_ptr<DialogWindow> keypadWindow(backend.Show(keypad));
    EXPECT_EQ(keypadWindow->windowTitle(), QStringLiteral("Enter Daily Values"));
    EXPECT_EQ(ControlWidget<EnhancedButton>(*keypadWindow, keypad_ids::kBanner)->text(),
              QStringLiteral(" Day 4 "));
    // Each dialog's banner only shows something; the buttons around it are commands.
    EXPECT_TRUE(ControlWidget<EnhancedButton>(*sheetWindow, sheet_ids::kBanner)->IsDisplayOnly());
    EXPECT_FALSE(ControlWidget<EnhancedButton>(*sheetWindow, sheet_ids::kSave)->IsDisplayOnly());
    EXPECT_TRUE(ControlWidget<EnhancedButton>(*keypadWindow, keypad_ids::kBanner)->IsDisplayOnly());
    EXPECT_FALSE(ControlWidget<EnhancedButton>(*keypadWindow, keypad_ids::kEnter)->IsDisplayOnly());
    EXPECT_EQ(ControlWidget<QLabel>(*keypadWindow, keypad_ids::kDescription)->text(),
              QStringLiteral("Hamburger Buns"));

    ControlWidget<EnhancedButton>(*keypadWindow, keypad_ids::kOne)->click();  // 1
    ControlWidget<EnhancedButton>(*keypadWindow, keypad_ids::kTwo)->click();  // 2
    EXPECT_EQ(ControlWidget<QLineEdit>(*keypadWindow, keypad_ids::kValue)->text(),
              QStringLiteral("12"));
    EXPECT_FALSE(RenderToPng(*keypadWindow, QStringLiteral("keypad")).isEmpty());
    // Enter stores "12" in row 0 and moves the keypad to row 1, which is why the description
    // becomes "Cheese Slices"; the test expects the value in both column 4 and column 8.
    ControlWidget<EnhancedButton>(*keypadWindow, keypad_ids::kEnter)->click();  // Enter
    EXPECT_EQ(table->model()->index(0, 4).data().toString(), QStringLiteral("12"));
    EXPECT_EQ(table->model()->index(0, 8).data().toString(), QStringLiteral("12"));
    EXPECT_EQ(ControlWidget<QLabel>(*keypadWindow, keypad_ids::kDescription)->text(),
              QStringLiteral("Cheese Slices"));
    EXPECT_FALSE(RenderToPng(*sheetWindow, QStringLiteral("work_sheet")).isEmpty());
}

// Covers digits that arrive as key presses rather than clicks: typed into the value box, typed
// while a keypad button has focus, and keypad-modifier digits, with Backspace and Return behaving
// as editing and focus keys only.
TEST_F(WorkSheetSmokeTest, KeyboardDigitsReachTheKeypadFromTheBoxAndFromAButton) {
    CWorkSheetDlg sheet;
    std::unique_ptr<DialogWindow> sheetWindow(backend.Show(sheet));
    CDailyValuesDlg keypad;
    keypad.m_pSheet = &sheet;
    keypad.m_nEntryColumn = 1;
    keypad.m_nWeekdayNumber = sheet.m_nWeekdayNumber;
    keypad.m_nRowCount = 14;
    keypad.m_strDescription = sheet.GetSheetCell(0, 0);
    std::unique_ptr<DialogWindow> keypadWindow(backend.Show(keypad));
    auto* box = ControlWidget<QLineEdit>(*keypadWindow, keypad_ids::kValue);
    auto* enter = ControlWidget<EnhancedButton>(*keypadWindow, keypad_ids::kEnter);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(enter, nullptr);

    // Typed into the box, as the manager did: the box shows the entry, and Enter stores it.
    TypeDigits(*box, QStringLiteral("57"));
    // A letter must be ignored, so the box still holds only the digits.
    PressKey(*box, Qt::Key_X);
    EXPECT_EQ(box->text(), QStringLiteral("57"));
    enter->click();
    // The first Enter stored row 0, so the next entry below goes to row 1.
    EXPECT_EQ(sheet.GetSheetCell(0, 4), "57");

    // With a button focused: a top-row digit, a numeric keypad digit taken back by Backspace.
    auto* seven = ControlWidget<EnhancedButton>(*keypadWindow, keypad_ids::kSeven);
    TypeDigits(*seven, QStringLiteral("3"));
    // Qt::KeypadModifier marks the 9 as coming from the numeric keypad; it must still reach the
    // box although the focus is on a button.
    PressKey(*seven, Qt::Key_9, Qt::KeypadModifier);
    EXPECT_EQ(box->text(), QStringLiteral("39"));
    // Backspace goes to the box itself and drops the last digit, "39" becoming "3" before the 4
    // arrives.
    PressKey(*box, Qt::Key_Backspace);
    PressKey(*seven, Qt::Key_4, Qt::KeypadModifier);
    EXPECT_EQ(box->text(), QStringLiteral("34"));
    // The keyboard's Enter key moves the focus and stores nothing.
    PressKey(*box, Qt::Key_Return);
    EXPECT_EQ(sheet.GetSheetCell(1, 4), "");
    enter->click();
    // Only the Enter button stores; like the first test, the value is expected in columns 4 and 8.
    EXPECT_EQ(sheet.GetSheetCell(1, 4), "34");
    EXPECT_EQ(sheet.GetSheetCell(1, 8), "34");
}

// Runs `step` once the event loop of the modal window now opening is running.
void WhenModal(std::function<void()> step) {
    // A zero-delay single shot is queued and runs on the next pass of whatever event loop is
    // running; called just before a modal call, that is the new modal loop, since the caller is
    // blocked inside it.
    QTimer::singleShot(0, std::move(step));
}

// The button of the top message box whose text is `text`.
QAbstractButton* BoxButton(const QString& text) {
    // Returns nullptr when the top modal widget is not a message box or no button has exactly this
    // text, so callers can ASSERT on it before clicking.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
        return nullptr;
    }
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

// Runs the sheet modally and drives it from queued steps: the keypad stores an 8 and Escape closes
// it; Escape on the sheet asks and "Back to Sheet" keeps it open; the window's close asks again
// and Save writes the week's file.
TEST_F(WorkSheetSmokeTest, EscapeClosesOnlyTheKeypadAndTheSheetAsksBeforeClosing) {
    CWorkSheetDlg sheet;
    // A modal run that something left open ends the test instead of hanging it.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "a window stayed open";
        // At most five attempts, so a modal widget that is not a QDialog cannot keep the loop
        // spinning.
        for (int i = 0; i < 5 && QApplication::activeModalWidget() != nullptr; ++i) {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialog->done(0);
            }
        }
    });
    // 20 seconds; the QTimer is a local, so its destructor stops it once the test body returns.
    watchdog.start(20000);

    QString question;
    // Runs once backend.RunModal(sheet) below has started the sheet's loop; a failed ASSERT inside
    // returns only from this lambda, not from the test.
    WhenModal([&] {
        DialogWindow* sheetWindow = backend.WindowOf(&sheet);
        ASSERT_NE(sheetWindow, nullptr);
        // Queued before the Receiving click, so it runs inside the keypad's modal loop that the
        // click starts.
        WhenModal([&] {
            auto* keypadWindow = qobject_cast<DialogWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(keypadWindow, nullptr);
            TypeDigits(*ControlWidget<QLineEdit>(*keypadWindow, keypad_ids::kValue),
                       QStringLiteral("8"));
            ControlWidget<EnhancedButton>(*keypadWindow, keypad_ids::kEnter)->click();
            // After Enter the box is empty, so this Escape closes the keypad and the click above
            // returns.
            PressKey(*keypadWindow, Qt::Key_Escape);
        });
        ControlWidget<EnhancedButton>(*sheetWindow, sheet_ids::kReceiving)
            ->click();  // Receiving: the keypad
        EXPECT_FALSE(sheet.IsEnded());
        EXPECT_EQ(sheet.GetSheetCell(0, 4), "8");

        // A second Escape only asks; Back to Sheet stays.
        WhenModal([&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            question = box->text();
            EXPECT_FALSE(RenderToPng(*box, QStringLiteral("unsaved_entries_question")).isEmpty());
            ASSERT_NE(BoxButton(QStringLiteral("Back to Sheet")), nullptr);
            BoxButton(QStringLiteral("Back to Sheet"))->click();
        });
        // This Escape opens the question; the step queued just above answers it from inside the
        // message box's loop.
        PressKey(*sheetWindow, Qt::Key_Escape);
        EXPECT_FALSE(sheet.IsEnded());

        // The window's close asks too; Save writes the week's file and closes.
        WhenModal([&] {
            ASSERT_NE(BoxButton(QStringLiteral("Save")), nullptr);
            ASSERT_NE(BoxButton(QStringLiteral("Discard Entries")), nullptr);
            BoxButton(QStringLiteral("Save"))->click();
        });
        sheetWindow->close();
        EXPECT_TRUE(sheet.IsEnded());
        // Ends the sheet's modal run if the close did not, so RunModal returns and the test fails
        // on its expectations instead of waiting for the watchdog.
        if (!sheet.IsEnded()) {
            sheet.EndDialog(IDCANCEL);
        }
    });
    backend.RunModal(sheet);
    EXPECT_EQ(question, QStringLiteral("The entries made since the last Save are not saved yet."
                                       "\n\nSave them before the Work Sheet closes?"));
    // The expected name carries 1234 and 09, the same store number as the command line and the
    // same week as the banner; the line holds "8" in fields 4 and 8, the columns the keypad wrote.
    const std::string saved = drive.ReadFile("C:\\Store\\WS\\WS123409.csv");
    EXPECT_NE(saved.find("\r\nHamburger Buns,,,,8,,,,8,"), std::string::npos) << saved;
}

// The rows the list marks, in order.
QList<int> MarkedRows(QTableView& table) {
    QList<int> rows;
    // selectedRows lists rows in selection order, not row order; sorting makes the comparison
    // independent of it, and an empty list means no row is marked.
    for (const QModelIndex& index : table.selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A tap on "Onions" enters Onions, the list marks the row the digits go to, and no typed digit
// is lost without a sign: Escape takes it back first, Down and the close box store it.
TEST_F(WorkSheetSmokeTest, ATapEntersTheTappedRowAndTheMarkFollowsTheKeypad) {
    CWorkSheetDlg sheet;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "a window stayed open";
        for (int i = 0; i < 5 && QApplication::activeModalWidget() != nullptr; ++i) {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialog->done(0);
            }
        }
    });
    watchdog.start(20000);

    // Counts the keypad steps that actually ran; 2 means both the tapped-row keypad and the waste
    // keypad opened.
    int keypadRuns = 0;
    WhenModal([&] {
        DialogWindow* sheetWindow = backend.WindowOf(&sheet);
        ASSERT_NE(sheetWindow, nullptr);
        auto* table = ControlWidget<QTableView>(*sheetWindow, sheet_ids::kList);
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->model()->index(7, 0).data().toString(), QStringLiteral("Onions"));
        // The counts line up on the right, the description on the left.
        EXPECT_EQ(table->model()->index(7, 4).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                      Qt::AlignHorizontal_Mask,
                  Qt::AlignRight);
        EXPECT_EQ(table->model()->index(7, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                      Qt::AlignHorizontal_Mask,
                  Qt::AlignLeft);

        // The list tells the sheet of the tap once the tap is over; the keypad opens then.
        QRect onions = table->visualRect(table->model()->index(7, 0));
        TapAt(*table->viewport(), onions.center());
        // The keypad opens only after the tap, when this outer lambda has already returned, so
        // sheetWindow and table are copied rather than referenced; sheet and keypadRuns live in
        // the test body and outlive every step.
        WhenModal([&, sheetWindow, table] {
            ++keypadRuns;
            auto* keypadWindow = qobject_cast<DialogWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(keypadWindow, nullptr);
            ASSERT_NE(keypadWindow, sheetWindow);
            auto* box = ControlWidget<QLineEdit>(*keypadWindow, keypad_ids::kValue);
            auto* description = ControlWidget<QLabel>(*keypadWindow, keypad_ids::kDescription);
            EXPECT_EQ(description->text(), QStringLiteral("Onions"));
            EXPECT_EQ(ControlWidget<QLabel>(*keypadWindow, keypad_ids::kEntryType)->text(),
                      QStringLiteral("Receiving - Thursday"));
            // The list's selection follows the keypad's row, so the tapped row 7 is the only one
            // marked.
            EXPECT_EQ(MarkedRows(*table), QList<int>{7});

            // Escape with a typed digit takes it back and stays open.
            TypeDigits(*box, QStringLiteral("6"));
            EXPECT_EQ(box->text(), QStringLiteral("6"));
            // With a digit in the box Escape clears it and leaves the keypad open; an empty box
            // would close it, as the waste step shows.
            PressKey(*box, Qt::Key_Escape);
            EXPECT_EQ(QApplication::activeModalWidget(), keypadWindow);
            EXPECT_EQ(box->text(), QString());
            EXPECT_EQ(sheet.GetSheetCell(7, 4), "");

            // Down stores the digit and the mark moves on with the keypad.
            TypeDigits(*box, QStringLiteral("6"));
            auto* down = ControlWidget<EnhancedButton>(*keypadWindow, keypad_ids::kDown);
            // A real tap rather than click(), so the button is pressed and released like a finger;
            // "6" is stored in row 7 and the keypad and mark move to row 8.
            TapAt(*down, down->rect().center());
            EXPECT_EQ(sheet.GetSheetCell(7, 4), "6");
            EXPECT_EQ(description->text(), QStringLiteral("Pickles"));
            EXPECT_EQ(MarkedRows(*table), QList<int>{8});
            EXPECT_EQ(table->model()->index(7, 4).data().toString(), QStringLiteral("6"));

            // The close box stores what the box shows.
            TypeDigits(*box, QStringLiteral("2"));
            // Places the two windows as on a 1024-pixel-wide screen: a sheet 900 wide gets x = 62
            // at y = 40, and the keypad sits 20 pixels inside the sheet's right edge, 60 below its
            // top.
            sheetWindow->move((1024 - sheetWindow->width()) / 2, 40);
            keypadWindow->move(sheetWindow->x() + sheetWindow->width() - keypadWindow->width() - 20,
                               sheetWindow->y() + 60);
            EXPECT_FALSE(RenderScreenToPng({sheetWindow, keypadWindow},
                                           QStringLiteral("work_sheet_keypad_1024x768"))
                             .isEmpty());
            EXPECT_FALSE(RenderToPng(*keypadWindow, QStringLiteral("keypad_tapped_row")).isEmpty());
            // Closing the keypad with "2" in the box stores it in row 8, where Down had moved the
            // keypad.
            keypadWindow->close();
            EXPECT_EQ(sheet.GetSheetCell(8, 4), "2");

            // Waste starts at the first row and marks it, not the second.
            auto wasteStep = [&, table] {
                ++keypadRuns;
                auto* wasteKeypad = qobject_cast<DialogWindow*>(QApplication::activeModalWidget());
                ASSERT_NE(wasteKeypad, nullptr);
                EXPECT_EQ(ControlWidget<QLabel>(*wasteKeypad, keypad_ids::kDescription)->text(),
                          QStringLiteral("Hamburger Buns"));
                EXPECT_EQ(ControlWidget<QLabel>(*wasteKeypad, keypad_ids::kEntryType)->text(),
                          QStringLiteral("Waste - Thursday"));
                EXPECT_EQ(MarkedRows(*table), QList<int>{0});
                // The box is empty, so Escape closes the waste keypad; the queued EndDialog then
                // ends the sheet's run and RunModal returns.
                PressKey(*wasteKeypad, Qt::Key_Escape);  // nothing typed: closes
                WhenModal([&] { sheet.EndDialog(IDCANCEL); });
            };
            auto* waste = ControlWidget<EnhancedButton>(*sheetWindow, sheet_ids::kWaste);
            // Runs in the sheet's loop after the tapped-row keypad has closed; it queues the waste
            // check before the tap that opens the waste keypad.
            WhenModal([waste, wasteStep] {
                WhenModal(wasteStep);
                TapAt(*waste, waste->rect().center());
            });
        });
    });
    backend.RunModal(sheet);
    EXPECT_EQ(keypadRuns, 2);
    // The waste keypad opened on row 0 and closed with nothing typed, so the test expects row 0's
    // column 13 to stay empty.
    EXPECT_EQ(sheet.GetSheetCell(0, 13), "");
}

// A name too long for its line wraps and, if need be, shrinks: it is never cut.
TEST_F(WorkSheetSmokeTest, KeypadShowsAnItemsWholeName) {
    CWorkSheetDlg sheet;
    std::unique_ptr<DialogWindow> sheetWindow(backend.Show(sheet));
    for (const char* name : {"Hamburger Patties 4oz", "Chicken Breast Fillets Boneless 6oz",
                             "Cups16ozPaperDoubleWallCarton500"}) {
        // Row 0 is overwritten with each long name, so the keypad opens on it as its first row.
        sheet.SetSheetCell(0, kColumnDescription, name);  // a new first row
        CDailyValuesDlg keypad;
        keypad.m_pSheet = &sheet;
        keypad.m_nEntryColumn = kDataCredits;
        keypad.m_nWeekdayNumber = sheet.m_nWeekdayNumber;
        keypad.m_nRowCount = sheet.m_lstSheet.GetItemCount();
        keypad.m_strDescription = name;
        std::unique_ptr<DialogWindow> keypadWindow(backend.Show(keypad));
        // Lets the labels lay out and apply any wrapping or shrinking before their sizes are
        // measured.
        QApplication::processEvents();
        for (int id : {keypad_ids::kDescription, keypad_ids::kEntryType}) {
            auto* label = ControlWidget<QLabel>(*keypadWindow, id);
            ASSERT_NE(label, nullptr);
            QRect room = label->contentsRect();
            // Measures the text word-wrapped to the label's width with a 1000-pixel height limit;
            // both its width and height must fit, so a cut or overflowing name fails. The third
            // name has no spaces, so wrapping cannot help it and only a smaller font can make it
            // fit.
            QRect needed = QFontMetrics(label->font())
                               .boundingRect(QRect(0, 0, room.width(), 1000),
                                             Qt::AlignLeft | Qt::TextWordWrap, label->text());
            EXPECT_LE(needed.width(), room.width()) << name << " " << id;
            EXPECT_LE(needed.height(), room.height()) << name << " " << id;
        }
        EXPECT_EQ(ControlWidget<QLabel>(*keypadWindow, keypad_ids::kDescription)->text(),
                  QString::fromLatin1(name));
        // The file name carries the name's length, 21, 35 and 32 characters, so the three renders
        // do not overwrite one another.
        EXPECT_FALSE(
            RenderToPng(*keypadWindow,
                        QStringLiteral("keypad_name_%1").arg(QString::fromLatin1(name).size()))
                .isEmpty());
    }
}

// While the help program runs the sheet says so across its top, and a tap on it is answered by
// the banner, not met by silence; the tap does nothing else.
TEST_F(WorkSheetSmokeTest, WhileHelpIsOpenTheSheetSaysSoAndAnswersATap) {
    CWorkSheetDlg sheet;
    std::unique_ptr<DialogWindow> sheetWindow(backend.Show(sheet));
    std::unique_ptr<Process> help;
    // Starts a test child that is given "sleep=1000 exit=0", so the wait below has a process that
    // runs for a while and then ends with 0.
    ASSERT_TRUE(ShellStart(std::string(TOLVANE_TEST_PROGRAM_DIR) + "/tolvane_test_child",
                           "sleep=1000 exit=0", "", &help)
                    .ok());
    QString cueText;
    QVariant alerts;
    // At 150 ms, while WaitForProgram keeps events flowing, the cue is read and a mouse press is
    // posted to Receiving; postEvent takes the event and delivers it from the running loop.
    QTimer::singleShot(150, [&] {
        auto* cue = sheetWindow->findChild<QLabel*>(QStringLiteral("waitCue"));
        ASSERT_NE(cue, nullptr);
        cueText = cue->text();
        auto* receiving = ControlWidget<EnhancedButton>(*sheetWindow, sheet_ids::kReceiving);
        QCoreApplication::postEvent(
            receiving, new QMouseEvent(QEvent::MouseButtonPress, QPointF(10, 10),
                                       receiving->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                                       Qt::LeftButton, Qt::NoModifier));
    });
    // The if tolerates a missing cue; alerts then stays an invalid QVariant, whose toInt() is 0,
    // and the check below fails.
    QTimer::singleShot(350, [&] {
        if (auto* cue = sheetWindow->findChild<QLabel*>(QStringLiteral("waitCue"))) {
            alerts = cue->property("alerts");
            EXPECT_FALSE(
                RenderToPng(*sheetWindow, QStringLiteral("work_sheet_help_open")).isEmpty());
        }
    });
    // Returns the child's exit code; the two timers fire during this call.
    EXPECT_EQ(CWorkSheetDlg::WaitForProgram(*help, kWaitNoLimit, kHelpOpenCue), 0);
    // kHelpOpenCue is passed by data and size, so the comparison needs no terminating null.
    EXPECT_EQ(cueText, QString::fromLatin1(kHelpOpenCue.data(),
                                           static_cast<qsizetype>(kHelpOpenCue.size())));
    EXPECT_GE(alerts.toInt(), 1);
    // Handles events still pending after the wait, so the cue's removal has happened before the
    // check.
    QApplication::processEvents();
    EXPECT_EQ(sheetWindow->findChild<QLabel*>(QStringLiteral("waitCue")), nullptr);
}

TEST_F(WorkSheetSmokeTest, UsageShowsTheWeekWithItsFlaggedRowsMarked) {
    // A header line and one recipe row whose first field is 4711, the same number Hamburger Buns
    // has in the item list.
    drive.WriteFile("C:\\POS\\WS_Recipes.csv", "InvN,PLU,Qty,\r\n4711,00001,1,\r\n");
    CWorkSheetDlg sheet;
    std::unique_ptr<DialogWindow> sheetWindow(backend.Show(sheet));
    // Usage sits under Print, both as large as the data type buttons, inside the window.
    auto* print = ControlWidget<EnhancedButton>(*sheetWindow, sheet_ids::kPrint);
    auto* usageButton = ControlWidget<EnhancedButton>(*sheetWindow, sheet_ids::kUsage);
    auto* receiving = ControlWidget<EnhancedButton>(*sheetWindow, sheet_ids::kReceiving);
    ASSERT_NE(usageButton, nullptr);
    EXPECT_EQ(usageButton->text(), QStringLiteral("Usage"));
    // Same size as a data type button, not overlapping Print, and fully inside the sheet window.
    EXPECT_EQ(usageButton->size(), receiving->size());
    EXPECT_FALSE(usageButton->geometry().intersects(print->geometry()));
    EXPECT_TRUE(sheetWindow->rect().contains(usageButton->geometry()));

    UsageSheet shown;
    // A single row of 21 fields: the description at index 0, "12" at index 8, "3" at index 19 and
    // the item number 4711 at index 20.
    shown.week = {{"Hamburger Buns",
                   "",
                   "",
                   "",
                   "",
                   "",
                   "",
                   "",
                   "12",
                   "",
                   "",
                   "",
                   "",
                   "",
                   "",
                   "",
                   "",
                   "",
                   "",
                   "3",
                   "4711"}};
    shown.sheetFile = sheet.m_strSheetFile;  // the rows below stand for its rows
    shown.storeId = "1234";
    shown.sheetDate = Date{2009, 3, 5};
    shown.weekOfYear = 9;
    // The usage dialog is given the store and takes the prepared week by move.
    CUsageDlg usage(ThisComputersStore(), std::move(shown));
    std::unique_ptr<DialogWindow> usageWindow(backend.Show(usage));
    // The week runs Sunday to Saturday, so the fixed date, Thursday March 5, gives March 1 to
    // March 7.
    EXPECT_EQ(ControlWidget<EnhancedButton>(*usageWindow, usage_ids::kBanner)->text(),
              QStringLiteral("Usage   Week Of Year 9   Sunday, March 01, 2009 to Saturday, "
                             "March 07, 2009"));
    auto* table = ControlWidget<QTableView>(*usageWindow, usage_ids::kList);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->model()->rowCount(), 1);
    EXPECT_EQ(table->model()->columnCount(), 14);
    EXPECT_EQ(table->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Check"));
    // No sheet of the week before: Begin, Usage and Sold Use blank, nothing to flag.
    EXPECT_EQ(table->model()->index(0, 1).data().toString(), QStringLiteral("Hamburger Buns"));
    // With no earlier sheet, column 3 and the Check column stay empty and the notes say why.
    EXPECT_EQ(table->model()->index(0, 3).data().toString(), QString());
    EXPECT_EQ(table->model()->index(0, 0).data().toString(), QString());
    EXPECT_TRUE(ControlWidget<QLabel>(*usageWindow, usage_ids::kNotes)
                    ->text()
                    .contains(QStringLiteral("No work sheet of the week before")));
    EXPECT_FALSE(RenderToPng(*usageWindow, QStringLiteral("usage")).isEmpty());
}

}  // namespace
}  // namespace tolvane
