#include "ui/report_table_view.h"

#include <QEvent>
#include <QScrollBar>

#include "ui/sort_header.h"

namespace tolvane {

ReportTableView::ReportTableView(QWidget* parent) : QTableView(parent) {
    setHorizontalHeader(new SortHeader(this));
    m_frozen = new QTableView(this);
    m_frozen->setHorizontalHeader(new SortHeader(m_frozen));
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->verticalHeader()->hide();
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozen->setWordWrap(false);
    m_frozen->horizontalHeader()->setSectionsClickable(true);
    m_frozen->horizontalHeader()->setHighlightSections(false);
    m_frozen->horizontalHeader()->setMinimumSectionSize(8);
    // Exactly over the table's own first columns: its grid line on the right is where the
    // scrolling columns slide under it.
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->hide();
    viewport()->stackUnder(m_frozen);
    FollowFont();

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            &ReportTableView::HeaderClicked);
    connect(m_frozen->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &ReportTableView::HeaderClicked);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int size) {
                if (column < m_nFrozen) {
                    m_frozen->horizontalHeader()->resizeSection(column, size);
                    PlaceFrozenView();
                }
            });
    // Both scroll up and down together.
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
}

SortHeader& ReportTableView::Header() const {
    return *static_cast<SortHeader*>(horizontalHeader());
}

void ReportTableView::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    m_frozen->setModel(model);
    m_frozen->setSelectionModel(selectionModel());
    if (model != nullptr) {
        connect(model, &QAbstractItemModel::modelReset, this, &ReportTableView::SyncFrozenColumns);
    }
    SyncFrozenColumns();
}

void ReportTableView::SetFrozenColumns(int count) {
    m_nFrozen = std::max(count, 0);
    SyncFrozenColumns();
}

void ReportTableView::SetSortArrow(int column, bool ascending) {
    Header().SetSortArrow(column, ascending);
    static_cast<SortHeader*>(m_frozen->horizontalHeader())
        ->SetSortArrow(column < m_nFrozen ? column : -1, ascending);
}

void ReportTableView::SyncFrozenColumns() {
    QAbstractItemModel* shown = model();
    const int columns = shown != nullptr ? shown->columnCount() : 0;
    // Frozen columns that would leave nothing to scroll are no help.
    const bool active = m_nFrozen > 0 && m_nFrozen < columns;
    m_frozen->setVisible(active);
    if (!active) {
        return;
    }
    m_frozen->setShowGrid(showGrid());
    m_frozen->setSelectionBehavior(selectionBehavior());
    m_frozen->setSelectionMode(selectionMode());
    m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    m_frozen->setPalette(palette());
    m_frozen->setHorizontalScrollMode(horizontalScrollMode());
    m_frozen->setVerticalScrollMode(verticalScrollMode());
    for (int column = 0; column < columns; ++column) {
        m_frozen->setColumnHidden(column, column >= m_nFrozen);
        if (column < m_nFrozen) {
            m_frozen->horizontalHeader()->resizeSection(column, columnWidth(column));
        }
    }
    PlaceFrozenView();
}

int ReportTableView::FrozenWidth() const {
    int width = 0;
    for (int column = 0; column < m_nFrozen; ++column) {
        width += columnWidth(column);
    }
    return width;
}

void ReportTableView::PlaceFrozenView() {
    if (!m_frozen->isVisible() && !m_frozen->isVisibleTo(this)) {
        return;
    }
    m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    // Over the table's own first columns, from the header down to the horizontal scroll bar.
    m_frozen->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), FrozenWidth(),
                          viewport()->height() + horizontalHeader()->height());
    m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void ReportTableView::FollowFont() {
    // The titles are set in the list's own font, as the store's Windows lists show them, not
    // in the desktop's header font: a title is then no wider than the column's figures need.
    horizontalHeader()->setFont(font());
    m_frozen->setFont(font());
    m_frozen->horizontalHeader()->setFont(font());
}

void ReportTableView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        FollowFont();
    }
}

void ReportTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    PlaceFrozenView();
}

void ReportTableView::updateGeometries() {
    QTableView::updateGeometries();
    PlaceFrozenView();
}

void ReportTableView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (index.column() >= m_nFrozen) {
        QTableView::scrollTo(index, hint);
        return;
    }
    // A cell of a frozen column is always in view sideways; scrolling sideways for it would
    // only hide the column it is about, so only its row is brought into view.
    const int across = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(across);
}

}  // namespace tolvane
