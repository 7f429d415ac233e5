#pragma once
// The store's sales history: what each queue file gave, so that a view reads only the files it
// has not seen. Every file but today's stops changing once its day is over, yet a year's recap
// would otherwise read all of them again over the LAN, every time.
//
// The history is an SQLite database on this computer's drive C: (kSalesHistoryFile), never on
// the POS server's share. Per queue file of a queue directory (the directory as the program
// names it: "\\SERVER\C\BDrive\" and "C:\BDrive\" are two directories) it keeps the file's
// name, size and modification time at the file system's full resolution, when it was
// recorded, the version of the counting rules, and its sales per PLU (recap/file_sales.h).
//
// A file's sales are taken from the history only when its size and modification time are
// those recorded and it was last modified more than kRacyGap before it was recorded: a file
// changed within the timestamp's granularity of its recording (2 s on FAT and SMB) could keep
// both and still differ. Any other file is read and recorded again; the records of one scan
// are written together, in one transaction, when the scan ends.
//
// Never a wrong figure, never stuck: a history that is missing is created; one that is
// damaged (no database, failing SQLite's quick check, another version) is set aside beside it
// and rebuilt; one that is locked by another Tolvane past a short wait, on a full disk or a
// read-only drive is left alone and the files are read as without it. Each is told once, as
// the notice of the next view (QueueCounts::TakeNotice).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/status.h"
#include "recap/file_sales.h"
#include "recap/file_stamp.h"
#include "recap/range_scan.h"

namespace tolvane {

inline constexpr std::string_view kSalesHistoryFile = "C:\\Report\\SalesHistory.db";

struct SalesHistoryOptions {
    std::string path = std::string(kSalesHistoryFile);  // a Windows path
    int busyTimeoutMs = 2000;  // how long to wait for another Tolvane's write
    // The time now, in ns since 1970-01-01 00:00 UTC; the system clock when empty.
    std::function<std::int64_t()> clock;
    // The database opened only for reading, as a read-only drive leaves it; and a limit of its
    // size in pages (0 none), as a full disk sets one. For tests.
    bool readOnly = false;
    std::int64_t maxPages = 0;
};

// One recorded file.
struct HistoryRecord {
    std::string directory;  // as the program names it, ending in a backslash
    std::string name;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // ns since 1970 UTC
    std::int64_t recorded = 0;  // ns since 1970 UTC
    int rules = 0;
    std::string sales;  // EncodeSales
};

struct HistorySummary {
    std::string path;      // the history's Windows path
    std::string hostPath;  // where it is on this host
    std::uint64_t bytes = 0;
    struct Directory {
        std::string directory;
        int files = 0;
        std::vector<Date> dates;  // the real dates of its files' names, in order, no repeats
    };
    std::vector<Directory> directories;  // in order of their names
};

// What verify found of one recorded file.
struct HistoryFinding {
    enum class Kind {
        kDiffers,    // size and time as recorded, sales not: the record would give wrong figures
        kChanged,    // the file changed since it was recorded; its record is not taken
        kGone,       // the file is no longer there (or cannot be read)
        kBadRecord,  // the record itself is damaged; it is not taken
    };
    Kind kind;
    std::string path;  // directory and name
};

class SalesHistory : public QueueCounts {
  public:
    explicit SalesHistory(SalesHistoryOptions options = {});
    ~SalesHistory() override;
    SalesHistory(const SalesHistory&) = delete;
    SalesHistory& operator=(const SalesHistory&) = delete;

    bool Count(std::string_view path, int day, SalesTally* tally) const override;
    void Finish() const override;
    std::string TakeNotice() const override;

    // The history's place and what it holds. Opens (or creates) it as a view would.
    Status Summarize(HistorySummary* summary) const;
    // Reads every recorded file again and compares its sales with the record; `findings` names
    // those that differ, in order of directory and name. *checked is the number of records.
    Status Verify(std::vector<HistoryFinding>* findings, int* checked) const;
    // Empties the history and records again every file it held that can still be read;
    // *recorded is their number.
    Status Rebuild(int* recorded) const;

    // The bytes of queue files this history read since it was made: the figure a view
    // saves by it.
    std::uint64_t BytesRead() const;

    // The records of the history, for tests and Verify.
    Status Records(std::vector<HistoryRecord>* records) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace tolvane
