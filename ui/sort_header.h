#pragma once
// The column header of a report list. It shows which column the list is sorted by with an
// arrow of its own beside the title: up while the smallest value or A is on top, down while
// the largest or Z is, as the store's Windows lists show it. The arrow has room of its own, so
// it never covers the title, whatever the column's alignment.
#include <QHeaderView>

namespace tolvane {

class SortHeader : public QHeaderView {
  public:
    explicit SortHeader(QWidget* parent);

    // The column sorted by (-1: none) and its direction.
    void SetSortArrow(int column, bool ascending);
    int SortArrowColumn() const { return m_nSortColumn; }
    bool SortArrowAscending() const { return m_bAscending; }

    // The narrowest a section may be for its title and the arrow to show whole.
    int TitleWidth(const QString& title) const;
    // Where the arrow goes in a section's rectangle: the room at its right end.
    QRect ArrowRect(const QRect& section) const;

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

  private:
    // Room kept at a section's right end for the arrow.
    int ArrowRoom() const;

    int m_nSortColumn = -1;
    bool m_bAscending = true;
};

}  // namespace tolvane
