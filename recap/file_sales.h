#pragma once
// The item sales of one queue file, every PLU of it: what the sales history keeps of a file so
// that no view has to read it again. A file's sales added to a SalesTally give exactly what
// counting its lines into that tally gives, whatever rows the tally has.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "recap/sales_tally.h"

namespace tolvane {

// The version of the rules by which the lines of a queue file count (recap/queue_line.h's
// SaleQuantity and the line splitting of SalesTally::CountLines). Sales recorded under another
// version are never used: a program that counts differently reads the files again.
inline constexpr int kQueueCountingRules = 1;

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
    // The sales counted, one entry a PLU sold (quantity not 0), in the order the file first
    // sells them.
    std::vector<PluSales> Sales() const;
    // Adds the sales counted to day `day` of `tally`.
    void AddTo(int day, SalesTally* tally) const;
    // The sales counted as EncodeSales records them (in the order Sales() gives them), made
    // straight from the table into `record`, whose memory is reused.
    void Encode(std::string* record) const;
    void Clear();

  private:
    // Places `key` in the table, growing it when it is a quarter full: most searches then end
    // at the first entry they read, and the loop takes no turn that the processor mispredicts.
    std::size_t Insert(std::uint64_t key);
    void Grow();

    // The PLUs sold and their quantities, side by side, in an open-addressed table: the PLU
    // packed as SalesTally packs it, kNoSale for the lines that are no sale, 0 for a free
    // entry.
    std::vector<PluSales> m_table = std::vector<PluSales>(256);
    // The entries taken, in the order their keys came: what is cleared, listed and recorded,
    // without a walk over the whole table for every file.
    std::vector<std::uint32_t> m_used;
    int m_nShift = 56;  // 64 - log2(table size)
};

// Counts the queue file `path` (a Windows path) into `sales` (cleared first). False when it
// cannot be opened; *complete is false when a read failed before its end, so that what was
// counted is only part of it. The bytes read are added to *bytesRead.
bool CountFileSales(std::string_view path, FileSales* sales, bool* complete,
                    std::uint64_t* bytesRead);

// The record of a file's sales as the history stores it: per PLU its 5 bytes and its quantity
// in 7-bit groups, lowest first, the high bit set on all but the last (most take one byte), in
// the order given, then a check sum of those bytes (8 bytes, little-endian FNV-1a), so
// that a record damaged on the disk is never taken for sales.
std::string EncodeSales(const std::vector<PluSales>& sales);
// False when `record` is no record EncodeSales wrote (length, check sum, a quantity of 0 or
// beyond 63 bits).
bool DecodeSales(std::string_view record, std::vector<PluSales>* sales);
// Adds decoded sales to day `day` of `tally`.
void AddSales(const std::vector<PluSales>& sales, int day, SalesTally* tally);

}  // namespace tolvane
