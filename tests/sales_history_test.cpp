// The sales history: a file's sales counted per PLU add up as its lines do; a record is taken
// only for a file unchanged since safely before its recording; every view gives the same bytes
// with and without it; a damaged, locked, full or read-only history never gives a wrong figure.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "host/csv_fields.h"
#include "host/file_system.h"
#include "host/paths.h"
#include "recap/file_sales.h"
#include "recap/queue_line.h"
#include "recap/recap_file.h"
#include "recap/recap_session.h"
#include "recap/sales_history.h"
#include "support/portable.h"
#include "support/recap_fixture.h"
#include "support/sheet_test_env.h"
#include "support/temp_drive.h"
#include "worksheet/sheet_usage.h"

namespace tolvane {
namespace {

using namespace std::string_literals;

constexpr std::int64_t kSecond = 1'000'000'000;
// 1 March 2026 00:00 UTC: the time the test's files are given.
constexpr std::int64_t kMarch = 1772323200 * kSecond;

void SetModified(std::string_view windowsPath, std::int64_t ns) {
    ASSERT_TRUE(SetModificationTime(HostPath(windowsPath), ns));
}

// The sales of one day per file of a scan, row by row, and which files were read: what every
// view is made of.
struct ScanFigures {
    std::vector<std::vector<std::int64_t>> quantities;
    std::vector<bool> read;
    bool operator==(const ScanFigures&) const = default;
};

ScanFigures Scan(std::string_view directory, const std::vector<std::string>& names,
                 const std::vector<std::string_view>& plus, const QueueCounts& counts) {
    RangeScan scan;
    scan.Run(directory, names, plus, counts);
    ScanFigures figures;
    for (std::size_t file = 0; file < names.size(); ++file) {
        figures.read.push_back(scan.Files()[file].read);
        std::vector<std::int64_t>& row = figures.quantities.emplace_back();
        for (int plu = 0; plu < scan.RowCount(); ++plu) {
            row.push_back(scan.FileQuantity(plu, static_cast<int>(file)));
        }
    }
    return figures;
}

TEST(FileSalesTest, AddUpAsTheLinesCountForAnyRows) {
    std::mt19937 random(190);
    auto pick = [&random](int n) { return static_cast<int>(random() % n); };
    const std::string kPlus[] = {"00001",  "00002",        "A0003", "a0003", "0000",
                                 "000010", "\xff\x01 z\t", "     ", "00009"};
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        std::string lines;
        const int count = pick(60);
        for (int i = 0; i < count; ++i) {
            std::string line = QueueLine(kPlus[pick(9)].substr(0, 5), "0123456789V-"[pick(12)],
                                         pick(4) == 0 ? 'V' : ' ', pick(5) == 0 ? '2' : '1',
                                         pick(8) == 0 ? 60 + pick(60) : 128);
            lines += line + (pick(3) == 0 ? "\n" : "\r\n");
        }
        if (pick(2) == 0) {
            lines += QueueLine(kPlus[pick(9)].substr(0, 5));  // no line ending at the end
        }
        std::vector<std::string_view> plus;
        for (int row = 0; row < 1 + pick(8); ++row) {
            plus.push_back(kPlus[pick(9)]);
        }
        SalesTally expected;
        expected.Reset(plus, 3);
        expected.CountLines(lines, 2);
        FileSales sales;
        sales.CountLines(lines);
        SalesTally counted;
        counted.Reset(plus, 3);
        AddSales(sales.Sales(), 2, &counted);
        for (int row = 0; row < static_cast<int>(plus.size()); ++row) {
            EXPECT_EQ(counted.DayQuantity(row, 2), expected.DayQuantity(row, 2)) << row;
            EXPECT_EQ(counted.SoldQuantity(row), expected.SoldQuantity(row)) << row;
        }
        // Counted with the tally in one pass: the rows' PLUs in the tally's table, the others
        // beside it. The tally counts as alone, and the file's sales are the same, whatever
        // the day held before the file.
        SalesTally together;
        together.Reset(plus, 3);
        if (pick(2) == 0) {
            together.CountLines(QueueLine(std::string(plus[0]), '4'), 2);
        }
        const SalesTally before = together;
        FileSales beside;
        ASSERT_TRUE(together.BeginFile(2));
        // In two blocks of whole lines, as a reader hands them out.
        std::size_t cut = lines.find('\n', lines.size() / 2);
        cut = cut == std::string::npos ? lines.size() : cut + 1;
        together.CountLines(std::string_view(lines).substr(0, cut), 2, &beside);
        together.CountLines(std::string_view(lines).substr(cut), 2, &beside);
        together.EndFile(&beside);
        EXPECT_FALSE(together.BeginFile(4));  // a day the tally has not: the file is counted alone
        auto byPlu = [](std::vector<PluSales> list) {
            std::sort(list.begin(), list.end(),
                      [](const PluSales& a, const PluSales& b) { return a.plu < b.plu; });
            return list;
        };
        EXPECT_EQ(byPlu(beside.Sales()), byPlu(sales.Sales()));
        for (int row = 0; row < static_cast<int>(plus.size()); ++row) {
            EXPECT_EQ(together.DayQuantity(row, 2) - before.DayQuantity(row, 2),
                      expected.DayQuantity(row, 2))
                << row;
        }
        std::vector<PluSales> decoded;
        ASSERT_TRUE(DecodeSales(EncodeSales(sales.Sales()), &decoded));
        EXPECT_EQ(decoded, sales.Sales());
        // The record made from the table, into memory that held a longer one before.
        std::string record(1000, '\xff');
        sales.Encode(&record);
        EXPECT_EQ(record, EncodeSales(sales.Sales()));
    }
}

// One FileSales counts file after file, keeping its PLUs from one to the next (and growing,
// and starting anew past the PLUs it keeps at most): each file's sales are those of a count
// of that file alone, in the same order.
TEST(FileSalesTest, CountsFileAfterFileAsEachAlone) {
    std::mt19937 random(191);
    auto pick = [&random](int n) { return static_cast<int>(random() % n); };
    FileSales kept;
    for (int file = 0; file < 40; ++file) {
        SCOPED_TRACE(file);
        // Mostly a few PLUs sold over and over; some files of many, one beyond those kept.
        const int plus = file == 30 ? 20000 : file % 7 == 3 ? 600 : 40;
        const int count = file == 30 ? 40000 : 300;
        std::string lines;
        for (int i = 0; i < count; ++i) {
            char plu[6];
            std::snprintf(plu, sizeof plu, "%05d", pick(plus));
            lines += QueueLine(plu, "0123456789V"[pick(11)], pick(5) == 0 ? 'V' : ' ') + "\r\n";
        }
        kept.Clear();
        kept.CountLines(lines);
        FileSales alone;
        alone.CountLines(lines);
        EXPECT_EQ(kept.Sales(), alone.Sales());
        std::string record;
        kept.Encode(&record);
        EXPECT_EQ(record, EncodeSales(alone.Sales()));
    }
}

// The status a count gives of the file it read is the file's own, as GetFileStatus gives it,
// and the count is whole: the file did not change while it was read.
TEST(FileSalesTest, GivesTheStatusOfTheFileItRead) {
    TempDrive drive;
    ASSERT_TRUE(drive.WriteFile("C:\\BDrive\\QU03012026.QUE",
                                JoinLines({QueueLine("00001", '2'), QueueLine("00002", '3')})));
    FileStatus expected;
    ASSERT_TRUE(GetFileStatus("C:\\BDrive\\QU03012026.QUE", &expected));
    for (bool withTally : {false, true}) {
        SCOPED_TRACE(withTally);
        FileSales sales;
        SalesTally tally;
        tally.Reset({"00001"}, 1);
        bool complete = false;
        std::uint64_t bytes = 0;
        FileStatus status;
        ASSERT_TRUE(withTally ? CountFileSales("C:\\BDrive\\QU03012026.QUE", 1, &tally, &sales,
                                               &complete, &bytes, &status)
                              : CountFileSales("C:\\BDrive\\QU03012026.QUE", &sales, &complete,
                                               &bytes, &status));
        EXPECT_TRUE(complete);
        EXPECT_EQ(status.size, expected.size);
        EXPECT_EQ(status.modified, expected.modified);
        EXPECT_EQ(bytes, expected.size);
        EXPECT_EQ(sales.Sales().size(), 2u);
    }
    FileSales sales;
    bool complete = true;
    std::uint64_t bytes = 0;
    FileStatus status;
    EXPECT_FALSE(CountFileSales("C:\\BDrive\\QU03022026.QUE", &sales, &complete, &bytes, &status));
    EXPECT_FALSE(complete);
}

TEST(FileSalesTest, ADamagedRecordIsNeverTakenForSales) {
    auto plu = [](std::string_view bytes) { return SalesTally::PackPlu(bytes.data()); };
    const std::vector<PluSales> sales = {
        {plu("\xff\x00zz\x01"s), 300}, {plu("00001"), 7}, {plu("00002"), 1ll << 40}};
    const std::string record = EncodeSales(sales);
    ASSERT_EQ(record.size(), 3u * 5 + 1 + 6 + 2 + 8);
    std::vector<PluSales> decoded;
    ASSERT_TRUE(DecodeSales(record, &decoded));
    EXPECT_EQ(decoded, sales);
    for (std::size_t at = 0; at < record.size(); ++at) {
        std::string flipped = record;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x10);
        EXPECT_FALSE(DecodeSales(flipped, &decoded)) << at;
        EXPECT_TRUE(decoded.empty());
    }
    for (std::size_t size = 0; size < record.size(); ++size) {
        EXPECT_FALSE(DecodeSales(record.substr(0, size), &decoded)) << size;
    }
    ASSERT_TRUE(DecodeSales(EncodeSales({}), &decoded));
    EXPECT_TRUE(decoded.empty());
}

// A history on the test's drive C: whose clock the test sets.
class SalesHistoryTest : public ::testing::Test {
  protected:
    SalesHistoryOptions Options() {
        SalesHistoryOptions options;
        options.clock = [this] { return m_now; };
        options.busyTimeoutMs = 100;
        return options;
    }
    void Write(const std::string& path, const std::vector<std::string>& lines, std::int64_t when) {
        ASSERT_TRUE(m_drive.WriteFile(path, JoinLines(lines)));
        SetModified(path, when);
    }
    // Scans `names` of `directory` through `history` and checks the figures against the files
    // read without it; returns the bytes the history read.
    std::uint64_t Check(const SalesHistory& history, const std::vector<std::string>& names,
                        const std::string& directory = "C:\\BDrive\\") {
        const std::uint64_t before = history.BytesRead();
        EXPECT_EQ(Scan(directory, names, m_plus, history),
                  Scan(directory, names, m_plus, PlainQueueFileCounts()));
        return history.BytesRead() - before;
    }

    TempDrive m_drive;
    std::int64_t m_now = kMarch;
    const std::vector<std::string_view> m_plus = {"00001", "00002", "00003"};
};

TEST_F(SalesHistoryTest, ARecordIsTakenOnlyForAFileUnchangedSafelyBeforeItsRecording) {
    const std::string day1 = "C:\\BDrive\\QU03012026.QUE";
    const std::string day2 = "C:\\BDrive\\QU03022026.QUE";
    Write(day1, {QueueLine("00001", '2'), QueueLine("00002", '1')}, kMarch);
    SalesHistory history(Options());
    const std::vector<std::string> names = {"QU03012026.QUE"};

    // Recorded within the granularity of its time: read again, until a recording 2 s on.
    m_now = kMarch + kSecond;
    EXPECT_GT(Check(history, names), 0u);
    m_now = kMarch + 3 * kSecond;
    EXPECT_GT(Check(history, names), 0u);
    EXPECT_EQ(Check(history, names), 0u);

    // Appended within the same second: another size.
    Write(day1, {QueueLine("00001", '2'), QueueLine("00002", '1'), QueueLine("00003", '4')},
          kMarch);
    EXPECT_GT(Check(history, names), 0u);
    EXPECT_EQ(Check(history, names), 0u);

    // Replaced with the same size within the second of its time, just after a recording: size
    // and time are those recorded, but the recording was within 2 s of that time, so the
    // file is read again.
    Write(day1, {QueueLine("00003", '1')}, m_now);
    m_now += kSecond / 2;
    EXPECT_GT(Check(history, names), 0u);
    Write(day1, {QueueLine("00002", '1')}, m_now - kSecond / 2);  // same size, same time
    EXPECT_GT(Check(history, names), 0u);

    // The same size, another content, a later time; and a time set back.
    m_now += 10 * kSecond;
    EXPECT_GT(Check(history, names), 0u);
    EXPECT_EQ(Check(history, names), 0u);
    Write(day1, {QueueLine("00001", '9')}, m_now - 5 * kSecond);
    EXPECT_GT(Check(history, names), 0u);
    Write(day1, {QueueLine("00003", '9')}, kMarch - 3600 * kSecond);
    EXPECT_GT(Check(history, names), 0u);
    EXPECT_EQ(Check(history, names), 0u);

    // A new day: only its file is read.
    Write(day2, {QueueLine("00001", '1'), QueueLine("00001", '1')}, m_now - 5 * kSecond);
    const std::vector<std::string> both = {"QU03012026.QUE", "QU03022026.QUE"};
    FileStatus second;
    ASSERT_TRUE(GetFileStatus(day2, &second));
    EXPECT_EQ(Check(history, both), second.size);
    EXPECT_EQ(Check(history, both), 0u);

    // Removed: not read, as without the history. Renamed: read under its new name.
    ASSERT_TRUE(RenameFile(day2, "C:\\BDrive\\QU03022026-2.QUE"));
    EXPECT_EQ(Check(history, both), 0u);
    EXPECT_EQ(Scan("C:\\BDrive\\", both, m_plus, history).read, (std::vector<bool>{true, false}));
    EXPECT_EQ(Check(history, {"QU03012026.QUE", "QU03022026-2.QUE"}), second.size);
}

TEST_F(SalesHistoryTest, EachQueueDirectoryHasItsOwnRecords) {
    const std::string name = "QU03012026.QUE";
    Write("C:\\BDrive\\" + name, {QueueLine("00001", '2')}, kMarch);
    Write("\\\\REG2\\C\\BDrive\\" + name, {QueueLine("00002", '3')}, kMarch);
    m_now = kMarch + 60 * kSecond;
    SalesHistory history(Options());
    for (const char* directory : {"C:\\BDrive\\", "\\\\REG2\\C\\BDrive\\", "C:\\BDrive\\"}) {
        SCOPED_TRACE(directory);
        Check(history, {name}, directory);
    }
    EXPECT_EQ(Check(history, {name}, "\\\\REG2\\C\\BDrive\\"), 0u);
    std::vector<HistoryRecord> records;
    ASSERT_TRUE(history.Records(&records).ok());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].directory, "C:\\BDrive\\");
    EXPECT_EQ(records[1].directory, "\\\\REG2\\C\\BDrive\\");
    EXPECT_EQ(history.TakeNotice(), "");
}

// Bytes at an offset of the history file, with the history closed.
void Overwrite(const std::string& hostPath, std::size_t offset, const std::string& bytes) {
    std::FILE* file = std::fopen(hostPath.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    std::fseek(file, static_cast<long>(offset), SEEK_SET);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// The second page of an SQLite database (its size from the header; 1 stands for 65536),
// where a history keeps its records: as a disk's bad block leaves it.
void DamageSecondPage(const std::string& hostPath) {
    std::FILE* file = std::fopen(hostPath.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    unsigned char header[18] = {};
    ASSERT_EQ(std::fread(header, 1, sizeof header, file), sizeof header);
    std::fclose(file);
    const std::size_t size = header[16] * 256u + header[17];
    const std::size_t pageSize = size == 1 ? 65536 : size;
    Overwrite(hostPath, pageSize, std::string(pageSize, '\x5a'));
}

TEST_F(SalesHistoryTest, ADamagedHistoryIsSetAsideAndMadeAnewToldOnce) {
    const std::vector<std::string> names = {"QU03012026.QUE", "QU03022026.QUE"};
    Write("C:\\BDrive\\QU03012026.QUE", {QueueLine("00001", '2')}, kMarch);
    Write("C:\\BDrive\\QU03022026.QUE", {QueueLine("00003", '5')}, kMarch);
    m_now = kMarch + 60 * kSecond;
    const std::string hostPath = HostPath(kSalesHistoryFile);
    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* why;
    } kCases[] = {
        {"not a database", [&] { m_drive.WriteFile(std::string(kSalesHistoryFile), "garbage"); },
         "it is not an SQLite database"},
        {"another program's database", [&] { Overwrite(hostPath, 68, "XXXX"); },
         "it is not a sales history"},
        {"an unknown version", [&] { Overwrite(hostPath, 60, "\0\0\0\x63"s); },
         "it is of an unknown version 99"},
        {"a damaged page", [&] { DamageSecondPage(hostPath); },
         "SQLite finds it damaged"},
        {"a damaged page, the day's check not yet made",
         [&] {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(hostPath.c_str(), &db), SQLITE_OK);
             EXPECT_EQ(sqlite3_exec(db, "DELETE FROM checked", nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
             DamageSecondPage(hostPath);
         },
         "it fails SQLite's integrity check"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        {
            SalesHistory history(Options());
            Check(history, names);
            ASSERT_EQ(history.TakeNotice(), "");
        }
        c.damage();
        SalesHistory history(Options());
        Check(history, names);
        const std::string notice = history.TakeNotice();
        EXPECT_TRUE(notice.starts_with(
            "The sales history C:\\Report\\SalesHistory.db was damaged ("s + c.why +
            "): it was set aside as C:\\Report\\SalesHistory.db.damaged-"))
            << notice;
        EXPECT_TRUE(notice.ends_with(" and is made anew from the queue files.")) << notice;
        EXPECT_EQ(Check(history, names), 0u);
        EXPECT_EQ(history.TakeNotice(), "");
        std::vector<HistoryRecord> records;
        ASSERT_TRUE(history.Records(&records).ok());
        EXPECT_EQ(records.size(), 2u);
        const std::string aside =
            notice.substr(notice.find("C:\\Report\\SalesHistory.db.damaged-"));
        EXPECT_TRUE(FileExists(aside.substr(0, aside.find(' '))));
    }
}

// A history of the layout before this one, as the previous program left it: its records (of
// earlier counting rules) are never taken, its table is made anew, nothing is told.
TEST_F(SalesHistoryTest, AHistoryOfTheEarlierLayoutIsMadeAnewUntold) {
    const std::vector<std::string> names = {"QU03012026.QUE"};
    Write("C:\\BDrive\\QU03012026.QUE", {QueueLine("00001", '2')}, kMarch);
    m_now = kMarch + 60 * kSecond;
    ASSERT_TRUE(m_drive.MakeDirectories("C:\\Report"));
    const std::string hostPath = HostPath(kSalesHistoryFile);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(hostPath.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL;"
                           "CREATE TABLE files(directory TEXT NOT NULL, name TEXT NOT NULL, "
                           "size INTEGER NOT NULL, modified INTEGER NOT NULL, recorded INTEGER "
                           "NOT NULL, rules INTEGER NOT NULL, sales BLOB NOT NULL, PRIMARY "
                           "KEY(directory, name)) WITHOUT ROWID;"
                           "CREATE TABLE checked(day TEXT NOT NULL);"
                           "INSERT INTO files VALUES('C:\\BDrive\\', 'QU03012026.QUE', 1, 2, 3, 1, "
                           "x'00');"
                           "PRAGMA application_id=1416588406; PRAGMA user_version=1",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    SalesHistory history(Options());
    EXPECT_GT(Check(history, names), 0u);
    EXPECT_EQ(history.TakeNotice(), "");
    EXPECT_EQ(Check(history, names), 0u);
    std::vector<HistoryRecord> records;
    ASSERT_TRUE(history.Records(&records).ok());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].rules, kQueueCountingRules);
    std::vector<std::string> aside = ListDirectory("C:\\Report\\SalesHistory.db.damaged*");
    EXPECT_TRUE(aside.empty());
}

TEST_F(SalesHistoryTest, AHistoryThatCannotBeWrittenLeavesTheFilesToBeReadToldOnce) {
    const std::vector<std::string> names = {"QU03012026.QUE", "QU03022026.QUE"};
    Write("C:\\BDrive\\QU03012026.QUE", {QueueLine("00001", '2')}, kMarch);
    Write("C:\\BDrive\\QU03022026.QUE", {QueueLine("00003", '5')}, kMarch);
    m_now = kMarch + 60 * kSecond;
    {
        SalesHistory made(Options());  // an empty history, as another Tolvane made it
        std::vector<HistoryRecord> records;
        ASSERT_TRUE(made.Records(&records).ok());
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(HostPath(kSalesHistoryFile).c_str(), &other), SQLITE_OK);
    struct Case {
        const char* name;
        std::function<void(SalesHistoryOptions*)> set;
        const char* why;
    } kCases[] = {
        {"locked",
         [&](SalesHistoryOptions*) {
             ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
                       SQLITE_OK);
         },
         "it is locked by another Tolvane"},
        {"a full disk", [](SalesHistoryOptions* options) { options->maxPages = 1; },
         "the disk is full"},
        {"a read-only drive", [](SalesHistoryOptions* options) { options->readOnly = true; },
         "its drive cannot be written"},
    };
    int day = 10;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SalesHistoryOptions options = Options();
        c.set(&options);
        SalesHistory history(options);
        // A new day of many PLUs, whose record needs room the history has not got.
        std::vector<std::string> lines;
        for (int plu = 0; plu < 15000; ++plu) {
            lines.push_back(QueueLine(std::to_string(10000 + plu), '1'));
        }
        const std::string name = "QU03" + std::to_string(day++) + "2026.QUE";
        Write("C:\\BDrive\\" + name, lines, kMarch);
        for (int scan = 0; scan < 3; ++scan) {
            EXPECT_GT(Check(history, {names[0], name}), 0u);
            EXPECT_EQ(history.TakeNotice(),
                      scan > 0 ? ""
                               : "The sales history C:\\Report\\SalesHistory.db cannot be used ("s +
                                     c.why + "): the queue files are read instead.");
        }
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(other);
    // Nothing was damaged: the history takes the files now.
    SalesHistory history(Options());
    Check(history, names);
    EXPECT_EQ(Check(history, names), 0u);
    EXPECT_EQ(history.TakeNotice(), "");
}

// A history that another Tolvane is making at the same moment (holding the write lock of the
// new, empty database) is waited for, within the busy timeout, and then used untold: the two
// programs of a scheduled run beside the GUI may both find none.
TEST_F(SalesHistoryTest, AHistoryAnotherTolvaneIsMakingIsWaitedFor) {
    const std::vector<std::string> names = {"QU03012026.QUE"};
    Write("C:\\BDrive\\QU03012026.QUE", {QueueLine("00001", '2')}, kMarch);
    m_now = kMarch + 60 * kSecond;
    ASSERT_TRUE(m_drive.MakeDirectories("C:\\Report"));
    // The other waits for locks as a Tolvane does: its commit writes the database's first page.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(HostPath(kSalesHistoryFile).c_str(), &other), SQLITE_OK);
    sqlite3_busy_timeout(other, 10000);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    int committed = SQLITE_ERROR;
    std::thread made([other, &committed] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        committed = sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    SalesHistoryOptions options = Options();
    options.busyTimeoutMs = 10000;
    SalesHistory history(options);
    EXPECT_GT(Check(history, names), 0u);
    made.join();
    EXPECT_EQ(committed, SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(history.TakeNotice(), "");
    EXPECT_EQ(Check(history, names), 0u);
}

// Every view of a recap, as bytes: the recap file, the every-day view, the comparisons with
// and without it, and the usage report's theoretical use of the week.
std::string AllViews(const StoreContext& store, const Date& start, const Date& stop,
                     const TempDrive& drive) {
    std::vector<RecapRowCells> rows;
    EXPECT_TRUE(LoadRecapRows(&rows));
    RecapSession session;
    session.Run(store, QueueFileName(start), QueueFileName(stop), std::move(rows));
    std::string bytes;
    const std::string output = drive.HostFile("view.csv");
    EXPECT_TRUE(WriteRecapRows(output, RecapFileRows(session.Rows())).ok());
    bytes += drive.ReadFile(output);
    for (bool everyDay : {false, true}) {
        for (CompareWith with :
             {CompareWith::kNothing, CompareWith::kPreviousPeriod, CompareWith::kYearEarlier}) {
            RangeViewOptions options;
            options.everyDay = everyDay;
            options.compare = with;
            EXPECT_TRUE(session.WriteView(output, options).ok());
            bytes += "\n--\n" + drive.ReadFile(output);
        }
    }
    for (const std::string& note : session.Notes()) {
        bytes += note + "\n";
    }
    std::vector<SheetRow> week;
    for (const char* number : {"100", "200"}) {
        SheetRow row(24);
        row[0] = "Item";
        row[19] = "5";
        row[20] = number;
        week.push_back(row);
    }
    UsageReport usage = BuildUsageReport(week, "", "1234", stop, stop, store.queueDirectory);
    for (const UsageRow& row : usage.rows) {
        bytes += CsvLine(UsageCells(row, usage.hasRecipes)) + "\n";
    }
    for (const std::string& note : usage.notes) {
        bytes += note + "\n";
    }
    return bytes;
}

TEST(SalesHistoryViewsTest, EveryViewIsTheSameBytesWithAndWithoutTheHistory) {
    std::mt19937 random(19190);
    auto pick = [&random](int n) { return static_cast<int>(random() % n); };
    const char* kPlus[] = {"00001", "00002", "00003", "00004", "00005", "0000", "0001 "};
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        SheetTestEnv env;
        TempDrive& drive = env.drive;
        std::string definitions;
        for (int row = 0; row < 20; ++row) {
            definitions +=
                pick(6) == 0 ? ",,Sub,,,\r\n"
                             : "I,"s + kPlus[pick(7)] + ",d," + std::to_string(pick(3)) + ",2,\r\n";
        }
        drive.WriteFile("C:\\POS\\Brindlemoor_Sales_Recap.csv", definitions);
        drive.WriteFile("C:\\POS\\WS_Recipes.csv", "InvN,PLU,Qty per sale,\r\n100,"s +
                                                       kPlus[pick(7)] + ",1,\r\n200," +
                                                       kPlus[pick(7)] + ",0.5,\r\n");
        StoreContext store;
        store.queueDirectory = pick(2) == 0 ? "C:\\BDrive\\" : "\\\\REG1\\C\\BDrive\\";
        store.storeNumber = "1234";
        const Date start{2026, 2, 1 + pick(20)};
        const Date stop = CivilFromDays(DaysFromCivil(start) + 20 + pick(30));
        // The range, the period before it and the same dates a year earlier, with gaps and
        // second files of a date.
        for (long long day = DaysFromCivil(start) - 400; day <= DaysFromCivil(stop); ++day) {
            if (pick(4) == 0 ||
                (day < DaysFromCivil(start) - 60 && day > DaysFromCivil(start) - 365)) {
                continue;
            }
            std::vector<std::string> lines;
            for (int i = 0; i < 20; ++i) {
                lines.push_back(
                    QueueLine(kPlus[pick(7)], "0123456789V"[pick(11)], pick(6) == 0 ? 'V' : ' '));
            }
            std::string name = QueueFileName(CivilFromDays(day));
            if (pick(10) == 0) {
                name.insert(10, "-2");
            }
            drive.WriteFile(store.queueDirectory + name, JoinLines(lines));
        }
        InstallQueueCounts(nullptr);  // the files themselves
        const std::string plain = AllViews(store, start, stop, drive);
        // The first run records every file, the second takes them all from the history.
        SalesHistoryOptions options;
        options.clock = [] { return std::int64_t{4102444800} * kSecond; };  // 2100
        SalesHistory history(options);
        InstallQueueCounts(&history);
        EXPECT_EQ(AllViews(store, start, stop, drive), plain);
        const std::uint64_t first = history.BytesRead();
        EXPECT_GT(first, 0u);
        EXPECT_EQ(AllViews(store, start, stop, drive), plain);
        EXPECT_EQ(history.BytesRead(), first);
        InstallQueueCounts(nullptr);
    }
}

}  // namespace
}  // namespace tolvane
