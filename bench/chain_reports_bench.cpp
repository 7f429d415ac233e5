// How fast the chain's reports come out of the head office database, on PostgreSQL and on
// SQLite: a chain of `stores` stores with `days` days of sales of `plus` PLUs each (one queue
// file a day), their definitions, two weeks of work sheets and a recipe map each, loaded
// straight into the tables with the sync's own multi-row inserts (a store's year one
// transaction), then:
//   (a) the chain's recap of the whole year (every store, every PLU);
//   (b) the same with a Sold column per store;
//   (c) the year compared with the previous period (a second year of sums, all empty);
//   (d) a month with a column per date, read from the daily sales;
//   (e) the chain's variance of one week (every store's sheets, recipe map and week's sales).
// Each report is made three times, after one run to warm the caches; the best is quoted.
// PostgreSQL is a private server of its own, started and removed here.
// Usage: chain_reports_bench [stores [days [plus]]]   (default 200 365 150)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "chain/chain_reports.h"
#include "chain/chain_schema.h"
#include "chain/database.h"
#include "recap/queue_line.h"
#include "support/postgres_server.h"
#include "worksheet/sheet_table.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

double Seconds(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Check(const Status& status, const char* what) {
    if (!status.ok()) {
        std::fprintf(stderr, "chain_reports_bench: %s: %s\n", what, status.reason().c_str());
        std::exit(1);
    }
}

// A small hash: the same numbers give the same sales on every run.
std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    return x ^ (x >> 33);
}

std::string Plu(int item) {
    char text[16];
    std::snprintf(text, sizeof text, "%05d", (1001 + item) % 100000);
    return text;
}

constexpr int kGroupSize = 15;
constexpr int kSheetItems = 40;
const Date kFirstDay{2025, 1, 1};

struct Shape {
    int stores = 200;
    int days = 365;
    int plus = 150;
};

Status Insert(Database* db, std::string_view table, std::initializer_list<std::string_view> columns,
              const std::vector<SqlValue>& values) {
    const std::vector<std::string_view> names(columns);
    return InsertRows(db, table, names, values);
}

// One store's files and sales, in one transaction.
Status LoadStore(Database* db, const Shape& shape, int s, const Date& sunday) {
    const std::string store = std::to_string(1001 + s);
    Status status = db->Begin();
    std::vector<SqlValue> values;
    if (status.ok()) {
        values = {store,           std::string("POS") + store, std::string("BO") + store,
                  std::int64_t{0}, std::string("loaded"),      std::int64_t{1}};
        status = Insert(db, "stores",
                        {"store", "pos_server", "back_office", "synced_ns", "outcome", "complete"},
                        values);
    }
    // Definitions: groups of items, each closed by its subtotal row.
    values.clear();
    int line = 0;
    for (int item = 0; item < shape.plus; ++item) {
        values.insert(values.end(), {store, std::int64_t{line++}, std::string("Food"), Plu(item),
                                     "Item " + std::to_string(item), std::string("0"),
                                     std::to_string(1 + item % 3)});
        if (item % kGroupSize == kGroupSize - 1 || item + 1 == shape.plus) {
            values.insert(values.end(), {store, std::int64_t{line++}, std::string(), std::string(),
                                         "Group " + std::to_string(item / kGroupSize),
                                         std::string(), std::string()});
        }
    }
    if (status.ok()) {
        // The definitions file's stamp: a store has definitions when its file was read.
        std::vector<SqlValue> source = {store,
                                        std::string("definitions"),
                                        std::string("Brindlemoor_Sales_Recap.csv"),
                                        std::int64_t{10000},
                                        std::int64_t{0},
                                        std::int64_t{0}};
        status = Insert(db, "source_files",
                        {"store", "kind", "name", "size", "mtime_ns", "recorded_ns"}, source);
    }
    if (status.ok()) {
        status =
            Insert(db, "definitions",
                   {"store", "line", "product", "plu", "description", "sold", "units"}, values);
    }
    // A queue file a day, its sales per PLU, and the months' sums.
    std::vector<SqlValue> files;
    std::vector<SqlValue> sales;
    std::vector<SqlValue> months;
    std::vector<std::int64_t> monthSums(static_cast<std::size_t>(shape.plus), 0);
    const long long first = DaysFromCivil(kFirstDay);
    for (int d = 0; d < shape.days && status.ok(); ++d) {
        const Date date = CivilFromDays(first + d);
        const std::string name = QueueFileName(date);
        files.insert(files.end(), {store, name, DateNumber(date), std::int64_t{100000},
                                   std::int64_t{0}, std::int64_t{3000000000}});
        for (int item = 0; item < shape.plus; ++item) {
            std::int64_t quantity = 1 + static_cast<std::int64_t>(
                                            Mix((std::uint64_t(s) << 40) ^ (d << 12) ^ item) % 20);
            sales.insert(sales.end(), {store, DateNumber(date), name, Plu(item), quantity});
            monthSums[static_cast<std::size_t>(item)] += quantity;
        }
        const Date next = CivilFromDays(first + d + 1);
        if (next.month != date.month || d + 1 == shape.days) {
            for (int item = 0; item < shape.plus; ++item) {
                months.insert(months.end(), {store, MonthNumber(date), Plu(item),
                                             monthSums[static_cast<std::size_t>(item)]});
                monthSums[static_cast<std::size_t>(item)] = 0;
            }
        }
    }
    if (status.ok()) {
        status = Insert(db, "queue_files",
                        {"store", "name", "sale_date", "size", "mtime_ns", "recorded_ns"}, files);
    }
    if (status.ok()) {
        status = Insert(db, "sales", {"store", "sale_date", "file", "plu", "quantity"}, sales);
    }
    if (status.ok()) {
        status = Insert(db, "monthly_sales", {"store", "month", "plu", "quantity"}, months);
    }
    // The sheets of the bench's week and of the week before: received, lost, on hand.
    std::vector<SqlValue> sheets;
    std::vector<SqlValue> rows;
    std::vector<SqlValue> cells;
    for (int week = 0; week < 2; ++week) {
        const Date weekSunday = CivilFromDays(DaysFromCivil(sunday) - 7 * (1 - week));
        const std::string file = "WS" + store + std::to_string(50 + week) + ".csv";
        sheets.insert(sheets.end(), {store, file, DateNumber(weekSunday), DateNumber(weekSunday)});
        for (int item = 0; item < kSheetItems; ++item) {
            rows.insert(rows.end(), {store, file, std::int64_t{item},
                                     "Stock " + std::to_string(item), "INV" + std::to_string(item),
                                     store, std::string("12/14/2025"), std::to_string(item + 1)});
            const std::uint64_t h = Mix((std::uint64_t(s) << 20) ^ (week << 10) ^ item);
            const std::pair<int, std::int64_t> put[] = {
                {kColumnMdse, 200 + std::int64_t(h % 100)},
                {kColumnLost, std::int64_t(h >> 8) % 5},
                {kColumnQoh, 100 + std::int64_t(h >> 16) % 50}};
            for (const auto& [column, value] : put) {
                cells.insert(cells.end(),
                             {store, file, std::int64_t{item}, std::int64_t{column},
                              std::string(SheetValueType(column)),
                              std::int64_t{SheetValueDay(column)}, std::to_string(value)});
            }
        }
    }
    if (status.ok()) {
        status = Insert(db, "sheets", {"store", "file", "week", "created"}, sheets);
    }
    if (status.ok()) {
        status = Insert(db, "sheet_rows",
                        {"store", "file", "row_number", "item", "inventory_number", "store_id",
                         "date_stamp", "item_line"},
                        rows);
    }
    if (status.ok()) {
        status = Insert(
            db, "sheet_values",
            {"store", "file", "row_number", "sheet_column", "data_type", "day", "value"}, cells);
    }
    // The recipe map: each stock item used by a few PLUs, a quarter to one unit a sale.
    std::vector<SqlValue> recipes;
    int position = 0;
    for (int item = 0; item < kSheetItems; ++item) {
        for (int k = 0; k < 4; ++k) {
            recipes.insert(recipes.end(),
                           {store, std::int64_t{position}, "INV" + std::to_string(item),
                            Plu((item * 4 + k) % shape.plus), std::int64_t{2500 * (1 + k)},
                            std::int64_t{position + 2}});
            ++position;
        }
    }
    if (status.ok()) {
        values = {store, std::int64_t{500}, std::int64_t{0}};
        status =
            Insert(db, "recipe_maps", {"store", "threshold_hundredths", "threshold_given"}, values);
    }
    if (status.ok()) {
        status = Insert(db, "recipe_lines",
                        {"store", "position", "inventory_number", "plu", "quantity", "line_number"},
                        recipes);
    }
    if (!status.ok()) {
        db->Rollback();
        return status;
    }
    return db->Commit();
}

double Best(const std::function<void()>& report) {
    report();  // warms the caches
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        best = std::min(best, Seconds(report));
    }
    return best;
}

void RunReports(const char* engine, Database* db, const Shape& shape, const Date& sunday) {
    const Date last = CivilFromDays(DaysFromCivil(kFirstDay) + shape.days - 1);
    auto recap = [&](ChainRecapOptions options, std::size_t* columns) {
        ChainRecap made;
        Check(BuildChainRecap(db, options, &made), "recap");
        *columns = made.view.titles.size();
        if (made.view.rows.empty()) {
            std::fprintf(stderr, "chain_reports_bench: the recap has no rows\n");
            std::exit(1);
        }
    };
    std::size_t columns = 0;
    ChainRecapOptions year;
    year.start = kFirstDay;
    year.stop = last;
    double seconds = Best([&] { recap(year, &columns); });
    std::printf("%-10s (a) year recap             %7.3f s\n", engine, seconds);
    ChainRecapOptions byStore = year;
    byStore.byStore = true;
    seconds = Best([&] { recap(byStore, &columns); });
    std::printf("%-10s (b) year recap by store    %7.3f s  (%zu columns)\n", engine, seconds,
                columns);
    ChainRecapOptions compared = year;
    compared.compare = CompareWith::kPreviousPeriod;
    seconds = Best([&] { recap(compared, &columns); });
    std::printf("%-10s (c) year recap compared    %7.3f s\n", engine, seconds);
    ChainRecapOptions month;
    month.start = CivilFromDays(DaysFromCivil(last) - 30);
    month.stop = last;
    month.everyDay = true;
    seconds = Best([&] { recap(month, &columns); });
    std::printf("%-10s (d) 31 days, every day     %7.3f s  (%zu columns)\n", engine, seconds,
                columns);
    std::size_t rows = 0;
    seconds = Best([&] {
        ChainVariance variance;
        Check(BuildChainVariance(db, sunday, sunday, {}, &variance), "variance");
        rows = variance.rows.size();
    });
    std::printf("%-10s (e) variance of a week     %7.3f s  (%zu rows)\n", engine, seconds, rows);
    std::fflush(stdout);
}

void Bench(const char* engine, const std::string& target, const Shape& shape) {
    std::unique_ptr<Database> db;
    Check(OpenDatabase(target, &db), "open");
    Check(EnsureChainSchema(db.get()), "schema");
    const Date last = CivilFromDays(DaysFromCivil(kFirstDay) + shape.days - 1);
    const Date sunday = CivilFromDays(DaysFromCivil(last) - DayOfWeek(last) - 7);
    double load = Seconds([&] {
        for (int s = 0; s < shape.stores; ++s) {
            Check(LoadStore(db.get(), shape, s, sunday), "load");
        }
        // What a head office's server does by itself after a load (autovacuum): the
        // statistics, and on PostgreSQL the visibility map that lets a range be read from
        // its index alone.
        Check(db->Execute(db->Kind() == DatabaseKind::kPostgres ? "VACUUM ANALYZE" : "ANALYZE"),
              "analyze");
    });
    const double rows = double(shape.stores) * shape.days * shape.plus;
    std::printf(
        "%-10s load %d stores x %d days x %d PLUs: %.0f sales rows in %.1f s "
        "(%.0f rows/s)\n",
        engine, shape.stores, shape.days, shape.plus, rows, load, rows / load);
    std::vector<SqlRow> size;
    if (db->Kind() == DatabaseKind::kPostgres) {
        Check(db->Query("SELECT pg_database_size(current_database())", {}, &size), "size");
    } else {
        Check(
            db->Query("SELECT page_count * page_size FROM pragma_page_count(), pragma_page_size()",
                      {}, &size),
            "size");
    }
    const double bytes = size.empty() || !size[0][0] ? 0 : std::atof(size[0][0]->c_str());
    std::printf("%-10s database %.0f MB, %.0f bytes a sales row\n", engine, bytes / 1e6,
                bytes / rows);
    std::fflush(stdout);
    RunReports(engine, db.get(), shape, sunday);
}

}  // namespace
}  // namespace tolvane

int main(int argc, char** argv) {
    using namespace tolvane;
    Shape shape;
    if (argc > 1)
        shape.stores = std::atoi(argv[1]);
    if (argc > 2)
        shape.days = std::atoi(argv[2]);
    if (argc > 3)
        shape.plus = std::atoi(argv[3]);
    if (shape.stores < 1 || shape.days < 28 || shape.plus < 40) {
        std::fprintf(stderr, "usage: chain_reports_bench [stores [days (28+) [plus (40+)]]]\n");
        return 2;
    }
    const fs::path dir =
        fs::temp_directory_path() / ("chain_reports_bench." + std::to_string(getpid()));
    fs::create_directories(dir);
    Bench("SQLite", (dir / "chain.db").string(), shape);
    if (PostgresAvailable()) {
        std::string why;
        PostgresServer* server = PostgresServer::Shared(&why);
        std::string target = server ? server->CreateDatabase(&why) : std::string();
        if (target.empty()) {
            std::fprintf(stderr, "chain_reports_bench: no PostgreSQL server: %s\n", why.c_str());
        } else {
            Bench("PostgreSQL", target, shape);
        }
    }
    fs::remove_all(dir);
    return 0;
}
