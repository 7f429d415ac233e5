/*
 * Lays out a demo store under a chosen root directory. It creates the POS, report and BDrive
 * folders and writes the sales definition, the work sheet item list, the store master file with
 * its index, one queue file per day for the chosen number of days ending today, the recipe map and
 * the weekly work sheets, then copies in the programs and the help document. The steps run in that
 * order, and the first failure stops the build with a message in *error, leaving what was already
 * written. A rerun rewrites the generated files but keeps a saved work sheet created in the same
 * week.
 */
#include "demo_store.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "demo_menu.h"
#include "demo_queue.h"
#include "demo_store_master.h"
#include "demo_usage.h"
#include "recap/queue_line.h"
#include "worksheet/sheet_dates.h"
#include "worksheet/sheet_table.h"
#include "worksheet/sheet_usage.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the CRLF line ends exactly as given, and trunc replaces an older file. The
// stream is tested after close, so a failed open, write or flush all give the same error.
bool WriteBytes(const fs::path& path, const std::string& bytes, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// create_directories also makes missing parents and reports no error when the directory already
// exists, so a second run over the same root succeeds.
bool MakeDirectory(const fs::path& path, std::string* error) {
    std::error_code failed;
    fs::create_directories(path, failed);
    if (failed) {
        *error = "cannot make the directory " + path.string() + ": " + failed.message();
        return false;
    }
    return true;
}

// Copies a program or document into place; programs are made executable, as an installer
// would leave them.
bool Install(const std::string& source, const fs::path& target, bool program, std::string* error) {
    // An empty source means that item was not given, so nothing is copied and the build goes on.
    if (source.empty()) {
        return true;
    }
    std::error_code failed;
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, failed);
    if (!failed && program) {
        // perm_options::add sets the execute bits and keeps the read and write bits the copy left.
        fs::permissions(target,
                        fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                        fs::perm_options::add, failed);
    }
    if (failed) {
        *error = "cannot copy " + source + " to " + target.string() + ": " + failed.message();
        return false;
    }
    return true;
}

}  // namespace

bool WriteDemoStore(const DemoOptions& options, std::string* error) {
    const fs::path drive(options.m_strDriveC);
    const fs::path pos = drive / "POS";
    const fs::path report = drive / "report";
    const fs::path queues = drive / "BDrive";
    if (!MakeDirectory(pos, error) || !MakeDirectory(report, error) ||
        !MakeDirectory(queues, error)) {
        return false;
    }

    if (!WriteBytes(pos / "Brindlemoor_Sales_Recap.csv", SalesDefinitionText(DemoMenu()), error) ||
        !WriteBytes(pos / "WS.csv", WorkSheetItemListText(), error)) {
        return false;
    }

    std::string data;
    std::string index;
    if (!BuildStoreMaster(DemoStore(), options.m_nSeed, &data, &index, error)) {
        *error = "cannot build the store master file: " + *error;
        return false;
    }
    // POS and report each get the same master file and index pair.
    for (const fs::path& directory : {pos, report}) {
        if (!WriteBytes(directory / "POS-B", data, error) ||
            !WriteBytes(directory / "POS-B.xxx", index, error)) {
            return false;
        }
    }

    const long long today = DaysFromCivil(options.m_today);
    // Covers an inclusive range of m_nDays days ending today: with 7 days, day numbers today-6
    // through today each get a queue file, and with 0 days none is written.
    for (long long day = today - options.m_nDays + 1; day <= today; ++day) {
        const Date date = CivilFromDays(day);
        if (!WriteBytes(queues / QueueFileName(date),
                        DemoQueueFileText(date, options.m_nTickets, options.m_nSeed), error)) {
            return false;
        }
    }

    // The week before and this week on the work sheet, and the recipes to hold them against.
    if (!WriteBytes(pos / "WS_Recipes.csv", DemoRecipeMapText(), error)) {
        return false;
    }
    const fs::path sheets = drive / "Store" / "WS";
    if (!MakeDirectory(sheets, error)) {
        return false;
    }
    const long long first = today - options.m_nDays + 1;
    // Gives the sheet builder the queue text written above, with the same ticket count and seed,
    // for days inside that range. Days outside it, where no queue file exists, get an empty
    // string.
    auto queueText = [&](const Date& date) {
        const long long day = DaysFromCivil(date);
        return day >= first && day <= today
                   ? DemoQueueFileText(date, options.m_nTickets, options.m_nSeed)
                   : std::string();
    };
    for (const DemoSheetFile& sheet : DemoWeekSheets(options.m_today, options.m_nSeed, queueText)) {
        const fs::path path = sheets / sheet.m_strName;
        if (fs::exists(path)) {
            // A sheet of the same week holds what someone entered in the demo: it stays. A
            // sheet of another week is kept aside under its date, as Tolvane keeps it.
            std::vector<SheetRow> rows;
            std::optional<Date> created;
            const bool saved = ReadSheetFile(path.string(), &rows, &created);
            if (saved && created && InSameWeek(*created, sheet.m_created)) {
                continue;
            }
            // Any other existing sheet is moved aside under a name carrying its creation date, or
            // "undated" when it could not be read or had no date, unless a file of that name
            // already exists.
            const fs::path kept = KeptSheetFileName(
                path.string(), saved && created ? DateStamp(*created) : "undated");
            std::error_code failed;
            if (!fs::exists(kept)) {
                fs::rename(path, kept, failed);
            }
        }
        if (!WriteBytes(path, sheet.m_strText, error)) {
            return false;
        }
    }

    // The && chain stops at the first failed copy. The same Tabulo program is installed under two
    // names, one in POS and one in report.
    return Install(options.m_strTabulo, pos / "QVL_Tabulo.exe", true, error) &&
           Install(options.m_strTabulo, report / "Tabulo.exe", true, error) &&
           Install(options.m_strPagoret, pos / "Pagoret.exe", true, error) &&
           Install(options.m_strHelpDocument, pos / "WorkSheetInv.rtf", false, error);
}

}  // namespace tolvane
