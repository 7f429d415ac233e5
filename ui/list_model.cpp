/*
 * Reads every cell, heading and colour from the ListControl on each call and stores none of its
 * own. Views learn of changes only through Reset and CellChanged, so whoever sees the control
 * change must call one of them. The model also serves as the TextMeasure of the font it was built
 * with.
 */
#include "ui/list_model.h"

#include <QBrush>
#include <QColor>

#include "ui/ansi_text.h"

namespace tolvane {
namespace {

QColor ToQColor(COLORREF color) {
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

// Only an exact right or centre value is mapped; any other value, including combined flags, aligns
// left.
Qt::Alignment AlignmentOf(int format) {
    switch (format) {
        case LVCFMT_RIGHT:
            return Qt::AlignRight | Qt::AlignVCenter;
        case LVCFMT_CENTER:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

ListModel::ListModel(ListControl& list, const QFont& font, QObject* parent)
    : QAbstractTableModel(parent), m_list(list), m_metrics(font) {}

int ListModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent has no rows.
    return parent.isValid() ? 0 : m_list.GetItemCount();
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_list.GetColumnCount();
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    // Rows 1, 3, 5 and so on use the alternate colours; row 0 counts as an even row.
    bool altRow = index.row() % 2 == 1;
    switch (role) {
        case Qt::DisplayRole:
            return FromAnsi(m_list.GetItemText(index.row(), index.column()));
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(AlignmentOf(m_list.GetColumn(index.column()).format));
        case Qt::BackgroundRole:
            if (altRow) {
                return QBrush(ToQColor(m_list.AltRowBkColor()));
            }
            // Even rows take the list's text background unless it is CLR_DEFAULT or CLR_NONE; an
            // empty value leaves the view's own background.
            if (m_list.GetTextBkColor() != CLR_DEFAULT && m_list.GetTextBkColor() != CLR_NONE) {
                return QBrush(ToQColor(m_list.GetTextBkColor()));
            }
            return {};
        case Qt::ForegroundRole:
            // Even rows return nothing, so they keep the view's text colour.
            return altRow ? QVariant(QBrush(ToQColor(m_list.AltRowTextColor()))) : QVariant();
        default:
            return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and sections outside the column count get no data.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_list.GetColumnCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return FromAnsi(m_list.GetColumn(section).heading);
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(AlignmentOf(m_list.GetColumn(section).format));
    }
    return {};
}

int ListModel::Width(std::string_view text) const {
    return m_metrics.horizontalAdvance(FromAnsi(text));
}

void ListModel::Reset() {
    // The empty begin/end pair makes views drop everything they hold and read the counts again;
    // the model emits no insert or remove signals, so row or column changes must come through
    // here.
    beginResetModel();
    endResetModel();
}

void ListModel::CellChanged(int row, int column) {
    QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell);
}

}  // namespace tolvane
