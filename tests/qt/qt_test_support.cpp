/*
 * Drives and captures widgets for the tests. Key presses and taps go straight to one widget with
 * sendEvent, so they are handled before the call returns. Each capture first processes pending
 * events, so it shows what those events changed. It then saves a PNG under screens in the build
 * directory, creating that directory first if needed. A capture returns an empty path if the
 * directory cannot be made or the file cannot be saved.
 */
#include "qt/qt_test_support.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace tolvane {

QString RenderToPng(QWidget& widget, const QString& name) {
    QApplication::processEvents();
    QDir dir(QStringLiteral(TOLVANE_BINARY_DIR "/screens"));
    if (!dir.mkpath(QStringLiteral("."))) {
        return {};
    }
    QString path = dir.filePath(name + QStringLiteral(".png"));
    return widget.grab().save(path) ? path : QString();
}

void PressKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QString text;
    // Digit keys carry their character as event text, so a widget that reads the text still gets
    // it: Qt::Key_7 gives '0' + 7, "7". Every key not listed here is sent with empty text.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        text = QChar(u'0' + (key - Qt::Key_0));
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        text = QStringLiteral("\r");
    } else if (key == Qt::Key_Escape) {
        text = QChar(0x1B);
    } else if (key == Qt::Key_Backspace) {
        text = QChar(0x08);
    }
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&widget, &release);
}

void TapAt(QWidget& widget, const QPoint& pos) {
    const QPointF local(pos);
    const QPointF global = widget.mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

QString RenderScreenToPng(const QList<QWidget*>& windows, const QString& name) {
    QApplication::processEvents();
    QDir dir(QStringLiteral(TOLVANE_BINARY_DIR "/screens"));
    if (!dir.mkpath(QStringLiteral("."))) {
        return {};
    }
    // The canvas is always 1024x768 in one colour. Each window is drawn at pos(), its top-left
    // corner, in list order, so a later window covers an earlier one and anything past the canvas
    // edge is cut off.
    QPixmap screen(1024, 768);
    screen.fill(QColor(0x3A, 0x6E, 0xA5));
    QPainter painter(&screen);
    for (QWidget* window : windows) {
        painter.drawPixmap(window->pos(), window->grab());
    }
    painter.end();
    QString path = dir.filePath(name + QStringLiteral(".png"));
    return screen.save(path) ? path : QString();
}

void TypeDigits(QWidget& widget, const QString& digits) {
    // Each digit's value is added to Key_0, so "42" presses Key_4 and then Key_2.
    for (QChar digit : digits) {
        PressKey(widget, static_cast<Qt::Key>(Qt::Key_0 + digit.digitValue()));
    }
}

}  // namespace tolvane
