#include "ui/progress_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/ansi_text.h"

namespace tolvane {

ProgressWindow::ProgressWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(FromAnsi(AppName()));
    setWindowModality(Qt::ApplicationModal);
    // Only the job closes the box: its close box asks to cancel, as the button does.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                    Qt::WindowCloseButtonHint) &
                   ~Qt::WindowContextHelpButtonHint);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("progressText"));
    m_text->setAlignment(Qt::AlignCenter);
    QFont font = m_text->font();
    font.setPointSize(std::max(font.pointSize(), 12));
    m_text->setFont(font);
    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    m_bar->setMinimumHeight(24);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("progressCancel"));
    m_cancel->setMinimumSize(120, 44);
    m_cancel->setStyleSheet(QStringLiteral("font-size:12pt;"));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { AskCancel(); });

    // A frame of its own, so that the box stands out from the dialog beneath it whatever the
    // window system draws around it.
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("progressFrame"));
    frame->setStyleSheet(QStringLiteral(
        "QFrame#progressFrame{border:2px solid #1F4E8C;border-radius:6px;background:#F4F6FA;}"));
    auto* inside = new QVBoxLayout(frame);
    inside->setContentsMargins(24, 20, 24, 20);
    inside->setSpacing(14);
    inside->addWidget(m_text);
    inside->addWidget(m_bar);
    inside->addWidget(m_cancel, 0, Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    setMinimumWidth(420);
}

void ProgressWindow::Show(const QString& text, int done, int total) {
    m_text->setText(m_bCancelAsked ? QStringLiteral("Cancelling...") : text);
    m_bar->setRange(0, std::max(total, 1));
    m_bar->setValue(std::clamp(done, 0, std::max(total, 1)));
    if (!isVisible()) {
        show();
        raise();
        activateWindow();
        m_cancel->setFocus();
    }
}

void ProgressWindow::reject() {
    AskCancel();
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    AskCancel();
}

void ProgressWindow::AskCancel() {
    m_bCancelAsked = true;
    m_cancel->setEnabled(false);
    m_text->setText(QStringLiteral("Cancelling..."));
}

QtProgressBox::QtProgressBox(QWidget* parent) : m_window(new ProgressWindow(parent)) {
    // The box tells why the windows take no input; the pointer must reach its Cancel button.
    while (QApplication::overrideCursor() != nullptr) {
        QApplication::restoreOverrideCursor();
        ++m_nCursorOverrides;
    }
}

QtProgressBox::~QtProgressBox() {
    delete m_window.data();
    while (m_nCursorOverrides-- > 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

bool QtProgressBox::Update(std::string_view text, int done, int total) {
    if (m_window.isNull()) {
        return true;
    }
    m_window->Show(FromAnsi(text), done, total);
    // The windows paint, and the box takes the person's Cancel; input to the other windows
    // is held off by the box's modality.
    QApplication::processEvents(QEventLoop::AllEvents);
    return m_window.isNull() || !m_window->CancelAsked();
}

}  // namespace tolvane
