// The date and time texts of the insert commands and the $Date / $Time macros
// of the external tools, and the month calendar laid out as text.
//
// For the window: InsertDate / InsertTime insert FormatLongDate / FormatLongTime
// of CurrentLocalDateTime() like a phrase (no line break). InsertCalendar opens
// the calendar dialog; on OK it pastes CalendarLines(year, month, mode) of the
// selected date, each line ended by CR LF, as a box at the caret.
#pragma once

#include <string>
#include <vector>

namespace lumora {

struct TLocalDateTime {
  int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
  int hour = 0, minute = 0, second = 0;
};

// Now, in the local time zone.
TLocalDateTime CurrentLocalDateTime();

// Proleptic Gregorian calendar. Sunday 0 .. Saturday 6.
int WeekdayOf(int year, int month, int day);
int DaysInMonth(int year, int month);

// "yyyy年mmmmd日（dddd）" with Japanese month and weekday names: 2004年4月1日（木曜日）.
// Throws std::out_of_range for a date that does not exist.
std::string FormatLongDate(int year, int month, int day);
// "AMPMh時mm分s秒" on the 12-hour clock: 午前12時05分9秒 at 0:05:09.
// Throws std::out_of_range for a time outside 0:00:00..23:59:59.
std::string FormatLongTime(int hour, int minute, int second);

enum class TCalendarMode { Japanese, English };

// The month's lines without line ends: the title (2004年4月 or 2004/4), the
// weekday header, then one line per week with two-digit days, each followed by
// a blank and trailing blanks removed. Years 1..9999; throws std::out_of_range
// otherwise.
std::vector<std::string> CalendarLines(int year, int month, TCalendarMode mode);

}  // namespace lumora
