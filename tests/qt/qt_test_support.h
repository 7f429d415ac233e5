#pragma once
// Helpers of the Qt smoke tests: render a window to a PNG in the build directory, find a
// control's widget.
#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

#include "ui/dialog_window.h"

namespace tolvane {

// Renders the widget to TOLVANE_BINARY_DIR/screens/<name>.png; returns the path ("" on failure).
QString RenderToPng(QWidget& widget, const QString& name);

// Presses and releases a key on a widget, as the keyboard does for the widget with the focus:
// a key that the widget ignores goes on to its window.
void PressKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Presses and releases the left mouse button at `pos` of the widget, as a finger's tap.
void TapAt(QWidget& widget, const QPoint& pos);
// Paints the windows, each at its place on the screen, onto a screen of 1024 x 768 pixels as
// the manager sees them, and saves it as RenderToPng does.
QString RenderScreenToPng(const QList<QWidget*>& windows, const QString& name);
// Types the digits of `digits` on the keyboard's top row.
void TypeDigits(QWidget& widget, const QString& digits);

template <class W>
W* ControlWidget(DialogWindow& window, int id) {
    return qobject_cast<W*>(window.WidgetOf(id));
}

}  // namespace tolvane
