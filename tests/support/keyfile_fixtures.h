#pragma once
// Keyed-file fixtures for tests, built in code with the keyed-file writer.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "keyfile/index_file.h"
#include "keyfile/key_file_writer.h"
#include "support/memory_block_file.h"

namespace tolvane::test {

// The i-th key (i from 0 to 99) of a family of keyLength-byte keys that differ only in their
// last byte, 0x30 + 2i, so that the key with that byte plus 1 lies strictly between key i and
// key i + 1. The other bytes are a fixed text.
std::string FamilyKey(int keyLength, int i);

// A key of the family with the given last byte.
std::string FamilyKeyWithLastByte(int keyLength, std::uint8_t last);

// Builds an index; records a test failure (and returns an empty index) when the writer refuses.
BuiltIndex BuildIndex(const IndexFilePlan& plan);

// Builds a data file; records a test failure when the writer refuses.
std::string BuildData(const DataFilePlan& plan);

// The bytes of an index in which the node at unit has one neighbour link, its right one or
// its left one, pointing at target: the way to make a level's chain of nodes loop.
enum class NodeLink { kRight, kLeft };
std::string Relinked(std::string indexBytes, std::uint16_t unit, NodeLink link,
                     std::uint16_t target);

// Opens an index over a memory file; *why (when given) receives the open's Status.
IndexHandle OpenMemoryIndex(const std::shared_ptr<MemoryFile>& file, Status* why = nullptr);

// The bytes of a string as the key buffer of FindKey.
std::vector<std::uint8_t> KeyBuffer(const std::string& key);
std::string KeyText(const std::vector<std::uint8_t>& buffer, std::size_t length);

// Ends the test program with a message naming `what` when the scope it guards has not ended
// within the time limit, so that a test of something that must never block (opening a named
// pipe) fails instead of hanging.
class HangGuard {
  public:
    explicit HangGuard(std::string what, std::chrono::seconds limit = std::chrono::seconds(20));
    ~HangGuard();
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

  private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_bEnded = false;
    std::thread m_watch;
};

}  // namespace tolvane::test
