#pragma once
// A fresh, empty drive C: and UNC root for one test.
//
//   TempDrive drive;
//   drive.WriteFile("C:\\POS\\WS.csv", "a,b,\r\n");
//   ... code under test uses "C:\\POS\\WS.csv" ...
//   EXPECT_EQ(drive.ReadFile("C:\\Store\\WS\\WS123409.csv"), "...");
//
// The constructor makes a new temporary directory holding drive_c/ and unc/ and points
// TOLVANE_DRIVE_C and TOLVANE_UNC_ROOT at them; the destructor restores both variables as
// they were and removes the directory. One TempDrive at a time.
//
// While it lives, every view takes its counts through a sales history on that drive, as the
// programs do: the tests of the views pass with it as they do without it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "support/portable.h"

namespace tolvane {

class SalesHistory;

class TempDrive {
  public:
    TempDrive();
    ~TempDrive();
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;

    // Host paths: the temporary directory, drive C: in it, and the UNC root in it.
    const std::string& Root() const { return m_strRoot; }
    std::string DriveC() const { return m_strRoot + kHostSeparator + "drive_c"; }
    std::string Unc() const { return m_strRoot + kHostSeparator + "unc"; }
    // A host path for a file of no drive (the --output of a batch run): in the temporary
    // directory; on Windows in drive C:'s directory, since a host path elsewhere on the real
    // drive C: is taken for one on the drive that TOLVANE_DRIVE_C stands for.
    std::string HostFile(std::string_view name) const {
#ifdef _WIN32
        return DriveC() + kHostSeparator + std::string(name);
#else
        return m_strRoot + kHostSeparator + std::string(name);
#endif
    }

    // Each of these takes a Windows path, or a host path in the temporary directory.
    // Writes a file by its Windows path, making missing parent directories. False on failure.
    bool WriteFile(std::string_view windowsPath, std::string_view bytes) const;
    // The bytes of a file by its Windows path; empty when it cannot be read (see Exists).
    std::string ReadFile(std::string_view windowsPath) const;
    // The bytes of a file that a program nobody waits for writes (whole, by a rename), once it
    // can be read and holds any: up to a few seconds. Its name may appear while the renaming
    // program still holds it, when a reader is refused. Empty when it never could be read.
    std::string AwaitFile(std::string_view windowsPath) const;
    // True when a file or directory exists at the Windows path.
    bool Exists(std::string_view windowsPath) const;
    // Makes a directory and its missing parents by Windows path. False on failure.
    bool MakeDirectories(std::string_view windowsPath) const;
#ifndef _WIN32
    // Makes a FIFO (a named pipe that no program writes to) by Windows path, making missing
    // parent directories: a reader that opens it waits for ever. False on failure. (Windows
    // has no named pipe in its file system.)
    bool MakeFifo(std::string_view windowsPath) const;
#endif

  private:
    // The host path of a Windows path, or of a host path in the temporary directory.
    std::string Host(std::string_view path) const;

    std::string m_strRoot;
    std::optional<std::string> m_strOldDriveC;
    std::optional<std::string> m_strOldUncRoot;
    std::unique_ptr<SalesHistory> m_history;
};

}  // namespace tolvane
