#include "core/analysis/wordbreak.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <unordered_map>

#include "core/analysis/collation.h"
#include "core/text/cp932.h"
#include "core/text/parallel.h"
#include "core/text/textutil.h"
#include "core/text/utf8.h"

namespace lumora {
namespace {

// The sixteen classes packed into 0..15 so that the transition tables are bit
// masks. Order matters only for kFirstSymbol: letters come first.
constexpr std::array<int, 16> kClassCodes{ccLower,  ccUpper,     ccKatakana, ccHiragana, ccKanji,  ccLongMark,
                                          ccDigit,  ccEnd,       ccSpace,    ccSymbol,   ccHyphen, ccMiddleDot,
                                          ccComma,  ccColon,     ccApostrophe, ccPeriod};
enum : int {
  kLower, kUpper, kKatakana, kHiragana, kKanji, kLongMark, kDigit,
  kEnd, kSpace, kSymbol, kHyphen, kMiddleDot, kComma, kColon, kApostrophe, kPeriod,
};
constexpr int kFirstSymbol = kEnd;

constexpr int Compact(int code) {
  for (int k = 0; k < 16; ++k)
    if (kClassCodes[k] == code) return k;
  return kSymbol;
}

constexpr std::uint16_t Bits(std::initializer_list<int> classes) {
  std::uint16_t m = 0;
  for (int c : classes) m = static_cast<std::uint16_t>(m | (1u << Compact(c)));
  return m;
}

// Next-token classes that extend a word run, by the class of its last token.
constexpr std::array<std::uint16_t, 16> kWordNext = [] {
  std::array<std::uint16_t, 16> t{};
  t[kLower] = Bits({106, 107});
  t[kUpper] = Bits({4, 106, 107});
  t[kKatakana] = Bits({8, 9, 10, 11, 12, 106});
  t[kHiragana] = Bits({9, 11, 106});
  t[kKanji] = Bits({8, 9, 10, 12, 106});
  t[kLongMark] = Bits({3, 4, 8, 10, 11, 12, 106});
  t[kDigit] = Bits({3, 4, 8, 10, 12, 106});
  t[kHyphen] = Bits({3, 4, 8, 9, 10, 12, 106});
  t[kMiddleDot] = Bits({3, 4, 8, 9, 10, 11, 12, 106});
  return t;
}();

// The same for a proper-noun run.
constexpr std::array<std::uint16_t, 16> kProperNext = [] {
  std::array<std::uint16_t, 16> t{};
  t[kLower] = Bits({106, 107, 115});
  t[kUpper] = Bits({4, 8, 10, 12, 102, 106, 107, 115});
  t[kKatakana] = Bits({8, 10, 11, 12, 102, 106, 107});
  t[kHiragana] = Bits({9, 11, 106, 107});
  t[kKanji] = Bits({8, 10, 12, 102, 106});
  t[kLongMark] = Bits({3, 4, 8, 10, 11, 12, 106});
  t[kDigit] = Bits({3, 4, 8, 10, 12, 106, 114});
  t[kSpace] = Bits({4, 8, 12});
  t[kHyphen] = Bits({3, 4, 8, 9, 10, 12, 106});
  t[kMiddleDot] = Bits({3, 4, 8, 9, 10, 11, 12, 106, 107});
  t[kColon] = Bits({12});
  t[kApostrophe] = Bits({3, 4});
  return t;
}();

constexpr std::uint16_t kProperStart = Bits({4, 8, 10, 12});

// Token table: a character of a class other than the token's own that joins
// the token, and the token's class afterwards (-1: it does not join).
constexpr int TokenAfter(int cls, int next) {
  switch (cls) {
    case kLower:
      if (next == kUpper || next == kApostrophe) return kUpper;
      if (next == kHyphen) return kLower;
      return -1;
    case kUpper:
      return (next == kLower || next == kHyphen || next == kApostrophe || next == kPeriod) ? kUpper : -1;
    case kKatakana:
      return next == kLongMark ? kKatakana : -1;
    case kHiragana:
      return next == kLongMark ? kHiragana : -1;
    case kLongMark:
      return (next == kKatakana || next == kHiragana) ? next : -1;
    case kDigit:
      return next == kComma ? kDigit : -1;
    default:
      return -1;
  }
}

constexpr std::array<std::array<std::int8_t, 16>, 16> kTokenAfter = [] {
  std::array<std::array<std::int8_t, 16>, 16> t{};
  for (int a = 0; a < 16; ++a)
    for (int b = 0; b < 16; ++b) t[a][b] = static_cast<std::int8_t>(a == b && a < kFirstSymbol ? a : TokenAfter(a, b));
  return t;
}();

// Class and code page 932 width of every BMP code point, packed: bits 0-3 the
// compact class, bit 4 set for width 2. Built once; the segmenter reads one
// byte per character.
struct TCharTable {
  std::array<std::uint8_t, 0x10000> info{};
  TCharTable() {
    for (char32_t c = 0; c < 0x10000; ++c) {
      const int cls = Compact(CharClassOf(c));
      info[c] = static_cast<std::uint8_t>(cls | (Cp932Width(c) == 2 ? 0x10 : 0));
    }
  }
};

const TCharTable& CharTable() {
  static const TCharTable table;
  return table;
}

struct TCharInfo {
  int cls;
  std::uint32_t len;
  std::uint32_t width;
};

[[gnu::always_inline]] inline TCharInfo CharAt(const TCharTable& t, std::string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return {t.info[b] & 0x0F, 1, 1};
  // Kana and kanji are three bytes; decode them here rather than through the
  // general decoder, which the segmenter would otherwise spend most time in.
  if ((b & 0xF0) == 0xE0 && i + 2 < s.size()) {
    const char32_t c = (b & 0x0Fu) << 12 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6 |
                       (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
    const std::uint8_t v = t.info[c];
    return {v & 0x0F, 3, (v & 0x10) ? 2u : 1u};
  }
  std::size_t j = i;
  const char32_t c = NextCodePoint(s, j);
  const auto len = static_cast<std::uint32_t>(j - i);
  if (c < 0x10000) {
    const std::uint8_t v = t.info[c];
    return {v & 0x0F, len, (v & 0x10) ? 2u : 1u};
  }
  return {Compact(CharClassOf(c)), len, static_cast<std::uint32_t>(Cp932Width(c))};
}

struct TRawToken {
  int cls;  // compact
  std::uint32_t len;
  std::uint32_t width;
  bool more;
};

// The range ends where its code page 932 byte budget runs out: a character
// that would cross the end is left out (it could only be read as a symbol,
// which ends any run the same way the end does).
[[gnu::always_inline]] inline TRawToken ReadRawToken(const TCharTable& t, std::string_view s, std::size_t pos,
                                                     std::int64_t budget) {
  if (pos >= s.size() || budget <= 0) return {kEnd, 0, 0, false};
  const TCharInfo first = CharAt(t, s, pos);
  if (first.width > budget) return {kEnd, 0, 0, false};
  if (first.cls >= kFirstSymbol) return {first.cls, first.len, first.width, true};
  int cls = first.cls;
  std::size_t p = pos + first.len;
  std::uint32_t width = first.width;
  budget -= first.width;
  bool more = true;
  for (;;) {
    if (p >= s.size() || budget <= 0) {
      more = false;
      break;
    }
    const TCharInfo next = CharAt(t, s, p);
    if (next.width > budget) {
      more = false;
      break;
    }
    const int after = kTokenAfter[cls][next.cls];
    if (after < 0) break;
    cls = after;
    p += next.len;
    width += next.width;
    budget -= next.width;
  }
  return {cls, static_cast<std::uint32_t>(p - pos), width, more};
}

inline bool IsLetter(int compact) { return compact < kFirstSymbol; }

// Entries per thread below which grouping them stays on one thread.
constexpr std::size_t kGroupsPerSlice = 65536;

// Texts from this size are segmented in slices side by side.
constexpr std::size_t kParallelText = std::size_t{1} << 20;

// The segmentation loop from UTF-8 offset p (pcp code page 932 bytes before
// it) to the end of s or of the budget last. check(p, pcp) runs before each
// token is taken and stops the loop when it returns true (the open runs are
// dropped); the result says whether it did. endCp is where the loop ended.
template <class Check, class EmitWord, class EmitProper>
bool Segment(const TCharTable& table, std::string_view s, std::size_t p, std::int64_t pcp, std::int64_t last,
             Check&& check, EmitWord&& emitWord, EmitProper&& emitProper, std::int64_t& endCp) {
  int prev = kEnd;
  bool wordOpen = false, properOpen = false;
  std::uint32_t wStart = 0, wLen = 0, pStart = 0, pLen = 0;
  std::int32_t wPos = 0, pPos = 0;
  for (;;) {
    const TRawToken tk = ReadRawToken(table, s, p, last - pcp);
    if (check(p, pcp)) {
      endCp = pcp;
      return true;
    }
    const int t = tk.cls;
    const auto at = static_cast<std::uint32_t>(p);
    const auto atPos = static_cast<std::int32_t>(pcp + 1);

    if (wordOpen && ((kWordNext[static_cast<std::size_t>(prev)] >> t) & 1u)) {
      wLen += tk.len;
    } else {
      if (wordOpen) {
        if (IsLetter(prev)) emitWord(TBreakWord{wStart, wLen, wPos});
        wordOpen = false;
      }
      if (IsLetter(t)) {
        wordOpen = true;
        wStart = at;
        wLen = tk.len;
        wPos = atPos;
      }
    }

    if (properOpen) {
      if ((kProperNext[static_cast<std::size_t>(prev)] >> t) & 1u) {
        pLen += tk.len;
      } else {
        emitProper(TBreakWord{pStart, pLen, pPos});
        properOpen = false;
      }
    } else if ((kProperStart >> t) & 1u) {
      properOpen = true;
      pStart = at;
      pLen = tk.len;
      pPos = atPos;
    }

    prev = t;
    p += tk.len;
    pcp += tk.width;
    if (!tk.more) break;
  }
  if (wordOpen) emitWord(TBreakWord{wStart, wLen, wPos});
  if (properOpen) emitProper(TBreakWord{pStart, pLen, pPos});
  endCp = pcp;
  return false;
}

}  // namespace

TToken ReadToken(std::string_view text, std::size_t pos, std::size_t end) {
  end = std::min(end, text.size());
  // Within the end offset every character fits: the budget is never the limit.
  const TRawToken r = ReadRawToken(CharTable(), text.substr(0, end), pos, static_cast<std::int64_t>(end) * 2 + 2);
  return {kClassCodes[r.cls], r.len, r.width, r.more};
}

bool TokenContinues(int cls, int next, int& after) {
  const int a = TokenAfter(Compact(cls), Compact(next));
  if (a < 0) return false;
  after = kClassCodes[a];
  return true;
}

bool WordContinues(int prev, int next) { return (kWordNext[Compact(prev)] >> Compact(next)) & 1u; }

bool ProperNounContinues(int prev, int next) { return (kProperNext[Compact(prev)] >> Compact(next)) & 1u; }

// ---------------------------------------------------------------------------
// Grid

void TWordGrid::Clear() {
  rows_.assign(1, kNoEntry);
  Row = 0;
}

const TBreakWord* TWordGrid::Entry(int row) const {
  if (!engine_ || generation_ != engine_->generation_ || row < 0 || row >= RowCount()) return nullptr;
  const std::uint32_t e = rows_[static_cast<std::size_t>(row)];
  const auto& list = engine_->List(list_);
  return e < list.size() ? &list[e] : nullptr;
}

std::string_view TWordGrid::Word(int row) const {
  const TBreakWord* e = Entry(row);
  return e ? engine_->WordOf(*e) : std::string_view();
}

int TWordGrid::Position(int row) const {
  const TBreakWord* e = Entry(row);
  return e ? e->Position : 1;
}

std::string TWordGrid::ReversedWord(int row) const { return ReverseString(Word(row)); }

// ---------------------------------------------------------------------------
// Engine

// Entries of one list grouped by identical spelling: sorting and folding work
// on one key per group instead of one per entry.
struct TWordBreakEngine::TGroups {
  std::vector<std::uint32_t> groupOf;     // per entry
  std::vector<std::uint32_t> firstEntry;  // per group
};

TWordBreakEngine::TWordBreakEngine() = default;

TWordBreakEngine::~TWordBreakEngine() = default;

void TWordBreakEngine::ClearEntries() {
  words_.clear();
  properNouns_.clear();
  wordGroups_.reset();
  properNounGroups_.reset();
  ++generation_;
}

void TWordBreakEngine::Notify(int rate) {
  progressRate_.store(rate);
  if (OnNoticeProgress) OnNoticeProgress(*this);
}

bool TWordBreakEngine::Checkpoint(int rate) {
  Notify(rate);
  if (!stopAnalyze_.load()) return false;
  analyzeState_.store(false);
  stopAnalyze_.store(false);
  Notify(0);
  return true;
}

void TWordBreakEngine::Analyze(std::string text, int first, int last) {
  if (analyzeState_.load()) return;
  ClearEntries();
  if (text.size() > 0x7FFFFFFFu) throw std::length_error("text too long to analyse");
  text_ = std::move(text);
  if (last < 1) return;
  if (first < 1) throw TAnalyzeError(kIndexInvalidMessage);
  if (stopAnalyze_.exchange(false)) return;
  analyzeState_.store(true);

  const TCharTable& table = CharTable();
  const std::string_view s(text_);
  // Only the start is mapped to a UTF-8 offset; the end is where the code
  // page 932 byte count reaches last. A character cut by the start of the range
  // is skipped (its second half is no character).
  std::size_t pos = 0;
  std::int64_t cp = 0;  // code page 932 bytes before pos
  while (pos < s.size() && cp < first - 1) {
    const TCharInfo c = CharAt(table, s, pos);
    pos += c.len;
    cp += c.width;
  }
  const std::size_t begin = pos;
  const std::int64_t beginCp = cp;

  const int interval = interval_;
  if (beginCp == 0 && s.size() >= kParallelText && AnalyzeInSlices(last)) return;
  int counter = 0;
  std::int64_t endCp = 0;
  const bool stopped = Segment(
      table, s, begin, beginCp, last,
      [&](std::size_t, std::int64_t pcp) {
        if (counter % interval == 0) {
          counter = 0;
          const auto rate = static_cast<int>(std::min<std::int64_t>(100, (pcp + 1) * 100 / last));
          if (Checkpoint(rate)) return true;
        }
        ++counter;
        return false;
      },
      [&](const TBreakWord& w) { words_.push_back(w); }, [&](const TBreakWord& w) { properNouns_.push_back(w); },
      endCp);
  if (stopped) return;
  analyzeState_.store(false);
  Notify(0);
}

bool TWordBreakEngine::AnalyzeInSlices(int last) {
  // Runs never cross a line end: it is a symbol token, which closes both runs
  // and opens none, so the text after it segments as a text of its own. Each
  // slice starts after a line end and is read with positions counted from its
  // start; the widths of the slices before it shift them afterwards.
  const TCharTable& table = CharTable();
  const std::string_view s(text_);
  const std::size_t want = std::min<std::size_t>(UsableCores(), s.size() / (kParallelText / 2));
  std::vector<std::size_t> cuts{0};
  for (std::size_t k = 1; k < want; ++k) {
    const std::size_t lf = s.find('\n', std::max(cuts.back(), s.size() * k / want));
    if (lf == std::string_view::npos || lf + 1 >= s.size()) break;
    cuts.push_back(lf + 1);
  }
  cuts.push_back(s.size());
  const std::size_t slices = cuts.size() - 1;
  if (slices < 2) return false;

  struct TSlice {
    std::vector<TBreakWord> words, properNouns;
    std::int64_t width = 0;
  };
  std::vector<TSlice> out(slices);
  std::atomic<bool> abandon{false};
  bool stopped = false;
  const int interval = interval_;
  ParallelSlices(slices, 1, [&](std::size_t k, std::size_t, std::size_t) {
    TSlice& o = out[k];
    const std::size_t span = cuts[k + 1] - cuts[k];
    o.words.reserve(span / 12);
    o.properNouns.reserve(span / 20);
    int counter = 0;
    // The first slice starts the range, so the range's end limits it exactly;
    // the others read every character, and the widths of all slices together
    // tell afterwards whether the range reached that far.
    const std::int64_t limit = k == 0 ? last : std::int64_t{1} << 40;
    const bool halted = Segment(
        table, s.substr(0, cuts[k + 1]), cuts[k], 0, limit,
        [&](std::size_t p, std::int64_t) {
          if (k != 0) {
            if (++counter < 65536) return false;
            counter = 0;
            return abandon.load(std::memory_order_relaxed);
          }
          // The first slice stands for the whole: it reports progress at the
          // usual interval and honours a stop for all.
          if (counter % interval == 0) {
            counter = 0;
            if (abandon.load(std::memory_order_relaxed)) return true;
            if (Checkpoint(static_cast<int>(p * 100 / cuts[1]))) {
              abandon.store(true);
              stopped = true;
              return true;
            }
          }
          ++counter;
          return false;
        },
        [&](const TBreakWord& w) { o.words.push_back(w); }, [&](const TBreakWord& w) { o.properNouns.push_back(w); },
        o.width);
    (void)halted;
  });
  std::int64_t total = 0;
  for (const TSlice& o : out) total += o.width;
  if (!stopped && (abandon.load() || total > last)) return false;  // the range ends inside the text
  const std::size_t kept = stopped ? 1 : slices;  // a stop keeps what the first slice recorded
  std::int64_t base = 0;
  for (std::size_t k = 0; k < kept; ++k) {
    const auto shift = static_cast<std::int32_t>(base);
    for (TBreakWord w : out[k].words) {
      w.Position += shift;
      words_.push_back(w);
    }
    for (TBreakWord w : out[k].properNouns) {
      w.Position += shift;
      properNouns_.push_back(w);
    }
    base += out[k].width;
  }
  if (stopped) return true;
  analyzeState_.store(false);
  Notify(0);
  return true;
}

std::size_t TWordBreakEngine::EntryMemoryBytes() const {
  std::size_t n = words_.MemoryBytes() + properNouns_.MemoryBytes();
  for (const auto* g : {wordGroups_.get(), properNounGroups_.get()}) {
    if (g) n += (g->groupOf.capacity() + g->firstEntry.capacity()) * sizeof(std::uint32_t);
  }
  return n;
}

const TWordBreakEngine::TGroups& TWordBreakEngine::GroupsOf(TWordListKind kind) {
  auto& slot = kind == TWordListKind::Words ? wordGroups_ : properNounGroups_;
  if (slot) return *slot;
  auto g = std::make_unique<TGroups>();
  const auto& list = List(kind);
  const std::size_t count = list.size();
  g->groupOf.resize(count);
  std::vector<std::uint32_t> hashes(count);
  const std::hash<std::string_view> hasher;
  ParallelSlices(count, kGroupsPerSlice, [&](std::size_t, std::size_t b, std::size_t e) {
    for (std::size_t i = b; i < e; ++i) hashes[i] = static_cast<std::uint32_t>(hasher(WordOf(list[i])));
  });
  // Spellings are shared out among the threads by their hash, so each groups
  // its own share with a table of its own. Which number a group gets carries
  // no meaning: only the groups' keys order them.
  const std::size_t shares = std::min<std::size_t>(UsableCores(), std::max<std::size_t>(1, count / kGroupsPerSlice));
  std::vector<std::vector<std::uint32_t>> firsts(shares);
  ParallelSlices(shares, 1, [&](std::size_t share, std::size_t, std::size_t) {
    std::vector<std::uint32_t>& first = firsts[share];
    std::vector<std::uint32_t> groupHash;
    // Open addressing on the spelling; a slot holds group + 1, 0 when free.
    std::size_t cap = 1024;
    std::vector<std::uint32_t> slots(cap, 0);
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t h = hashes[i];
      // The high bits choose the share, the low bits the slot.
      if ((static_cast<std::uint64_t>(h >> 16) * shares) >> 16 != share) continue;
      const std::string_view w = WordOf(list[i]);
      std::size_t k = h & (cap - 1);
      for (;;) {
        const std::uint32_t v = slots[k];
        if (v == 0) {
          const auto id = static_cast<std::uint32_t>(first.size());
          first.push_back(static_cast<std::uint32_t>(i));
          groupHash.push_back(h);
          slots[k] = id + 1;
          g->groupOf[i] = id;
          break;
        }
        if (groupHash[v - 1] == h && WordOf(list[first[v - 1]]) == w) {
          g->groupOf[i] = v - 1;
          break;
        }
        k = (k + 1) & (cap - 1);
      }
      if (first.size() * 2 > cap) {
        cap *= 2;
        std::vector<std::uint32_t>(cap, 0).swap(slots);
        for (std::uint32_t id = 0; id < first.size(); ++id) {
          std::size_t j = groupHash[id] & (cap - 1);
          while (slots[j] != 0) j = (j + 1) & (cap - 1);
          slots[j] = id + 1;
        }
      }
    }
  });
  std::vector<std::uint32_t> base(shares + 1, 0);
  for (std::size_t k = 0; k < shares; ++k) base[k + 1] = base[k] + static_cast<std::uint32_t>(firsts[k].size());
  g->firstEntry.reserve(base[shares]);
  for (const auto& f : firsts) g->firstEntry.insert(g->firstEntry.end(), f.begin(), f.end());
  if (shares > 1) {
    ParallelSlices(count, kGroupsPerSlice, [&](std::size_t, std::size_t b, std::size_t e) {
      for (std::size_t i = b; i < e; ++i)
        g->groupOf[i] += base[(static_cast<std::uint64_t>(hashes[i] >> 16) * shares) >> 16];
    });
  }
  slot = std::move(g);
  return *slot;
}

namespace {

// Code page 932 bytes of a text for the byte-wise orders. Characters that code
// page 932 lacks sort after all that it has, by code point.
void AppendCp932Key(std::string_view text, bool upperAscii, std::string& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t c = NextCodePoint(text, i);
    if (IsRawByte(c)) {
      out.push_back(static_cast<char>(RawByteValue(c)));
      continue;
    }
    const std::uint32_t code = cp932::Encode(c);
    if (code == cp932::kNoCode) {
      out.push_back('\xFF');
      out.push_back(static_cast<char>((c >> 16) & 0xFF));
      out.push_back(static_cast<char>((c >> 8) & 0xFF));
      out.push_back(static_cast<char>(c & 0xFF));
    } else if (code <= 0xFF) {
      char b = static_cast<char>(code);
      if (upperAscii && b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
      out.push_back(b);
    } else {
      out.push_back(static_cast<char>(code >> 8));
      out.push_back(static_cast<char>(code & 0xFF));
    }
  }
}

// Keys per slice of the sort below which a thread costs more than it saves.
constexpr std::size_t kSortPerSlice = 16384;

struct TKeyArena {
  std::string bytes;
  std::vector<std::uint32_t> ends;  // ends[g] = end of key g
  std::string_view Key(std::uint32_t g) const {
    const std::uint32_t b = g == 0 ? 0 : ends[g - 1];
    return std::string_view(bytes).substr(b, ends[g] - b);
  }
};

// Ids for the keys: equal keys share an id, ids ascend with the key order.
std::vector<std::uint32_t> RankKeys(const TKeyArena& keys, std::uint32_t& rankCount) {
  const auto n = static_cast<std::uint32_t>(keys.ends.size());
  // The first eight bytes of each key, big-endian, settle most comparisons
  // without touching the key bytes; only equal prefixes compare the keys.
  struct TItem {
    std::uint64_t prefix;
    std::uint32_t key;
  };
  std::vector<TItem> order(n);
  for (std::uint32_t g = 0; g < n; ++g) {
    const std::string_view k = keys.Key(g);
    std::uint64_t p = 0;
    for (std::size_t i = 0; i < 8; ++i)
      p = p << 8 | (i < k.size() ? static_cast<unsigned char>(k[i]) : 0u);
    order[g] = {p, g};
  }
  const auto before = [&](const TItem& a, const TItem& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return keys.Key(a.key) < keys.Key(b.key);
  };
  // Sorted in slices side by side, then merged pairwise.
  std::vector<std::size_t> cuts;
  const std::size_t slices = ParallelSlices(n, kSortPerSlice, [&](std::size_t, std::size_t b, std::size_t e) {
    std::sort(order.begin() + static_cast<std::ptrdiff_t>(b), order.begin() + static_cast<std::ptrdiff_t>(e), before);
  });
  for (std::size_t k = 0; k <= slices; ++k) cuts.push_back(slices ? std::size_t{n} * k / slices : 0);
  while (cuts.size() > 2) {
    const std::size_t pairs = (cuts.size() - 1) / 2;
    ParallelSlices(pairs, 1, [&](std::size_t, std::size_t b, std::size_t e) {
      for (std::size_t j = b; j < e; ++j)
        std::inplace_merge(order.begin() + static_cast<std::ptrdiff_t>(cuts[2 * j]),
                           order.begin() + static_cast<std::ptrdiff_t>(cuts[2 * j + 1]),
                           order.begin() + static_cast<std::ptrdiff_t>(cuts[2 * j + 2]), before);
    });
    std::vector<std::size_t> next;
    for (std::size_t j = 0; j < cuts.size(); j += 2) next.push_back(cuts[j]);
    if (next.back() != cuts.back()) next.push_back(cuts.back());
    cuts.swap(next);
  }
  std::vector<std::uint32_t> rank(n);
  std::uint32_t r = 0;
  for (std::uint32_t k = 0; k < n; ++k) {
    if (k > 0 && (order[k].prefix != order[k - 1].prefix || keys.Key(order[k].key) != keys.Key(order[k - 1].key))) ++r;
    rank[order[k].key] = r;
  }
  rankCount = n ? r + 1 : 0;
  return rank;
}

enum class TKeyKind { Cp932, Cp932Upper, Linguistic, LinguisticIgnoreCase, Fold };

// Groups per slice below which a thread costs more than it saves (a collator
// is opened for each slice).
constexpr std::size_t kKeysPerSlice = 4096;

}  // namespace

// One key per group, made on as many cores as the groups are worth: the keys
// of ICU's collator are most of a sorted fill's time.
std::vector<std::uint32_t> TWordBreakEngine::RankGroups(TWordListKind kind, const TGroups& groups, bool reverse,
                                                        int keyKind, std::uint32_t& rankCount) {
  const auto& list = List(kind);
  const auto how = static_cast<TKeyKind>(keyKind);
  const std::size_t n = groups.firstEntry.size();
  std::vector<TKeyArena> parts(std::min<std::size_t>(UsableCores(), std::max<std::size_t>(1, n / kKeysPerSlice)));
  const std::size_t used = ParallelSlices(n, kKeysPerSlice, [&](std::size_t slice, std::size_t b, std::size_t e) {
    TKeyArena& keys = parts[slice];
    keys.ends.reserve(e - b);
    std::unique_ptr<TCollationKeys> collation;
    if (how != TKeyKind::Cp932 && how != TKeyKind::Cp932Upper) collation = std::make_unique<TCollationKeys>();
    std::string reversed;
    for (std::size_t g = b; g < e; ++g) {
      std::string_view w = WordOf(list[groups.firstEntry[g]]);
      if (reverse) {
        reversed = ReverseString(w);
        w = reversed;
      }
      switch (how) {
        case TKeyKind::Cp932: AppendCp932Key(w, false, keys.bytes); break;
        case TKeyKind::Cp932Upper: AppendCp932Key(w, true, keys.bytes); break;
        case TKeyKind::Linguistic: collation->AppendKey(w, false, keys.bytes); break;
        case TKeyKind::LinguisticIgnoreCase: collation->AppendKey(w, true, keys.bytes); break;
        case TKeyKind::Fold:
          while (!w.empty() && static_cast<unsigned char>(w.front()) <= 0x20) w.remove_prefix(1);
          while (!w.empty() && static_cast<unsigned char>(w.back()) <= 0x20) w.remove_suffix(1);
          collation->AppendKey(w, true, keys.bytes);
          break;
      }
      keys.ends.push_back(static_cast<std::uint32_t>(keys.bytes.size()));
    }
  });
  TKeyArena& all = parts[0];
  std::size_t bytes = 0;
  for (std::size_t k = 0; k < used; ++k) bytes += parts[k].bytes.size();
  if (bytes > 0xFFFFFFFFu) throw std::length_error("index keys too long");
  all.bytes.reserve(bytes);
  all.ends.reserve(n);
  for (std::size_t k = 1; k < used; ++k) {
    const auto base = static_cast<std::uint32_t>(all.bytes.size());
    all.bytes += parts[k].bytes;
    for (const std::uint32_t end : parts[k].ends) all.ends.push_back(base + end);
  }
  return RankKeys(all, rankCount);
}

void TWordBreakEngine::FillGrid(TWordGrid& grid, TWordListKind kind, bool reverse) {
  const auto& list = List(kind);
  progressRate_.store(0);
  const std::size_t count = list.size();
  const bool sorting = SortType >= 1 && SortType <= 4;
  const TGroups* groups = (Folding || sorting) && count > 0 ? &GroupsOf(kind) : nullptr;
  const int interval = interval_;
  int counter = 0;

  std::vector<std::uint32_t> work;
  if (Folding && count > 0) {
    std::uint32_t classCount = 0;
    const std::vector<std::uint32_t> classes =
        RankGroups(kind, *groups, reverse, static_cast<int>(TKeyKind::Fold), classCount);
    std::vector<bool> seen(classCount, false);
    for (std::size_t i = 0; i < count; ++i) {
      if (counter % interval == 0) {
        counter = 0;
        if (Checkpoint(static_cast<int>(i * 50 / count))) return;
      }
      ++counter;
      const std::uint32_t c = classes[groups->groupOf[i]];
      if (!seen[c]) {
        seen[c] = true;
        work.push_back(static_cast<std::uint32_t>(i));
      }
    }
  } else {
    work.resize(count);
    std::iota(work.begin(), work.end(), 0u);
  }

  if (sorting && work.size() > 1) {
    // The working list is in text order, so a stable counting sort by rank
    // leaves ties in ascending position.
    std::uint32_t rankCount = 0;
    const TKeyKind how = SortType == 1   ? TKeyKind::Cp932
                         : SortType == 2 ? TKeyKind::Cp932Upper
                         : SortType == 3 ? TKeyKind::Linguistic
                                         : TKeyKind::LinguisticIgnoreCase;
    const std::vector<std::uint32_t> rank = RankGroups(kind, *groups, reverse, static_cast<int>(how), rankCount);
    std::vector<std::uint32_t> start(rankCount + 1, 0);
    for (const std::uint32_t e : work) ++start[rank[groups->groupOf[e]] + 1];
    for (std::uint32_t r = 0; r < rankCount; ++r) start[r + 1] += start[r];
    std::vector<std::uint32_t> sorted(work.size());
    for (const std::uint32_t e : work) sorted[start[rank[groups->groupOf[e]]]++] = e;
    work.swap(sorted);
  }

  if (!work.empty()) {
    const std::size_t n = work.size();
    grid.engine_ = this;
    grid.list_ = kind;
    grid.generation_ = generation_;
    grid.rows_.assign(n, TWordGrid::kNoEntry);
    if (grid.Row >= static_cast<int>(n)) grid.Row = 0;
    for (std::size_t r = 0; r < n; ++r) {
      if (counter % interval == 0) {
        counter = 0;
        // Rows not written yet stay empty rather than keep entries of an
        // earlier fill, which may belong to another list.
        if (Checkpoint(static_cast<int>(r * 50 / n) + 50)) return;
      }
      ++counter;
      grid.rows_[r] = work[r];
    }
  }
  Notify(0);
}

}  // namespace lumora
