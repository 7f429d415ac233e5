#pragma once
// The control ids of the program's dialogs: the one place where they are written as numbers.
// The templates, the dialogs that bind and handle their controls, the batch front end and the
// tests all name them from here.
//
// An id is unique within its dialog only: the dialogs reuse numbers with other meanings (1038
// is Write File on the main dialog, Receiving on the work sheet and the digit 7 on the
// keypad), so each dialog has its own set. The report list (1026) and the status banner (1034)
// have the same ids wherever they appear.

namespace tolvane {

// Text of a template that nothing addresses by id.
inline constexpr int kIdUnaddressed = -1;

// The About box (IDD_ABOUTBOX).
namespace about_ids {
inline constexpr int kOk = 1;  // the OK command, IDOK
}  // namespace about_ids

// The main dialog (IDD_REPORTS_DIALOG).
namespace reports_ids {
inline constexpr int kExit = 1000;
inline constexpr int kDailyWorkSheet = 1001;
inline constexpr int kDailySalesRecap = 1002;
inline constexpr int kStartDate = 1003;  // shows the start date
inline constexpr int kCalendar = 1004;
inline constexpr int kStopDate = 1005;  // shows the stop date
inline constexpr int kList = 1026;
inline constexpr int kBanner = 1034;
inline constexpr int kBack = 1037;
inline constexpr int kWriteFile = 1038;
inline constexpr int kPrintDisplay = 1044;
inline constexpr int kRecapNotes = 1046;  // the recap's notes line under the list
inline constexpr int kRecapDays = 1047;   // the dates of the Day columns, under the list
inline constexpr int kEveryDay = 1048;    // opens the every-day view of the recap
}  // namespace reports_ids

// The recap's every-day view (IDD_RECAP_DAYS).
namespace days_ids {
inline constexpr int kList = 1026;
inline constexpr int kBanner = 1034;
inline constexpr int kBack = 1037;
inline constexpr int kWriteFile = 1038;
inline constexpr int kPrint = 1044;
inline constexpr int kNotes = 1046;
inline constexpr int kCompare = 1049;   // nothing, previous period, a year earlier, in turn
inline constexpr int kGroup = 1050;     // every group, then each group in turn
inline constexpr int kFindText = 1051;  // the text the descriptions must hold
inline constexpr int kFind = 1052;      // applies the text
}  // namespace days_ids

// The Daily Work Sheet (IDD_WORKSHEET).
namespace sheet_ids {
inline constexpr int kHelp = 1022;
inline constexpr int kList = 1026;
inline constexpr int kBanner = 1034;
inline constexpr int kReceiving = 1038;
inline constexpr int kWaste = 1039;
inline constexpr int kTransfers = 1040;
inline constexpr int kQoh = 1041;
inline constexpr int kSave = 1042;
inline constexpr int kIgnore = 1043;
inline constexpr int kPrint = 1044;
inline constexpr int kCredits = 1045;
inline constexpr int kUsage = 1046;  // opens the week's usage and variance
}  // namespace sheet_ids

// The week's usage and variance (IDD_USAGE).
namespace usage_ids {
inline constexpr int kList = 1026;
inline constexpr int kBanner = 1034;
inline constexpr int kClose = 1043;
inline constexpr int kPrint = 1044;
inline constexpr int kNotes = 1046;  // what the figures lack, under the list
}  // namespace usage_ids

// The Daily Values keypad (IDD_DAILY_VALUES).
namespace keypad_ids {
inline constexpr int kOne = 1027;
inline constexpr int kTwo = 1028;
inline constexpr int kThree = 1029;
inline constexpr int kFour = 1030;
inline constexpr int kFive = 1031;
inline constexpr int kSix = 1032;
inline constexpr int kValue = 1033;  // the value box
inline constexpr int kBanner = 1034;
inline constexpr int kDescription = 1035;
inline constexpr int kEnter = 1036;
inline constexpr int kCorrectEntry = 1037;
inline constexpr int kSeven = 1038;
inline constexpr int kEight = 1039;
inline constexpr int kNine = 1040;
inline constexpr int kZero = 1042;
inline constexpr int kUp = 1043;
inline constexpr int kDown = 1044;
inline constexpr int kEntryType = 1045;  // the data type and the weekday being entered
// The digit buttons by their digit: kDigits[7] is the button 7.
inline constexpr int kDigits[10] = {kZero, kOne, kTwo,   kThree, kFour,
                                    kFive, kSix, kSeven, kEight, kNine};
}  // namespace keypad_ids

}  // namespace tolvane
