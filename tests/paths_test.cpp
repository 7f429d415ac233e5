#include "host/paths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/file_system.h"
#include "host/text_file.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"

namespace tolvane {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

TEST(HostPathTest, MapsDrivesAndUncAndMatchesExistingComponentsWithoutCase) {
#ifdef _WIN32
    GTEST_SKIP() << kWhyPathsAsTheyAre;
#else
    TempDrive drive;
    ASSERT_TRUE(drive.MakeDirectories(drive.DriveC() + "/pos/sub"));
    ASSERT_TRUE(drive.WriteFile(drive.DriveC() + "/pos/ws.csv", "x"));
    ASSERT_TRUE(drive.MakeDirectories(drive.Unc() + "/reg1/c/bdrive"));
    const std::string c = drive.DriveC();
    const std::string parent = drive.Root();

    struct Case {
        std::string windows;
        std::string host;
    } kCases[] = {
        {"C:\\POS\\WS.csv", c + "/pos/ws.csv"},
        {"c:/Pos/Ws.CSV", c + "/pos/ws.csv"},
        {"C:\\POS\\\\SUB\\", c + "/pos/sub"},
        {"C:\\", c},
        {"C:", c},
        {"\\POS\\WS.csv", c + "/pos/ws.csv"},
        // Missing components keep the case written, also below an existing one.
        {"C:\\Store\\WS\\WS123409.csv", c + "/Store/WS/WS123409.csv"},
        {"C:\\POS\\New\\File.TXT", c + "/pos/New/File.TXT"},
        {"D:\\Data\\x", parent + "/drive_d/Data/x"},
        {"e:\\", parent + "/drive_e"},
        {"\\\\REG1\\C\\BDrive\\QU01012010.QUE", drive.Unc() + "/reg1/c/bdrive/QU01012010.QUE"},
        {"//REG1/C/POS", drive.Unc() + "/reg1/c/POS"},
        {"\\\\OTHER\\Share", drive.Unc() + "/OTHER/Share"},
        {"C:\\.\\POS\\.\\ws.csv", c + "/pos/ws.csv"},
        {"C:\\POS\\SUB\\..\\WS.csv", c + "/pos/ws.csv"},
        {"C:\\New\\..\\POS", c + "/pos"},
        // ".." never leaves the drive, nor the server and share of a UNC path.
        {"C:\\..\\..\\POS", c + "/pos"},
        {"\\\\REG1\\C\\..\\..\\..\\x", drive.Unc() + "/reg1/c/x"},
        // A host path is kept as it is, backslashes included.
        {"/tmp/Some\\Name", "/tmp/Some\\Name"},
        {"/", "/"},
    };
    for (const Case& test : kCases) {
        EXPECT_EQ(HostPath(test.windows), test.host) << test.windows;
    }
#endif
}

TEST(HostPathTest, APathWithANulByteNamesNoFile) {
    TempDrive drive;
    ASSERT_TRUE(drive.WriteFile("C:\\POS\\WS.csv", "x"));
    using namespace std::string_literals;
    // The system reads a path only up to a NUL: each of these would reach a file other than
    // the one named, the first ones the directory above drive C:.
    const std::string kPaths[] = {
        "C:\\..\0"s,       "C:\\..\0\\"s, "C:\\POS\\..\0\\.."s,
        "\\\\REG1\\..\0"s, "..\0"s,       "C:\\POS\\WS.csv\0.bak"s,
        "/tmp\0/x"s,       "\0"s,
    };
    for (const std::string& path : kPaths) {
        SCOPED_TRACE(testing::PrintToString(path));
        EXPECT_EQ(HostPath(path), "");
        EXPECT_FALSE(FileExists(path));
        EXPECT_TRUE(ListDirectory(path + "\\*").empty());
        std::string bytes;
        EXPECT_FALSE(ReadFileBytes(path, &bytes));
        EXPECT_FALSE(CreateOneDirectory(path));
        EXPECT_FALSE(CopyFileTo("C:\\POS\\WS.csv", path, false));
        TextFileWriter writer;
        EXPECT_FALSE(writer.Open(path));
        EXPECT_EQ(writer.status().code(), StatusCode::kIoError);
    }
    // Nothing was made or changed, neither on the drive nor beside it.
    EXPECT_EQ(drive.ReadFile("C:\\POS\\WS.csv"), "x");
    EXPECT_THAT(ListDirectory("C:\\POS\\*"), ElementsAre("WS.csv"));
#ifdef _WIN32
    // A host path on drive C: outside the directory that stands for it would be taken for
    // one on that drive: the temporary directory is listed by the test itself.
    std::vector<std::string> beside;
    for (const auto& entry : std::filesystem::directory_iterator(drive.Root())) {
        beside.push_back(entry.path().filename().string());
    }
    EXPECT_THAT(beside, UnorderedElementsAre("drive_c", "unc"));
#else
    EXPECT_THAT(ListDirectory(drive.Root() + "/*"), UnorderedElementsAre("drive_c", "unc"));
#endif
}

TEST(HostPathTest, PrefersTheExactNameOverAnotherCase) {
#ifdef _WIN32
    GTEST_SKIP() << kWhyPathsAsTheyAre;
#else
    TempDrive drive;
    ASSERT_TRUE(drive.MakeDirectories(drive.DriveC() + "/Data"));
    ASSERT_TRUE(drive.MakeDirectories(drive.DriveC() + "/data"));
    EXPECT_EQ(HostPath("C:\\data"), drive.DriveC() + "/data");
    EXPECT_EQ(HostPath("C:\\Data"), drive.DriveC() + "/Data");
    std::string other = HostPath("C:\\DATA");
    EXPECT_TRUE(other == drive.DriveC() + "/Data" || other == drive.DriveC() + "/data") << other;
#endif
}

TEST(HostPathTest, RelativePathsStartInTheCurrentDirectory) {
#ifdef _WIN32
    GTEST_SKIP() << kWhyPathsAsTheyAre;
#else
    TempDrive drive;
    ASSERT_TRUE(drive.WriteFile("C:\\work\\pos\\ws.csv", "x"));
    ScopedCurrentDirectory cwd(drive.DriveC() + "/work");
    ASSERT_TRUE(cwd.ok());
    EXPECT_EQ(HostPath("POS\\WS.CSV"), drive.DriveC() + "/work/pos/ws.csv");
    EXPECT_EQ(HostPath("..\\work\\new"), drive.DriveC() + "/work/new");
#endif
}

TEST(HostPathTest, ReadsTheEnvironmentOnEveryCall) {
#ifdef _WIN32
    GTEST_SKIP() << kWhyPathsAsTheyAre;
#else
    ScopedEnv unc("TOLVANE_UNC_ROOT", std::nullopt);
    {
        ScopedEnv driveC("TOLVANE_DRIVE_C", "/srv/c/");
        EXPECT_EQ(DriveCRoot(), "/srv/c");
        EXPECT_EQ(HostPath("D:\\x"), "/srv/drive_d/x");
    }
    ScopedEnv driveC("TOLVANE_DRIVE_C", std::nullopt);
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
        EXPECT_EQ(DriveCRoot(), "/xdg/tolvane/drive_c");
        EXPECT_EQ(UncRoot(), "/xdg/tolvane/unc");
    }
    ScopedEnv xdg("XDG_DATA_HOME", "");
    ScopedEnv home("HOME", "/home/pos");
    EXPECT_EQ(DriveCRoot(), "/home/pos/.local/share/tolvane/drive_c");
    EXPECT_EQ(HostPath("\\\\S\\C\\f"), "/home/pos/.local/share/tolvane/unc/S/C/f");
#endif
}

#ifdef _WIN32
// On Windows a path is used as it is; only drive C: and the shares move into the directories
// that TOLVANE_DRIVE_C and TOLVANE_UNC_ROOT name, for tests and demo stores.
TEST(HostPathTest, WindowsMovesOnlyDriveCAndTheSharesAndOnlyWhenAsked) {
    ScopedEnv driveC("TOLVANE_DRIVE_C", "D:\\Demo\\drive_c\\");
    ScopedEnv unc("TOLVANE_UNC_ROOT", "D:\\Demo\\unc");
    struct Case {
        const char* windows;
        const char* host;
    } kCases[] = {
        {"C:\\POS\\WS.csv", "D:\\Demo\\drive_c\\POS\\WS.csv"},
        {"c:/pos//ws.csv", "D:\\Demo\\drive_c\\pos\\ws.csv"},
        {"C:\\", "D:\\Demo\\drive_c"},
        {"C:WS.csv", "D:\\Demo\\drive_c\\WS.csv"},            // from the drive's root
        {"\\POS\\WS.csv", "D:\\Demo\\drive_c\\POS\\WS.csv"},  // the current drive is C:
        {"C:\\..\\..\\POS\\.\\WS.csv", "D:\\Demo\\drive_c\\POS\\WS.csv"},  // never above C:
        {"\\\\REG1\\C\\BDrive\\", "D:\\Demo\\unc\\REG1\\C\\BDrive"},
        {"\\\\REG1\\C\\..\\..\\x", "D:\\Demo\\unc\\REG1\\C\\x"},  // never above the share
        {"E:\\Data\\x", "E:\\Data\\x"},                           // other drives are the real ones
        // A path inside the directories already is a host path: it is not moved again.
        {"d:\\demo\\DRIVE_C\\POS\\WS.csv.~tv7-0", "d:\\demo\\DRIVE_C\\POS\\WS.csv.~tv7-0"},
        {"D:/Demo/unc/REG1/C/x", "D:/Demo/unc/REG1/C/x"},
        {"\\\\?\\C:\\POS", "\\\\?\\C:\\POS"},
    };
    for (const Case& test : kCases) {
        EXPECT_EQ(HostPath(test.windows), test.host) << test.windows;
    }
    EXPECT_EQ(DriveCRoot(), "D:\\Demo\\drive_c");
    EXPECT_EQ(UncRoot(), "D:\\Demo\\unc");

    ScopedEnv realC("TOLVANE_DRIVE_C", std::nullopt);
    ScopedEnv realUnc("TOLVANE_UNC_ROOT", std::nullopt);
    EXPECT_EQ(HostPath("C:\\POS\\..\\POS\\WS.csv"), "C:\\POS\\WS.csv");
    EXPECT_EQ(HostPath("C:"), "C:\\");  // the root, not the drive's current directory
    EXPECT_EQ(HostPath("\\POS"), "C:\\POS");
    EXPECT_EQ(HostPath("//REG1/C/BDrive"), "\\\\REG1\\C\\BDrive");
    EXPECT_EQ(DriveCRoot(), "C:\\");
}

TEST(HostPathTest, WindowsTakesARelativePathFromTheCurrentDirectory) {
    TempDrive drive;
    ASSERT_TRUE(drive.MakeDirectories("C:\\work"));
    ScopedCurrentDirectory cwd(HostPath("C:\\work"));
    ASSERT_TRUE(cwd.ok());
    EXPECT_EQ(HostPath("POS\\WS.CSV"), HostPath("C:\\work\\POS\\WS.CSV"));
    EXPECT_EQ(HostPath("..\\work\\new"), HostPath("C:\\work\\new"));
}
#endif

TEST(WildcardTest, MatchesAsADirectoryListing) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } kCases[] = {
        {"QU*.que", "QU03052009.QUE", true},
        {"QU*.que", "qu03052009.que", true},
        {"QU*.que", "QU.que", true},
        {"QU*.que", "QU03052009.QUE.bak", false},
        {"QU*.que", "XQU1.que", false},
        {"*", "", true},
        {"*", "anything", true},
        {"?", "", false},
        {"a?c", "ABC", true},
        {"a?c", "ac", false},
        {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        {"*.*", "name.ext", true},
        {"*x", "xax", true},
        {"", "", true},
        {"", "a", false},
    };
    for (const Case& test : kCases) {
        EXPECT_EQ(MatchesWildcard(test.pattern, test.name), test.matches)
            << test.pattern << " " << test.name;
    }
}

}  // namespace
}  // namespace tolvane
