#include "core/shell/profilefile.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <sstream>

#include "core/document/marlfileunit.h"
#include "core/text/utf8.h"

namespace lumora {
namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t k = text.find('\n', i);
    if (k == std::string_view::npos) k = text.size();
    lines.push_back(text.substr(i, k - i));
    i = k + 1;
  }
  return lines;
}

// "[name]" gives name; anything else nullopt.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

bool KeyValue(std::string_view line, std::string_view& key, std::string_view& value) {
  const std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';') return false;
  const std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  key = Trim(t.substr(0, eq));
  value = Trim(t.substr(eq + 1));
  return true;
}

std::string Apply(std::string_view text, const std::string& section, const std::string& key,
                  const std::optional<std::string>& value) {
  std::vector<std::string_view> lines = Lines(text);
  std::vector<std::string> out;
  out.reserve(lines.size() + 2);
  bool inSection = false, sectionSeen = false, done = false;
  std::size_t sectionEnd = 0;  // index in out after the last line of the section
  for (std::string_view line : lines) {
    if (const auto name = SectionName(line)) {
      inSection = !done && EqualNoCase(*name, section);
      if (inSection) sectionSeen = true;
      out.emplace_back(line);
      if (inSection) sectionEnd = out.size();
      continue;
    }
    std::string_view k, v;
    if (inSection && !done && KeyValue(line, k, v) && EqualNoCase(k, key)) {
      done = true;
      if (value) out.push_back(key + "=" + *value);
      sectionEnd = out.size();
      continue;
    }
    out.emplace_back(line);
    if (inSection && !Trim(line).empty()) sectionEnd = out.size();
  }
  if (!done && value) {
    if (sectionSeen) {
      out.insert(out.begin() + static_cast<std::ptrdiff_t>(sectionEnd), key + "=" + *value);
    } else {
      if (!out.empty() && !Trim(out.back()).empty()) out.emplace_back();
      out.push_back("[" + section + "]");
      out.push_back(key + "=" + *value);
    }
  }
  std::string result;
  for (const auto& l : out) {
    result += l;
    result += '\n';
  }
  return result;
}

}  // namespace

std::optional<long long> ParseProfileInteger(const std::string& text) {
  std::string_view s = Trim(text);
  if (s.empty()) return std::nullopt;
  long long v = 0;
  int base = 10;
  bool negative = false;
  if (s.front() == '-' || s.front() == '+') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return std::nullopt;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return negative ? -v : v;
}

bool TProfileFile::Exists() const {
  struct stat st {};
  return ::stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string TProfileFile::Load() const {
  std::ifstream in(path_, std::ios::binary);
  if (!in) return {};
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  return text;
}

std::optional<std::string> TProfileFile::Lookup(const std::string& text, const std::string& section,
                                                const std::string& key) {
  bool inSection = false;
  for (std::string_view line : Lines(text)) {
    if (const auto name = SectionName(line)) {
      inSection = EqualNoCase(*name, section);
      continue;
    }
    std::string_view k, v;
    if (inSection && KeyValue(line, k, v) && EqualNoCase(k, key)) {
      v = TakeCodePoints(v, kReadLimit);
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      return std::string(v);
    }
  }
  return std::nullopt;
}

std::optional<std::string> TProfileFile::Read(const std::string& section, const std::string& key) const {
  return Lookup(Load(), section, key);
}

std::string TProfileFile::ReadString(const std::string& section, const std::string& key,
                                     const std::string& def) const {
  auto v = Read(section, key);
  return v ? *v : def;
}

long long TProfileFile::ReadInteger(const std::string& section, const std::string& key, long long def) const {
  const auto v = Read(section, key);
  if (!v) return def;
  const auto n = ParseProfileInteger(*v);
  return n ? *n : def;
}

bool TProfileFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::vector<std::string> TProfileFile::ReadKeys(const std::string& section) const {
  std::vector<std::string> keys;
  bool inSection = false;
  const std::string text = Load();
  for (std::string_view line : Lines(text)) {
    if (const auto name = SectionName(line)) {
      inSection = EqualNoCase(*name, section);
      continue;
    }
    std::string_view k, v;
    if (inSection && KeyValue(line, k, v)) keys.emplace_back(k);
  }
  return keys;
}

void TProfileFile::TBatch::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  // A value is one line of the file: line breaks inside it would split it.
  std::string v;
  for (char c : value) v.push_back(c == '\r' || c == '\n' ? ' ' : c);
  ops_.push_back({section, key, std::move(v)});
}
void TProfileFile::TBatch::WriteInteger(const std::string& section, const std::string& key, long long value) {
  ops_.push_back({section, key, std::to_string(value)});
}
void TProfileFile::TBatch::WriteBool(const std::string& section, const std::string& key, bool value) {
  ops_.push_back({section, key, std::string(value ? "1" : "0")});
}
void TProfileFile::TBatch::DeleteKey(const std::string& section, const std::string& key) {
  ops_.push_back({section, key, std::nullopt});
}

void TProfileFile::Write(const TBatch& batch) {
  std::string text = Load();
  for (const auto& op : batch.ops_) text = Apply(text, op.section, op.key, op.value);
  WriteWholeFile(path_, text);
}

void TProfileFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  TBatch b;
  b.WriteString(section, key, value);
  Write(b);
}
void TProfileFile::WriteInteger(const std::string& section, const std::string& key, long long value) {
  TBatch b;
  b.WriteInteger(section, key, value);
  Write(b);
}
void TProfileFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  TBatch b;
  b.WriteBool(section, key, value);
  Write(b);
}
void TProfileFile::DeleteKey(const std::string& section, const std::string& key) {
  TBatch b;
  b.DeleteKey(section, key);
  Write(b);
}

}  // namespace lumora
