// The main dialog and the About box as real widgets: built from their templates, rendered to
// PNG, one recap date choice clicked through, and the recap sorted and written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QBrush>
#include <QCalendarWidget>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/about_dlg.h"
#include "app/recap_days_dlg.h"
#include "app/reports_dlg.h"
#include "host/paths.h"
#include "host/system.h"
#include "qt/qt_test_support.h"
#include "res/control_ids.h"
#include "support/built_tools.h"
#include "support/program_run.h"
#include "support/temp_drive.h"
#include "ui/enhanced_button.h"
#include "ui/qt_backend.h"
#include "ui/sort_header.h"

namespace tolvane {
namespace {

// A queue record: line type at 8, quantity at 28, void mark at 29, PLU at 30.
std::string QueueRecord(char quantity, const char* plu) {
    std::string line(110, ' ');
    line.replace(0, 8, "00012345");
    line[8] = '1';
    line[28] = quantity;
    line.replace(30, 5, plu);
    return line + "\r\n";
}

// Real windows, with message boxes recorded instead of shown: a modal box would wait for a
// person.
class RecordingQtBackend : public QtBackend {
  public:
    int ShowMessageBox(Dialog*, std::string_view text, std::string_view, MessageIcon) override {
        messages.emplace_back(text);
        return IDOK;
    }
    std::vector<std::string> messages;
};

class MainDialogSmokeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetBackend(&backend);
        SetComputerNameSource([] { return std::optional<std::string>("STORE7"); });
    }
    void TearDown() override {
        SetBackend(nullptr);
        SetComputerNameSource({});
    }

    // Five recap rows: two items and a subtotal, an item and a subtotal; sales on 5 and 7
    // March 2009.
    void WriteSmallStore() {
        drive.WriteFile(
            "C:\\POS\\Brindlemoor_Sales_Recap.csv",
            "ITEM,PLU,DESCRIPTION,SOLD,UNITS,\r\n"
            "Burger,00101,Cheeseburger,0,1,\r\nFries,00102,Large fries,0,2,\r\n"
            ",,Food subtotal,,,\r\nSoda,00201,Fountain soda,0,1,\r\n,,Drink subtotal,,,\r\n");
        drive.WriteFile(
            "C:\\BDrive\\QU03052009.QUE",
            QueueRecord('2', "00101") + QueueRecord('1', "00102") + QueueRecord('4', "00201"));
        drive.WriteFile("C:\\BDrive\\QU03072009.QUE", QueueRecord('3', "00102"));
    }

    TempDrive drive;
    RecordingQtBackend backend;
};

TEST_F(MainDialogSmokeTest, SelectionLayoutThenRecapDateChoice) {
    WriteSmallStore();
    CReportsDlg dlg;
    std::unique_ptr<DialogWindow> window(backend.Show(dlg));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tolvane"));
    // Dialog units follow the 12-point dialog font: the window is wider than its 413 units.
    EXPECT_GT(window->width(), 413);

    auto* banner = ControlWidget<EnhancedButton>(*window, reports_ids::kBanner);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->text(), QStringLiteral("Select PROCESS to continue"));
    EXPECT_TRUE(banner->isVisible());
    // The banner and the two dates only show something, so they do not look pressable; the
    // commands do. The window learns which are which from the template alone.
    for (int id : {reports_ids::kBanner, reports_ids::kStartDate, reports_ids::kStopDate}) {
        EXPECT_TRUE(ControlWidget<EnhancedButton>(*window, id)->IsDisplayOnly()) << id;
    }
    for (int id : {reports_ids::kExit, reports_ids::kDailyWorkSheet, reports_ids::kDailySalesRecap,
                   reports_ids::kBack, reports_ids::kWriteFile, reports_ids::kPrintDisplay}) {
        EXPECT_FALSE(ControlWidget<EnhancedButton>(*window, id)->IsDisplayOnly()) << id;
    }
    EXPECT_FALSE(ControlWidget<QCalendarWidget>(*window, reports_ids::kCalendar)->isVisible());
    EXPECT_FALSE(ControlWidget<QTableView>(*window, reports_ids::kList)->isVisible());
    QString selection = RenderToPng(*window, QStringLiteral("main_selection"));
    ASSERT_FALSE(selection.isEmpty());
    EXPECT_FALSE(QImage(selection).isNull());

    ControlWidget<EnhancedButton>(*window, reports_ids::kDailySalesRecap)->click();
    auto* calendar = ControlWidget<QCalendarWidget>(*window, reports_ids::kCalendar);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(banner->text(), QStringLiteral("Select START and STOP Dates"));

    emit calendar->clicked(QDate(2009, 3, 5));
    EXPECT_EQ(ControlWidget<EnhancedButton>(*window, reports_ids::kStartDate)->text(),
              QStringLiteral("Thursday, March 05, 2009"));
    // Paging to another month is no selection.
    calendar->setCurrentPage(2009, 4);
    EXPECT_FALSE(dlg.m_bStopChosen);
    EXPECT_FALSE(RenderToPng(*window, QStringLiteral("main_recap_dates")).isEmpty());

    emit calendar->clicked(QDate(2009, 3, 7));
    auto* table = ControlWidget<QTableView>(*window, reports_ids::kList);
    EXPECT_TRUE(table->isVisible());
    ASSERT_EQ(table->model()->rowCount(), 5);
    EXPECT_EQ(table->model()->index(1, 3).data().toString(), QStringLiteral("4"));   // Sold
    EXPECT_EQ(table->model()->index(2, 5).data().toString(), QStringLiteral("10"));  // subtotal
    // Odd rows are pale yellow with black text.
    EXPECT_EQ(table->model()->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
              QColor(255, 255, 180));
    // Columns were widened to their texts: "Cheeseburger" fits its column.
    EXPECT_GE(table->columnWidth(2), table->fontMetrics().horizontalAdvance("Cheeseburger"));
    EXPECT_EQ(banner->text(), QStringLiteral("Select Next Option"));
    EXPECT_FALSE(RenderToPng(*window, QStringLiteral("main_result")).isEmpty());
    EXPECT_TRUE(backend.messages.empty());
}

// Ink: text and the sort arrow, not the light borders and background of a header section.
bool IsInk(QRgb pixel) {
    return qGray(pixel) < 110;
}

// Which way the arrow drawn in `room` points, read from its widest row of ink (its base):
// +1 up, -1 down, 0 when there is no arrow.
int ArrowDirection(const QImage& image, const QRect& room) {
    std::vector<int> widths;
    for (int y = room.top(); y <= room.bottom(); ++y) {
        int width = 0;
        for (int x = room.left(); x <= room.right(); ++x) {
            width += IsInk(image.pixel(x, y)) ? 1 : 0;
        }
        if (width > 0) {
            widths.push_back(width);
        }
    }
    if (widths.size() < 3 || widths.front() == widths.back()) {
        return 0;
    }
    return widths.front() < widths.back() ? 1 : -1;
}

// The first and last column of ink in an area, or {-1, -1}.
std::pair<int, int> InkColumns(const QImage& image, const QRect& area) {
    std::pair<int, int> columns{-1, -1};
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (IsInk(image.pixel(x, y))) {
                if (columns.first < 0) {
                    columns.first = x;
                }
                columns.second = x;
                break;
            }
        }
    }
    return columns;
}

TEST_F(MainDialogSmokeTest, SoldSortsByValueUnderAWholeTitleAndTheFileGoesWhereTheNotesSay) {
    WriteSmallStore();
    drive.MakeDirectories("C:\\pos");
    CReportsDlg dlg;
    std::unique_ptr<DialogWindow> window(backend.Show(dlg));
    ControlWidget<EnhancedButton>(*window, reports_ids::kDailySalesRecap)->click();
    auto* calendar = ControlWidget<QCalendarWidget>(*window, reports_ids::kCalendar);
    emit calendar->clicked(QDate(2009, 3, 5));
    emit calendar->clicked(QDate(2009, 3, 7));
    auto* table = ControlWidget<QTableView>(*window, reports_ids::kList);
    auto* header = dynamic_cast<SortHeader*>(table->horizontalHeader());
    ASSERT_NE(header, nullptr);
    auto* notes = ControlWidget<QLabel>(*window, reports_ids::kRecapNotes);
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->isVisible());
    // The range has no queue file for 6 March: the notes line says so, and keeps saying so
    // under whatever Write File reports.
    const QString gap = QStringLiteral("No queue file for 1 day: 2009-03-06.");
    EXPECT_EQ(notes->text(), gap);
    auto* days = ControlWidget<QLabel>(*window, reports_ids::kRecapDays);
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(days->text(), QStringLiteral("Day1 2009-03-05   Day2 2009-03-07"));

    const int kSold = 3;
    auto soldSection = [&] {
        return QRect(header->sectionViewportPosition(kSold), 0, header->sectionSize(kSold),
                     header->height());
    };
    auto soldColumn = [&] {
        QStringList texts;
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            texts << table->model()->index(row, kSold).data().toString();
        }
        return texts;
    };
    QApplication::processEvents();
    const QImage unsorted = header->grab().toImage();
    const std::pair<int, int> title = InkColumns(unsorted, soldSection());
    ASSERT_GE(title.first, 0);

    struct Step {
        const char* name;
        QStringList sold;
        int arrow;  // +1 up, -1 down
    } kSteps[] = {
        // The first sort of a number column puts the best seller on top; the subtotal rows,
        // which sell nothing themselves, go to the bottom.
        {"first click: largest first", {"4", "4", "2", "", ""}, -1},
        {"second click: smallest first", {"", "", "2", "4", "4"}, +1},
    };
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.name);
        emit header->sectionClicked(kSold);
        QApplication::processEvents();
        EXPECT_EQ(soldColumn(), step.sold);
        const QImage sorted = header->grab().toImage();
        const QRect section = soldSection();
        const QRect arrow = header->ArrowRect(section);
        EXPECT_EQ(ArrowDirection(sorted, arrow), step.arrow);
        // The title stands whole below the arrow: as wide in ink as before the sort (give or
        // take the pixel that antialiasing adds at another position), not cut at the
        // section's left edge nor under the arrow.
        const std::pair<int, int> shown =
            InkColumns(sorted, QRect(section.left(), arrow.bottom() + 1, section.width(),
                                     section.height() - arrow.bottom() - 1));
        EXPECT_NEAR(shown.second - shown.first, title.second - title.first, 1);
        EXPECT_GT(shown.first, section.left() + 1);
    }
    RenderToPng(*window, QStringLiteral("main_result_sorted"));

    ControlWidget<EnhancedButton>(*window, reports_ids::kWriteFile)->click();
    EXPECT_EQ(notes->text(), QStringLiteral("Written to C:\\pos\\RecapQU03052009.QUE.csv\n") + gap);
    EXPECT_TRUE(backend.messages.empty());

    // A file that may not be replaced: the message and the notes line say so, and the notes
    // line holds it whole with the note on the range below it.
    const std::string file = HostPath("C:\\pos\\RecapQU03052009.QUE.csv");
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    ControlWidget<EnhancedButton>(*window, reports_ids::kWriteFile)->click();
    const QString headline = QStringLiteral(
        "Recap NOT written: C:\\pos\\RecapQU03052009.QUE.csv could not be written: the file is "
        "read-only.");
    EXPECT_EQ(backend.messages, std::vector<std::string>{headline.toStdString() +
                                                         " Make the file and its folder writable "
                                                         "and try again."});
    EXPECT_EQ(notes->text(), headline + "\n" + gap);
    EXPECT_LE(notes->heightForWidth(notes->width()), notes->height());
    EXPECT_FALSE(RenderToPng(*window, QStringLiteral("main_result_notes")).isEmpty());

    ControlWidget<EnhancedButton>(*window, reports_ids::kBack)->click();  // Back
    EXPECT_FALSE(notes->isVisible());
}

TEST_F(MainDialogSmokeTest, AboutBox) {
    CAboutDlg about;
    std::unique_ptr<DialogWindow> window(backend.Show(about));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("About Tolvane"));
    auto* ok = ControlWidget<QPushButton>(*window, IDOK);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    auto* icon = ControlWidget<QLabel>(*window, IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->pixmap().isNull());
    EXPECT_FALSE(RenderToPng(*window, QStringLiteral("about")).isEmpty());
    ok->click();
    EXPECT_TRUE(about.IsEnded());
    EXPECT_EQ(about.ModalResult(), IDOK);
}

// The Every Day dialog on screen: the range's own note and the compared period's in the
// dialog itself, the date without a file marked in its column's title, and a filtered view
// written to a file of its own, named on the notes line; a switch of view leaves no word of
// the earlier view's file.
TEST_F(MainDialogSmokeTest, EveryDayTellsItsRangeItsComparisonAndItsFilter) {
    WriteSmallStore();
    drive.MakeDirectories("C:\\pos");
    drive.WriteFile("C:\\BDrive\\QU03022009.QUE", QueueRecord('5', "00101"));
    CReportsDlg dlg;
    std::unique_ptr<DialogWindow> window(backend.Show(dlg));
    ControlWidget<EnhancedButton>(*window, reports_ids::kDailySalesRecap)->click();
    auto* calendar = ControlWidget<QCalendarWidget>(*window, reports_ids::kCalendar);
    emit calendar->clicked(QDate(2009, 3, 5));
    emit calendar->clicked(QDate(2009, 3, 7));

    // The Every Day button runs the dialog modally; here it is shown as a window of its own,
    // so that the test can press its buttons.
    CRecapDaysDlg days(dlg.Session(), dlg.DaysHeadings());
    std::unique_ptr<DialogWindow> daysWindow(backend.Show(days));
    auto* table = ControlWidget<QTableView>(*daysWindow, days_ids::kList);
    auto* notes = ControlWidget<QLabel>(*daysWindow, days_ids::kNotes);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(notes, nullptr);
    auto title = [table](int column) {
        return table->model()->headerData(column, Qt::Horizontal).toString();
    };
    const QString gap = QStringLiteral("No queue file for 1 day: 2009-03-06.");
    EXPECT_EQ(notes->text(), gap);
    EXPECT_EQ(title(6), QStringLiteral("2009-03-05"));
    EXPECT_EQ(title(7), QStringLiteral("2009-03-06 no file"));
    EXPECT_EQ(title(8), QStringLiteral("2009-03-07"));
    // The marked title is readable whole in its column.
    EXPECT_GE(table->columnWidth(7), table->fontMetrics().horizontalAdvance(title(7)));

    // The previous period, 2 to 4 March, has one file, on the 2nd.
    ControlWidget<EnhancedButton>(*daysWindow, days_ids::kCompare)->click();
    const QString previous = QStringLiteral("Previous period 2009-03-02 to 2009-03-04: ");
    const QString compared =
        QStringLiteral("Compared with the previous period, 2009-03-02 to 2009-03-04.\n") +
        previous + QStringLiteral("No queue file for 2 days: 2009-03-03 to 2009-03-04.");
    EXPECT_EQ(notes->text(), gap + "\n" + compared);
    EXPECT_EQ(title(6), QStringLiteral("PrevSold"));
    EXPECT_EQ(table->model()->index(0, 6).data().toString(), QStringLiteral("5"));
    EXPECT_EQ(table->model()->index(2, 7).data().toString(), QString());  // subtotal Change
    EXPECT_EQ(table->model()->index(2, 8).data().toString(), QStringLiteral("5"));
    EXPECT_LE(notes->heightForWidth(notes->width()), notes->height());
    EXPECT_FALSE(RenderToPng(*daysWindow, QStringLiteral("every_day_compared")).isEmpty());

    ControlWidget<EnhancedButton>(*daysWindow, days_ids::kGroup)->click();
    const QString shown = QStringLiteral("Shown: group Food subtotal.\n");
    EXPECT_EQ(notes->text(), shown + gap + "\n" + compared);
    ControlWidget<EnhancedButton>(*daysWindow, days_ids::kWriteFile)->click();
    const QString file =
        QStringLiteral("C:\\pos\\RecapQU03052009.QUE-days-prev-group-Food_subtotal.csv");
    EXPECT_EQ(notes->text(), "Written to " + file + "\n" + shown + gap + "\n" + compared);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(HostPath(file.toStdString()))));
    EXPECT_FALSE(QFile::exists(
        QString::fromStdString(HostPath("C:\\pos\\RecapQU03052009.QUE-days-prev.csv"))));

    // Back to every group: the notes line no longer speaks of the group's file.
    ControlWidget<EnhancedButton>(*daysWindow, days_ids::kGroup)->click();
    ControlWidget<EnhancedButton>(*daysWindow, days_ids::kGroup)->click();
    EXPECT_EQ(notes->text(), gap + "\n" + compared);
    EXPECT_TRUE(backend.messages.empty());
}

// The same on the demo store, with Tuesday's queue file gone, as a store manager sees it;
// the picture is the one in the README.
TEST_F(MainDialogSmokeTest, EveryDayOnTheDemoStore) {
    if (!QFile::exists(QString::fromStdString(DemoPath()))) {
        GTEST_SKIP() << "tolvane-demo is not built";
    }
    ProgramRun demo = RunProgram(
        DemoPath(), {drive.DriveC(), "--today", "2026-12-12", "--days", "14", "--seed", "7"});
    ASSERT_EQ(demo.exitCode, 0) << demo.err;
    ASSERT_TRUE(QFile::remove(QString::fromStdString(drive.DriveC() + "/BDrive/QU12082026.QUE")));
    CReportsDlg dlg;
    std::unique_ptr<DialogWindow> window(backend.Show(dlg));
    ControlWidget<EnhancedButton>(*window, reports_ids::kDailySalesRecap)->click();
    auto* calendar = ControlWidget<QCalendarWidget>(*window, reports_ids::kCalendar);
    emit calendar->clicked(QDate(2026, 12, 6));
    emit calendar->clicked(QDate(2026, 12, 12));
    CRecapDaysDlg days(dlg.Session(), dlg.DaysHeadings());
    std::unique_ptr<DialogWindow> daysWindow(backend.Show(days));
    auto* notes = ControlWidget<QLabel>(*daysWindow, days_ids::kNotes);
    EXPECT_EQ(notes->text(), QStringLiteral("No queue file for 1 day: 2026-12-08."));
    // Scrolled to the week's last dates, where Tuesday's column says it has no file.
    auto* table = ControlWidget<QTableView>(*daysWindow, days_ids::kList);
    EXPECT_EQ(table->model()->headerData(8, Qt::Horizontal).toString(),
              QStringLiteral("2026-12-08 no file"));
    table->scrollTo(table->model()->index(0, 12));
    EXPECT_FALSE(RenderToPng(*daysWindow, QStringLiteral("recap_every_day")).isEmpty());
    table->scrollTo(table->model()->index(0, 0));
    ControlWidget<EnhancedButton>(*daysWindow, days_ids::kCompare)->click();
    EXPECT_TRUE(
        notes->text().startsWith(QStringLiteral("No queue file for 1 day: 2026-12-08.\n"
                                                "Compared with the previous period")))
        << notes->text().toStdString();
    EXPECT_FALSE(RenderToPng(*daysWindow, QStringLiteral("recap_every_day_compared")).isEmpty());
}

}  // namespace
}  // namespace tolvane
