/*
 * Looks up the store's own record in a keyed data file and its index, both opened through a
 * caller-given opener. The data file opens first, then the index. Each open failure becomes a
 * Status naming the file, and a failed index open first closes the data file. An exact search for
 * the fixed store key gives a record unit, whose block is then read. Both files close before any
 * field is copied out, so *out changes only on success.
 */
#include "keyfile/store_location.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "keyfile/data_file.h"
#include "keyfile/index_file.h"
#include "keyfile/key_file_error.h"
#include "keyfile/key_search.h"
#include "keyfile/little_endian.h"

namespace tolvane {

namespace {

// Location lines are 24 bytes each and lie back to back: 22, 46, 70 and 94 differ by kLineWidth.
constexpr std::size_t kLineWidth = 24;
constexpr std::size_t kLine1Offset = 22;
constexpr std::size_t kLine2Offset = 46;
constexpr std::size_t kLine3Offset = 70;
constexpr std::size_t kLine4Offset = 94;
constexpr std::size_t kStoreNumberOffset = 212;

// The key area of the store's record: "001600", 23 spaces, 11 zero bytes. Forty bytes cover
// every key length an index may have; the search compares only the key length's worth.
std::array<std::uint8_t, 40> StoreKey() {
    // Value-initialized, so the 11 bytes after the 6 digits and 23 spaces (6 + 23 = 29 of 40) are
    // zero.
    std::array<std::uint8_t, 40> key{};
    std::memcpy(key.data(), "001600", 6);
    std::memset(key.data() + 6, ' ', 23);
    return key;
}

// The bytes of a text field up to its first zero byte.
std::string FieldText(const Block& record, std::size_t offset) {
    const auto* begin = reinterpret_cast<const char*>(&record[offset]);
    // The scan stops at 24 bytes, so a field without a zero byte gives all 24.
    const auto* zero = static_cast<const char*>(std::memchr(begin, 0, kLineWidth));
    return std::string(begin, zero != nullptr ? zero : begin + kLineWidth);
}

// A field as "%24.24s" prints it: right-aligned in 24 columns.
std::string RightAlignedField(const Block& record, std::size_t offset) {
    const std::string text = FieldText(record, offset);
    // FieldText never returns more than 24 bytes, so the padding is never negative; a 7-byte field
    // gets 17 spaces.
    return std::string(kLineWidth - text.size(), ' ') + text;
}

// "<path> <what>: keyed-file error <code> (<which check failed>)".
std::string KeyFileFailure(std::string_view path, std::string_view what, KeyFileCode code,
                           std::string_view check) {
    return std::string(path) + " " + std::string(what) + ": keyed-file error " +
           std::to_string(static_cast<int>(code)) + " (" + std::string(check) + ")";
}

// A file that the opener could not hand over.
Status OpenFailure(std::string_view path, const Status& why) {
    // Only kMissing gets its own wording; every other code passes through with the opener's reason
    // appended.
    if (why.code() == StatusCode::kMissing) {
        return Status::Missing(std::string(path) + " is missing");
    }
    return Status::Failed(why.code(), std::string(path) + " cannot be opened: " + why.reason());
}

// A file that opened but that OpenDataFile or OpenIndex refused, by the code it gave.
Status KeyedOpenFailure(std::string_view path, const Status& refused,
                        std::string_view unreadable) {
    const KeyFileCode code = KeyFileCodeOf(refused);
    // Only an unreadable header or block counts as damage; a failed header write and every other
    // code count as an I/O failure.
    switch (code) {
        case KFE_READ:
            return Status::Damaged(KeyFileFailure(path, "is damaged", code, unreadable));
        case KFE_WRITE:
            return Status::Failed(StatusCode::kIoError,
                                  KeyFileFailure(path, "cannot be marked in use", code,
                                                 "header could not be written"));
        case KFE_NO_MEMORY:
            return Status::Failed(StatusCode::kIoError,
                                  KeyFileFailure(path, "cannot be opened", code, "out of memory"));
        default:
            return Status::Failed(StatusCode::kIoError,
                                  KeyFileFailure(path, "cannot be opened", code, "open failed"));
    }
}

}  // namespace

Status LookUpStoreLocation(const BlockFileOpener& open, std::string_view dataPath,
                           std::string_view indexPath, StoreLocation* out) {
    // Preset to a failure so that an opener returning none without setting *why still yields a
    // failure, not ok.
    Status why = Status::Failed(StatusCode::kIoError, "cannot be opened");
    std::unique_ptr<BlockFile> dataFile = open(dataPath, &why);
    if (!dataFile) {
        return OpenFailure(dataPath, why);
    }
    Status refused;
    DataHandle data = OpenDataFile(std::move(dataFile), &refused);
    if (!data) {
        return KeyedOpenFailure(dataPath, refused, "header or spare block unreadable");
    }
    std::unique_ptr<BlockFile> indexFile = open(indexPath, &why);
    if (!indexFile) {
        // Closed before returning, as on every later path, so its in-use flag is cleared.
        CloseDataFile(std::move(data));
        return OpenFailure(indexPath, why);
    }
    IndexHandle index = OpenIndex(std::move(indexFile), &refused);
    if (!index) {
        const Status failure =
            KeyedOpenFailure(indexPath, refused, "header, root node or spare block unreadable");
        CloseDataFile(std::move(data));
        return failure;
    }

    std::array<std::uint8_t, 40> key = StoreKey();
    std::uint16_t recordUnit = 0;
    std::uint8_t status = 0;
    Block record{};
    Status result;
    Status searched;
    // The 40-byte key is longer than the 1 to 32 bytes an index compares, so FindKey never refuses
    // it as too short.
    if (!FindKey(*index, FIND_EXACT, key, &recordUnit, &status, &searched)) {
        const KeyFileCode code = KeyFileCodeOf(searched);
        if (code == KFE_NONE) {
            // No entry for the key, or a void one: the store is not in the file.
            result =
                Status::NotFound("the store's record is not in the store master file " +
                                 std::string(dataPath) + " (index " + std::string(indexPath) + ")");
        } else {
            result = Status::Damaged(KeyFileFailure(
                indexPath, "is damaged", code,
                "a node of the tree unreadable or overfull, or no leaf within 9 levels"));
        }
    } else if (!ReadDataBlock(*data, recordUnit, record)) {
        result = Status::Damaged(KeyFileFailure(
            dataPath, "is damaged", KFE_IO,
            "the store's record at unit " + std::to_string(recordUnit) + " unreadable"));
    }
    // Both files close before the result is looked at, so every outcome clears their in-use flags.
    CloseDataFile(std::move(data));
    CloseIndex(std::move(index));
    if (!result.ok()) {
        return result;
    }

    // Fields are taken only after success, from the block just read; the store number is unsigned
    // 16-bit, so 0 to 65535.
    out->m_strStoreNumber = std::to_string(DecodeU16(&record[kStoreNumberOffset]));
    out->m_strLocation1 = FieldText(record, kLine1Offset);
    out->m_strLocation2 = RightAlignedField(record, kLine2Offset);
    out->m_strLocation3 = RightAlignedField(record, kLine3Offset);
    out->m_strLocation4 = RightAlignedField(record, kLine4Offset);
    return result;
}

}  // namespace tolvane
