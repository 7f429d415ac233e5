// The Qt backend's wait for an outside program, as the work sheet's Help waits for the help
// program: the windows repaint meanwhile, take no input, and the result is the program's.
#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <string>

#include "host/process.h"
#include "ui/qt_backend.h"

namespace tolvane {
namespace {

const std::string kChild = std::string(TOLVANE_TEST_PROGRAM_DIR) + "/tolvane_test_child";

class PaintCounter : public QWidget {
  public:
    int paints = 0;

  protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Clicks the button and presses its key, as the window system would deliver them.
void ClickAndPress(QPushButton* button) {
    const QPointF center = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(center);
    QCoreApplication::postEvent(
        button, new QMouseEvent(QEvent::MouseButtonPress, center, global, Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        button, new QMouseEvent(QEvent::MouseButtonRelease, center, global, Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier));
    QCoreApplication::postEvent(button,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier));
    QCoreApplication::postEvent(button,
                                new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier));
}

class QtBackendWaitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&m_window);
        m_canvas = new PaintCounter;
        m_canvas->setMinimumSize(200, 100);
        m_button = new QPushButton(QStringLiteral("Print"));
        layout->addWidget(m_canvas);
        layout->addWidget(m_button);
        QObject::connect(m_button, &QPushButton::clicked, [this] { ++m_nClicks; });
        m_window.show();
        m_button->setFocus();
        QApplication::processEvents();
    }

    QWidget m_window;
    PaintCounter* m_canvas = nullptr;
    QPushButton* m_button = nullptr;
    int m_nClicks = 0;
    QtBackend m_backend;
};

TEST_F(QtBackendWaitTest, RepaintsButTakesNoInputWhileTheProgramRuns) {
    std::unique_ptr<Process> process;
    ASSERT_TRUE(ShellStart(kChild, "sleep=1000 exit=3", "", &process).ok());
    int paintsBefore = -1;
    int paintsDuring = -1;
    QTimer::singleShot(50, [&] {
        paintsBefore = m_canvas->paints;
        m_canvas->update();
        ClickAndPress(m_button);
    });
    QTimer::singleShot(400, [&] { paintsDuring = m_canvas->paints; });

    int exitCode = -1;
    EXPECT_EQ(m_backend.WaitForProcess(*process, -1, &exitCode, {}), WaitResult::kEnded);
    EXPECT_EQ(exitCode, 3);
    ASSERT_GE(paintsBefore, 0) << "the timers did not run during the wait";
    EXPECT_GT(paintsDuring, paintsBefore);
    // Input made during the wait is dropped, not delivered now.
    QApplication::processEvents();
    EXPECT_EQ(m_nClicks, 0);

    // The same input after the wait acts: the button is clicked and its key pressed.
    ClickAndPress(m_button);
    QApplication::processEvents();
    EXPECT_EQ(m_nClicks, 2);
}

TEST_F(QtBackendWaitTest, KeepsTheResultsOfTheWait) {
    std::unique_ptr<Process> process;
    ASSERT_TRUE(ShellStart(kChild, "sleep=700 exit=2", "", &process).ok());
    int exitCode = -1;
    EXPECT_EQ(m_backend.WaitForProcess(*process, 0, &exitCode, {}), WaitResult::kTimedOut);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(m_backend.WaitForProcess(*process, 100, &exitCode, {}), WaitResult::kTimedOut);
    EXPECT_GE(clock.elapsed(), 100);
    EXPECT_LT(clock.elapsed(), 600);
    EXPECT_EQ(m_backend.WaitForProcess(*process, 5000, &exitCode, {}), WaitResult::kEnded);
    EXPECT_EQ(exitCode, 2);
    // An ended program gives its code again at once.
    exitCode = -1;
    EXPECT_EQ(m_backend.WaitForProcess(*process, -1, &exitCode, {}), WaitResult::kEnded);
    EXPECT_EQ(exitCode, 2);
}

// While help is open a window that takes no input says so, and a tap on it is answered: the
// banner flashes. Without the banner, a minimised help window leaves the program looking frozen.
TEST_F(QtBackendWaitTest, ACueSaysWhatTheWindowsWaitForAndAnswersATap) {
    std::unique_ptr<Process> process;
    ASSERT_TRUE(ShellStart(kChild, "sleep=1000 exit=0", "", &process).ok());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString shown;
    bool visible = false;
    bool hourglass = true;
    QVariant alerts;
    QTimer::singleShot(100, [&] {
        auto* cue = m_window.findChild<QLabel*>(QStringLiteral("waitCue"));
        if (cue == nullptr) {
            return;
        }
        shown = cue->text();
        visible = cue->isVisible();
        hourglass = QApplication::overrideCursor() != nullptr;
        ClickAndPress(m_button);
    });
    QTimer::singleShot(300, [&] {
        if (auto* cue = m_window.findChild<QLabel*>(QStringLiteral("waitCue"))) {
            alerts = cue->property("alerts");
        }
    });
    int exitCode = -1;
    EXPECT_EQ(m_backend.WaitForProcess(*process, -1, &exitCode, "Help is open."),
              WaitResult::kEnded);
    EXPECT_EQ(shown, QStringLiteral("Help is open."));
    EXPECT_TRUE(visible);
    // The hourglass is lifted while the banner says why nothing responds, and comes back.
    EXPECT_FALSE(hourglass);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    QApplication::restoreOverrideCursor();
    EXPECT_GE(alerts.toInt(), 1);
    // The banner goes with the wait, and the tap was not acted on.
    QApplication::processEvents();
    EXPECT_EQ(m_window.findChild<QLabel*>(QStringLiteral("waitCue")), nullptr);
    EXPECT_EQ(m_nClicks, 0);
}

}  // namespace
}  // namespace tolvane
