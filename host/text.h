#pragma once
// Text as every file and cell of the program reads and writes it: numbers, names of months and
// days, blanks, letters without regard to case.
#include <array>
#include <string>
#include <string_view>

namespace tolvane {

// Skips leading blanks (space, tab, CR, LF, VT, FF), takes an optional sign and then decimal
// digits; anything else ends the number; no digits gives 0. Saturates instead of overflowing.
int ParseCount(std::string_view text);

// "%d".
std::string FormatCount(long long value);

// The text without the spaces and tabs at its start and end. The view points into `text`.
std::string_view Trim(std::string_view text);

// The order of a and b (-1, 0 or 1) by their bytes as unsigned numbers, with the letters A-Z
// taken as a-z; a text that is the start of the other comes first.
int CompareNoCase(std::string_view a, std::string_view b);

// True when a and b are equal without regard to the case of the letters A-Z.
bool EqualsNoCase(std::string_view a, std::string_view b);

// True when `part` stands somewhere in `text` without regard to the case of the letters A-Z (an
// empty part stands everywhere).
bool ContainsNoCase(std::string_view text, std::string_view part);

// The names the program writes in dates: the months from January, the days from Sunday.
inline constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
inline constexpr std::array<const char*, 7> kDayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

}  // namespace tolvane
