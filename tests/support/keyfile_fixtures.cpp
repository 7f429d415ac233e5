/*
 * Test helpers for keyed files: keys that sort in a known order, index and data files built by the
 * writer with a recorded test failure when it refuses, an index with one node link rewritten, key
 * buffers, and a watchdog that ends the program when a scope blocks.
 */
#include "support/keyfile_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "keyfile/little_endian.h"

namespace tolvane::test {

std::string FamilyKey(int keyLength, int i) {
    // i = 0 gives 0x30 and i = 1 gives 0x32, leaving 0x31 between them; i = 99 gives 0xF6, which
    // still fits in one byte.
    return FamilyKeyWithLastByte(keyLength, static_cast<std::uint8_t>(0x30 + 2 * i));
}

std::string FamilyKeyWithLastByte(int keyLength, std::uint8_t last) {
    static const std::string kText = "Brindlemoor Grill dinner plate!";
    std::string key;
    // The text starts over when keyLength - 1 exceeds its length; a keyLength below 2 leaves only
    // the last byte.
    for (int j = 0; j + 1 < keyLength; ++j) {
        key.push_back(kText[static_cast<std::size_t>(j) % kText.size()]);
    }
    key.push_back(static_cast<char>(last));
    return key;
}

BuiltIndex BuildIndex(const IndexFilePlan& plan) {
    BuiltIndex built;
    std::string error;
    if (!BuildIndexFile(plan, &built, &error)) {
        ADD_FAILURE() << "index fixture refused: " << error;
        // A refused plan yields a default BuiltIndex, never a partial one.
        return {};
    }
    return built;
}

std::string BuildData(const DataFilePlan& plan) {
    std::string bytes;
    std::string error;
    if (!BuildDataFile(plan, &bytes, &error)) {
        ADD_FAILURE() << "data fixture refused: " << error;
    }
    return bytes;
}

std::string Relinked(std::string indexBytes, std::uint16_t unit, NodeLink link,
                     std::uint16_t target) {
    // The right link is the 16-bit value at node offset 1, the left one at offset 3.
    const std::size_t offset = MemoryFile::Offset(unit) + (link == NodeLink::kRight ? 1 : 3);
    // Unit 0 has no offset, since units count from 1; in either case the bytes come back
    // unchanged.
    if (unit == 0 || offset + 2 > indexBytes.size()) {
        ADD_FAILURE() << "no node at unit " << unit;
        return indexBytes;
    }
    EncodeU16(reinterpret_cast<std::uint8_t*>(&indexBytes[offset]), target);
    return indexBytes;
}

IndexHandle OpenMemoryIndex(const std::shared_ptr<MemoryFile>& file, Status* why) {
    return OpenIndex(OpenMemoryFile(file), why);
}

std::vector<std::uint8_t> KeyBuffer(const std::string& key) {
    return std::vector<std::uint8_t>(key.begin(), key.end());
}

std::string KeyText(const std::vector<std::uint8_t>& buffer, std::size_t length) {
    return std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length));
}

HangGuard::HangGuard(std::string what, std::chrono::seconds limit)
    : m_watch([this, what = std::move(what), limit] {
          std::unique_lock<std::mutex> lock(m_mutex);
          // The predicate covers a destructor that signals before the wait begins, and spurious
          // wakeups; _Exit ends the process without running destructors.
          if (!m_ended.wait_for(lock, limit, [this] { return m_bEnded; })) {
              std::fprintf(stderr, "%s has not returned after %lld seconds\n", what.c_str(),
                           static_cast<long long>(limit.count()));
              std::fflush(stderr);
              std::_Exit(EXIT_FAILURE);
          }
      }) {}

HangGuard::~HangGuard() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bEnded = true;
    }
    m_ended.notify_one();
    m_watch.join();
}

}  // namespace tolvane::test
