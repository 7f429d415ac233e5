/*
 * Builds the recap file's name and lines and writes them through TextFileWriter: the header first,
 * then one CSV line per row with its trailing comma, and Commit last. DescribeRecapFileFailure
 * turns a failed Status into the headline and the advice shown to the person.
 */
#include "recap/recap_file.h"

#include "host/csv_fields.h"
#include "host/text_file.h"
#include "host/write_failure.h"

namespace tolvane {

std::string RecapFileName(std::string_view storeNumber, std::string_view startQueueFile) {
    // The two parts are joined with nothing between them: store "12" and queue file "X" give
    // C:\pos\Recap12X.csv.
    return "C:\\pos\\Recap" + std::string(storeNumber) + std::string(startQueueFile) + ".csv";
}

std::string RecapFileLine(const RecapFileRow& row) {
    // The file's readers expect an empty field after the last column.
    return CsvLine(row) + ',';
}

Status WriteRecapRows(std::string_view path, std::span<const RecapFileRow> rows) {
    TextFileWriter writer;
    if (!writer.Open(path)) {
        return writer.status();
    }
    writer.WriteLine(kRecapHeader);
    for (const RecapFileRow& row : rows) {
        writer.WriteLine(RecapFileLine(row));
    }
    writer.Commit();
    return writer.status();
}

RecapFileFailure DescribeRecapFileFailure(std::string_view action, std::string_view path,
                                          const Status& status) {
    RecapFileFailure failure;
    failure.headline = "Recap NOT " + std::string(action) + ": " + std::string(path) +
                       " could not be written: " + status.reason() + ".";
    failure.advice = WriteFailureAdvice(status, path);
    return failure;
}

}  // namespace tolvane
