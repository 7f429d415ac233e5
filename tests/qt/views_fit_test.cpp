// The report windows on a store's screen, driven with real events: Every Day, Usage and the
// Work Sheet maximised and resized, their name columns frozen while the rest scrolls, header
// clicks that sort, the Find box typed and pasted into, the long "DayN" line, and the
// message boxes' title and paths.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/recap_days_dlg.h"
#include "app/reports_dlg.h"
#include "framework/backend.h"
#include "host/system.h"
#include "qt/qt_test_support.h"
#include "res/control_ids.h"
#include "support/built_tools.h"
#include "support/program_run.h"
#include "support/temp_drive.h"
#include "ui/elided_label.h"
#include "ui/enhanced_button.h"
#include "ui/qt_backend.h"
#include "ui/report_table_view.h"
#include "ui/sort_header.h"
#include "worksheet/work_sheet_dlg.h"

namespace tolvane {
namespace {

// The client area of a maximised window on a 1024x768 screen under the task bar and the
// window's caption.
constexpr QSize kMaximisedAt1024x768(1024, 705);

class RecordingQtBackend : public QtBackend {
  public:
    int ShowMessageBox(Dialog*, std::string_view text, std::string_view, MessageIcon) override {
        messages.emplace_back(text);
        return IDOK;
    }
    std::vector<std::string> messages;
};

// Sums the widths of the table's columns.
int ColumnsWidth(const QTableView& table) {
    int width = 0;
    for (int column = 0; column < table.model()->columnCount(); ++column) {
        width += table.columnWidth(column);
    }
    return width;
}

// A person's click on the title of `column` in the header that shows it.
void ClickHeader(ReportTableView& table, int column) {
    QHeaderView* header = column < table.FrozenColumns() && table.FrozenView()->isVisible()
                              ? table.FrozenView()->horizontalHeader()
                              : table.horizontalHeader();
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(x, header->height() / 2));
    QApplication::processEvents();
}

QStringList ColumnTexts(const QTableView& table, int column) {
    QStringList texts;
    for (int row = 0; row < table.model()->rowCount(); ++row) {
        texts << table.model()->index(row, column).data().toString();
    }
    return texts;
}

// Runs `step` on the dialog window that opens modally next, once it shows: a dialog that reads
// files first (Usage reads the week's queue files) runs the event loop before its window exists.
void WhenDialogShows(std::function<void(DialogWindow&)> step) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, step] {
        auto* window = qobject_cast<DialogWindow*>(QApplication::activeModalWidget());
        if (window == nullptr || !window->isVisible()) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        step(*window);
    });
    poll->start();
}

class ViewsFitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetBackend(&backend);
        SetComputerNameSource([] { return std::optional<std::string>("STORE7"); });
        SetCommandLine("");
    }
    void TearDown() override {
        SetBackend(nullptr);
        SetComputerNameSource({});
        SetClockSource({});
        SetCommandLine("");
    }

    // The demo store with `days` days of sales up to 12 December 2026.
    void WriteDemoStore(int days) {
        ProgramRun run = RunProgram(
            DemoPath(), {drive.DriveC(), "--today", "2026-12-12", "--days", std::to_string(days),
                         "--seed", "7", "--tabulo", TestProgramPath("print_tool_recorder"),
                         "--pagoret", TestProgramPath("sheet_program_stub"), "--help-doc",
                         std::string(TOLVANE_SOURCE_DIR) + "/res/WorkSheetInv.rtf"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }

    // The main dialog with the recap of `start` to `stop` picked on its calendar.
    std::unique_ptr<DialogWindow> Recap(CReportsDlg& dlg, QDate start, QDate stop) {
        std::unique_ptr<DialogWindow> window(backend.Show(dlg));
        ControlWidget<EnhancedButton>(*window, reports_ids::kDailySalesRecap)->click();
        auto* calendar = ControlWidget<QCalendarWidget>(*window, reports_ids::kCalendar);
        emit calendar->clicked(start);
        emit calendar->clicked(stop);
        return window;
    }

    TempDrive drive;
    RecordingQtBackend backend;
};

TEST_F(ViewsFitTest, MaximisedEveryDayShowsTheWholeWeekAndKeepsTheNamesOnLongerRanges) {
    WriteDemoStore(40);
    CReportsDlg dlg;
    std::unique_ptr<DialogWindow> main = Recap(dlg, QDate(2026, 12, 6), QDate(2026, 12, 12));
    ASSERT_TRUE(backend.messages.empty());

    CRecapDaysDlg days(dlg.Session(), dlg.DaysHeadings());
    std::unique_ptr<DialogWindow> window(backend.Show(days));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    const QSize smallest = window->minimumSize();
    EXPECT_LT(smallest.width(), window->maximumSize().width());
    auto* table = ControlWidget<ReportTableView>(*window, days_ids::kList);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->model()->columnCount(), 13);  // six of the recap's, seven dates
    const QSize listAtTemplate = table->size();
    const QPoint backAtTemplate = window->WidgetOf(days_ids::kBack)->pos();

    window->resize(kMaximisedAt1024x768);
    QApplication::processEvents();
    // The list takes the room; Back keeps to the bottom right corner.
    EXPECT_EQ(table->width() - listAtTemplate.width(),
              kMaximisedAt1024x768.width() - smallest.width());
    EXPECT_EQ(table->height() - listAtTemplate.height(),
              kMaximisedAt1024x768.height() - smallest.height());
    EXPECT_EQ(window->WidgetOf(days_ids::kBack)->pos(),
              backAtTemplate + QPoint(kMaximisedAt1024x768.width() - smallest.width(),
                                      kMaximisedAt1024x768.height() - smallest.height()));
    // All seven dates without a sideways scroll.
    EXPECT_LE(ColumnsWidth(*table), table->viewport()->width());
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
    QString screen = RenderToPng(*window, QStringLiteral("recap_every_day"));
    EXPECT_FALSE(screen.isEmpty());

    // The window system's maximise gives the window the whole screen, and the list the room.
    window->showMaximized();
    QApplication::processEvents();
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(window->frameGeometry(), window->screen()->availableGeometry());
    EXPECT_GT(window->height(), smallest.height());
    EXPECT_EQ(table->width() - listAtTemplate.width(), window->width() - smallest.width());

    // Back at the template's size, the names stay at the left while the dates scroll.
    window->showNormal();
    window->resize(smallest);
    QApplication::processEvents();
    ASSERT_GT(table->horizontalScrollBar()->maximum(), 0);
    QTableView* frozen = table->FrozenView();
    ASSERT_TRUE(frozen->isVisible());
    EXPECT_EQ(frozen->x(), table->frameWidth());
    for (int column = 0; column < 13; ++column) {
        EXPECT_EQ(frozen->isColumnHidden(column), column >= 3) << column;
    }
    const int namesWidth = table->columnWidth(0) + table->columnWidth(1) + table->columnWidth(2);
    EXPECT_EQ(frozen->width(), namesWidth);
    table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(frozen->x(), table->frameWidth());
    // The last date is in view right of the names, and the first row's description too.
    const QRect last = table->visualRect(table->model()->index(0, 12));
    EXPECT_GE(last.left(), frozen->width());
    EXPECT_LE(last.right(), table->viewport()->width());
    EXPECT_TRUE(frozen->visualRect(frozen->model()->index(0, 2)).isValid());
    EXPECT_EQ(frozen->model()->index(0, 2).data().toString(), QStringLiteral("Classic Burger"));
    // The rows scroll up and down together.
    table->verticalScrollBar()->setValue(5);
    EXPECT_EQ(frozen->verticalScrollBar()->value(), 5);
    RenderToPng(*window, QStringLiteral("recap_every_day_scrolled"));
}

TEST_F(ViewsFitTest, HeaderClicksSortByKindReverseOnlyTheSameColumnAndShowTheTop) {
    WriteDemoStore(10);
    CReportsDlg dlg;
    std::unique_ptr<DialogWindow> main = Recap(dlg, QDate(2026, 12, 6), QDate(2026, 12, 12));
    CRecapDaysDlg days(dlg.Session(), dlg.DaysHeadings());
    std::unique_ptr<DialogWindow> window(backend.Show(days));
    auto* table = ControlWidget<ReportTableView>(*window, days_ids::kList);
    ASSERT_NE(table, nullptr);
    const int kDescription = 2;
    const int kSold = 3;
    auto sold = [&] {
        std::vector<int> values;
        for (const QString& text : ColumnTexts(*table, kSold)) {
            if (!text.isEmpty()) {
                values.push_back(text.toInt());
            }
        }
        return values;
    };
    auto descending = [](std::vector<int> values) {
        return std::is_sorted(values.rbegin(), values.rend());
    };

    struct Step {
        const char* name;
        int column;
        bool ascending;
    } steps[] = {
        {"Sold first: largest on top", kSold, false},
        {"Description (a frozen column): A to Z", kDescription, true},
        {"Sold after a text sort: largest on top again", kSold, false},
        {"Sold again: reversed", kSold, true},
        {"Description after an ascending sort: A to Z", kDescription, true},
        {"Description again: Z to A", kDescription, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
        ASSERT_GT(table->verticalScrollBar()->value(), 0);
        ClickHeader(*table, step.column);
        EXPECT_EQ(table->Header().SortArrowColumn(), step.column);
        EXPECT_EQ(table->Header().SortArrowAscending(), step.ascending);
        EXPECT_EQ(table->verticalScrollBar()->value(), 0) << "the list shows its top";
        if (step.column == kSold) {
            std::vector<int> values = sold();
            EXPECT_EQ(descending(values), !step.ascending);
            EXPECT_EQ(std::is_sorted(values.begin(), values.end()), step.ascending);
        } else {
            QStringList texts = ColumnTexts(*table, kDescription);
            QStringList sorted = texts;
            std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
                return QString::compare(a, b, Qt::CaseInsensitive) < 0;
            });
            if (!step.ascending) {
                std::reverse(sorted.begin(), sorted.end());
            }
            EXPECT_EQ(texts, sorted);
        }
    }
    window.reset();

    // The recap list: sorted, then Back and a new recap: no arrow over the new rows.
    auto* recap = ControlWidget<ReportTableView>(*main, reports_ids::kList);
    ClickHeader(*recap, kSold);
    EXPECT_EQ(recap->Header().SortArrowColumn(), kSold);
    ControlWidget<EnhancedButton>(*main, reports_ids::kBack)->click();
    ControlWidget<EnhancedButton>(*main, reports_ids::kDailySalesRecap)->click();
    auto* calendar = ControlWidget<QCalendarWidget>(*main, reports_ids::kCalendar);
    emit calendar->clicked(QDate(2026, 12, 7));
    emit calendar->clicked(QDate(2026, 12, 9));
    EXPECT_EQ(recap->Header().SortArrowColumn(), -1);
    EXPECT_EQ(dlg.m_List.SortColumn(), -1);
    ClickHeader(*recap, kSold);  // a first sort again: largest on top
    EXPECT_FALSE(recap->Header().SortArrowAscending());
}

TEST_F(ViewsFitTest, TheFindBoxTakesTypingAndPasting) {
    WriteDemoStore(10);
    CReportsDlg dlg;
    std::unique_ptr<DialogWindow> main = Recap(dlg, QDate(2026, 12, 6), QDate(2026, 12, 12));
    CRecapDaysDlg days(dlg.Session(), dlg.DaysHeadings());
    std::unique_ptr<DialogWindow> window(backend.Show(days));
    window->show();
    auto* find = ControlWidget<QLineEdit>(*window, days_ids::kFindText);
    ASSERT_NE(find, nullptr);
    auto* table = ControlWidget<ReportTableView>(*window, days_ids::kList);
    const int all = table->model()->rowCount();

    QTest::mouseClick(find, Qt::LeftButton);
    QTest::keyClicks(find, QStringLiteral("cheese"));
    EXPECT_EQ(find->text(), QStringLiteral("cheese"));
    EXPECT_EQ(days.m_edtFindText.GetWindowText(), "cheese");
    // Enter in the box finds, and the view stays open.
    QTest::keyClick(find, Qt::Key_Return);
    EXPECT_FALSE(days.IsEnded());
    const int found = table->model()->rowCount();
    EXPECT_GT(found, 0);
    EXPECT_LT(found, all);
    for (const QString& description : ColumnTexts(*table, 2)) {
        EXPECT_TRUE(description.contains(QStringLiteral("cheese"), Qt::CaseInsensitive))
            << description.toStdString();
    }

    // Digits and Backspace edit the text; pasting puts the clipboard's text in.
    QTest::keyClick(find, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(find, Qt::Key_Backspace);
    QTest::keyClicks(find, QStringLiteral("010"));
    QTest::keyClick(find, Qt::Key_Backspace);
    EXPECT_EQ(days.m_edtFindText.GetWindowText(), "01");
    QTest::keyClick(find, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(QStringLiteral("Burger"));
    QTest::keyClick(find, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(find->text(), QStringLiteral("Burger"));
    EXPECT_EQ(days.m_edtFindText.GetWindowText(), "Burger");
    // Text that the program's single-byte files cannot hold is refused whole.
    QApplication::clipboard()->setText(QString::fromUtf8("\xE6\xBC\xA2"));
    QTest::keyClick(find, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(days.m_edtFindText.GetWindowText(), "Burger");
    ControlWidget<EnhancedButton>(*window, days_ids::kFind)->click();
    EXPECT_GT(table->model()->rowCount(), 0);
    EXPECT_EQ(ControlWidget<EnhancedButton>(*window, days_ids::kBanner)->text(),
              QStringLiteral("Every day, 2026-12-06 to 2026-12-12, items holding \"Burger\""));

    // Escape still closes the view.
    QTest::keyClick(find, Qt::Key_Escape);
    EXPECT_TRUE(days.IsEnded());
}

TEST_F(ViewsFitTest, TheDayLineOfALongRangeEndsInDotsAndTellsItAllInItsToolTip) {
    WriteDemoStore(40);
    CReportsDlg dlg;
    std::unique_ptr<DialogWindow> main = Recap(dlg, QDate(2026, 11, 13), QDate(2026, 12, 12));
    auto* line = ControlWidget<ElidedLabel>(*main, reports_ids::kRecapDays);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->text().startsWith(QStringLiteral("Day1 2026-11-13")));
    EXPECT_TRUE(line->text().endsWith(QStringLiteral("2026-12-12"))) << line->text().toStdString();
    EXPECT_TRUE(line->ShownText().endsWith(QChar(0x2026)));
    EXPECT_LE(line->fontMetrics().horizontalAdvance(line->ShownText()),
              line->contentsRect().width());
    EXPECT_EQ(line->toolTip(), line->text());
    RenderToPng(*main, QStringLiteral("recap_30_days"));

    // A week fits: no dots, no tool tip.
    ControlWidget<EnhancedButton>(*main, reports_ids::kBack)->click();
    ControlWidget<EnhancedButton>(*main, reports_ids::kDailySalesRecap)->click();
    auto* calendar = ControlWidget<QCalendarWidget>(*main, reports_ids::kCalendar);
    emit calendar->clicked(QDate(2026, 12, 6));
    emit calendar->clicked(QDate(2026, 12, 12));
    EXPECT_EQ(line->ShownText(), line->text());
    EXPECT_TRUE(line->toolTip().isEmpty());
}

TEST_F(ViewsFitTest, WorkSheetAndUsageGrowWithTheWindowAndKeepTheItemInView) {
    WriteDemoStore(10);
    SetClockSource([] { return LocalDateTime{2026, 12, 10, 9, 30, 0}; });
    SetCommandLine("STORE7 1234");
    CWorkSheetDlg sheet;
    std::unique_ptr<DialogWindow> sheetWindow(backend.Show(sheet));
    EXPECT_TRUE(sheetWindow->windowFlags() & Qt::WindowMaximizeButtonHint);
    auto* sheetTable = ControlWidget<ReportTableView>(*sheetWindow, sheet_ids::kList);
    ASSERT_NE(sheetTable, nullptr);
    ASSERT_GT(sheetTable->model()->rowCount(), 0);
    EXPECT_EQ(sheetTable->FrozenColumns(), 1);
    const QSize smallest = sheetWindow->minimumSize();
    const QSize listBefore = sheetTable->size();
    const QWidget* save = sheetWindow->WidgetOf(sheet_ids::kSave);
    const int saveFromRight = smallest.width() - save->geometry().right();
    sheetWindow->resize(kMaximisedAt1024x768);
    QApplication::processEvents();
    EXPECT_EQ(sheetTable->size(), listBefore + (kMaximisedAt1024x768 - smallest));
    EXPECT_EQ(kMaximisedAt1024x768.width() - save->geometry().right(), saveFromRight);
    const QWidget* receiving = sheetWindow->WidgetOf(sheet_ids::kReceiving);
    const QWidget* usageButton = sheetWindow->WidgetOf(sheet_ids::kUsage);
    // The data type buttons stay together in the middle.
    EXPECT_NEAR((receiving->geometry().left() + usageButton->geometry().right()) / 2,
                kMaximisedAt1024x768.width() / 2, 40);
    RenderToPng(*sheetWindow, QStringLiteral("work_sheet_maximised"));

    // Usage opens as large as the window it opens over can make it, and shows every column.
    bool shown = false;
    WhenDialogShows([&](DialogWindow& usageWindow) {
        auto* usageTable = ControlWidget<ReportTableView>(usageWindow, usage_ids::kList);
        EXPECT_TRUE(usageWindow.windowFlags() & Qt::WindowMaximizeButtonHint);
        if (usageTable != nullptr) {
            EXPECT_EQ(usageTable->FrozenColumns(), 2);  // the CHECK mark and the item
            usageWindow.resize(kMaximisedAt1024x768);
            QApplication::processEvents();
            EXPECT_LE(ColumnsWidth(*usageTable), usageTable->viewport()->width());
            EXPECT_EQ(usageTable->horizontalScrollBar()->maximum(), 0);
            EXPECT_FALSE(RenderToPng(usageWindow, QStringLiteral("usage_1024")).isEmpty());
            shown = true;
        }
        ControlWidget<EnhancedButton>(usageWindow, usage_ids::kClose)->click();
    });
    ControlWidget<EnhancedButton>(*sheetWindow, sheet_ids::kUsage)->click();
    EXPECT_TRUE(shown);
}

// Message boxes are titled with the program's name, and a path in one wraps only between its
// components.
TEST(MessageTextTest, BoxesAreTitledTolvaneAndPathsStayWhole) {
    QtBackend backend;
    SetBackend(&backend);
    QString title;
    QString text;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        RenderToPng(*box, QStringLiteral("message_path"));
        box->accept();
    });
    AfxMessageBox(
        "Recap NOT written: C:\\pos\\Recap1234QU11132026.QUE-days-prev.csv could not be "
        "written: the file is read-only. Make it writable and try again.");
    SetBackend(nullptr);
    EXPECT_EQ(title, QStringLiteral("Tolvane"));
    EXPECT_EQ(QString(text).remove(QChar(0x2060)).remove(QChar(0x200B)),
              QStringLiteral("Recap NOT written: C:\\pos\\Recap1234QU11132026.QUE-days-prev.csv "
                             "could not be written: the file is read-only. Make it writable and "
                             "try again."));

    // Laid out at every width, a line may end inside the path only after a backslash.
    const QString path = QStringLiteral("\\\\STORE7\\C\\BDrive\\QU11132026.QUE-days-prev.csv");
    const QString message = QStringLiteral("Cannot read ") + path + QStringLiteral(" now.");
    const QString kept = KeepPathsWhole(message);
    for (int width = 20; width <= 400; width += 7) {
        QTextLayout layout(kept, QApplication::font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList lines;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << kept.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        for (int i = 0; i + 1 < lines.size(); ++i) {
            QString end = QString(lines[i]).remove(QChar(0x2060)).remove(QChar(0x200B));
            const bool atBlank = end.endsWith(QLatin1Char(' '));
            EXPECT_TRUE(atBlank || end.endsWith(QLatin1Char('\\')))
                << "width " << width << ": line ends in \"" << end.toStdString() << "\"";
        }
    }
}

}  // namespace
}  // namespace tolvane
