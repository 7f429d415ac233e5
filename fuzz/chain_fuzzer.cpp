// The head office's readers of a store's bytes: the stores file and the sales of a queue file
// per PLU.
//
// Input: the bytes of a file, read both as a stores file and as a queue file.
//
// Properties: every store read has a number and a POS server and back office without a
// backslash, no number twice, and each line of the file is a store, a header, blank or named
// in a note; the sales per PLU, counted from the file and from the bytes in memory, equal the
// plain count of every line's sale, and every PLU has the five characters of its field.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "chain/plu_counts.h"
#include "chain/stores_file.h"
#include "fuzz_support.h"
#include "recap/queue_line.h"

namespace tolvane {
namespace {

constexpr const char* kFile = "C:\\HeadOffice\\stores.csv";

void CheckStoresFile(std::string_view bytes) {
    std::vector<ChainStore> stores;
    std::vector<std::string> problems;
    FUZZ_CHECK(ReadStoresFile(kFile, &stores, &problems).ok(), "the stores file did not open");
    std::set<std::string> numbers;
    for (const ChainStore& store : stores) {
        FUZZ_CHECK(!store.number.empty() && !store.posServer.empty() && !store.backOffice.empty(),
                   "a store without its number or computers");
        FUZZ_CHECK(store.posServer.find_first_of("\\/") == std::string::npos &&
                       store.backOffice.find_first_of("\\/") == std::string::npos,
                   "a computer name with a separator");
        FUZZ_CHECK(numbers.insert(store.number).second, "a store read twice");
    }
    FUZZ_CHECK(stores.size() + problems.size() <= fuzz::TextLines(bytes).size(),
               "more stores and notes than lines");
}

void CheckPluCounts(std::string_view bytes) {
    std::map<std::string, std::int64_t> plain;
    for (std::string_view line : fuzz::TextLines(bytes)) {
        QueueSale sale;
        if (ParseQueueSale(line, &sale)) {
            plain[std::string(sale.plu)] += sale.quantity;
        }
    }
    PluCounts fromMemory;
    CountSalesByPlu(bytes, &fromMemory);
    PluCounts fromFile;
    std::uint64_t read = 0;
    FUZZ_CHECK(CountSalesByPlu(kFile, &fromFile, &read), "the queue file did not open");
    FUZZ_CHECK(fromFile == fromMemory, "the file and its bytes count differently");
    FUZZ_CHECK(std::map<std::string, std::int64_t>(fromMemory.begin(), fromMemory.end()) == plain,
               "the counts per PLU differ from the plain count");
    for (const auto& [plu, quantity] : fromMemory) {
        FUZZ_CHECK(plu.size() == kPluLength && quantity > 0, "a PLU out of its field");
    }
}

}  // namespace
}  // namespace tolvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvane;
    std::string_view bytes = fuzz::Bytes(data, size);
    FUZZ_CHECK(fuzz::Drive().WriteFile(kFile, bytes), "the input could not be written");
    CheckStoresFile(bytes);
    CheckPluCounts(bytes);
    return 0;
}
