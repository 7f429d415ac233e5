/*
 * Builds the weekly usage report from the work sheet files. It finds every sheet file created in a
 * week, under either week number and among kept copies, and merges them by item; it does the same
 * for the week before to get each item's opening quantity on hand, then works out each item's
 * usage. When a recipe map file exists, the week's queue files are tallied for the mapped PLUs to
 * give theoretical use, its variance from sold use and a flag against the map's threshold. Recipe
 * quantities are integers in ten-thousandths of a unit, percentages in hundredths. Odd cells,
 * skipped map lines and missing queue files become report notes instead of stopping it.
 */
#include "worksheet/sheet_usage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <utility>

#include "host/csv_fields.h"
#include "host/file_system.h"
#include "host/paths.h"
#include "host/text.h"
#include "host/text_file.h"
#include "recap/queue_line.h"
#include "recap/queue_scan.h"
#include "recap/range_scan.h"
#include "recap/sales_tally.h"
#include "worksheet/sheet_dates.h"
#include "worksheet/sheet_table.h"

namespace tolvane {
namespace {

// Rows read from a file may be shorter than 24 cells, so a column past the row's end reads as the
// shared empty string instead of indexing out of range.
const std::string& Cell(const SheetRow& row, int column) {
    static const std::string kEmpty;
    return column < static_cast<int>(row.size()) ? row[column] : kEmpty;
}

// Only a cell of no characters at all counts as absent; a cell of blanks still goes to ParseCount.
// Begin and End use this, so an item never counted stays blank instead of reading as zero.
std::optional<long long> CountOrNone(const std::string& cell) {
    if (cell.empty()) {
        return std::nullopt;
    }
    return ParseCount(cell);
}

// A quantity per sale in ten-thousandths as the map would write it: "0.25", "1", "1.5".
std::string FormatQuantity(long long tenThousandths) {
    // The whole units come from integer division and the fraction from the remainder. 15000 gives
    // "1" with remainder 5000.
    std::string text = std::to_string(tenThousandths / kQuantityScale);
    long long fraction = tenThousandths % kQuantityScale;
    if (fraction != 0) {
        // Adding the scale before printing keeps the fraction's leading zeros, and the trailing
        // zeros are then dropped. A remainder of 250 prints as "10250", cut to "0250" and then
        // "025", giving "0.025"; 5000 becomes "5", giving "1.5".
        std::string digits = std::to_string(kQuantityScale + fraction).substr(1);
        while (digits.back() == '0') {
            digits.pop_back();
        }
        text += "." + digits;
    }
    return text;
}

// The count columns the report reads from a sheet.
constexpr int kCountColumns[] = {kColumnMdse, kColumnCredits, kColumnLost, kColumnTransfers,
                                 kColumnQoh};

// Tells of each count cell of `rows` that is not a plain count (blanks, an optional sign and
// digits, within the largest count), since the report reads it as a number all the same:
// "12abc" as 12, "99999999999" as the largest count.
void NoteCellsNotPlainCounts(const std::vector<SheetRow>& rows, std::string_view file,
                             std::vector<std::string>* notes) {
    // Each of the five count columns of each row is checked. An empty or all-blank cell is taken
    // as no entry and is never noted.
    for (const SheetRow& row : rows) {
        for (int column : kCountColumns) {
            const std::string& cell = Cell(row, column);
            std::string_view digits = Trim(cell);
            if (digits.empty()) {
                continue;
            }
            // One sign is allowed before the digits, so "-3" and "+3" both pass the digit test.
            if (digits.front() == '-' || digits.front() == '+') {
                digits.remove_prefix(1);
            }
            const bool allDigits =
                !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
            // The note reports the value ParseCount actually yields, so it shows what the report
            // goes on to use.
            const int read = ParseCount(cell);
            std::string why;
            // A plain number is noted only when it reads as the int limit while reading
            // differently from its own text. "2147483647" reads back unchanged and is not noted.
            // "007" and "+5" differ from their formatted values but are not at a limit, so they
            // are not noted either.
            if (!allDigits) {
                why = "is no plain number";
            } else if (FormatCount(read) != std::string(Trim(cell)) &&
                       (read == std::numeric_limits<int>::max() ||
                        read == std::numeric_limits<int>::min())) {
                why = "is beyond the largest count";
            } else {
                continue;
            }
            const std::string& item = Cell(row, kColumnDescription);
            const std::string& number = Cell(row, kColumnInventoryNumber);
            // A note reads like: WS123409.csv: Buns (42) Mdse "12abc" is no plain number; 12 is
            // used. The inventory number in parentheses is left out when the row has none.
            notes->push_back(std::string(file) + ": " + item +
                             (number.empty() ? std::string() : " (" + number + ")") + " " +
                             std::string(kSheetFileHeaderNames[column]) + " \"" + cell + "\" " +
                             why + "; " + FormatCount(read) + " is used.");
        }
    }
}

// Below this, a count of ten-thousandths times 10000 stays within a long long.
constexpr long long kExactLimit = 900'000'000'000'000;
// Theoretical use stops growing here (ten-thousandths): 10^14 units.
constexpr long long kTheoreticalBound = 1'000'000'000'000'000'000;
// The largest threshold a map may set, in hundredths of a percent: 1000%.
constexpr long long kMaxThresholdHundredths = 100'000;

// a / b rounded half away from zero; b above 0.
long long RoundDiv(long long a, long long b) {
    // Adding half the divisor to the magnitude before truncating rounds halves outward on both
    // sides. RoundDiv(15, 10) is 2 and RoundDiv(-15, 10) is -2, where plain division would give 1
    // and -1.
    long long half = b / 2;
    return a >= 0 ? (a + half) / b : -((-a + half) / b);
}

// "Threshold=10%" (blanks, the percent sign and up to two decimals allowed) in hundredths.
bool ParseThreshold(std::string_view field, long long* hundredths) {
    // The name match ignores case, so "threshold=10%" works. "Thresholds=10%" fails because what
    // follows the name must begin with '='.
    constexpr std::string_view kName = "Threshold";
    field = Trim(field);
    if (field.size() < kName.size() || !EqualsNoCase(field.substr(0, kName.size()), kName)) {
        return false;
    }
    std::string_view value = Trim(field.substr(kName.size()));
    if (value.empty() || value.front() != '=') {
        return false;
    }
    value = Trim(value.substr(1));
    if (!value.empty() && value.back() == '%') {
        value.remove_suffix(1);
    }
    long long tenThousandths = 0;
    // The percent is parsed as a decimal quantity in ten-thousandths, so at most two decimals
    // leave the last two digits zero. "12.5" gives 125000, which is 1250 hundredths; "12.345"
    // gives 123450 and is refused. A sign is never accepted.
    if (!ParseDecimalQuantity(value, &tenThousandths) || tenThousandths % 100 != 0) {
        return false;
    }
    // ParseDecimalQuantity allows up to 9999.9999, but a threshold above 1000% (100000 hundredths)
    // is refused. That cap keeps threshold × theoretical within the exact integer range
    // ComputeUsage uses.
    if (tenThousandths / 100 > kMaxThresholdHundredths) {
        return false;
    }
    *hundredths = tenThousandths / 100;
    return true;
}

// Rows are matched across weeks by inventory number, or by description without one.
std::string MatchKey(const SheetRow& row) {
    // The one-letter prefix keeps the two kinds of key apart, so a description that happens to
    // equal some inventory number never matches that item.
    const std::string& inventoryNumber = Cell(row, kColumnInventoryNumber);
    return inventoryNumber.empty() ? "D" + Cell(row, kColumnDescription) : "I" + inventoryNumber;
}

}  // namespace

// Accepts up to four whole digits and four decimals, with at most one point and nothing else after
// trimming. "5." gives 50000, ".25" gives 2500, and "0.25" gives 2500. An empty text, or one of
// only a point, fails. The result never exceeds 99999999, so no step can overflow.
bool ParseDecimalQuantity(std::string_view text, long long* tenThousandths) {
    text = Trim(text);
    long long whole = 0;
    long long fraction = 0;
    int wholeDigits = 0;
    int fractionDigits = 0;
    bool point = false;
    for (char c : text) {
        // A second point is not taken as a point and falls through to the failing branch.
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (point) {
                if (++fractionDigits > 4) {
                    return false;
                }
                fraction = fraction * 10 + (c - '0');
            } else {
                if (++wholeDigits > 4) {
                    return false;
                }
                whole = whole * 10 + (c - '0');
            }
        } else {
            return false;
        }
    }
    if (wholeDigits + fractionDigits == 0) {
        return false;
    }
    // Shorter fractions are scaled up to four places, so ".5" is 5000 ten-thousandths rather than
    // 5.
    for (int i = fractionDigits; i < 4; ++i) {
        fraction *= 10;
    }
    *tenThousandths = whole * kQuantityScale + fraction;
    return true;
}

void AddRecipeMapLine(std::string_view line, int lineNumber, RecipeMap* map) {
    // A spreadsheet saving "CSV UTF-8" starts the file with a byte order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // Only the first line can carry the mark; removing it lets a header beginning "InvN" still be
    // recognised.
    if (lineNumber == 1 && line.starts_with(kByteOrderMark)) {
        line.remove_prefix(kByteOrderMark.size());
    }
    // A line lacking the final comma gets one, so lines written with and without it reach
    // SplitCsvFields in the same form.
    std::string withComma(line);
    if (withComma.empty() || withComma.back() != ',') {
        withComma += ',';
    }
    std::vector<std::string_view> fields = SplitCsvFields(withComma, 64);
    // A first line whose first field starts with "InvN" is taken as the header and yields no
    // recipe line. A first line that does not start that way is read as data.
    if (lineNumber == 1 && !fields.empty() && Trim(fields[0]).starts_with("InvN")) {
        // The first valid threshold is used; every other threshold field is told as skipped,
        // with the threshold that holds, which is known only once the whole header is read.
        std::vector<std::string> unused;
        for (std::string_view field : fields) {
            std::string_view text = Trim(field);
            if (text.size() < 9 || !EqualsNoCase(text.substr(0, 9), "Threshold")) {
                continue;
            }
            long long hundredths = 0;
            if (!ParseThreshold(field, &hundredths)) {
                unused.push_back("\"" + std::string(text) +
                                 "\" is no threshold such as Threshold=10% and is skipped");
            } else if (map->thresholdGiven) {
                unused.push_back("\"" + std::string(text) +
                                 "\" is skipped: only the first threshold is used");
            } else {
                map->thresholdHundredths = hundredths;
                map->thresholdGiven = true;
            }
        }
        // The notes are written only after every field has been seen, so each one quotes the
        // threshold in force. With "Threshold=5%,Threshold=abc", the note about "abc" says the
        // threshold is 5.00.
        for (const std::string& note : unused) {
            map->skipped.push_back("line 1: " + note + "; the threshold is " +
                                   FormatHundredths(map->thresholdHundredths) + "%" +
                                   (map->thresholdGiven ? "" : " (the default)"));
        }
        return;
    }
    // Blank lines, such as the empty rows a spreadsheet leaves at the end, are passed over without
    // a note.
    if (Trim(line).empty()) {
        return;
    }
    auto skip = [&](const std::string& why) {
        map->skipped.push_back("line " + std::to_string(lineNumber) + ": " + why +
                               "; the line is skipped");
    };
    // InvN, PLU and quantity are taken from the first three fields; any further fields are
    // ignored.
    if (fields.size() < 3) {
        skip("it needs InvN, PLU and quantity per sale");
        return;
    }
    RecipeLine recipe;
    recipe.inventoryNumber = std::string(Trim(fields[0]));
    // The PLU is kept untrimmed, so a padded PLU fails the length check below instead of being
    // silently matched.
    recipe.plu = std::string(fields[1]);
    recipe.lineNumber = lineNumber;
    if (recipe.inventoryNumber.empty()) {
        skip("the inventory number is empty");
        return;
    }
    // The PLU must match the length used by the queue files' PLUs exactly, since it is looked up
    // in the sales tally by exact text.
    if (recipe.plu.size() != kPluLength) {
        skip("the PLU \"" + recipe.plu + "\" is not 5 characters as the POS writes it");
        return;
    }
    // A line with a bad quantity is skipped whole, so it never replaces an earlier line of the
    // same pair.
    if (!ParseDecimalQuantity(fields[2], &recipe.quantity)) {
        skip("the quantity \"" + std::string(fields[2]) + "\" is no number such as 0.25");
        return;
    }
    // A pair listed twice would count its sales twice; the later line is taken as the
    // correction of the earlier one.
    for (RecipeLine& earlier : map->lines) {
        if (earlier.inventoryNumber == recipe.inventoryNumber && earlier.plu == recipe.plu) {
            map->skipped.push_back(
                "line " + std::to_string(lineNumber) + ": InvN " + recipe.inventoryNumber +
                " with PLU " + recipe.plu + " is on line " + std::to_string(earlier.lineNumber) +
                " too; the quantity " + FormatQuantity(recipe.quantity) + " of line " +
                std::to_string(lineNumber) + " is used, once, and " +
                FormatQuantity(earlier.quantity) + " of line " +
                std::to_string(earlier.lineNumber) + " is skipped");
            // The later line takes the earlier line's place in the list, keeping that position but
            // carrying its own line number and quantity.
            earlier = std::move(recipe);
            return;
        }
    }
    map->lines.push_back(std::move(recipe));
}

bool ReadSheetFile(std::string_view path, std::vector<SheetRow>* rows,
                   std::optional<Date>* created) {
    // Both outputs are emptied first, so a caller sees no rows and no date whenever the file is
    // refused.
    rows->clear();
    if (created != nullptr) {
        created->reset();
    }
    TextFileReader reader;
    std::string_view line;
    // The file is refused if it cannot be opened, if it is empty, or if its first line is not the
    // sheet header Save writes. Other CSV files in the directory are therefore never read as
    // sheets.
    if (!reader.Open(path) || !reader.ReadLine(&line) || !IsSheetFileHeader(line)) {
        return false;
    }
    while (reader.ReadLine(&line)) {
        // Each line is cut to at most 24 fields. A row can still be shorter, which Cell and the
        // resize in MergeWeekSheets allow for.
        std::vector<std::string_view> fields = SplitCsvFields(line, kSheetColumnCount);
        rows->emplace_back(fields.begin(), fields.end());
    }
    // The creation date is taken from the first row's Date cell only. A file with no rows, or a
    // bad stamp there, gives no date.
    Date stamp;
    if (created != nullptr && !rows->empty() &&
        ParseDateStamp(Cell(rows->front(), kColumnDate), &stamp)) {
        *created = stamp;
    }
    return true;
}

// Steps back from the day by its DayOfWeek number to the Sunday that opens its week. The report's
// Saturday is this Sunday plus six days.
Date WeekSunday(const Date& day) {
    return CivilFromDays(DaysFromCivil(day) - DayOfWeek(day));
}

std::vector<std::string> FindWeekSheetFiles(std::string_view storeId, const Date& day) {
    // A week may be under two week numbers (the turn of a year), and a week file that a later
    // week replaced is kept aside under its name with the date of its creation.
    Date sunday = WeekSunday(day);
    // The set removes the repeated names of the seven days, which normally share one week number,
    // and keeps the candidates in name order.
    std::set<std::string> candidates;
    for (int offset = 0; offset < 7; ++offset) {
        std::string name =
            SheetFileName(storeId, WeekOfYear(CivilFromDays(DaysFromCivil(sunday) + offset)));
        candidates.insert(name);
        // Passing "*" as the date stamp turns the kept name into a wildcard. For WS123409.csv the
        // pattern is WS123409-*.csv, which matches every kept copy, numbered ones included.
        std::string pattern = KeptSheetFileName(name, "*");
        std::size_t separator = name.find_last_of('\\');
        // ListDirectory's results are joined to the directory of the week file, to form full
        // paths.
        std::string directory = name.substr(0, separator + 1);
        for (const std::string& kept : ListDirectory(pattern)) {
            candidates.insert(directory + kept);
        }
    }
    std::vector<std::pair<long long, std::string>> found;
    std::vector<SheetRow> rows;
    for (const std::string& candidate : candidates) {
        std::optional<Date> created;
        // A candidate counts only if it is a readable sheet whose creation date falls in this
        // week. Undated files, and files of another week under a reused week number, are dropped.
        if (ReadSheetFile(candidate, &rows, &created) && created && InSameWeek(*created, sunday)) {
            found.emplace_back(DaysFromCivil(*created), candidate);
        }
    }
    // The pairs sort by creation day and then by name, so the list runs oldest first.
    // MergeWeekSheets and BuildUsageReport both rely on this order.
    std::sort(found.begin(), found.end());
    std::vector<std::string> files;
    for (auto& [created, file] : found) {
        files.push_back(std::move(file));
    }
    return files;
}

std::vector<SheetRow> MergeWeekSheets(std::vector<SheetRow> latest,
                                      const std::vector<std::vector<SheetRow>>& earlier) {
    // The latest sheet's row indices are kept per key. A repeated item is matched occurrence by
    // occurrence, so the second "Buns" row of an earlier sheet merges into the second "Buns" row
    // of the latest.
    std::map<std::string, std::vector<std::size_t>> rowsOfKey;
    for (std::size_t row = 0; row < latest.size(); ++row) {
        // Padding every row to 24 cells lets the merge write any column without bounds checks.
        latest[row].resize(kSheetColumnCount);
        rowsOfKey[MatchKey(latest[row])].push_back(row);
    }
    // Newest first, so that the quantity on hand comes from the latest sheet that has one.
    for (auto sheet = earlier.rbegin(); sheet != earlier.rend(); ++sheet) {
        std::map<std::string, std::size_t> seen;
        for (const SheetRow& row : *sheet) {
            std::string key = MatchKey(row);
            // Occurrences are counted afresh in each sheet, since each sheet lists its items
            // independently.
            std::size_t occurrence = seen[key]++;
            std::vector<std::size_t>& rows = rowsOfKey[key];
            if (occurrence >= rows.size()) {
                // An item that the later sheet no longer has keeps its own counts.
                latest.push_back(row);
                // The appended row's totals and QOH are cleared, then refilled by the code that
                // follows. Without the clearing, the row's own counts would be added to themselves
                // and counted twice.
                latest.back().resize(kSheetColumnCount);
                for (int column : {kColumnMdse, kColumnCredits, kColumnLost, kColumnTransfers}) {
                    latest.back()[column].clear();
                }
                latest.back()[kColumnQoh].clear();
                rows.push_back(latest.size() - 1);
            }
            SheetRow& merged = latest[rows[occurrence]];
            // Only the week totals are summed; the daily Receiving and Waste columns keep the
            // latest sheet's entries. With Mdse 10 in the latest sheet and 4 in an earlier one,
            // the merged Mdse is 14.
            for (int column : {kColumnMdse, kColumnCredits, kColumnLost, kColumnTransfers}) {
                long long sum = static_cast<long long>(ParseCount(merged[column])) +
                                ParseCount(Cell(row, column));
                merged[column] = FormatCount(sum);
            }
            // QOH is not summed: the latest sheet's count stands, and an empty one is filled from
            // the newest earlier sheet that has one.
            if (merged[kColumnQoh].empty()) {
                merged[kColumnQoh] = Cell(row, kColumnQoh);
            }
        }
    }
    return latest;
}

std::vector<UsageRow> ComputeUsage(const std::vector<SheetRow>& week,
                                   const std::vector<SheetRow>* previous, const RecipeMap* recipes,
                                   const std::map<std::string, long long, std::less<>>& soldByPlu) {
    // The quantity on hand of the week before, by key and occurrence.
    std::map<std::string, std::vector<std::optional<long long>>> begins;
    // Opening quantities are collected per key in row order, so they pair with this week's rows by
    // occurrence just as MergeWeekSheets does.
    if (previous != nullptr) {
        for (const SheetRow& row : *previous) {
            begins[MatchKey(row)].push_back(CountOrNone(Cell(row, kColumnQoh)));
        }
    }
    std::map<std::string, std::size_t> seen;

    std::vector<UsageRow> result;
    for (const SheetRow& row : week) {
        UsageRow usage;
        usage.item = Cell(row, kColumnDescription);
        usage.inventoryNumber = Cell(row, kColumnInventoryNumber);
        std::string key = MatchKey(row);
        // A row with no matching row in the week before keeps Begin absent, and so gets no usage.
        std::size_t occurrence = seen[key]++;
        if (auto found = begins.find(key);
            found != begins.end() && occurrence < found->second.size()) {
            usage.begin = found->second[occurrence];
        }
        usage.received = ParseCount(Cell(row, kColumnMdse));
        usage.credits = ParseCount(Cell(row, kColumnCredits));
        usage.transfers = ParseCount(Cell(row, kColumnTransfers));
        usage.waste = ParseCount(Cell(row, kColumnLost));
        usage.end = CountOrNone(Cell(row, kColumnQoh));
        // Usage and Sold Use need both an opening and a closing count. With Begin 10, received 24,
        // credits 2, transfers 3 and End 12, usage is 23; with waste 4, sold use is 19.
        if (usage.begin && usage.end) {
            usage.usage =
                *usage.begin + usage.received - usage.credits + usage.transfers - *usage.end;
            usage.soldUse = *usage.usage - usage.waste;
        }

        // Theoretical use is the sum, over every map line with this inventory number, of that
        // PLU's units sold times its quantity per sale. It stays absent when no map line names the
        // item; a mapped PLU with no sales gives 0.
        if (recipes != nullptr && !usage.inventoryNumber.empty()) {
            for (const RecipeLine& recipe : recipes->lines) {
                if (recipe.inventoryNumber != usage.inventoryNumber) {
                    continue;
                }
                auto sold = soldByPlu.find(recipe.plu);
                long long count = sold == soldByPlu.end() ? 0 : sold->second;
                // No week's queue files come near the bound; it only keeps a damaged count
                // from overflowing.
                long long room = kTheoreticalBound - usage.theoretical.value_or(0);
                // When count × quantity would carry the total past the bound, the line adds
                // exactly the remaining room instead. The total then stops at the bound and the
                // multiplication is never done.
                long long quantity = recipe.quantity != 0 && count > room / recipe.quantity
                                         ? room
                                         : count * recipe.quantity;
                usage.theoretical = usage.theoretical.value_or(0) + quantity;
            }
        }
        if (usage.theoretical && usage.soldUse) {
            // Sold use is in whole units and theoretical in ten-thousandths, so sold use is scaled
            // before subtracting. Sold use 19 against 180000 (18 units) gives a variance of 10000.
            // Recipes is never null here, because theoretical is set only when it was given.
            long long variance = *usage.soldUse * kQuantityScale - *usage.theoretical;
            usage.variance = variance;
            if (*usage.theoretical != 0) {
                // Variance / Theoretical x 100, in hundredths of a percent, and the flag compared
                // exactly, not as rounded: beyond means more than the threshold. Exact in
                // integers for any store's figures; only a week of billions of units is
                // reckoned in floating point rather than overflow.
                const long long theoretical = *usage.theoretical;
                // Below these limits every product fits a long long. Variance × 10000 stays under
                // 9×10^18, and so does threshold × theoretical, since 100000 × 9×10^13 = 9×10^18.
                // For 10000 over 180000 the percent is RoundDiv(10^8, 180000) = 556, that is
                // 5.56%. Against a threshold of 1000 it is compared as 10^8 > 1.8×10^8, so it is
                // not flagged.
                if (std::llabs(variance) < kExactLimit && theoretical < kExactLimit / 10) {
                    usage.variancePercent = RoundDiv(variance * 10000, theoretical);
                    usage.flagged =
                        std::llabs(variance) * 10000 > recipes->thresholdHundredths * theoretical;
                } else {
                    long double ratio = static_cast<long double>(variance) * 10000 / theoretical;
                    usage.variancePercent = std::llround(ratio);
                    usage.flagged = std::fabs(ratio) > recipes->thresholdHundredths;
                }
            } else {
                // With no theoretical use, any variance at all is flagged, and the percent is left
                // blank.
                usage.flagged = variance != 0;
            }
        }
        result.push_back(std::move(usage));
    }
    return result;
}

UsageReport BuildUsageReport(const std::vector<SheetRow>& week, std::string_view sheetFile,
                             std::string_view storeId, const Date& day, const Date& today,
                             std::string_view queueDirectory, std::string_view recipeFile,
                             const ScanProgress& progress) {
    UsageReport report;
    report.sunday = WeekSunday(day);
    report.saturday = CivilFromDays(DaysFromCivil(report.sunday) + 6);

    // This week's other files: a week across New Year is kept under two week numbers.
    std::vector<std::vector<SheetRow>> others;
    for (const std::string& file : FindWeekSheetFiles(storeId, report.sunday)) {
        std::vector<SheetRow> rows;
        // The sheet being reported is skipped by a name compare that ignores case, so its rows are
        // never counted twice. A file that fails to read is neither counted nor noted.
        if (!EqualsNoCase(file, sheetFile) && ReadSheetFile(file, &rows)) {
            report.otherSheetFiles.push_back(file);
            others.push_back(std::move(rows));
            report.notes.push_back("Also counted: " + file +
                                   ", a sheet of the same week under another week number.");
        }
    }
    // Odd cells are noted for every sheet whose counts enter the report, including those of the
    // week before.
    NoteCellsNotPlainCounts(week, sheetFile, &report.notes);
    for (std::size_t other = 0; other < others.size(); ++other) {
        NoteCellsNotPlainCounts(others[other], report.otherSheetFiles[other], &report.notes);
    }
    std::vector<SheetRow> merged = MergeWeekSheets(week, others);

    // The week before is found the same way as this week, so its files across two week numbers and
    // its kept copies are merged too.
    Date previousSunday = CivilFromDays(DaysFromCivil(report.sunday) - 7);
    std::vector<std::vector<SheetRow>> previousSheets;
    for (const std::string& file : FindWeekSheetFiles(storeId, previousSunday)) {
        std::vector<SheetRow> rows;
        if (ReadSheetFile(file, &rows)) {
            NoteCellsNotPlainCounts(rows, file, &report.notes);
            report.previousSheetFiles.push_back(file);
            previousSheets.push_back(std::move(rows));
        }
    }
    std::vector<SheetRow> previous;
    // The list is oldest first, so its last sheet, the newest, becomes the base of the merge. That
    // sheet's QOH then wins as each item's opening count.
    if (!previousSheets.empty()) {
        previous = previousSheets.back();
        previousSheets.pop_back();
        previous = MergeWeekSheets(std::move(previous), previousSheets);
    } else {
        report.notes.push_back("No work sheet of the week before (" + LongDateText(previousSunday) +
                               " to " +
                               LongDateText(CivilFromDays(DaysFromCivil(previousSunday) + 6)) +
                               "): Begin, Usage and Sold Use stay blank.");
    }

    RecipeMap recipes;
    std::map<std::string, long long, std::less<>> soldByPlu;
    // A missing map file silently leaves the recipe columns off. A file that exists but cannot be
    // opened is reported in the notes.
    if (FileExists(recipeFile)) {
        TextFileReader reader;
        if (!reader.Open(recipeFile)) {
            report.notes.push_back(std::string(recipeFile) +
                                   " cannot be read: no theoretical use is shown.");
        } else {
            report.hasRecipes = true;
            std::string_view line;
            for (int number = 1; reader.ReadLine(&line); ++number) {
                AddRecipeMapLine(line, number, &recipes);
            }
            report.thresholdHundredths = recipes.thresholdHundredths;
            for (const std::string& skipped : recipes.skipped) {
                report.notes.push_back(std::string(recipeFile) + " " + skipped + ".");
            }
            // The week's sales of the mapped PLUs, counted as the recap counts them.
            std::vector<std::string_view> plus;
            // The views point into recipes.lines, which outlives the tally, so index i of the
            // sales tally is the PLU of map line i.
            for (const RecipeLine& recipe : recipes.lines) {
                plus.push_back(recipe.plu);
            }
            // The week's files are those the recap of the week counts: two files of one date
            // both count.
            RangeQueueFiles files = ListQueueFilesOfRange(
                queueDirectory, QueueFileName(report.sunday), QueueFileName(report.saturday));
            // Only the week's totals count, read through the one seam every report's counts
            // come through (recap/range_scan.h).
            PeriodTotals tally;
            // A run that ends early, such as one cancelled through the progress object, still
            // yields a report of the sheet figures. The recipe columns are dropped and no queue
            // notes are added.
            if (!tally.Run(queueDirectory, std::move(files.names), plus, QueueFileCounts(),
                           progress)) {
                report.hasRecipes = false;
                report.theoreticalCancelled = true;
                report.rows = ComputeUsage(
                    merged, report.previousSheetFiles.empty() ? nullptr : &previous, nullptr, {});
                return report;
            }
            AddQueueCountsNotice(&report.notes);
            std::set<long long> listed;
            std::set<long long> read;
            std::string unread;
            for (const RangeFile& file : tally.Files()) {
                listed.insert(DaysFromCivil(file.date));
                if (file.read) {
                    read.insert(DaysFromCivil(file.date));
                } else {
                    unread += unread.empty() ? "" : ", ";
                    unread += file.name;
                }
            }
            std::string missingDays;
            // Each day of the week up to today must have a queue file; the days listed as missing
            // are those whose sales Theoretical cannot include.
            for (int offset = 0; offset < 7; ++offset) {
                Date date = CivilFromDays(DaysFromCivil(report.sunday) + offset);
                // A day still to come has no queue file yet, and needs no word.
                if (!listed.contains(DaysFromCivil(date)) &&
                    DaysFromCivil(date) <= DaysFromCivil(today)) {
                    missingDays += missingDays.empty() ? "" : ", ";
                    missingDays += LongDateText(date) + " (" + QueueFileName(date) + ")";
                }
            }
            if (!missingDays.empty()) {
                report.notes.push_back("No queue file for " + missingDays +
                                       ": those days' sales are not in Theoretical.");
            }
            if (!unread.empty()) {
                report.notes.push_back(
                    "Queue file could not be read, its sales are not in "
                    "Theoretical: " +
                    unread + ".");
            }
            // Sales are keyed by PLU. Two map lines of one PLU under different inventory numbers
            // share one entry, and each multiplies it by its own quantity.
            for (std::size_t i = 0; i < recipes.lines.size(); ++i) {
                soldByPlu[recipes.lines[i].plu] = tally.SoldQuantity(static_cast<int>(i));
            }
        }
    }
    // The week before is passed only when at least one of its sheets was read, so Begin stays
    // blank when there is none.
    report.rows = ComputeUsage(merged, report.previousSheetFiles.empty() ? nullptr : &previous,
                               report.hasRecipes ? &recipes : nullptr, soldByPlu);
    return report;
}

// Always prints two decimals with the sign in front. 1250 gives "12.50" and -5 gives "-0.05".
std::string FormatHundredths(long long hundredths) {
    std::string text = hundredths < 0 ? "-" : "";
    long long magnitude = std::llabs(hundredths);
    text += std::to_string(magnitude / 100);
    text += '.';
    text += static_cast<char>('0' + magnitude % 100 / 10);
    text += static_cast<char>('0' + magnitude % 10);
    return text;
}

// The ten sheet columns are always present, and the three recipe columns are added only when the
// report has recipes. UsageCells must produce its cells in this same order.
std::vector<std::string> UsageColumnNames(bool withRecipes) {
    std::vector<std::string> names = {"Item",      "InvN",  "Begin", "Received", "Credits",
                                      "Transfers", "Waste", "End",   "Usage",    "SoldUse"};
    if (withRecipes) {
        names.insert(names.end(), {"Theoretical", "Variance", "Variance%"});
    }
    return names;
}

std::vector<std::string> UsageCells(const UsageRow& row, bool withRecipes) {
    auto count = [](const std::optional<long long>& value) {
        return value ? FormatCount(*value) : std::string();
    };
    auto quantity = [](const std::optional<long long>& value) {
        // Ten-thousandths are rounded to hundredths before printing: 12345 becomes 123 and prints
        // as "1.23", and -12350 prints as "-1.24".
        return value ? FormatHundredths(RoundDiv(*value, kQuantityScale / 100)) : std::string();
    };
    std::vector<std::string> cells = {row.item,
                                      row.inventoryNumber,
                                      count(row.begin),
                                      FormatCount(row.received),
                                      FormatCount(row.credits),
                                      FormatCount(row.transfers),
                                      FormatCount(row.waste),
                                      count(row.end),
                                      count(row.usage),
                                      count(row.soldUse)};
    // The recipe cells are added exactly when UsageColumnNames adds their titles. An item the map
    // does not name gets blank cells there.
    if (withRecipes) {
        cells.push_back(quantity(row.theoretical));
        cells.push_back(quantity(row.variance));
        cells.push_back(row.variancePercent ? FormatHundredths(*row.variancePercent)
                                            : std::string());
    }
    return cells;
}

}  // namespace tolvane
