#pragma once
// The Daily Work Sheet window (template 136): the week's inventory sheet of one store. It opens
// on today's date, loads the week's sheet into its list, and lets the manager pick a data type
// (Receiving, Waste, Transfers, QOH, Credits) whose values the keypad then enters row by row.
// Save writes the week's file, Print saves and hands it to the report-printing program, Usage
// shows the week's usage and variance (worksheet/usage_dlg.h), Help shows the help document, Ignore
// closes without saving (so do the Enter and Escape keys and a request to close the window).
// Entries made on the keypad since the last Save are never lost without a word: closing any way but
// Save first asks whether to save them, discard them or stay on the sheet.
//
// The sheet table lives only in the cells of m_lstSheet; see worksheet/sheet_table.h for its
// columns and files.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/btn_enh.h"
#include "controls/sort_list_ctrl.h"
#include "framework/dialog.h"
#include "host/dates.h"
#include "host/process.h"
#include "recap/recap_session.h"
#include "worksheet/keypad_entry.h"
#include "worksheet/sheet_table.h"

namespace tolvane {

// The outside programs of the work sheet and their documents.
inline constexpr std::string_view kSheetPrintProgram = "c:\\report\\Tabulo.exe";
inline constexpr std::string_view kSheetPrintDirectory = "c:\\report";
inline constexpr std::string_view kHelpProgramCheck = "c:\\POS\\Pagoret.exe";
inline constexpr std::string_view kHelpDocument = "WorkSheetInv.rtf";
// What Tolvane's windows say while they wait for the help program, so that a tap on them is
// never met by silence and a minimised help window does not leave them looking frozen.
inline constexpr std::string_view kHelpOpenCue =
    "Help is open in its own window. Close Help to go on with the Work Sheet.";
// WaitForProgram's time limit that means none.
inline constexpr int kWaitNoLimit = -1;

// The report printer's parameter string of a work sheet printout: the file, the quoted title
// (three blanks before it), the quoted file and, straight after it, the quoted heading line
// with "Location# " and the store identifier 13 blanks after the heading text.
std::string ControlRecordPrintParameters(std::string_view file, std::string_view title,
                                         std::string_view heading, std::string_view storeId);
// The one for a sheet file: the title "Manager's Daily Control Record" and the sheet date.
std::string SheetPrintParameters(std::string_view sheetFile, std::string_view sheetDate,
                                 std::string_view storeId);

// The question asked before the sheet closes on entries that are not saved, and its answers.
inline constexpr std::string_view kUnsavedEntriesQuestion =
    "The entries made since the last Save are not saved yet.\n\n"
    "Save them before the Work Sheet closes?";
inline constexpr QuestionButtons kUnsavedEntriesAnswers = {"Save", "Discard Entries",
                                                           "Back to Sheet"};

// This computer as the POS server, with its queue directory: the store of a work sheet opened
// without one.
StoreContext ThisComputersStore();

class CWorkSheetDlg : public Dialog, public KeypadSheet {
  public:
    // The sheet of the store that the program's start-up found (its queue files give the usage
    // view's theoretical counts).
    explicit CWorkSheetDlg(const StoreContext& store) : Dialog(IDD_WORKSHEET), m_store(store) {}
    CWorkSheetDlg() : CWorkSheetDlg(ThisComputersStore()) {}

    // The sheet date: OnInitDialog sets it to today's date, so the sheet is always the sheet of
    // the day it is opened on.
    int m_nYear = 0;
    int m_nMonth = 0;
    int m_nDay = 0;
    std::string m_strDateStamp;  // "%04d%02d%02d" of the sheet date
    std::string m_strSheetDate;  // "%A, %B %d, %Y" of the sheet date
    int m_nWeekdayNumber = 0;    // 1 Monday ... 7 Sunday
    int m_nWeekOfYear = 0;       // 1 to 53
    std::string m_strStoreId;    // second word of the command line; may be empty
    std::string m_strSheetFile;  // the weekly sheet file

    CSortListCtrl m_lstSheet;  // holds the sheet table
    CBtnEnh m_btnSheetBanner;
    int m_nEntryColumn = kDataReceiving;  // the data type, coded by its first column
    int m_nRowCount = 0;                  // rows of the table when the keypad last opened
    std::string m_strCurrentDir;          // current directory when the dialog opened

    // Sets the sheet date and everything derived from it: the date stamp, the long date text,
    // the week number and the weekday number.
    void SetSheetDate(const Date& date);
    // Empties the list and creates the 24 sheet columns, each as wide as its title plus 15
    // pixels, and records their widths.
    void SetupSheetColumns();
    // Runs the keypad on the current data type, starting at `startRow` (the first row when the
    // table has no such row).
    void OpenKeypad(int startRow = 0);

    void OnClickReceiving();
    void OnClickWaste();
    void OnClickTransfers();
    void OnClickQOH();
    void OnClickCredits();
    void OnClickList(const Notification& notification, long* result);
    void OnClickSave();
    void OnClickPrint();
    void OnClickHelp();
    void OnClickIgnore();
    // Shows the week's usage and variance of the sheet as it is on the screen; nothing of the
    // sheet changes.
    void OnClickUsage();

    // True when a keypad run has changed the table since it was loaded or last saved.
    bool HasUnsavedEntries() const { return m_bUnsavedEntries; }

    // --- The sheet table ---
    // Column 0 inserts a new row at `row` with `text` as its description; any other column
    // sets that cell of an existing row (nothing happens for a row that does not exist). The
    // text is cut to kMaxSheetCellText characters. A column narrower than its new text plus 1 pixel
    // is widened to it; columns only grow.
    void SetSheetCell(int row, int column, std::string_view text) override;
    std::string GetSheetCell(int row, int column) const override;
    // Sets the week total of a daily data type (first column 1 or 10) for one row: the sum of
    // the counts of its seven day cells, "%d". Nothing for any other column.
    void UpdateGroupTotal(int row, int column) override;
    // Marks the row the keypad is on as the list's one selected row and scrolls it into view.
    void ShowEntryRow(int row) override;

    // --- The week's files ---
    // Names the week's file and fills the table from it. A week without a file starts from the
    // item list and is written at once, in the layout Save writes. So does a week
    // whose file was created in another Sunday-to-Saturday week (that file is first kept under
    // a name with its date stamp; one without a readable stamp under "undated", and a message
    // box says so) and a week whose file is no saved sheet (a plain copy of the
    // item list, holding no entries). Without the item list the table stays
    // empty and a message box says the item list is missing. Creates C:\Store\WS when it
    // is missing.
    void LoadSheet();
    // Fills the (emptied) table from the item list `source` as a new week starts
    // (ItemListRows of worksheet/sheet_week.h, with the store identifier and the date stamp).
    // A file that cannot be read leaves the table empty, silently.
    void LoadItemList(std::string_view source = kItemListFile);
    // Fills the (emptied) table from m_strSheetFile as Save writes it; the first line is the
    // header. A file that cannot be read leaves the table empty, silently.
    void LoadWeeklySheet();
    // Writes every row of the table to m_strSheetFile through a temporary file renamed over it.
    // Returns true when the file holds the table. An empty table is never written, so a week
    // whose sheet could not be loaded is not replaced by an empty one. When the file cannot be
    // written the person is told in a message box and the table is kept as it is.
    bool SaveSheet();
    // A row of the table as the weekly sheet file holds it: columns 0 to 23, each followed by
    // a comma.
    std::string SheetFileLine(int row) const;

    // --- Printing and help ---
    std::string BuildPrintParameters() const;
    // Starts the report-printing program on the week's file and goes on at once.
    void PrintSheet();
    // Runs the help program on the help document and waits until it ends.
    void ShowHelp();
    // Waits for a started program at most `timeoutMs` milliseconds (kWaitNoLimit: no limit)
    // and returns its exit code; -1 when the wait times out or fails, after a message box.
    // `cue` is what the windows say meanwhile (the backend's wait).
    static int WaitForProgram(Process& process, int timeoutMs, std::string_view cue = {});

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    bool OnClickEvent(int id) override;
    bool OnNotifyEvent(const Notification& notification, long* result) override;
    // The keyboard's Enter and Escape keys and a request to close the window close the sheet as
    // Ignore does, through CloseSheet.
    void OnOK() override;
    void OnCancel() override;

  private:
    // The one way out of the sheet but Save: ends the dialog with `result`, after asking first
    // when entries are unsaved. Save closes once the file holds them, Discard Entries closes
    // without them, Back to Sheet (or a failed save, already reported) stays.
    void CloseSheet(int result);
    // SaveSheet; a save that succeeds leaves no unsaved entries.
    bool SaveEntries();
    // Every row as SheetFileLine gives it.
    std::vector<std::string> SheetFileLines() const;
    // Empties the table and fills it with `rows`.
    void FillSheet(const std::vector<SheetRow>& rows);
    bool KeepOldSheetFile(std::string_view dateStamp, std::string* keptAs);
    void CreateWeekFromItemList(std::string_view source);
    void SelectDataType(int entryColumn);

    const StoreContext m_store;
    bool m_bUnsavedEntries = false;
};

}  // namespace tolvane
