#include "res/dialog_templates.h"

#include "res/control_ids.h"

namespace tolvane {
namespace {

using K = ControlKind;
namespace R = reports_ids;
namespace S = sheet_ids;
namespace V = keypad_ids;
namespace U = usage_ids;

constexpr ControlTemplate kAboutControls[] = {
    {IDR_MAINFRAME, K::kIcon, 11, 17, 20, 20, "", kStyleNone},
    {kIdUnaddressed, K::kStatic, 40, 10, 119, 8, "Tolvane Version 1.0", kStyleNone},
    {kIdUnaddressed, K::kStatic, 40, 25, 119, 8, "Copyright (C) 2026", kStyleNone},
    {about_ids::kOk, K::kPushButton, 178, 7, 50, 14, "OK", kStyleDefaultButton | kStyleTabStop},
};

// Every control of the main dialog is created visible and none is a tab stop.
constexpr ControlTemplate kReportsControls[] = {
    {R::kExit, K::kEnhancedButton, 341, 226, 65, 42, "Exit", kStyleNone},
    {R::kDailyWorkSheet, K::kEnhancedButton, 104, 226, 82, 42, "Daily Work Sheet", kStyleNone},
    {R::kDailySalesRecap, K::kEnhancedButton, 9, 226, 94, 42, "Daily Sales Recap", kStyleNone},
    {R::kCalendar, K::kMonthCalendar, 70, 63, 271, 112, "", kStyleNoToday},
    {R::kStartDate, K::kEnhancedButton, 9, 9, 185, 20, "Start Time", kStyleDisplayOnly},
    {R::kStopDate, K::kEnhancedButton, 224, 7, 182, 21, "Stop Time", kStyleDisplayOnly},
    {R::kBanner, K::kEnhancedButton, 28, 197, 347, 25, "", kStyleDisplayOnly},
    {R::kList, K::kListView, 7, 32, 399, 120, "", kStyleReport | kStyleBorder},
    {R::kBack, K::kEnhancedButton, 287, 226, 49, 42, "Back", kStyleNone},
    {R::kWriteFile, K::kEnhancedButton, 237, 226, 49, 42, "Write File", kStyleNone},
    {R::kPrintDisplay, K::kEnhancedButton, 187, 226, 49, 42, "Print Display", kStyleNone},
    // The recap's notes: what a button did with the file and what the range lacks, up to four
    // lines between the list and the banner.
    {R::kRecapNotes, K::kStatic, 9, 164, 397, 32, "", kStyleNone},
    // Which dates the Day columns hold: one line under the list.
    {R::kRecapDays, K::kStatic, 9, 153, 397, 10, "", kStyleNone},
    {R::kEveryDay, K::kEnhancedButton, 137, 226, 49, 42, "Every Day", kStyleNone},
};

namespace D = days_ids;

constexpr ControlTemplate kRecapDaysControls[] = {
    {D::kBanner, K::kEnhancedButton, 7, 4, 509, 22, "", kStyleDisplayOnly | kStyleGrowWidth},
    {D::kList, K::kListView, 7, 30, 509, 200, "",
     kStyleReport | kStyleBorder | kStyleGrowWidth | kStyleGrowHeight},
    // Room for four lines: the view's file, its filters, and the notes on its range and on
    // the compared period.
    {D::kNotes, K::kStatic, 9, 232, 507, 42, "", kStyleGrowWidth | kStyleKeepBottom},
    {D::kCompare, K::kEnhancedButton, 7, 276, 90, 40, "Compare: none", kStyleKeepBottom},
    {D::kGroup, K::kEnhancedButton, 100, 276, 110, 40, "Group: all", kStyleKeepBottom},
    // The Find box takes the person's typing and pasting; its text is the control's.
    {D::kFindText, K::kEdit, 213, 277, 80, 14, "",
     kStyleBorder | kStyleAutoHScroll | kStyleTabStop | kStyleTyping | kStyleKeepBottom},
    {D::kFind, K::kEnhancedButton, 213, 294, 80, 22, "Find", kStyleKeepBottom},
    {D::kPrint, K::kEnhancedButton, 300, 276, 70, 40, "Print", kStyleKeepRight | kStyleKeepBottom},
    {D::kWriteFile, K::kEnhancedButton, 373, 276, 70, 40, "Write File",
     kStyleKeepRight | kStyleKeepBottom},
    {D::kBack, K::kEnhancedButton, 446, 276, 70, 40, "Back", kStyleKeepRight | kStyleKeepBottom},
};

constexpr ControlTemplate kWorkSheetControls[] = {
    {S::kBanner, K::kEnhancedButton, 7, 1, 509, 25, "~", kStyleDisplayOnly | kStyleGrowWidth},
    {S::kList, K::kListView, 7, 31, 509, 243, "",
     kStyleReport | kStyleBorder | kStyleGrowWidth | kStyleGrowHeight},
    // On a larger window Ignore and Save keep to the corners and the others to the middle.
    {S::kIgnore, K::kEnhancedButton, 7, 277, 80, 56, "Ignore", kStyleKeepBottom},
    {S::kReceiving, K::kEnhancedButton, 94, 278, 80, 25, "Receiving",
     kStyleKeepCentred | kStyleKeepBottom},
    {S::kWaste, K::kEnhancedButton, 179, 278, 80, 25, "Waste",
     kStyleKeepCentred | kStyleKeepBottom},
    {S::kTransfers, K::kEnhancedButton, 265, 278, 80, 25, "Transfers",
     kStyleKeepCentred | kStyleKeepBottom},
    // Print gives the lower half of its place to Usage; both stay as large as the data type
    // buttons beside them.
    {S::kPrint, K::kEnhancedButton, 352, 278, 80, 25, "Print",
     kStyleKeepCentred | kStyleKeepBottom},
    {S::kSave, K::kEnhancedButton, 438, 277, 80, 56, "Save", kStyleKeepRight | kStyleKeepBottom},
    {S::kQoh, K::kEnhancedButton, 94, 307, 80, 25, "QOH", kStyleKeepCentred | kStyleKeepBottom},
    {S::kCredits, K::kEnhancedButton, 179, 308, 80, 25, "Credits",
     kStyleKeepCentred | kStyleKeepBottom},
    {S::kHelp, K::kEnhancedButton, 264, 308, 80, 25, "Help", kStyleKeepCentred | kStyleKeepBottom},
    {S::kUsage, K::kEnhancedButton, 352, 308, 80, 25, "Usage",
     kStyleKeepCentred | kStyleKeepBottom},
};

// As large as the work sheet it opens over, with the same large buttons.
constexpr ControlTemplate kUsageControls[] = {
    {U::kBanner, K::kEnhancedButton, 7, 1, 509, 25, "~", kStyleDisplayOnly | kStyleGrowWidth},
    {U::kList, K::kListView, 7, 31, 509, 215, "",
     kStyleReport | kStyleBorder | kStyleGrowWidth | kStyleGrowHeight},
    {U::kNotes, K::kStatic, 7, 249, 509, 26, "", kStyleGrowWidth | kStyleKeepBottom},
    {U::kClose, K::kEnhancedButton, 7, 277, 80, 56, "Close", kStyleKeepBottom},
    {U::kPrint, K::kEnhancedButton, 438, 277, 80, 56, "Print", kStyleKeepRight | kStyleKeepBottom},
};

// The edit control and the banner take the focus by Tab; the keypad's buttons do not. Above the
// banner a line names the data type and the weekday being entered; the item's description
// beside the value box wraps onto two lines and shrinks rather than lose its end.
constexpr ControlTemplate kDailyValuesControls[] = {
    {V::kEntryType, K::kStatic, 10, 2, 109, 10, "", kStyleShrinkToFit | kStyleCenterText},
    {V::kBanner, K::kEnhancedButton, 10, 13, 109, 18, "~", kStyleTabStop | kStyleDisplayOnly},
    {V::kValue, K::kEdit, 7, 34, 40, 14, "",
     kStyleBorder | kStyleRightAlign | kStyleAutoHScroll | kStyleTabStop},
    {V::kDescription, K::kStatic, 50, 33, 70, 19, "Description", kStyleShrinkToFit},
    {V::kDown, K::kEnhancedButton, 7, 56, 55, 30, "Down", kStyleNone},
    {V::kUp, K::kEnhancedButton, 64, 56, 55, 30, "Up", kStyleNone},
    {V::kSeven, K::kEnhancedButton, 7, 88, 34, 28, "7", kStyleNone},
    {V::kEight, K::kEnhancedButton, 46, 88, 34, 28, "8", kStyleNone},
    {V::kNine, K::kEnhancedButton, 85, 88, 34, 28, "9", kStyleNone},
    {V::kFour, K::kEnhancedButton, 7, 118, 34, 28, "4", kStyleNone},
    {V::kFive, K::kEnhancedButton, 46, 118, 34, 28, "5", kStyleNone},
    {V::kSix, K::kEnhancedButton, 85, 118, 34, 28, "6", kStyleNone},
    {V::kOne, K::kEnhancedButton, 7, 148, 34, 28, "1", kStyleNone},
    {V::kTwo, K::kEnhancedButton, 46, 149, 34, 28, "2", kStyleNone},
    {V::kThree, K::kEnhancedButton, 85, 149, 34, 28, "3", kStyleNone},
    {V::kZero, K::kEnhancedButton, 7, 178, 34, 28, "0", kStyleNone},
    {V::kEnter, K::kEnhancedButton, 47, 179, 71, 28, "Enter", kStyleNone},
    {V::kCorrectEntry, K::kEnhancedButton, 7, 209, 113, 25, "Correct entry",
     kStylePictureLeftArrow},
};

constexpr DialogTemplate kTemplates[] = {
    {IDD_ABOUTBOX, 235, 55, "MS Sans Serif", 8, "About Tolvane",
     kDialogCaption | kDialogSysMenu | kDialogModalFrame, kAboutControls},
    {IDD_REPORTS_DIALOG, 413, 275, "Times New Roman", 12, "Tolvane",
     kDialogCaption | kDialogSysMenu | kDialogModalFrame | kDialogAppWindow, kReportsControls},
    {IDD_WORKSHEET, 523, 340, "MS Sans Serif", 8, "",
     kDialogCaption | kDialogModalFrame | kDialogResizable, kWorkSheetControls},
    {IDD_DAILY_VALUES, 125, 241, "MS Sans Serif", 12, "Enter Daily Values",
     kDialogCaption | kDialogSysMenu | kDialogModalFrame, kDailyValuesControls},
    {IDD_USAGE, 523, 340, "MS Sans Serif", 8, "Usage and Variance",
     kDialogCaption | kDialogModalFrame | kDialogResizable, kUsageControls},
    {IDD_RECAP_DAYS, 523, 322, "MS Sans Serif", 8, "Every Day",
     kDialogCaption | kDialogSysMenu | kDialogModalFrame | kDialogResizable, kRecapDaysControls},
};

}  // namespace

const DialogTemplate* FindDialogTemplate(int id) {
    for (const DialogTemplate& dialog : kTemplates) {
        if (dialog.id == id) {
            return &dialog;
        }
    }
    return nullptr;
}

std::string_view LoadStringResource(int id) {
    return id == IDS_ABOUTBOX ? "&About Tolvane..." : "";
}

}  // namespace tolvane
