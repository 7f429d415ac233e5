// The chain's recap and variance, on SQLite and on a private PostgreSQL server, against each
// store's own tolvane-cli recap and usage run on the store's files: the chain's cells are the
// stores' cells added up, column by column, and what a store lacks is told under its number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "chain/chain_reports.h"
#include "host/paths.h"
#include "support/built_tools.h"
#include "support/chain_fixture.h"
#include "support/program_run.h"
#include "support/temp_drive.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

using Table = std::vector<std::vector<std::string>>;

// The lines of a CSV text (CRLF or LF) split at commas, the comma that ends each line dropped.
Table ParseCsv(const std::string& text) {
    Table table;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty() && line.back() == ',') {
            line.pop_back();
        }
        std::vector<std::string>& row = table.emplace_back();
        std::size_t at = 0;
        while (true) {
            std::size_t comma = line.find(',', at);
            row.push_back(line.substr(at, comma == std::string::npos ? comma : comma - at));
            if (comma == std::string::npos) {
                break;
            }
            at = comma + 1;
        }
    }
    return table;
}

// The lines of a program's standard error that begin with `prefix`, without it.
std::vector<std::string> LinesAfter(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) == 0) {
            lines.push_back(line.substr(prefix.size()));
        }
    }
    return lines;
}

// The column of a title; a date column is known by its date, whatever follows it.
int ColumnOf(const std::vector<std::string>& titles, const std::string& title) {
    for (std::size_t c = 0; c < titles.size(); ++c) {
        if (titles[c] == title || (title.size() == 10 && titles[c].rfind(title, 0) == 0 &&
                                   title[4] == '-' && title[7] == '-')) {
            return static_cast<int>(c);
        }
    }
    return -1;
}

struct DemoStore {
    std::string number;
    std::string server;
    int days;
};

class ChainReportsTest : public testing::TestWithParam<ChainEngine> {
  protected:
    void SetUp() override {
        std::string why;
        // A file of no drive, which on Windows must lie in the test's drive C: (TempDrive): a
        // Windows path of the temporary folder would be taken for one of that drive.
        const std::string directory = fs::path(m_drive.HostFile("x")).parent_path().string();
        m_target = NewChainTarget(GetParam(), directory, &why);
        ASSERT_FALSE(m_target.empty()) << why;
        // Random demo stores; the seed is told, so that a failure can be made again.
        const char* given = std::getenv("TOLVANE_CHAIN_TEST_SEED");
        m_seed = given ? std::strtoull(given, nullptr, 10) : std::random_device()();
        m_random.seed(m_seed);
    }

    std::vector<EnvChange> Environment() const {
        return {{"TOLVANE_UNC_ROOT", m_drive.Unc()}, {"TOLVANE_DRIVE_C", m_drive.DriveC()}};
    }
    std::string StoreDriveC(const DemoStore& store) const {
        return m_drive.Unc() + kHostSeparator + store.server + kHostSeparator + "C";
    }

    // Writes a demo store whose last queue file is of 2026-03-15, `days` of them, of a seed of
    // this run. Its work sheets are renamed for its number, as the store's own would be named.
    void WriteDemoStore(const DemoStore& store) {
        const std::string seed = std::to_string(m_random() % 100000);
        SCOPED_TRACE("store " + store.number + " seed " + seed);
        ProgramRun demo =
            RunProgram(DemoPath(), {StoreDriveC(store), "--today", "2026-03-15", "--days",
                                    std::to_string(store.days), "--seed", seed});
        ASSERT_EQ(demo.exitCode, 0) << demo.err;
        const fs::path sheets = fs::path(StoreDriveC(store)) / "Store" / "WS";
        for (const auto& entry : fs::directory_iterator(sheets)) {
            std::string name = entry.path().filename().string();
            if (name.rfind("WS1234", 0) == 0 && store.number != "1234") {
                fs::rename(entry.path(),
                           sheets / ("WS" + store.number.substr(0, 4) + name.substr(6)));
            }
        }
    }

    void Sync(const std::vector<DemoStore>& stores, const std::string& extraLines = {}) {
        std::string file = "Store,PosServer,BackOffice,\r\n";
        for (const DemoStore& store : stores) {
            file += store.number + "," + store.server + "," + store.server + ",\r\n";
        }
        ASSERT_TRUE(m_drive.WriteFile(m_drive.HostFile("stores.csv"), file + extraLines));
        ProgramRun sync = RunProgram(
            CliPath(),
            {"chain", "sync", "--stores", m_drive.HostFile("stores.csv"), "--db", m_target},
            Environment());
        ASSERT_TRUE(sync.started);
        ASSERT_NE(sync.out.find("store " + stores.front().number + ": synced"), std::string::npos)
            << sync.out << sync.err;
    }

    ProgramRun Chain(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), "chain");
        arguments.insert(arguments.end(), {"--db", m_target});
        return RunProgram(CliPath(), arguments, Environment());
    }

    // The store's own tolvane-cli command on its own drive C:.
    ProgramRun Store(const DemoStore& store, const std::vector<std::string>& arguments) const {
        return RunProgram(
            CliPath(), arguments,
            {{"TOLVANE_UNC_ROOT", m_drive.Unc()}, {"TOLVANE_DRIVE_C", StoreDriveC(store)}});
    }

    TempDrive m_drive;
    std::string m_target;
    std::uint64_t m_seed = 0;
    std::mt19937_64 m_random;
};

// Checks a chain recap against the stores' own recaps of the same options: key columns as the
// first store's, each figure the sum of the stores' cells (empty when every store's is),
// each by-store column the store's own Sold cell.
void ExpectSumOfStores(const Table& chain, const std::vector<Table>& stores,
                       const std::vector<std::string>& numbers, bool byStore) {
    ASSERT_FALSE(chain.empty());
    const std::vector<std::string>& titles = chain[0];
    for (const Table& store : stores) {
        ASSERT_EQ(store.size(), chain.size()) << "the demo stores share their definitions";
    }
    for (std::size_t c = 0; c < titles.size(); ++c) {
        const std::string& title = titles[c];
        SCOPED_TRACE("column " + title);
        auto storeColumn = std::find(numbers.begin(), numbers.end(), title);
        for (std::size_t r = 1; r < chain.size(); ++r) {
            const std::string& cell = chain[r][c];
            if (storeColumn != numbers.end()) {
                ASSERT_TRUE(byStore);
                const Table& store = stores[storeColumn - numbers.begin()];
                EXPECT_EQ(cell, store[r][ColumnOf(store[0], "Sold")]) << "row " << r;
                continue;
            }
            // A date column is known by its date: a store's title may add " no file".
            const std::string key = title.size() >= 10 && title[4] == '-' && title[7] == '-'
                                        ? title.substr(0, 10)
                                        : title;
            const int column = ColumnOf(stores[0][0], key);
            ASSERT_GE(column, 0) << "no store column of that title";
            if (c < 3 || title == "Units") {
                EXPECT_EQ(cell, stores[0][r][column]) << "row " << r;
                continue;
            }
            long long sum = 0;
            bool any = false;
            for (const Table& store : stores) {
                const std::string& part = store[r][ColumnOf(store[0], key)];
                if (!part.empty()) {
                    sum += std::stoll(part);
                    any = true;
                }
            }
            EXPECT_EQ(cell, any ? std::to_string(sum) : std::string()) << "row " << r;
        }
    }
}

TEST_P(ChainReportsTest, TheRecapIsEachStoresOwnRecapAddedUpColumnByColumn) {
    SCOPED_TRACE("TOLVANE_CHAIN_TEST_SEED=" + std::to_string(m_seed));
    // Stores with years of different length: the range's first weeks lack the newer stores'.
    const std::vector<DemoStore> stores = {
        {"1234", "REG1", 70}, {"1301", "REG2", 45}, {"1302", "REG3", 60}};
    for (const DemoStore& store : stores) {
        WriteDemoStore(store);
    }
    Sync(stores);
    std::vector<std::string> numbers;
    for (const DemoStore& store : stores) {
        numbers.push_back(store.number);
    }
    struct Case {
        std::string start;
        std::string stop;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"2026-01-20", "2026-03-20", {}},
        {"2026-02-01", "2026-02-28", {"--by-store"}},
        {"2026-01-25", "2026-03-03", {"--days", "--by-store"}},
        {"2026-02-15", "2026-03-15", {"--compare", "previous"}},
        {"2026-03-01", "2026-03-15", {"--compare", "year", "--days"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"recap", c.start, c.stop};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        std::string trace = c.start + " " + c.stop;
        for (const std::string& option : c.options) {
            trace += " " + option;
        }
        SCOPED_TRACE(trace);
        ProgramRun chain = Chain(arguments);
        ASSERT_EQ(chain.exitCode, 0) << chain.err;
        std::vector<Table> own;
        std::vector<std::string> expectedNotes;
        std::vector<std::string> storeArguments = {"recap", c.start, c.stop, "--output", "-"};
        for (const std::string& option : c.options) {
            if (option != "--by-store") {
                storeArguments.push_back(option);
            }
        }
        for (const DemoStore& store : stores) {
            ProgramRun run = Store(store, storeArguments);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            own.push_back(ParseCsv(run.out));
            // The store's notes, each told in the chain's under the store's number (the dates
            // compared with once, for all).
            for (const std::string& note : LinesAfter(run.err, "tolvane-cli recap: ")) {
                if (note.rfind("Compared with", 0) == 0) {
                    if (store.number == stores.front().number) {
                        expectedNotes.push_back(note);
                    }
                    continue;
                }
                expectedNotes.push_back("Store " + store.number + ": " + note);
            }
        }
        const std::vector<std::string> told = LinesAfter(chain.err, "tolvane-cli chain recap: ");
        std::vector<std::string> sortedTold = told;
        std::sort(sortedTold.begin(), sortedTold.end());
        std::sort(expectedNotes.begin(), expectedNotes.end());
        EXPECT_EQ(sortedTold, expectedNotes);
        const Table table = ParseCsv(chain.out);
        ExpectSumOfStores(
            table, own, numbers,
            std::find(c.options.begin(), c.options.end(), "--by-store") != c.options.end());
        if (testing::Test::HasFatalFailure()) {
            return;
        }
        std::vector<std::string> head(table[0].begin(), table[0].begin() + 6);
        EXPECT_EQ(head, (std::vector<std::string>{"Product", "PLU", "Description", "Sold", "Units",
                                                  "TlUnitsSold"}));
    }
    // The year before has no queue file of any store: the comparison shows no figure, never 0.
    ProgramRun year = Chain({"recap", "2026-03-01", "2026-03-15", "--compare", "year"});
    const Table table = ParseCsv(year.out);
    ASSERT_GT(table.size(), 1u);
    const int prev = ColumnOf(table[0], "PrevSold");
    const int change = ColumnOf(table[0], "Change");
    ASSERT_GE(prev, 0);
    for (std::size_t r = 1; r < table.size(); ++r) {
        EXPECT_EQ(table[r][prev], "") << r;
        EXPECT_EQ(table[r][change], "") << r;
    }
}

TEST_P(ChainReportsTest, AStoresOwnRowsAndDescriptionsAndWhatItLacksAreTold) {
    SCOPED_TRACE("TOLVANE_CHAIN_TEST_SEED=" + std::to_string(m_seed));
    const std::vector<DemoStore> stores = {{"1234", "REG1", 30}, {"1301", "REG2", 30}};
    for (const DemoStore& store : stores) {
        WriteDemoStore(store);
    }
    // The second store calls one item otherwise, and sells one the first does not define,
    // in the middle of a group.
    const std::string definitions = "\\\\REG2\\C\\POS\\Brindlemoor_Sales_Recap.csv";
    std::string text = m_drive.ReadFile(definitions);
    ASSERT_NE(text.find(",Classic Burger,"), std::string::npos);
    text.replace(text.find(",Classic Burger,"), 16, ",Big Classic,");
    const std::size_t second = text.find("\r\n", text.find("01002")) + 2;
    text.insert(second, "Burger,09999,House Special,0,1,\r\n");
    ASSERT_TRUE(m_drive.WriteFile(definitions, text));
    // A queue file of the second store sells it.
    std::string line(128, ' ');
    line[8] = '1';
    line[28] = '4';
    line.replace(30, 5, "09999");
    ASSERT_TRUE(
        m_drive.WriteFile("\\\\REG2\\C\\BDrive\\QU03102026.QUE",
                          m_drive.ReadFile("\\\\REG2\\C\\BDrive\\QU03102026.QUE") + line + "\r\n"));
    // And a store that the head office cannot reach.
    Sync(stores, "1399,REG9,REG9,\r\n");

    ProgramRun chain = Chain({"recap", "2026-03-01", "2026-03-15", "--by-store"});
    ASSERT_EQ(chain.exitCode, 0) << chain.err;
    const Table table = ParseCsv(chain.out);
    ASSERT_GT(table.size(), 4u);
    EXPECT_EQ(table[0], (std::vector<std::string>{"Product", "PLU", "Description", "Sold", "Units",
                                                  "TlUnitsSold", "1234", "1301", "1399"}));
    EXPECT_EQ(table[1][2], "Classic Burger") << "the first store's description";
    // The new row follows the row before it in the store's own definitions.
    ASSERT_EQ(table[2][1], "01002");
    EXPECT_EQ(
        (std::vector<std::string>(table[3].begin(), table[3].begin() + 9)),
        (std::vector<std::string>{"Burger", "09999", "House Special", "4", "1", "4", "", "4", ""}));
    // Each subtotal closes its group as the store's recap closes it, the new row included.
    long long group = 0;
    int subtotals = 0;
    for (std::size_t r = 1; r < table.size(); ++r) {
        if (table[r][0].empty()) {
            EXPECT_EQ(table[r][5], std::to_string(group)) << table[r][2];
            group = 0;
            ++subtotals;
        } else {
            group += std::stoll(table[r][5]);
        }
    }
    EXPECT_GT(subtotals, 1);
    const std::vector<std::string> told = LinesAfter(chain.err, "tolvane-cli chain recap: ");
    auto has = [&](const std::string& note) {
        return std::find(told.begin(), told.end(), note) != told.end();
    };
    EXPECT_TRUE(
        has("PLU 01001 is described differently: description \"Classic Burger\" in "
            "store 1234; description \"Big Classic\" in store 1301."))
        << chain.err;
    EXPECT_TRUE(has("Store 1399: no sales definitions in the database: its sales are in no row."))
        << chain.err;
    EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](const std::string& note) {
        return note.rfind(
                   "Store 1399: its last sync did not take every file (store 1399: not "
                   "reached",
                   0) == 0;
    })) << chain.err;

    // A list of stores takes those alone, the first giving the rows' order.
    ProgramRun listed =
        Chain({"recap", "2026-03-01", "2026-03-15", "--stores", "1301,1234", "--by-store"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    const Table second_first = ParseCsv(listed.out);
    EXPECT_EQ(second_first[0].back(), "1234");
    EXPECT_EQ(second_first[1][2], "Big Classic");
    EXPECT_EQ(second_first[3][1], "09999");
    ProgramRun unknown = Chain({"recap", "2026-03-01", "2026-03-15", "--stores", "1234,77"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("store 77 is not in the database"), std::string::npos)
        << unknown.err;
}

TEST_P(ChainReportsTest, TheVarianceIsEachStoresOwnUsageViewLargestFirst) {
    SCOPED_TRACE("TOLVANE_CHAIN_TEST_SEED=" + std::to_string(m_seed));
    const std::vector<DemoStore> stores = {{"1234", "REG1", 40}, {"1301", "REG2", 40}};
    for (const DemoStore& store : stores) {
        WriteDemoStore(store);
    }
    // The second store keeps a copy of each sheet aside under a dated name, as a sheet saved
    // twice in one week is kept: its weeks are then two sheets each, merged.
    const fs::path sheets = fs::path(StoreDriveC(stores[1])) / "Store" / "WS";
    for (const auto& entry : fs::directory_iterator(sheets)) {
        fs::path copy = entry.path();
        copy.replace_filename(entry.path().stem().string() + "-20260316.csv");
        fs::copy_file(entry.path(), copy);
    }
    Sync(stores);
    // The demo's sheets are those of the week of its last day and of the week before.
    ProgramRun chain = Chain({"variance", "--week", "2026-03-17"});
    ASSERT_EQ(chain.exitCode, 0) << chain.err;
    const Table table = ParseCsv(chain.out);
    ASSERT_GT(table.size(), 1u);
    std::vector<std::string> titles = {"Store", "Check"};
    std::size_t rowsOfStores = 0;
    std::vector<std::string> told = LinesAfter(chain.err, "tolvane-cli chain variance: ");
    for (const DemoStore& store : stores) {
        SCOPED_TRACE("store " + store.number);
        ProgramRun own = Store(store, {"usage", "--date", "2026-03-17", "--store", store.number});
        ASSERT_EQ(own.exitCode, 0) << own.err;
        Table usage = ParseCsv(own.out);
        ASSERT_GT(usage.size(), 1u);
        if (store.number == stores.front().number) {
            titles.insert(titles.end(), usage[0].begin(), usage[0].end());
            EXPECT_EQ(table[0], titles);
        }
        // The store's items beyond its threshold, as its own report tells them.
        std::set<std::string> flagged;
        for (const std::string& note : LinesAfter(own.err, "tolvane-cli usage: ")) {
            std::size_t beyond = note.find(") is beyond the ");
            if (beyond != std::string::npos) {
                flagged.insert(note.substr(0, beyond + 1));
            } else if (note.find("No queue file for") == 0) {
                EXPECT_NE(
                    std::find(told.begin(), told.end(), "Store " + store.number + ": " + note),
                    told.end())
                    << note;
            }
        }
        std::multiset<std::vector<std::string>> expected(usage.begin() + 1, usage.end());
        std::multiset<std::vector<std::string>> got;
        for (std::size_t r = 1; r < table.size(); ++r) {
            if (table[r][0] != store.number) {
                continue;
            }
            std::vector<std::string> cells(table[r].begin() + 2, table[r].end());
            const bool beyond = flagged.contains(cells[0] + " (" + cells[1] + ")");
            EXPECT_EQ(table[r][1], beyond ? "CHECK" : "") << cells[0];
            got.insert(cells);
        }
        EXPECT_EQ(got, expected);
        rowsOfStores += got.size();
    }
    EXPECT_EQ(rowsOfStores, table.size() - 1);
    EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](const std::string& note) {
        return note.rfind("Store 1301: Also counted: WS1301", 0) == 0;
    })) << chain.err;
    // Largest variance first, either way; items without one after them.
    const int variance = ColumnOf(table[0], "Variance");
    ASSERT_GE(variance, 0);
    double last = 1e300;
    bool blank = false;
    for (std::size_t r = 1; r < table.size(); ++r) {
        const std::string& cell = table[r][variance];
        if (cell.empty()) {
            blank = true;
            continue;
        }
        EXPECT_FALSE(blank) << "row " << r << " has a variance after one without";
        const double size = std::abs(std::stod(cell));
        EXPECT_LE(size, last) << "row " << r;
        last = size;
    }
}

TEST_P(ChainReportsTest, BothReportsPrintThroughTheReportPrinter) {
    const std::string tabulo =
        std::string(TOLVANE_BINARY_DIR) + "/tools/tabulo/tabulo" + kProgramSuffix;
    if (!fs::exists(tabulo)) {
        GTEST_SKIP() << "the report printer is built with Qt, which this build lacks";
    }
    const std::vector<DemoStore> stores = {{"1234", "REG1", 20}};
    WriteDemoStore(stores[0]);
    Sync(stores);
    std::vector<EnvChange> env = Environment();
    env.push_back({"PATH", fs::path(tabulo).parent_path().string() + ":" +
                               std::string(std::getenv("PATH") ? std::getenv("PATH") : "")});
    env.push_back({"QT_QPA_PLATFORM", "offscreen"});
    // The printed copy's file is made in the temporary directory and removed after.
    const fs::path temporary = fs::path(m_drive.Root()) / "tmp";
    fs::create_directories(temporary);
    env.push_back({"TMPDIR", temporary.string()});
    for (const std::vector<std::string>& report :
         {std::vector<std::string>{"recap", "2026-03-01", "2026-03-15", "--compare", "previous"},
          std::vector<std::string>{"variance", "--week", "2026-03-15"}}) {
        SCOPED_TRACE(report[0]);
        const std::string pdf = m_drive.HostFile(report[0] + ".pdf");
        std::vector<std::string> arguments = {"chain"};
        arguments.insert(arguments.end(), report.begin(), report.end());
        arguments.insert(arguments.end(), {"--db", m_target, "--pdf", pdf});
        ProgramRun run = RunProgram(CliPath(), arguments, env);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::ifstream in(pdf, std::ios::binary);
        std::string head(5, '\0');
        in.read(head.data(), 5);
        EXPECT_EQ(head, "%PDF-");
        EXPECT_EQ(run.out, "") << "a printed report is not written to standard output";
        for (const auto& entry : fs::directory_iterator(temporary)) {
            // The report printer (Qt) may leave its runtime directory there.
            EXPECT_EQ(entry.path().filename().string().rfind("tolvane-chain-", 0),
                      std::string::npos)
                << entry.path();
        }
    }
}

TEST_P(ChainReportsTest, AReportNeverMakesADatabaseOfItsOwn) {
    // A mistyped SQLite path is told, and no empty database is left there.
    const std::string missing = m_drive.HostFile("no-such.db");
    for (const std::vector<std::string>& report :
         {std::vector<std::string>{"chain", "recap", "2026-03-01", "2026-03-15", "--db", missing},
          std::vector<std::string>{"chain", "variance", "--week", "2026-03-15", "--db", missing}}) {
        ProgramRun run = RunProgram(CliPath(), report, Environment());
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_NE(run.err.find("there is no head office database"), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(missing));
    }
    // A database without the chain's tables (this test's new one, on either engine) is no
    // chain without sales.
    std::unique_ptr<Database> empty;
    ASSERT_TRUE(OpenDatabase(m_target, &empty).ok());
    empty.reset();
    ProgramRun run = Chain({"recap", "2026-03-01", "2026-03-15"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("holds no head office tables"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

TEST(ChainStoreListTest, AListIsNumbersApartByCommas) {
    struct Case {
        std::string text;
        bool ok;
        std::vector<std::string> stores;
    };
    const Case cases[] = {
        {"12", true, {"12"}},   {"12, 7 ,30", true, {"12", "7", "30"}},
        {"12,,7", false, {}},   {"", false, {}},
        {"12,7,12", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> stores;
        std::string error;
        EXPECT_EQ(ParseStoreList(c.text, &stores, &error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(stores, c.stores) << c.text;
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

std::string EngineName(const testing::TestParamInfo<ChainEngine>& info) {
    return ChainEngineName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Engines, ChainReportsTest, testing::ValuesIn(ChainEnginesUnderTest()),
                         EngineName);

}  // namespace
}  // namespace tolvane
