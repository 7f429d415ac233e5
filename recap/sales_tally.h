#pragma once
// The counts of one queue scan, kept as integers while the files are read so that the recap
// table's cells are written once, at the end, instead of once per sale.
//
// Each recap row is known by the text of its PLU cell. A sale counts for every row whose PLU
// cell holds exactly the sale's 5 characters (byte for byte, letter case significant); rows
// that share a PLU share one slot of counts. A PLU cell of any other length never matches.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace tolvane {

class FileSales;
struct PluSales;

class SalesTally {
  public:
    static constexpr int kDayCount = 7;

    // Starts a new tally of `dayCount` days (the recap's seven Day columns, or one day per
    // queue file of a range) for these PLU cell texts, one per recap row in row order. The
    // texts are copied; nothing of an earlier tally remains.
    void Reset(const std::vector<std::string_view>& plus, int dayCount = kDayCount);

    // Adds `quantity` to day `day` (1 to DayCount()) of every row whose PLU is `plu`. A day out
    // of range counts nothing. Counting is quickest when the sales of one day come together,
    // as they do file by file.
    void Add(std::string_view plu, std::int64_t quantity, int day);
    // The same for a PLU packed by PackPlu. Inline: a year's recap from the sales history
    // adds hundreds of thousands of recorded sales.
    void AddPacked(std::uint64_t plu, std::int64_t quantity, int day) {
        // A day is open only when the tally counts it (m_nOpenDay 0: none).
        if ((day != m_nOpenDay || day == 0) && !OpenCountableDay(day)) {
            return;
        }
        m_open[Slot(plu)] += quantity;
    }
    // AddPacked for each of `sales`, in one loop: a year's recap from the sales history adds
    // hundreds of records of hundreds of sales.
    void AddSales(const std::vector<PluSales>& sales, int day);
    // Counts one queue file line (without its line ending) into `day` when it is an item sale.
    void CountLine(std::string_view line, int day);
    // Counts every line of a run of lines, each ending at a line feed (the last one may have
    // none), as CountLine does; a carriage return before a line feed is no part of its line.
    void CountLines(std::string_view lines, int day);

    // Counting one file's lines into the tally and, at the same time, every PLU's sales of
    // that file, as the sales history records them: the lines of the rows' PLUs count in the
    // tally's own table, at its speed, and only the others in a table of their own. False
    // when the tally counts nothing on `day` (no rows, a day out of range); the caller then
    // counts the file by itself.
    bool BeginFile(int day);
    // Counts as CountLines does, the lines of PLUs that no row has into `others`.
    // REQUIRES: BeginFile(day) returned true, and no other count into the tally since.
    void CountLines(std::string_view lines, int day, FileSales* others);
    // Adds to `sales` the sales of the rows' PLUs counted since BeginFile.
    void EndFile(FileSales* sales) const;

    int RowCount() const { return static_cast<int>(m_rowSlot.size()); }
    int DayCount() const { return m_nDays; }
    // The quantity counted for `row` on `day` (1 to DayCount()); 0 when none.
    std::int64_t DayQuantity(int row, int day) const;
    // The quantity counted for `row` over all days.
    std::int64_t SoldQuantity(int row) const;

    // A PLU of 5 bytes packed into one integer, with bit 40 set so that no PLU packs to 0, the
    // mark of a free table entry.
    static std::uint64_t PackPlu(const char* plu) {
        auto byte = [plu](int i) { return std::uint64_t{static_cast<unsigned char>(plu[i])}; };
        return byte(0) | (byte(1) << 8) | (byte(2) << 16) | (byte(3) << 24) | (byte(4) << 32) |
               (std::uint64_t{1} << 40);
    }
    // The same key for the PLU of a record, which has at least three more characters after
    // it: on a little-endian processor one 8-byte load holds the PLU's bytes in PackPlu's
    // order in its low 40 bits. The key lives only in memory, so the load's byte order is
    // this processor's.
    static std::uint64_t PackRecordPlu(const char* plu) {
        if constexpr (std::endian::native == std::endian::little) {
            std::uint64_t bytes;
            std::memcpy(&bytes, plu, sizeof bytes);
            return (bytes & 0xFFFFFFFFFFull) | (std::uint64_t{1} << 40);
        } else {
            return PackPlu(plu);
        }
    }

  private:
    // The two places of a key in the table: multiplicative hashes, each spreading the five
    // bytes over the high bits from which the place is taken.
    static constexpr std::uint64_t kMultiplier1 = 0x9E3779B97F4A7C15ull;
    static constexpr std::uint64_t kMultiplier2 = 0xC2B2AE3D27D4EB4Full;

    // Places the keys in a table of `size` entries (a power of two). False when they do not
    // fit; the caller then tries a larger table.
    bool Build(const std::vector<std::uint64_t>& keys, std::size_t size, int shift);
    std::size_t Slot(std::uint64_t key) const {
        return SlotIn(m_keys.data(), m_nShift, m_nSink, key);
    }
    // Slot, of a table given by its parts: a loop that writes through pointers of its own keeps
    // them in registers, where the members might be read again after every write.
    static std::size_t SlotIn(const std::uint64_t* keys, int shift, std::size_t sink,
                              std::uint64_t key) {
        std::size_t first = static_cast<std::size_t>((key * kMultiplier1) >> shift);
        std::size_t second = static_cast<std::size_t>((key * kMultiplier2) >> shift);
        // Chosen by masks, not branches: whether a line's PLU is listed, and in which place,
        // cannot be predicted, and a mispredicted branch costs more than the two reads.
        std::size_t inFirst = std::size_t{0} - static_cast<std::size_t>(keys[first] == key);
        std::size_t inSecond =
            (std::size_t{0} - static_cast<std::size_t>(keys[second] == key)) & ~inFirst;
        return (first & inFirst) | (second & inSecond) | (sink & ~(inFirst | inSecond));
    }
    // Makes `day` the open day, folding the counts of the previous one into its cells.
    void OpenDay(int day);
    // OpenDay for a day the tally counts; false, opening nothing, for one it does not.
    bool OpenCountableDay(int day);

    std::vector<int> m_rowSlot;  // slot of each row, -1 for a PLU that cannot match
    // The rows' packed PLUs (0 = free) in a two-choice (cuckoo) table: a PLU sits in one of
    // its two places, so a search reads two entries and takes no branch. A PLU's slot is its
    // place; m_nSink is the slot of every PLU that no row has.
    std::vector<std::uint64_t> m_keys;
    std::size_t m_nSink = 0;
    int m_nShift = 64;  // 64 - log2(table size)
    // The day being counted has one count per slot, side by side: a file's sales all go to
    // one day, and a small array stays in the processor's cache while the file streams past.
    int m_nOpenDay = 0;
    int m_nDays = kDayCount;
    std::vector<std::int64_t> m_open;  // table size + 1 counts (the sink's last)
    std::vector<std::int64_t> m_fileStart;  // m_open when BeginFile was called
    bool m_bFileFromZero = false;           // ... unless every count was 0 then
    std::vector<std::uint64_t> m_sinkLines;  // CountLines' notes of the lines in the sink
    // The closed days' counts, only those that are not zero: for day d, entries
    // m_dayBegin[d - 1] to m_dayBegin[d] - 1 of m_cellSlot and m_cellQuantity, in slot order.
    // A long range of many rows sells only a few of its rows on any one day, so memory grows
    // with the sales found, not with rows times days.
    std::vector<std::size_t> m_dayBegin;
    static constexpr std::size_t kReservedCells = std::size_t{1} << 20;
    std::vector<std::uint32_t> m_cellSlot;
    std::vector<std::int64_t> m_cellQuantity;
    // Each slot's sum over the closed days.
    std::vector<std::int64_t> m_total;
};

}  // namespace tolvane
