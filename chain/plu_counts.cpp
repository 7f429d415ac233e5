#include "chain/plu_counts.h"

#include "recap/file_sales.h"

namespace tolvane {
namespace {

// The sales of a file keyed by their PLU's 5 bytes, as the database keeps them.
void Unpack(const FileSales& sales, PluCounts* counts) {
    for (const PluSales& sale : sales.Sales()) {
        std::string plu(5, '\0');
        for (int i = 0; i < 5; ++i) {
            plu[static_cast<std::size_t>(i)] = static_cast<char>((sale.plu >> (8 * i)) & 0xFF);
        }
        (*counts)[plu] += sale.quantity;
    }
}

}  // namespace

bool CountSalesByPlu(std::string_view path, PluCounts* counts, std::uint64_t* bytes) {
    FileSales sales;
    bool complete = true;
    std::uint64_t read = 0;
    // A file whose reading failed before its end is not taken: part of a day's sales would
    // pass for the day's, and the file's stamp would keep it from being read again.
    if (!CountFileSales(path, &sales, &complete, &read) || !complete) {
        return false;
    }
    Unpack(sales, counts);
    if (bytes != nullptr) {
        *bytes = read;
    }
    return true;
}

void CountLineSalesByPlu(std::string_view lines, PluCounts* counts) {
    FileSales sales;
    sales.CountLines(lines);
    Unpack(sales, counts);
}

}  // namespace tolvane
