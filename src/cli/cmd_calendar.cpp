// calendar: the month calendar that the editor inserts as text, for the shell.
// Lines end with LF, as other programs in a pipe expect; the editor's own
// insertion ends them with CR LF.
#include <cstdio>

#include "cli/cli.h"
#include "core/commands/datetext.h"

namespace lumora::cli {
namespace {

int RunCalendar(const std::vector<std::string>& args);

const TCliCommand kCalendar{"calendar", "calendar YYYY-MM [--english]", RunCalendar};

// "YYYY-MM" (month with one or two digits) to year and month.
bool ParseYearMonth(const std::string& s, int& year, int& month) {
  const std::size_t dash = s.find('-');
  if (dash == std::string::npos || dash == 0 || dash > 4 || s.size() - dash - 1 < 1 || s.size() - dash - 1 > 2)
    return false;
  year = 0;
  month = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (i == dash) continue;
    if (s[i] < '0' || s[i] > '9') return false;
    int& part = i < dash ? year : month;
    part = part * 10 + (s[i] - '0');
  }
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12;
}

int RunCalendar(const std::vector<std::string>& args) {
  TCalendarMode mode = TCalendarMode::Japanese;
  std::vector<std::string> rest;
  for (const std::string& a : args) {
    if (a == "--english") {
      mode = TCalendarMode::English;
    } else if (a.size() > 1 && a[0] == '-' && (a[1] < '0' || a[1] > '9')) {
      return UsageError(kCalendar, "不明なオプションです: " + a);
    } else {
      rest.push_back(a);
    }
  }
  if (rest.size() != 1) return UsageError(kCalendar);
  int year = 0, month = 0;
  if (!ParseYearMonth(rest[0], year, month))
    return UsageError(kCalendar, "年月は YYYY-MM で指定してください（1-01 から 9999-12）: " + rest[0]);
  std::string out;
  for (const std::string& line : CalendarLines(year, month, mode)) {
    out += line;
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return kExitOk;
}

}  // namespace

void RegisterCalendarCommands(std::vector<TCliCommand>& commands) { commands.push_back(kCalendar); }

}  // namespace lumora::cli
