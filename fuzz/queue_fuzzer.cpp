// POS queue files: the reader that hands the scan its lines in blocks, the record fields and
// the tally that counts them.
//
// Input: a first line of recap PLU cells, each followed by a comma (any length; only cells of
// five characters can match), then the bytes of one queue file.
//
// Properties: the reader hands out the file's bytes whole and in order, every block but the
// last ending at a line feed; the tally of those blocks, counted as one day and again as the
// next, equals the plain count of every line's sale against every row's PLU.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "host/csv_fields.h"
#include "recap/queue_file_reader.h"
#include "recap/queue_line.h"
#include "recap/sales_tally.h"

namespace tolvane {
namespace {

constexpr const char* kQueueFile = "C:\\BDrive\\QU03052009.QUE";
constexpr std::size_t kMostRows = 64;

// Reads the file in blocks and checks how they cut it.
std::vector<std::string> ReadBlocks(std::string_view file) {
    QueueFileReader reader;
    FUZZ_CHECK(reader.Open(kQueueFile), "the queue file did not open");
    std::vector<std::string> blocks;
    std::string joined;
    std::string_view block;
    while (reader.ReadBlock(&block)) {
        FUZZ_CHECK(!block.empty(), "an empty block");
        blocks.emplace_back(block);
        joined += block;
        FUZZ_CHECK(joined.size() <= file.size(), "the blocks hold more than the file");
        FUZZ_CHECK(block.back() == '\n' || joined.size() == file.size(),
                   "a block ended inside a line before the end of the file");
    }
    FUZZ_CHECK(joined == file, "the blocks do not give back the file");
    return blocks;
}

// The plain count: every line, every row.
void CountPlainly(std::string_view file, const std::vector<std::string_view>& plus,
                  std::vector<std::int64_t>* sold) {
    for (std::string_view line : fuzz::TextLines(file)) {
        QueueSale sale;
        if (!ParseQueueSale(line, &sale)) {
            continue;
        }
        FUZZ_CHECK(sale.quantity >= 1 && sale.quantity <= 9 && sale.plu.size() == kPluLength,
                   "a sale out of its fields");
        for (std::size_t row = 0; row < plus.size(); ++row) {
            if (plus[row] == sale.plu) {
                (*sold)[row] += sale.quantity;
            }
        }
    }
}

}  // namespace
}  // namespace tolvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvane;
    std::string_view file = fuzz::Bytes(data, size);
    // A line longer than the reader's buffer is cut by design; inputs stay far below it.
    if (size > QueueFileReader::kBufferSize) {
        return 0;
    }
    std::vector<std::string_view> plus = SplitCsvFields(fuzz::TakeFirstLine(&file), kMostRows);
    fuzz::Drive().WriteFile(kQueueFile, file);

    std::vector<std::string> blocks = ReadBlocks(file);

    // Day 1 then day 2, so that the first day's counts are folded away before they are read.
    SalesTally tally;
    tally.Reset(plus);
    for (int day = 1; day <= 2; ++day) {
        for (const std::string& block : blocks) {
            tally.CountLines(block, day);
        }
    }

    std::vector<std::int64_t> sold(plus.size(), 0);
    CountPlainly(file, plus, &sold);
    for (std::size_t row = 0; row < plus.size(); ++row) {
        const int r = static_cast<int>(row);
        const std::string where = "row " + std::to_string(row) + " PLU \"" +
                                  std::string(plus[row]) + "\" expected " +
                                  std::to_string(sold[row]);
        FUZZ_CHECK(tally.DayQuantity(r, 1) == sold[row], where + " on day 1");
        FUZZ_CHECK(tally.DayQuantity(r, 2) == sold[row], where + " on day 2");
        FUZZ_CHECK(tally.DayQuantity(r, 3) == 0, where + ": day 3 counted");
        FUZZ_CHECK(tally.SoldQuantity(r) == 2 * sold[row], where + " in all");
    }
    return 0;
}
