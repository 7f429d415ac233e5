#pragma once
// The queue files of a recap's range and their count. The scan lists the queue directory once,
// takes the files whose dates lie in the range, and counts each one's item sales as one day of
// a SalesTally, so that the recap table's cells are written once, at the end.
#include <string>
#include <string_view>
#include <vector>

#include "recap/sales_tally.h"

namespace tolvane {

// The root of the POS server `serverName`'s drive C: ("C:\" when it is this computer, else
// "\\SERVER\C\") and its queue directory ("...BDrive\"), each ending in a backslash: the
// one place that says where a server's files are.
std::string ServerRootDirectory(bool serverIsLocal, std::string_view serverName);
std::string QueueDirectoryOf(std::string_view rootDirectory);

// The queue files of a directory, for its listing (host/file_system.h's ListDirectory).
inline constexpr std::string_view kQueueFilePattern = "QU*.que";

// The names among `names` (bare queue file names, in any order) whose date keys (QueueDateKey)
// lie from that of `startQueueFile` to that of `stopQueueFile`, in calendar order of their
// dates, whatever order the directory listed them in: so the first is Day1, also across a
// year end. Names of one date (which differ only after the date) follow in name order. A name
// too short to hold a date is never taken.
std::vector<std::string> QueueFilesOfRange(std::vector<std::string> names,
                                           std::string_view startQueueFile,
                                           std::string_view stopQueueFile);

// The queue files that count for a range, as every report counts them (the recap, its views,
// the comparison and the week's usage): the directory `directory` (a Windows path ending in a
// backslash) listed once, and QueueFilesOfRange's choice among its queue files. Two files of
// one date both count.
struct RangeQueueFiles {
    std::vector<std::string> names;  // bare names, in QueueFilesOfRange's order
    bool anyListed = false;          // the directory holds at least one queue file
    bool reached = false;            // the directory exists (a server share may be down)
};
RangeQueueFiles ListQueueFilesOfRange(std::string_view directory, std::string_view startQueueFile,
                                      std::string_view stopQueueFile);

// Counts the item sales of the queue file `path` (a Windows path) as day `day` of `tally`.
// False when the file cannot be opened: it counts nothing then.
bool CountQueueFile(std::string_view path, int day, SalesTally* tally);

}  // namespace tolvane
