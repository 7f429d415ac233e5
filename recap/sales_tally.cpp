#include "recap/sales_tally.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "recap/file_sales.h"
#include "recap/line_feed.h"
#include "recap/queue_line.h"

namespace tolvane {

bool SalesTally::Build(const std::vector<std::uint64_t>& keys, std::size_t size, int shift) {
    m_keys.assign(size, 0);
    m_nShift = shift;
    auto place1 = [shift](std::uint64_t key) {
        return static_cast<std::size_t>((key * kMultiplier1) >> shift);
    };
    auto place2 = [shift](std::uint64_t key) {
        return static_cast<std::size_t>((key * kMultiplier2) >> shift);
    };
    for (std::uint64_t key : keys) {
        std::size_t at = place1(key);
        if (m_keys[at] == key || m_keys[place2(key)] == key) {
            continue;  // a PLU on several rows
        }
        // Put the key in its first place; a key found there moves to its other place, and so
        // on, until one lands in a free entry.
        bool placed = false;
        for (int moves = 0; moves < 100 && !placed; ++moves) {
            std::swap(key, m_keys[at]);
            placed = key == 0;
            at = place1(key) == at ? place2(key) : place1(key);
        }
        if (!placed) {
            return false;
        }
    }
    return true;
}

void SalesTally::Reset(const std::vector<std::string_view>& plus, int dayCount) {
    std::vector<std::uint64_t> keys;
    for (std::string_view plu : plus) {
        if (plu.size() == kPluLength) {
            keys.push_back(PackPlu(plu.data()));
        }
    }
    // A quarter full: the keys then find their places at once, and the table of a few
    // hundred PLUs stays within the processor's cache.
    std::size_t size = 64;
    int shift = 58;
    while (size < keys.size() * 4) {
        size *= 2;
        --shift;
    }
    while (!Build(keys, size, shift)) {
        size *= 2;
        --shift;
    }
    m_nSink = size;
    m_rowSlot.assign(plus.size(), -1);
    for (std::size_t row = 0; row < plus.size(); ++row) {
        if (plus[row].size() == kPluLength) {
            m_rowSlot[row] = static_cast<int>(Slot(PackPlu(plus[row].data())));
        }
    }
    m_nOpenDay = 0;
    m_nDays = dayCount > 0 ? dayCount : 0;
    m_open.assign(size + 1, 0);
    m_dayBegin.assign(static_cast<std::size_t>(m_nDays) + 1, 0);
    m_cellSlot.clear();
    m_cellQuantity.clear();
    // Room for a cell of every slot on every day (up to a bound), taken at once: the cells of
    // a year's range would otherwise be copied over and over as they grow. Memory that no
    // cell is written to is never touched.
    const std::size_t room = std::min<std::size_t>(static_cast<std::size_t>(m_nDays) * size,
                                                   kReservedCells);
    m_cellSlot.reserve(room);
    m_cellQuantity.reserve(room);
    m_total.assign(size, 0);
}

void SalesTally::OpenDay(int day) {
    if (m_nOpenDay != 0) {
        // The open day's counts, with what the day held already when it was open before (its
        // sales need not come together), become its run of cells in slot order. Days come
        // one after the other in a scan, so the run is nearly always added at the end.
        const std::size_t open = static_cast<std::size_t>(m_nOpenDay);
        const std::size_t from = m_dayBegin[open - 1];
        const std::size_t to = m_dayBegin[open];
        for (std::size_t cell = from; cell < to; ++cell) {
            m_open[m_cellSlot[cell]] += m_cellQuantity[cell];
            m_total[m_cellSlot[cell]] -= m_cellQuantity[cell];
        }
        if (to == m_cellSlot.size()) {
            // The open day's run is the last: its cells are written where they go, with no
            // run moved. A year's recap closes a day for every file.
            // Every slot is written at the next place and only one sold keeps it: whether a
            // slot sold on a day cannot be predicted.
            m_cellSlot.resize(from + m_nSink);
            m_cellQuantity.resize(from + m_nSink);
            std::uint32_t* slots = m_cellSlot.data();
            std::int64_t* quantities = m_cellQuantity.data();
            const std::int64_t* counts = m_open.data();
            std::int64_t* totals = m_total.data();
            std::size_t end = from;
            for (std::size_t slot = 0; slot < m_nSink; ++slot) {
                const std::int64_t quantity = counts[slot];
                slots[end] = static_cast<std::uint32_t>(slot);
                quantities[end] = quantity;
                totals[slot] += quantity;
                end += quantity != 0;
            }
            m_cellSlot.resize(end);
            m_cellQuantity.resize(end);
            for (std::size_t later = open; later < m_dayBegin.size(); ++later) {
                m_dayBegin[later] = end;
            }
        } else {
            std::vector<std::uint32_t> slots;
            std::vector<std::int64_t> quantities;
            for (std::size_t slot = 0; slot < m_nSink; ++slot) {
                if (m_open[slot] != 0) {
                    slots.push_back(static_cast<std::uint32_t>(slot));
                    quantities.push_back(m_open[slot]);
                    m_total[slot] += m_open[slot];
                }
            }
            auto at = [from](auto& cells) {
                return cells.begin() + static_cast<std::ptrdiff_t>(from);
            };
            auto end = [to](auto& cells) { return cells.begin() + static_cast<std::ptrdiff_t>(to); };
            m_cellSlot.erase(at(m_cellSlot), end(m_cellSlot));
            m_cellQuantity.erase(at(m_cellQuantity), end(m_cellQuantity));
            m_cellSlot.insert(at(m_cellSlot), slots.begin(), slots.end());
            m_cellQuantity.insert(at(m_cellQuantity), quantities.begin(), quantities.end());
            for (std::size_t later = open; later < m_dayBegin.size(); ++later) {
                m_dayBegin[later] = m_dayBegin[later] - (to - from) + slots.size();
            }
        }
    }
    std::fill(m_open.begin(), m_open.end(), 0);
    m_nOpenDay = day;
}

void SalesTally::Add(std::string_view plu, std::int64_t quantity, int day) {
    if (plu.size() == kPluLength) {
        AddPacked(PackPlu(plu.data()), quantity, day);
    }
}

bool SalesTally::OpenCountableDay(int day) {
    if (day < 1 || day > m_nDays || m_keys.empty()) {
        return false;
    }
    OpenDay(day);
    return true;
}

void SalesTally::AddSales(const std::vector<PluSales>& sales, int day) {
    if ((day != m_nOpenDay || day == 0) && !OpenCountableDay(day)) {
        return;
    }
    const std::uint64_t* keys = m_keys.data();
    const int shift = m_nShift;
    const std::size_t sink = m_nSink;
    std::int64_t* open = m_open.data();
    for (const PluSales& sale : sales) {
        open[SlotIn(keys, shift, sink, sale.plu)] += sale.quantity;
    }
}

void SalesTally::CountLine(std::string_view line, int day) {
    QueueSale sale;
    if (ParseQueueSale(line, &sale)) {
        Add(sale.plu, sale.quantity, day);
    }
}

void SalesTally::CountLines(std::string_view lines, int day) {
    if (day < 1 || day > m_nDays || m_keys.empty()) {
        return;
    }
    if (day != m_nOpenDay) {
        OpenDay(day);
    }
    // One pass over the lines of a block, with nothing called per line. Every record is
    // looked up, sale or not, and adds its quantity, 0 for no sale: a search costs less than
    // a branch that the processor guesses wrong.
    ForEachLine(lines, [this](const char* at, std::size_t length) {
        if (length >= kMinQueueLineLength) {
            m_open[Slot(PackRecordPlu(at + kPluOffset))] +=
                SaleQuantity(std::string_view(at, length));
        }
    });
}

bool SalesTally::BeginFile(int day) {
    if (day != m_nOpenDay || day == 0) {
        if (!OpenCountableDay(day)) {
            return false;
        }
        // Opened now, with every count 0: the file's counts are the day's, nothing to copy.
        m_bFileFromZero = true;
        return true;
    }
    m_fileStart = m_open;
    m_bFileFromZero = false;
    return true;
}

void SalesTally::CountLines(std::string_view lines, int day, FileSales* others) {
    if (day != m_nOpenDay || day == 0) {
        return;
    }
    // As CountLines, and the lines that fall in the sink are noted, without a branch, to be
    // counted in `others` after the loop: whether a line's PLU is a row's cannot be predicted,
    // and a turn taken for one in ten lines, as the guess fails, costs more than the note
    // written for every line. A note is the packed PLU (41 bits) and the quantity above it;
    // there is room for one a line, every line being longer than kMinQueueLineLength.
    constexpr int kQuantityShift = 48;
    m_sinkLines.resize(lines.size() / kMinQueueLineLength + 1);
    const std::uint64_t* keys = m_keys.data();
    const int shift = m_nShift;
    const std::size_t sink = m_nSink;
    std::int64_t* open = m_open.data();
    std::uint64_t* noted = m_sinkLines.data();
    std::size_t count = 0;
    ForEachLine(lines, [&](const char* at, std::size_t length) {
        if (length >= kMinQueueLineLength) {
            const std::uint64_t plu = PackRecordPlu(at + kPluOffset);
            const int quantity = SaleQuantity(std::string_view(at, length));
            const std::size_t slot = SlotIn(keys, shift, sink, plu);
            noted[count] = plu | (static_cast<std::uint64_t>(quantity) << kQuantityShift);
            count += slot == sink;
            open[slot] += quantity;
        }
    });
    for (std::size_t i = 0; i < count; ++i) {
        others->CountSale(noted[i] & ((std::uint64_t{1} << kQuantityShift) - 1),
                          static_cast<int>(noted[i] >> kQuantityShift));
    }
}

void SalesTally::EndFile(FileSales* sales) const {
    // A free slot's count stays 0, so only the rows' PLUs are added.
    sales->AddDistinct(m_keys.data(), m_open.data(),
                       m_bFileFromZero ? nullptr : m_fileStart.data(), m_nSink);
}

std::int64_t SalesTally::DayQuantity(int row, int day) const {
    if (row < 0 || row >= RowCount() || m_rowSlot[row] < 0 || day < 1 || day > m_nDays) {
        return 0;
    }
    const std::uint32_t slot = static_cast<std::uint32_t>(m_rowSlot[row]);
    const auto first = m_cellSlot.begin() + static_cast<std::ptrdiff_t>(m_dayBegin[day - 1]);
    const auto last = m_cellSlot.begin() + static_cast<std::ptrdiff_t>(m_dayBegin[day]);
    const auto found = std::lower_bound(first, last, slot);
    std::int64_t quantity =
        found != last && *found == slot ? m_cellQuantity[found - m_cellSlot.begin()] : 0;
    return day == m_nOpenDay ? quantity + m_open[slot] : quantity;
}

std::int64_t SalesTally::SoldQuantity(int row) const {
    if (row < 0 || row >= RowCount() || m_rowSlot[row] < 0) {
        return 0;
    }
    std::size_t slot = static_cast<std::size_t>(m_rowSlot[row]);
    return m_nOpenDay != 0 ? m_total[slot] + m_open[slot] : m_total[slot];
}

}  // namespace tolvane
