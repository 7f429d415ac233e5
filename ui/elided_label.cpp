/*
 * Keeps the whole text in QLabel's own text and works out the shown line only when needed, by
 * turning newlines into spaces and cutting the line with "..." at the content width. The tool tip
 * carries the whole text only while the shown line differs from it, and it is refreshed on each
 * set and each resize. KeepPathsWhole inserts zero-width characters into each word that holds a
 * backslash.
 */
#include "ui/elided_label.h"

#include <QPainter>
#include <QStyle>

namespace tolvane {

void ElidedLabel::SetFullText(const QString& text) {
    setText(text);
    UpdateToolTip();
}

QString ElidedLabel::ShownText() const {
    QString line = text();
    // A text with a newline never equals its shown line, so it always gets a tool tip and the
    // custom paint.
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return fontMetrics().elidedText(line, Qt::ElideRight, contentsRect().width());
}

void ElidedLabel::UpdateToolTip() {
    // An empty tool tip clears any earlier one once the whole text fits.
    setToolTip(ShownText() == text() ? QString() : text());
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
    const QString shown = ShownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(),
                          isEnabled(), shown, foregroundRole());
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // A new width can change where the line is cut.
    UpdateToolTip();
}

QString KeepPathsWhole(const QString& text) {
    constexpr QChar kWordJoiner(0x2060);
    constexpr QChar kBreakHere(0x200B);
    QString result;
    // Each character gains at most one inserted joiner or break, so twice the size is enough.
    result.reserve(text.size() * 2);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !text[end].isSpace()) {
            ++end;
        }
        const QStringView word = QStringView(text).mid(start, end - start);
        if (word.contains(QLatin1Char('\\'))) {
            for (qsizetype i = 0; i < word.size(); ++i) {
                result += word[i];
                if (i + 1 < word.size()) {
                    const bool separator =
                        word[i] == QLatin1Char('\\') && word[i + 1] != QLatin1Char('\\');
                    // For example, "C:\pos" becomes C, joiner, ':', joiner, '\', break, 'p',
                    // joiner, 'o', joiner, 's'; in "\\" the first backslash gets a joiner because
                    // a backslash follows it.
                    result += separator ? kBreakHere : kWordJoiner;
                }
            }
        } else {
            result += word;
        }
        while (end < text.size() && text[end].isSpace()) {
            result += text[end++];
        }
        start = end;
    }
    return result;
}

}  // namespace tolvane
