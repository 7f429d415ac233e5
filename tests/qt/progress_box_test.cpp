// The box of a long reading of queue files on screen: it shows "Reading queue files N of M"
// over the main dialog with a Cancel button, Escape and Cancel both stop the recap, and the
// dialog goes back to the dates.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/reports_dlg.h"
#include "host/system.h"
#include "qt/qt_test_support.h"
#include "recap/range_scan.h"
#include "res/control_ids.h"
#include "support/immediate_progress.h"
#include "support/temp_drive.h"
#include "ui/enhanced_button.h"
#include "ui/progress_window.h"
#include "ui/qt_backend.h"

namespace tolvane {
namespace {

// The Qt backend's own progress box, with the person's action at one text of it: `act` runs on
// the shown window before the box answers.
class ActingQtBackend : public QtBackend {
  public:
    class Box : public ProgressBox {
      public:
        Box(std::unique_ptr<ProgressBox> inner, ActingQtBackend& backend)
            : m_inner(std::move(inner)), m_backend(backend) {}
        bool Update(std::string_view text, int done, int total) override {
            bool goOn = m_inner->Update(text, done, total);
            auto* window = static_cast<QtProgressBox&>(*m_inner).Window();
            ++m_backend.updates;
            if (text == m_backend.actAt && window != nullptr) {
                m_backend.act(*window);
                goOn = !window->CancelAsked();
            }
            return goOn;
        }

      private:
        std::unique_ptr<ProgressBox> m_inner;
        ActingQtBackend& m_backend;
    };

    std::unique_ptr<ProgressBox> OpenProgressBox(Dialog* owner) override {
        return std::make_unique<Box>(QtBackend::OpenProgressBox(owner), *this);
    }

    std::string actAt;
    std::function<void(ProgressWindow&)> act;
    int updates = 0;
};

class ProgressBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetBackend(&backend);
        SetComputerNameSource([] { return std::optional<std::string>("STORE7"); });
        drive.WriteFile("C:\\POS\\Brindlemoor_Sales_Recap.csv",
                        "ITEM,PLU,DESCRIPTION,SOLD,UNITS,\r\nBurger,00101,Cheeseburger,0,1,\r\n");
        for (int day = 1; day <= 9; ++day) {
            std::string line(110, ' ');
            line[8] = '1';
            line[28] = '2';
            line.replace(30, 5, "00101");
            drive.WriteFile("C:\\BDrive\\QU030" + std::to_string(day) + "2009.QUE", line + "\r\n");
        }
    }
    void TearDown() override {
        SetBackend(nullptr);
        SetComputerNameSource({});
    }

    // The recap of 1 to 9 March 2009 chosen on the calendar of the main dialog's window.
    void ChooseRange(DialogWindow& window) {
        ControlWidget<EnhancedButton>(window, reports_ids::kDailySalesRecap)->click();
        auto* calendar = ControlWidget<QCalendarWidget>(window, reports_ids::kCalendar);
        emit calendar->clicked(QDate(2009, 3, 1));
        emit calendar->clicked(QDate(2009, 3, 9));
    }

    TempDrive drive;
    ActingQtBackend backend;
    ScopedImmediateProgress immediate;
};

TEST_F(ProgressBoxTest, EscapeCancelsTheRecapAndTheDialogIsBackAtTheDates) {
    CReportsDlg dlg;
    std::unique_ptr<DialogWindow> window(backend.Show(dlg));
    window->move(0, 0);
    window->resize(1024, 740);
    bool shown = false;
    backend.actAt = ReadingQueueFilesText(4, 9);
    backend.act = [&](ProgressWindow& box) {
        shown = true;
        EXPECT_TRUE(box.isVisible());
        EXPECT_TRUE(box.isModal());
        EXPECT_EQ(box.TextLabel()->text(), QStringLiteral("Reading queue files 4 of 9"));
        EXPECT_EQ(box.findChild<QProgressBar*>()->value(), 3);
        EXPECT_EQ(box.CancelButton()->text(), QStringLiteral("Cancel"));
        // Over the middle of the main dialog, which stays painted beneath it without the rows
        // that are not counted yet.
        EXPECT_TRUE(window->geometry().contains(box.geometry().center()));
        EXPECT_FALSE(ControlWidget<QTableView>(*window, reports_ids::kList)->isVisible());
        QString screen = RenderScreenToPng({window.get(), &box}, QStringLiteral("progress_box"));
        EXPECT_FALSE(QImage(screen).isNull());
        PressKey(box, Qt::Key_Escape);
        EXPECT_TRUE(box.CancelAsked());
        EXPECT_EQ(box.TextLabel()->text(), QStringLiteral("Cancelling..."));
    };
    ChooseRange(*window);
    EXPECT_TRUE(shown);
    EXPECT_EQ(backend.updates, 4);  // not one file after the cancel
    // No box is left, and the dialog says what happened.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        EXPECT_EQ(dynamic_cast<ProgressWindow*>(top), nullptr);
    }
    auto* banner = ControlWidget<EnhancedButton>(*window, reports_ids::kBanner);
    EXPECT_EQ(banner->text(), QString::fromStdString(std::string(kRecapCancelledBanner)));
    EXPECT_TRUE(ControlWidget<QCalendarWidget>(*window, reports_ids::kCalendar)->isVisible());
    EXPECT_FALSE(ControlWidget<QTableView>(*window, reports_ids::kList)->isVisible());
    EXPECT_FALSE(RenderToPng(*window, QStringLiteral("recap_cancelled")).isEmpty());
}

TEST_F(ProgressBoxTest, TheCancelButtonCancelsAndALetRecapIsWhole) {
    CReportsDlg dlg;
    std::unique_ptr<DialogWindow> window(backend.Show(dlg));
    backend.actAt = ReadingQueueFilesText(2, 9);
    backend.act = [](ProgressWindow& box) { box.CancelButton()->click(); };
    ChooseRange(*window);
    EXPECT_EQ(backend.updates, 2);
    EXPECT_TRUE(dlg.Session().Rows().empty());

    // Chosen again and let run: every file, and the whole recap.
    backend.actAt.clear();
    backend.updates = 0;
    auto* calendar = ControlWidget<QCalendarWidget>(*window, reports_ids::kCalendar);
    emit calendar->clicked(QDate(2009, 3, 1));
    emit calendar->clicked(QDate(2009, 3, 9));
    EXPECT_EQ(backend.updates, 9);
    ASSERT_EQ(dlg.Session().Rows().size(), 1u);
    EXPECT_EQ(dlg.m_List.GetItemText(0, kRecapColumnSold), "18");
    EXPECT_TRUE(ControlWidget<QTableView>(*window, reports_ids::kList)->isVisible());
}

}  // namespace
}  // namespace tolvane
