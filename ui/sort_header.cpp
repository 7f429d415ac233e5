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
    // A triangle a little smaller than a capital letter, with a gap on each side.
    return fontMetrics().height() / 2 + 8;
}

int SortHeader::TitleWidth(const QString& title) const {
    const int margins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    return fontMetrics().horizontalAdvance(title) + margins + ArrowRoom() + 2;
}

QRect SortHeader::ArrowRect(const QRect& section) const {
    QRect room = section;
    room.setLeft(section.right() - ArrowRoom() + 1);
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
    const bool sorted = logicalIndex == m_nSortColumn;
    // The sorted column's title keeps clear of the arrow; the others stand where their cells
    // do (a right-aligned title over right-aligned numbers). TitleWidth makes room for both.
    const QRect arrowRect = ArrowRect(rect);
    if (sorted) {
        option.rect.setRight(arrowRect.left() - 1);
    }
    style()->drawControl(QStyle::CE_HeaderLabel, &option, painter, this);

    if (sorted) {
        const qreal half = fontMetrics().height() / 4.0;
        const QPointF centre = QRectF(arrowRect).center();
        QPainterPath arrow;
        if (m_bAscending) {
            arrow.moveTo(centre.x() - half, centre.y() + half / 2);
            arrow.lineTo(centre.x() + half, centre.y() + half / 2);
            arrow.lineTo(centre.x(), centre.y() - half / 2 - 1);
        } else {
            arrow.moveTo(centre.x() - half, centre.y() - half / 2);
            arrow.lineTo(centre.x() + half, centre.y() - half / 2);
            arrow.lineTo(centre.x(), centre.y() + half / 2 + 1);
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
