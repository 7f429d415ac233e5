#include "ui/sort_header.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeaderV2>

namespace tolvane {

SortHeader::SortHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    // The styles disagree on which way their own sort indicator points (Qt's ascending order
    // is drawn as a down arrow by some of them), so it stays off and the arrow is drawn here.
    setSortIndicatorShown(false);
}

void SortHeader::SetSortArrow(int column, bool ascending) {
    if (column == m_nSortColumn && ascending == m_bAscending) {
        return;
    }
    m_nSortColumn = column;
    m_bAscending = ascending;
    viewport()->update();
}

int SortHeader::ArrowRoom() const {
    // A flat triangle a third of a line high, with a pixel of air above and below.
    return fontMetrics().height() / 3 + 3;
}

QSize SortHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    size.rheight() += ArrowRoom();
    return size;
}

int SortHeader::TitleWidth(const QString& title) const {
    const int margins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    return fontMetrics().horizontalAdvance(title) + margins + 2;
}

QRect SortHeader::ArrowRect(const QRect& section) const {
    QRect room = section;
    room.setHeight(ArrowRoom());
    return room;
}

void SortHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid()) {
        return;
    }
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    option.sortIndicator = QStyleOptionHeader::None;

    painter->save();
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    // Every title stands below the arrow's strip, sorted or not, so titles do not jump when
    // the sort moves; each keeps its alignment (a right-aligned title over right-aligned
    // numbers).
    const QRect arrowRect = ArrowRect(rect);
    option.rect.setTop(arrowRect.bottom() + 1);
    style()->drawControl(QStyle::CE_HeaderLabel, &option, painter, this);

    if (logicalIndex == m_nSortColumn) {
        const QRectF strip(arrowRect);
        const qreal half = strip.height() - 2.0;  // twice as wide as high
        const qreal top = strip.top() + 1.0;
        const qreal bottom = strip.bottom() - 1.0;
        const qreal x = strip.center().x();
        QPainterPath arrow;
        if (m_bAscending) {
            arrow.moveTo(x - half, bottom);
            arrow.lineTo(x + half, bottom);
            arrow.lineTo(x, top);
        } else {
            arrow.moveTo(x - half, top);
            arrow.lineTo(x + half, top);
            arrow.lineTo(x, bottom);
        }
        arrow.closeSubpath();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::ButtonText));
        painter->drawPath(arrow);
    }
    painter->restore();
}

}  // namespace tolvane
