/*
 * Tests the host file layer's listing, status, copy, remove, directory, rename and read calls,
 * each given Windows-style paths (drive letters, UNC shares, backslashes or slashes, any case).
 * Each test first lays out files through a TempDrive, then checks the layer's answers both through
 * the layer itself and through the drive helper or the host's own calls. Entries lists a whole
 * directory so that a test can show no temporary file was left, and SameFile checks that a mapped
 * host path names the expected file. Cases that need POSIX permission bits, a file size limit or
 * the sync probe are skipped on Windows.
 */
#include "host/file_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/paths.h"
#include "support/hang_guard.h"
#include "support/portable.h"
#include "support/size_limited_child.h"
#include "support/sync_probe.h"
#include "support/temp_drive.h"

namespace tolvane {
namespace {

// True when two host paths name the same file: on POSIX systems the very same text (the
// existing components found without regard to case), on Windows, where the file system finds
// them by itself, the same file whatever the case written.
bool SameFile(const std::string& a, const std::string& b) {
#ifdef _WIN32
    // The error_code overload returns false on a failure instead of throwing, so a missing path
    // simply fails the check.
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
#else
    // An exact text comparison, so the tests expect HostPath to give back the case that the
    // existing directories really have.
    return a == b;
#endif
}

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// The entries of a host directory, to see that no temporary file was left behind.
std::vector<std::string> Entries(const std::string& windowsDirectory) {
    // The "*" pattern matches every entry, files and directories alike.
    return ListDirectory(windowsDirectory + "\\*");
}

TEST(ListDirectoryTest, MatchesFilesAndDirectoriesWithoutCase) {
    TempDrive drive;
    ASSERT_TRUE(drive.WriteFile("C:\\BDrive\\QU03052009.QUE", "a"));
    ASSERT_TRUE(drive.WriteFile("C:\\BDrive\\qu03062009.que", "b"));
    ASSERT_TRUE(drive.WriteFile("C:\\BDrive\\QU.txt", "c"));
    ASSERT_TRUE(drive.WriteFile("C:\\BDrive\\ORDERW.QUE", "d"));
    ASSERT_TRUE(drive.MakeDirectories("C:\\BDrive\\QUold.que"));

    // "QU*.que" takes both case spellings and the directory QUold.que, but not QU.txt, whose
    // extension differs, nor ORDERW.QUE, whose name does not start with QU.
    EXPECT_THAT(ListDirectory("C:\\bdrive\\QU*.que"),
                UnorderedElementsAre("QU03052009.QUE", "qu03062009.que", "QUold.que"));
    // Forward slashes and a lower-case drive letter name the same directory.
    EXPECT_THAT(ListDirectory("c:/BDRIVE/*"),
                UnorderedElementsAre("QU03052009.QUE", "qu03062009.que", "QU.txt", "ORDERW.QUE",
                                     "QUold.que"));
    // Each ? stands for exactly one character, so QU0305 plus four characters plus .QUE keeps
    // QU03052009.QUE and drops qu03062009.que.
    EXPECT_THAT(ListDirectory("C:\\BDrive\\QU0305????.QUE"),
                UnorderedElementsAre("QU03052009.QUE"));
    // A missing directory yields an empty listing rather than an error.
    EXPECT_THAT(ListDirectory("C:\\Missing\\QU*.que"), IsEmpty());
    // A pattern that ends in a separator has no name part and matches nothing.
    EXPECT_THAT(ListDirectory("C:\\BDrive\\"), IsEmpty());
}

// A UNC share maps like a drive, and its server and share names match without regard to case.
TEST(ListDirectoryTest, ListsAUncShare) {
    TempDrive drive;
    ASSERT_TRUE(drive.WriteFile("\\\\REG1\\C\\BDrive\\QU01012010.QUE", "a"));
    EXPECT_THAT(ListDirectory("\\\\reg1\\c\\bdrive\\qu*.QUE"),
                UnorderedElementsAre("QU01012010.QUE"));
}

TEST(FileStatusTest, TellsFilesFromDirectories) {
    TempDrive drive;
    ASSERT_TRUE(drive.WriteFile("C:\\POS\\POS-B", "12345"));
    FileStatus status;
    ASSERT_TRUE(GetFileStatus("c:\\pos\\pos-b", &status));
    EXPECT_FALSE(status.isDirectory);
    // The file holds "12345", so its size is 5 bytes.
    EXPECT_EQ(status.size, 5u);
    ASSERT_TRUE(GetFileStatus("C:\\POS", &status));
    EXPECT_TRUE(status.isDirectory);
    // Given only the path, the call still answers whether it exists.
    EXPECT_FALSE(GetFileStatus("C:\\POS\\missing"));

    EXPECT_TRUE(FileExists("C:\\POS\\POS-B"));
    // FileExists is true for a directory as well as a file, while DirectoryExists below holds only
    // for directories.
    EXPECT_TRUE(FileExists("C:\\POS"));
    EXPECT_FALSE(FileExists("C:\\POS\\POS-C"));
    EXPECT_TRUE(DirectoryExists("C:\\pos"));
    EXPECT_FALSE(DirectoryExists("C:\\POS\\POS-B"));
    EXPECT_FALSE(DirectoryExists("C:\\Store"));
}

// The modification time in ns since 1970 UTC, to the file system's own resolution: a change
// within the same second must show. 1 March 2026 00:00:01.2345678 UTC and one before 1970.
TEST(FileStatusTest, GivesTheModificationTimeAtFullResolution) {
    TempDrive drive;
    ASSERT_TRUE(drive.WriteFile("C:\\BDrive\\QU03012026.QUE", "x"));
    const std::string host = HostPath("C:\\BDrive\\QU03012026.QUE");
    // The first time ends in 00, a whole count of 100 ns ticks, so even a file system with 100 ns
    // resolution keeps it exactly; the second is exactly one day, 86400 seconds, before 1970.
    for (std::int64_t ns : {std::int64_t{1772323201234567800}, std::int64_t{-86400'000'000'000}}) {
        // SetModificationTime takes a host path, so the drive path is mapped first.
        ASSERT_TRUE(SetModificationTime(host, ns));
        FileStatus status;
        ASSERT_TRUE(GetFileStatus("C:\\BDrive\\QU03012026.QUE", &status));
        EXPECT_EQ(status.modified, ns);
        // The same of the file open for reading, as a reader checks it at the file's end.
        std::FILE* file = OpenForReading("C:\\BDrive\\QU03012026.QUE");
        ASSERT_NE(file, nullptr);
        FileStatus open;
        EXPECT_TRUE(GetOpenFileStatus(file, &open));
        // Closed before the comparisons so that a failed expectation does not leave the file open.
        std::fclose(file);
        EXPECT_EQ(open.modified, ns);
        EXPECT_EQ(open.size, 1u);
        EXPECT_FALSE(open.isDirectory);
    }
}

TEST(CopyFileToTest, CopiesReplacesOrKeepsTheDestination) {
    TempDrive drive;
    ASSERT_TRUE(drive.WriteFile("\\\\REG1\\C\\POS\\POS-B", "server"));
    ASSERT_TRUE(drive.MakeDirectories("C:\\report"));

    // With failIfExists set the copy still succeeds while the destination is absent, and it lands
    // in the existing lower-case report directory.
    EXPECT_TRUE(CopyFileTo("\\\\REG1\\C\\POS\\POS-B", "C:\\REPORT\\POS-B", true));
    EXPECT_EQ(drive.ReadFile("C:\\report\\POS-B"), "server");
    EXPECT_TRUE(SameFile(HostPath("C:\\REPORT\\POS-B"), drive.DriveC() + "/report/POS-B"));

    ASSERT_TRUE(drive.WriteFile("\\\\REG1\\C\\POS\\POS-B", "newer"));
    // The destination now exists, so failIfExists refuses the copy and the earlier content stays.
    EXPECT_FALSE(CopyFileTo("\\\\REG1\\C\\POS\\POS-B", "C:\\REPORT\\POS-B", true));
    EXPECT_EQ(drive.ReadFile("C:\\report\\POS-B"), "server");
    // Without failIfExists the copy replaces the file even though its name is written in another
    // case.
    EXPECT_TRUE(CopyFileTo("\\\\REG1\\C\\POS\\POS-B", "C:\\REPORT\\pos-b", false));
    EXPECT_EQ(drive.ReadFile("C:\\report\\POS-B"), "newer");
    // One entry only: the replacement neither made a second file for pos-b nor left a temporary
    // behind.
    EXPECT_THAT(Entries("C:\\report"), UnorderedElementsAre("POS-B"));
}

TEST(CopyFileToTest, FailsWithoutHarmWhenSourceOrTargetDirectoryIsMissing) {
    TempDrive drive;
    ASSERT_TRUE(drive.WriteFile("C:\\report\\ORDERW.QUE", "old"));
    // The source does not exist on the share.
    EXPECT_FALSE(CopyFileTo("\\\\REG1\\C\\POS\\ORDERS.QUE", "C:\\report\\ORDERW.QUE", false));
    EXPECT_EQ(drive.ReadFile("C:\\report\\ORDERW.QUE"), "old");
    // The destination's directory does not exist.
    EXPECT_FALSE(CopyFileTo("C:\\report\\ORDERW.QUE", "C:\\nodir\\ORDERW.QUE", false));
    // A directory is not a file to copy, and is not replaced by a copy.
    ASSERT_TRUE(drive.MakeDirectories("C:\\Store"));
    EXPECT_FALSE(CopyFileTo("C:\\Store", "C:\\report\\Store", false));
    EXPECT_FALSE(CopyFileTo("C:\\report\\ORDERW.QUE", "C:\\Store", false));
    EXPECT_TRUE(DirectoryExists("C:\\Store"));
    EXPECT_THAT(Entries("C:\\report"), UnorderedElementsAre("ORDERW.QUE"));
}

TEST(CopyFileToTest, KeepsTheExecutableBit) {
#ifdef _WIN32
    GTEST_SKIP() << kWhyNoPermissionBits;
#else
    TempDrive drive;
    ASSERT_TRUE(drive.WriteFile("C:\\POS\\Tolvane.exe", "#!/bin/sh\n"));
    ASSERT_EQ(chmod(HostPath("C:\\POS\\Tolvane.exe").c_str(), 0755), 0);
    ASSERT_TRUE(drive.MakeDirectories("C:\\report"));
    ASSERT_TRUE(CopyFileTo("C:\\POS\\Tolvane.exe", "C:\\report\\Tolvane.exe", true));
    struct stat info;
    ASSERT_EQ(stat(HostPath("C:\\report\\Tolvane.exe").c_str(), &info), 0);
    // The 0755 bits set on the source come through unchanged.
    EXPECT_EQ(info.st_mode & 0777, 0755u);
#endif
}

// A store master file copied from a read-only share: the staged copy must open for the store
// lookup and be replaced at the next start, so it is never read-only (as on Windows).
TEST(CopyFileToTest, TheCopyOfAReadOnlyFileIsWritable) {
#ifdef _WIN32
    GTEST_SKIP() << kWhyNoPermissionBits;
#else
    TempDrive drive;
    ASSERT_TRUE(drive.WriteFile("C:\\POS\\POS-B", "first"));
    ASSERT_EQ(chmod(HostPath("C:\\POS\\POS-B").c_str(), 0444), 0);
    ASSERT_TRUE(drive.MakeDirectories("C:\\report"));
    ASSERT_TRUE(CopyFileTo("C:\\POS\\POS-B", "C:\\REPORT\\POS-B", false));
    struct stat info;
    ASSERT_EQ(stat(HostPath("C:\\report\\POS-B").c_str(), &info), 0);
    // The owner's write bit is added to the source's 0444, giving 0644.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    // The next start replaces it.
    ASSERT_EQ(chmod(HostPath("C:\\POS\\POS-B").c_str(), 0644), 0);
    ASSERT_TRUE(drive.WriteFile("C:\\POS\\POS-B", "second"));
    ASSERT_EQ(chmod(HostPath("C:\\POS\\POS-B").c_str(), 0440), 0);
    ASSERT_TRUE(CopyFileTo("C:\\POS\\POS-B", "C:\\REPORT\\POS-B", false));
    EXPECT_EQ(drive.ReadFile("C:\\report\\POS-B"), "second");
    ASSERT_EQ(stat(HostPath("C:\\report\\POS-B").c_str(), &info), 0);
    // Again only the owner's write bit is added: 0440 becomes 0640, and the others' bits stay
    // empty.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
#endif
}

TEST(RemoveFileTest, RemovesFilesButNeverDirectories) {
    TempDrive drive;
    ASSERT_TRUE(drive.WriteFile("C:\\report\\ORDERW.QUE", "x"));
    EXPECT_TRUE(RemoveFile("c:\\REPORT\\orderw.que"));
    EXPECT_FALSE(drive.Exists("C:\\report\\ORDERW.QUE"));
    // The file is gone, so a second removal fails.
    EXPECT_FALSE(RemoveFile("C:\\report\\ORDERW.QUE"));
    EXPECT_FALSE(RemoveFile("C:\\report"));
    EXPECT_TRUE(DirectoryExists("C:\\report"));
}

TEST(CreateOneDirectoryTest, MakesOneLevelOnly) {
    TempDrive drive;
    EXPECT_FALSE(CreateOneDirectory("C:\\Store\\OutBound"));
    // The failed call made no parent either.
    EXPECT_FALSE(DirectoryExists("C:\\Store"));
    EXPECT_TRUE(CreateOneDirectory("C:\\Store"));
    EXPECT_FALSE(CreateOneDirectory("C:\\STORE"));  // exists already, whatever the case
    EXPECT_TRUE(CreateOneDirectory("C:\\store\\OutBound"));
    // The child lands under the spelling Store that already exists.
    EXPECT_TRUE(SameFile(HostPath("C:\\STORE\\OUTBOUND"), drive.DriveC() + "/Store/OutBound"));
    ASSERT_TRUE(drive.WriteFile("C:\\report", "a file in the way"));
    // A file of that name blocks the directory.
    EXPECT_FALSE(CreateOneDirectory("C:\\report"));
}

TEST(RenameFileTest, ReplacesTheDestination) {
    TempDrive drive;
    ASSERT_TRUE(drive.WriteFile("C:\\a.txt", "a"));
    ASSERT_TRUE(drive.WriteFile("C:\\b.txt", "b"));
    // Names match without regard to case, and the existing destination is replaced.
    EXPECT_TRUE(RenameFile("C:\\A.TXT", "C:\\B.TXT"));
    EXPECT_EQ(drive.ReadFile("C:\\b.txt"), "a");
    EXPECT_FALSE(drive.Exists("C:\\a.txt"));
    EXPECT_FALSE(RenameFile("C:\\a.txt", "C:\\c.txt"));
}

TEST(ReadFileBytesTest, ReadsEveryByte) {
    TempDrive drive;
    // The length of 4 keeps the leading NUL in the string, along with CR, LF and 0xFF.
    std::string bytes("\0\r\n\xff", 4);
    ASSERT_TRUE(drive.WriteFile("C:\\POS\\bin", bytes));
    // Starts non-empty to show that the read replaces the output rather than appending to it.
    std::string read = "stale";
    ASSERT_TRUE(ReadFileBytes("C:\\pos\\BIN", &read));
    EXPECT_EQ(read, bytes);
    EXPECT_FALSE(ReadFileBytes("C:\\POS\\missing", &read));
    // A directory is not read as a file.
    EXPECT_FALSE(ReadFileBytes("C:\\POS", &read));
}

TEST(CopyFileToTest, ACopyThatFillsTheDiskLeavesTheOldDestinationWhole) {
#ifdef _WIN32
    GTEST_SKIP() << kWhyNoFileSizeLimit;
#else
    TempDrive drive;
    const std::string kOld = "the copy fetched yesterday";
    // 256 KiB, four times the 64 KiB limit below, so the copy must fail partway through.
    ASSERT_TRUE(drive.WriteFile("\\\\REG1\\C\\POS\\POS-B", std::string(256 << 10, 'k')));
    struct Case {
        const char* name;
        bool oldExists;
        bool failIfExists;
    } kCases[] = {
        {"replacing the old file", true, false},
        // The work sheet keeps a file by copying it when a rename is refused.
        {"a new file that must not exist", false, true},
    };
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.name);
        // Made anew in each case, since a case may leave the directory empty.
        ASSERT_TRUE(drive.MakeDirectories("C:\\report"));
        if (test.oldExists) {
            ASSERT_TRUE(drive.WriteFile("C:\\report\\POS-B", kOld));
        } else if (drive.Exists("C:\\report\\POS-B")) {
            // Clears the file left by the previous case so that this one starts without a
            // destination.
            ASSERT_TRUE(RemoveFile("C:\\report\\POS-B"));
        }
        // The lambda's bool comes back as 1 or 0.
        int copied = RunWithFileSizeLimit(64 << 10, [&] {
            return CopyFileTo("\\\\REG1\\C\\POS\\POS-B", "C:\\report\\POS-B", test.failIfExists)
                       ? 1
                       : 0;
        });
        EXPECT_EQ(copied, 0);
        if (test.oldExists) {
            EXPECT_EQ(drive.ReadFile("C:\\report\\POS-B"), kOld);
            // Only the old file remains; no partly written temporary is left.
            EXPECT_THAT(Entries("C:\\report"), ElementsAre("POS-B"));
        } else {
            // No partial destination and no temporary remain.
            EXPECT_THAT(Entries("C:\\report"), IsEmpty());
        }
    }
    // Without the limit the same copy succeeds: the failures above came from the limit.
    EXPECT_TRUE(CopyFileTo("\\\\REG1\\C\\POS\\POS-B", "C:\\report\\POS-B", false));
    EXPECT_EQ(drive.ReadFile("C:\\report\\POS-B"), std::string(256 << 10, 'k'));
#endif
}

TEST(CopyFileToTest, TheCopyAndItsDirectoryEntryReachTheDisk) {
#ifdef _WIN32
    GTEST_SKIP() << kWhyNoSyncProbe;
#else
    TempDrive drive;
    ASSERT_TRUE(drive.WriteFile("C:\\Store\\WS\\WS123409.csv", "sheet"));
    for (bool failIfExists : {true, false}) {
        SCOPED_TRACE(failIfExists);
        // The result is ignored: the file is absent in the first round and present, from that
        // round's copy, in the second.
        RemoveFile("C:\\Store\\WS\\WS123409.bak");
        // Made just before the copy, so that only this copy's syncs count.
        SyncProbe probe;
        ASSERT_TRUE(
            CopyFileTo("C:\\Store\\WS\\WS123409.csv", "C:\\Store\\WS\\WS123409.bak", failIfExists));
        EXPECT_TRUE(probe.Synced(HostPath("C:\\Store\\WS\\WS123409.bak")));
        // The directory's own sync is what makes the new entry last.
        EXPECT_TRUE(probe.Synced(HostPath("C:\\Store\\WS")));
    }
#endif
}

TEST(OpenForReadingTest, OnlyRegularFilesAreOpenedAndNothingWaits) {
    TempDrive drive;
    // FIFOs that no program writes to, named like the files the program reads: opening one
    // for reading waits for a writer for ever.
#ifdef _WIN32
    // Windows has no named pipe in a folder; a device name in any folder opens the device, and
    // a read of the console waits for a key.
    ASSERT_TRUE(drive.MakeDirectories("C:\\POS"));
    std::vector<std::string> notFiles = {"C:\\POS", "C:\\POS\\CON", "C:\\POS\\NUL",
                                         "C:\\BDrive\\COM1"};
#else
    const char* kFifos[] = {
        "C:\\POS\\Brindlemoor_Sales_Recap.csv",
        "C:\\POS\\WS.csv",
        "C:\\BDrive\\QU09022009.QUE",
        "\\\\REG1\\C\\POS\\POS-B",
    };
    // /dev/zero would yield bytes without end and /dev/null none; neither is a regular file.
    std::vector<std::string> notFiles = {"C:\\POS", "/dev/zero", "/dev/null"};
    for (const char* fifo : kFifos) {
        ASSERT_TRUE(drive.MakeFifo(fifo)) << fifo;
        notFiles.emplace_back(fifo);
    }
#endif
    // Every refused copy below must leave this file as it is.
    ASSERT_TRUE(drive.WriteFile("C:\\report\\POS-B", "kept"));
    // Held across the whole loop, so that a call that blocks on a FIFO or device is caught rather
    // than stalling the run.
    HangGuard guard("opening a FIFO or a device for reading");
    for (const std::string& path : notFiles) {
        SCOPED_TRACE(path);
        std::FILE* file = OpenForReading(path);
        EXPECT_EQ(file, nullptr);
        if (file != nullptr) {
            // Closed if it was opened anyway, so that the remaining paths are still tried.
            std::fclose(file);
        }
        std::string bytes;
        EXPECT_FALSE(ReadFileBytes(path, &bytes));
        EXPECT_FALSE(CopyFileTo(path, "C:\\report\\POS-B", false));
        EXPECT_EQ(drive.ReadFile("C:\\report\\POS-B"), "kept");
    }
    // The refused copies left no temporary file in the directory.
    EXPECT_THAT(Entries("C:\\report"), ElementsAre("POS-B"));
}

}  // namespace
}  // namespace tolvane
