#include "recap/file_sales.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "recap/line_feed.h"
#include "recap/queue_file_reader.h"
#include "recap/queue_line.h"

namespace tolvane {
namespace {

constexpr std::size_t kCheckSize = 8;

std::uint64_t GetLittleEndian64(const char* at) {
    std::uint64_t value = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&value, at, sizeof value);
    } else {
        for (int i = 7; i >= 0; --i) {
            value = (value << 8) | static_cast<unsigned char>(at[i]);
        }
    }
    return value;
}

// The check sum of a record's bytes, 8 at a time: a year's repeated recap checks two
// megabytes of records, which a byte at a time would make a large part of its time. Each step
// maps the sum one to one for a given word, so two records that differ in one word always
// differ in their sums; the length goes in first, so a record cut short does too.
std::uint64_t RecordCheck(std::string_view bytes) {
    constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15ull;
    std::uint64_t check = 0xCBF29CE484222325ull ^ bytes.size();
    auto step = [&check](std::uint64_t word) {
        check = std::rotl((check ^ word) * kOdd, 29);
    };
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        step(GetLittleEndian64(bytes.data() + at));
    }
    std::uint64_t last = 0;
    for (std::size_t i = bytes.size(); i > at; --i) {
        last = (last << 8) | static_cast<unsigned char>(bytes[i - 1]);
    }
    step(last);
    return check;
}

// Writes records as EncodeSales describes them into memory reserved for the largest one
// (5 bytes and at most 10 groups a sale): a year's first recap records hundreds of thousands
// of sales.
class RecordWriter {
  public:
    RecordWriter(std::size_t count, std::string* record) : m_record(record) {
        m_record->resize(count * (kPluLength + 10) + kCheckSize);
        m_at = m_record->data();
    }
    void Put(const PluSales& sale) {
        // Written through a local pointer, which no byte written can change.
        char* at = m_at;
        if constexpr (std::endian::native == std::endian::little) {
            // The PLU's 5 bytes, lowest first, as one 8-byte store: the memory reserved
            // leaves room past the last sale's bytes for the check sum.
            std::memcpy(at, &sale.plu, sizeof sale.plu);
        } else {
            for (std::size_t i = 0; i < kPluLength; ++i) {
                at[i] = static_cast<char>(static_cast<unsigned char>(sale.plu >> (8 * i)));
            }
        }
        at += kPluLength;
        auto quantity = static_cast<std::uint64_t>(sale.quantity);
        for (; quantity >= 0x80; quantity >>= 7) {
            *at++ = static_cast<char>((quantity & 0x7F) | 0x80);
        }
        *at++ = static_cast<char>(quantity);
        m_at = at;
    }
    void Finish() {
        const std::size_t size = static_cast<std::size_t>(m_at - m_record->data());
        const std::uint64_t check = RecordCheck(std::string_view(m_record->data(), size));
        for (int i = 0; i < 8; ++i) {
            *m_at++ = static_cast<char>((check >> (8 * i)) & 0xFF);
        }
        m_record->resize(size + kCheckSize);
    }

  private:
    std::string* m_record;
    char* m_at = nullptr;
};

}  // namespace

void FileSales::Clear() {
    for (std::uint32_t at : m_used) {
        m_table[at] = PluSales();
    }
    m_used.clear();
    m_distinct.clear();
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
    ForEachLine(lines, [this](const char* at, std::size_t length) {
        if (length >= kMinQueueLineLength) {
            CountSale(SalesTally::PackRecordPlu(at + kPluOffset),
                      SaleQuantity(std::string_view(at, length)));
        }
    });
}

void FileSales::AddDistinct(const std::uint64_t* plus, const std::int64_t* counts,
                            const std::int64_t* before, std::size_t count) {
    const std::size_t at = m_distinct.size();
    m_distinct.resize(at + count);
    PluSales* added = m_distinct.data() + at;
    std::size_t end = 0;
    auto add = [&](std::size_t i, std::int64_t quantity) {
        added[end] = PluSales{plus[i], quantity};
        end += quantity != 0 ? 1 : 0;
    };
    if (before == nullptr) {
        for (std::size_t i = 0; i < count; ++i) {
            add(i, counts[i]);
        }
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            add(i, counts[i] - before[i]);
        }
    }
    m_distinct.resize(at + end);
}

template <class Visit>
void FileSales::ForEachSale(Visit visit) const {
    for (std::uint32_t at : m_used) {
        const PluSales& entry = m_table[at];
        if (entry.plu != kNoSale && entry.quantity != 0) {
            visit(entry);
        }
    }
    for (const PluSales& sale : m_distinct) {
        visit(sale);
    }
}

std::vector<PluSales> FileSales::Sales() const {
    std::vector<PluSales> sales;
    sales.reserve(m_used.size() + m_distinct.size());
    ForEachSale([&sales](const PluSales& sale) { sales.push_back(sale); });
    return sales;
}

void FileSales::Encode(std::string* record) const {
    RecordWriter writer(m_used.size() + m_distinct.size(), record);
    ForEachSale([&writer](const PluSales& sale) { writer.Put(sale); });
    writer.Finish();
}

void AddSales(const std::vector<PluSales>& sales, int day, SalesTally* tally) {
    tally->AddSales(sales, day);
}

namespace {

// The status of a queue file from its opening to its end, for CountFileSales's `status`.
class ReadStatus {
  public:
    ReadStatus(const QueueFileReader& reader, FileStatus* status)
        : m_status(status), m_bKnown(status == nullptr || reader.Status(status)) {}
    // True when the file read has the size and time it had when it was opened.
    bool Unchanged(const QueueFileReader& reader) const {
        FileStatus ended;
        return m_status == nullptr || (m_bKnown && reader.Status(&ended) &&
                                       ended.size == m_status->size &&
                                       ended.modified == m_status->modified);
    }

  private:
    FileStatus* m_status;
    bool m_bKnown;
};

}  // namespace

bool CountFileSales(std::string_view path, FileSales* sales, bool* complete,
                    std::uint64_t* bytesRead, FileStatus* status) {
    sales->Clear();
    *complete = false;
    QueueFileReader reader;
    if (!reader.Open(path)) {
        return false;
    }
    const ReadStatus read(reader, status);
    std::string_view lines;
    while (reader.ReadBlock(&lines)) {
        sales->CountLines(lines);
    }
    *complete = !reader.Failed() && read.Unchanged(reader);
    *bytesRead += reader.BytesRead();
    reader.Close();
    return true;
}

bool CountFileSales(std::string_view path, int day, SalesTally* tally, FileSales* sales,
                    bool* complete, std::uint64_t* bytesRead, FileStatus* status) {
    sales->Clear();
    *complete = false;
    QueueFileReader reader;
    if (!reader.Open(path)) {
        return false;
    }
    const ReadStatus read(reader, status);
    // A tally that counts nothing on `day` takes no part: the file's sales are counted alone.
    const bool together = tally->BeginFile(day);
    std::string_view lines;
    while (reader.ReadBlock(&lines)) {
        if (together) {
            tally->CountLines(lines, day, sales);
        } else {
            sales->CountLines(lines);
        }
    }
    if (together) {
        tally->EndFile(sales);
    }
    *complete = !reader.Failed() && read.Unchanged(reader);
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
    if (GetLittleEndian64(record.data() + entries.size()) != RecordCheck(entries)) {
        return false;
    }
    // Most sales take 6 bytes.
    sales->reserve(entries.size() / (kPluLength + 1));
    std::size_t at = 0;
    while (at < entries.size()) {
        if (entries.size() - at < kPluLength + 1) {
            sales->clear();
            return false;
        }
        PluSales sale;
        // At least 3 bytes follow the PLU: its quantity and the check sum.
        sale.plu = SalesTally::PackRecordPlu(entries.data() + at);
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
