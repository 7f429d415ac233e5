#pragma once
// The box of a long job on screen: what the job does, a bar of how far it is, and a Cancel
// button that a finger can hit. Escape and the box's close cancel too. The box is modal to the
// whole program, so a tap elsewhere does nothing while the job runs.
#include <QDialog>
#include <QPointer>
#include <memory>

#include "framework/backend.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tolvane {

class ProgressWindow : public QDialog {
  public:
    explicit ProgressWindow(QWidget* parent);

    void Show(const QString& text, int done, int total);
    bool CancelAsked() const { return m_bCancelAsked; }
    QPushButton* CancelButton() const { return m_cancel; }
    QLabel* TextLabel() const { return m_text; }

  protected:
    // Escape: the person asks to cancel; the job closes the box when it has stopped.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void AskCancel();

    QLabel* m_text;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    bool m_bCancelAsked = false;
};

// The ProgressBox of the Qt backend: shows the window and lets the program's windows paint
// and the person reach its Cancel button at each update.
class QtProgressBox : public ProgressBox {
  public:
    explicit QtProgressBox(QWidget* parent);
    ~QtProgressBox() override;
    bool Update(std::string_view text, int done, int total) override;
    ProgressWindow* Window() const { return m_window.data(); }

  private:
    QPointer<ProgressWindow> m_window;
    int m_nCursorOverrides = 0;  // the hourglasses lifted while the box shows
};

}  // namespace tolvane
