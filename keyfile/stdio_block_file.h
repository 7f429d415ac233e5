#pragma once
// BlockFile over a file of this host, through the C runtime's binary file streams.
#include <cstdio>
#include <memory>
#include <string>

#include "host/status.h"
#include "keyfile/block_file.h"

namespace tolvane {

// Opens an existing file of this host (a host path, not a Windows path) for reading and
// writing in binary mode. Returns none when it cannot be opened so, with the reason in *why
// when why is not null (see OpenRegularFile).
std::unique_ptr<BlockFile> OpenStdioBlockFile(const std::string& hostPath, Status* why = nullptr);

// Opens a regular file of this host with a C runtime mode ("rb", "r+b"). Anything else that
// bears the name (a directory, a named pipe, a device) is refused without being opened.
// Returns null when the file cannot be opened; then, when why is not null, *why is kMissing
// ("no such file") when nothing has that name, else kIoError with the system's reason or
// "not a regular file". The caller closes the stream.
std::FILE* OpenRegularFile(const std::string& hostPath, const char* mode, Status* why);

}  // namespace tolvane
