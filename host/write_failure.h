#pragma once
// What the person at the store is told to do when a file could not be written, whichever
// dialog wrote it: the cause (a Status) and the file's path turned into words.
#include <string>
#include <string_view>

#include "host/status.h"

namespace tolvane {

// What can be done at the store so that the next write of `path` (a Windows path) works, by
// the kind of failure, as a clause to go before "and try again" or "and press Save again":
//   kInUse     "close any program that has this file open"
//   kReadOnly  "make the file and its folder writable"
//   kDiskFull  "make room on the disk"
//   kMissing   "make sure that the folder <the path's folder> is there" ("its folder" for a
//              bare name)
// Empty for any other failure (and for success): there is nothing to do but try again.
std::string WriteFailureRemedy(const Status& status, std::string_view path);

// The sentence that follows a failed write's own words: "<Remedy> and try again.", or
// "Try again." when WriteFailureRemedy is empty.
std::string WriteFailureAdvice(const Status& status, std::string_view path);

}  // namespace tolvane
