// The settings reader must take any bytes, and changing keys must change
// nothing else: a written key reads back as written, every other key of the
// sections looked at reads as before, and no change leaves the text alone.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/shell/profilefile.h"
#include "core/text/utf8.h"
#include "replay.h"

std::vector<std::string> FuzzReplayPieces() {
  return {"[s]\n", "[S]", "[A]\n", "[Setting]\n", "[", "]", "k=", "K = ", "key=", "MainWidth=", "=", "\n",
          "\r\n",  "\r",  ";",     "\"",          " ",  "\t", "\xEF\xBB\xBF", "字", std::string("\0", 1), "\x80"};
}

namespace {

using namespace lumora;

const char* const kSections[] = {"s", "S", "A", "Setting", "new one"};
const char* const kKeys[] = {"k", "K", "key", "MainWidth", "x"};

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// What reading gives back for a value written as it is.
std::string AsRead(std::string v) {
  for (char& c : v) {
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  }
  std::string_view t = v;
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  t = TakeCodePoints(t, TProfileText::kReadLimit);
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
  return std::string(t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  // The first bytes choose up to four changes, values are cut from the rest,
  // and the rest is the file.
  const std::size_t count = in.empty() ? 0 : static_cast<unsigned char>(in[0]) % 5;
  std::string_view control = in.substr(0, std::min(in.size(), 1 + 2 * count));
  const std::string_view file = in.substr(control.size());
  control.remove_prefix(control.empty() ? 0 : 1);

  const TProfileText before{std::string(file)};
  std::vector<TProfileChange> changes;
  for (std::size_t i = 0; i + 1 < control.size(); i += 2) {
    const auto a = static_cast<unsigned char>(control[i]), b = static_cast<unsigned char>(control[i + 1]);
    TProfileChange c{kSections[a % 5], kKeys[(a / 5) % 5], std::nullopt};
    if (b % 4 != 0) c.value = std::string(file.substr(b % (file.size() + 1), b / 4));
    changes.push_back(std::move(c));
  }

  const std::string afterText = before.Apply(changes);
  const TProfileText after{afterText};
  if (changes.empty()) {
    std::string same(file);
    if (!same.empty() && same.back() != '\n') same += '\n';
    if (afterText != same) std::abort();
  }
  for (const char* section : kSections) {
    for (const std::string& key : before.Keys(section)) {
      bool changed = false;
      for (const auto& c : changes) changed |= SameName(c.section, section) && SameName(c.key, key);
      if (!changed && before.Read(section, key) != after.Read(section, key)) std::abort();
    }
    for (const char* key : kKeys) {
      const TProfileChange* last = nullptr;
      for (const auto& c : changes) {
        if (SameName(c.section, section) && SameName(c.key, key)) last = &c;
      }
      if (last && last->value && after.Read(section, key) != AsRead(*last->value)) std::abort();
    }
  }
  return 0;
}
