/*
 * Says where a POS server's queue files live, chooses the queue files of a date range in calendar
 * order, and counts one file into a SalesTally. ListQueueFilesOfRange lists the directory and
 * hands the names to QueueFilesOfRange. CountQueueFile then feeds each file's blocks of lines to
 * the tally as one day.
 */
#include "recap/queue_scan.h"

#include <algorithm>
#include <utility>

#include "host/file_system.h"
#include "recap/queue_file_reader.h"
#include "recap/queue_line.h"

namespace tolvane {

std::string ServerRootDirectory(bool serverIsLocal, std::string_view serverName) {
    // A remote server named S gives "\\S\C\".
    return serverIsLocal ? std::string("C:\\") : "\\\\" + std::string(serverName) + "\\C\\";
}

std::string QueueDirectoryOf(std::string_view rootDirectory) {
    return std::string(rootDirectory) + "BDrive\\";
}

std::vector<std::string> QueueFilesOfRange(std::vector<std::string> names,
                                           std::string_view startQueueFile,
                                           std::string_view stopQueueFile) {
    const int startKey = QueueDateKey(startQueueFile);
    const int stopKey = QueueDateKey(stopQueueFile);
    std::vector<std::pair<int, std::string>> taken;
    for (std::string& name : names) {
        if (name.size() < kMinQueueFileNameLength) {
            continue;
        }
        int key = QueueDateKey(name);
        if (startKey <= key && key <= stopKey) {
            taken.emplace_back(key, std::move(name));
        }
    }
    std::sort(taken.begin(), taken.end());

    std::vector<std::string> files;
    files.reserve(taken.size());
    for (auto& [key, name] : taken) {
        files.push_back(std::move(name));
    }
    return files;
}

RangeQueueFiles ListQueueFilesOfRange(std::string_view directory, std::string_view startQueueFile,
                                      std::string_view stopQueueFile) {
    RangeQueueFiles files;
    std::vector<std::string> names =
        ListDirectory(std::string(directory) + std::string(kQueueFilePattern));
    files.anyListed = !names.empty();
    std::string_view folder = directory;
    // Trailing separators are removed so that DirectoryExists is asked about the folder itself.
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) {
        folder.remove_suffix(1);
    }
    // A listing with any queue file already shows that the directory is there, so the check runs
    // only on an empty listing.
    files.reached = files.anyListed || DirectoryExists(folder);
    files.names = QueueFilesOfRange(std::move(names), startQueueFile, stopQueueFile);
    return files;
}

bool CountQueueFile(std::string_view path, int day, SalesTally* tally) {
    QueueFileReader reader;
    if (!reader.Open(path)) {
        return false;
    }
    std::string_view lines;
    // Each block holds whole lines only, so CountLines never sees a line split between blocks. The
    // function returns true once the file has opened, whatever the reads after that gave.
    while (reader.ReadBlock(&lines)) {
        tally->CountLines(lines, day);
    }
    reader.Close();
    return true;
}

}  // namespace tolvane
