// A dialog's controls and the members bound to them: a bound member takes its control's place
// and is told so, a member of a class that does not fit the control's kind stops the program,
// and a control that no member binds still shows its text and takes a person's actions.
#include <gtest/gtest.h>

#include <vector>

#include "controls/btn_enh.h"
#include "controls/sort_list_ctrl.h"
#include "framework/dialog.h"
#include "framework/headless_backend.h"
#include "framework/month_cal_ctrl.h"
#include "res/control_ids.h"

namespace tolvane {
namespace {

namespace ids = reports_ids;

// The main dialog's template with only its list bound; it records the clicks that reach it.
class ListOnlyDlg : public Dialog {
  public:
    ListOnlyDlg() : Dialog(IDD_REPORTS_DIALOG) {}

    CSortListCtrl m_List;
    std::vector<int> m_clicks;

  protected:
    void DoDataExchange(DataExchange& dx) override { dx.Control(ids::kList, m_List); }
    bool OnClickEvent(int id) override {
        m_clicks.push_back(id);
        return true;
    }
};

TEST(DialogBindingTest, ABoundListTakesItsPlaceAndTheBackendsColours) {
    const struct {
        COLORREF face;
        COLORREF window;
        COLORREF textBackground;
    } kCases[] = {
        {0x00F0F0F0, 0x00FFFFFF, CLR_DEFAULT},  // the list stands out already
        {0x00F0F0F0, 0x00F0F0F0, 0x00FFFFFF},
        {0x00202020, 0x00202020, 0x00535353},
    };
    for (const auto& c : kCases) {
        ScopedHeadlessBackend ui;
        ui->SetSysColor(COLOR_BTNFACE, c.face);
        ui->SetSysColor(COLOR_WINDOW, c.window);
        ListOnlyDlg dlg;
        ui->Open(dlg);
        EXPECT_EQ(dlg.GetDlgItem(ids::kList), &dlg.m_List);
        EXPECT_EQ(dlg.GetDlgItem(ids::kList)->AsList(), &dlg.m_List);
        EXPECT_EQ(dlg.m_List.GetTextBkColor(), c.textBackground) << std::hex << c.face;
    }
}

TEST(DialogBindingTest, ControlsThatNoMemberBindsStillShowAndAct) {
    ScopedHeadlessBackend ui;
    ListOnlyDlg dlg;
    ui->Open(dlg);
    EXPECT_EQ(CaptionOf(dlg, ids::kDailySalesRecap), "Daily Sales Recap");
    EXPECT_TRUE(Click(dlg, ids::kExit));
    EXPECT_EQ(dlg.m_clicks, std::vector<int>{ids::kExit});
    // An unbound button has none of a list's or a calendar's parts and no colours.
    Control* exit = dlg.GetDlgItem(ids::kExit);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->AsList(), nullptr);
    EXPECT_EQ(exit->AsCalendar(), nullptr);
    EXPECT_FALSE(exit->TextColor().has_value());
    EXPECT_FALSE(ClickList(dlg, ids::kExit, 0));
    EXPECT_FALSE(SelectDate(dlg, ids::kExit, {2009, 3, 5}));
    // The calendar is the framework's own control, bound or not.
    ASSERT_TRUE(SelectDate(dlg, ids::kCalendar, {2009, 3, 5}));
    Date selected;
    ASSERT_TRUE(dlg.GetDlgItem(ids::kCalendar)->AsCalendar()->GetCurSel(&selected));
    EXPECT_EQ(selected, (Date{2009, 3, 5}));
    EXPECT_TRUE(ClickList(dlg, ids::kList, 0));
}

// Binds one member of class M to the control `id` of the main dialog.
template <class M>
class OneMemberDlg : public Dialog {
  public:
    explicit OneMemberDlg(int id) : Dialog(IDD_REPORTS_DIALOG), m_nId(id) {}

    M m_member;

  protected:
    void DoDataExchange(DataExchange& dx) override { dx.Control(m_nId, m_member); }

  private:
    int m_nId;
};

template <class M>
void Open(int id) {
    ScopedHeadlessBackend ui;
    OneMemberDlg<M> dlg(id);
    ui->Open(dlg);
}

TEST(DialogBindingDeathTest, AMemberThatDoesNotFitItsControlStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Open<CEdit>(ids::kList), "");
    EXPECT_DEATH(Open<CBtnEnh>(ids::kList), "");
    EXPECT_DEATH(Open<CSortListCtrl>(ids::kExit), "");
    EXPECT_DEATH(Open<CStatic>(ids::kCalendar), "");
    EXPECT_DEATH(Open<CButton>(ids::kExit), "");  // a plain push button is no enhanced one
}

TEST(DialogBindingTest, AMemberThatFitsItsControlIsBound) {
    // The counterparts of the cases above, so that they die for the class and not the id.
    const int kCases[] = {ids::kExit, ids::kBanner};
    for (int id : kCases) {
        ScopedHeadlessBackend ui;
        OneMemberDlg<CBtnEnh> dlg(id);
        ui->Open(dlg);
        EXPECT_EQ(dlg.GetDlgItem(id), &dlg.m_member);
    }
    ScopedHeadlessBackend ui;
    OneMemberDlg<CStatic> notes(ids::kRecapNotes);
    ui->Open(notes);
    EXPECT_EQ(notes.GetDlgItem(ids::kRecapNotes), &notes.m_member);
    OneMemberDlg<CMonthCalCtrl> calendar(ids::kCalendar);
    ui->Open(calendar);
    EXPECT_EQ(calendar.GetDlgItem(ids::kCalendar), &calendar.m_member);
}

}  // namespace
}  // namespace tolvane
