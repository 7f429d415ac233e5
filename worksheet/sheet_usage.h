#pragma once
// The week's usage of each item of the work sheet, and its variance against what the sales say
// should have been used.
//
// For the Sunday-to-Saturday week of a sheet, per item:
//   Begin     the quantity on hand in the sheet of the week before (blank without one)
//   Received  Mdse; Credits Crdts (goods sent back); Transfers In/Out (signed); Waste Lost
//   End       the quantity on hand of this week
//   Usage     Begin + Received - Credits + Transfers - End   (blank when Begin or End is)
//   SoldUse   Usage - Waste
// With the recipe map, per item with at least one recipe line:
//   Theoretical  the sum over the item's PLUs of the quantity sold in the week's queue files
//                times the quantity per sale
//   Variance     SoldUse - Theoretical; Variance% = Variance / Theoretical x 100
// An item is flagged when its variance is beyond the map's threshold (5% unless its header
// says otherwise), or when something was used of an item whose PLUs sold nothing.
//
// Items are matched between the two weeks by inventory number, or by description when the
// inventory number is empty; the n-th row of a key matches the n-th row of the same key.
//
// Quantities per sale and theoretical quantities are kept in ten-thousandths and percentages
// in hundredths, as integers, so that every total and every rounding is exact.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/dates.h"
#include "recap/range_scan.h"
#include "worksheet/sheet_table.h"

namespace tolvane {

// The recipe map: "InvN,PLU,quantity per sale," per line; a first line whose first field
// begins with "InvN" is a header, which may carry a field "Threshold=10%" (at most 1000%).
inline constexpr std::string_view kRecipeMapFile = "C:\\POS\\WS_Recipes.csv";

// Quantities per sale are kept in ten-thousandths: "0.25" is 2500.
inline constexpr long long kQuantityScale = 10000;
// The threshold of a map whose header names none, in hundredths of a percent.
inline constexpr long long kDefaultThresholdHundredths = 500;

struct RecipeLine {
    std::string inventoryNumber;
    std::string plu;         // 5 characters, as the queue files write it
    long long quantity = 0;  // per sale, ten-thousandths
    int lineNumber = 0;      // where the quantity used was read
};

struct RecipeMap {
    // One line per inventory number and PLU: a later line of the same pair takes the place
    // of the earlier one (its quantity counts, once), and a note says so.
    std::vector<RecipeLine> lines;
    long long thresholdHundredths = kDefaultThresholdHundredths;
    bool thresholdGiven = false;  // a header field set the threshold
    // One note per thing read other than as written, "line N: ...", in file order; each says
    // what was skipped and what is used instead.
    std::vector<std::string> skipped;
};

// Reads one line of the recipe map (without its line ending) numbered `lineNumber` from 1.
// A first line whose first field begins with "InvN" is the header; its first valid
// "Threshold=" field is used, and any other is skipped with a note. A line with no comma
// after its last field is read as if it had one (a spreadsheet saves it so). Blank lines are
// passed over, and so is a byte order mark that starts the first line.
void AddRecipeMapLine(std::string_view line, int lineNumber, RecipeMap* map);

// A decimal number such as "0.25", "3" or " 1.5 " in ten-thousandths: digits with at most one
// point and at most four digits after it, blanks around. False for anything else (signs,
// letters, more than four decimals, more than four digits before the point: no sale uses
// 10000 of anything).
bool ParseDecimalQuantity(std::string_view text, long long* tenThousandths);

// Reads a weekly sheet file as Save writes it. False when it cannot be read or is no saved
// sheet (its first line is not the sheet's header line). `created` is the date stamp of its
// first row; a file without rows or without a readable stamp has none.
bool ReadSheetFile(std::string_view path, std::vector<SheetRow>* rows,
                   std::optional<Date>* created = nullptr);

// The saved sheet files of the store whose rows were created in the Sunday-to-Saturday week of
// `day`: under the week file name of any day of that week, or kept aside under a dated name.
// A week across New Year has two week numbers and may so have two files. Oldest first, by
// the date of their rows, then by name.
std::vector<std::string> FindWeekSheetFiles(std::string_view storeId, const Date& day);

// One week's sheet kept in several files: the rows of `latest` in its order, each with the
// counts of the same item (matched as between weeks) in the `earlier` sheets (oldest first)
// added: Mdse, Crdts, Lost and In/Out summed, and QOH taken from the latest sheet that has
// one. Items only in earlier sheets follow, in their order.
std::vector<SheetRow> MergeWeekSheets(std::vector<SheetRow> latest,
                                      const std::vector<std::vector<SheetRow>>& earlier);

// The Sunday that begins the week of `day`.
Date WeekSunday(const Date& day);

struct UsageRow {
    std::string item;
    std::string inventoryNumber;
    std::optional<long long> begin;
    long long received = 0;
    long long credits = 0;
    long long transfers = 0;
    long long waste = 0;
    std::optional<long long> end;
    std::optional<long long> usage;
    std::optional<long long> soldUse;
    std::optional<long long> theoretical;      // ten-thousandths; none without a recipe line
    std::optional<long long> variance;         // ten-thousandths
    std::optional<long long> variancePercent;  // hundredths of a percent
    bool flagged = false;
};

// The usage rows of `week` in its order. `previous` is the sheet of the week before, or null.
// `recipes` and `soldByPlu` (quantity sold per PLU in the week) give the theoretical columns;
// without `recipes` they stay empty.
std::vector<UsageRow> ComputeUsage(const std::vector<SheetRow>& week,
                                   const std::vector<SheetRow>* previous, const RecipeMap* recipes,
                                   const std::map<std::string, long long, std::less<>>& soldByPlu);

struct UsageReport {
    Date sunday;
    Date saturday;
    std::vector<std::string> previousSheetFiles;  // the week before's, oldest first; or none
    std::vector<std::string> otherSheetFiles;     // this week's, besides the sheet's own
    bool hasRecipes = false;
    // The person cancelled the reading of the week's queue files: no theoretical use is
    // shown (hasRecipes is false), rather than that of part of the week.
    bool theoreticalCancelled = false;
    long long thresholdHundredths = kDefaultThresholdHundredths;
    std::vector<UsageRow> rows;
    // What the person should know of the figures: no sheet of the week before, recipe lines
    // skipped, days of the week without a queue file.
    std::vector<std::string> notes;
};

// The usage report of the week of `day` for the sheet rows `week`, read from `sheetFile`: the
// week's other sheet files (a week across New Year) and the week before's from the store's
// sheet files, the recipe map from `recipeFile`, the sales from the queue files of
// `queueDirectory` (ending in a separator, as "C:\BDrive\"). Days of the week after `today`
// are not noted for their missing queue files: they have none yet. `progress` hears of each
// queue file before it is read, and may cancel the theoretical use.
UsageReport BuildUsageReport(const std::vector<SheetRow>& week, std::string_view sheetFile,
                             std::string_view storeId, const Date& day, const Date& today,
                             std::string_view queueDirectory,
                             std::string_view recipeFile = kRecipeMapFile,
                             const ScanProgress& progress = {});

// The report's column names and one row's cells: the ten columns of every report, then
// Theoretical, Variance and Variance% with the recipe map. Counts "%d", quantities and
// percentages with two decimals, rounded half away from zero; a value that is none is empty.
std::vector<std::string> UsageColumnNames(bool withRecipes);
std::vector<std::string> UsageCells(const UsageRow& row, bool withRecipes);

// A value in hundredths with two decimals: 1234 gives "12.34", -5 gives "-0.05".
std::string FormatHundredths(long long hundredths);

}  // namespace tolvane
