/*
 * Parses single lines of two dictionary text forms, tells from sample lines which form a file has,
 * and stores the user's list of dictionary files as one settings value. Detection simply tries the
 * parsers on each line and counts the successes, so a change to what a parser accepts also changes
 * what is detected. JoinDictionaryList and SplitDictionaryList are the two directions of the
 * stored value and have to agree on separator and quoting.
 */
#include "core/langtools/dictforms.h"

#include "core/langtools/edict.h"
#include "core/shell/profilefile.h"
#include "core/text/textutil.h"
#include "core/text/trim.h"

namespace lumora {

namespace {

constexpr std::string_view kEijiroMark = "■";
constexpr std::string_view kEijiroExample = "■・";

}  // namespace

const char* DictFormName(TDictForm form) {
  switch (form) {
    case TDictForm::Edict: return "EDICT";
    case TDictForm::Eijiro: return "英辞郎テキスト";
    case TDictForm::PdicLine: return "PDIC 1行テキスト";
  }
  return "";
}

std::optional<TDictLine> ParseEijiroLine(std::string_view line) {
  // The example mark begins with the entry mark, so it has to be ruled out separately.
  if (!line.starts_with(kEijiroMark) || line.starts_with(kEijiroExample)) return std::nullopt;
  line.remove_prefix(kEijiroMark.size());
  const std::size_t colon = line.find(" : ");
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view head = TrimBlanks(line.substr(0, colon));
  std::string_view body = line.substr(colon + 3);
  // The part of speech closes the head: "{名-1}" (or in full-width braces).
  std::string_view pos;
  for (const auto& [open, close] : {std::pair<std::string_view, std::string_view>{"{", "}"}, {"｛", "｝"}}) {
    if (!head.ends_with(close)) continue;
    const std::size_t at = head.rfind(open);
    // A brace at the very start leaves nothing before it, so the braced text stays as the
    // headword.
    if (at == std::string_view::npos || at == 0) break;
    pos = head.substr(at);
    head = TrimBlanks(head.substr(0, at));
    break;
  }
  if (head.empty()) return std::nullopt;
  TDictLine out;
  out.headword = head;
  // "■run {動} : 走る■・run fast" gives headword "run", translation "{動} 走る" and one example, "run
  // fast". Without an example mark cut is npos and the whole body is the translation.
  std::size_t cut = body.find(kEijiroExample);
  std::string_view translation = TrimBlanks(body.substr(0, cut));
  if (!pos.empty()) {
    out.translation = pos;
    if (!translation.empty()) out.translation += ' ';
  }
  out.translation += translation;
  while (cut != std::string_view::npos) {
    // Dropping the text through the mark makes the next find relative to the shortened body.
    body.remove_prefix(cut + kEijiroExample.size());
    cut = body.find(kEijiroExample);
    const std::string_view example = TrimBlanks(body.substr(0, cut));
    if (!example.empty()) out.examples.emplace_back(example);
  }
  if (out.translation.empty() && out.examples.empty()) return std::nullopt;
  return out;
}

std::optional<TDictLine> ParsePdicLine(std::string_view line) {
  const std::size_t sep = line.find(" /// ");
  if (sep == std::string_view::npos) return std::nullopt;
  const std::string_view head = TrimBlanks(line.substr(0, sep));
  const std::string_view body = TrimBlanks(line.substr(sep + 5));
  if (head.empty() || body.empty()) return std::nullopt;
  return TDictLine{std::string(head), std::string(body), {}};
}

std::optional<TDictForm> DetectDictForm(const std::vector<std::string_view>& firstLines) {
  int edict = 0, eijiro = 0, pdic = 0;
  for (std::string_view line : firstLines) {
    if (TrimBlanks(line).empty()) continue;
    // A line counts for one form at most, the first parser that accepts it.
    if (ParseEijiroLine(line)) ++eijiro;
    else if (ParsePdicLine(line)) ++pdic;
    else if (ParseEdictLine(line)) ++edict;
  }
  if (edict == 0 && eijiro == 0 && pdic == 0) return std::nullopt;
  // Ties go to EIJIRO, then to PDIC: two PDIC and two EDICT lines give PdicLine.
  if (eijiro >= pdic && eijiro >= edict) return TDictForm::Eijiro;
  if (pdic >= edict) return TDictForm::PdicLine;
  return TDictForm::Edict;
}

std::string JoinDictionaryList(const std::vector<std::string>& paths) {
  std::string out;
  for (const std::string& p : paths) {
    if (p.empty()) continue;
    if (!out.empty()) out += ';';
    bool quote = false;
    // The cast keeps UTF-8 bytes from turning negative where char is signed, which would quote any
    // non-ASCII path.
    for (char c : p) quote = quote || c == ';' || c == '"' || static_cast<unsigned char>(c) <= 0x20;
    if (!quote) {
      out += p;
      continue;
    }
    out += '"';
    for (char c : p) {
      // A quote inside a quoted path is doubled: a;b"c is stored as "a;b""c".
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

std::vector<std::string> SplitDictionaryList(std::string_view value) {
  std::vector<std::string> out;
  if (TrimBlanks(value).empty()) return out;
  for (std::string& p : SplitCommaList(value, ';')) {
    if (!p.empty()) out.push_back(std::move(p));
  }
  return out;
}

std::vector<std::string> ReadDictionaryList(const std::string& settingsFile) {
  return SplitDictionaryList(TProfileFile(settingsFile).ReadString("Setting", "DictionaryFiles", ""));
}

void WriteDictionaryList(const std::string& settingsFile, const std::vector<std::string>& paths) {
  TProfileFile(settingsFile).WriteString("Setting", "DictionaryFiles", JoinDictionaryList(paths));
}

}  // namespace lumora
