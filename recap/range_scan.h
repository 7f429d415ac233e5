#pragma once
// The scans of a period's queue files. The recap's range is read once, file by file
// (RangeScan): the recap's Day1 to Day7, the every-day view (one column per calendar date) and
// the notes on the range are all taken from it. A compared period keeps only its totals
// (PeriodTotals). Both read their files through one seam, QueueCounts.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/dates.h"
#include "recap/sales_tally.h"

namespace tolvane {

// A queue file of the range: its bare name, the date its name holds, and whether it could be
// read (a file that vanished or is held open by another program counts nothing).
struct RangeFile {
    std::string name;
    Date date;
    bool read = false;
};

// The date a queue file name holds (QueueDateKey's pieces); not checked to be a real day.
Date QueueFileDate(std::string_view name);
// "YYYY-MM-DD".
std::string IsoDateText(const Date& date);
// The dates of `dates` (in calendar order, repeats allowed) as a short text: single dates and
// runs of consecutive days, "2026-12-06, 2026-12-08 to 2026-12-10".
std::string DateListText(const std::vector<Date>& dates);

// Every calendar date from `start` to `stop`, both included; none when stop is before start.
std::vector<Date> DatesOfRange(const Date& start, const Date& stop);

// Where a queue file's counts come from: the one seam between the views and the files of a
// period. Count reads the file `path` (a Windows path) and adds its item sales to day `day` of
// `tally`; false when the file could not be read, which counts nothing. Finish follows the
// last Count of a scan.
class QueueCounts {
  public:
    virtual ~QueueCounts() = default;
    virtual bool Count(std::string_view path, int day, SalesTally* tally) const = 0;
    // A source that keeps what it read stores it now, all at once.
    virtual void Finish() const {}
    // What the person must know of where the counts came from, one sentence, told once
    // (empty when there is nothing to tell, and after it was taken).
    virtual std::string TakeNotice() const { return {}; }
};
// Where the views take the queue files' counts from: the POS queue files themselves, counted
// line by line (recap/queue_scan.h's CountQueueFile), unless the program installed another
// source (its sales history) with InstallQueueCounts.
const QueueCounts& QueueFileCounts();
// Makes `counts` the source of QueueFileCounts, nullptr the queue files again. Called at
// start-up, before any view; `counts` must outlive every view.
void InstallQueueCounts(const QueueCounts* counts);
// The queue files themselves, whatever is installed.
const QueueCounts& PlainQueueFileCounts();
// The installed source's notice (TakeNotice), appended to `notes` when there is one.
void AddQueueCountsNotice(std::vector<std::string>* notes);

// Told of a scan's files as it goes: before the file `file` (1 for the first) of `total` is
// read. Answers false to stop the scan there, which leaves nothing of it (a range over the LAN
// may take the person longer than they mean to wait).
using ScanProgress = std::function<bool(int file, int total)>;
// What a scan shows while it reads the file `file` of `total`: "Reading queue files 3 of 366".
std::string ReadingQueueFilesText(int file, int total);

// The recap's own range, file by file: the Day columns, the every-day view and the notes on
// the range are taken from it.
class RangeScan {
  public:
    // Reads the files `names` of `directory` (a Windows path ending in a backslash), given in
    // the order QueueFilesOfRange gives them, each once through `counts`, for the recap rows
    // whose PLU cell texts are `plus`. Nothing of an earlier scan remains. False when
    // `progress` stopped it: the scan then holds no file and no count.
    bool Run(std::string_view directory, std::vector<std::string> names,
             const std::vector<std::string_view>& plus,
             const QueueCounts& counts = QueueFileCounts(), const ScanProgress& progress = {});

    const std::vector<RangeFile>& Files() const { return m_files; }
    int RowCount() const { return m_tally.RowCount(); }
    // The sales of `row` in file `file` (0 for the first file of the range).
    std::int64_t FileQuantity(int row, int file) const;
    // The sales of `row` over the whole range.
    std::int64_t SoldQuantity(int row) const { return m_tally.SoldQuantity(row); }
    // The sales of `row` in the recap's Day column `day` (1 to 7): the day-th file of the
    // range, Day7 collecting the 7th and every later file.
    std::int64_t RecapDayQuantity(int row, int day) const;
    // The files that the recap's Day column `day` (1 to 7) holds, as indexes into Files().
    std::vector<int> FilesOfRecapDay(int day) const;

  private:
    std::vector<RangeFile> m_files;
    SalesTally m_tally;  // one day per file
};

// A compared period seen only as its totals, which is all a comparison shows: every file is
// counted into one day, so a period of any length takes the memory of one.
class PeriodTotals {
  public:
    // As RangeScan::Run.
    bool Run(std::string_view directory, std::vector<std::string> names,
             const std::vector<std::string_view>& plus,
             const QueueCounts& counts = QueueFileCounts(), const ScanProgress& progress = {});

    const std::vector<RangeFile>& Files() const { return m_files; }
    int RowCount() const { return m_tally.RowCount(); }
    // The sales of `row` over the whole period.
    std::int64_t SoldQuantity(int row) const { return m_tally.SoldQuantity(row); }

  private:
    std::vector<RangeFile> m_files;
    SalesTally m_tally;  // one day for the whole period
};

// True when at least one of `files` was read: only then has the period figures.
bool AnyFileRead(const std::vector<RangeFile>& files);

// The recap Day column of the file with index `file` (from 0) of the range.
inline int RecapDayOfFile(int file) {
    return file < SalesTally::kDayCount ? file + 1 : SalesTally::kDayCount;
}

// One line for the list's Day columns: each column that holds a file with the date or dates
// it holds, "Day1 2026-12-06   Day2 2026-12-07 ...   Day7 2026-12-12 to 2026-12-30"; empty when
// no file was taken.
std::string DayColumnsText(const RangeScan& scan);
// The same, one Day column a line: "Day1 2026-12-06".
std::vector<std::string> DayColumnLines(const RangeScan& scan);

// What the person must know of a recap's range, one sentence a line, dates as YYYY-MM-DD: a
// stop date before the start date, a queue directory that cannot be reached (naming the
// server when it is not this computer), days without a queue file, dates with more than one,
// files that could not be read. None when the range was counted whole.
struct RangeNoteFacts {
    Date start;
    Date stop;
    bool directoryReached = true;
    std::string_view directory;  // the queue directory, as the program names it
    std::string_view server;     // the POS server's name; empty when it is this computer
};
// `files` are those the period's scan read (RangeScan's or PeriodTotals' Files()).
std::vector<std::string> RangeNotes(const RangeNoteFacts& facts,
                                    const std::vector<RangeFile>& files);

}  // namespace tolvane
