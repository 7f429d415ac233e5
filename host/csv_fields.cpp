/*
 * Reads and writes comma-terminated fields. SplitCsvFields cuts at each comma up to a count, and
 * CsvField asks it for n + 1 fields and takes the last. Both CsvLine forms append a comma after
 * every field, so comma-free fields written here split back into the same fields.
 */
#include "host/csv_fields.h"

namespace tolvane {
namespace {

template <typename Field>
std::string JoinFields(std::span<const Field> fields) {
    std::string line;
    for (std::string_view field : fields) {
        line += field;
        line += ',';
    }
    return line;
}

}  // namespace

std::string_view CsvField(std::string_view line, int n) {
    if (n < 0) {
        return {};
    }
    std::vector<std::string_view> fields = SplitCsvFields(line, static_cast<std::size_t>(n) + 1);
    // For "a,b,c" and n 2, only two fields end in a comma, so the result is empty.
    return static_cast<int>(fields.size()) > n ? fields[n] : std::string_view();
}

std::vector<std::string_view> SplitCsvFields(std::string_view line, std::size_t maxFields) {
    std::vector<std::string_view> fields;
    std::string_view rest = line;
    while (fields.size() < maxFields) {
        std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos) {
            break;  // the text after the last comma ends no field
        }
        fields.push_back(rest.substr(0, comma));
        rest.remove_prefix(comma + 1);
    }
    return fields;
}

std::string CsvLine(std::span<const std::string> fields) {
    return JoinFields(fields);
}

std::string CsvLine(std::span<const std::string_view> fields) {
    return JoinFields(fields);
}

}  // namespace tolvane
