/*
 * Maps the Windows path onto this host, then opens that file as a stdio-backed BlockFile.
 */
#include "keyfile/path_block_file.h"

#include "host/paths.h"
#include "keyfile/stdio_block_file.h"

namespace tolvane {

std::unique_ptr<BlockFile> OpenPathBlockFile(std::string_view windowsPath, Status* why) {
    return OpenStdioBlockFile(HostPath(windowsPath), why);
}

}  // namespace tolvane
