#pragma once
// The backend of the tests: dialogs, controls and message boxes live in memory only. A test acts
// as the person at the store (click a button, pick a date, press a key) and reads what the
// screen would show. A nested modal dialog runs the script that the test gave for its template,
// so no modal run ever blocks.
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/backend.h"
#include "host/dates.h"

namespace tolvane {

class HeadlessBackend : public UiBackend {
  public:
    class RecordingProgressBox;
    struct Message {
        std::string text;
        std::string title;
        MessageIcon icon;
        int ownerTemplate;  // template id of the owner dialog, 0 for none
    };
    struct Question {
        std::string text;
        std::string title;
        std::string yes;
        std::string no;
        std::string cancel;
        int ownerTemplate;  // template id of the owner dialog, 0 for none
    };
    using Script = std::function<void(Dialog&)>;

    // The next modal run of a dialog with this template runs `script` after the dialog is
    // initialised. Scripts for one template run in the order they were given. A modal run with
    // no script left ends at once with IDCANCEL, as if the person closed it.
    void ExpectModal(int templateId, Script script);
    // Creates and initialises a dialog without a modal loop, for tests that act on the top
    // dialog themselves.
    void Open(Dialog& dialog);

    int RunModal(Dialog& dialog) override;
    int ShowMessageBox(Dialog* owner, std::string_view text, std::string_view title,
                       MessageIcon icon) override;
    // Answers with the next answer given to AnswerQuestion; with none left the person closed
    // the box, which answers IDCANCEL.
    int ShowQuestionBox(Dialog* owner, std::string_view text, std::string_view title,
                        const QuestionButtons& buttons) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    COLORREF GetSysColor(int index) const override;
    // Waits as the base does and records the cue shown meanwhile.
    WaitResult WaitForProcess(Process& process, int timeoutMs, int* exitCode,
                              std::string_view cue) override;
    // The cues of the waits so far, in order (empty for a wait without one).
    const std::vector<std::string>& WaitCues() const { return m_waitCues; }

    // No box, as where nothing is shown, unless the test asked for them with
    // RecordProgressBoxes: then a box that records what it shows in ProgressTexts() and
    // answers as the person told by CancelProgressAt. (A test that does not look for a box
    // then never meets one, however slow the machine.)
    std::unique_ptr<ProgressBox> OpenProgressBox(Dialog* owner) override;
    void RecordProgressBoxes() { m_bProgressBoxes = true; }
    // The person presses Cancel when a progress box shows `text`; that update and every later
    // one of the box answers that the job is cancelled.
    void CancelProgressAt(std::string_view text) { m_cancelAt = std::string(text); }
    // The texts progress boxes have shown, in order.
    const std::vector<std::string>& ProgressTexts() const { return m_progressTexts; }
    // How many progress boxes were opened, and how many of them are open now.
    int ProgressBoxesOpened() const { return m_nProgressOpened; }
    int ProgressBoxesOpen() const { return m_nProgressOpen; }

    void SetSysColor(int index, COLORREF color) { m_sysColors[index] = color; }

    const std::vector<Message>& Messages() const { return m_messages; }
    // The texts of the message boxes shown so far.
    std::vector<std::string> MessageTexts() const;
    void ClearMessages() { m_messages.clear(); }
    // The person's answer (IDYES, IDNO or IDCANCEL) to the next question box; answers are used
    // in the order they were given.
    void AnswerQuestion(int answer) { m_answers.push_back(answer); }
    // The question boxes shown so far.
    const std::vector<Question>& Questions() const { return m_questions; }
    // Answers given but not used by a question yet.
    std::size_t AnswersLeft() const { return m_answers.size(); }
    // Template ids of the modal runs so far, in order.
    const std::vector<int>& ModalRuns() const { return m_modalRuns; }
    int WaitCursorDepth() const { return m_nWaitDepth; }
    // How many times the wait cursor was shown.
    int WaitCursorShows() const { return m_nWaitShows; }
    // True once the wait cursor has been shown.
    bool WaitCursorWasShown() const { return m_nWaitShows > 0; }

  private:
    std::map<int, std::deque<Script>> m_scripts;
    std::vector<Message> m_messages;
    std::vector<Question> m_questions;
    std::deque<int> m_answers;
    std::vector<int> m_modalRuns;
    std::map<int, COLORREF> m_sysColors;
    std::vector<std::string> m_waitCues;
    bool m_bProgressBoxes = false;
    std::string m_cancelAt;
    std::vector<std::string> m_progressTexts;
    int m_nProgressOpened = 0;
    int m_nProgressOpen = 0;
    int m_nWaitDepth = 0;
    int m_nWaitShows = 0;
};

// Installs a fresh headless backend for the lifetime of a test and restores the previous one.
class ScopedHeadlessBackend {
  public:
    ScopedHeadlessBackend();
    ~ScopedHeadlessBackend();
    HeadlessBackend& operator*() { return m_backend; }
    HeadlessBackend* operator->() { return &m_backend; }

  private:
    HeadlessBackend m_backend;
    UiBackend* m_previous;
};

// A person's actions on a dialog. Each returns false (and does nothing) when the person could
// not do it: the control is missing, hidden, or of another kind.
bool Click(Dialog& dialog, int id);
bool SelectDate(Dialog& dialog, int calendarId, const Date& date);
bool ClickList(Dialog& dialog, int listId, int row);
bool ClickHeader(Dialog& dialog, int listId, int column);
bool SelectRowByClick(Dialog& dialog, int listId, int row);
// Presses a key; returns the key the dialog acted on after its own translation (0 when the
// dialog used it up).
int PressKey(Dialog& dialog, int virtualKey);
// Types digits on the keyboard's top row, one key press each; false (and nothing typed) when
// `digits` holds anything but the digits 0 to 9.
bool TypeDigits(Dialog& dialog, std::string_view digits);
// Clicks the close box of the caption; false when the dialog has none.
bool CloseBox(Dialog& dialog);
// The window system asks the window to close (Alt+F4, a desktop's own close), which it does
// with or without a close box; false when the dialog has already ended.
bool CloseWindow(Dialog& dialog);

// What the screen shows.
bool IsVisible(const Dialog& dialog, int id);
std::string CaptionOf(const Dialog& dialog, int id);

}  // namespace tolvane
