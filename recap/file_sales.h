#pragma once
// The item sales of one queue file, every PLU of it: what the sales history keeps of a file so
// that no view has to read it again. A file's sales added to a SalesTally give exactly what
// counting its lines into that tally gives, whatever rows the tally has.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/file_system.h"
#include "recap/sales_tally.h"

namespace tolvane {

// The version of the rules by which the lines of a queue file count (recap/queue_line.h's
// SaleQuantity and the line splitting of SalesTally::CountLines) and their sales are recorded
// (EncodeSales). Sales recorded under another version are never used: a program that counts
// or records differently reads the files again.
inline constexpr int kQueueCountingRules = 2;

struct PluSales {
    // The 5 bytes at offset 30 of the sale lines, as they are, packed as SalesTally::PackPlu
    // packs them.
    std::uint64_t plu = 0;
    std::int64_t quantity = 0;

    bool operator==(const PluSales&) const = default;
};

class FileSales {
  public:
    // Counts every line of a run of lines as SalesTally::CountLines does.
    void CountLines(std::string_view lines);
    // Counts one line whose PLU packs (SalesTally::PackRecordPlu) to `plu` and whose
    // SaleQuantity is `quantity`, as CountLines counts it.
    void CountSale(std::uint64_t plu, int quantity) {
        // The lines of a file sell the same few hundred PLUs over and over: nearly every
        // search ends at the first entry it reads. A line that is no sale counts 0 under
        // kNoSale, chosen by a mask rather than a branch, as the tally does.
        const std::uint64_t sale = std::uint64_t{0} - static_cast<std::uint64_t>(quantity != 0);
        const std::uint64_t key = (plu & sale) | (kNoSale & ~sale);
        const std::size_t mask = m_table.size() - 1;
        std::size_t slot = static_cast<std::size_t>((key * kMultiplier) >> m_nShift);
        while (m_table[slot].plu != key) {
            if (m_table[slot].plu == 0) {
                // A new PLU, most often in its first place: taken there at once, unless the
                // table is to grow first.
                if ((m_used.size() + 1) * 4 > m_table.size()) {
                    slot = Insert(key);
                } else {
                    m_table[slot].plu = key;
                    m_used.push_back(static_cast<std::uint32_t>(slot));
                }
                break;
            }
            slot = (slot + 1) & mask;
        }
        m_table[slot].quantity += quantity;
    }
    // Adds the sales of PLUs of which these sales hold no count and will count none: the PLUs
    // that a tally counts in its own table while its other PLUs count here. Kept apart from
    // the table, as they need no search. For each of `count` PLUs whose quantity, counts[i]
    // less before[i] (nothing less when `before` is null), is not 0, in one loop without a
    // branch a PLU: which of a tally's PLUs sold in a file cannot be predicted.
    void AddDistinct(const std::uint64_t* plus, const std::int64_t* counts,
                     const std::int64_t* before, std::size_t count);
    // The sales counted, one entry a PLU sold (quantity not 0), in the order they were first
    // counted.
    std::vector<PluSales> Sales() const;
    // The sales counted as EncodeSales records them (in the order Sales() gives them), made
    // straight from the table into `record`, whose memory is reused.
    void Encode(std::string* record) const;
    void Clear();

  private:
    // The key of every line that is no sale; a packed PLU has bit 40 set, so none is 1.
    static constexpr std::uint64_t kNoSale = 1;
    static constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

    // Places `key` in the table, growing it when it is a quarter full: most searches then end
    // at the first entry they read, and the loop takes no turn that the processor mispredicts.
    std::size_t Insert(std::uint64_t key);
    void Grow();
    // Calls visit(sale) for every sale counted, as Sales() lists them.
    template <class Visit>
    void ForEachSale(Visit visit) const;

    // The PLUs sold and their quantities, side by side, in an open-addressed table: the PLU
    // packed as SalesTally packs it, kNoSale for the lines that are no sale, 0 for a free
    // entry.
    std::vector<PluSales> m_table = std::vector<PluSales>(256);
    // The entries taken, in the order their keys came: what is cleared, listed and recorded,
    // without a walk over the whole table for every file.
    std::vector<std::uint32_t> m_used;
    std::vector<PluSales> m_distinct;  // AddDistinct's, after the table's
    int m_nShift = 56;  // 64 - log2(table size)
};

// Counts the queue file `path` (a Windows path) into `sales` (cleared first). False when it
// cannot be opened; *complete is false when a read failed before its end, so that what was
// counted is only part of it. The bytes read are added to *bytesRead. With `status`, the status
// of the file read, taken through its handle when it was opened, goes there, and *complete is
// also false when its size or time was another when its end was reached: it changed (or its
// status could not be taken) while it was read.
bool CountFileSales(std::string_view path, FileSales* sales, bool* complete,
                    std::uint64_t* bytesRead, FileStatus* status = nullptr);

// Counts the queue file `path` into day `day` of `tally`, as CountQueueFile does, and every
// PLU's sales of it into `sales`, as CountFileSales does, in one pass over its lines.
bool CountFileSales(std::string_view path, int day, SalesTally* tally, FileSales* sales,
                    bool* complete, std::uint64_t* bytesRead, FileStatus* status = nullptr);

// The record of a file's sales as the history stores it: per PLU its 5 bytes and its quantity
// in 7-bit groups, lowest first, the high bit set on all but the last (most take one byte), in
// the order given, then a check sum of those bytes (RecordCheck, 8 bytes, little-endian), so
// that a record damaged on the disk is never taken for sales.
std::string EncodeSales(const std::vector<PluSales>& sales);
// False when `record` is no record EncodeSales wrote (length, check sum, a quantity of 0 or
// beyond 63 bits).
bool DecodeSales(std::string_view record, std::vector<PluSales>* sales);
// Adds decoded sales to day `day` of `tally`.
void AddSales(const std::vector<PluSales>& sales, int day, SalesTally* tally);

}  // namespace tolvane
