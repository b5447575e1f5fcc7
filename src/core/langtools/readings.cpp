/*
 * Converts in both directions between written words and kana. One class asks MeCab for several
 * analyses of a text and joins the readings of their words; the other loads an SKK dictionary and
 * looks up what a reading can be written as. Both work in hiragana, so katakana is converted on
 * the way out of MeCab and on the way into the SKK lookup. The MeCab side makes its working
 * objects per call under a lock, while the SKK side is a sorted list of views into one decoded
 * text, searched without changing it.
 */
#include "core/langtools/readings.h"

#include <mecab.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/document/codec.h"
#include "core/document/marlfileunit.h"
#include "core/text/trim.h"
#include "core/text/utf8.h"

namespace lumora {

namespace {

constexpr const char* kIpadicUtf8 = "/var/lib/mecab/dic/ipadic-utf8";
// Analyses whose cost lies further above the best one than this are guesses
// no reader would make (勉強 as the names ツトム + キョウ).
constexpr long kReadingCostMargin = 10000;
// Limits the analyses looked at, not the readings returned: many analyses give the same kana or
// cost too much, and the loop must still end.
constexpr int kMaxAnalyses = 24;
constexpr std::size_t kMaxReadingBytes = 256;

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The letter with which SKK writes the consonant of an okurigana's first kana
// ("た|べる" is looked up as "たb").
char OkuriLetter(char32_t c) {
  if (c < 0x3041 || c > 0x3094) return 0;
  // One letter per code point from ぁ (U+3041) to ゔ (U+3094).
  static constexpr char kRow[] =
      "aaiiuueeookgkgkgkgkgszszszszsztdtdttdtdtdnnnnnhbphbphbphbphbpmmmmmyyyyyyrrrrrwwiewnv";
  // Ties the table's length to the range tested above, 84 code points, so that the index below
  // cannot run past it. べ (U+3079) has index 56, which is "b".
  static_assert(sizeof kRow - 1 == 0x3094 - 0x3041 + 1);
  return kRow[c - 0x3041];
}

// A candidate as SKK writes it: without its ";note"; a (concat "...") with
// octal escapes decoded; other Lisp forms give "".
std::string CandidateText(std::string_view c) {
  // The note is cut off before escapes are decoded, so a semicolon written as \073 inside a concat
  // form survives as part of the word.
  if (const std::size_t semi = c.find(';'); semi != std::string_view::npos) c = c.substr(0, semi);
  if (c.empty() || c.front() != '(') return std::string(c);
  constexpr std::string_view kConcat = "(concat \"";
  if (!c.starts_with(kConcat) || !c.ends_with("\")")) return {};
  const std::string_view body = c.substr(kConcat.size(), c.size() - kConcat.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < body.size(); ++i) {
    // A bare quote means the form holds more than one string, which is not handled, so the
    // candidate is given up.
    if (body[i] == '"') return {};
    if (body[i] == '\\' && i + 1 < body.size() && body[i + 1] >= '0' && body[i + 1] <= '7') {
      int v = 0;
      std::size_t digits = 0;
      // Reads up to three octal digits: "\057" runs through 0, 5 and 47, which is "/", a character
      // that could not stand unescaped in a list separated by slashes.
      while (digits < 3 && i + 1 + digits < body.size() && body[i + 1 + digits] >= '0' && body[i + 1 + digits] <= '7')
        v = v * 8 + (body[i + 1 + digits++] - '0');
      // A byte from 0x80 up would be a fragment of a multi-byte character, not a character of its
      // own.
      if (v >= 0x80) return {};
      out.push_back(static_cast<char>(v));
      // Skips the digits only; the loop's own step accounts for the backslash.
      i += digits;
    } else {
      out.push_back(body[i]);
    }
  }
  return out;
}

}  // namespace

std::string KatakanaToHiragana(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t c = NextCodePoint(text, i);
    // The two kana blocks lie 0x60 apart over this range, so カ (U+30AB) becomes か (U+304B). Other
    // characters, the long vowel mark ー included, are copied unchanged.
    if (c >= 0x30A1 && c <= 0x30F6) c -= 0x60;
    AppendUtf8(out, c);
  }
  return out;
}

struct TKanjiReader::TImpl {
  MeCab::Model* model = nullptr;
  // Frees the model on each way out, also when Open refuses a dictionary after the model was made.
  ~TImpl() { delete model; }
};

TKanjiReader::TKanjiReader(std::unique_ptr<TImpl> impl) : impl_(std::move(impl)) {}
TKanjiReader::~TKanjiReader() = default;

std::unique_ptr<TKanjiReader> TKanjiReader::Open(std::string* error, const std::string& dictDir) {
  // A folder given by the caller comes first, then the UTF-8 ipadic if it is installed. With
  // neither, no -d is passed and MeCab uses its own configured dictionary.
  const std::string dir = !dictDir.empty() ? dictDir : IsFolder(kIpadicUtf8) ? kIpadicUtf8 : "";
  const std::string args = dir.empty() ? "" : "-d " + dir;
  auto impl = std::make_unique<TImpl>();
  impl->model = MeCab::createModel(args.c_str());
  auto refuse = [&](const std::string& why) -> std::unique_ptr<TKanjiReader> {
    if (error) *error = why;
    return nullptr;
  };
  if (!impl->model) return refuse("MeCab の辞書を開けません。mecab-ipadic-utf8 を入れてください。");
  const MeCab::DictionaryInfo* info = impl->model->dictionary_info();
  std::string charset = info && info->charset ? info->charset : "";
  std::transform(charset.begin(), charset.end(), charset.begin(), [](unsigned char c) { return std::tolower(c); });
  // Text goes in and features come out in the dictionary's encoding, and the rest of the code
  // treats both as UTF-8. Lower-casing beforehand lets "UTF-8" and "utf8" both pass.
  if (charset != "utf-8" && charset != "utf8")
    return refuse("MeCab の辞書が UTF-8 ではありません。mecab-ipadic-utf8 を入れてください。");
  return std::unique_ptr<TKanjiReader>(new TKanjiReader(std::move(impl)));
}

std::vector<std::string> TKanjiReader::Readings(std::string_view text) {
  std::vector<std::string> out;
  // Shortened at the start of a character, because a cut inside one would make the UTF-8 check
  // below refuse the whole text.
  if (text.size() > kMaxTextBytes) text = text.substr(0, PrevCodePointStart(text, kMaxTextBytes + 1));
  if (text.empty() || !IsValidUtf8(text)) return out;
  std::lock_guard lock(mutex_);
  std::unique_ptr<MeCab::Tagger> tagger(impl_->model->createTagger());
  std::unique_ptr<MeCab::Lattice> lattice(impl_->model->createLattice());
  if (!tagger || !lattice) return out;
  // The lattice works on this buffer, so the copy must be null-terminated and outlive the reading
  // of the nodes, whose surfaces point into it.
  const std::string sentence(text);
  // Without the n-best request there would be no further analyses for next() to step to.
  lattice->set_request_type(MECAB_NBEST);
  lattice->set_sentence(sentence.c_str());
  if (!tagger->parse(lattice.get())) return out;
  long best = LONG_MAX;
  for (int k = 0; k < kMaxAnalyses && out.size() < kMaxReadings; ++k) {
    std::string reading;
    long cost = 0;
    // The cost is summed anew for each analysis: the word costs plus, for each node, the cost of
    // the link that leads to its predecessor in this analysis.
    for (const MeCab::Node* n = lattice->bos_node()->next; n; n = n->next) {
      cost += n->wcost;
      for (const MeCab::Path* p = n->lpath; p; p = p->lnext) {
        if (p->lnode == n->prev) {
          cost += p->cost;
          break;
        }
      }
      // Tested after the costs are added, so that the link into the end node still counts although
      // that node has no reading.
      if (n->stat != MECAB_NOR_NODE && n->stat != MECAB_UNK_NODE) continue;
      // IPA features: part of speech (4), conjugation (2), base form, reading, pronunciation.
      const std::string_view feature = n->feature ? n->feature : "";
      std::size_t field = 0, start = 0;
      std::string_view yomi;
      for (std::size_t i = 0; i <= feature.size(); ++i) {
        if (i == feature.size() || feature[i] == ',') {
          // Index 7 is the reading: in "動詞,自立,*,*,一段,基本形,食べる,タベル,タベル" it is the first タベル. Running
          // i up to the size closes a reading that is the last field.
          if (field++ == 7) yomi = feature.substr(start, i - start);
          start = i + 1;
        }
      }
      // Unknown words have no reading among their features, so their written form stands in for
      // it.
      if (yomi.empty() || yomi == "*") yomi = std::string_view(n->surface, n->length);
      reading += yomi;
    }
    // Updated before the comparison, so the margin is never added to LONG_MAX. With a best cost of
    // 5000, analyses up to 15000 are kept.
    best = std::min(best, cost);
    if (cost <= best + kReadingCostMargin) {
      std::string h = KatakanaToHiragana(reading);
      // Different divisions into words often give the same kana, so duplicates are dropped after
      // the conversion.
      if (std::find(out.begin(), out.end(), h) == out.end()) out.push_back(std::move(h));
    }
    if (!lattice->next()) break;
  }
  return out;
}

std::unique_ptr<TSkkDictionary> TSkkDictionary::Open(const std::string& path, std::string* error) {
  std::string bytes;
  try {
    std::uint64_t size = 0;
    bytes = ReadFileHead(path, kMaxFileBytes + 1, size);
    if (size > kMaxFileBytes) {
      if (error) *error = path + "\r" + "は辞書として大きすぎます。";
      return nullptr;
    }
  } catch (const TFileError& e) {
    if (error) *error = e.what();
    return nullptr;
  }
  auto dict = std::unique_ptr<TSkkDictionary>(new TSkkDictionary);
  dict->text_ = DecodeBytes(bytes, TCodeKind::Euc);
  // Keys and candidates are views into text_, so that string must not be changed once lines have
  // been stored.
  const std::string_view all = dict->text_;
  std::size_t pos = 0;
  while (pos < all.size()) {
    std::size_t end = all.find('\n', pos);
    if (end == std::string_view::npos) end = all.size();
    std::string_view line = all.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == ';') continue;
    const std::size_t space = line.find(" /");
    if (space == std::string_view::npos || space == 0) continue;
    // The candidates keep their leading "/", which gives Collect an empty first piece that it
    // skips.
    dict->lines_.push_back({line.substr(0, space), line.substr(space + 1)});
  }
  // Collect's binary search needs the lines sorted by key. A stable sort keeps lines with equal
  // keys in file order, and with it the order of their candidates.
  std::stable_sort(dict->lines_.begin(), dict->lines_.end(),
                   [](const TLine& a, const TLine& b) { return a.key < b.key; });
  if (dict->lines_.empty()) {
    if (error) *error = path + "\r" + "は SKK 形式の辞書ではありません。";
    return nullptr;
  }
  return dict;
}

// Appends tail to each candidate found under exactly this key. out is shared between calls, so the
// duplicate test and the limit cover earlier lookups too.
void TSkkDictionary::Collect(std::string_view key, std::string_view tail, std::vector<std::string>& out) const {
  auto it = std::lower_bound(lines_.begin(), lines_.end(), key,
                             [](const TLine& l, std::string_view k) { return l.key < k; });
  for (; it != lines_.end() && it->key == key; ++it) {
    std::string_view rest = it->candidates;
    int depth = 0;  // inside a [okurigana/.../] group, which repeats candidates
    std::size_t start = 0;
    for (std::size_t i = 0; i <= rest.size(); ++i) {
      if (i < rest.size() && rest[i] != '/') continue;
      // "/書/[く/書/]/" splits into "", "書", "[く", "書", "]" and "". The first 書 is taken, and the
      // second is skipped because depth is 1 there.
      std::string_view c = rest.substr(start, i - start);
      start = i + 1;
      if (c.starts_with("[")) {
        ++depth;
        continue;
      }
      if (c == "]") {
        // Held at 0 so that a stray "]" cannot cancel the opening of a later group.
        depth = std::max(0, depth - 1);
        continue;
      }
      if (depth > 0 || c.empty()) continue;
      std::string text = CandidateText(c);
      if (text.empty() || !IsValidUtf8(text)) continue;
      text += tail;
      if (std::find(out.begin(), out.end(), text) == out.end()) out.push_back(std::move(text));
      if (out.size() >= kMaxCandidates) return;
    }
  }
}

std::vector<std::string> TSkkDictionary::Candidates(std::string_view reading) const {
  std::vector<std::string> out;
  const std::string_view r = TrimBlanks(reading);
  if (r.empty() || r.size() > kMaxReadingBytes) return out;
  const std::string key = KatakanaToHiragana(r);
  // The whole reading is looked up first, so plain words come before those made of a stem and
  // okurigana.
  Collect(key, {}, out);
  // Okurigana: a stem of hiragana followed by the consonant of the first kana after it.
  for (std::size_t cut = PrevCodePointStart(key, key.size()); cut > 0 && out.size() < kMaxCandidates;
       cut = PrevCodePointStart(key, cut)) {
    // Cuts run from the longest stem to the shortest. For たべる they give "たべr" with tail る, then
    // "たb" with tail べる, where 食 becomes 食べる.
    std::size_t i = cut;
    const char letter = OkuriLetter(NextCodePoint(key, i));
    if (letter == 0) continue;
    // A one-character stem matches almost anything (かんじ as 兼+んじ, にほん
    // as 似+ほん): take it with a single kana after it (書く), or when the
    // reading has no other word at all (食べる).
    if (PrevCodePointStart(key, cut) == 0 && i != key.size() && !out.empty()) continue;
    Collect(key.substr(0, cut) + letter, std::string_view(key).substr(cut), out);
  }
  return out;
}

}  // namespace lumora
