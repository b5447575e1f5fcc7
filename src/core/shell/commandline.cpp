#include "core/shell/commandline.h"

#include <charconv>

namespace lumora {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool ParseNumber(const std::string& text, long long& value) {
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = first + text.size();
  if (*first == '+') ++first;
  const auto r = std::from_chars(first, last, value);
  return r.ec == std::errc() && r.ptr == last;
}

// "/J", "/J=…", "/JL", "/JL=…" or "/JE" ("-" for "/", any case). The number
// after "=" is checked later, so that "/J=abc" stays a malformed option rather
// than becoming a file name.
bool IsJumpShape(const std::string& a) {
  if (a.size() < 2 || (a[0] != '/' && a[0] != '-') || Upper(a[1]) != 'J') return false;
  const std::string rest = a.substr(2);
  if (rest.empty() || rest[0] == '=') return true;
  if (Upper(rest[0]) == 'L') return rest.size() == 1 || rest[1] == '=';
  return rest.size() == 1 && Upper(rest[0]) == 'E';
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& args, const TFileExists& exists) {
  TCommandLine cl;
  long long number = 0;
  bool haveNumber = false;
  // A jump option without the part its shape promises is a malformed command
  // line: the whole of it is then ignored.
  auto fail = [] {
    TCommandLine bad;
    bad.ok = false;
    return bad;
  };
  for (const std::string& a : args) {
    if (a.empty() || a == "/" || a == "-") return fail();
    if (!IsJumpShape(a) || (exists && exists(a))) {
      cl.fileName = a;
      continue;
    }
    const char third = a.size() > 2 ? Upper(a[2]) : '\0';
    if (third == 'E') {
      cl.toEnd = true;
    } else if (third == 'L') {
      if (a.size() < 4 || !ParseNumber(a.substr(4), number)) return fail();
      haveNumber = true;
      cl.targetIsFileLine = true;
    } else if (third == '=') {
      if (!ParseNumber(a.substr(3), number)) return fail();
      haveNumber = true;
      cl.targetIsFileLine = false;
    } else {
      return fail();  // "/J" alone
    }
  }
  if (haveNumber) cl.target = number - 1;
  if (cl.target < 0) cl.target = 0;
  return cl;
}

}  // namespace lumora
