/*
 * Stands in for the screen in tests: it records what the program asks to show and answers as a
 * person would. RunModal creates the dialog and runs the next script queued for its template.
 * Question boxes take queued answers, and progress boxes log their texts. The free functions act
 * as a person on a dialog, and most first check through Reachable that the control exists, is
 * visible and the dialog is still open. ScopedHeadlessBackend installs this backend for its
 * lifetime.
 */
#include "framework/headless_backend.h"

#include "framework/dialog.h"
#include "framework/list_control.h"
#include "framework/month_cal_ctrl.h"

namespace tolvane {

void HeadlessBackend::ExpectModal(int templateId, Script script) {
    // Scripts are queued per template, so repeated modal runs of one template use them in the
    // order given.
    m_scripts[templateId].push_back(std::move(script));
}

void HeadlessBackend::Open(Dialog& dialog) {
    dialog.Create();
}

int HeadlessBackend::RunModal(Dialog& dialog) {
    // Recorded before Create, so the run is listed even when initialisation ends the dialog at
    // once.
    m_modalRuns.push_back(dialog.TemplateId());
    dialog.Create();
    // A dialog that ended during Create gets no script, and its queued script stays for the next
    // run.
    if (!dialog.IsEnded()) {
        std::deque<Script>& scripts = m_scripts[dialog.TemplateId()];
        if (!scripts.empty()) {
            // The script is taken off the queue before it runs, so a script that opens the same
            // template modally again gets the next script.
            Script script = std::move(scripts.front());
            scripts.pop_front();
            script(dialog);
        }
    }
    // Whatever the script left open ends with IDCANCEL, so no modal run waits on a loop.
    if (!dialog.IsEnded()) {
        dialog.EndDialog(IDCANCEL);
    }
    return dialog.ModalResult();
}

int HeadlessBackend::ShowMessageBox(Dialog* owner, std::string_view text, std::string_view title,
                                    MessageIcon icon) {
    m_messages.push_back(
        {std::string(text), std::string(title), icon, owner != nullptr ? owner->TemplateId() : 0});
    return IDOK;
}

int HeadlessBackend::ShowQuestionBox(Dialog* owner, std::string_view text, std::string_view title,
                                     const QuestionButtons& buttons) {
    m_questions.push_back({std::string(text), std::string(title), std::string(buttons.yes),
                           std::string(buttons.no), std::string(buttons.cancel),
                           owner != nullptr ? owner->TemplateId() : 0});
    if (m_answers.empty()) {
        return IDCANCEL;
    }
    int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void HeadlessBackend::BeginWaitCursor() {
    // Depth nests, but shows count every Begin: Begin, Begin, End leaves depth 1 and shows 2.
    ++m_nWaitDepth;
    ++m_nWaitShows;
}

void HeadlessBackend::EndWaitCursor() {
    // An unmatched End leaves the depth at 0 rather than going negative.
    if (m_nWaitDepth > 0) {
        --m_nWaitDepth;
    }
}

WaitResult HeadlessBackend::WaitForProcess(Process& process, int timeoutMs, int* exitCode,
                                           std::string_view cue) {
    // The cue is logged before the wait, so it is recorded whatever the wait returns.
    m_waitCues.emplace_back(cue);
    return UiBackend::WaitForProcess(process, timeoutMs, exitCode, cue);
}

// The constructor and destructor keep the backend's counts, so ProgressBoxesOpen counts the boxes
// still alive.
class HeadlessBackend::RecordingProgressBox : public ProgressBox {
  public:
    explicit RecordingProgressBox(HeadlessBackend& backend) : m_backend(backend) {
        ++m_backend.m_nProgressOpened;
        ++m_backend.m_nProgressOpen;
    }
    ~RecordingProgressBox() override { --m_backend.m_nProgressOpen; }

    bool Update(std::string_view text, int, int) override {
        m_backend.m_progressTexts.emplace_back(text);
        // The flag sticks: after CancelProgressAt("Copying"), the update showing "Copying" and
        // every later one return false.
        m_bCancelled =
            m_bCancelled || (!m_backend.m_cancelAt.empty() && text == m_backend.m_cancelAt);
        return !m_bCancelled;
    }

  private:
    HeadlessBackend& m_backend;
    bool m_bCancelled = false;
};

std::unique_ptr<ProgressBox> HeadlessBackend::OpenProgressBox(Dialog*) {
    if (!m_bProgressBoxes) {
        // CProgress::Step treats nullptr as no box and keeps returning true.
        return nullptr;
    }
    return std::make_unique<RecordingProgressBox>(*this);
}

COLORREF HeadlessBackend::GetSysColor(int index) const {
    auto found = m_sysColors.find(index);
    if (found != m_sysColors.end()) {
        return found->second;
    }
    // Colours set with SetSysColor win; otherwise COLOR_WINDOW gets one fixed default and every
    // other index another.
    return index == COLOR_WINDOW ? 0x00FFFFFF : 0x00F0F0F0;
}

std::vector<std::string> HeadlessBackend::MessageTexts() const {
    std::vector<std::string> texts;
    for (const Message& message : m_messages) {
        texts.push_back(message.text);
    }
    return texts;
}

// The previous backend is captured before SetBackend, so the destructor can put it back; nested
// scopes unwind in reverse order.
ScopedHeadlessBackend::ScopedHeadlessBackend() : m_previous(&CurrentBackend()) {
    SetBackend(&m_backend);
}

ScopedHeadlessBackend::~ScopedHeadlessBackend() {
    SetBackend(m_previous);
}

namespace {

Control* Reachable(Dialog& dialog, int id) {
    Control* control = dialog.GetDlgItem(id);
    if (control == nullptr || !control->IsWindowVisible() || dialog.IsEnded()) {
        return nullptr;
    }
    return control;
}

ListControl* AsList(Control* control) {
    return control != nullptr ? control->AsList() : nullptr;
}

CMonthCalCtrl* AsCalendar(Control* control) {
    return control != nullptr ? control->AsCalendar() : nullptr;
}

}  // namespace

bool Click(Dialog& dialog, int id) {
    Control* control = Reachable(dialog, id);
    // Only push buttons and enhanced buttons take a click.
    if (control == nullptr || (control->Kind() != ControlKind::kEnhancedButton &&
                               control->Kind() != ControlKind::kPushButton)) {
        return false;
    }
    dialog.FireClick(id);
    return true;
}

bool SelectDate(Dialog& dialog, int calendarId, const Date& date) {
    CMonthCalCtrl* calendar = AsCalendar(Reachable(dialog, calendarId));
    // The date is checked before anything changes, so a refused call keeps the old selection.
    if (calendar == nullptr || !IsValidDate(date)) {
        return false;
    }
    // The selection is set before MCN_SELECT fires, as with a click on a day, so the handler reads
    // the new date.
    calendar->SetCurSel(date);
    dialog.FireNotify(calendarId, MCN_SELECT);
    return true;
}

bool ClickList(Dialog& dialog, int listId, int row) {
    ListControl* list = AsList(Reachable(dialog, listId));
    if (list == nullptr) {
        return false;
    }
    // A click past the rows still notifies the dialog, with row -1, and selects nothing.
    bool onRow = row >= 0 && row < list->GetItemCount();
    if (onRow) {
        list->SetSelectedByUser(row, true);
    }
    dialog.FireNotify(listId, NM_CLICK, onRow ? row : -1);
    return true;
}

bool ClickHeader(Dialog& dialog, int listId, int column) {
    ListControl* list = AsList(Reachable(dialog, listId));
    if (list == nullptr || column < 0 || column >= list->GetColumnCount()) {
        return false;
    }
    // The header click goes to the list alone; the dialog gets no notification.
    list->OnColumnClick(column);
    return true;
}

bool SelectRowByClick(Dialog& dialog, int listId, int row) {
    ListControl* list = AsList(Reachable(dialog, listId));
    if (list == nullptr || row < 0 || row >= list->GetItemCount()) {
        return false;
    }
    // Unlike ClickList, this changes the selection without notifying the dialog.
    list->SetSelectedByUser(row, true);
    return true;
}

int PressKey(Dialog& dialog, int virtualKey) {
    return dialog.FireKey(virtualKey);
}

bool TypeDigits(Dialog& dialog, std::string_view digits) {
    // Checked before any key is sent, so bad input types nothing; an empty string types nothing
    // and returns true.
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    for (char digit : digits) {
        dialog.FireKey(digit);  // a top-row digit key is the digit's own code
    }
    return true;
}

bool CloseBox(Dialog& dialog) {
    if (!dialog.HasSystemMenu()) {
        return false;
    }
    return CloseWindow(dialog);
}

bool CloseWindow(Dialog& dialog) {
    if (dialog.IsEnded()) {
        return false;
    }
    dialog.FireClose();
    return true;
}

bool IsVisible(const Dialog& dialog, int id) {
    // Unlike Reachable, this ignores whether the dialog has ended.
    Control* control = dialog.GetDlgItem(id);
    return control != nullptr && control->IsWindowVisible();
}

std::string CaptionOf(const Dialog& dialog, int id) {
    Control* control = dialog.GetDlgItem(id);
    return control != nullptr ? control->GetWindowText() : std::string();
}

}  // namespace tolvane
