#include "support/temp_drive.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

#include "host/paths.h"
#include "host/text.h"
#include "recap/sales_history.h"
#include "support/portable.h"

namespace tolvane {

std::string TempDrive::Host(std::string_view path) const {
    // A path in the temporary directory is a host path already. On POSIX systems HostPath
    // keeps it as it is by itself; on Windows it would take a path on drive C: for one on the
    // drive that TOLVANE_DRIVE_C stands for.
    if (path.size() >= m_strRoot.size() &&
        EqualsNoCase(path.substr(0, m_strRoot.size()), m_strRoot)) {
        return std::string(path);
    }
    return HostPath(path);
}

TempDrive::TempDrive()
    : m_strOldDriveC(GetEnvironmentValue("TOLVANE_DRIVE_C")),
      m_strOldUncRoot(GetEnvironmentValue("TOLVANE_UNC_ROOT")) {
    m_strRoot = MakeTemporaryDirectory("tolvane-");
    std::filesystem::create_directory(DriveC());
    std::filesystem::create_directory(Unc());
    SetEnvironmentValue("TOLVANE_DRIVE_C", DriveC());
    SetEnvironmentValue("TOLVANE_UNC_ROOT", Unc());
    m_history = std::make_unique<SalesHistory>();
    InstallQueueCounts(m_history.get());
}

TempDrive::~TempDrive() {
    // Closed before its drive goes: Windows removes no file that is open.
    InstallQueueCounts(nullptr);
    m_history.reset();
    SetEnvironmentValue("TOLVANE_DRIVE_C", m_strOldDriveC);
    SetEnvironmentValue("TOLVANE_UNC_ROOT", m_strOldUncRoot);
    std::error_code ignored;
    // A file that a test made read-only is no obstacle: Windows deletes no read-only file.
    std::filesystem::recursive_directory_iterator entry(m_strRoot, ignored);
    for (; !ignored && entry != std::filesystem::recursive_directory_iterator();
         entry.increment(ignored)) {
        if (entry->is_regular_file(ignored)) {
            SetReadOnly(entry->path().string(), false);
        }
    }
    ignored.clear();
    std::filesystem::remove_all(m_strRoot, ignored);
}

bool TempDrive::WriteFile(std::string_view windowsPath, std::string_view bytes) const {
    std::filesystem::path host = Host(windowsPath);
    std::error_code error;
    std::filesystem::create_directories(host.parent_path(), error);
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

std::string TempDrive::ReadFile(std::string_view windowsPath) const {
    std::ifstream in(Host(windowsPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string TempDrive::AwaitFile(std::string_view windowsPath) const {
    std::string bytes;
    for (int i = 0; i < 500 && (bytes = ReadFile(windowsPath)).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return bytes;
}

bool TempDrive::Exists(std::string_view windowsPath) const {
    std::error_code error;
    return std::filesystem::exists(Host(windowsPath), error);
}

bool TempDrive::MakeDirectories(std::string_view windowsPath) const {
    std::error_code error;
    std::filesystem::create_directories(Host(windowsPath), error);
    return !error && std::filesystem::is_directory(Host(windowsPath));
}

#ifndef _WIN32
bool TempDrive::MakeFifo(std::string_view windowsPath) const {
    std::filesystem::path host = Host(windowsPath);
    std::error_code error;
    std::filesystem::create_directories(host.parent_path(), error);
    return mkfifo(host.c_str(), 0666) == 0;
}
#endif

}  // namespace tolvane
