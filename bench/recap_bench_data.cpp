/*
 * Writes deterministic benchmark data: a sales definition file of item and subtotal rows, then one
 * queue file per day of fixed-width record lines, with every value drawn from one seeded
 * generator. Because the definitions and all the queue files share that generator's sequence, the
 * PLUs the queue lines pick come from the definition rows just written. MakeBenchDrive makes a
 * fresh temporary directory and points TOLVANE_DRIVE_C and TOLVANE_UNC_ROOT at folders inside it;
 * WriteRecapBenchData then fills the drive_c directory it is given.
 */
#include "recap_bench_data.h"

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "recap/queue_line.h"

namespace tolvane {
namespace {

// A small, fast generator (splitmix64): the data must be the same on every run.
class Random {
  public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Takes the 64-bit value modulo n, so n must be positive; Below(12) gives 0 to 11.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

  private:
    std::uint64_t m_state;
};

// Each full line adds 128 bytes to a file, so 8000 lines make 1,024,000 bytes, less 86 bytes for
// every line cut short below.
constexpr std::size_t kRecordLength = 126;  // + CR LF = 128 bytes

// Zero-pads to five digits: 1000 gives "01000". Numbers of six digits or more come out longer.
std::string Plu(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%05d", number);
    return text;
}

// fclose runs even after a short write, so the file is always closed; true only when every byte
// was written and the close succeeded.
bool WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && ok;
}

}  // namespace

RecapBenchData WriteRecapBenchData(const std::string& driveC, const Date& first, int dayCount,
                                   int lines, int rows) {
    namespace fs = std::filesystem;
    // The fixed seed and the fixed order of draws make the files identical from run to run; one
    // more or one fewer draw in the definitions changes every queue file after it.
    Random random(20121231);
    fs::create_directories(fs::path(driveC) / "POS");
    fs::create_directories(fs::path(driveC) / "BDrive");

    // Definitions: groups of 4 to 15 items, each closed by a subtotal row. Every 40th item
    // repeats the PLU of the item before it.
    std::vector<std::string> plus;
    std::string definitions = "ITEM,PLU,DESCRIPTION,SOLD,UNITS,\r\n";
    int row = 0;
    int group = 0;
    // Each pass writes one group; the inner loop stops at rows - 1 so the closing subtotal always
    // fits. With rows = 5 and a group size of 7, items fill rows 0 to 3 and the subtotal is row 4,
    // giving exactly `rows` lines after the header.
    while (row < rows) {
        int size = 4 + random.Below(12);
        for (int i = 0; i < size && row < rows - 1; ++i, ++row) {
            // Rows 39, 79, 119 and so on reuse the last item's PLU. Other PLUs are 1000 + 7 × row:
            // row 2 gives "01014".
            std::string plu = (row % 40 == 39 && !plus.empty()) ? plus.back() : Plu(1000 + row * 7);
            plus.push_back(plu);
            definitions += "Product " + std::to_string(row) + "," + plu + ",Menu item " +
                           std::to_string(row) + ",0," + std::to_string(1 + random.Below(6)) +
                           ",\r\n";
        }
        // A subtotal row has empty item and PLU fields and adds nothing to `plus`.
        definitions += ",,Group " + std::to_string(++group) + " subtotal,,,\r\n";
        ++row;
    }
    WriteWhole(fs::path(driveC) / "POS" / "Brindlemoor_Sales_Recap.csv", definitions);

    RecapBenchData data;
    const char kFiller[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
    long long firstDay = DaysFromCivil(first);
    std::string bytes;
    for (int day = 0; day < dayCount; ++day) {
        Date date = CivilFromDays(firstDay + day);
        bytes.clear();
        bytes.reserve(static_cast<std::size_t>(lines) * (kRecordLength + 2));
        for (int i = 0; i < lines; ++i) {
            std::string line(kRecordLength, ' ');
            for (std::size_t c = 0; c < kRecordLength; ++c) {
                // sizeof kFiller - 1 leaves out the terminating NUL, so only the 37 visible
                // characters are drawn.
                line[c] = kFiller[random.Below(sizeof kFiller - 1)];
            }
            int kind = random.Below(100);
            line[8] = kind < 70 ? '1' : "2345679"[random.Below(7)];  // 70% item lines
            line[28] = static_cast<char>('1' + random.Below(9));     // quantity 1-9
            line[29] = random.Below(100) < 6 ? 'V' : ' ';            // 6% voids
            if (random.Below(100) < 3) {
                line[28] = "0 a-"[random.Below(4)];  // 3% no count
            }
            // One line in ten gets a PLU from 90000 to 98999, beyond every definition PLU while
            // there are fewer than 12715 rows.
            std::string plu = random.Below(100) < 10
                                  ? Plu(90000 + random.Below(9000))
                                  : plus[random.Below(static_cast<int>(plus.size()))];
            // Overwrites the five characters at 30 to 34, so the line stays 126 long.
            line.replace(30, 5, plu);
            if (random.Below(200) == 0) {
                // About one line in 200 keeps only its first 40 characters. That still includes
                // the PLU, but the line is shorter than a record.
                line.resize(40);  // a short line: no record
            }
            bytes += line;
            bytes += "\r\n";
        }
        WriteWhole(fs::path(driveC) / "BDrive" / QueueFileName(date), bytes);
        data.days.push_back(date);
        data.bytes += static_cast<long long>(bytes.size());
    }
    return data;
}

std::string MakeBenchDrive(const char* prefix) {
    namespace fs = std::filesystem;
    // mkdtemp replaces the trailing XXXXXX in place, which is why the string's own buffer is
    // passed.
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return {};
    }
    const fs::path root = pattern;
    setenv("TOLVANE_DRIVE_C", (root / "drive_c").c_str(), 1);
    setenv("TOLVANE_UNC_ROOT", (root / "unc").c_str(), 1);
    return pattern;
}

}  // namespace tolvane
