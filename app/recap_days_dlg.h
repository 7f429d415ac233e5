#pragma once
// The recap's every-day view: one column per calendar date of the range, in calendar order,
// for any length of range, beside the recap's own columns. The person can put the previous
// period or the same dates a year earlier beside it (PrevSold and Change), narrow it to one
// group or to the items whose description holds a text, write it to its own file beside the
// recap file and print it. The recap file itself is never touched here.
#include <string>
#include <vector>

#include "controls/btn_enh.h"
#include "controls/sort_list_ctrl.h"
#include "framework/dialog.h"
#include "recap/range_view.h"
#include "recap/recap_session.h"

namespace tolvane {

// The printed view's headings that come from the main dialog: two location lines and the
// range's dates as the person chose them.
struct RecapDaysHeadings {
    std::string location1;
    std::string location2;
    std::string startDate;
    std::string stopDate;
};

class CRecapDaysDlg : public Dialog {
  public:
    // The view shows the recap of `session`, which outlives it.
    CRecapDaysDlg(RecapSession& session, RecapDaysHeadings headings);

    RangeViewOptions m_options;         // starts as every day, no comparison, no filter
    RangeView m_view;                   // what the list shows
    std::string m_strViewFile;          // the view's file, last written
    std::vector<std::string> m_groups;  // the recap's groups, for the Group button

    CSortListCtrl m_List;
    CBtnEnh m_btnBanner;
    CBtnEnh m_btnCompare;
    CBtnEnh m_btnGroup;
    CEdit m_edtFindText;
    CStatic m_stcNotes;

    // Rebuilds the view with m_options and shows it, with its notes.
    void ShowView();
    // The notes line: what the last Write File or Print said of this view's file, the filters,
    // the notes on the recap's range and those of the compared period. It describes the view
    // shown: a new view starts without a word of an earlier one's file.
    void ShowNotes();
    void OnClickCompare();
    void OnClickGroup();
    void OnClickFind();
    // Writes the view's file and says on the notes line where it went or why not.
    Status WriteViewFile();
    void OnClickWriteFile();
    void OnClickPrint();
    void OnClickBack();

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    bool OnClickEvent(int id) override;
    // Enter runs Find on the text typed into the Find box; Back and Escape close the view.
    void OnOK() override;

  private:
    RecapSession& m_session;
    RecapDaysHeadings m_headings;
    int m_nGroup = -1;  // index into m_groups; -1 for every group
    // What became of the view's file, or of the comparison the person cancelled, for ShowNotes.
    std::string m_strFileStatus;
    CompareWith m_shownCompare = CompareWith::kNothing;  // the comparison the list shows
};

}  // namespace tolvane
