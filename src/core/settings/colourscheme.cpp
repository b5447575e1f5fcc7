/*
 * Reads and writes the colour-scheme INI text. For reading, TSchemeText indexes the entries once,
 * and the Read functions look up colours and fountain data in it by preset section and key; what
 * is absent leaves the caller's values alone. For writing, SchemeFileText walks the old text line
 * by line, drops the scheme's own keys and puts the fresh PresetLines into each preset's section.
 * Both directions share ParseIniLine and the key builders, so a change to the key format has to be
 * made there to keep them in step.
 */
#include "core/settings/colourscheme.h"

#include <sys/stat.h>

#include <cstdint>
#include <limits>

#include "core/document/marlfileunit.h"
#include "core/shell/marlini.h"
#include "core/shell/profilefile.h"
#include "core/shell/datafiles.h"

namespace lumora {
namespace {

constexpr const char* kSections[kPresetCount] = {"Standard", "Twilight", "Blue"};
constexpr const char* kBasicKeys[kBasicColourCount] = {"BKColor", "Color", "Select", "SelectBK", "URL",
                                                        "Mail",    "EOF",   "RET",    "Underline"};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

// CR is cut only at the back, which lets the TSchemeText constructor split at LF alone and still
// read CR LF text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// One line of an INI text: a section header, an entry, or anything else.
struct TIniLine {
  enum Kind { Other, Section, Entry } kind = Other;
  std::string_view name;  // the section, or the entry's key
  std::string_view value;
};

// The views in the result point into line, which must outlive them. Text after the closing bracket
// is ignored, and a line that opens a bracket without closing it may still count as an entry if it
// has an equals sign. Only the first equals sign splits, so a value may contain more of them.
TIniLine ParseIniLine(std::string_view line) {
  const std::string_view t = Trim(line);
  if (t.size() >= 2 && t.front() == '[') {
    const std::size_t close = t.find(']');
    if (close != std::string_view::npos) return {TIniLine::Section, Trim(t.substr(1, close - 1)), {}};
  }
  if (t.empty() || t.front() == ';') return {};
  const std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return {};
  return {TIniLine::Entry, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

// The zero byte keeps the two parts apart: without it, section "ab" with key "c" and section "a"
// with key "bc" would share one index key.
std::string IndexKey(std::string_view section, std::string_view key) {
  std::string k = Lower(section);
  k.push_back('\0');
  k += Lower(key);
  return k;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string DataKey(std::string_view name, std::size_t line) {
  std::string k(name);
  k += "_d";
  k += std::to_string(line);
  return k;
}

std::string CountKey(std::string_view name) {
  std::string k(name);
  k += "_c";
  return k;
}

// Keys the scheme owns in a preset section: the nine colours and every
// count and data line of the four fountains.
bool IsSchemeKey(std::string_view key) {
  const std::string k = Lower(key);
  for (const char* b : kBasicKeys)
    if (k == Lower(b)) return true;
  for (TFountainKind kind : kFountainKinds) {
    const std::string name = Lower(FountainDataName(kind));
    // The length test leaves room for the underscore and one character after it, and keeps
    // k[name.size()] inside the string.
    if (k.size() < name.size() + 2 || k.compare(0, name.size(), name) != 0 || k[name.size()] != '_') continue;
    const std::string_view rest = std::string_view(k).substr(name.size() + 1);
    if (rest == "c") return true;
    // Any line number counts as owned, however high, so data lines beyond the new count are
    // dropped too. With no digits, or with other characters after the d, the key is not ours and
    // stays in the file.
    if (rest.size() >= 2 && rest[0] == 'd' && rest.find_first_not_of("0123456789", 1) == std::string_view::npos)
      return true;
  }
  return false;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  // The bytes must be taken as unsigned: a negative char shifted right by 4 would index before
  // kDigits.
  for (unsigned char b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

// The lines our keys are written as, for one preset.
std::vector<std::string> PresetLines(const TPresetScheme& p, int preset) {
  std::vector<std::string> lines;
  // Colours are written as signed decimals: clWindow, 0xFF000005, becomes -16777211, which
  // TSchemeText::Colour turns back into the same bits.
  for (int c = 0; c < kBasicColourCount; ++c)
    lines.push_back(std::string(BasicColourKey(static_cast<TBasicColour>(c), preset)) + "=" +
                    std::to_string(p.basic[c]));
  for (TFountainKind kind : kFountainKinds) {
    const std::string hex = Hex(FountainStream(p.Fountain(kind), FountainComponentName(kind)));
    // Rounds up so that a short last line is counted: 130 digits give (130 + 63) / 64 = 3 lines of
    // 64, 64 and 2 digits.
    const std::size_t count = (hex.size() + kHexPerLine - 1) / kHexPerLine;
    const char* name = FountainDataName(kind);
    lines.push_back(CountKey(name) + "=" + std::to_string(count));
    for (std::size_t i = 0; i < count; ++i) lines.push_back(DataKey(name, i) + "=" + hex.substr(i * kHexPerLine, kHexPerLine));
  }
  return lines;
}

}  // namespace

const char* PresetSection(int preset) { return kSections[preset == 1 || preset == 2 ? preset : 0]; }

const char* BasicColourKey(TBasicColour c, int preset) {
  // TSchemeText ignores letter case, so the spelling matters only for the line that is written.
  if (c == bcURL && preset != 1 && preset != 2) return "Url";
  return kBasicKeys[c];
}

TBasicColours InitialBasicColours() {
  TBasicColours b{};
  // The desktop's own colours, so that the standard preset follows a dark theme.
  b[bcBKColor] = clWindow;
  b[bcColor] = clWindowText;
  b[bcSelect] = clHighlightText;
  b[bcSelectBK] = clHighlight;
  b[bcURL] = clBlue;
  b[bcMail] = clBlue;
  b[bcEOF] = clBlue;
  b[bcRET] = clTeal;
  b[bcUnderline] = clTeal;
  return b;
}

// ---- reading ---------------------------------------------------------------------

TSchemeText::TSchemeText(std::string text) : text_(std::move(text)) {
  // The byte order mark has to go before the indexing: the index holds views into text_, and the
  // mark would also hide a section header on the first line.
  if (text_.rfind("\xEF\xBB\xBF", 0) == 0) text_.erase(0, 3);
  std::string section;
  std::size_t i = 0;
  const std::string_view all = text_;
  while (i < all.size()) {
    std::size_t e = all.find('\n', i);
    if (e == std::string_view::npos) e = all.size();
    const TIniLine l = ParseIniLine(all.substr(i, e - i));
    // Counts lines of every kind, since FountainBytes uses the total as the upper limit for a data
    // count.
    ++lines_;
    if (l.kind == TIniLine::Section) {
      section = std::string(l.name);
    } else if (l.kind == TIniLine::Entry) {
      std::string_view v = l.value;
      // Strips one pair of enclosing quotes; the length test keeps a lone quote as it is.
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      index_.try_emplace(IndexKey(section, l.name), v);
    }
    i = e + 1;
  }
}

// An empty text has no entries, so every lookup in it answers nullopt and callers need no separate
// error path.
TSchemeText TSchemeText::Load(const std::string& path) {
  try {
    std::uint64_t size = 0;
    std::string head = ReadFileHead(path, kMaxFileSize + 1, size);
    if (size > kMaxFileSize) return {};
    return TSchemeText(std::move(head));
  } catch (const TFileError&) {
    return {};
  }
}

std::optional<std::string_view> TSchemeText::Value(std::string_view section, std::string_view key) const {
  const auto it = index_.find(IndexKey(section, key));
  if (it == index_.end()) return std::nullopt;
  return it->second;
}

std::optional<TColor> TSchemeText::Colour(std::string_view section, std::string_view key) const {
  const auto v = Value(section, key);
  if (!v) return std::nullopt;
  const auto n = ParseProfileInteger(std::string(*v));
  // The range runs from the lowest signed to the highest unsigned 32-bit value, so that both
  // spellings of a colour pass and the cast below loses no bits.
  if (!n || *n == -1 || *n < std::numeric_limits<std::int32_t>::min() || *n > 0xFFFFFFFFll) return std::nullopt;
  // Values written unsigned (4278190085 for a desktop colour) mean the same bits.
  return static_cast<TColor>(static_cast<std::uint32_t>(*n));
}

std::optional<std::string> TSchemeText::FountainBytes(std::string_view section, std::string_view name) const {
  const auto c = Value(section, CountKey(name));
  if (!c) return std::nullopt;
  const auto n = ParseProfileInteger(std::string(*c));
  if (!n || *n <= 0) return std::nullopt;
  // Each data line is a line of the file: no count beyond that is real.
  const std::size_t count = *n > static_cast<long long>(lines_) ? lines_ : static_cast<std::size_t>(*n);
  std::string hex;
  for (std::size_t i = 0; i < count; ++i) {
    // A missing data line is skipped and the later ones close up behind it, so the bytes come out
    // shorter instead of the read failing here.
    if (const auto part = Value(section, DataKey(name, i))) hex += *part;
  }
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  // Needs two digits for each step, so an odd digit at the end is dropped: "0A1" gives the single
  // byte 0x0A.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    bytes.push_back(hi < 0 || lo < 0 ? '\0' : static_cast<char>(hi << 4 | lo));
  }
  return bytes;
}

TBasicColourReading ReadBasicColours(const TSchemeText& text, int preset) {
  TBasicColourReading r;
  for (int c = 0; c < kBasicColourCount; ++c)
    r[c] = text.Colour(PresetSection(preset), BasicColourKey(static_cast<TBasicColour>(c), preset));
  return r;
}

void ApplyBasicColourReading(const TBasicColourReading& reading, TBasicColours& basic) {
  for (int c = 0; c < kBasicColourCount; ++c)
    if (reading[c]) basic[c] = *reading[c];
}

// f.kind must be set before the call, because it selects the key name under which the data is
// looked up.
TFountainLoad ReadFountainData(const TSchemeText& text, int preset, TFountainData& f) {
  const auto bytes = text.FountainBytes(PresetSection(preset), FountainDataName(f.kind));
  if (!bytes) return TFountainLoad::NoData;
  return LoadFountainStream(*bytes, f) ? TFountainLoad::Loaded : TFountainLoad::Damaged;
}

std::array<TFountainData, 4> ReadSyntaxColours(const TSchemeText& text, int preset,
                                               std::array<TFountainLoad, 4>* status) {
  std::array<TFountainData, 4> out;
  for (int k = 0; k < 4; ++k) {
    // The fresh fountain must be in place before the read: it supplies the kind, and it is what
    // the caller gets when the section has no data.
    out[k] = FreshFountain(kFountainKinds[k]);
    const TFountainLoad s = ReadFountainData(text, preset, out[k]);
    if (status) (*status)[k] = s;
  }
  return out;
}

std::vector<std::string> ReadScheme(const TSchemeText& text, TColourScheme& scheme) {
  std::vector<std::string> damaged;
  for (int p = 0; p < kPresetCount; ++p) {
    ApplyBasicColourReading(ReadBasicColours(text, p), scheme.presets[p].basic);
    for (auto& f : scheme.presets[p].fountains) {
      if (ReadFountainData(text, p, f) == TFountainLoad::Damaged)
        damaged.push_back(std::string(PresetSection(p)) + "/" + FountainDataName(f.kind));
    }
  }
  return damaged;
}

// ---- writing ---------------------------------------------------------------------

std::string SchemeFileText(std::string_view old, const TColourScheme& scheme) {
  if (old.rfind("\xEF\xBB\xBF", 0) == 0) old.remove_prefix(3);
  const std::size_t firstBreak = old.find('\n');
  // The first line break decides for the whole output, so a file with mixed line ends comes out
  // uniform. Text without a break gets LF.
  const std::string eol = firstBreak != std::string_view::npos && firstBreak > 0 && old[firstBreak - 1] == '\r' ? "\r\n" : "\n";

  std::vector<std::string> out;
  bool written[kPresetCount] = {};
  int current = -1;             // the preset whose section we are in, or -1
  std::size_t insertAt = 0;     // where that section's own lines end in out
  // Inserts the preset's lines once. If a section appears twice, the first one receives them,
  // while the old scheme keys are still removed from both.
  auto flush = [&] {
    if (current < 0 || written[current]) return;
    const auto lines = PresetLines(scheme.presets[current], current);
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(insertAt), lines.begin(), lines.end());
    written[current] = true;
  };
  std::size_t i = 0;
  while (i < old.size()) {
    std::size_t e = old.find('\n', i);
    if (e == std::string_view::npos) e = old.size();
    std::string_view raw = old.substr(i, e - i);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    i = e + 1;
    const TIniLine l = ParseIniLine(raw);
    if (l.kind == TIniLine::Section) {
      // The section just finished must be flushed while current and insertAt still describe it;
      // both are set anew for the next header.
      flush();
      current = -1;
      for (int p = 0; p < kPresetCount; ++p)
        if (Lower(l.name) == Lower(kSections[p])) current = p;
      out.emplace_back(raw);
      insertAt = out.size();
      continue;
    }
    if (current >= 0 && l.kind == TIniLine::Entry && IsSchemeKey(l.name)) continue;
    out.emplace_back(raw);
    // Blank lines do not move the insert point, so the gap before the next section stays below our
    // lines. With "[Blue]", "Color=1", "X=2", "" the colour is dropped, insertAt stops at 2, and
    // the new lines land between "X=2" and the blank.
    if (current >= 0 && !Trim(raw).empty()) insertAt = out.size();
  }
  // The last section has no following header to trigger its flush.
  flush();
  for (int p = 0; p < kPresetCount; ++p) {
    if (written[p]) continue;
    // Separates an added section from the text above by one blank line, unless there is one
    // already or the output is empty.
    if (!out.empty() && !Trim(out.back()).empty()) out.emplace_back();
    out.push_back(std::string("[") + kSections[p] + "]");
    const auto lines = PresetLines(scheme.presets[p], p);
    out.insert(out.end(), lines.begin(), lines.end());
  }
  std::string text;
  for (const auto& l : out) {
    text += l;
    text += eol;
  }
  return text;
}

void SaveScheme(const std::string& path, const TColourScheme& scheme) {
  std::string old;
  struct stat st {};
  // The old text is read before anything is written: if reading throws, the file is not replaced
  // and its foreign keys are not lost.
  if (::stat(path.c_str(), &st) == 0) old = ReadWholeFile(path);
  WriteWholeFile(path, SchemeFileText(old, scheme));
}

// ---- where the files are ----------------------------------------------------------

std::string UserSchemePath() { return TMarlIniUnit::UserFolder() + kUserSchemeName; }

std::string FactorySchemePath(const std::string& programDir) { return ShippedFilePath(programDir, kFactorySchemeName); }

std::string ColourSchemePath(const std::string& programDir) {
  const std::string user = UserSchemePath();
  // Only a regular file counts, also through a symbolic link; a directory of that name leads to
  // the factory file.
  return FileExists(user) ? user : FactorySchemePath(programDir);
}

}  // namespace lumora
