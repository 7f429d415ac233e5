#pragma once
// What a dialog needs from the window system: running a modal dialog, message boxes, the wait
// cursor and the system colours. The Qt backend gives a person real windows; the headless
// backend keeps everything in memory for tests. The headless backend is in force until a
// program installs another.
#include <memory>
#include <string>
#include <string_view>

#include "framework/control.h"
#include "host/process.h"

namespace tolvane {

class Dialog;
class TextMeasure;

enum class MessageIcon { kNone, kExclamation };

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The words on the three buttons of a question box, which answer IDYES, IDNO and IDCANCEL.
// Each says what it does ("Save", not "Yes"), so the person need not read the question twice.
struct QuestionButtons {
    std::string_view yes;
    std::string_view no;
    std::string_view cancel;
};

// The box of a long job (framework/progress.h): what the job does, how far it is, and a Cancel
// button. It closes when it is destroyed.
class ProgressBox {
  public:
    virtual ~ProgressBox() = default;
    // Shows `text` and that `done` parts of `total` are done, and keeps the program's windows
    // painted. False once the person has asked to cancel: the Cancel button, Escape, or the
    // box's close.
    virtual bool Update(std::string_view text, int done, int total) = 0;
};

// System colour indexes.
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_BTNFACE = 15;

class UiBackend {
  public:
    virtual ~UiBackend() = default;
    // Creates the dialog's controls, initialises it and runs it until it ends; returns the
    // result given to EndDialog.
    virtual int RunModal(Dialog& dialog) = 0;
    // Shows a message box with an OK button; returns IDOK.
    virtual int ShowMessageBox(Dialog* owner, std::string_view text, std::string_view title,
                               MessageIcon icon) = 0;
    // Shows a question with three buttons; returns IDYES, IDNO or IDCANCEL. A box closed
    // without an answer (Escape, its close box) answers IDCANCEL.
    virtual int ShowQuestionBox(Dialog* owner, std::string_view text, std::string_view title,
                                const QuestionButtons& buttons) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    virtual COLORREF GetSysColor(int index) const = 0;
    // How wide the report lists of a dialog draw a text, so that a dialog that fills its lists
    // before its window shows sizes their columns for the screen; nullptr where nothing is
    // drawn (the lists keep their own fixed measure).
    virtual const TextMeasure* ListTextMeasure(const DialogTemplate&) { return nullptr; }
    // Waits for a started program as WaitForProcess (host/process.h) does, with the same
    // results. A backend with windows keeps them painted meanwhile and lets no input reach
    // them: what the person clicks or types there while waiting is not acted on. `cue`, when
    // not empty, says on every window what the program waits for (so that it never looks
    // frozen), and a tap or key on a window meanwhile draws the eye to it. This one only waits.
    virtual WaitResult WaitForProcess(Process& process, int timeoutMs, int* exitCode,
                                      std::string_view cue);
    // Opens the box of a long job over `owner`'s window (the top window for nullptr). While it
    // is open the person can do nothing but cancel the job. Where nothing is shown there is no
    // box (nullptr), and the job runs to its end.
    virtual std::unique_ptr<ProgressBox> OpenProgressBox(Dialog* owner);
};

UiBackend& CurrentBackend();
// Installs a backend (nullptr restores the headless default). The caller keeps ownership.
void SetBackend(UiBackend* backend);

// The application's name; it titles every message box. The program names itself "Tolvane",
// whatever its file is called on the disk; tools take the executable's file name without its
// extension.
const std::string& AppName();
void SetAppName(std::string_view name);
void SetAppNameFromPath(std::string_view executablePath);

// The application's main window (nullptr when there is none).
Dialog* MainWindow();
void SetMainWindow(Dialog* dialog);

// The application's command line: the text after the program's name.
const std::string& CommandLine();
void SetCommandLine(std::string_view text);

// Shows a message box titled with the application's name, with an OK button and the
// exclamation icon, owned by the main window.
int AfxMessageBox(std::string_view text);

// Asks the person a question over `owner`'s window, titled with the application's name;
// returns IDYES, IDNO or IDCANCEL.
int AskQuestion(Dialog& owner, std::string_view text, const QuestionButtons& buttons);

// Shows the hourglass while it lives.
class CWaitCursor {
  public:
    CWaitCursor() { CurrentBackend().BeginWaitCursor(); }
    ~CWaitCursor() { CurrentBackend().EndWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

}  // namespace tolvane
