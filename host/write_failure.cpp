/*
 * Turns the status of a failed write into a lowercase remedy and into a full sentence of advice
 * that ends with trying again.
 */
#include "host/write_failure.h"

namespace tolvane {

std::string WriteFailureRemedy(const Status& status, std::string_view path) {
    switch (status.code()) {
        case StatusCode::kInUse:
            return "close any program that has this file open";
        case StatusCode::kReadOnly:
            // The file is written beside its place and renamed over it: the folder must take
            // the new file too.
            return "make the file and its folder writable";
        case StatusCode::kDiskFull:
            return "make room on the disk";
        case StatusCode::kMissing: {
            // Either separator ends the folder: C:\Data\recap.csv gives C:\Data. A bare name, or
            // one whose only separator comes first, gives an empty folder and the general wording.
            const std::size_t separator = path.find_last_of("\\/");
            const std::string_view folder =
                separator == std::string_view::npos ? std::string_view() : path.substr(0, separator);
            return folder.empty() ? std::string("make sure that its folder is there")
                                  : "make sure that the folder " + std::string(folder) + " is there";
        }
        default:
            return {};
    }
}

std::string WriteFailureAdvice(const Status& status, std::string_view path) {
    std::string remedy = WriteFailureRemedy(status, path);
    if (remedy.empty()) {
        return "Try again.";
    }
    // This capitalizes by ASCII offset, as every remedy above starts with a lowercase letter. For
    // example, "make room on the disk" becomes "Make room on the disk and try again."
    remedy[0] = static_cast<char>(remedy[0] - 'a' + 'A');
    return remedy + " and try again.";
}

}  // namespace tolvane
