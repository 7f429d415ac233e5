// The store's number and location lines from the store master file.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <array>
#include <cstring>
#include <functional>

#include "host/paths.h"
#include "host/status.h"
#include "keyfile/index_node.h"
#include "keyfile/key_file_error.h"
#include "keyfile/little_endian.h"
#include "keyfile/store_location.h"
#include "support/keyfile_fixtures.h"
#include "support/temp_drive.h"

namespace tolvane::test {
namespace {

using namespace std::string_literals;

// Windows-style paths handed to LookUpStoreLocation; the in-memory file system registers files
// under these exact strings, and every expected reason below quotes them.
const char kDataPath[] = "C:\\Report\\POS-B";
const char kIndexPath[] = "C:\\Report\\POS-B.XXX";
// Blocks at the start of the data file before its first record; DataRecordUnit turns a record's
// position into its unit from this count, so the unit named in the "record past the end" message
// rests on it.
constexpr int kReservedBlocks = 2;

// "001600", 23 spaces, 11 zero bytes.
std::string StoreKeyArea() {
    // Forty bytes in all (6 + 23 + 11); an index of key length k keys on the first k of them, so
    // length 29 ends on the last space and length 32 takes three of the zero bytes.
    return "001600" + std::string(23, ' ') + std::string(11, '\0');
}

// Pads with zero bytes or cuts to exactly 24 bytes, the width of one location line in the record;
// a 24-character text keeps no zero byte at all.
std::string Field(const std::string& text) {
    std::string field = text;
    field.resize(24, '\0');
    return field;
}

// A store record whose other bytes are all 'J', so that a field read too far shows.
Block StoreRecord(const std::array<std::string, 4>& lines, std::uint16_t storeNumber) {
    // Value-initialised, then overwritten with 'J' so that a reader running past a line's 24 bytes
    // picks up visible letters.
    Block record{};
    record.fill('J');
    // The four lines lie back to back, 24 bytes apart, from byte 22 to byte 117.
    const std::size_t offsets[] = {22, 46, 70, 94};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string field = Field(lines[i]);
        std::memcpy(&record[offsets[i]], field.data(), 24);
    }
    // The store number is a little-endian 16-bit value at byte 212, which the lookup prints in
    // decimal.
    EncodeU16(&record[212], storeNumber);
    return record;
}

// The data file's bytes and the built index, whose levels give the node units that the failure
// cases spoil.
struct StoreFiles {
    std::string data;
    BuiltIndex index;
};

// A data file of three records, the store's in the middle, and an index of key length
// keyLength over them: the store's key with the given status, and where the key is long
// enough to tell them apart, the stores 001500 and 001700 around it.
StoreFiles MakeStoreFiles(int keyLength, const Block& record, std::uint8_t status = 0,
                          const std::string& storeKey = StoreKeyArea()) {
    Block other{};
    // Filler records of 'X' on either side of the store's record.
    other.fill('X');
    DataFilePlan data;
    data.m_nReservedBlocks = kReservedBlocks;
    data.m_records = {other, record, other};
    IndexFilePlan index;
    index.m_nKeyLength = keyLength;
    // With one entry per leaf each key sits in a leaf of its own.
    index.m_nEntriesPerLeaf = 1;  // three leaves under a root
    const auto k = static_cast<std::size_t>(keyLength);
    // Maps a record's position in the data file to the unit the index entry points at.
    const auto unit = [](std::size_t i) {
        return static_cast<std::uint16_t>(DataRecordUnit(kReservedBlocks, i));
    };
    index.m_entries.push_back({storeKey.substr(0, k), status, unit(1)});
    // Stores 001500 and 001700 differ from 001600 only at byte 3, so with key lengths of 1 to 3
    // their keys would equal the store's; they are added only from length 4.
    if (keyLength >= 4) {
        std::string before = StoreKeyArea();
        before[3] = '5';
        std::string after = StoreKeyArea();
        after[3] = '7';
        index.m_entries.push_back({before.substr(0, k), 0, unit(0)});
        index.m_entries.push_back({after.substr(0, k), 0, unit(2)});
    }
    return {BuildData(data), BuildIndex(index)};
}

// Each line holds 24 spaces and the store number is left empty; comparing against a fresh sentinel
// shows whether a lookup wrote any field.
StoreLocation Sentinel() {
    StoreLocation location;
    location.m_strLocation1 = location.m_strLocation2 = location.m_strLocation3 =
        location.m_strLocation4 = std::string(24, ' ');
    return location;
}

// Compares all five strings of two locations.
bool Same(const StoreLocation& a, const StoreLocation& b) {
    return a.m_strStoreNumber == b.m_strStoreNumber && a.m_strLocation1 == b.m_strLocation1 &&
           a.m_strLocation2 == b.m_strLocation2 && a.m_strLocation3 == b.m_strLocation3 &&
           a.m_strLocation4 == b.m_strLocation4;
}

TEST(StoreLocationTest, FillsNumberAndLinesFromTheStoreRecord) {
    // The string literal suffix keeps the embedded zero byte and the text after it; 7 + 1 + 14 =
    // 22 bytes, padded to 24 by Field.
    const std::string seven = "MAIN ST\0after the zero"s;
    const std::string full = "123456789012345678901234";
    struct Case {
        const char* name;
        int keyLength;
        std::array<std::string, 4> lines;
        std::uint16_t number;
        StoreLocation expected;
    } const kCases[] = {
        {"a store record",
         6,
         {"Brindlemoor Grill", "1600 Harbour Road", "Port Ellen", "Tel 555 0199"},
         1600,
         {"1600", "Brindlemoor Grill", "       1600 Harbour Road", "              Port Ellen",
          "            Tel 555 0199"}},
        {"store number 0xFFFF is unsigned",
         29,
         {"A", "B", "C", "D"},
         0xFFFF,
         {"65535", "A", std::string(23, ' ') + "B", std::string(23, ' ') + "C",
          std::string(23, ' ') + "D"}},
        // Line 1 keeps the characters before the zero byte; the others align them right.
        {"zero byte after seven characters",
         32,
         {seven, seven, seven, seven},
         7,
         {"7", "MAIN ST", std::string(17, ' ') + "MAIN ST", std::string(17, ' ') + "MAIN ST",
          std::string(17, ' ') + "MAIN ST"}},
        {"24 characters without a zero byte",
         1,
         {full, full, full, full},
         12,
         {"12", full, full, full, full}},
        {"empty lines",
         4,
         {"", "", "", ""},
         0,
         {"0", "", std::string(24, ' '), std::string(24, ' '), std::string(24, ' ')}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const StoreFiles files = MakeStoreFiles(c.keyLength, StoreRecord(c.lines, c.number));
        MemoryFileSystem fs;
        // Add returns the file it registered, so the test can inspect its bytes after the lookup
        // has closed it.
        auto data = fs.Add(kDataPath, files.data);
        auto index = fs.Add(kIndexPath, files.index.m_bytes);
        StoreLocation location = Sentinel();
        const Status status = LookUpStoreLocation(fs.Opener(), kDataPath, kIndexPath, &location);
        ASSERT_TRUE(status.ok()) << status.reason();
        EXPECT_EQ(status.reason(), "");
        EXPECT_EQ(location.m_strStoreNumber, c.expected.m_strStoreNumber);
        EXPECT_EQ(location.m_strLocation1, c.expected.m_strLocation1);
        EXPECT_EQ(location.m_strLocation2, c.expected.m_strLocation2);
        EXPECT_EQ(location.m_strLocation3, c.expected.m_strLocation3);
        EXPECT_EQ(location.m_strLocation4, c.expected.m_strLocation4);
        // Both closed: the files are as they were, in-use flags 0.
        EXPECT_EQ(data->m_bytes, files.data);
        EXPECT_EQ(index->m_bytes, files.index.m_bytes);
    }
}

// Every case builds both files, spoils one through the spoil function, and expects a fixed status
// code and reason, an unchanged sentinel, unchanged bytes and no handle left open.
TEST(StoreLocationTest, EachFailureSaysWhichFileAndWhyLeavesTheValuesAndClosesBothFiles) {
    const Block record = StoreRecord({"Brindlemoor Grill", "", "", ""}, 1600);
    const std::string notFound =
        "the store's record is not in the store master file C:\\Report\\POS-B (index "
        "C:\\Report\\POS-B.XXX)";
    const std::string indexOpen =
        "C:\\Report\\POS-B.XXX is damaged: keyed-file error 5 (header, root node or spare block "
        "unreadable)";
    const std::string dataOpen =
        "C:\\Report\\POS-B is damaged: keyed-file error 5 (header or spare block unreadable)";
    const std::string indexSearch =
        "C:\\Report\\POS-B.XXX is damaged: keyed-file error 3 (a node of the tree unreadable or "
        "overfull, or no leaf within 9 levels)";
    struct Case {
        const char* name;
        bool dataPresent;
        bool indexPresent;
        StoreFiles files;
        // Runs after the files are registered and before the lookup, so the lookup sees the
        // spoiled bytes.
        std::function<void(MemoryFile& data, MemoryFile& index, const BuiltIndex&)> spoil;
        StatusCode code;
        std::string reason;
    };
    // Leaves both files as built.
    const auto none = [](MemoryFile&, MemoryFile&, const BuiltIndex&) {};
    const Case kCases[] = {
        {"no data file", false, true, MakeStoreFiles(6, record), none, StatusCode::kMissing,
         "C:\\Report\\POS-B is missing"},
        {"no index file", true, false, MakeStoreFiles(6, record), none, StatusCode::kMissing,
         "C:\\Report\\POS-B.XXX is missing"},
        // The data file is opened first, so it is the one named.
        {"neither file", false, false, MakeStoreFiles(6, record), none, StatusCode::kMissing,
         "C:\\Report\\POS-B is missing"},
        {"the store's entry is void", true, true, MakeStoreFiles(6, record, kVoidStatus), none,
         StatusCode::kNotFound, notFound},
        {"no entry for the store", true, true,
         MakeStoreFiles(6, record, 0, "001601" + std::string(34, ' ')), none, StatusCode::kNotFound,
         notFound},
        // The last three bytes of a 32-byte key are zero bytes, not spaces.
        {"key of spaces where zero bytes belong", true, true,
         MakeStoreFiles(32, record, 0, "001600" + std::string(34, ' ')), none,
         StatusCode::kNotFound, notFound},
        {"record past the end of the data file", true, true, MakeStoreFiles(6, record),
         [](MemoryFile& data, MemoryFile&, const BuiltIndex&) {
             // Two 256-byte blocks come off the end, so the store's index entry points at a unit
             // the data file no longer holds.
             data.m_bytes.resize(data.m_bytes.size() - 2 * 256);  // the store's and the last record
         },
         StatusCode::kDamaged,
         "C:\\Report\\POS-B is damaged: keyed-file error 3 (the store's record at unit 9 "
         "unreadable)"},
        {"index spare block unreadable", true, true, MakeStoreFiles(6, record),
         [](MemoryFile&, MemoryFile& index, const BuiltIndex&) { index.m_failReadUnits = {3}; },
         StatusCode::kDamaged, indexOpen},
        {"index header cut short", true, true, MakeStoreFiles(6, record),
         [](MemoryFile&, MemoryFile& index, const BuiltIndex&) { index.m_bytes.resize(200); },
         StatusCode::kDamaged, indexOpen},
        {"data spare block unreadable", true, true, MakeStoreFiles(6, record),
         [](MemoryFile& data, MemoryFile&, const BuiltIndex&) { data.m_failReadUnits = {3}; },
         StatusCode::kDamaged, dataOpen},
        {"empty data file", true, true, MakeStoreFiles(6, record),
         [](MemoryFile& data, MemoryFile&, const BuiltIndex&) { data.m_bytes.clear(); },
         StatusCode::kDamaged, dataOpen},
        {"index leaf entry count past its block", true, true, MakeStoreFiles(6, record),
         [](MemoryFile&, MemoryFile& index, const BuiltIndex& built) {
             // The entry-count byte sits at offset 5 of a node; 250 entries cannot fit in one
             // block, so the search reports error 3.
             index.m_bytes[MemoryFile::Offset(built.m_levels[1][1]) + 5] = static_cast<char>(250);
         },
         StatusCode::kDamaged, indexSearch},
        // The root's entry for the store leads back to the root: no leaf is ever reached.
        {"index branch pointing at itself", true, true, MakeStoreFiles(6, record),
         [](MemoryFile&, MemoryFile& index, const BuiltIndex& built) {
             const std::uint16_t root = built.m_levels[0][0];
             // Skips the entry's 6 key bytes and its status byte to reach the child unit, and
             // writes the root's own unit there, so descent never reaches a leaf.
             index.SetU16At(MemoryFile::Offset(root) + EntryOffset(2, 6) + 6 + 1, root);
         },
         StatusCode::kDamaged, indexSearch},
        {"index header cannot be marked in use", true, true, MakeStoreFiles(6, record),
         [](MemoryFile&, MemoryFile& index, const BuiltIndex&) { index.m_bFailWrites = true; },
         StatusCode::kIoError,
         "C:\\Report\\POS-B.XXX cannot be marked in use: keyed-file error 6 (header could not be "
         "written)"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem fs;
        // An absent file is still made as a standalone MemoryFile, so that spoil has something to
        // work on and use_count has a baseline of one.
        auto data = c.dataPresent ? fs.Add(kDataPath, c.files.data) : MakeMemoryFile(c.files.data);
        auto index = c.indexPresent ? fs.Add(kIndexPath, c.files.index.m_bytes)
                                    : MakeMemoryFile(c.files.index.m_bytes);
        c.spoil(*data, *index, c.files.index);
        // Taken after spoiling: the lookup itself must leave both files exactly as they were.
        const std::string dataBefore = data->m_bytes;
        const std::string indexBefore = index->m_bytes;
        StoreLocation location = Sentinel();
        const Status status = LookUpStoreLocation(fs.Opener(), kDataPath, kIndexPath, &location);
        EXPECT_EQ(status.code(), c.code);
        EXPECT_EQ(status.reason(), c.reason);
        // Every failure leaves the caller's location untouched.
        EXPECT_TRUE(Same(location, Sentinel()));
        EXPECT_EQ(data->m_bytes, dataBefore);
        EXPECT_EQ(index->m_bytes, indexBefore);
        // The file system holds one reference and the test another; a handle the lookup left open
        // would make a third.
        EXPECT_EQ(data.use_count(), c.dataPresent ? 2 : 1) << "data file left open";
        EXPECT_EQ(index.use_count(), c.indexPresent ? 2 : 1) << "index file left open";
    }
}

// Sets the header's in-use flag at byte 8 in both files; the lookup must still read the store and
// leave both files as built, with the flag back at 0.
TEST(StoreLocationTest, FilesLeftInUseAreReadAndCleared) {
    const StoreFiles files = MakeStoreFiles(6, StoreRecord({"Grill", "", "", ""}, 3));
    MemoryFileSystem fs;
    auto data = fs.Add(kDataPath, files.data);
    auto index = fs.Add(kIndexPath, files.index.m_bytes);
    data->SetU16At(8, 1);
    index->SetU16At(8, 1);
    StoreLocation location = Sentinel();
    ASSERT_TRUE(LookUpStoreLocation(fs.Opener(), kDataPath, kIndexPath, &location).ok());
    EXPECT_EQ(location.m_strStoreNumber, "3");
    EXPECT_EQ(data->m_bytes, files.data);
    EXPECT_EQ(index->m_bytes, files.index.m_bytes);
}

// Tries every prefix of one file, from empty to one byte short, with the other file whole, and
// checks that each result is either the full answer or a "damaged" failure naming the cut file.
TEST(StoreLocationTest, EveryTruncationOfEitherFileIsSafe) {
    const Block record = StoreRecord({"Grill", "Road", "Town", "Phone"}, 1600);
    const StoreFiles files = MakeStoreFiles(6, record);
    StoreLocation good = Sentinel();
    {
        // Looks up the whole files once to get the answer that every successful truncated lookup
        // must match.
        MemoryFileSystem fs;
        fs.Add(kDataPath, files.data);
        fs.Add(kIndexPath, files.index.m_bytes);
        ASSERT_TRUE(LookUpStoreLocation(fs.Opener(), kDataPath, kIndexPath, &good).ok());
    }
    for (bool cutData : {true, false}) {
        const std::string& whole = cutData ? files.data : files.index.m_bytes;
        for (std::size_t length = 0; length < whole.size(); ++length) {
            SCOPED_TRACE(testing::Message() << (cutData ? "data" : "index") << " " << length);
            MemoryFileSystem fs;
            auto data = fs.Add(kDataPath, cutData ? files.data.substr(0, length) : files.data);
            auto index = fs.Add(
                kIndexPath, cutData ? files.index.m_bytes : files.index.m_bytes.substr(0, length));
            const std::string dataBefore = data->m_bytes;
            const std::string indexBefore = index->m_bytes;
            StoreLocation location = Sentinel();
            const Status status =
                LookUpStoreLocation(fs.Opener(), kDataPath, kIndexPath, &location);
            const bool found = status.ok();
            // The store's record is the data file's last block but one; its leaf is the
            // index's last block but one.
            EXPECT_FALSE(found && length < whole.size() - 256);
            // A file cut short is damaged, never a store that is not there.
            if (!found) {
                EXPECT_EQ(status.code(), StatusCode::kDamaged) << status.reason();
                // rfind with position 0 returns 0 only when the reason starts with the prefix that
                // names the cut file.
                EXPECT_EQ(status.reason().rfind(cutData ? "C:\\Report\\POS-B is damaged: "
                                                        : "C:\\Report\\POS-B.XXX is damaged: ",
                                                0),
                          0u)
                    << status.reason();
            }
            // A truncated file that still holds what the lookup needs gives exactly the whole-file
            // answer.
            EXPECT_TRUE(Same(location, found ? good : Sentinel()));
            EXPECT_EQ(data->m_bytes, dataBefore);
            EXPECT_EQ(index->m_bytes, indexBefore);
        }
    }
}

// The lookup here uses real files under a temporary drive, and the files are added one at a time:
// first neither exists, then only the data file, then both.
TEST(StoreLocationTest, ReadsTheStoreMasterFileByItsWindowsPaths) {
    TempDrive drive;
    const StoreFiles files =
        MakeStoreFiles(32, StoreRecord({"Brindlemoor Grill", "Harbour Road", "", ""}, 1600));
    StoreLocation location = Sentinel();
    Status status = LookUpStoreLocation(kDataPath, kIndexPath, &location);
    EXPECT_EQ(status.code(), StatusCode::kMissing);
    EXPECT_EQ(status.reason(), "C:\\Report\\POS-B is missing");
    EXPECT_TRUE(Same(location, Sentinel()));

    ASSERT_TRUE(drive.WriteFile(kDataPath, files.data));
    status = LookUpStoreLocation(kDataPath, kIndexPath, &location);
    EXPECT_EQ(status.code(), StatusCode::kMissing);
    EXPECT_EQ(status.reason(), "C:\\Report\\POS-B.XXX is missing");
    EXPECT_TRUE(Same(location, Sentinel()));
    // The data file was opened before the index was found missing; unchanged bytes show it was
    // closed with its flag back at 0.
    EXPECT_EQ(drive.ReadFile(kDataPath), files.data);  // closed again, flag 0

    ASSERT_TRUE(drive.WriteFile(kIndexPath, files.index.m_bytes));
    ASSERT_TRUE(LookUpStoreLocation(kDataPath, kIndexPath, &location).ok());
    EXPECT_EQ(location.m_strStoreNumber, "1600");
    EXPECT_EQ(location.m_strLocation1, "Brindlemoor Grill");
    EXPECT_EQ(location.m_strLocation2, std::string(12, ' ') + "Harbour Road");
    EXPECT_EQ(drive.ReadFile(kDataPath), files.data);
    EXPECT_EQ(drive.ReadFile(kIndexPath), files.index.m_bytes);

    Status why;
    // Opening an index that does not exist fails with KFE_OPEN.
    EXPECT_FALSE(OpenIndex("C:\\Report\\POS-C.XXX", &why));
    EXPECT_EQ(KeyFileCodeOf(why), KFE_OPEN);
}

// Something other than a file under a store master file's name is refused before it is opened:
// a named pipe would otherwise hold the program's start-up until another program wrote to it.
TEST(StoreLocationTest, NamedPipeOrDirectoryInPlaceOfAFileIsRefusedAtOnce) {
    const StoreFiles files = MakeStoreFiles(6, StoreRecord({"Grill", "", "", ""}, 1600));
    struct Case {
        const char* name;
        bool pipe;  // else a directory
        bool inPlaceOfData;
        std::string reason;
    } const kCases[] = {
#ifndef _WIN32  // Windows has no named pipe in a folder
        {"pipe as the data file", true, true,
         "C:\\Report\\POS-B cannot be opened: not a regular file"},
        {"pipe as the index file", true, false,
         "C:\\Report\\POS-B.XXX cannot be opened: not a regular file"},
#endif
        {"directory as the index file", false, false,
         "C:\\Report\\POS-B.XXX cannot be opened: not a regular file"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDrive drive;
        // The path that gets a pipe or a directory; the other path gets a normal file.
        const char* odd = c.inPlaceOfData ? kDataPath : kIndexPath;
        ASSERT_TRUE(drive.WriteFile(c.inPlaceOfData ? kIndexPath : kDataPath,
                                    c.inPlaceOfData ? files.index.m_bytes : files.data));
        // The parent folder must exist before mkfifo or MakeDirectories can create the odd entry
        // inside it.
        ASSERT_TRUE(drive.MakeDirectories("C:\\Report"));
        if (c.pipe) {
#ifndef _WIN32
            // Owner read and write only; the lookup must refuse the pipe without opening it, or it
            // would block.
            ASSERT_EQ(mkfifo(HostPath(odd).c_str(), 0600), 0);
#endif
        } else {
            ASSERT_TRUE(drive.MakeDirectories(odd));
        }
        StoreLocation location = Sentinel();
        Status status;
        {
            // The guard's scope covers only the lookup call.
            HangGuard guard("the store lookup over a named pipe");
            status = LookUpStoreLocation(kDataPath, kIndexPath, &location);
        }
        // Both a pipe and a directory give the same I/O error and the same "not a regular file"
        // reason, naming the path that was refused.
        EXPECT_EQ(status.code(), StatusCode::kIoError);
        EXPECT_EQ(status.reason(), c.reason);
        EXPECT_TRUE(Same(location, Sentinel()));
        // The file that was opened is closed again, its in-use flag clear.
        if (!c.inPlaceOfData) {
            EXPECT_EQ(drive.ReadFile(kDataPath), files.data);
        }
    }
}

}  // namespace
}  // namespace tolvane::test
