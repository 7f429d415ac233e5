/*
 * Reads a chain's data back from a database through Database::Query with $1-style parameters and
 * turns the rows into records: stores, definitions, week sheets, recipe maps, queue dates and
 * summed sales. Dates are stored as numbers, and DateOfNumber reads them back as year, month and
 * day. Each reader clears its output first and returns the status of the last query it ran.
 * SumSalesByStore answers a range from whole-month totals plus the leftover days at either end,
 * and merges the parts in one map.
 */
#include "chain/chain_read.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>
#include <utility>

#include "chain/chain_schema.h"

namespace tolvane {
namespace {

// 20120315 gives 2012, 3, 15.
Date DateOfNumber(std::int64_t number) {
    return Date{static_cast<int>(number / 10000), static_cast<int>(number / 100 % 100),
                static_cast<int>(number % 100)};
}

// December rolls over to January 1 of the next year.
Date FirstOfNextMonth(const Date& date) {
    return date.month == 12 ? Date{date.year + 1, 1, 1} : Date{date.year, date.month + 1, 1};
}

// Steps back one day from the first of the month, so leap years follow the calendar: 2012-03-10
// gives 2012-02-29.
Date LastOfPreviousMonth(const Date& date) {
    Date first{date.year, date.month, 1};
    return CivilFromDays(DaysFromCivil(first) - 1);
}

using SumKey = std::pair<std::string, std::string>;  // store, PLU

// Adds each row's quantity under its (store, PLU) key, so several queries over adjacent ranges
// accumulate into one total.
Status AddSums(Database* database, std::string_view sql, std::int64_t from, std::int64_t to,
               std::map<SumKey, std::int64_t>* sums) {
    std::vector<SqlRow> rows;
    const SqlValue range[] = {from, to};
    Status status = database->Query(sql, range, &rows);
    for (const SqlRow& row : rows) {
        (*sums)[{FieldText(row[0]), FieldText(row[1])}] += FieldNumber(row[2]);
    }
    return status;
}

}  // namespace

Status ReadChainStores(Database* database, std::vector<ChainStoreRecord>* stores) {
    stores->clear();
    std::vector<SqlRow> rows;
    Status status = database->Query(
        "SELECT store, pos_server, back_office, synced_ns, outcome, complete FROM stores", {},
        &rows);
    for (const SqlRow& row : rows) {
        ChainStoreRecord& store = stores->emplace_back();
        store.number = FieldText(row[0]);
        store.posServer = FieldText(row[1]);
        store.backOffice = FieldText(row[2]);
        // A NULL synced_ns leaves syncedNs at its default.
        if (row[3]) {
            store.syncedNs = FieldNumber(row[3]);
        }
        store.outcome = FieldText(row[4]);
        store.complete = FieldNumber(row[5]) != 0;
    }
    // Ordered here, not by the server, whose order of texts depends on its collation.
    std::sort(stores->begin(), stores->end(), [](const auto& a, const auto& b) {
        // Orders by length, then by text, so "9" comes before "10", as numbers would.
        return std::pair(a.number.size(), a.number) < std::pair(b.number.size(), b.number);
    });
    return status;
}

Status ReadStoreDefinitions(Database* database, std::string_view store,
                            std::vector<RecapRowCells>* rows, bool* found) {
    rows->clear();
    std::vector<SqlRow> result;
    const SqlValue key[] = {std::string(store)};
    Status status = database->Query(
        "SELECT product, plu, description, sold, units FROM definitions WHERE store = $1"
        " ORDER BY line",
        key, &result);
    std::vector<SqlRow> recorded;
    // The lookup in source_files runs only if the definitions query succeeded. If it failed,
    // `recorded` stays empty and `found` is false.
    if (status.ok()) {
        const SqlValue source[] = {std::string(store), std::string("definitions")};
        status = database->Query("SELECT name FROM source_files WHERE store = $1 AND kind = $2",
                                 source, &recorded);
    }
    *found = !recorded.empty();
    // `found` comes from the source_files record, not from the definition rows, so a recorded
    // store with no rows gives found = true and an empty list.
    for (const SqlRow& r : result) {
        RecapRowCells& row = rows->emplace_back();
        // The five selected columns fill cells 0 to 4 in query order; startSold keeps the Sold
        // value as read.
        for (std::size_t field = 0; field < 5; ++field) {
            row.cells[field] = FieldText(r[field]);
        }
        row.startSold = row.cells[kRecapColumnSold];
    }
    return status;
}

Status ReadStoreWeekSheets(Database* database, std::string_view store, const Date& sunday,
                           std::vector<StoredSheet>* sheets) {
    sheets->clear();
    std::vector<SqlRow> files;
    const SqlValue key[] = {std::string(store), DateNumber(sunday)};
    Status status = database->Query(
        "SELECT file, created FROM sheets WHERE store = $1 AND week = $2", key, &files);
    // Ordered by creation date, then file name, here in the process, not by the server.
    std::sort(files.begin(), files.end(), [](const SqlRow& a, const SqlRow& b) {
        return std::pair(FieldNumber(a[1]), FieldText(a[0])) < std::pair(FieldNumber(b[1]), FieldText(b[0]));
    });
    for (const SqlRow& file : files) {
        // Reading stops at the first failed query; sheets already read stay in the output.
        if (!status.ok()) {
            break;
        }
        StoredSheet& sheet = sheets->emplace_back();
        sheet.file = FieldText(file[0]);
        sheet.created = DateOfNumber(FieldNumber(file[1]));
        const SqlValue sheetKey[] = {std::string(store), sheet.file};
        std::vector<SqlRow> rows;
        status = database->Query(
            "SELECT row_number, item, inventory_number, store_id, date_stamp, item_line"
            " FROM sheet_rows WHERE store = $1 AND file = $2 ORDER BY row_number",
            sheetKey, &rows);
        for (const SqlRow& r : rows) {
            // Each row is sized to kSheetColumnCount and filled in the order of row_number.
            SheetRow& row = sheet.rows.emplace_back(kSheetColumnCount);
            row[kColumnDescription] = FieldText(r[1]);
            row[kColumnInventoryNumber] = FieldText(r[2]);
            row[kColumnStore] = FieldText(r[3]);
            row[kColumnDate] = FieldText(r[4]);
            row[kSheetCountColumn] = FieldText(r[5]);
        }
        std::vector<SqlRow> values;
        if (status.ok()) {
            status = database->Query(
                "SELECT row_number, sheet_column, value FROM sheet_values"
                " WHERE store = $1 AND file = $2",
                sheetKey, &values);
        }
        // A value lands in the row at the position given by its row_number and in its column.
        // Values outside the rows read or outside the sheet's columns are dropped.
        for (const SqlRow& v : values) {
            std::int64_t row = FieldNumber(v[0]);
            std::int64_t column = FieldNumber(v[1]);
            if (row >= 0 && row < static_cast<std::int64_t>(sheet.rows.size()) && column >= 0 &&
                column < kSheetColumnCount) {
                sheet.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
                    FieldText(v[2]);
            }
        }
    }
    return status;
}

Status ReadStoreRecipeMap(Database* database, std::string_view store, RecipeMap* map, bool* found) {
    *map = RecipeMap();
    *found = false;
    const SqlValue key[] = {std::string(store)};
    std::vector<SqlRow> head;
    Status status = database->Query(
        "SELECT threshold_hundredths, threshold_given FROM recipe_maps WHERE store = $1", key,
        &head);
    // With no recipe_maps row, the map stays empty and `found` false, with the query's status,
    // which may be ok.
    if (!status.ok() || head.empty()) {
        return status;
    }
    *found = true;
    map->thresholdHundredths = FieldNumber(head[0][0]);
    map->thresholdGiven = FieldNumber(head[0][1]) != 0;
    std::vector<SqlRow> lines;
    status = database->Query(
        "SELECT inventory_number, plu, quantity, line_number FROM recipe_lines WHERE store = $1"
        " ORDER BY position",
        key, &lines);
    for (const SqlRow& line : lines) {
        map->lines.push_back(RecipeLine{FieldText(line[0]), FieldText(line[1]), FieldNumber(line[2]),
                                        static_cast<int>(FieldNumber(line[3]))});
    }
    return status;
}

Status ReadStoreQueueDates(Database* database, std::string_view store, const Date& start,
                           const Date& stop, std::vector<Date>* dates) {
    dates->clear();
    std::vector<SqlRow> rows;
    const SqlValue key[] = {std::string(store), DateNumber(start), DateNumber(stop)};
    // BETWEEN includes both start and stop.
    Status status = database->Query(
        "SELECT sale_date FROM queue_files WHERE store = $1 AND sale_date BETWEEN $2 AND $3"
        " ORDER BY sale_date",
        key, &rows);
    for (const SqlRow& row : rows) {
        dates->push_back(DateOfNumber(FieldNumber(row[0])));
    }
    return status;
}

Status SumSalesByStore(Database* database, const Date& start, const Date& stop,
                       std::vector<PluSales>* sums) {
    sums->clear();
    // A stop before the start gives an empty result without any query.
    if (DaysFromCivil(stop) < DaysFromCivil(start)) {
        return Status::Ok();
    }
    static constexpr std::string_view kDays =
        "SELECT store, plu, SUM(quantity) FROM sales WHERE sale_date BETWEEN $1 AND $2"
        " GROUP BY store, plu";
    static constexpr std::string_view kMonths =
        "SELECT store, plu, SUM(quantity) FROM monthly_sales WHERE month BETWEEN $1 AND $2"
        " GROUP BY store, plu";
    // The whole months of the range, and the days before and after them.
    const Date firstWhole = start.day == 1 ? start : FirstOfNextMonth(start);
    const Date lastWhole =
        stop.day == DaysInMonth(stop.year, stop.month) ? stop : LastOfPreviousMonth(stop);
    std::map<SumKey, std::int64_t> totals;
    Status status;
    // No whole month fits: 2012-01-10 to 2012-01-20 gives firstWhole February 1 after lastWhole
    // December 31, so one query over the days answers it.
    if (DaysFromCivil(firstWhole) > DaysFromCivil(lastWhole)) {
        status = AddSums(database, kDays, DateNumber(start), DateNumber(stop), &totals);
    } else {
        status =
            AddSums(database, kMonths, MonthNumber(firstWhole), MonthNumber(lastWhole), &totals);
        // Each later part runs only if the earlier ones succeeded, so a failure returns the totals
        // gathered so far.
        if (status.ok() && !(firstWhole == start)) {
            status = AddSums(database, kDays, DateNumber(start),
                             DateNumber(CivilFromDays(DaysFromCivil(firstWhole) - 1)), &totals);
        }
        if (status.ok() && !(lastWhole == stop)) {
            status =
                AddSums(database, kDays, DateNumber(CivilFromDays(DaysFromCivil(lastWhole) + 1)),
                        DateNumber(stop), &totals);
        }
    }
    // Totals that sum to zero are left out. The map's order puts the output in order of store
    // text, then PLU text.
    for (auto& [key, quantity] : totals) {
        if (quantity != 0) {
            sums->push_back(PluSales{key.first, key.second, quantity});
        }
    }
    return status;
}

Status SumSalesByDate(Database* database, const Date& start, const Date& stop,
                      std::vector<DatePluSales>* sums) {
    sums->clear();
    std::vector<SqlRow> rows;
    const SqlValue range[] = {DateNumber(start), DateNumber(stop)};
    Status status = database->Query(
        "SELECT store, sale_date, plu, SUM(quantity) FROM sales WHERE sale_date BETWEEN $1 AND $2"
        " GROUP BY store, sale_date, plu",
        range, &rows);
    for (const SqlRow& row : rows) {
        sums->push_back(
            DatePluSales{FieldText(row[0]), DateOfNumber(FieldNumber(row[1])), FieldText(row[2]), FieldNumber(row[3])});
    }
    // Sorted by store, then date, then PLU, here in the process, because GROUP BY sets no order.
    std::sort(sums->begin(), sums->end(), [](const DatePluSales& a, const DatePluSales& b) {
        return std::tie(a.store, a.date.year, a.date.month, a.date.day, a.plu) <
               std::tie(b.store, b.date.year, b.date.month, b.date.day, b.plu);
    });
    return status;
}

}  // namespace tolvane
