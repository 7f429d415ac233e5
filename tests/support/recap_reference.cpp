/*
 * Tallies a sales recap into a CReportsDlg's list from the QU*.que files under the store's BDrive
 * directory, working only through the dialog's list, store and start and stop names. Files whose
 * date key lies between the start and stop names are tallied in date order into Sold and one day
 * column each. Then Total units is filled for item rows and subtotal rows.
 */
#include "support/recap_reference.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app/reports_dlg.h"
#include "host/file_system.h"
#include "host/text.h"
#include "host/text_file.h"

namespace tolvane {
namespace {

// Stops at the first non-digit or at the end: "12a4" read from 0 for 4 gives 12, and no digits
// give 0.
int Digits(const std::string& text, std::size_t pos, std::size_t count) {
    int value = 0;
    for (std::size_t i = pos; i < pos + count && i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            break;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Year digits weigh most, so keys order by date: "QU03052009.que" gives 2009*10000 + 3*100 + 5 =
// 20090305.
int Key(const std::string& name) {
    return Digits(name, 6, 4) * 10000 + Digits(name, 2, 2) * 100 + Digits(name, 4, 2);
}

// Added in 64 bits and capped at the int maximum, so "2147483647" plus 1 stays 2147483647.
std::string AddToCount(const std::string& text, int quantity) {
    std::int64_t sum = std::int64_t{ParseCount(text)} + quantity;
    sum = std::min<std::int64_t>(sum, std::numeric_limits<int>::max());
    return FormatCount(sum);
}

// dayCount: the files taken so far, this one included; the eighth and later add to Day7.
void TallyFile(CReportsDlg& dialog, const std::string& name, int dayCount) {
    // The day column is 5+1 to 5+7, that is 6 to 12; a ninth file gives min(9, 7) = 7, column 12.
    dayCount = std::min(dayCount, 7);
    TextFileReader reader;
    if (!reader.Open(dialog.Store().queueDirectory + name)) {
        return;
    }
    std::string_view line;
    while (reader.ReadLine(&line)) {
        // The length check also keeps offsets 8 to 34 inside the line.
        if (line.size() < 100 || line[8] != '1' || line[29] == 'V') {
            continue;
        }
        int quantity = ParseCount(line.substr(28, 1));
        std::string_view plu = line.substr(30, 5);
        if (quantity <= 0) {
            continue;
        }
        // Every row whose PLU matches is counted, so a PLU on two rows adds to both.
        for (int row = 0; row < dialog.m_nItemCount; ++row) {
            if (dialog.m_List.GetItemText(row, 1) != plu) {
                continue;
            }
            dialog.SetRecapCell(row, 3, AddToCount(dialog.m_List.GetItemText(row, 3), quantity));
            int column = 5 + dayCount;
            dialog.SetRecapCell(row, column,
                                AddToCount(dialog.m_List.GetItemText(row, column), quantity));
        }
    }
}

}  // namespace

void ReferenceScanQueueFiles(CReportsDlg& dialog) {
    std::vector<std::string> names =
        ListDirectory(dialog.Store().rootDirectory + "BDrive\\QU*.que");
    if (names.empty()) {
        return;
    }
    int startKey = Key(dialog.m_strStartQueueFile);
    int stopKey = Key(dialog.m_strStopQueueFile);
    std::vector<std::pair<int, std::string>> files;
    for (const std::string& name : names) {
        // Both ends of the range are included; names shorter than 14 characters are skipped.
        if (name.size() >= 14 && startKey <= Key(name) && Key(name) <= stopKey) {
            files.emplace_back(Key(name), name);
        }
    }
    // Pairs sort by key, then by name, so the day columns follow the calendar whatever order the
    // listing gave.
    std::sort(files.begin(), files.end());
    // Files are counted, not calendar days: a day with no file does not move the following files
    // to later columns.
    int dayCount = 0;
    for (const auto& file : files) {
        ++dayCount;
        TallyFile(dialog, file.second, dayCount);
    }
    // Total units: Sold times Units on an item row, its group's sum on a subtotal row, each
    // held within an int.
    auto clamp = [](std::int64_t value) {
        return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    };
    std::int64_t sum = 0;
    for (int row = 0; row < dialog.m_nItemCount; ++row) {
        // A row with an empty column 0 is a subtotal. It gets the sum of the item rows since the
        // previous subtotal, then the sum restarts. Item rows Sold 2 × Units 6 and Sold 3 × Units
        // 4 give 12 and 12, and the subtotal 24.
        if (dialog.m_List.GetItemText(row, 0).empty()) {
            dialog.SetRecapCell(row, 5, FormatCount(clamp(sum)));
            sum = 0;
            continue;
        }
        int total = clamp(std::int64_t{ParseCount(dialog.m_List.GetItemText(row, 3))} *
                          ParseCount(dialog.m_List.GetItemText(row, 4)));
        dialog.SetRecapCell(row, 5, FormatCount(total));
        sum += total;
    }
}

}  // namespace tolvane
