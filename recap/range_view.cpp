#include "recap/range_view.h"

#include <algorithm>
#include <map>

#include "host/csv_fields.h"
#include "host/text.h"
#include "host/text_file.h"
#include "recap/recap_file.h"

namespace tolvane {
namespace {

constexpr int kDescriptionColumn = 2;
// Product, PLU, Description, Sold, Units and TlUnitsSold: the columns every view starts with.
constexpr int kLeadingColumns = 6;

bool IsSubtotal(const RecapRowCells& row) {
    return row.cells[kRecapColumnProduct].empty();
}

// The group name of each row: the description of the subtotal row that closes its group.
std::vector<std::string> GroupOfRows(std::span<const RecapRowCells> rows) {
    std::vector<std::string> groups(rows.size());
    std::size_t open = 0;  // first row of the group not yet closed
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (IsSubtotal(rows[row])) {
            for (std::size_t member = open; member <= row; ++member) {
                groups[member] = rows[row].cells[kDescriptionColumn];
            }
            open = row + 1;
        }
    }
    return groups;
}

std::string QuantityCell(std::int64_t quantity) {
    return quantity == 0 ? std::string() : FormatCount(ClampCount(quantity));
}

// `a` minus `b` as cell texts; empty when either is empty: an empty cell has no figure.
std::string DifferenceCell(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) {
        return {};
    }
    return FormatCount(std::int64_t{ParseCount(a)} - std::int64_t{ParseCount(b)});
}

// A filter's text as part of a file name: letters, digits and '-' kept, and the bytes of the
// Windows code page's letters; every run of anything else (blanks, '\', ':', '"', ...) one
// "_". Long texts are cut: the notes and the heading name the filter whole.
std::string FileNamePart(std::string_view text) {
    constexpr std::size_t kMaxPart = 40;
    std::string part;
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        // By value, not by the C library's classes, which follow the locale.
        bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '-' || byte >= 0xC0;
        if (kept) {
            part += c;
        } else if (part.empty() || part.back() != '_') {
            part += '_';
        }
        if (part.size() >= kMaxPart) {
            break;
        }
    }
    return part;
}

// The name of a comparison in running text.
std::string_view ComparedWithText(CompareWith with) {
    return with == CompareWith::kPreviousPeriod ? "the previous period" : "a year earlier";
}

}  // namespace

bool ComparedPeriod(const Date& start, const Date& stop, CompareWith with, Date* otherStart,
                    Date* otherStop) {
    long long first = DaysFromCivil(start);
    long long last = DaysFromCivil(stop);
    if (last < first) {
        return false;
    }
    switch (with) {
        case CompareWith::kPreviousPeriod:
            *otherStart = CivilFromDays(first - (last - first + 1));
            *otherStop = CivilFromDays(first - 1);
            return true;
        case CompareWith::kYearEarlier: {
            auto yearEarlier = [](Date date) {
                --date.year;
                date.day = std::min(date.day, DaysInMonth(date.year, date.month));
                return date;
            };
            *otherStart = yearEarlier(start);
            *otherStop = yearEarlier(stop);
            return true;
        }
        case CompareWith::kNothing:
            break;
    }
    return false;
}

std::string ComparedPeriodName(CompareWith with, const Date& otherStart, const Date& otherStop) {
    return std::string(with == CompareWith::kPreviousPeriod ? "Previous period "
                                                            : "Year earlier ") +
           IsoDateText(otherStart) + " to " + IsoDateText(otherStop);
}

std::vector<std::string> ComparedNotes(CompareWith with, const RangeNoteFacts& facts,
                                       const PeriodTotals& other) {
    std::vector<std::string> notes;
    if (with == CompareWith::kNothing) {
        return notes;
    }
    notes.push_back("Compared with " + std::string(ComparedWithText(with)) + ", " +
                    IsoDateText(facts.start) + " to " + IsoDateText(facts.stop) + ".");
    const std::string name = ComparedPeriodName(with, facts.start, facts.stop) + ": ";
    for (const std::string& note : RangeNotes(facts, other.Files())) {
        notes.push_back(name + note);
    }
    if (!AnyFileRead(other.Files())) {
        notes.push_back(name +
                        "not one queue file was read, so PrevSold and Change are left empty.");
    }
    return notes;
}

std::string GroupLabel(std::string_view group) {
    return group.empty() ? std::string("(after the last subtotal)") : std::string(group);
}

std::string RangeViewFilterText(const RangeViewOptions& options) {
    std::string text;
    if (options.group) {
        text = "group " + GroupLabel(*options.group);
    }
    if (!options.text.empty()) {
        text += text.empty() ? "" : ", ";
        text += "items holding \"" + options.text + "\"";
    }
    return text;
}

std::vector<std::string> RecapGroups(std::span<const RecapRowCells> rows) {
    std::vector<std::string> names;
    std::vector<std::string> groups = GroupOfRows(rows);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        bool closes = IsSubtotal(rows[row]);
        bool lastOpen = row + 1 == rows.size() && !closes;
        if (closes || lastOpen) {
            names.push_back(groups[row]);
        }
    }
    return names;
}

namespace {

// Makes the view's titles into `titles`, then its rows one at a time, each handed to `take`:
// only one row of cells is held at any time, however many dates the view has.
template <typename TakeRow>
void MakeRangeView(std::span<const RecapRowCells> rows, const RangeScan& scan,
                   const std::vector<Date>& dates, const PeriodTotals* other,
                   const RangeViewOptions& options, std::vector<std::string>* titles,
                   TakeRow&& take) {
    const bool compared = options.compare != CompareWith::kNothing && other != nullptr;
    // A period of which no file was read has no figures to compare with.
    const bool otherFigures = compared && AnyFileRead(other->Files());
    for (int column = 0; column < kLeadingColumns; ++column) {
        titles->push_back(column == kRecapColumnTotalUnits ? "TlUnitsSold"
                                                           : kRecapColumns[column].title);
    }
    if (compared) {
        titles->insert(titles->end(), {"PrevSold", "Change", "PrevTlUnits", "TlChange"});
    }
    if (options.everyDay) {
        // A date's column says when the range has no file of it, or none that could be read:
        // its empty cells then mean no figures, not a day without sales.
        std::map<long long, bool> readOfDate;  // each date with a file: whether one was read
        for (const RangeFile& file : scan.Files()) {
            if (IsValidDate(file.date)) {
                readOfDate[DaysFromCivil(file.date)] |= file.read;
            }
        }
        for (const Date& date : dates) {
            auto found = readOfDate.find(DaysFromCivil(date));
            titles->push_back(IsoDateText(date) + (found == readOfDate.end() ? " no file"
                                                   : found->second           ? ""
                                                                             : " unread"));
        }
    } else {
        for (int column = kRecapColumnDay1; column < kRecapColumnCount; ++column) {
            titles->push_back(kRecapColumns[column].title);
        }
    }

    // Each file's date as a column of the view: files of one date count into that date.
    std::vector<int> columnOfFile;
    if (options.everyDay) {
        long long first = dates.empty() ? 0 : DaysFromCivil(dates.front());
        for (const RangeFile& file : scan.Files()) {
            long long at = IsValidDate(file.date) ? DaysFromCivil(file.date) - first : -1;
            columnOfFile.push_back(
                at >= 0 && at < static_cast<long long>(dates.size()) ? static_cast<int>(at) : -1);
        }
    }

    // What each row's PrevSold cell reads, and the total units a recap of the other period
    // shows, worked out over every row as the recap works them out, before any row is left out.
    std::vector<std::string> prevSold(rows.size());
    std::vector<int> prevTotalUnits(rows.size(), 0);
    if (otherFigures) {
        std::int64_t groupSum = 0;
        for (std::size_t index = 0; index < rows.size(); ++index) {
            const int rowNumber = static_cast<int>(index);
            std::int64_t sales = rowNumber < other->RowCount() ? other->SoldQuantity(rowNumber) : 0;
            prevSold[index] =
                sales == 0 ? rows[index].startSold : AddToCountCell(rows[index].startSold, sales);
            if (IsSubtotal(rows[index])) {
                prevTotalUnits[index] = ClampCount(groupSum);
                groupSum = 0;
            } else {
                prevTotalUnits[index] =
                    ItemTotalUnits(prevSold[index], rows[index].cells[kRecapColumnUnits]);
                groupSum += prevTotalUnits[index];
            }
        }
    }

    std::vector<std::string> groups = GroupOfRows(rows);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const RecapRowCells& row = rows[index];
        if (options.group && !EqualsNoCase(groups[index], *options.group)) {
            continue;
        }
        if (!options.text.empty() &&
            (IsSubtotal(row) || !ContainsNoCase(row.cells[kDescriptionColumn], options.text))) {
            continue;
        }
        const int rowNumber = static_cast<int>(index);
        std::vector<std::string> cells(row.cells.begin(), row.cells.begin() + kLeadingColumns);
        if (compared) {
            std::string prevUnits = otherFigures ? FormatCount(prevTotalUnits[index]) : "";
            cells.push_back(prevSold[index]);
            cells.push_back(DifferenceCell(row.cells[kRecapColumnSold], prevSold[index]));
            cells.push_back(prevUnits);
            cells.push_back(DifferenceCell(row.cells[kRecapColumnTotalUnits], prevUnits));
        }
        if (options.everyDay) {
            std::vector<std::int64_t> quantities(dates.size(), 0);
            if (rowNumber < scan.RowCount()) {
                for (std::size_t file = 0; file < columnOfFile.size(); ++file) {
                    if (columnOfFile[file] >= 0) {
                        quantities[static_cast<std::size_t>(columnOfFile[file])] +=
                            scan.FileQuantity(rowNumber, static_cast<int>(file));
                    }
                }
            }
            for (std::int64_t quantity : quantities) {
                cells.push_back(QuantityCell(quantity));
            }
        } else {
            cells.insert(cells.end(), row.cells.begin() + kRecapColumnDay1, row.cells.end());
        }
        if (!take(std::move(cells))) {
            return;
        }
    }
}

}  // namespace

RangeView BuildRangeView(std::span<const RecapRowCells> rows, const RangeScan& scan,
                         const std::vector<Date>& dates, const PeriodTotals* other,
                         const RangeViewOptions& options) {
    RangeView view;
    MakeRangeView(rows, scan, dates, other, options, &view.titles,
                  [&view](std::vector<std::string>&& cells) {
                      view.rows.push_back(std::move(cells));
                      return true;
                  });
    return view;
}

Status WriteRangeView(std::string_view path, std::span<const RecapRowCells> rows,
                      const RangeScan& scan, const std::vector<Date>& dates,
                      const PeriodTotals* other, const RangeViewOptions& options) {
    TextFileWriter writer;
    if (!writer.Open(path)) {
        return writer.status();
    }
    std::vector<std::string> titles;
    bool titled = false;
    MakeRangeView(rows, scan, dates, other, options, &titles,
                  [&](std::vector<std::string>&& cells) {
                      if (!titled) {
                          writer.WriteLine(CsvLine(titles));
                          titles = {};
                          titled = true;
                      }
                      writer.WriteLine(CsvLine(cells));
                      return writer.status().ok();
                  });
    if (!titled) {
        writer.WriteLine(CsvLine(titles));
    }
    writer.Commit();
    return writer.status();
}

std::string RangeViewFileName(std::string_view storeNumber, std::string_view startQueueFile,
                              const RangeViewOptions& options) {
    std::string name = RecapFileName(storeNumber, startQueueFile);
    name.resize(name.size() - 4);  // ".csv"
    if (options.everyDay) {
        name += "-days";
    }
    if (options.compare == CompareWith::kPreviousPeriod) {
        name += "-prev";
    } else if (options.compare == CompareWith::kYearEarlier) {
        name += "-year";
    }
    if (options.group) {
        name += options.group->empty() ? "-ungrouped" : "-group-" + FileNamePart(*options.group);
    }
    if (!options.text.empty()) {
        name += "-find-" + FileNamePart(options.text);
    }
    return name + ".csv";
}

Status WriteRangeView(std::string_view path, const RangeView& view) {
    TextFileWriter writer;
    if (!writer.Open(path)) {
        return writer.status();
    }
    writer.WriteLine(CsvLine(view.titles));
    for (const std::vector<std::string>& row : view.rows) {
        writer.WriteLine(CsvLine(row));
    }
    writer.Commit();
    return writer.status();
}

bool EveryDayRangeTooLong(const Date& start, const Date& stop) {
    // The same date kMaxEveryDayYears years on (28 February for 29 February) ends the longest
    // range allowed, one day before it.
    Date limit = start;
    limit.year += kMaxEveryDayYears;
    limit.day = std::min(limit.day, DaysInMonth(limit.year, limit.month));
    return DaysFromCivil(stop) >= DaysFromCivil(limit);
}

std::string RangeViewHeading(const RangeViewOptions& options, std::string_view comparedWith) {
    std::string heading;
    if (options.group) {
        heading = "Group: " + GroupLabel(*options.group);
    }
    if (!options.text.empty()) {
        heading += heading.empty() ? "" : "   ";
        heading += "Items holding '" + options.text + "'";
    }
    if (!comparedWith.empty()) {
        heading += heading.empty() ? "" : "   ";
        heading += comparedWith;
    }
    // A double quote would end the heading's field on the printing program's command line.
    std::replace(heading.begin(), heading.end(), '"', '\'');
    return heading;
}

std::string RangeViewColumnLetters(const RangeView& view) {
    std::string letters;
    for (std::size_t column = 0; column < view.titles.size(); ++column) {
        letters += column < kRangeViewKeyColumns ? 'L' : 'R';
    }
    return letters;
}

}  // namespace tolvane
