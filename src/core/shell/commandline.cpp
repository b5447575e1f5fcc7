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

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  TCommandLine cl;
  long long number = 0;
  bool haveNumber = false;
  // Looking at a character an argument does not have is a malformed command
  // line: the whole of it is then ignored.
  auto fail = [&] {
    TCommandLine bad;
    bad.ok = false;
    return bad;
  };
  for (const std::string& a : args) {
    if (a.empty()) return fail();
    if (a[0] == '/' || a[0] == '-') {
      if (a.size() < 2) return fail();
      if (Upper(a[1]) == 'J') {
        if (a.size() < 3) return fail();
        if (Upper(a[2]) == 'L') {
          if (a.size() < 4) return fail();
          if (a[3] == '=') {
            if (!ParseNumber(a.substr(4), number)) return fail();
            haveNumber = true;
            cl.targetIsFileLine = true;
          }
        } else if (a[2] == '=') {
          if (!ParseNumber(a.substr(3), number)) return fail();
          haveNumber = true;
          cl.targetIsFileLine = false;
        }
        if (Upper(a[2]) == 'E') cl.toEnd = true;
        continue;
      }
    }
    cl.fileName = a;
  }
  if (haveNumber) cl.target = number - 1;
  if (cl.target < 0) cl.target = 0;
  return cl;
}

}  // namespace lumora
