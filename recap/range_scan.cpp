/*
 * Reads the queue files of a range into a SalesTally and turns the result into the recap's day
 * columns and notes. RangeScan gives each file its own day, while PeriodTotals puts every file on
 * day 1. Both run ReadFiles, which counts through a QueueCounts: the plain one, or one set by
 * InstallQueueCounts. RunsOf and RunsText shrink lists of dates to runs of consecutive days.
 * RangeNotes compares the files found with the days asked for.
 */
#include "recap/range_scan.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "recap/queue_line.h"
#include "recap/queue_scan.h"

namespace tolvane {
namespace {

// A run of consecutive days, both ends included; a single day has first equal to last.
struct DateRun {
    Date first;
    Date last;
};

// `dates` in calendar order, repeats dropped, as runs of consecutive days.
std::vector<DateRun> RunsOf(const std::vector<Date>& dates) {
    std::vector<DateRun> runs;
    // Each date is compared with the end of the last run. An equal date is dropped, the next day
    // extends the run, and any other date starts a new run. Days 1, 2, 2, 3, 5 give the runs 1 to
    // 3 and 5 to 5.
    for (const Date& date : dates) {
        if (!runs.empty()) {
            long long last = DaysFromCivil(runs.back().last);
            long long day = DaysFromCivil(date);
            if (day == last) {
                continue;
            }
            if (day == last + 1) {
                runs.back().last = date;
                continue;
            }
        }
        runs.push_back({date, date});
    }
    return runs;
}

// Every run is named, however many: a note that stopped after a few would keep from the
// person exactly the dates that were left out.
std::string RunsText(const std::vector<DateRun>& runs) {
    std::string text;
    for (const DateRun& run : runs) {
        text += text.empty() ? "" : ", ";
        text += IsoDateText(run.first);
        // A one-day run is written as one date, and runs are joined by ", ".
        if (!(run.last == run.first)) {
            text += " to " + IsoDateText(run.last);
        }
    }
    return text;
}

std::string Plural(std::size_t count, std::string_view one, std::string_view many) {
    // A count of 1 takes the singular and every other count, 0 included, takes the plural: "1
    // day", "0 days".
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

Date QueueFileDate(std::string_view name) {
    int key = QueueDateKey(name);
    // The key splits back by its decimal places: the year above 10000, the month in the hundreds,
    // the day in the units. A name whose pieces form no real day still gives a Date, which callers
    // check with IsValidDate.
    return {key / 10000, key / 100 % 100, key % 100};
}

std::string IsoDateText(const Date& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string DateListText(const std::vector<Date>& dates) {
    return RunsText(RunsOf(dates));
}

std::vector<Date> DatesOfRange(const Date& start, const Date& stop) {
    std::vector<Date> dates;
    long long first = DaysFromCivil(start);
    // Both ends count, and day numbers spare any month or year arithmetic. A stop before the start
    // gives an empty list, and reserve is skipped so that no negative size reaches it.
    long long last = DaysFromCivil(stop);
    if (last >= first) {
        dates.reserve(static_cast<std::size_t>(last - first + 1));
    }
    for (long long day = first; day <= last; ++day) {
        dates.push_back(CivilFromDays(day));
    }
    return dates;
}

namespace {

// Reads each of `names` once through `counts` into `tally`: file by file, the first file as
// day 1, or with `oneDay` every file as day 1. False, with no file and an empty tally, when
// `progress` stopped it.
bool ReadFiles(std::string_view directory, std::vector<std::string> names,
               const std::vector<std::string_view>& plus, const QueueCounts& counts,
               const ScanProgress& progress, bool oneDay, std::vector<RangeFile>* files,
               SalesTally* tally) {
    files->clear();
    files->reserve(names.size());
    // When each file has its own day, the tally needs as many days as there are files; with oneDay
    // it needs only one.
    tally->Reset(plus, oneDay ? 1 : static_cast<int>(names.size()));
    const int total = static_cast<int>(names.size());
    for (std::string& name : names) {
        // progress is told the 1-based number of the file about to be read and the total, before
        // that file is read, and returning false stops the scan. An empty progress never stops it.
        if (progress && !progress(static_cast<int>(files->size()) + 1, total)) {
            // Half a range would pass for a whole one with fewer sales. What the files read so
            // far gave is still kept by the counts (a history records them).
            counts.Finish();
            *files = {};
            *tally = SalesTally();
            return false;
        }
        RangeFile file;
        file.date = QueueFileDate(name);
        // The day is the file's index plus 1, which FileQuantity undoes.
        int day = oneDay ? 1 : static_cast<int>(files->size()) + 1;
        // A file that cannot be opened still takes its day, with read false, so that RangeNotes
        // can name it.
        file.read = counts.Count(std::string(directory) + name, day, tally);
        file.name = std::move(name);
        files->push_back(std::move(file));
    }
    // Finish runs on both ways out of the loop.
    counts.Finish();
    return true;
}

class PosQueueFileCounts : public QueueCounts {
  public:
    bool Count(std::string_view path, int day, SalesTally* tally) const override {
        return CountQueueFile(path, day, tally);
    }
};

// Holds only the pointer, so the installed counts must outlive their installation. Null returns
// QueueFileCounts to the plain counts.
const QueueCounts* g_installedCounts = nullptr;

}  // namespace

const QueueCounts& PlainQueueFileCounts() {
    // A function-local static, built on first use and shared by every caller.
    static const PosQueueFileCounts counts;
    return counts;
}

std::string ReadingQueueFilesText(int file, int total) {
    return "Reading queue files " + std::to_string(file) + " of " + std::to_string(total);
}

const QueueCounts& QueueFileCounts() {
    return g_installedCounts != nullptr ? *g_installedCounts : PlainQueueFileCounts();
}

void InstallQueueCounts(const QueueCounts* counts) {
    g_installedCounts = counts;
}

void AddQueueCountsNotice(std::vector<std::string>* notes) {
    std::string notice = QueueFileCounts().TakeNotice();
    // An empty notice adds nothing.
    if (!notice.empty()) {
        notes->push_back(std::move(notice));
    }
}

bool RangeScan::Run(std::string_view directory, std::vector<std::string> names,
                    const std::vector<std::string_view>& plus, const QueueCounts& counts,
                    const ScanProgress& progress) {
    return ReadFiles(directory, std::move(names), plus, counts, progress, false, &m_files,
                     &m_tally);
}

bool PeriodTotals::Run(std::string_view directory, std::vector<std::string> names,
                       const std::vector<std::string_view>& plus, const QueueCounts& counts,
                       const ScanProgress& progress) {
    return ReadFiles(directory, std::move(names), plus, counts, progress, true, &m_files, &m_tally);
}

bool AnyFileRead(const std::vector<RangeFile>& files) {
    return std::any_of(files.begin(), files.end(), [](const RangeFile& file) { return file.read; });
}

std::int64_t RangeScan::FileQuantity(int row, int file) const {
    return m_tally.DayQuantity(row, file + 1);
}

std::int64_t RangeScan::RecapDayQuantity(int row, int day) const {
    const int files = static_cast<int>(m_files.size());
    // Days outside 1 to kDayCount, and columns past the last file, read as 0.
    if (day < 1 || day > SalesTally::kDayCount) {
        return 0;
    }
    if (day < SalesTally::kDayCount) {
        return day <= files ? FileQuantity(row, day - 1) : 0;
    }
    // Day7 holds the 7th and every later file: all that the first six do not.
    std::int64_t quantity = SoldQuantity(row);
    for (int file = 0; file < SalesTally::kDayCount - 1 && file < files; ++file) {
        quantity -= FileQuantity(row, file);
    }
    return files >= SalesTally::kDayCount ? quantity : 0;
}

std::vector<int> RangeScan::FilesOfRecapDay(int day) const {
    std::vector<int> files;
    for (int file = 0; file < static_cast<int>(m_files.size()); ++file) {
        if (RecapDayOfFile(file) == day) {
            files.push_back(file);
        }
    }
    return files;
}

std::vector<std::string> DayColumnLines(const RangeScan& scan) {
    std::vector<std::string> lines;
    for (int day = 1; day <= SalesTally::kDayCount; ++day) {
        // A name without a real date is named as it is, after the dates: read as a date it
        // would stand for another day and hide that day's real file from the line.
        std::vector<Date> dates;
        std::string undated;
        for (int file : scan.FilesOfRecapDay(day)) {
            const RangeFile& taken = scan.Files()[file];
            if (IsValidDate(taken.date)) {
                dates.push_back(taken.date);
            } else {
                undated += ", " + taken.name;
            }
        }
        // Every undated name brings its own leading ", ", and when there are no dates substr(2)
        // drops the first one. A day whose only file is QUX.QUE gives "DayN QUX.QUE", and a day
        // with no files gives no line.
        std::string text = DateListText(dates) + undated;
        if (!text.empty()) {
            lines.push_back("Day" + std::to_string(day) + " " +
                            (dates.empty() ? text.substr(2) : text));
        }
    }
    return lines;
}

std::string DayColumnsText(const RangeScan& scan) {
    std::string text;
    for (const std::string& line : DayColumnLines(scan)) {
        // Lines are joined by three spaces.
        text += text.empty() ? "" : "   ";
        text += line;
    }
    return text;
}

std::vector<std::string> RangeNotes(const RangeNoteFacts& facts,
                                    const std::vector<RangeFile>& files) {
    std::vector<std::string> notes;
    // Each of the first two notes is returned alone, and the checks of the files below are
    // skipped.
    if (DaysFromCivil(facts.stop) < DaysFromCivil(facts.start)) {
        notes.push_back("The stop date " + IsoDateText(facts.stop) + " is before the start date " +
                        IsoDateText(facts.start) + ": no day is counted.");
        return notes;
    }
    if (!facts.directoryReached) {
        std::string note =
            "The queue directory " + std::string(facts.directory) + " cannot be reached";
        note += facts.server.empty()
                    ? std::string(".")
                    : ": is the POS server " + std::string(facts.server) + " on and shared?";
        notes.push_back(note + " No day is counted.");
        return notes;
    }

    // Keyed by day number, so the map walks the days in calendar order and the repeated-files note
    // lists them in that order.
    std::map<long long, int> filesOfDay;
    std::vector<Date> unread;
    std::string undated;
    for (const RangeFile& file : files) {
        if (!IsValidDate(file.date)) {
            // A name whose date key falls in the range without being a day of the calendar:
            // the recap counts it, but no date column can hold it.
            undated += undated.empty() ? "" : ", ";
            undated += file.name;
            continue;
        }
        ++filesOfDay[DaysFromCivil(file.date)];
        // Only files with real dates get here, so an undated file that could not be read is named
        // only among the undated ones.
        if (!file.read) {
            unread.push_back(file.date);
        }
    }
    std::vector<Date> missing;
    // A day of the range counts as missing when no validly dated file has it. A file of that day
    // that could not be read still counts as present and is reported as unread instead.
    for (const Date& date : DatesOfRange(facts.start, facts.stop)) {
        if (filesOfDay.find(DaysFromCivil(date)) == filesOfDay.end()) {
            missing.push_back(date);
        }
    }
    if (!missing.empty()) {
        notes.push_back("No queue file for " + Plural(missing.size(), "day", "days") + ": " +
                        RunsText(RunsOf(missing)) + ".");
    }
    std::string repeated;
    for (const auto& [day, count] : filesOfDay) {
        if (count > 1) {
            repeated += repeated.empty() ? "" : ", ";
            repeated += IsoDateText(CivilFromDays(day)) + " (" + std::to_string(count) + ")";
        }
    }
    if (!repeated.empty()) {
        notes.push_back("More than one queue file, all counted, for " + repeated + ".");
    }
    if (!undated.empty()) {
        notes.push_back("Queue file named with no real date, counted in Sold but under no date: " +
                        undated + ".");
    }
    if (!unread.empty()) {
        // RunsOf drops an unread date that equals the one right before it, so two unread files of
        // one day are named once.
        notes.push_back("Queue file could not be read, its sales are missing: " +
                        RunsText(RunsOf(unread)) + ".");
    }
    return notes;
}

}  // namespace tolvane
