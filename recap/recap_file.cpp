#include "recap/recap_file.h"

#include "host/csv_fields.h"
#include "host/text_file.h"

namespace tolvane {
namespace {

// The folder part of a Windows path: everything before its last backslash.
std::string_view FolderOf(std::string_view path) {
    std::size_t end = path.find_last_of("\\/");
    return end == std::string_view::npos ? std::string_view() : path.substr(0, end);
}

}  // namespace

std::string RecapFileName(std::string_view storeNumber, std::string_view startQueueFile) {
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
    // What the manager can do about it at the store, by the kind of failure.
    switch (status.code()) {
        case StatusCode::kInUse:
            failure.advice = "Close the file in the other program and try again.";
            break;
        case StatusCode::kReadOnly:
            failure.advice = "Make it writable and try again.";
            break;
        case StatusCode::kDiskFull:
            failure.advice = "Make room on the disk and try again.";
            break;
        case StatusCode::kMissing:
            failure.advice =
                "Check that the folder " + std::string(FolderOf(path)) + " exists and try again.";
            break;
        default:
            failure.advice = "Try again.";
            break;
    }
    return failure;
}

}  // namespace tolvane
