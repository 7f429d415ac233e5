#include "ui/qt_backend.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "framework/dialog.h"
#include "framework/list_control.h"
#include "ui/ansi_text.h"
#include "ui/dialog_window.h"
#include "ui/elided_label.h"
#include "ui/progress_window.h"

namespace tolvane {
namespace {

COLORREF FromQColor(const QColor& color) {
    return MakeRgb(color.red(), color.green(), color.blue());
}

// Drops the person's input to every window of the program while it lives. Held back instead,
// a tap on the work sheet while help is open would act only when help ends. A press of a
// button, a touch or a key is told to `onTap`, so that the program can answer it.
class InputBlocker : public QObject {
  public:
    explicit InputBlocker(std::function<void()> onTap = {}) : m_onTap(std::move(onTap)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputBlocker() override { QCoreApplication::instance()->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::NonClientAreaMouseButtonPress:
            case QEvent::TouchBegin:
            case QEvent::KeyPress:
                if (m_onTap) {
                    m_onTap();
                }
                return true;
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::NonClientAreaMouseButtonRelease:
            case QEvent::NonClientAreaMouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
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

  private:
    std::function<void()> m_onTap;
};

// The banner across the top of each of the program's windows while it waits for another
// program: it says what the windows wait for, and a tap on a window makes it flash, so that
// a window that takes no input never looks frozen and never meets a tap with silence.
class WaitCue {
  public:
    explicit WaitCue(const QString& text) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || qobject_cast<QMessageBox*>(window) != nullptr) {
                continue;
            }
            auto* label = new QLabel(text, window);
            label->setObjectName(QStringLiteral("waitCue"));
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignCenter);
            label->setMargin(8);
            QFont font = label->font();
            font.setPointSize(std::max(font.pointSize(), 12));
            font.setBold(true);
            label->setFont(font);
            label->setAutoFillBackground(true);
            int height = label->heightForWidth(window->width());
            label->setGeometry(0, 0, window->width(), std::max(height, 40));
            m_labels.push_back(label);
            Paint(false);
            label->show();
            label->raise();
        }
        m_flash.setSingleShot(true);
        m_flash.setInterval(kFlashMs);
        QObject::connect(&m_flash, &QTimer::timeout, [this] { Paint(false); });
    }
    ~WaitCue() {
        for (QPointer<QLabel>& label : m_labels) {
            delete label.data();
        }
    }
    WaitCue(const WaitCue&) = delete;
    WaitCue& operator=(const WaitCue&) = delete;

    // A tap while waiting: the banners flash, and the window system is asked to draw the eye
    // to the program's windows.
    void Alert() {
        ++m_nAlerts;
        Paint(true);
        m_flash.start();
        for (QPointer<QLabel>& label : m_labels) {
            if (!label.isNull()) {
                label->setProperty("alerts", m_nAlerts);
                QApplication::alert(label->window(), kFlashMs);
            }
        }
        QApplication::beep();
    }

  private:
    static constexpr int kFlashMs = 600;

    void Paint(bool flash) {
        for (QPointer<QLabel>& label : m_labels) {
            if (label.isNull()) {
                continue;
            }
            QPalette palette = label->palette();
            palette.setColor(QPalette::Window,
                             flash ? QColor(0xC0, 0x00, 0x00) : QColor(0xFF, 0xE0, 0x80));
            palette.setColor(QPalette::WindowText, flash ? Qt::white : Qt::black);
            label->setPalette(palette);
        }
    }

    std::vector<QPointer<QLabel>> m_labels;
    QTimer m_flash;
    int m_nAlerts = 0;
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

std::unique_ptr<DialogWindow> QtBackend::Show(Dialog& dialog) {
    dialog.Create();
    auto window = std::make_unique<DialogWindow>(dialog, nullptr);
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

WaitResult QtBackend::WaitForProcess(Process& process, int timeoutMs, int* exitCode,
                                     std::string_view cue) {
    QElapsedTimer clock;
    clock.start();
    WaitResult result = tolvane::WaitForProcess(process, 0, exitCode);
    if (result != WaitResult::kTimedOut || timeoutMs == 0) {
        return result;
    }
    // A local event loop paints the windows (and runs the window system's own business)
    // while the program runs; input is dropped so that no handler runs inside the wait. With
    // a cue the windows say what they wait for and answer a tap, and the hourglass is lifted:
    // the banner tells why they take no input.
    std::unique_ptr<WaitCue> banner;
    int overrides = 0;
    if (!cue.empty()) {
        banner = std::make_unique<WaitCue>(FromAnsi(cue));
        while (QApplication::overrideCursor() != nullptr) {
            QApplication::restoreOverrideCursor();
            ++overrides;
        }
    }
    InputBlocker blocker([&banner] {
        if (banner) {
            banner->Alert();
        }
    });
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
    while (overrides-- > 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    return result;
}

std::unique_ptr<ProgressBox> QtBackend::OpenProgressBox(Dialog* owner) {
    return std::make_unique<QtProgressBox>(BoxParent(owner));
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
