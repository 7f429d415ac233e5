#include "demo_usage.h"

#include <map>

#include "demo_menu.h"
#include "demo_random.h"
#include "host/csv_fields.h"
#include "host/text.h"
#include "recap/queue_line.h"
#include "worksheet/sheet_dates.h"
#include "worksheet/sheet_table.h"

namespace tolvane {
namespace {

// Quantities per sale in ten-thousandths, as the recipe map writes them with four decimals.
struct Use {
    const char* inventoryNumber;
    long long quantity;
};

bool Has(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// What one sale of a menu item takes off the shelf, by tracked item.
std::vector<Use> UsesOf(const MenuGroup& group, const MenuItem& item) {
    const std::string& d = item.m_strDescription;
    const std::string& p = item.m_strProduct;
    const long long one = 10000;
    std::vector<Use> uses;
    const bool burger = p == "Burger" || d == "Kids Burger" || d == "Kids Cheeseburger";
    if (burger) {
        uses.push_back({"1001", one * (p == "Burger" ? item.m_nUnits : 1)});  // patties
    }
    if (burger || p == "Veggie" || p == "Turkey") {
        uses.push_back({"1002", one});  // a bun
    }
    if ((burger && Has(d, "Cheese")) || d == "Patty Melt" || d == "Mushroom Swiss" ||
        d == "Philly Cheesesteak") {
        uses.push_back({"1004", one * (p == "Burger" ? item.m_nUnits : 1)});  // a slice a patty
    } else if (Has(d, "Grilled Cheese")) {
        uses.push_back({"1004", 2 * one});
    }
    if (Has(d, "Bacon") || d == "Club Sandwich" || d == "Chicken Club" || d == "Cobb Salad") {
        uses.push_back({"1005", 2 * one});
    } else if (d == "BLT") {
        uses.push_back({"1005", 3 * one});
    }
    if (Has(d, "Chicken Sand") || d == "Chicken Club" || Has(d, "Chicken Caesar") ||
        Has(d, "Buffalo Chicken") || Has(d, "Chkn Salad")) {
        uses.push_back({"1006", one});
    }
    if (p == "Tenders") {
        uses.push_back({"1007", one * item.m_nUnits});
    } else if (d == "Kids Tenders 2pc") {
        uses.push_back({"1007", 2 * one});
    }
    if (p == "Wings") {
        uses.push_back({"1008", one * item.m_nUnits});
    }
    if (p == "Nuggets") {
        uses.push_back({"1009", one * item.m_nUnits});
    } else if (d == "Kids Nuggets 4pc") {
        uses.push_back({"1009", 4 * one});
    }
    if (d == "Fish Sandwich") {
        uses.push_back({"1010", one});
    }
    // A tomato gives eight slices.
    if (burger || p == "Veggie" || p == "Turkey" || d == "BLT" || d == "Club Sandwich") {
        uses.push_back({"1017", 1250});
    }
    if (p == "Mozz") {
        uses.push_back({"1015", 6 * one});
    }
    if (d == "Sausage Biscuit" || d == "Breakfast Platter") {
        uses.push_back({"1022", one});
    }
    if (p == "Biscuit") {
        uses.push_back({"1023", one});
    }
    if (group.m_nNumber == 10 && Has(d, "16oz")) {
        uses.push_back({"1029", one});
    } else if (group.m_nNumber == 10 && Has(d, "22oz")) {
        uses.push_back({"1030", one});
    } else if (group.m_nNumber == 10 && Has(d, "32oz")) {
        uses.push_back({"1031", one});
    }
    return uses;
}

std::string Decimal(long long tenThousandths) {
    std::string fraction = std::to_string(10000 + tenThousandths % 10000).substr(1);
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    std::string decimal = std::to_string(tenThousandths / 10000);
    return fraction.empty() ? decimal : decimal + "." + fraction;
}

struct TrackedItem {
    std::string description;
    std::string inventoryNumber;
};

std::vector<TrackedItem> TrackedItems() {
    std::vector<TrackedItem> items;
    const std::string list = WorkSheetItemListText();
    for (std::size_t start = 0, end; (end = list.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
        std::string_view line(list.data() + start, end - start);
        items.push_back({std::string(CsvField(line, 0)), std::string(CsvField(line, 1))});
    }
    return items;
}

// The theoretical use of the days `first` to `last` by inventory number, ten-thousandths.
std::map<std::string, long long> TheoreticalUse(
    const Date& first, const Date& last, const std::function<std::string(const Date&)>& queueText) {
    std::map<std::string, std::vector<Use>> usesByPlu;
    for (const MenuGroup& group : DemoMenu()) {
        for (std::size_t i = 0; i < group.m_items.size(); ++i) {
            usesByPlu[DemoPlu(group, i)] = UsesOf(group, group.m_items[i]);
        }
    }
    // Every item with a recipe has a theoretical use, if only of nothing sold.
    std::map<std::string, long long> use;
    for (const auto& [plu, uses] : usesByPlu) {
        for (const Use& u : uses) {
            use[u.inventoryNumber] += 0;
        }
    }
    for (long long day = DaysFromCivil(first); day <= DaysFromCivil(last); ++day) {
        const std::string text = queueText(CivilFromDays(day));
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            std::string_view line(text.data() + start, end - start);
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            QueueSale sale;
            if (!ParseQueueSale(line, &sale)) {
                continue;
            }
            auto found = usesByPlu.find(std::string(sale.plu));
            if (found == usesByPlu.end()) {
                continue;
            }
            for (const Use& u : found->second) {
                use[u.inventoryNumber] += sale.quantity * u.quantity;
            }
        }
    }
    return use;
}

// The items that this week's sheet shows well off their recipes, by how much (per mille): a
// heavy hand with the cheese, bacon that goes missing, and wings portioned short.
const std::map<std::string, int>& OffItems() {
    static const std::map<std::string, int> kOff = {{"1004", 140}, {"1005", 180}, {"1008", -120}};
    return kOff;
}

}  // namespace

std::string DemoRecipeMapText() {
    std::string text = "InvN,PLU,Qty,Threshold=5%,\r\n";
    for (const MenuGroup& group : DemoMenu()) {
        for (std::size_t i = 0; i < group.m_items.size(); ++i) {
            for (const Use& use : UsesOf(group, group.m_items[i])) {
                text += std::string(use.inventoryNumber) + "," + DemoPlu(group, i) + "," +
                        Decimal(use.quantity) + ",\r\n";
            }
        }
    }
    return text;
}

std::vector<DemoSheetFile> DemoWeekSheets(
    const Date& today, std::uint64_t seed,
    const std::function<std::string(const Date&)>& queueText) {
    const std::vector<TrackedItem> items = TrackedItems();
    const long long thisSunday = DaysFromCivil(today) - DayOfWeek(today);
    DemoRandom random(seed * 7919 + 13);

    // What each item had on hand at the end of the week before last: its par level.
    std::vector<long long> onHand;
    for (std::size_t i = 0; i < items.size(); ++i) {
        onHand.push_back(20 + random.Between(0, 40));
    }

    std::vector<DemoSheetFile> files;
    for (int week = 0; week < 2; ++week) {
        const long long sunday = thisSunday - 7 * (1 - week);
        const long long lastDay = week == 0 ? sunday + 6 : DaysFromCivil(today);
        // The week's file was made on the first day that has the week number of its last day
        // (a week across New Year has two).
        const int weekNumber = WeekOfYear(CivilFromDays(lastDay));
        long long created = sunday;
        while (WeekOfYear(CivilFromDays(created)) != weekNumber) {
            ++created;
        }
        const std::string stamp = DateStamp(CivilFromDays(created));
        const std::map<std::string, long long> theoretical =
            TheoreticalUse(CivilFromDays(sunday), CivilFromDays(lastDay), queueText);

        std::string text = SheetFileHeaderLine() + "\r\n";
        for (std::size_t i = 0; i < items.size(); ++i) {
            const TrackedItem& item = items[i];
            // What left the shelf for the sales: the recipes' amount, give or take 3%, or
            // further off for this week's problem items; a plain weekly amount for the rest.
            long long soldUse = 0;
            auto found = theoretical.find(item.inventoryNumber);
            if (found != theoretical.end()) {
                int perMille = 1000 + random.Between(-20, 20);
                auto off = OffItems().find(item.inventoryNumber);
                if (week == 1 && off != OffItems().end()) {
                    perMille = 1000 + off->second + random.Between(-10, 10);
                }
                soldUse = (found->second * perMille + 5000000) / 10000000;
                // Counts are whole: an item that sells little would look off by the rounding
                // alone, which no manager would chase.
                long long difference = soldUse * 10000 - found->second;
                if ((week == 0 || off == OffItems().end()) &&
                    (difference < 0 ? -difference : difference) * 25 > found->second) {
                    soldUse = (found->second + 5000) / 10000;
                }
            } else {
                soldUse = random.Between(3, 12) * (lastDay - sunday + 1) / 7;
            }
            std::string cells[kSheetColumnCount];
            cells[kColumnDescription] = item.description;
            // Waste on a few days, received on delivery days (Monday, Wednesday, Friday) to
            // bring the shelf back to its par level.
            long long waste = 0;
            long long received = 0;
            const long long need = soldUse + soldUse / 20 + 2;
            int deliveries = 0;
            for (long long day = sunday; day <= lastDay; ++day) {
                const int weekday = WeekdayNumber(CivilFromDays(day));
                if (weekday == 1 || weekday == 3 || weekday == 5) {
                    ++deliveries;
                }
            }
            for (long long day = sunday; day <= lastDay; ++day) {
                const int weekday = WeekdayNumber(CivilFromDays(day));  // 1 Monday ... 7 Sunday
                if (random.Chance(300) && soldUse > 10) {
                    long long wasted = random.Between(1, 3);
                    waste += wasted;
                    cells[kColumnWastedMonday + weekday - 1] = FormatCount(wasted);
                }
                if ((weekday == 1 || weekday == 3 || weekday == 5) && deliveries > 0) {
                    long long delivered = need / deliveries;
                    received += delivered;
                    if (delivered > 0) {
                        cells[kColumnReceivedMonday + weekday - 1] = FormatCount(delivered);
                    }
                }
            }
            cells[kColumnMdse] = FormatCount(received);
            cells[kColumnLost] = FormatCount(waste);
            long long credits = 0;
            long long transfers = 0;
            if (random.Chance(80) && received > 4) {
                credits = random.Between(1, 2);  // damaged in delivery, sent back
                cells[kColumnCredits] = FormatCount(credits);
            }
            if (random.Chance(80)) {
                transfers = random.Between(-4, 4);  // lent to or borrowed from a sister store
                if (transfers != 0) {
                    cells[kColumnTransfers] = FormatCount(transfers);
                }
            }
            long long end = onHand[i] + received - credits + transfers - soldUse - waste;
            if (end < 0) {
                // Never below an empty shelf: the difference came in an extra delivery.
                received -= end;
                cells[kColumnMdse] = FormatCount(received);
                int day = deliveries > 0 ? 1 : WeekdayNumber(today);
                cells[kColumnReceivedMonday + day - 1] =
                    FormatCount(ParseCount(cells[kColumnReceivedMonday + day - 1]) - end);
                end = 0;
            }
            onHand[i] = end;
            cells[kColumnQoh] = FormatCount(end);
            cells[kColumnInventoryNumber] = item.inventoryNumber;
            cells[kColumnStore] = "1234";
            cells[kColumnDate] = stamp;
            cells[kSheetCountColumn] = FormatCount(static_cast<long long>(i));
            text += CsvLine(cells) + "\r\n";
        }
        std::string name = SheetFileName("1234", weekNumber);
        files.push_back({name.substr(name.find_last_of('\\') + 1), text, CivilFromDays(created)});
    }
    return files;
}

}  // namespace tolvane
