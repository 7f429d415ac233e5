/*
 * Reads the chain's stores file line by line into ChainStore records, splitting each line into
 * three CSV fields and reducing the two computer fields to bare names with ComputerOfField. A line
 * that is blank, lacks a store number or server, or repeats a store is skipped, with a note in the
 * problems list for the last three. Only a file that cannot be opened fails the read.
 */
#include "chain/stores_file.h"

#include <set>

#include "host/csv_fields.h"
#include "host/text.h"
#include "host/text_file.h"

namespace tolvane {
namespace {

// Strips only spaces and tabs from both ends; any other character stays.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::string ComputerOfField(std::string_view field) {
    field = Trimmed(field);
    // Leading slashes of either kind go, so "\\REG1\C\BDrive" becomes "REG1\C\BDrive" and then
    // "REG1" at the first separator; with no separator, find_first_of gives npos and substr keeps
    // the whole rest.
    while (!field.empty() && (field.front() == '\\' || field.front() == '/')) {
        field.remove_prefix(1);
    }
    std::size_t separator = field.find_first_of("\\/");
    return std::string(field.substr(0, separator));
}

Status ReadStoresFile(std::string_view path, std::vector<ChainStore>* stores,
                      std::vector<std::string>* problems) {
    // The output is cleared first so an earlier read never mixes in, but problems are only
    // appended to.
    stores->clear();
    TextFileReader reader;
    if (!reader.Open(path)) {
        return Status::Missing("the stores file " + std::string(path) + " cannot be read");
    }
    std::set<std::string, std::less<>> seen;
    std::string_view line;
    int lineNumber = 0;
    while (reader.ReadLine(&line)) {
        ++lineNumber;
        if (Trimmed(line).empty()) {
            continue;
        }
        // A spreadsheet may leave out the comma after the last field.
        std::string text(line);
        // Blank lines were skipped above, so the line is not empty here and back() is valid.
        if (text.back() != ',') {
            text += ',';
        }
        // Resize leaves exactly three fields, padding a short line with empty ones, so
        // "1234,REG1," gives an empty back office that then becomes REG1.
        std::vector<std::string_view> fields = SplitCsvFields(text, 3);
        fields.resize(3);
        std::string number(Trimmed(fields[0]));
        // Only the first line may be the header, matched without regard to case.
        if (lineNumber == 1 && EqualsNoCase(number, "Store")) {
            continue;
        }
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        ChainStore store{number, ComputerOfField(fields[1]), ComputerOfField(fields[2])};
        if (store.number.empty()) {
            problems->push_back(where + "no store number; the line is left out");
            continue;
        }
        if (store.posServer.empty()) {
            problems->push_back(where + "store " + store.number +
                                " has no POS server; the store is left out");
            continue;
        }
        if (store.backOffice.empty()) {
            store.backOffice = store.posServer;
        }
        // The duplicate check runs after the other checks, so a line left out for having no server
        // does not claim its number; the first good line of a number wins.
        if (!seen.insert(store.number).second) {
            problems->push_back(where + "store " + store.number +
                                " is named a second time; this line is left out");
            continue;
        }
        stores->push_back(std::move(store));
    }
    return Status::Ok();
}

}  // namespace tolvane
