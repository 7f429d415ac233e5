#pragma once
// The state of one dialog control, kept in memory so that the program's logic never depends on
// the window system. A backend shows the state (Qt widgets) or only keeps it (headless tests);
// it learns of every change through the control's observer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "res/dialog_templates.h"

namespace tolvane {

// A colour as the POS platform writes it: 0x00BBGGRR.
using COLORREF = std::uint32_t;
constexpr COLORREF MakeRgb(int red, int green, int blue) {
    return static_cast<COLORREF>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(COLORREF color) {
    return static_cast<int>(color & 0xFF);
}
constexpr int GreenOf(COLORREF color) {
    return static_cast<int>((color >> 8) & 0xFF);
}
constexpr int BlueOf(COLORREF color) {
    return static_cast<int>((color >> 16) & 0xFF);
}

class Control;
class ListControl;
class CMonthCalCtrl;

enum class ControlChange {
    kVisibility,
    kText,
    kColors,
    kFocus,
    kCalendarSelection,
    kListReset,        // rows, columns or styles changed wholesale
    kListColumns,      // a column was inserted or deleted
    kListColumnWidth,  // column `column` has a new width
    kListRowInserted,  // row `row` was inserted
    kListCell,         // cell (row, column) has a new text
    kListSelection,    // row `row` changed its selected state
    // row `row` is to be scrolled into view
    kListEnsureVisible,
};

class ControlObserver {
  public:
    virtual ~ControlObserver() = default;
    virtual void OnControlChanged(Control& control, ControlChange change, int row, int column) = 0;
};

class Control {
  public:
    Control() = default;
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    int GetDlgCtrlID() const { return m_nId; }
    ControlKind Kind() const { return m_kind; }
    // The template entry the control was created from (nullptr before creation).
    const ControlTemplate* Template() const { return m_pTemplate; }

    void ShowWindow(bool show);
    bool IsWindowVisible() const { return m_bVisible; }

    void SetWindowText(std::string_view text);
    const std::string& GetWindowText() const { return m_strText; }

    // Gives the control the input focus (the backend moves it on screen).
    void SetFocus();

    void SetObserver(ControlObserver* observer) { m_pObserver = observer; }
    ControlObserver* Observer() const { return m_pObserver; }

    // Creates the control from its template entry; called by the dialog.
    virtual void Create(const ControlTemplate& entry);

    // True when this class can stand for a template control of `kind`: a dialog binds a member
    // only to a control whose kind it fits. The plain Control fits none: the dialog makes one
    // for a template control of a kind whose class the framework does not know (an enhanced
    // button, a report list) until the dialog binds a member of that class to it. Unbound, it
    // shows its template's text and sends its clicks.
    virtual bool FitsKind(ControlKind) const { return false; }
    // Called once the control is bound to its dialog, before the dialog initialises it further.
    virtual void PreSubclassWindow() {}

    // What a backend needs beyond text, visibility and focus, by the kind of control; nullptr
    // for a control that is not of that kind.
    virtual ListControl* AsList() { return nullptr; }
    virtual CMonthCalCtrl* AsCalendar() { return nullptr; }
    // The colours the program gave the control's text and face; empty while it keeps the look
    // of its kind.
    virtual std::optional<COLORREF> TextColor() const { return std::nullopt; }
    virtual std::optional<COLORREF> BackColor() const { return std::nullopt; }

  protected:
    void Notify(ControlChange change, int row = -1, int column = -1);

  private:
    int m_nId = 0;
    ControlKind m_kind = ControlKind::kStatic;
    const ControlTemplate* m_pTemplate = nullptr;
    bool m_bVisible = true;
    std::string m_strText;
    ControlObserver* m_pObserver = nullptr;
};

// Static text, icon, edit control and plain push button need nothing beyond Control.
class CStatic : public Control {
  public:
    bool FitsKind(ControlKind kind) const override {
        return kind == ControlKind::kStatic || kind == ControlKind::kIcon;
    }
};
class CEdit : public Control {
  public:
    bool FitsKind(ControlKind kind) const override { return kind == ControlKind::kEdit; }
};
class CButton : public Control {
  public:
    bool FitsKind(ControlKind kind) const override { return kind == ControlKind::kPushButton; }
};

}  // namespace tolvane
