#include "worksheet/sheet_table.h"

#include <cstdio>

#include "host/command_line_words.h"
#include "host/csv_fields.h"
#include "host/dates.h"
#include "host/write_failure.h"

namespace tolvane {

const std::array<std::string_view, kSheetColumnCount> kSheetListTitles = {
    "ItemDsc   ", "Mon  ",  "Tus  ",    "Wed  ", "Thr  ",  "Fri  ", "Sat  ", "Sun  ",
    "Mdse  ",     "Crdts ", "Mon  ",    "Tus  ", "Wed  ",  "Thr  ", "Fri  ", "Sat  ",
    "Sun  ",      "TTL  ",  "Transfrs", "QOH  ", "InvNbr", "Store", "Date",  "Count",
};

const std::array<std::string_view, kSheetColumnCount> kSheetFileHeaderNames = {
    "Item", "Mon", "Tue", "Wed", "Thu", "Fri",  "Sat",    "Sun", "Mdse", "Crdts", "Mon",  "Tue",
    "Wed",  "Thu", "Fri", "Sat", "Sun", "Lost", "In/Out", "QOH", "InvN", "Store", "Date", "Count",
};

std::string SheetFileHeaderLine() {
    return CsvLine(kSheetFileHeaderNames);
}

std::string_view DataTypeName(int entryColumn) {
    switch (entryColumn) {
        case kDataReceiving:
            return "Receiving";
        case kDataCredits:
            return "Credits";
        case kDataWaste:
            return "Waste";
        case kDataTransfers:
            return "Transfers";
        case kDataQoh:
            return "QOH";
        default:
            return {};
    }
}

std::string EntryTypeLine(int entryColumn, int weekdayNumber) {
    std::string line(DataTypeName(entryColumn));
    // Weekday numbers run Monday 1 to Sunday 7; day names Sunday 0 to Saturday 6.
    std::string day = weekdayNumber >= 1 && weekdayNumber <= 7 ? DayName(weekdayNumber % 7) : "";
    if (!line.empty() && !day.empty()) {
        line += " - ";
    }
    return line + day;
}

bool IsDailyDataType(int entryColumn) {
    return entryColumn == kDataReceiving || entryColumn == kDataWaste;
}

int EntryTargetColumn(int entryColumn, int weekdayNumber) {
    if (IsDailyDataType(entryColumn)) {
        if (weekdayNumber < 1 || weekdayNumber > 7) {
            return -1;
        }
        return entryColumn + weekdayNumber - 1;
    }
    if (entryColumn == kDataCredits || entryColumn == kDataTransfers || entryColumn == kDataQoh) {
        return entryColumn;
    }
    return -1;
}

std::string SheetFileName(std::string_view storeId, int weekOfYear) {
    std::string name(kSheetDirectory);
    name += "\\WS";
    name.append(storeId.substr(0, 4));
    char week[16];
    std::snprintf(week, sizeof week, "%02d", weekOfYear);
    name += week;
    name += ".csv";
    return name;
}

std::string KeptSheetFileName(std::string_view sheetFile, std::string_view dateStamp, int copy) {
    std::string_view stem = sheetFile;
    std::string_view extension;
    std::size_t dot = sheetFile.rfind('.');
    std::size_t separator = sheetFile.find_last_of("\\/");
    if (dot != std::string_view::npos && (separator == std::string_view::npos || dot > separator)) {
        stem = sheetFile.substr(0, dot);
        extension = sheetFile.substr(dot);
    }
    std::string name(stem);
    name += '-';
    name.append(dateStamp);
    if (copy > 1) {
        name += '-';
        name += std::to_string(copy);
    }
    name.append(extension);
    return name;
}

std::string SheetSaveFailureText(std::string_view sheetFile, const Status& status) {
    std::string text = "Work Sheet NOT saved: ";
    text.append(sheetFile);
    text += " could not be written";
    if (!status.reason().empty()) {
        text += ": ";
        text += status.reason();
    }
    text += ". The entries are still on the screen; ";
    const std::string remedy = WriteFailureRemedy(status, sheetFile);
    text += remedy.empty() ? "press" : remedy + " and press";
    text += " Save again.";
    return text;
}

std::string StoreIdFromCommandLine(std::string_view commandLine) {
    std::string_view word = CommandLineWord(commandLine, kStoreIdWord);
    // The POS system's store identifiers are short numbers; a word of more characters than
    // an identifier can hold is kept to its start rather than refused, so that the sheet still
    // opens (its file name uses only the first four characters anyway).
    return std::string(word.substr(0, kMaxStoreIdLength));
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == ".") {
        return false;
    }
    // A separator would reach another directory, a colon a drive ("C:name") or, on Windows, an
    // alternate data stream, and ".." the parent directory. Store identifiers are numbers, so
    // refusing every name with two dots in a row costs nothing.
    return name.find_first_of("\\/:") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

}  // namespace tolvane
