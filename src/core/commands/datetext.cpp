/*
 * Builds Japanese date and time texts and a plain-text month calendar from numbers, and reads the
 * local clock. The two formatters check their input first and then take names from one table,
 * filled from ICU on first use; the calendar uses fixed headers and needs no ICU data. Weekdays
 * come from integer day arithmetic, so neither the time zone nor the system calendar affects them.
 * Input outside the accepted ranges ends in std::out_of_range before any text is built.
 */
#include "core/commands/datetext.h"

#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>

#include <array>
#include <ctime>
#include <stdexcept>

namespace lumora {
namespace {

// Month, weekday and morning/afternoon names as ICU's Japanese locale gives
// them; only the names come from ICU, the patterns are put together here.
struct TJapaneseNames {
  std::array<std::string, 12> months;
  std::array<std::string, 7> weekdays;  // Sunday first
  std::string am = "午前", pm = "午後";

  // ICU's names are taken where present; month and weekday slots still empty afterwards are filled
  // from the fallbacks below, so a partial result also ends complete.
  TJapaneseNames() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(icu::Locale::getJapan(), status);
    int32_t n = 0;
    if (U_SUCCESS(status)) {
      const icu::UnicodeString* m =
          symbols.getMonths(n, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
      for (int32_t i = 0; i < n && i < 12; ++i) m[i].toUTF8String(months[static_cast<std::size_t>(i)]);
      // ICU's weekday array is 1-based (UCAL_SUNDAY == 1).
      const icu::UnicodeString* w =
          symbols.getWeekdays(n, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
      for (int32_t i = 1; i < n && i <= 7; ++i) w[i].toUTF8String(weekdays[static_cast<std::size_t>(i - 1)]);
      const icu::UnicodeString* ampm = symbols.getAmPmStrings(n);
      if (n >= 2) {
        // toUTF8String appends, so the preset fallback has to go first or the text would hold both
        // names.
        am.clear();
        pm.clear();
        ampm[0].toUTF8String(am);
        ampm[1].toUTF8String(pm);
      }
    }
    // Without ICU's data the names are still the Japanese ones.
    static constexpr std::array<const char*, 7> kDays = {"日", "月", "火", "水", "木", "金", "土"};
    for (std::size_t i = 0; i < 12; ++i)
      if (months[i].empty()) months[i] = std::to_string(i + 1) + "月";
    for (std::size_t i = 0; i < 7; ++i)
      if (weekdays[i].empty()) weekdays[i] = std::string(kDays[i]) + "曜日";
  }
};

// Built once, on the first call, and shared by both formatters; the initialization of a local
// static is thread-safe.
const TJapaneseNames& Names() {
  static const TJapaneseNames names;
  return names;
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month is tested before DaysInMonth is called, so a bad month gives this message and not the
// one thrown there.
void CheckDate(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    throw std::out_of_range("日付が正しくありません。");
}

// Keeps the last two digits of a non-negative number: 7 gives "07".
std::string TwoDigits(int n) {
  std::string s(2, '0');
  s[0] = static_cast<char>('0' + n / 10 % 10);
  s[1] = static_cast<char>('0' + n % 10);
  return s;
}

}  // namespace

TLocalDateTime CurrentLocalDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm tm {};
  localtime_r(&now, &tm);
  // tm_year counts from 1900 and tm_mon from 0.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

int DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) throw std::out_of_range("月が正しくありません。");
  return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

int WeekdayOf(int year, int month, int day) {
  // Days since 1970-01-01 (a Thursday) by the civil-from-days method, which
  // holds for any year of the proleptic Gregorian calendar.
  const long long y = static_cast<long long>(year) - (month <= 2 ? 1 : 0);
  // Rounds down for negative years too, which keeps yoe within 0..399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  // Months count from March (0) to February (11), with January and February belonging to the year
  // before, so a leap day falls at the end of the year and shifts no later month.
  const long long mp = (month + 9) % 12;
  const long long doy = (153 * mp + 2) / 5 + day - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 years, 719468 the days from 0000-03-01 to 1970-01-01. For
  // 2004-04-01: era 5, yoe 4, doy 31, doe 1492, days 12509; (12509 + 4) % 7 is 4, a Thursday.
  const long long days = era * 146097 + doe - 719468;
  const long long w = (days + 4) % 7;
  // The remainder is negative for dates well before 1970: 1969-12-27 has days -5, w -1, and
  // becomes 6, Saturday.
  return static_cast<int>(w < 0 ? w + 7 : w);
}

std::string FormatLongDate(int year, int month, int day) {
  CheckDate(year, month, day);
  const TJapaneseNames& names = Names();
  std::string s = std::to_string(year);
  if (year >= 0 && year < 1000) s.insert(0, 4 - s.size(), '0');  // yyyy: four digits at least
  s += "年";
  s += names.months[static_cast<std::size_t>(month - 1)];
  s += std::to_string(day);
  s += "日（";
  s += names.weekdays[static_cast<std::size_t>(WeekdayOf(year, month, day))];
  s += "）";
  return s;
}

std::string FormatLongTime(int hour, int minute, int second) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    throw std::out_of_range("時刻が正しくありません。");
  const TJapaneseNames& names = Names();
  // Hours 0 and 12 both show as 12; 13 shows as 1.
  const int h12 = hour % 12 == 0 ? 12 : hour % 12;
  std::string s = hour < 12 ? names.am : names.pm;
  s += std::to_string(h12);
  s += "時";
  s += TwoDigits(minute);
  s += "分";
  s += std::to_string(second);
  s += "秒";
  return s;
}

std::vector<std::string> CalendarLines(int year, int month, TCalendarMode mode) {
  if (year < 1 || year > 9999) throw std::out_of_range("年が正しくありません。");
  // Throws for a month outside 1..12, so the code below can rely on a valid one.
  const int days = DaysInMonth(year, month);
  const int first = WeekdayOf(year, month, 1);
  std::vector<std::string> lines;
  if (mode == TCalendarMode::Japanese) {
    lines.push_back(std::to_string(year) + "年" + std::to_string(month) + "月");
    lines.emplace_back("日 月 火 水 木 金 土");
  } else {
    lines.push_back(std::to_string(year) + "/" + std::to_string(month));
    lines.emplace_back("Su Mo Tu We Th Fr Sa");
  }
  // Rounds up to whole weeks: April 2004 starts on a Thursday (4) and has 30 days, so (4 + 30 + 6)
  // / 7 gives 5 rows.
  const int rows = (first + days + 6) / 7;
  for (int row = 0; row < rows; ++row) {
    std::string line;
    for (int slot = row * 7; slot < row * 7 + 7; ++slot) {
      // Slots before the 1st give zero or less and are padded to keep the columns aligned; slots
      // past the last day add nothing.
      const int day = slot - first + 1;
      if (day < 1) {
        line += "   ";
      } else if (day <= days) {
        line += TwoDigits(day);
        line += ' ';
      }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace lumora
