#pragma once
// The backend that gives a person real windows: each modal dialog is a Qt dialog window.
#include <map>
#include <memory>

#include "framework/backend.h"
#include "framework/list_control.h"

class QMessageBox;
class QWidget;

namespace tolvane {

class DialogWindow;

class QtBackend : public UiBackend {
  public:
    int RunModal(Dialog& dialog) override;
    int ShowMessageBox(Dialog* owner, std::string_view text, std::string_view title,
                       MessageIcon icon) override;
    int ShowQuestionBox(Dialog* owner, std::string_view text, std::string_view title,
                        const QuestionButtons& buttons) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    COLORREF GetSysColor(int index) const override;
    // The dialog font's measure, as its window's lists draw their cells.
    const TextMeasure* ListTextMeasure(const DialogTemplate& dialog) override;
    // Looks at the program every few milliseconds and repaints the windows in between; a cue
    // is a banner across the top of every window of the program, which flashes at a tap.
    WaitResult WaitForProcess(Process& process, int timeoutMs, int* exitCode,
                              std::string_view cue) override;
    // A ProgressWindow (ui/progress_window.h) centred over the owner's window.
    std::unique_ptr<ProgressBox> OpenProgressBox(Dialog* owner) override;

    // Creates and initialises a dialog and shows it without a modal loop (smoke tests render
    // it). The window is the caller's.
    std::unique_ptr<DialogWindow> Show(Dialog& dialog);
    // The window of a dialog that runs now, or nullptr.
    DialogWindow* WindowOf(const Dialog* dialog) const;

  private:
    // The window a box of `owner` opens over: the owner's own, else the top modal window.
    QWidget* BoxParent(Dialog* owner) const;
    static void RunBox(QMessageBox& box);

    std::map<const Dialog*, DialogWindow*> m_windows;
    std::map<int, std::unique_ptr<TextMeasure>> m_listMeasures;  // by dialog template
};

}  // namespace tolvane
