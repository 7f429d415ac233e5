/*
 * Reads the date key out of a queue file name and builds a name back from a date.
 */
#include "recap/queue_line.h"

#include <cstdio>

namespace tolvane {
namespace {

// The leading decimal digits of a piece of the name.
int LeadingDigits(std::string_view name, std::size_t pos, std::size_t count) {
    int value = 0;
    // Stops at the first non-digit or at the name's end, so "1X" reads as 1.
    for (std::size_t i = pos; i < pos + count && i < name.size(); ++i) {
        char c = name[i];
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

int QueueDateKey(std::string_view name) {
    int month = LeadingDigits(name, 2, 2);
    int day = LeadingDigits(name, 4, 2);
    int year = LeadingDigits(name, 6, 4);
    return year * 10000 + month * 100 + day;
}

std::string QueueFileName(const Date& date) {
    char name[32];
    // %2.2d pads to two digits with zeros, so month 3 becomes "03".
    std::snprintf(name, sizeof name, "QU%2.2d%2.2d%4.4d.QUE", date.month, date.day, date.year);
    return name;
}

}  // namespace tolvane
