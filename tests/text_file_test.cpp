#include "host/text_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "host/file_system.h"
#include "host/paths.h"
#include "support/hang_guard.h"
#include "support/size_limited_child.h"
#include "support/sync_probe.h"
#include "support/temp_drive.h"

namespace tolvane {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// The reader's buffer size: lines around it cross a refill.
constexpr std::size_t kBuffer = 1 << 20;

std::vector<std::string> ReadAllLines(std::string_view path) {
    std::vector<std::string> lines;
    TextFileReader reader;
    if (!reader.Open(path)) {
        ADD_FAILURE() << "cannot open " << path;
        return lines;
    }
    std::string_view line;
    while (reader.ReadLine(&line)) {
        lines.emplace_back(line);
    }
    EXPECT_FALSE(reader.ReadLine(&line)) << "lines after the end";
    return lines;
}

TEST(TextFileReaderTest, SplitsLinesAsThePosWritesThem) {
    TempDrive drive;
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } kCases[] = {
        {"", {}},
        {"\n", {""}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"a\rb\r\n", {"a\rb"}},
        {"x\r\r\n", {"x\r"}},
        {"last\r", {"last\r"}},
        {std::string("n\0l\r\n", 5), {std::string("n\0l", 3)}},
    };
    for (const Case& test : kCases) {
        ASSERT_TRUE(drive.WriteFile("C:\\POS\\t.txt", test.bytes));
        EXPECT_EQ(ReadAllLines("c:\\pos\\T.TXT"), test.lines) << testing::PrintToString(test.bytes);
    }
}

TEST(TextFileReaderTest, LineEndsAtTheEdgeOfARefill) {
    TempDrive drive;
    // Lines of 1000 characters up to just before the end of the first read, then one whose
    // CR LF sits across the buffer's last bytes at each offset.
    const std::string filler(1000, 'f');
    for (std::size_t before = kBuffer - 3; before <= kBuffer + 1; ++before) {
        std::string bytes;
        std::vector<std::string> expected;
        while (bytes.size() + filler.size() + 2 < before) {
            bytes += filler + "\r\n";
            expected.push_back(filler);
        }
        expected.push_back(std::string(before - bytes.size(), 'e'));
        bytes += expected.back() + "\r\n" + "next\r\n";
        expected.push_back("next");
        ASSERT_TRUE(drive.WriteFile("C:\\POS\\WS.csv", bytes));
        EXPECT_EQ(ReadAllLines("C:\\POS\\WS.csv"), expected) << "CR at offset " << before;
    }
}

TEST(TextFileReaderTest, CutsAnOverlongLineAndReadsOn) {
    TempDrive drive;
    constexpr std::size_t kMax = TextFileReader::kMaxLineLength;
    const std::string atCap(kMax, 'a');
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } kCases[] = {
        {"a line of the longest length", atCap + "\r\nz\r\n", {atCap, "z"}},
        {"its CR is no part of the length", atCap + "\r\n", {atCap}},
        {"one character more", atCap + "b\r\nz\r\n", {atCap, "z"}},
        {"a CR that ends no line is kept, then cut", atCap + "\r", {atCap}},
        {"ten megabytes, then a normal line",
         atCap + std::string(10 << 20, 'c') + "\r\nItem,Unit,\r\n",
         {atCap, "Item,Unit,"}},
        {"a last line without a line feed",
         "x\n" + atCap + std::string(3 << 20, 'd'),
         {"x", atCap}},
        {"line feeds only far beyond the cap",
         std::string(kBuffer * 3 / 2, 'e') + "\n\n" + atCap + "\n",
         {std::string(kMax, 'e'), "", atCap}},
    };
    for (const Case& test : kCases) {
        ASSERT_TRUE(drive.WriteFile("C:\\POS\\Brindlemoor_Sales_Recap.csv", test.bytes));
        EXPECT_EQ(ReadAllLines("C:\\POS\\Brindlemoor_Sales_Recap.csv"), test.lines) << test.name;
    }
}

TEST(TextFileReaderTest, ManyLinesAcrossRefills) {
    TempDrive drive;
    std::string bytes;
    std::vector<std::string> expected;
    for (int i = 0; bytes.size() < 3 * kBuffer; ++i) {
        expected.push_back(std::string(static_cast<std::size_t>(i % 251), 'q') + std::to_string(i));
        bytes += expected.back() + "\r\n";
    }
    ASSERT_TRUE(drive.WriteFile("C:\\BDrive\\big.que", bytes));
    EXPECT_EQ(ReadAllLines("C:\\BDrive\\big.que"), expected);
}

TEST(TextFileReaderTest, OpenFailsForMissingFilesAndDirectories) {
    TempDrive drive;
    ASSERT_TRUE(drive.WriteFile("C:\\POS\\a.txt", "one\ntwo\n"));
    TextFileReader reader;
    EXPECT_FALSE(reader.Open("C:\\POS\\missing.txt"));
    std::string_view line;
    EXPECT_FALSE(reader.ReadLine(&line));
    EXPECT_FALSE(reader.Open("C:\\POS"));
    {
#ifdef _WIN32
        // A device (the console, the null device) named in a folder: a read would wait for a
        // key, or give no line.
        HangGuard guard("TextFileReader::Open of a device");
        EXPECT_FALSE(reader.Open("C:\\POS\\CON"));
        EXPECT_FALSE(reader.Open("C:\\POS\\NUL"));
#else
        // A FIFO that no program writes to: opening it for reading would wait for ever.
        ASSERT_TRUE(drive.MakeFifo("C:\\POS\\WS.csv"));
        HangGuard guard("TextFileReader::Open of a FIFO");
        EXPECT_FALSE(reader.Open("C:\\POS\\WS.csv"));
        EXPECT_FALSE(reader.Open("/dev/zero"));  // no end, and no line feed
#endif
    }
    // The same reader serves one file after another.
    ASSERT_TRUE(reader.Open("C:\\POS\\a.txt"));
    ASSERT_TRUE(reader.ReadLine(&line));
    EXPECT_EQ(line, "one");
    ASSERT_TRUE(reader.Open("C:\\POS\\a.txt"));
    ASSERT_TRUE(reader.ReadLine(&line));
    EXPECT_EQ(line, "one");
    reader.Close();
    EXPECT_FALSE(reader.ReadLine(&line));
}

TEST(TextFileWriterTest, WritesCrLfLinesAndReplacesOnCommit) {
    TempDrive drive;
    ASSERT_TRUE(drive.WriteFile("C:\\Store\\WS\\ws123409.csv", "old\r\n"));
    TextFileWriter writer;
    ASSERT_TRUE(writer.Open("C:\\STORE\\ws\\WS123409.csv"));
    writer.WriteLine("Item,Unit,");
    writer.Write("a,");
    writer.WriteLine("");
    writer.WriteLine("");
    EXPECT_EQ(drive.ReadFile("C:\\Store\\WS\\ws123409.csv"), "old\r\n");
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(drive.ReadFile("C:\\Store\\WS\\ws123409.csv"), "Item,Unit,\r\na,\r\n\r\n");
    EXPECT_THAT(ListDirectory("C:\\Store\\WS\\*"), ElementsAre("ws123409.csv"));
    EXPECT_FALSE(writer.Commit());
}

TEST(TextFileWriterTest, LeavesTheTargetAloneWithoutCommit) {
    TempDrive drive;
    ASSERT_TRUE(drive.WriteFile("C:\\pos\\Recap.csv", "old"));
    {
        TextFileWriter writer;
        ASSERT_TRUE(writer.Open("C:\\POS\\Recap.csv"));
        writer.WriteLine("new");
    }
    EXPECT_EQ(drive.ReadFile("C:\\pos\\Recap.csv"), "old");
    EXPECT_THAT(ListDirectory("C:\\POS\\*"), ElementsAre("Recap.csv"));
}

TEST(TextFileWriterTest, FailsWhenTheFileCannotBeCreatedOrPlaced) {
    TempDrive drive;
    TextFileWriter writer;
    EXPECT_FALSE(writer.Open("C:\\Missing\\WS.csv"));
    writer.WriteLine("x");
    EXPECT_FALSE(writer.Commit());
    EXPECT_FALSE(drive.Exists("C:\\Missing"));

    // The target turns into a directory before the commit: the rename fails, the directory
    // stays, and no temporary file is left beside it.
    ASSERT_TRUE(drive.MakeDirectories("C:\\Store"));
    ASSERT_TRUE(writer.Open("C:\\Store\\WS"));
    writer.WriteLine("x");
    ASSERT_TRUE(drive.MakeDirectories("C:\\Store\\WS\\inside"));
    EXPECT_FALSE(writer.Commit());
    EXPECT_TRUE(DirectoryExists("C:\\Store\\WS\\inside"));
    EXPECT_THAT(ListDirectory("C:\\Store\\*"), UnorderedElementsAre("WS"));
}

#ifndef _WIN32
// Each kind of entry that can stand where a save is going: only a regular file is replaced,
// a link leads the save to its file, and anything else is refused with nothing written.
TEST(TextFileWriterTest, ReplacesOnlyARegularFileAndFollowsALinkToItsFile) {
    TempDrive drive;
    ASSERT_TRUE(drive.MakeDirectories("C:\\pos"));
    const std::string dir = HostPath("C:\\pos");

    // A named pipe: refused at once, and the save does not wait for a reader.
    ASSERT_TRUE(drive.MakeFifo("C:\\pos\\pipe.csv"));
    // A socket that a program listens on.
    const std::string socketPath = dir + "/socket.csv";
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    struct Refused {
        std::string path;
        std::string reason;
    } const kRefused[] = {
        {"C:\\pos\\pipe.csv", "it is a named pipe, not a file, and is left alone"},
        {socketPath, "it is a socket, not a file, and is left alone"},
        {"C:\\pos\\device.csv", "it is a device, not a file, and is left alone"},
    };
    // A device of its own (the null device's numbers) where the system lets this user make
    // one; never a device of the system's, which a save that went wrong would replace.
    const bool device = mknod((dir + "/device.csv").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    for (const Refused& c : kRefused) {
        SCOPED_TRACE(c.path);
        if (!device && c.path.ends_with("device.csv")) {
            continue;
        }
        TextFileWriter writer;
        {
            HangGuard guard("opening a save over " + c.path);
            EXPECT_FALSE(writer.Open(c.path));
        }
        EXPECT_EQ(writer.status().reason(), c.reason);
        writer.WriteLine("x");
        EXPECT_FALSE(writer.Commit());
    }
    // A link to the pipe is refused as the pipe is.
    ASSERT_EQ(symlink((dir + "/pipe.csv").c_str(), (dir + "/to-pipe.csv").c_str()), 0);
    {
        TextFileWriter writer;
        HangGuard guard("opening a save over a link to a pipe");
        EXPECT_FALSE(writer.Open("C:\\pos\\to-pipe.csv"));
        EXPECT_EQ(writer.status().reason(), "it is a named pipe, not a file, and is left alone");
    }
    close(listener);
    unlink(socketPath.c_str());
    std::vector<std::string> left = {"pipe.csv", "to-pipe.csv"};
    if (device) {
        left.push_back("device.csv");
    }
    EXPECT_THAT(ListDirectory("C:\\pos\\*"), ::testing::UnorderedElementsAreArray(left));

    // A link, relative, through a second link, to a file in another folder: the file is
    // replaced, both links stay links, and the temporary file was made beside the file.
    ASSERT_TRUE(drive.WriteFile("C:\\kept\\recap.csv", "old\r\n"));
    ASSERT_EQ(symlink("../kept/recap.csv", (dir + "/inner").c_str()), 0);
    ASSERT_EQ(symlink((dir + "/inner").c_str(), (dir + "/recap.csv").c_str()), 0);
    ASSERT_EQ(chmod(HostPath("C:\\kept\\recap.csv").c_str(), 0640), 0);
    {
        TextFileWriter writer;
        ASSERT_TRUE(writer.Open("C:\\POS\\Recap.csv"));
        writer.WriteLine("new");
        ASSERT_TRUE(writer.Commit()) << writer.status().reason();
    }
    struct stat info;
    ASSERT_EQ(lstat((dir + "/recap.csv").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(lstat((dir + "/inner").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(drive.ReadFile("C:\\kept\\recap.csv"), "new\r\n");
    ASSERT_EQ(stat(HostPath("C:\\kept\\recap.csv").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_THAT(ListDirectory("C:\\kept\\*"), ElementsAre("recap.csv"));

    // A link to a file not there yet makes that file.
    ASSERT_EQ(symlink("../kept/new.csv", (dir + "/new.csv").c_str()), 0);
    {
        TextFileWriter writer;
        ASSERT_TRUE(writer.Open("C:\\pos\\new.csv"));
        writer.WriteLine("made");
        ASSERT_TRUE(writer.Commit());
    }
    EXPECT_EQ(drive.ReadFile("C:\\kept\\new.csv"), "made\r\n");
    ASSERT_EQ(lstat((dir + "/new.csv").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));

    // Links in a loop lead nowhere.
    ASSERT_EQ(symlink((dir + "/loop2").c_str(), (dir + "/loop1").c_str()), 0);
    ASSERT_EQ(symlink((dir + "/loop1").c_str(), (dir + "/loop2").c_str()), 0);
    TextFileWriter writer;
    EXPECT_FALSE(writer.Open("C:\\pos\\loop1"));
    EXPECT_EQ(writer.status().reason(), "its symbolic links lead round in a loop");
}
#endif

#ifndef _WIN32
// What a save in a child process ended with, as the child's exit code.
enum SaveOutcome : int { kSaved = 0, kFailedDiskFull = 1, kFailedOtherwise = 2, kNotOpened = 3 };

int SaveLines(std::string_view path, const std::vector<std::string>& lines) {
    TextFileWriter writer;
    if (!writer.Open(path)) {
        return kNotOpened;
    }
    for (const std::string& line : lines) {
        writer.WriteLine(line);
    }
    if (writer.Commit()) {
        return kSaved;
    }
    return writer.status().code() == StatusCode::kDiskFull ? kFailedDiskFull : kFailedOtherwise;
}
#endif

TEST(TextFileWriterTest, ASaveThatFillsTheDiskLeavesTheOldFileWhole) {
#ifdef _WIN32
    GTEST_SKIP() << kWhyNoFileSizeLimit;
#else
    TempDrive drive;
    const std::string kOld = "Item,Unit,Mon,\r\nBuns,dz,4,\r\n";
    const std::vector<std::string> kSmall(100, std::string(80, 's'));   // 8 KB
    const std::vector<std::string> kLarge(6000, std::string(80, 'l'));  // 480 KB
    struct Case {
        const char* name;
        bool oldFileExists;
        const std::vector<std::string>& lines;
        std::uint64_t limit;
    } kCases[] = {
        // Fits the writer's buffer, so the first write to the disk is the flush in Commit.
        {"failing at the flush", true, kSmall, 1024},
        // Overflows the buffer, so a write fails before Commit.
        {"failing at a write", true, kLarge, 64 << 10},
        {"the last bytes do not fit", true, kSmall, 100 * 82 - 1},
        {"a new file", false, kSmall, 1024},
    };
    const char* kTarget = "C:\\Store\\WS\\WS123409.csv";
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.name);
        ASSERT_TRUE(drive.MakeDirectories("C:\\Store\\WS"));
        if (test.oldFileExists) {
            ASSERT_TRUE(drive.WriteFile(kTarget, kOld));
        } else if (drive.Exists(kTarget)) {
            ASSERT_TRUE(RemoveFile(kTarget));
        }

        int outcome =
            RunWithFileSizeLimit(test.limit, [&] { return SaveLines(kTarget, test.lines); });

        EXPECT_EQ(outcome, kFailedDiskFull);
        if (test.oldFileExists) {
            EXPECT_EQ(drive.ReadFile(kTarget), kOld);
            EXPECT_THAT(ListDirectory("C:\\Store\\WS\\*"), ElementsAre("WS123409.csv"));
        } else {
            EXPECT_THAT(ListDirectory("C:\\Store\\WS\\*"), ::testing::IsEmpty());
        }
    }
    // The same save without the limit succeeds: the failures above came from the limit.
    EXPECT_EQ(SaveLines(kTarget, kSmall), kSaved);
#endif
}

TEST(TextFileWriterTest, ASyncThatFailsLeavesTheOldFileWhole) {
#ifdef _WIN32
    GTEST_SKIP() << kWhyNoSyncProbe;
#else
    TempDrive drive;
    const std::string kOld = "old,1,\r\n";
    struct Case {
        int error;
        StatusCode code;
    } kCases[] = {
        {ENOSPC, StatusCode::kDiskFull},  // a network file system reports a full disk here
        {EIO, StatusCode::kIoError},
    };
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.error);
        ASSERT_TRUE(drive.WriteFile("C:\\pos\\RecapA.csv", kOld));
        SyncProbe probe;
        TextFileWriter writer;
        ASSERT_TRUE(writer.Open("C:\\POS\\RecapA.csv"));
        writer.WriteLine("new,2,");
        probe.FailNextSync(test.error);
        EXPECT_FALSE(writer.Commit());
        EXPECT_TRUE(probe.FailureTaken());
        EXPECT_EQ(writer.status().code(), test.code);
        EXPECT_EQ(drive.ReadFile("C:\\pos\\RecapA.csv"), kOld);
        EXPECT_THAT(ListDirectory("C:\\POS\\*"), ElementsAre("RecapA.csv"));
    }
#endif
}

TEST(TextFileWriterTest, ASavedFileAndItsDirectoryEntryReachTheDisk) {
#ifdef _WIN32
    GTEST_SKIP() << kWhyNoSyncProbe;
#else
    TempDrive drive;
    ASSERT_TRUE(drive.WriteFile("C:\\Store\\WS\\WS123409.csv", "old\r\n"));
    SyncProbe probe;
    TextFileWriter writer;
    ASSERT_TRUE(writer.Open("C:\\Store\\WS\\WS123409.csv"));
    writer.WriteLine("new");
    ASSERT_TRUE(writer.Commit());
    EXPECT_TRUE(probe.Synced(HostPath("C:\\Store\\WS\\WS123409.csv")));
    // Without the directory, a power cut after the rename can bring the old file back.
    EXPECT_TRUE(probe.Synced(HostPath("C:\\Store\\WS")));
#endif
}

}  // namespace
}  // namespace tolvane
