/*
 * Tests the host layer's replaceable sources for the computer name, clock and current directory,
 * its matching of computer names, and its mapping of a host working directory back to a Windows
 * path. A source set by a Set...Source call stays in force for later calls, so each test that sets
 * one passes nullptr afterwards to restore the real one. The directory test uses a TempDrive,
 * whose drive_c and unc directories stand for drive C: and the UNC root.
 */
#include "host/system.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>

#include <climits>
#endif

#include <filesystem>

#include "host/paths.h"
#include "host/text.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"

namespace tolvane {
namespace {

// This computer's name as the system's own tools show it: on Windows the DNS host name, which
// may be longer than the NetBIOS name that Windows gives as the computer name; elsewhere the
// host name, perhaps fully qualified.
std::string HostName() {
#ifdef _WIN32
    wchar_t name[256] = {};
    DWORD size = 256;
    // size goes in as the buffer's length in characters and, on success, comes back as the name's
    // length without its terminating null, so the string below takes the name and nothing after
    // it.
    if (!GetComputerNameExW(ComputerNameDnsHostname, name, &size)) {
        return {};
    }
    return std::string(name, name + size);  // a DNS name is ASCII
#else
    char host[HOST_NAME_MAX + 1] = {};
    // Passing one byte less than the buffer keeps its zeroed last byte, so the string built from
    // it always finds an end, even if a long name is cut without one.
    return gethostname(host, sizeof host - 1) == 0 ? std::string(host) : std::string();
#endif
}

TEST(SystemTest, SourcesCanBeReplacedAndRestored) {
    SetComputerNameSource([] { return std::optional<std::string>("REG1"); });
    SetClockSource([] { return LocalDateTime{2009, 3, 5, 14, 30, 0}; });
    SetCurrentDirectorySource([] { return std::string("C:\\POS"); });
    EXPECT_EQ(ComputerName(), "REG1");
    EXPECT_EQ(Now().year, 2009);
    EXPECT_EQ(Now().hour, 14);
    EXPECT_EQ(CurrentDirectory(), "C:\\POS");

    SetComputerNameSource([] { return std::optional<std::string>(); });
    EXPECT_FALSE(ComputerName().has_value());

    // nullptr puts back each real source, so the checks below see this computer, its clock and its
    // working directory.
    SetComputerNameSource(nullptr);
    SetClockSource(nullptr);
    SetCurrentDirectorySource(nullptr);
    // Windows gives the NetBIOS name in capitals.
    EXPECT_TRUE(
        EqualsNoCase(ComputerName().value_or(""), HostName().substr(0, HostName().find('.'))))
        << ComputerName().value_or("");
    LocalDateTime now = Now();
    EXPECT_GE(now.year, 2024);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12);
}

TEST(SystemTest, EveryNameOfThisComputerIsThisComputer) {
    const std::string host = HostName();
    ASSERT_FALSE(host.empty());
    const std::string computer = ComputerName().value_or("");
    ASSERT_FALSE(computer.empty());
    std::string upper = host;
    for (char& c : upper) {
        c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    EXPECT_TRUE(IsThisComputer(computer));
    EXPECT_TRUE(IsThisComputer(host));
    EXPECT_TRUE(IsThisComputer(upper));
    EXPECT_FALSE(IsThisComputer(""));
    EXPECT_FALSE(IsThisComputer(host + "-other"));
    EXPECT_FALSE(IsThisComputer(host.substr(0, host.size() - 1)));

    // A computer that a test names has that name only.
    SetComputerNameSource([] { return std::optional<std::string>("REG1"); });
    EXPECT_TRUE(IsThisComputer("reg1"));
    // Once a source names the computer, the real host name matches only if it is itself REG1 or
    // reg1.
    EXPECT_EQ(IsThisComputer(host), host == "REG1" || host == "reg1");
    SetComputerNameSource(nullptr);
}

TEST(SystemTest, CurrentDirectoryIsAWindowsPathOnDriveC) {
    TempDrive drive;
    ASSERT_TRUE(drive.MakeDirectories("C:\\POS\\Sub"));
    ASSERT_TRUE(drive.MakeDirectories("\\\\REG1\\C\\POS"));
    {
        ScopedCurrentDirectory cwd(drive.DriveC() + "/POS/Sub");
        ASSERT_TRUE(cwd.ok());
        EXPECT_EQ(CurrentDirectory(), "C:\\POS\\Sub");
    }
    {
        ScopedCurrentDirectory cwd(drive.DriveC());
        ASSERT_TRUE(cwd.ok());
        EXPECT_EQ(CurrentDirectory(), "C:\\");
    }
    {
        // Under the UNC root, the first two directories become the server and share of a "\\\\"
        // path.
        ScopedCurrentDirectory cwd(drive.Unc() + "/REG1/C/POS");
        ASSERT_TRUE(cwd.ok());
        EXPECT_EQ(CurrentDirectory(), "\\\\REG1\\C\\POS");
    }
    {
        ScopedCurrentDirectory cwd(drive.Root());
        ASSERT_TRUE(cwd.ok());
        // Outside both, the host path comes back as it is; it is compared with Root()'s canonical
        // form because the directory the system reports may spell the temporary path differently.
        EXPECT_EQ(CurrentDirectory(), std::filesystem::canonical(drive.Root()).string());
    }
}

}  // namespace
}  // namespace tolvane
