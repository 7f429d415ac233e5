// Opening and closing index and data files: the in-use flag, the spare block, every open and
// close failure, and the block transfers.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>

#include "host/status.h"
#include "keyfile/data_file.h"
#include "keyfile/index_file.h"
#include "keyfile/key_file_error.h"
#include "keyfile/key_search.h"
#include "keyfile/stdio_block_file.h"
#include "support/keyfile_fixtures.h"
#include "support/portable.h"

namespace {

// Lets a test make the library's allocation of a handle fail. Only nothrow allocations are
// affected, and only while a test has asked for it.
int g_failNothrowAllocations = 0;

}  // namespace

// Replaces the global nothrow operator new for the whole test binary. While
// g_failNothrowAllocations is above zero, each nothrow allocation takes one from it and returns
// null, so setting it to 1 fails exactly the next such allocation. Otherwise the request goes to
// the throwing operator new.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_failNothrowAllocations > 0) {
        --g_failNothrowAllocations;
        return nullptr;
    }
    // The nothrow form must not throw, so any exception from the plain allocation becomes a null
    // result.
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace tolvane::test {
namespace {

// The parameter of OpenCloseTest: each TEST_P runs once over an index file and once over a data
// file.
enum class Kind { kIndex, kData };

// Gives the suffix that gtest appends to each parameterised test name, e.g. ".../Index".
std::string KindName(const testing::TestParamInfo<Kind>& info) {
    return info.param == Kind::kIndex ? "Index" : "Data";
}

// A small valid file of each kind, with recognisable bytes in its spare block.
std::string ValidBytes(Kind kind) {
    // Each byte is i * 7 + 1 taken mod 256 (byte 0 is 1, byte 1 is 8, byte 37 is 4), so
    // neighbouring bytes differ and a misplaced or unwritten spare block shows in a byte
    // comparison.
    Block spare{};
    for (std::size_t i = 0; i < spare.size(); ++i) {
        spare[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    if (kind == Kind::kIndex) {
        IndexFilePlan plan;
        plan.m_nKeyLength = 6;
        plan.m_nEntriesPerLeaf = 2;
        plan.m_spare = spare;
        for (int i = 0; i < 5; ++i) {
            // Key i gets pointer 7 + 2 * i, so key 4 points to unit 15, as the host-file test
            // expects.
            plan.m_entries.push_back({FamilyKey(6, i), 0, static_cast<std::uint16_t>(7 + 2 * i)});
        }
        return BuildIndex(plan).m_bytes;
    }
    DataFilePlan plan;
    // Two reserved blocks and three zeroed records, which sit at units 7, 9 and 11.
    plan.m_nReservedBlocks = 2;
    plan.m_records.assign(3, Block{});
    std::string bytes = BuildData(plan);
    // Byte offset 256 is unit 3 (units are 128 bytes from unit 1), the spare block that the other
    // tests spoil or watch.
    std::copy(spare.begin(), spare.end(), bytes.begin() + 256);
    return bytes;
}

// Either kind of handle, so that one test covers both.
struct Handles {
    IndexHandle index;
    DataHandle data;
};

// Opens either kind; *code receives the code of the open's Status.
bool Open(Kind kind, const std::shared_ptr<MemoryFile>& file, Handles* handles,
          KeyFileCode* code = nullptr) {
    // Starts as a failure so that an open returning null without setting the Status is caught by
    // the check below, instead of passing with a default Status.
    Status why = Status::Failed(StatusCode::kIoError, "not set by the open");
    bool opened = false;
    if (kind == Kind::kIndex) {
        handles->index = OpenIndex(OpenMemoryFile(file), &why);
        opened = handles->index != nullptr;
    } else {
        handles->data = OpenDataFile(OpenMemoryFile(file), &why);
        opened = handles->data != nullptr;
    }
    // Holds every open to one rule: a handle comes back exactly when the Status is ok.
    EXPECT_EQ(why.ok(), opened) << why.reason();
    if (code != nullptr) {
        *code = KeyFileCodeOf(why);
    }
    return opened;
}

bool FoundInUse(Kind kind, const Handles& handles) {
    return kind == Kind::kIndex ? handles.index->m_bFoundInUse : handles.data->m_bFoundInUse;
}

Status Close(Kind kind, Handles* handles) {
    return kind == Kind::kIndex ? CloseIndex(std::move(handles->index))
                                : CloseDataFile(std::move(handles->data));
}

// The code of an open over no file at all.
KeyFileCode OpenMissing(Kind kind) {
    Status why;
    const bool opened = kind == Kind::kIndex
                            ? OpenIndex(std::unique_ptr<BlockFile>(), &why) != nullptr
                            : OpenDataFile(std::unique_ptr<BlockFile>(), &why) != nullptr;
    EXPECT_FALSE(opened);
    return KeyFileCodeOf(why);
}

class OpenCloseTest : public testing::TestWithParam<Kind> {
  protected:
    Kind kind() const { return GetParam(); }
};

TEST_P(OpenCloseTest, OpenSetsTheInUseFlagAndCloseClearsIt) {
    auto file = MakeMemoryFile(ValidBytes(kind()));
    Handles handles;
    // Starts at a code other than KFE_NONE so the check below proves that the open wrote KFE_NONE.
    KeyFileCode code = KFE_IO;
    ASSERT_TRUE(Open(kind(), file, &handles, &code));
    EXPECT_EQ(code, KFE_NONE);
    EXPECT_FALSE(FoundInUse(kind(), handles));
    // The in-use flag is the 16-bit value at bytes 8 and 9: an open sets it to 1, and a clean
    // close puts it back to 0.
    EXPECT_EQ(file->U16At(8), 1);
    EXPECT_TRUE(Close(kind(), &handles).ok());
    EXPECT_EQ(file->U16At(8), 0);
}

TEST_P(OpenCloseTest, FlagAlreadySetOpensWithInUse) {
    // Low byte only, high byte only, and both: each non-zero value counts as in use, and the open
    // still rewrites the flag as 1.
    for (std::uint16_t flag : {1, 0x0100, 0xFFFF}) {
        SCOPED_TRACE(flag);
        auto file = MakeMemoryFile(ValidBytes(kind()));
        file->SetU16At(8, flag);
        Handles handles;
        ASSERT_TRUE(Open(kind(), file, &handles));
        EXPECT_TRUE(FoundInUse(kind(), handles));
        EXPECT_EQ(file->U16At(8), 1);
        EXPECT_TRUE(Close(kind(), &handles).ok());
        EXPECT_EQ(file->U16At(8), 0);
    }
}

TEST_P(OpenCloseTest, MissingFileIsAnOpenError) {
    EXPECT_EQ(OpenMissing(kind()), KFE_OPEN);
}

TEST_P(OpenCloseTest, HandleThatCannotBeAllocatedIsAMemoryError) {
    auto file = MakeMemoryFile(ValidBytes(kind()));
    Handles handles;
    KeyFileCode code = KFE_NONE;
    // Only the handle allocation is made to fail. The counter is reset at once so that later
    // allocations, gtest's included, succeed.
    g_failNothrowAllocations = 1;
    const bool opened = Open(kind(), file, &handles, &code);
    g_failNothrowAllocations = 0;
    EXPECT_FALSE(opened);
    EXPECT_EQ(code, KFE_NO_MEMORY);
    // A failed handle allocation leaves the file byte for byte as it was, the in-use flag
    // included.
    EXPECT_EQ(file->m_bytes, ValidBytes(kind()));
}

// One way for an open to fail. indexOnly skips the case for data files, flagBefore is the in-use
// flag stored before the spoil, and code is the code the open must report.
struct OpenFailure {
    const char* name;
    bool indexOnly;
    std::uint16_t flagBefore;
    void (*spoil)(MemoryFile& file);
    KeyFileCode code;
};

// In the index of ValidBytes, units 1 and 2 hold the header, unit 3 the spare block and unit 5 the
// root. The root unit is the 16-bit value at byte 0 of the header.
const OpenFailure kOpenFailures[] = {
    {"empty file", false, 0, [](MemoryFile& f) { f.m_bytes.clear(); }, KFE_READ},
    {"header cut short", false, 0, [](MemoryFile& f) { f.m_bytes.resize(200); }, KFE_READ},
    {"header not writable", false, 0, [](MemoryFile& f) { f.m_bFailWrites = true; }, KFE_WRITE},
    {"spare block unreadable", false, 0, [](MemoryFile& f) { f.m_failReadUnits = {3}; }, KFE_READ},
    {"spare block unreadable, flag set", false, 1, [](MemoryFile& f) { f.m_failReadUnits = {3}; },
     KFE_READ},
    {"root node unreadable", true, 0, [](MemoryFile& f) { f.m_failReadUnits = {5}; }, KFE_READ},
    {"root node unreadable, flag set", true, 1, [](MemoryFile& f) { f.m_failReadUnits = {5}; },
     KFE_READ},
    {"root unit 0", true, 0, [](MemoryFile& f) { f.SetU16At(0, 0); }, KFE_READ},
    {"root unit past the end", true, 0, [](MemoryFile& f) { f.SetU16At(0, 901); }, KFE_READ},
    // Twelve entries of nine bytes need 114 bytes: fits. 255 of them do not.
    {"root entry count past its block", true, 0,
     [](MemoryFile& f) { f.m_bytes[MemoryFile::Offset(5) + 5] = static_cast<char>(255); },
     KFE_READ},
};

TEST_P(OpenCloseTest, FailedOpenReportsItsStepAndPutsTheHeaderBack) {
    for (const OpenFailure& c : kOpenFailures) {
        if (c.indexOnly && kind() != Kind::kIndex) {
            continue;
        }
        SCOPED_TRACE(c.name);
        auto file = MakeMemoryFile(ValidBytes(kind()));
        // The flag is stored before the spoil, so a spoil that empties or cuts the file removes
        // the flag too. The snapshot below is taken after both.
        file->SetU16At(8, c.flagBefore);
        c.spoil(*file);
        const std::string before = file->m_bytes;
        Handles handles;
        KeyFileCode code = KFE_NONE;
        EXPECT_FALSE(Open(kind(), file, &handles, &code));
        EXPECT_EQ(code, c.code);
        // Whatever the failure, the file is as it was: the flag that the open set is undone
        // and a flag that someone else had set stays.
        file->m_bFailWrites = false;
        EXPECT_EQ(file->m_bytes, before);
    }
}

TEST_P(OpenCloseTest, CloseThatCannotUpdateTheHeaderFailsButReleases) {
    struct Case {
        const char* name;
        void (*spoil)(MemoryFile& file);
        KeyFileCode code;
    } const kCases[] = {
        {"header unreadable", [](MemoryFile& f) { f.m_failReadUnits = {1}; }, KFE_READ},
        {"header not writable", [](MemoryFile& f) { f.m_bFailWrites = true; }, KFE_WRITE},
    };
    // In both cases the open succeeded and only the close meets the fault. The close must still
    // report the fault's code and drop its reference to the file.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto file = MakeMemoryFile(ValidBytes(kind()));
        Handles handles;
        ASSERT_TRUE(Open(kind(), file, &handles));
        c.spoil(*file);
        const Status closed = Close(kind(), &handles);
        EXPECT_EQ(KeyFileCodeOf(closed), c.code);
        // The reason text carries the numeric code, e.g. "keyed-file error 9" for KFE_OPEN.
        EXPECT_EQ(closed.reason(), "keyed-file error " + std::to_string(c.code));
        // The flag could not be cleared, so it stays 1 on disk.
        EXPECT_EQ(file->U16At(8), 1);
        // Only the test's own shared_ptr is left, so the handle released the file even though the
        // close failed.
        EXPECT_EQ(file.use_count(), 1) << "the file was not closed";
    }
}

TEST_P(OpenCloseTest, SpareBlockAndUninterpretedHeaderBytesAreCarriedUnchanged) {
    auto file = MakeMemoryFile(ValidBytes(kind()));
    // Fill every header byte that the library does not interpret.
    for (std::size_t i = 0; i < kBlockSize; ++i) {
        // Bytes 8 and 9 (the in-use flag) are interpreted in both kinds, bytes 0 to 3 in an index
        // and bytes 6 and 7 in a data file. Every other byte gets the pattern 0xA0 + i % 16.
        const bool interpreted = (i >= 8 && i < 10) || (kind() == Kind::kIndex && i < 4) ||
                                 (kind() == Kind::kData && i >= 6 && i < 8);
        if (!interpreted) {
            file->m_bytes[i] = static_cast<char>(0xA0 + i % 16);
        }
    }
    const std::string original = file->m_bytes;
    Handles handles;
    ASSERT_TRUE(Open(kind(), file, &handles));
    if (kind() == Kind::kIndex) {
        std::uint16_t unit = 0;
        std::uint8_t status = 0;
        std::vector<std::uint8_t> key = KeyBuffer(FamilyKey(6, 3));
        // A search is run so that nodes are read while the file is open, yet the check at the end
        // still allows no writes beyond the header and the spare block.
        EXPECT_TRUE(FindKey(*handles.index, FIND_EXACT, key, &unit, &status));
    }
    // Whatever happens to the spare block while the file is open, the close writes back what
    // the open read.
    file->m_bytes[MemoryFile::Offset(3) + 17] ^= 0x55;
    EXPECT_TRUE(Close(kind(), &handles).ok());
    EXPECT_EQ(file->m_bytes, original);
    // Closing may write only unit 1, the header, and unit 3, the spare block.
    for (std::uint16_t unit : file->m_writeUnits) {
        EXPECT_TRUE(unit == 1 || unit == 3) << "wrote unit " << unit;
    }
}

// Runs every OpenCloseTest once per kind, named through KindName.
INSTANTIATE_TEST_SUITE_P(Kinds, OpenCloseTest, testing::Values(Kind::kIndex, Kind::kData),
                         KindName);

TEST(BlockTransferTest, UnitZeroAndShortBlocksAreIoErrors) {
    // Header, two reserved blocks, then records at units 7 and 9; cut in the middle of the
    // second record.
    DataFilePlan plan;
    plan.m_nReservedBlocks = 2;
    Block first{};
    first.fill(0x11);
    Block second{};
    second.fill(0x22);
    plan.m_records = {first, second};
    std::string bytes = BuildData(plan);
    // Header (units 1 and 2), two reserved blocks (3 to 6), and records at 7 and 9: ten units of
    // 128 bytes.
    ASSERT_EQ(bytes.size(), 10u * 128);
    // The cut leaves 1279 bytes. Unit 9 starts at byte 1024 and needs 256 bytes up to 1280, one
    // more than the file holds.
    bytes.resize(bytes.size() - 1);
    auto file = MakeMemoryFile(bytes);
    DataHandle data = OpenDataFile(OpenMemoryFile(file));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->m_nReservedBlocks, 2);

    struct Case {
        std::uint16_t unit;
        bool read;
        std::uint8_t firstByte;
        std::uint8_t lastByte;
    } const kCases[] = {
        {7, true, 0x11, 0x11},
        {8, true, 0x11, 0x22},  // a block may start at any unit, straddling two records
        {9, false, 0, 0},       // one byte short
        {0, false, 0, 0},
        {60000, false, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.unit);
        Block block{};
        // Unit 8 spans bytes 896 to 1151, so its first byte lies in the record at unit 7 (0x11)
        // and its last byte in the record at unit 9 (0x22).
        EXPECT_EQ(ReadDataBlock(*data, c.unit, block), c.read);
        if (c.read) {
            EXPECT_EQ(block.front(), c.firstByte);
            EXPECT_EQ(block.back(), c.lastByte);
        }
    }

    Block block{};
    block.fill(0x33);
    EXPECT_FALSE(WriteDataBlock(*data, 0, block));
    // A write at unit 9 succeeds although the file was one byte short, and it fills the whole
    // block.
    EXPECT_TRUE(WriteDataBlock(*data, 9, block));
    EXPECT_EQ(file->BlockAt(9), std::string(256, '\x33'));
    file->m_bFailWrites = true;
    // With writes made to fail, a write reports false.
    EXPECT_FALSE(WriteDataBlock(*data, 7, block));
    file->m_bFailWrites = false;
    EXPECT_TRUE(CloseDataFile(std::move(data)).ok());

    auto indexFile = MakeMemoryFile(ValidBytes(Kind::kIndex));
    IndexHandle index = OpenIndex(OpenMemoryFile(indexFile));
    ASSERT_TRUE(index);
    // Unit 0 is refused for index reads and writes as it is for data blocks. Unit 5 is the root,
    // so its read must match the file.
    EXPECT_FALSE(ReadIndexBlock(*index, 0, block));
    EXPECT_FALSE(WriteIndexBlock(*index, 0, block));
    EXPECT_FALSE(ReadIndexBlock(*index, 60000, block));
    EXPECT_TRUE(ReadIndexBlock(*index, 5, block));
    EXPECT_EQ(std::string(block.begin(), block.end()), indexFile->BlockAt(5));
    EXPECT_TRUE(CloseIndex(std::move(index)).ok());
}

// The same through real files of this host.
class HostFileTest : public testing::Test {
  protected:
    void SetUp() override {
        // The random seed and the test name keep directories of different tests and runs apart.
        // Removing the directory first clears anything a crashed run left behind.
        m_dir = std::filesystem::temp_directory_path() /
                ("tolvane_keyfile_" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (m_dir / name).string();
        // The unnamed ofstream is flushed and closed at the end of this statement, before the path
        // is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path m_dir;
};

TEST_F(HostFileTest, OpenSearchAndCloseLeaveTheFileAsItWas) {
    const std::string bytes = ValidBytes(Kind::kIndex);
    const std::string path = Write("POS-B.XXX", bytes);
    IndexHandle index = OpenIndex(OpenStdioBlockFile(path));
    ASSERT_TRUE(index);
    // The flag on disk is little-endian 1 while the index is open.
    EXPECT_EQ(Read(path).substr(8, 2), std::string("\x01\x00", 2));
    std::vector<std::uint8_t> key = KeyBuffer(FamilyKey(6, 4));
    std::uint16_t unit = 0;
    std::uint8_t status = 0;
    EXPECT_TRUE(FindKey(*index, FIND_EXACT, key, &unit, &status));
    // Key 4 was stored with pointer 7 + 2 * 4 = 15.
    EXPECT_EQ(unit, 15);
    EXPECT_TRUE(CloseIndex(std::move(index)).ok());
    // The close clears the flag, so the file matches the original byte for byte.
    EXPECT_EQ(Read(path), bytes);

    const std::string dataBytes = ValidBytes(Kind::kData);
    const std::string dataPath = Write("POS-B", dataBytes);
    DataHandle data = OpenDataFile(OpenStdioBlockFile(dataPath));
    ASSERT_TRUE(data);
    Block record{};
    EXPECT_TRUE(ReadDataBlock(*data, 7, record));
    // Unit 12 would need bytes up to 1664 of a 1536-byte file.
    EXPECT_FALSE(ReadDataBlock(*data, 12, record));  // the last record is at unit 11
    EXPECT_TRUE(CloseDataFile(std::move(data)).ok());
    EXPECT_EQ(Read(dataPath), dataBytes);
}

TEST_F(HostFileTest, MissingFileIsAnOpenError) {
    Status why;
    EXPECT_FALSE(OpenIndex(OpenStdioBlockFile((m_dir / "missing.XXX").string()), &why));
    EXPECT_EQ(KeyFileCodeOf(why), KFE_OPEN);
    why = Status::Ok();
    EXPECT_FALSE(OpenDataFile(OpenStdioBlockFile((m_dir / "missing").string()), &why));
    EXPECT_EQ(KeyFileCodeOf(why), KFE_OPEN);
    EXPECT_EQ(why.code(), StatusCode::kIoError);
    // An open failure keeps StatusCode::kIoError and carries KFE_OPEN, which is 9, in its reason.
    EXPECT_EQ(why.reason(), "keyed-file error 9");
}

// Anything but a regular file under the name is refused before it is opened, so that a named
// pipe cannot hold the program; what is missing is told from what cannot be opened.
TEST_F(HostFileTest, OnlyARegularFileIsOpenedAndAPipeNeverBlocks) {
#ifdef _WIN32
    GTEST_SKIP() << kWhyNoFifo;
#else
    const std::string pipe = (m_dir / "POS-B.XXX").string();
    // Opening a named pipe for reading blocks until a writer appears, so an open that does not
    // refuse it first would hang here.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // A directory with the data file's name, a second kind of name that is not a regular file.
    std::filesystem::create_directory(m_dir / "POS-B");
    struct Case {
        std::string path;
        StatusCode code;
        std::string reason;
    } const kCases[] = {
        {pipe, StatusCode::kIoError, "not a regular file"},
        {(m_dir / "POS-B").string(), StatusCode::kIoError, "not a regular file"},
        {(m_dir / "missing").string(), StatusCode::kMissing, "no such file"},
        {(m_dir / "missing" / "POS-B").string(), StatusCode::kMissing, "no such file"},
        // No file can have a name under a file.
        {Write("plain", "x") + "/POS-B", StatusCode::kMissing, "no such file"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        Status why;
        std::unique_ptr<BlockFile> file;
        {
            // The guard's scope covers only the direct open. A second guard below covers the open
            // through OpenIndex.
            HangGuard guard("opening " + c.path);
            file = OpenStdioBlockFile(c.path, &why);
        }
        EXPECT_FALSE(file);
        EXPECT_EQ(why.code(), c.code);
        EXPECT_EQ(why.reason(), c.reason);
        HangGuard guard("opening an index over " + c.path);
        Status refused;
        // Through OpenIndex, each of these refusals becomes KFE_OPEN, whether the block file
        // reported kIoError or kMissing.
        EXPECT_FALSE(OpenIndex(OpenStdioBlockFile(c.path), &refused));
        EXPECT_EQ(KeyFileCodeOf(refused), KFE_OPEN);
    }
#endif
}

}  // namespace
}  // namespace tolvane::test
