// Writes seed inputs for fuzz_keyfile into a directory: store master files as the POS keeps
// them, each a 16-bit little-endian index length, the index file and the data file, built by
// the keyed-file writer so that the fuzzer starts from trees that open, search and walk.
//
//   fuzz_keyfile_seeds DIRECTORY
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "keyfile/key_file_writer.h"
#include "keyfile/little_endian.h"

namespace tolvane {
namespace {

// The store's record: four location lines and the store number.
Block StoreRecord(std::uint16_t storeNumber) {
    Block record{};
    const char* lines[] = {"Brindlemoor Grill", "1600 Harbour Road", "Kestrel Bay", "555-0142"};
    const std::size_t offsets[] = {22, 46, 70, 94};
    for (int i = 0; i < 4; ++i) {
        std::memcpy(&record[offsets[i]], lines[i], std::strlen(lines[i]));
    }
    EncodeU16(&record[212], storeNumber);
    return record;
}

// The key of store `number` at a key length: its six digits, then spaces.
std::string StoreKey(int number, int keyLength) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%06d", number);
    std::string key(digits);
    key.resize(static_cast<std::size_t>(keyLength), ' ');
    return key;
}

struct Seed {
    const char* name;
    int keyLength;
    int stores;          // stores 001500, 001600, ... up to this many
    int entriesPerLeaf;  // 0 = as many as fit
    int entriesPerBranch;
    std::uint8_t status;  // of the store 001600's entry
};

constexpr Seed kSeeds[] = {
    {"one_leaf", 6, 3, 0, 0, 0},      {"three_levels", 6, 15, 2, 3, 0},
    {"void_store", 6, 5, 2, 2, 0xFF}, {"long_keys", 32, 12, 3, 2, 0},
    {"short_keys", 2, 4, 0, 0, 0},    {"empty", 6, 0, 0, 0, 0},
};

bool WriteSeed(const std::string& directory, const Seed& seed) {
    IndexFilePlan indexPlan;
    indexPlan.m_nKeyLength = seed.keyLength;
    indexPlan.m_nEntriesPerLeaf = seed.entriesPerLeaf;
    indexPlan.m_nEntriesPerBranch = seed.entriesPerBranch;
    DataFilePlan dataPlan;
    for (int i = 0; i < seed.stores; ++i) {
        int number = 1500 + 100 * i;
        std::string key = StoreKey(number, seed.keyLength);
        if (seed.keyLength < 6) {
            key = std::string(1, static_cast<char>('A' + i)) + key.substr(1);
        }
        std::uint8_t status = number == 1600 ? seed.status : 0;
        auto unit = static_cast<std::uint16_t>(DataRecordUnit(1, dataPlan.m_records.size()));
        indexPlan.m_entries.push_back({key, status, unit});
        dataPlan.m_records.push_back(StoreRecord(static_cast<std::uint16_t>(number)));
    }
    BuiltIndex index;
    std::string data;
    std::string error;
    if (!BuildIndexFile(indexPlan, &index, &error) || !BuildDataFile(dataPlan, &data, &error)) {
        std::fprintf(stderr, "fuzz_keyfile_seeds: %s: %s\n", seed.name, error.c_str());
        return false;
    }
    std::string input(2, '\0');
    EncodeU16(reinterpret_cast<std::uint8_t*>(input.data()),
              static_cast<std::uint16_t>(index.m_bytes.size()));
    input += index.m_bytes + data;
    std::ofstream out(directory + "/" + seed.name, std::ios::binary);
    out << input;
    return static_cast<bool>(out.flush());
}

}  // namespace
}  // namespace tolvane

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_keyfile_seeds DIRECTORY\n");
        return 2;
    }
    bool ok = true;
    for (const tolvane::Seed& seed : tolvane::kSeeds) {
        ok = tolvane::WriteSeed(argv[1], seed) && ok;
    }
    return ok ? 0 : 1;
}
