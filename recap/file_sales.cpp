#include "recap/file_sales.h"

#include <algorithm>

#include "recap/line_feed.h"
#include "recap/queue_file_reader.h"
#include "recap/queue_line.h"

namespace tolvane {
namespace {

// The key of every line that is no sale; a packed PLU has bit 40 set, so none is 1.
constexpr std::uint64_t kNoSale = 1;
constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
constexpr std::size_t kCheckSize = 8;

std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    }
    return hash;
}

// Writes records as EncodeSales describes them into memory reserved for the largest one
// (5 bytes and at most 10 groups a sale), summing the check as the bytes are written: a
// year's first recap records hundreds of thousands of sales.
class RecordWriter {
  public:
    RecordWriter(std::size_t count, std::string* record) : m_record(record) {
        m_record->resize(count * (kPluLength + 10) + kCheckSize);
        m_at = m_record->data();
    }
    void Put(const PluSales& sale) {
        for (std::size_t i = 0; i < kPluLength; ++i) {
            Byte(static_cast<unsigned char>(sale.plu >> (8 * i)));
        }
        auto quantity = static_cast<std::uint64_t>(sale.quantity);
        for (; quantity >= 0x80; quantity >>= 7) {
            Byte(static_cast<unsigned char>((quantity & 0x7F) | 0x80));
        }
        Byte(static_cast<unsigned char>(quantity));
    }
    void Finish() {
        for (int i = 0; i < 8; ++i) {
            *m_at++ = static_cast<char>((m_hash >> (8 * i)) & 0xFF);
        }
        m_record->resize(static_cast<std::size_t>(m_at - m_record->data()));
    }

  private:
    void Byte(unsigned char byte) {
        *m_at++ = static_cast<char>(byte);
        m_hash = (m_hash ^ byte) * 0x100000001B3ull;
    }

    std::string* m_record;
    char* m_at = nullptr;
    std::uint64_t m_hash = 0xCBF29CE484222325ull;
};

std::uint64_t GetLittleEndian64(const char* at) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(at[i]);
    }
    return value;
}

}  // namespace

void FileSales::Clear() {
    for (std::uint32_t at : m_used) {
        m_table[at] = PluSales();
    }
    m_used.clear();
}

void FileSales::Grow() {
    const std::vector<PluSales> entries = std::move(m_table);
    const std::vector<std::uint32_t> used = std::move(m_used);
    m_table.assign(entries.size() * 2, PluSales());
    m_used.clear();
    --m_nShift;
    for (std::uint32_t at : used) {
        m_table[Insert(entries[at].plu)].quantity = entries[at].quantity;
    }
}

std::size_t FileSales::Insert(std::uint64_t key) {
    if ((m_used.size() + 1) * 4 > m_table.size()) {
        Grow();
    }
    const std::size_t mask = m_table.size() - 1;
    std::size_t at = static_cast<std::size_t>((key * kMultiplier) >> m_nShift);
    while (m_table[at].plu != 0 && m_table[at].plu != key) {
        at = (at + 1) & mask;
    }
    if (m_table[at].plu == 0) {
        m_table[at].plu = key;
        m_used.push_back(static_cast<std::uint32_t>(at));
    }
    return at;
}

void FileSales::CountLines(std::string_view lines) {
    // The lines of a file sell the same few hundred PLUs over and over: nearly every search
    // ends at the first entry it reads. A line that is no sale counts 0 under kNoSale, chosen
    // by a mask rather than a branch, as the tally does.
    ForEachLine(lines, [this](const char* at, std::size_t length) {
        if (length < kMinQueueLineLength) {
            return;
        }
        const int quantity = SaleQuantity(std::string_view(at, length));
        const std::uint64_t sale = std::uint64_t{0} - static_cast<std::uint64_t>(quantity != 0);
        const std::uint64_t key =
            (SalesTally::PackRecordPlu(at + kPluOffset) & sale) | (kNoSale & ~sale);
        const std::size_t mask = m_table.size() - 1;
        std::size_t slot = static_cast<std::size_t>((key * kMultiplier) >> m_nShift);
        while (m_table[slot].plu != key) {
            if (m_table[slot].plu == 0) {
                slot = Insert(key);
                break;
            }
            slot = (slot + 1) & mask;
        }
        m_table[slot].quantity += quantity;
    });
}

std::vector<PluSales> FileSales::Sales() const {
    std::vector<PluSales> sales;
    sales.reserve(m_used.size());
    for (std::uint32_t at : m_used) {
        const PluSales& entry = m_table[at];
        if (entry.plu != 0 && entry.plu != kNoSale && entry.quantity != 0) {
            sales.push_back(entry);
        }
    }
    return sales;
}

void FileSales::AddTo(int day, SalesTally* tally) const {
    for (std::uint32_t at : m_used) {
        const PluSales& entry = m_table[at];
        if (entry.plu != 0 && entry.plu != kNoSale && entry.quantity != 0) {
            tally->AddPacked(entry.plu, entry.quantity, day);
        }
    }
}

void FileSales::Encode(std::string* record) const {
    RecordWriter writer(m_used.size(), record);
    for (std::uint32_t at : m_used) {
        const PluSales& entry = m_table[at];
        if (entry.plu != 0 && entry.plu != kNoSale && entry.quantity != 0) {
            writer.Put(entry);
        }
    }
    writer.Finish();
}

void AddSales(const std::vector<PluSales>& sales, int day, SalesTally* tally) {
    for (const PluSales& sale : sales) {
        tally->AddPacked(sale.plu, sale.quantity, day);
    }
}

bool CountFileSales(std::string_view path, FileSales* sales, bool* complete,
                    std::uint64_t* bytesRead) {
    sales->Clear();
    *complete = false;
    QueueFileReader reader;
    if (!reader.Open(path)) {
        return false;
    }
    std::string_view lines;
    while (reader.ReadBlock(&lines)) {
        sales->CountLines(lines);
    }
    *complete = !reader.Failed();
    *bytesRead += reader.BytesRead();
    reader.Close();
    return true;
}

std::string EncodeSales(const std::vector<PluSales>& sales) {
    std::string record;
    RecordWriter writer(sales.size(), &record);
    for (const PluSales& sale : sales) {
        writer.Put(sale);
    }
    writer.Finish();
    return record;
}

bool DecodeSales(std::string_view record, std::vector<PluSales>* sales) {
    sales->clear();
    if (record.size() < kCheckSize) {
        return false;
    }
    const std::string_view entries = record.substr(0, record.size() - kCheckSize);
    if (GetLittleEndian64(record.data() + entries.size()) != Fnv1a(entries)) {
        return false;
    }
    std::size_t at = 0;
    while (at < entries.size()) {
        if (entries.size() - at < kPluLength + 1) {
            sales->clear();
            return false;
        }
        PluSales sale;
        sale.plu = SalesTally::PackPlu(entries.data() + at);
        at += kPluLength;
        std::uint64_t quantity = 0;
        bool more = true;
        for (int shift = 0; more && at < entries.size() && shift < 63; shift += 7) {
            const auto byte = static_cast<unsigned char>(entries[at++]);
            quantity |= std::uint64_t{byte & 0x7Fu} << shift;
            more = (byte & 0x80) != 0;
        }
        sale.quantity = static_cast<std::int64_t>(quantity);
        if (more || sale.quantity <= 0) {
            sales->clear();
            return false;
        }
        sales->push_back(sale);
    }
    return true;
}

}  // namespace tolvane
