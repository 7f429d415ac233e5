#pragma once
// The dates of a work sheet: the week number that names the week's file, the weekday that picks
// the day column, and the date stamp that records when a week's file was created.
#include <string>
#include <string_view>

#include "host/dates.h"

namespace tolvane {

// The week of the year, 1 to 53, which names the week's file. Weeks run from Sunday to Saturday
// and every day of one such week of the year has the same number. They are numbered as the
// Sunday-based week of the year, in which the first Sunday starts week 1, and:
//  - when 1 January is a Sunday, that is all: 1 to 7 January are week 1;
//  - when 1 January is a Monday, 1 to 6 January are week 1 and the first Sunday starts week 2,
//    so every week of the year has a number of its own and the last is at most 53;
//  - when 1 January is a Tuesday to a Saturday, the days before the first Sunday join week 1,
//    which is then (W1 + N - 8) / 7 + 1 for day N of a year whose 1 January is weekday W1
//    (0 Sunday): two weeks share number 1, and the file's date stamp keeps them apart (see
//    InSameWeek).
int WeekOfYear(const Date& date);

// True when both days lie in one Sunday-to-Saturday week, which may span the turn of a year.
// A week's file takes the entries of a day only when it was created in that day's week.
bool InSameWeek(const Date& a, const Date& b);

// 1 for Monday up to 6 for Saturday, 7 for Sunday.
int WeekdayNumber(const Date& date);

// "%04d%02d%02d": 5 March 2009 gives "20090305".
std::string DateStamp(const Date& date);

// The date of an 8-digit stamp as DateStamp writes it; false for anything else (other
// lengths, signs, blanks, impossible dates).
bool ParseDateStamp(std::string_view text, Date* date);

}  // namespace tolvane
