#pragma once
// A one-line static text that may hold more than its line shows (the dates of a long range):
// what does not fit ends in "...", and the whole text is the label's tool tip. text() is always
// the whole text.
#include <QLabel>

namespace tolvane {

class ElidedLabel : public QLabel {
    Q_OBJECT
  public:
    explicit ElidedLabel(QWidget* parent) : QLabel(parent) {}

    void SetFullText(const QString& text);
    // The text as the line shows it.
    QString ShownText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void UpdateToolTip();
};

// Message texts with the paths in them kept whole on their lines: a path may wrap only after a
// backslash between two of its components, never inside one ("C:" stays with its "\pos").
QString KeepPathsWhole(const QString& text);

}  // namespace tolvane
