#include "ui/qt_backend.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

#include "framework/dialog.h"
#include "framework/list_control.h"
#include "ui/ansi_text.h"
#include "ui/dialog_window.h"
#include "ui/elided_label.h"

namespace tolvane {
namespace {

COLORREF FromQColor(const QColor& color) {
    return MakeRgb(color.red(), color.green(), color.blue());
}

// Drops the person's input to every window of the program while it lives. Held back instead,
// a tap on the work sheet while help is open would act only when help ends.
class InputBlocker : public QObject {
  public:
    InputBlocker() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputBlocker() override { QCoreApplication::instance()->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::NonClientAreaMouseButtonPress:
            case QEvent::NonClientAreaMouseButtonRelease:
            case QEvent::NonClientAreaMouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TouchCancel:
            case QEvent::TabletPress:
            case QEvent::TabletRelease:
            case QEvent::TabletMove:
            case QEvent::ContextMenu:
                return true;
            case QEvent::Close:
                // The window system's close box; the program's own closing goes on.
                return event->spontaneous();
            default:
                return QObject::eventFilter(watched, event);
        }
    }
};

// Text widths in a font, as a report list draws its cells.
class FontMeasure : public TextMeasure {
  public:
    explicit FontMeasure(const QFont& font) : m_metrics(font) {}
    int Width(std::string_view text) const override {
        return m_metrics.horizontalAdvance(FromAnsi(text));
    }

  private:
    QFontMetrics m_metrics;
};

// How often a waited-for program is looked at: often enough that its end is seen at once.
constexpr int kProgramPollMs = 25;

}  // namespace

DialogWindow* QtBackend::WindowOf(const Dialog* dialog) const {
    auto found = m_windows.find(dialog);
    return found != m_windows.end() ? found->second : nullptr;
}

int QtBackend::RunModal(Dialog& dialog) {
    dialog.Create();
    if (dialog.IsEnded()) {
        return dialog.ModalResult();
    }
    QWidget* parent = QApplication::activeModalWidget();
    DialogWindow window(dialog, parent);
    window.setModal(true);
    m_windows[&dialog] = &window;
    window.exec();
    m_windows.erase(&dialog);
    if (!dialog.IsEnded()) {
        dialog.EndDialog(IDCANCEL);
    }
    return dialog.ModalResult();
}

DialogWindow* QtBackend::Show(Dialog& dialog) {
    dialog.Create();
    auto* window = new DialogWindow(dialog, nullptr);
    window->show();
    return window;
}

QWidget* QtBackend::BoxParent(Dialog* owner) const {
    QWidget* parent = WindowOf(owner);
    return parent != nullptr ? parent : QApplication::activeModalWidget();
}

void QtBackend::RunBox(QMessageBox& box) {
    // A message box is read and dismissed with a finger too.
    box.setStyleSheet(
        QStringLiteral("QLabel{font-size:12pt;} QPushButton{min-width:90px;"
                       "min-height:36px;font-size:11pt;}"));
    // The hourglass of a long job must not hide the pointer from the message box.
    int overrides = 0;
    while (QApplication::overrideCursor() != nullptr) {
        QApplication::restoreOverrideCursor();
        ++overrides;
    }
    box.exec();
    while (overrides-- > 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

int QtBackend::ShowMessageBox(Dialog* owner, std::string_view text, std::string_view title,
                              MessageIcon icon) {
    QMessageBox box(icon == MessageIcon::kExclamation ? QMessageBox::Warning : QMessageBox::NoIcon,
                    FromAnsi(title), KeepPathsWhole(FromAnsi(text)), QMessageBox::Ok,
                    BoxParent(owner));
    RunBox(box);
    return IDOK;
}

int QtBackend::ShowQuestionBox(Dialog* owner, std::string_view text, std::string_view title,
                               const QuestionButtons& buttons) {
    QMessageBox box(QMessageBox::Question, FromAnsi(title), KeepPathsWhole(FromAnsi(text)),
                    QMessageBox::NoButton, BoxParent(owner));
    QPushButton* yes = box.addButton(FromAnsi(buttons.yes), QMessageBox::YesRole);
    QPushButton* no = box.addButton(FromAnsi(buttons.no), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(FromAnsi(buttons.cancel), QMessageBox::RejectRole);
    // Escape, the close box and a stray Enter all take the answer that loses nothing.
    box.setEscapeButton(cancel);
    box.setDefaultButton(cancel);
    RunBox(box);
    if (box.clickedButton() == yes) {
        return IDYES;
    }
    return box.clickedButton() == no ? IDNO : IDCANCEL;
}

void QtBackend::BeginWaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtBackend::EndWaitCursor() {
    QApplication::restoreOverrideCursor();
}

WaitResult QtBackend::WaitForProcess(Process& process, int timeoutMs, int* exitCode) {
    QElapsedTimer clock;
    clock.start();
    WaitResult result = tolvane::WaitForProcess(process, 0, exitCode);
    if (result != WaitResult::kTimedOut || timeoutMs == 0) {
        return result;
    }
    // A local event loop paints the windows (and runs the window system's own business)
    // while the program runs; input is dropped so that no handler runs inside the wait.
    InputBlocker blocker;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(kProgramPollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        result = tolvane::WaitForProcess(process, 0, exitCode);
        if (result != WaitResult::kTimedOut || (timeoutMs > 0 && clock.hasExpired(timeoutMs))) {
            loop.quit();
        }
    });
    poll.start();
    loop.exec();
    return result;
}

const TextMeasure* QtBackend::ListTextMeasure(const DialogTemplate& dialog) {
    std::unique_ptr<TextMeasure>& measure = m_listMeasures[dialog.id];
    if (measure == nullptr) {
        measure = std::make_unique<FontMeasure>(DialogFont(dialog));
    }
    return measure.get();
}

COLORREF QtBackend::GetSysColor(int index) const {
    QPalette palette = QApplication::palette();
    if (index == COLOR_WINDOW) {
        return FromQColor(palette.color(QPalette::Base));
    }
    return FromQColor(palette.color(QPalette::Button));
}

}  // namespace tolvane
