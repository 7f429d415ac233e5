#pragma once
// The table of a report list. Its first columns, those that name a row (an item's product,
// PLU and description), can be frozen: they stay at the left edge while the other columns
// scroll sideways beneath them, so that a wide list never scrolls the names out of view.
// The frozen columns are a second view over the same model and selection, laid over the
// table's own first columns; both show the sort arrow, and a click on either header sorts.
#include <QTableView>

namespace tolvane {

class SortHeader;

class ReportTableView : public QTableView {
    Q_OBJECT
  public:
    explicit ReportTableView(QWidget* parent);

    // Gives the view its model; the frozen columns share it and the selection.
    void setModel(QAbstractItemModel* model) override;

    // How many leading columns stay in view (0: none).
    void SetFrozenColumns(int count);
    int FrozenColumns() const { return m_nFrozen; }
    // The view of the frozen columns (hidden while none are frozen).
    QTableView* FrozenView() const { return m_frozen; }

    // Scrolls `index` into view beside the frozen columns, never beneath them.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    SortHeader& Header() const;
    // Shows the sort arrow on both headers.
    void SetSortArrow(int column, bool ascending);

  signals:
    // A person clicked the header of `column`, on the frozen columns or on the others.
    void HeaderClicked(int column);

  protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

  private:
    // Which columns the frozen view shows, and their widths: the table's own.
    void SyncFrozenColumns();
    void FollowFont();
    void PlaceFrozenView();
    int FrozenWidth() const;

    QTableView* m_frozen;
    int m_nFrozen = 0;
};

}  // namespace tolvane
