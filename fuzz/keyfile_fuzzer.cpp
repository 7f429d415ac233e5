// Keyed files from outside bytes: the store master file's index and data file as the POS left
// them, read through the library's block-file interface from memory.
//
// Input: a 16-bit little-endian length n, then n bytes of index file, then the data file.
// Fewer than two bytes are an index file alone.
//
// Properties: the index opens or fails with its code; searches and walks end with an entry,
// "not found" or KFE_IO, and a walk never reports more entries than the file can hold (a walk
// that runs on has met a cycle and failed to see it); the library's only writes are the in-use
// flags, so after the close both files hold their bytes again with the flag cleared; the store
// lookup fills the location lines at their widths or leaves them alone.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "fuzz_support.h"
#include "keyfile/index_file.h"
#include "keyfile/index_node.h"
#include "keyfile/key_file_error.h"
#include "keyfile/key_search.h"
#include "keyfile/little_endian.h"
#include "keyfile/store_location.h"
#include "support/memory_block_file.h"

namespace tolvane {
namespace {

constexpr std::size_t kKeyBufferSize = 32;
using KeyBuffer = std::array<std::uint8_t, kKeyBufferSize>;

KeyBuffer FilledKey(std::uint8_t byte) {
    KeyBuffer key;
    key.fill(byte);
    return key;
}

// The store's key as the lookup searches for it: "001600" padded with spaces.
KeyBuffer StoreKey() {
    KeyBuffer key = FilledKey(' ');
    std::string_view digits = "001600";
    std::copy(digits.begin(), digits.end(), key.begin());
    return key;
}

void CheckFailureCode(const char* operation, const Status& why) {
    KeyFileCode code = KeyFileCodeOf(why);
    FUZZ_CHECK(code == KFE_NONE || code == KFE_IO,
               std::string(operation) + " failed with code " + std::to_string(code));
}

// Searches from `start` with `mode`, then walks with `step` until the walk ends. A walk in one
// direction reports each entry (node unit and position) at most once: an entry met again
// means the walk has gone round a cycle of links without seeing it.
void SearchAndWalk(IndexFile& index, int mode, KeyBuffer start, int step) {
    std::uint16_t unit = 0;
    std::uint8_t status = 0;
    KeyBuffer key = start;
    Status why;
    if (!FindKey(index, mode, key, &unit, &status, &why)) {
        CheckFailureCode("search", why);
        if (!why.ok()) {
            return;
        }
    }
    std::set<std::pair<std::uint16_t, int>> reported;
    while (FindKey(index, step, key, &unit, &status, &why)) {
        FUZZ_CHECK(status != kVoidStatus, "a walk reported a void entry");
        const bool first = reported.emplace(index.m_nCurrentUnit, index.m_nPosition).second;
        FUZZ_CHECK(first, "a walk reported the entry at unit " +
                              std::to_string(index.m_nCurrentUnit) + " position " +
                              std::to_string(index.m_nPosition) + " again, after " +
                              std::to_string(reported.size()) + " entries");
    }
    CheckFailureCode("walk", why);
}

// The file as the library must leave it: its bytes as they were, with the in-use flag cleared
// when the file was opened (and so closed) by the library.
std::string Restored(std::string bytes, bool opened) {
    if (opened && bytes.size() >= kInUseFlagOffset + 2) {
        EncodeU16(reinterpret_cast<std::uint8_t*>(&bytes[kInUseFlagOffset]), 0);
    }
    return bytes;
}

void WalkIndex(const std::string& indexBytes) {
    auto file = test::MakeMemoryFile(indexBytes);
    Status why;
    IndexHandle index = OpenIndex(test::OpenMemoryFile(file), &why);
    const bool opened = index != nullptr;
    if (index) {
        SearchAndWalk(*index, FIND_EXACT, StoreKey(), FIND_NEXT);
        SearchAndWalk(*index, FIND_AT_OR_BEFORE, FilledKey(0x00), FIND_NEXT);
        SearchAndWalk(*index, FIND_AT_OR_BEFORE, FilledKey(0xFF), FIND_PREVIOUS);

        std::uint16_t unit = 0;
        std::uint8_t status = 0;
        KeyBuffer key = StoreKey();
        Status refused;
        FUZZ_CHECK(!FindKey(*index, 0, key, &unit, &status, &refused) &&
                       KeyFileCodeOf(refused) == KFE_BAD_MODE,
                   "mode 0 was not refused");
        CloseIndex(std::move(index));
    } else {
        KeyFileCode code = KeyFileCodeOf(why);
        FUZZ_CHECK(code == KFE_READ || code == KFE_WRITE,
                   "open failed with code " + std::to_string(code));
    }
    FUZZ_CHECK(file->m_bytes == Restored(indexBytes, opened),
               "the index file was changed by a read");
}

void LookUpStore(const std::string& indexBytes, const std::string& dataBytes) {
    test::MemoryFileSystem files;
    auto index = files.Add("POS-B.XXX", indexBytes);
    auto data = files.Add("POS-B", dataBytes);
    StoreLocation location;
    location.m_strStoreNumber = "untouched";
    Status status = LookUpStoreLocation(files.Opener(), "POS-B", "POS-B.XXX", &location);
    if (status.ok()) {
        const std::string& number = location.m_strStoreNumber;
        FUZZ_CHECK(!number.empty() && number.size() <= 5 &&
                       number.find_first_not_of("0123456789") == std::string::npos &&
                       std::stol(number) <= 65535,
                   "store number " + number);
        FUZZ_CHECK(location.m_strLocation1.size() <= 24 &&
                       location.m_strLocation1.find('\0') == std::string::npos,
                   "location line 1");
        for (const std::string* line :
             {&location.m_strLocation2, &location.m_strLocation3, &location.m_strLocation4}) {
            FUZZ_CHECK(line->size() == 24 && line->find('\0') == std::string::npos,
                       "a location line is not 24 characters");
        }
    } else {
        FUZZ_CHECK(location.m_strStoreNumber == "untouched" && location.m_strLocation1.empty(),
                   "a failed lookup changed the location");
        FUZZ_CHECK(!status.reason().empty() && status.code() != StatusCode::kMissing,
                   "a failed lookup of two present files gave no reason or called one missing");
    }
    // Whether each file was opened is not known here; either way only the flag may differ.
    for (const auto& [file, original] : {std::pair{index, &indexBytes}, {data, &dataBytes}}) {
        FUZZ_CHECK(file->m_bytes == Restored(*original, true) || file->m_bytes == *original,
                   "a keyed file was changed by the store lookup");
    }
}

}  // namespace
}  // namespace tolvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvane;
    std::string_view bytes = fuzz::Bytes(data, size);
    std::string index(bytes);
    std::string dataFile;
    if (size >= 2) {
        std::size_t n = std::min<std::size_t>(DecodeU16(data), size - 2);
        index = std::string(bytes.substr(2, n));
        dataFile = std::string(bytes.substr(2 + n));
    }
    WalkIndex(index);
    LookUpStore(index, dataFile);
    return 0;
}
