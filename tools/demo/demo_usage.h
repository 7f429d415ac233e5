#pragma once
// The demo store's inventory weeks: a recipe map for its menu and the work sheets of this week
// and the week before, filled as a store would fill them, so that the usage view has real
// figures to show: most items within a few percent of what the sales say, a few 10 to 20% off.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/dates.h"

namespace tolvane {

// C:\POS\WS_Recipes.csv: "InvN,PLU,Qty,Threshold=5%," then one "InvN,PLU,quantity per sale,"
// per menu item that uses a tracked item, CRLF.
std::string DemoRecipeMapText();

struct DemoSheetFile {
    std::string m_strName;  // the bare file name, "WS123436.csv"
    std::string m_strText;  // as Save writes it
    Date m_created;         // the date stamp of its rows
};

// The saved sheets of store 1234 for the week before `today` and the week of `today`, filled
// from the sales of the queue files `queueText` gives for a day ("" for a day without one).
// This week's sheet holds the days up to `today`. The same arguments always give the same
// sheets.
std::vector<DemoSheetFile> DemoWeekSheets(const Date& today, std::uint64_t seed,
                                          const std::function<std::string(const Date&)>& queueText);

}  // namespace tolvane
