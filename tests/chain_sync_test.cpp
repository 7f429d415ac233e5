// The head office sync, on SQLite and on a private PostgreSQL server: what it loads, that a
// second sync changes and reads nothing, that it follows changed, racy, removed and new files,
// that a sync stopped at any statement or killed at any moment is completed by the next with
// nothing doubled or lost, and that two syncs at once do not disturb each other.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <map>

#include "chain/chain_read.h"
#include "chain/chain_schema.h"
#include "chain/chain_sync.h"
#include "chain/plu_counts.h"
#include "host/file_system.h"
#include "host/paths.h"
#include "recap/queue_line.h"
#include "recap/queue_scan.h"
#include "recap/range_scan.h"
#include "recap/recap_session.h"
#include "support/built_tools.h"
#include "support/chain_fixture.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"
#include "worksheet/sheet_usage.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

std::int64_t SystemNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A database that fails its `failAt`-th call (Execute, Query, Begin or Commit, counted from
// 1) as a lost connection or a full disk would, and passes every other call on.
class FailingDatabase final : public Database {
  public:
    FailingDatabase(Database* inner, int failAt) : m_inner(inner), m_failAt(failAt) {}
    DatabaseKind Kind() const override { return m_inner->Kind(); }
    Status Execute(std::string_view sql, std::span<const SqlValue> parameters) override {
        return Fails() ? Failure() : m_inner->Execute(sql, parameters);
    }
    Status Query(std::string_view sql, std::span<const SqlValue> parameters,
                 std::vector<SqlRow>* rows) override {
        return Fails() ? Failure() : m_inner->Query(sql, parameters, rows);
    }
    Status Begin() override { return Fails() ? Failure() : m_inner->Begin(); }
    Status Commit() override { return Fails() ? Failure() : m_inner->Commit(); }
    Status Rollback() override { return m_inner->Rollback(); }
    bool Failed() const { return m_calls >= m_failAt; }

  private:
    bool Fails() { return ++m_calls == m_failAt; }
    static Status Failure() { return Status::Failed(StatusCode::kDiskFull, "injected failure"); }

    Database* m_inner;
    int m_failAt;
    int m_calls = 0;
};

class ChainSyncTest : public testing::TestWithParam<ChainEngine> {
  protected:
    void SetUp() override {
        m_target = NewTarget();
        ASSERT_FALSE(m_target.empty());
        m_db = Open(m_target);
        ASSERT_NE(m_db, nullptr);
    }

    std::string NewTarget() {
        std::string why;
        std::string target = NewChainTarget(GetParam(), m_drive.Root(), &why);
        EXPECT_FALSE(target.empty()) << why;
        return target;
    }

    static std::unique_ptr<Database> Open(const std::string& target) {
        std::unique_ptr<Database> database;
        Status status = OpenDatabase(target, &database);
        if (status.ok()) {
            status = EnsureChainSchema(database.get());
        }
        EXPECT_TRUE(status.ok()) << status.reason();
        return status.ok() ? std::move(database) : nullptr;
    }

    // Syncs with the clock a minute after now: every file written so far is safely older.
    StoreSyncResult Sync(const ChainStore& store, Database* database = nullptr) {
        ChainSyncOptions options;
        options.clock = [this] { return m_clockNs ? m_clockNs : SystemNowNs() + 60'000'000'000; };
        return SyncStore(database ? database : m_db.get(), store, options);
    }

    // The listing of a database that synced `stores` from nothing, as they are now.
    std::vector<std::string> FreshListing(const std::vector<ChainStore>& stores) {
        std::unique_ptr<Database> fresh = Open(NewTarget());
        if (!fresh) {
            return {};
        }
        for (const ChainStore& store : stores) {
            EXPECT_TRUE(Sync(store, fresh.get()).complete);
        }
        return ChainTableListing(fresh.get(), false);
    }

    void WriteQueueFile(const std::string& server, const std::string& name,
                        const std::string& bytes) {
        ASSERT_TRUE(m_drive.WriteFile("\\\\" + server + "\\C\\BDrive\\" + name, bytes));
    }

    std::string QueuePath(const std::string& server, const std::string& name) const {
        return HostPath("\\\\" + server + "\\C\\BDrive\\" + name);
    }

    // A store with a few days of sales, definitions, a saved sheet and a recipe map.
    ChainStore SmallStore(const std::string& number, const std::string& server) {
        WriteQueueFile(server, "QU02272026.QUE",
                       QueueRecord('1', '2', ' ', "00101") + QueueRecord('1', '1', 'V', "00101") +
                           QueueRecord('1', '3', ' ', "00202"));
        WriteQueueFile(server, "QU02282026.QUE",
                       QueueRecord('1', '1', ' ', "00101") + QueueRecord('2', '5', ' ', "00101"));
        WriteQueueFile(server, "QU03012026.QUE",
                       QueueRecord('1', '4', ' ', "00202") + QueueRecord('1', '0', ' ', "00202"));
        const std::string root = "\\\\" + server + "\\C\\";
        EXPECT_TRUE(m_drive.WriteFile(root + "POS\\Brindlemoor_Sales_Recap.csv",
                                      "ITEM,PLU,DESC,SOLD,UNITS,\r\nBurger,00101,Burger,0,1,\r\n"
                                      "Fries,00202,Fries,0,2,\r\n,,,,,\r\n"));
        EXPECT_TRUE(m_drive.WriteFile(root + "POS\\WS_Recipes.csv",
                                      "InvN,PLU,Qty,Threshold=10%,\r\n4711,00101,1,\r\n"
                                      "4712,00202,0.25,\r\n"));
        EXPECT_TRUE(m_drive.WriteFile(
            root + "Store\\WS\\WS" + number.substr(0, 4) + "09.csv",
            "Item,Mon,Tue,Wed,Thu,Fri,Sat,Sun,Mdse,Crdts,Mon,Tue,Wed,Thu,Fri,Sat,Sun,Lost,In/Out,"
            "QOH,InvN,Store,Date,Count,\r\n"
            "Buns,12,,,,,,,12,,,3,,,,,,3,,40,4711," +
                number +
                ",20260223,0,\r\n"
                "Potatoes,,,,,,,,0,,,,,,,,,0,-2,7,4712," +
                number + ",20260223,1,\r\n"));
        return ChainStore{number, server, server};
    }

    TempDrive m_drive;
    std::string m_target;
    std::unique_ptr<Database> m_db;
    std::int64_t m_clockNs = 0;  // 0: a minute after now
};

TEST_P(ChainSyncTest, LoadsEachDatesSalesPerPluAsTheRecapCountsThemAndTheStoresFiles) {
    ChainStore store = SmallStore("1234", "REG1");
    StoreSyncResult result = Sync(store);
    EXPECT_TRUE(result.complete) << StoreOutcomeLine(result);
    EXPECT_EQ(result.queueFilesRead, 3);
    EXPECT_EQ(result.otherFilesRead, 3);

    std::vector<DatePluSales> byDate;
    ASSERT_TRUE(SumSalesByDate(m_db.get(), {2026, 2, 1}, {2026, 3, 31}, &byDate).ok());
    std::vector<std::string> got;
    for (const DatePluSales& s : byDate) {
        got.push_back(s.store + " " + IsoDateText(s.date) + " " + s.plu + " " +
                      std::to_string(s.quantity));
    }
    // The voided line, the line of another type and the quantity 0 count nothing.
    EXPECT_EQ(got,
              (std::vector<std::string>{"1234 2026-02-27 00101 2", "1234 2026-02-27 00202 3",
                                        "1234 2026-02-28 00101 1", "1234 2026-03-01 00202 4"}));

    // The same sums from whole months, from edge days, and from both.
    struct Case {
        Date start, stop;
        std::int64_t burgers, fries;
    } const kCases[] = {
        {{2026, 2, 1}, {2026, 3, 31}, 3, 7},  {{2026, 2, 28}, {2026, 3, 1}, 1, 4},
        {{2026, 2, 27}, {2026, 2, 27}, 2, 3}, {{2026, 1, 15}, {2026, 3, 31}, 3, 7},
        {{2026, 3, 1}, {2026, 2, 1}, 0, 0},   {{2026, 2, 1}, {2026, 2, 27}, 2, 3},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(IsoDateText(c.start) + " to " + IsoDateText(c.stop));
        std::vector<PluSales> sums;
        ASSERT_TRUE(SumSalesByStore(m_db.get(), c.start, c.stop, &sums).ok());
        std::map<std::string, std::int64_t> byPlu;
        for (const PluSales& s : sums) {
            byPlu[s.plu] += s.quantity;
        }
        EXPECT_EQ(byPlu["00101"], c.burgers);
        EXPECT_EQ(byPlu["00202"], c.fries);
    }

    bool found = false;
    std::vector<RecapRowCells> rows;
    ASSERT_TRUE(ReadStoreDefinitions(m_db.get(), "1234", &rows, &found).ok());
    EXPECT_TRUE(found);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].cells[0], "Fries");
    EXPECT_EQ(rows[1].cells[4], "2");
    EXPECT_EQ(rows[2].cells[0], "");

    RecipeMap map;
    ASSERT_TRUE(ReadStoreRecipeMap(m_db.get(), "1234", &map, &found).ok());
    EXPECT_TRUE(found);
    EXPECT_EQ(map.thresholdHundredths, 1000);
    ASSERT_EQ(map.lines.size(), 2u);
    EXPECT_EQ(map.lines[1].plu, "00202");
    EXPECT_EQ(map.lines[1].quantity, 2500);

    std::vector<StoredSheet> sheets;
    ASSERT_TRUE(ReadStoreWeekSheets(m_db.get(), "1234", {2026, 2, 22}, &sheets).ok());
    ASSERT_EQ(sheets.size(), 1u);
    std::vector<SheetRow> fromFile;
    ASSERT_TRUE(ReadSheetFile("\\\\REG1\\C\\Store\\WS\\WS123409.csv", &fromFile));
    for (SheetRow& row : fromFile) {
        row.resize(kSheetColumnCount);
    }
    EXPECT_EQ(sheets[0].rows, fromFile);
    EXPECT_EQ(sheets[0].created, (Date{2026, 2, 23}));
}

TEST_P(ChainSyncTest, ASecondSyncReadsNothingAndChangesNothing) {
    ChainStore store = SmallStore("1234", "REG1");
    ASSERT_TRUE(Sync(store).complete);
    const std::vector<std::string> before = ChainTableListing(m_db.get(), true);
    StoreSyncResult again = Sync(store);
    EXPECT_TRUE(again.complete);
    EXPECT_EQ(again.queueFilesRead, 0);
    EXPECT_EQ(again.queueFilesUnchanged, 3);
    EXPECT_EQ(again.otherFilesRead, 0);
    EXPECT_EQ(again.bytesRead, 0u);
    std::vector<std::string> after = ChainTableListing(m_db.get(), true);
    // Only the stores row's time of the sync moves.
    auto withoutStores = [](std::vector<std::string> lines) {
        std::erase_if(lines, [](const std::string& line) { return line.starts_with("stores|"); });
        return lines;
    };
    EXPECT_EQ(withoutStores(after), withoutStores(before));
    EXPECT_EQ(ChainTableListing(m_db.get(), false), FreshListing({store}));
}

TEST_P(ChainSyncTest, FollowsChangedRacyRemovedAndNewFilesAsASyncFromNothingWould) {
    ChainStore store = SmallStore("1234", "REG1");
    const std::string racy = QueuePath("REG1", "QU02282026.QUE");
    // Recorded one second after its last write: within the timestamp's granularity.
    FileStatus status;
    ASSERT_TRUE(GetFileStatus(racy, &status));
    m_clockNs = status.modified + 1'000'000'000;
    ASSERT_TRUE(Sync(store).complete);
    m_clockNs = 0;

    // The racy file rewritten with the same size and the same time, as within one second.
    const auto time = fs::last_write_time(racy);
    WriteQueueFile("REG1", "QU02282026.QUE",
                   QueueRecord('1', '7', ' ', "00101") + QueueRecord('1', '1', ' ', "00303"));
    fs::last_write_time(racy, time);
    // Appended to, removed, new.
    WriteQueueFile("REG1", "QU03012026.QUE",
                   QueueRecord('1', '4', ' ', "00202") + QueueRecord('1', '0', ' ', "00202") +
                       QueueRecord('1', '9', ' ', "00101"));
    ASSERT_TRUE(fs::remove(QueuePath("REG1", "QU02272026.QUE")));
    WriteQueueFile("REG1", "QU03022026.QUE", QueueRecord('1', '5', ' ', "00404"));
    // A sheet kept aside, and the recipe map gone.
    ASSERT_TRUE(m_drive.WriteFile("\\\\REG1\\C\\Store\\WS\\WS123409-20260223.csv",
                                  m_drive.ReadFile("\\\\REG1\\C\\Store\\WS\\WS123409.csv")));
    ASSERT_TRUE(fs::remove(HostPath("\\\\REG1\\C\\POS\\WS_Recipes.csv")));

    StoreSyncResult result = Sync(store);
    EXPECT_TRUE(result.complete) << StoreOutcomeLine(result);
    EXPECT_EQ(result.queueFilesRead, 3);
    EXPECT_EQ(result.queueFilesRemoved, 1);
    // The definitions and the sheet were recorded within a second of their writing too; the
    // kept sheet is new.
    EXPECT_EQ(result.otherFilesRead, 3);
    EXPECT_EQ(result.otherFilesRemoved, 1);
    EXPECT_EQ(ChainTableListing(m_db.get(), false), FreshListing({store}));

    // Now recorded safely after its time, the racy file is trusted.
    StoreSyncResult settled = Sync(store);
    EXPECT_EQ(settled.queueFilesRead, 0);
    EXPECT_EQ(settled.queueFilesUnchanged, 3);
}

TEST_P(ChainSyncTest, ASyncStoppedAtAnyStatementIsCompletedByTheNextWithNothingDoubledOrLost) {
    ChainStore other = SmallStore("2001", "REG2");
    ChainStore store = SmallStore("1234", "REG1");
    // The store's files as a first sync saw them, and as they are when the next one runs: a
    // file to replace, one to remove and one that is new.
    auto writeFirst = [&] {
        WriteQueueFile("REG1", "QU02272026.QUE", QueueRecord('1', '2', ' ', "00101"));
        WriteQueueFile("REG1", "QU02282026.QUE",
                       QueueRecord('1', '1', ' ', "00101") + QueueRecord('2', '5', ' ', "00101"));
        fs::remove(QueuePath("REG1", "QU03022026.QUE"));
    };
    auto writeNext = [&] {
        WriteQueueFile("REG1", "QU02282026.QUE", QueueRecord('1', '6', ' ', "00101"));
        fs::remove(QueuePath("REG1", "QU02272026.QUE"));
        WriteQueueFile("REG1", "QU03022026.QUE", QueueRecord('1', '5', ' ', "00404"));
    };
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE("failing call " + std::to_string(failAt));
        std::unique_ptr<Database> database = Open(NewTarget());
        ASSERT_NE(database, nullptr);
        writeFirst();
        ASSERT_TRUE(Sync(other, database.get()).complete);
        ASSERT_TRUE(Sync(store, database.get()).complete);
        writeNext();
        const std::vector<std::string> expected = FreshListing({other, store});

        FailingDatabase failing(database.get(), failAt);
        StoreSyncResult stopped = Sync(store, &failing);
        if (!failing.Failed()) {
            // Every call of a sync has failed once.
            EXPECT_TRUE(stopped.complete);
            EXPECT_EQ(ChainTableListing(database.get(), false), expected);
            EXPECT_GT(failAt, 10);
            break;
        }
        // A failure within a group of files is retried file by file, so the sync may have
        // completed all the same; if not, the next one does.
        StoreSyncResult resumed = Sync(store, database.get());
        EXPECT_TRUE(resumed.complete) << StoreOutcomeLine(resumed);
        EXPECT_EQ(ChainTableListing(database.get(), false), expected);
        if (testing::Test::HasFailure()) {
            break;
        }
    }
}

// tolvane-cli's environment for stores under this test's UNC root.
std::vector<EnvChange> CliEnvironment(const TempDrive& drive) {
    return {{"TOLVANE_UNC_ROOT", drive.Unc()}, {"TOLVANE_DRIVE_C", drive.DriveC()}};
}

TEST_P(ChainSyncTest, TheCommandNamesAndSkipsAStoreItCannotReachAndTellsEachOutcome) {
    SmallStore("1234", "REG1");
    // Written an hour ago: the program's own clock finds them safely older than its sync.
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& entry : fs::recursive_directory_iterator(m_drive.Unc())) {
        if (entry.is_regular_file()) {
            fs::last_write_time(entry.path(), hourAgo);
        }
    }
    ASSERT_TRUE(m_drive.WriteFile(m_drive.HostFile("stores.csv"),
                                  "Store,PosServer,BackOffice,\r\n1234,REG1,\\\\REG1\\C\\POS,\r\n"
                                  "1300,REG9,REG9,\r\n,REG3,REG3,\r\n"));
    ProgramRun run = RunProgram(
        CliPath(), {"chain", "sync", "--stores", m_drive.HostFile("stores.csv"), "--db", m_target},
        CliEnvironment(m_drive));
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err, "tolvane-cli chain: " + m_drive.HostFile("stores.csv") +
                           ": line 4: no store number; the line is left out\n");
    EXPECT_EQ(run.out,
              "store 1234: synced: 3 queue files read (0.0 MB), 0 unchanged, 0 removed; 3 other "
              "files read, 0 removed\n"
              "store 1300: not reached: \\\\REG9\\C\\BDrive cannot be reached; skipped\n");

    std::vector<ChainStoreRecord> stores;
    ASSERT_TRUE(ReadChainStores(m_db.get(), &stores).ok());
    ASSERT_EQ(stores.size(), 2u);
    EXPECT_TRUE(stores[0].complete);
    EXPECT_FALSE(stores[1].complete);
    EXPECT_EQ(stores[1].outcome,
              "store 1300: not reached: \\\\REG9\\C\\BDrive cannot be reached; skipped");

    // With every store reached and nothing new, the exit status says all were synced.
    ASSERT_TRUE(m_drive.WriteFile(m_drive.HostFile("one.csv"), "1234,REG1,REG1,\r\n"));
    ProgramRun again = RunProgram(
        CliPath(), {"chain", "sync", "--stores", m_drive.HostFile("one.csv"), "--db", m_target},
        CliEnvironment(m_drive));
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out,
              "store 1234: synced: 0 queue files read (0.0 MB), 3 unchanged, 0 removed; 0 other "
              "files read, 0 removed\n");
}

// A demo store's year on its POS server's share, with a stores file naming it.
class ChainDemoTest : public ChainSyncTest {
  protected:
    void WriteDemoStore(const std::string& server, const std::string& seed, int days) {
        ProgramRun demo = RunProgram(
            DemoPath(), {m_drive.Unc() + kHostSeparator + server + kHostSeparator + "C", "--today",
                         "2026-03-15", "--days", std::to_string(days), "--seed", seed});
        ASSERT_EQ(demo.exitCode, 0) << demo.err;
    }
};

TEST_P(ChainDemoTest, ASyncKilledAtAnyMomentIsCompletedByTheNextWithNothingDoubledOrLost) {
    WriteDemoStore("REG1", "3", 90);
    WriteDemoStore("REG2", "4", 90);
    ASSERT_TRUE(m_drive.WriteFile(m_drive.HostFile("stores.csv"),
                                  "Store,PosServer,BackOffice,\r\n1234,REG1,REG1,\r\n"
                                  "1235,REG2,REG2,\r\n"));
    std::vector<std::string> arguments = {
        "chain", "sync", "--stores", m_drive.HostFile("stores.csv"), "--db", m_target};
    const std::vector<std::string> expected =
        FreshListing({ChainStore{"1234", "REG1", "REG1"}, ChainStore{"1235", "REG2", "REG2"}});
    ASSERT_FALSE(expected.empty());
    // Killed (SIGKILL on POSIX) ever later into its work; whenever that came, the next run
    // completes it. Where each kill falls depends on the machine; what follows does not.
    int killed = 0;
    for (int afterMs : {20, 60, 150, 300, 600}) {
        SCOPED_TRACE("killed after " + std::to_string(afterMs) + " ms");
        killed += RunProgram(CliPath(), arguments, CliEnvironment(m_drive), afterMs).timedOut;
        ProgramRun completed = RunProgram(CliPath(), arguments, CliEnvironment(m_drive));
        EXPECT_EQ(completed.exitCode, 0) << completed.out << completed.err;
        std::unique_ptr<Database> database = Open(m_target);
        ASSERT_NE(database, nullptr);
        EXPECT_EQ(ChainTableListing(database.get(), false), expected);
        database.reset();
        // The next round starts from nothing again.
        m_target = NewTarget();
        arguments[5] = m_target;
    }
    RecordProperty("syncs killed", killed);
}

TEST_P(ChainDemoTest, TwoSyncsAtOnceOfDifferentStoresDoNotDisturbEachOther) {
    WriteDemoStore("REG1", "5", 60);
    WriteDemoStore("REG2", "6", 60);
    WriteDemoStore("REG3", "7", 60);
    ASSERT_TRUE(
        m_drive.WriteFile(m_drive.HostFile("a.csv"), "1234,REG1,REG1,\r\n1236,REG3,REG3,\r\n"));
    ASSERT_TRUE(m_drive.WriteFile(m_drive.HostFile("b.csv"), "1235,REG2,REG2,\r\n"));
    auto sync = [&](const std::string& list) {
        return RunProgram(CliPath(),
                          {"chain", "sync", "--stores", m_drive.HostFile(list), "--db", m_target},
                          CliEnvironment(m_drive));
    };
    // On a database that has no tables yet: both make them.
    auto first = std::async(std::launch::async, sync, std::string("a.csv"));
    auto second = std::async(std::launch::async, sync, std::string("b.csv"));
    ProgramRun a = first.get();
    ProgramRun b = second.get();
    EXPECT_EQ(a.exitCode, 0) << a.out << a.err;
    EXPECT_EQ(b.exitCode, 0) << b.out << b.err;
    EXPECT_EQ(ChainTableListing(m_db.get(), false),
              FreshListing({ChainStore{"1234", "REG1", "REG1"}, ChainStore{"1235", "REG2", "REG2"},
                            ChainStore{"1236", "REG3", "REG3"}}));
}

TEST_P(ChainDemoTest, AStoresYearSumsToWhatTheRecapCountsAndItsFilesReadBackAsTheStoreReadsThem) {
    WriteDemoStore("REG1", "8", 120);
    ChainStore store{"1234", "REG1", "REG1"};
    ASSERT_TRUE(Sync(store).complete);

    // The store's own recap, reading the files, over ranges of whole months and part months.
    ScopedEnv driveC("TOLVANE_DRIVE_C",
                     m_drive.Unc() + kHostSeparator + "REG1" + kHostSeparator + "C");
    std::vector<RecapRowCells> recapRows;
    ASSERT_TRUE(LoadRecapRows(&recapRows));
    std::vector<RecapRowCells> chainRows;
    bool found = false;
    ASSERT_TRUE(ReadStoreDefinitions(m_db.get(), "1234", &chainRows, &found).ok());
    ASSERT_EQ(chainRows.size(), recapRows.size());
    for (std::size_t r = 0; r < recapRows.size(); ++r) {
        EXPECT_EQ(chainRows[r].cells, recapRows[r].cells);
    }
    std::vector<std::string_view> plus;
    for (const RecapRowCells& row : recapRows) {
        plus.push_back(row.cells[kRecapColumnPlu]);
    }
    for (auto [start, stop] : {std::pair<Date, Date>{{2025, 11, 16}, {2026, 3, 15}},
                               {{2026, 1, 1}, {2026, 2, 28}},
                               {{2025, 12, 20}, {2026, 1, 10}}}) {
        SCOPED_TRACE(IsoDateText(start) + " to " + IsoDateText(stop));
        RangeQueueFiles files =
            ListQueueFilesOfRange("C:\\BDrive\\", QueueFileName(start), QueueFileName(stop));
        RangeScan scan;
        scan.Run("C:\\BDrive\\", files.names, plus);
        std::vector<PluSales> sums;
        ASSERT_TRUE(SumSalesByStore(m_db.get(), start, stop, &sums).ok());
        std::map<std::string, std::int64_t, std::less<>> byPlu;
        for (const PluSales& s : sums) {
            byPlu[s.plu] += s.quantity;
        }
        for (std::size_t row = 0; row < plus.size(); ++row) {
            auto it = byPlu.find(plus[row]);
            EXPECT_EQ(it == byPlu.end() ? 0 : it->second, scan.SoldQuantity(static_cast<int>(row)))
                << "PLU " << plus[row];
        }
    }

    // The week sheets as the usage view finds them on the share.
    std::vector<StoredSheet> sheets;
    const Date sunday = WeekSunday({2026, 3, 15});
    ASSERT_TRUE(ReadStoreWeekSheets(m_db.get(), "1234", sunday, &sheets).ok());
    std::vector<std::string> files = FindWeekSheetFiles("1234", sunday);
    ASSERT_EQ(sheets.size(), files.size());
    ASSERT_FALSE(sheets.empty());
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        std::vector<SheetRow> rows;
        ASSERT_TRUE(ReadSheetFile(files[s], &rows));
        for (SheetRow& row : rows) {
            row.resize(kSheetColumnCount);
        }
        EXPECT_EQ(sheets[s].rows, rows);
    }
}

std::string EngineName(const testing::TestParamInfo<ChainEngine>& info) {
    return ChainEngineName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Engines, ChainSyncTest, testing::ValuesIn(ChainEnginesUnderTest()),
                         EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, ChainDemoTest, testing::ValuesIn(ChainEnginesUnderTest()),
                         EngineName);

}  // namespace
}  // namespace tolvane
