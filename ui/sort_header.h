#pragma once
// The column header of a report list. It shows which column the list is sorted by with an
// arrow of its own above the title: up while the smallest value or A is on top, down while the
// largest or Z is, as the store's Windows lists show it. The arrow has a strip of its own at
// the top of the header, so it never covers a title and takes no width from the columns: the
// recap's thirteen columns keep fitting the window.
#include <QHeaderView>

namespace tolvane {

class SortHeader : public QHeaderView {
  public:
    explicit SortHeader(QWidget* parent);

    // The column sorted by (-1: none) and its direction.
    void SetSortArrow(int column, bool ascending);
    int SortArrowColumn() const { return m_nSortColumn; }
    bool SortArrowAscending() const { return m_bAscending; }

    // The narrowest a section may be for its title to show whole.
    int TitleWidth(const QString& title) const;
    // Where the arrow goes in a section's rectangle: the strip along its top.
    QRect ArrowRect(const QRect& section) const;

    QSize sizeHint() const override;

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

  private:
    // Height of the strip kept at the top of the header for the arrow.
    int ArrowRoom() const;

    int m_nSortColumn = -1;
    bool m_bAscending = true;
};

}  // namespace tolvane
