/*
 * Parses kanjidic lines into records, keeps them in a map by code point, and lays a record out as
 * display text. Opening reads the whole file once, so later lookups need no file access and do not
 * change the map. Lookups hand out pointers into that map, which stay valid as long as the
 * dictionary object lives. The parser and the text functions are free functions without shared
 * state and can be used without an open dictionary.
 */
#include "core/langtools/kanjidic.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>

#include "core/document/marlfileunit.h"
#include "core/text/trim.h"
#include "core/text/utf8.h"

namespace lumora {

namespace {

bool IsHex(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// The whole field must be a number: "8" gives 8, while "8a", an empty field or an overflowing
// value gives 0, which the facts treat as not given.
int Number(std::string_view s) {
  int v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() ? v : 0;
}

// A reading's first character tells its kind: katakana on, hiragana kun (a
// kun reading may start with "-", as in "-な").
enum class TReadingKind { None, On, Kun };
// Only the first character after an optional "-" is examined, so "つ.ぐ" is kun although it holds a
// dot. Codes such as "S7" start with a Latin letter and give None.
TReadingKind KindOf(std::string_view field) {
  std::size_t i = 0;
  if (field.starts_with("-")) i = 1;
  if (i >= field.size()) return TReadingKind::None;
  const char32_t c = NextCodePoint(field, i);
  if (c >= 0x30A1 && c <= 0x30FA) return TReadingKind::On;
  if (c >= 0x3041 && c <= 0x3096) return TReadingKind::Kun;
  return TReadingKind::None;
}

void JoinTo(std::string& out, const std::vector<std::string>& items, std::string_view sep) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += sep;
    out += items[i];
  }
}

}  // namespace

std::optional<TKanjiFacts> ParseKanjidicLine(std::string_view line) {
  line = TrimBlanks(line);
  if (line.empty() || line.starts_with("#")) return std::nullopt;
  std::size_t i = 0;
  const char32_t cp = NextCodePoint(line, i);
  // The line must start with one character from U+2E80 up, followed directly by a space. This
  // refuses lines that begin with Latin text or with a longer word.
  if (cp < 0x2E80 || i >= line.size() || line[i] != ' ') return std::nullopt;
  TKanjiFacts f;
  f.kanji = std::string(line.substr(0, i));
  f.unicode = cp;
  std::string_view rest = line.substr(i + 1);
  bool names = false;  // after "T1" the readings are name readings; after "T2" a radical's name
  bool radicalName = false;
  bool first = true;
  while (!rest.empty()) {
    rest = TrimBlanks(rest);
    if (rest.empty()) break;
    // Meanings are taken before the split at spaces because they may contain spaces themselves. An
    // unclosed brace ends the parse but keeps the facts gathered so far.
    if (rest.front() == '{') {
      const std::size_t close = rest.find('}');
      if (close == std::string_view::npos) break;
      // For "{Asia}" close is 5, so the four characters from position 1 are taken.
      const std::string_view meaning = TrimBlanks(rest.substr(1, close - 1));
      if (!meaning.empty()) f.meanings.emplace_back(meaning);
      rest.remove_prefix(close + 1);
      continue;
    }
    const std::size_t end = rest.find(' ');
    const std::string_view field = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    // The JIS code is recognised by its place, as the first field outside braces. If that field is
    // not four hex digits, it goes on to be treated like the later ones.
    if (first) {
      first = false;
      if (field.size() == 4 && IsHex(field)) {
        f.jis = field;
        continue;
      }
    }
    if (field == "T1") {
      names = true;
      radicalName = false;
      continue;
    }
    if (field == "T2") {
      // names is left as it is, so a following "T1" is what ends the skipping of readings.
      radicalName = true;
      continue;
    }
    const TReadingKind kind = KindOf(field);
    // Readings are sorted out before the letter codes below; what matches neither kind is dropped
    // without an error.
    if (kind != TReadingKind::None) {
      if (radicalName) continue;
      if (names) f.nanori.emplace_back(field);
      else (kind == TReadingKind::On ? f.on : f.kun).emplace_back(field);
      continue;
    }
    // Only the first S is the stroke count; later ones are common miscounts.
    if (field.size() > 1 && field[0] == 'S' && f.strokes == 0) f.strokes = Number(field.substr(1));
    else if (field.size() > 1 && field[0] == 'G') f.grade = Number(field.substr(1));
  }
  return f;
}

// For "3441" the bytes are 0x34 and 0x41; less 0x20 each they give 20 and 33. Bytes outside
// 0x21..0x7E have no place in the 94 by 94 table and give "".
std::string JisKuten(std::string_view jisHex) {
  if (jisHex.size() != 4 || !IsHex(jisHex)) return {};
  unsigned v = 0;
  std::from_chars(jisHex.data(), jisHex.data() + 4, v, 16);
  const unsigned hi = v >> 8, lo = v & 0xFF;
  if (hi < 0x21 || hi > 0x7E || lo < 0x21 || lo > 0x7E) return {};
  return "区点 " + std::to_string(hi - 0x20) + "-" + std::to_string(lo - 0x20);
}

// A full-width space sets each fact apart, as in the rest of the tab.
constexpr const char* kGap = "\u3000";
constexpr const char* kLineGap = "\r\n\u3000";

// Grades outside the listed values, 7 among them, give "", and the caller then leaves out the
// brackets.
std::string KanjiGradeText(int grade, const TKanjiFactLabels& labels) {
  if (grade >= 1 && grade <= 6) return labels.primary;
  if (grade == 8) return labels.joyo;
  if (grade == 9 || grade == 10) return labels.names;
  return {};
}

// Missing readings, meanings and counts show a dash so that the layout stays the same, while name
// readings and the JIS code are left out entirely when absent.
std::string KanjiFactsText(const TKanjiFacts& f, const TKanjiFactLabels& labels) {
  std::string out = f.kanji;
  out += kGap + labels.on + ": ";
  if (f.on.empty()) out += "—";
  JoinTo(out, f.on, "、");
  out += kGap + labels.kun + ": ";
  if (f.kun.empty()) out += "—";
  JoinTo(out, f.kun, "、");
  if (!f.nanori.empty()) {
    out += kGap + labels.nanori + ": ";
    JoinTo(out, f.nanori, "、");
  }
  out += kLineGap + labels.meanings + ": ";
  if (f.meanings.empty()) out += "—";
  JoinTo(out, f.meanings, "; ");
  out += kLineGap + labels.strokes + " ";
  out += f.strokes ? std::to_string(f.strokes) : "—";
  out += kGap + labels.grade + " ";
  out += f.grade ? std::to_string(f.grade) : "—";
  if (const std::string g = KanjiGradeText(f.grade, labels); !g.empty()) out += "（" + g + "）";
  if (!f.jis.empty()) {
    out += "\r\n　JIS " + f.jis;
    if (const std::string k = JisKuten(f.jis); !k.empty()) out += "（" + k + "）";
  }
  char u[16];
  std::snprintf(u, sizeof u, "U+%04X", static_cast<unsigned>(f.unicode));
  // Without a JIS code the Unicode value has to start the last line itself; otherwise it continues
  // the JIS line.
  out += f.jis.empty() ? "\r\n　Unicode " : "　Unicode ";
  out += u;
  return out;
}

std::unique_ptr<TKanjidic> TKanjidic::Open(const std::string& path, std::string* error) {
  auto fail = [&](std::string text) -> std::unique_ptr<TKanjidic> {
    if (error) *error = std::move(text);
    return nullptr;
  };
  const std::string about = "漢字の情報（音訓・意味・画数・学年・コード）は kanjidic パッケージのファイルから読みます。";
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // A missing file gets the advice to install the package; other errors show the system's text.
    // errno is read straight after stat, before another call can change it.
    if (errno == ENOENT) return fail(path + "\r" + "が見つかりません。" + about + "kanjidic パッケージを入れてください。");
    return fail(path + "\r" + "を開けませんでした。" + SystemErrorText(errno));
  }
  if (!S_ISREG(st.st_mode)) return fail(path + "\r" + "はファイルではありません。" + about);
  if (static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) return fail(path + "\r" + "は kanjidic として大きすぎます。");
  TMarlFileUnit unit;
  try {
    unit.OpenLineReader(path);
  } catch (const TFileError& e) {
    return fail(e.what());
  }
  // The constructor is private, so make_unique cannot be used here.
  auto dic = std::unique_ptr<TKanjidic>(new TKanjidic);
  while (!unit.AtEndOfFile()) {
    auto f = ParseKanjidicLine(unit.ReadLine());
    // try_emplace keeps the first line when a kanji occurs twice.
    if (f) dic->facts_.try_emplace(f->unicode, std::move(*f));
  }
  if (dic->facts_.empty()) return fail(path + "\r" + "は kanjidic の形式ではありません。" + about);
  return dic;
}

// The text must be exactly one character: for "漢字" i stops after the first one, short of the end,
// and the result is null.
const TKanjiFacts* TKanjidic::Find(std::string_view kanji) const {
  std::size_t i = 0;
  if (kanji.empty()) return nullptr;
  const char32_t cp = NextCodePoint(kanji, i);
  if (i != kanji.size()) return nullptr;
  const auto it = facts_.find(cp);
  return it == facts_.end() ? nullptr : &it->second;
}

std::vector<const TKanjiFacts*> TKanjidic::FactsOfText(std::string_view text) const {
  std::vector<const TKanjiFacts*> out;
  std::size_t i = 0;
  while (i < text.size()) {
    // NextCodePoint moves i forward, so skipping an unknown character needs no step of its own.
    const auto it = facts_.find(NextCodePoint(text, i));
    if (it == facts_.end()) continue;
    bool seen = false;
    // Comparing addresses is enough, since a kanji has one record in the map: "日本日" gives the
    // facts of 日 and 本 once each.
    for (const TKanjiFacts* f : out) seen = seen || f == &it->second;
    if (!seen) out.push_back(&it->second);
  }
  return out;
}

}  // namespace lumora
