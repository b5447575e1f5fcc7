#include "core/document/detect.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <initializer_list>

#include "core/document/kanjicode.h"
#include "core/text/bytescan.h"
#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace lumora {

namespace {

std::atomic<TDetectMode> gMode{TDetectMode::Utf8First};

// Classes of the characters a UTF-8 reading shows, for weighing each one by
// its neighbours.
enum : int {
  kEdge = 0,       // start or end of the file
  kAsciiWord = 1,  // ASCII small letter
  kAsciiOther = 2,
  kKana = 3,       // kana, CJK punctuation, full-width forms, half-width katakana
  kKanji = 4,      // an ideograph code page 932 holds
  kLatin = 5,      // accented Latin letters
  kLatinSign = 6,  // Latin-1 signs: © ° ± « » × ÷ …
  kGreekCyr = 7,
  kSymbol = 8,     // general punctuation, arrows, maths, shapes, emoji
  kHangul = 9,
  kMark = 10,      // combining marks
  kOther = 11,     // other scripts: text only in runs of their own
  kBad = 12,       // C1 controls, private use, non-characters, rare blocks
  kRareKanji = 13, // an ideograph outside code page 932
  kAsciiDigit = 14,
  kAsciiUpper = 15,  // an ASCII capital: a letter as kAsciiWord is
};

int AsciiClass(unsigned char b) {
  if (b >= 'a' && b <= 'z') return kAsciiWord;
  if (b >= 'A' && b <= 'Z') return kAsciiUpper;
  return b >= '0' && b <= '9' ? kAsciiDigit : kAsciiOther;
}

int ClassOf(char32_t c) {
  if (c < 0x80) return AsciiClass(static_cast<unsigned char>(c));
  if (c < 0xA0) return kBad;
  if (c < 0xC0 || c == 0xD7 || c == 0xF7) return kLatinSign;
  if (c < 0x250) return kLatin;
  if (c < 0x300) return kBad;  // IPA and spacing modifiers: seldom text here
  if (c < 0x370) return kMark;
  if (c < 0x530) return kGreekCyr;
  // Armenian to Samaritan (what pairs of half-width kana turn into) count as
  // text only in words of their own script.
  if (c >= 0x1100 && c < 0x1200) return kHangul;
  if (c >= 0x1E00 && c < 0x1F00) return kLatin;
  if (c >= 0x2000 && c < 0x2C00) return kSymbol;
  if (c >= 0x3000 && c < 0x3100) return kKana;
  if (c >= 0x3130 && c < 0x3190) return kHangul;
  if (c >= 0x3190 && c < 0x3400) return kSymbol;  // kanbun, enclosed and squared forms
  if (c >= 0x3400 && c < 0x4DC0) return cp932::Encode(c) != cp932::kNoCode ? kKanji : kBad;  // extension A
  if (c >= 0x4E00 && c < 0xA000) return cp932::Encode(c) != cp932::kNoCode ? kKanji : kRareKanji;
  if (c >= 0xAC00 && c < 0xD7B0) return kHangul;
  if (c >= 0xE000 && c < 0xF900) return kBad;  // private use
  if (c >= 0xF900 && c < 0xFB00) return cp932::Encode(c) != cp932::kNoCode ? kKanji : kRareKanji;
  if (c >= 0xFE00 && c < 0xFE10) return kSymbol;  // variation selectors
  if (c == 0xFEFF) return kSymbol;                 // a byte-order mark inside a file joined from parts
  if (c >= 0xFE30 && c < 0xFE50) return kKana;    // vertical forms
  if (c >= 0xFF00 && c < 0xFFA0) return kKana;
  if (c >= 0xFFE0 && c < 0xFFEF) return kKana;
  if (c >= 0xFFF0 && c <= 0xFFFF) return c == 0xFFFD ? kSymbol : kBad;
  if (c >= 0x1F000 && c < 0x1FB00) return kSymbol;
  if (c >= 0x20000 && c < 0x32000) return kRareKanji;
  if (c >= 0xF0000) return kBad;  // supplementary private use, the raw-byte range
  return kOther;
}

bool Either(int a, int b, std::initializer_list<int> set) {
  for (int s : set) {
    if (a == s || b == s) return true;
  }
  return false;
}

bool In(int a, std::initializer_list<int> set) {
  for (int s : set) {
    if (a == s) return true;
  }
  return false;
}

// Whether a character (sign, of class c) between neighbours of classes prev and next
// is a sign of text (true) or of legacy bytes read as UTF-8 (false).
bool ReadsAsText(char32_t sign, int c, int prevPrev, int prev, int next) {
  switch (c) {
    case kBad: return false;
    case kKana:
    case kKanji:
    case kSymbol: return true;
    case kRareKanji: return Either(prev, next, {kKana, kKanji, kRareKanji});
    case kLatin:
      // Never beside what only legacy bytes make of themselves.
      if (Either(prev, next, {kRareKanji, kGreekCyr, kHangul, kOther, kBad})) return false;
      // Inside a Latin word ("café", "Jörgさん", "「Zoë」", "«Où»"); an
      // accented letter between kana or signs is not Japanese prose.
      // A capital alone before it is no word ("Alt+M単" in EUC-JP reads "Alt+Mñ").
      if (prev == kAsciiUpper && !In(prevPrev, {kAsciiWord, kAsciiUpper, kLatin}) &&
          !In(next, {kAsciiWord, kAsciiUpper, kLatin, kMark})) {
        prev = kAsciiOther;
      }
      if (Either(prev, next, {kAsciiWord, kAsciiUpper, kLatin, kMark})) return true;
      if (Either(prev, next, {kKana, kKanji, kLatinSign})) return false;
      // Standing alone (or after a digit), only a letter that is a word of
      // its own ("à", "è", "é") or the whole text: any other is what an EUC
      // kanji reads as ("2026年" in EUC-JP is "2026ǯ").
      if (prev == kEdge && next == kEdge) return sign < 0x100;
      return sign == 0xE0 || sign == 0xE8 || sign == 0xE9 || sign == 0xF2 || sign == 0xF9 || sign == 0xEC ||
             sign == 0xC0 || sign == 0xC9;
    case kLatinSign: {
      // Signs sit beside what they qualify ("30°", "«Oui»", "¥500"); one alone
      // between blanks is as often an EUC kanji read as UTF-8.
      auto odd = [](int k) { return In(k, {kLatin, kLatinSign, kGreekCyr, kHangul, kMark, kOther, kBad, kRareKanji}); };
      if (odd(prev) && odd(next)) return false;
      return sign == 0xA9 || sign == 0xAE || sign == 0xA7 ||
             Either(prev, next, {kAsciiWord, kAsciiUpper, kAsciiDigit, kLatin, kSymbol, kKana, kKanji});
    }
    case kGreekCyr: {
      if (Either(prev, next, {kKana, kKanji, kRareKanji, kLatin, kLatinSign, kHangul, kOther, kBad})) return false;
      // Alone between blanks, only a letter whose second byte no pair of
      // EUC-JP or half-width kana bytes gives ("π" yes; "Ͽ", an EUC 録, no).
      auto lone = [](int k) { return In(k, {kEdge, kAsciiOther, kSymbol}); };
      return !(lone(prev) && lone(next)) || (prev == kEdge && next == kEdge) || (sign & 0x3F) < 0x21;
    }
    case kHangul: return Either(prev, next, {kHangul}) && !Either(prev, next, {kKana, kKanji, kLatin, kBad});
    case kMark: return In(prev, {kAsciiWord, kAsciiUpper, kLatin, kGreekCyr});
    case kOther: return Either(prev, next, {kOther}) && !Either(prev, next, {kKana, kKanji, kLatin, kBad});
    default: return true;
  }
}

// Once this much text has been seen the verdict stands; the rest of the file
// is only checked for well-formedness, at full speed.
constexpr std::size_t kSettled = 4096;

inline bool Cont(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

TDetectMode DetectModeSetting() { return gMode.load(std::memory_order_relaxed); }
void SetDetectModeSetting(TDetectMode mode) { gMode.store(mode, std::memory_order_relaxed); }

bool ParseDetectMode(std::string_view word, TDetectMode& mode) {
  if (word == "auto") {
    mode = TDetectMode::Utf8First;
    return true;
  }
  if (word == "classic") {
    mode = TDetectMode::Classic;
    return true;
  }
  return false;
}

void TUtf8Check::Settle(int nextClass) {
  if (ReadsAsText(waiting_, waitingClass_, prevPrevClass_, prevClass_, nextClass)) {
    // Japanese in runs is what legacy bytes almost never read as: it weighs
    // more than the odd sign beside it (a table of Armenian or Latin letters
    // explained in Japanese is still UTF-8).
    const bool run = In(waitingClass_, {kKana, kKanji}) && Either(prevClass_, nextClass, {kKana, kKanji});
    good_ += run ? 3 : 1;
  } else {
    ++bad_;
  }
  prevPrevClass_ = prevClass_;
  prevClass_ = waitingClass_;
  hasWaiting_ = false;
}

void TUtf8Check::Weigh(char32_t cp) {
  if (good_ >= kSettled) return;
  const int c = ClassOf(cp);
  if (hasWaiting_) Settle(c);
  waiting_ = cp;
  waitingClass_ = c;
  hasWaiting_ = true;
}

bool TUtf8Check::Feed(std::string_view bytes) {
  if (!valid_) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  if (pendingLen_ > 0) {
    while (pendingLen_ < pendingNeed_ && pendingLen_ < sizeof pending_ && i < n) pending_[pendingLen_++] = p[i++];
    if (pendingLen_ < pendingNeed_) return true;
    char32_t cp = 0;
    const std::string_view seq(reinterpret_cast<const char*>(pending_), pendingLen_);
    if (WellFormedUtf8At(seq, 0, cp) != pendingLen_) {
      valid_ = false;
      return false;
    }
    pendingLen_ = 0;
    Weigh(cp);
  }
  const std::string_view s(bytes);
  while (i < n) {
    if (good_ >= kSettled) {
      // The verdict stands: only well-formedness is left to check.
      bool illFormed = false;
      i = SkimWellFormedUtf8(s, i, illFormed);
      if (illFormed) {
        valid_ = false;
        return false;
      }
      if (i >= n) break;
    }
    const unsigned char b = p[i];
    if (b < 0x80) {
      // A run of ASCII at once: its first byte is the right-hand neighbour of
      // a waiting character, its last two are the left-hand ones of the next.
      const std::size_t end = FindByteAtLeast(s, i + 1, 0x80);
      if (hasWaiting_) Settle(AsciiClass(b));
      prevPrevClass_ = end - i >= 2 ? AsciiClass(p[end - 2]) : prevClass_;
      prevClass_ = AsciiClass(p[end - 1]);
      i = end;
      continue;
    }
    const std::size_t len = Utf8SeqLength(b);
    if (len == 1) {
      valid_ = false;
      return false;
    }
    if (i + len > n) {
      // Split between two pieces: finish it with the next one.
      pendingNeed_ = len;
      pendingLen_ = n - i;
      std::memcpy(pending_, p + i, pendingLen_);
      // Bytes already here that cannot continue it fail at once.
      for (std::size_t k = 1; k < pendingLen_; ++k) {
        if (!Cont(pending_[k])) {
          valid_ = false;
          return false;
        }
      }
      return true;
    }
    // Most Japanese characters: three bytes that need no overlong or surrogate check.
    if (good_ >= kSettled && b >= 0xE1 && b <= 0xEF && b != 0xED && Cont(p[i + 1]) && Cont(p[i + 2])) {
      i += 3;
      continue;
    }
    char32_t cp = 0;
    const std::size_t got = WellFormedUtf8At(s, i, cp);
    if (got == 0) {
      valid_ = false;
      return false;
    }
    Weigh(cp);
    i += got;
  }
  return true;
}

void TUtf8Check::Finish(bool endOfFile) {
  if (pendingLen_ > 0 && endOfFile) valid_ = false;
  if (hasWaiting_) Settle(kEdge);
}

bool TUtf8Check::LooksLikeText() const {
  return valid_ && HasMultibyte() && good_ >= 4 * bad_; }

bool TUtf8Check::Settled() const { return good_ >= kSettled; }

bool IsUtf8Text(std::string_view bytes, bool complete) {
  TUtf8Check check;
  check.Feed(bytes);
  check.Finish(complete);
  return check.LooksLikeText();
}

bool IsUtf8TextOfWellFormed(std::string_view bytes, bool wellFormed) {
  if (!wellFormed) return false;
  TUtf8Check check;
  const std::size_t n = bytes.size();
  constexpr std::size_t kPiece = 64u << 10;
  std::size_t i = 0;
  while (i < n && check.Valid() && !check.Settled()) {
    const std::size_t take = std::min(kPiece, n - i);
    check.Feed(bytes.substr(i, take));
    i += take;
  }
  // Past a settled verdict only a character split at the last piece is
  // weighed, and no further one.
  std::size_t j = i;
  while (j < n && j < i + 4 && (static_cast<unsigned char>(bytes[j]) & 0xC0) == 0x80) ++j;
  check.Feed(bytes.substr(i, j - i));
  check.Finish(true);
  return check.LooksLikeText();
}

namespace {

// How Japanese one character of a legacy reading is, by its code page 932 code.
int WeightOfCode(std::uint32_t code, char32_t c) {
  if (c >= 0x3041 && c <= 0x30FE) return 3;  // kana, ー
  if (c >= 0x3000 && c <= 0x303F) return 3;  // 、。「」 and the like
  if (code >= 0x889F && code <= 0x9872) return 3;  // JIS level 1 kanji
  if (code >= 0x989F && code <= 0xEAA4) return 1;  // level 2
  if (code >= 0x824F && code <= 0x829A) return 2;  // full-width digits and letters
  if (code >= 0x8140 && code <= 0x81FC) return 2;  // signs of row 1
  if (code >= 0x8740 && code <= 0x879C) return -1; // NEC specials
  if (code >= 0xED40) return -2;                   // NEC-selected and IBM extensions
  return 0;                                        // Greek, Cyrillic, box drawing
}

constexpr int kUndecodable = -6;
constexpr int kHalfKana = -1;

int ScoreSjis(std::string_view s) {
  int score = 0;
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n;) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
    } else if (b >= 0xA1 && b <= 0xDF) {
      score += kHalfKana;
      ++i;
    } else if (cp932::IsLeadByte(b)) {
      if (i + 1 >= n) break;  // cut off by the end of the sample
      const auto t = static_cast<unsigned char>(s[i + 1]);
      const std::uint32_t c = cp932::IsTrailByte(t) ? cp932::DecodePair(b, t) : cp932::kNoCode;
      if (c == cp932::kNoCode) {
        score += kUndecodable;
        ++i;
        continue;
      }
      score += WeightOfCode(static_cast<std::uint32_t>(b) << 8 | t, c);
      i += 2;
    } else {
      score += kUndecodable;
      ++i;
    }
  }
  return score;
}

int ScoreEuc(std::string_view s) {
  int score = 0;
  const std::size_t n = s.size();
  auto in = [](unsigned char x) { return x >= 0xA1 && x <= 0xFE; };
  for (std::size_t i = 0; i < n;) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    if (i + 1 >= n) break;
    const auto t = static_cast<unsigned char>(s[i + 1]);
    if (b == 0x8E) {
      score += t >= 0xA1 && t <= 0xDF ? kHalfKana : kUndecodable;
      i += t >= 0xA1 && t <= 0xDF ? 2 : 1;
    } else if (b == 0x8F) {
      // JIS X 0212: possible, but rare in prose.
      if (i + 2 >= n) break;
      if (in(t) && in(static_cast<unsigned char>(s[i + 2]))) {
        score -= 1;
        i += 3;
      } else {
        score += kUndecodable;
        ++i;
      }
    } else if (in(b) && in(t)) {
      unsigned char s1, s2;
      JisPairToSjis(b & 0x7F, t & 0x7F, s1, s2);
      const std::uint32_t c = cp932::DecodePair(s1, s2);
      if (c == cp932::kNoCode) {
        score += kUndecodable;
      } else {
        score += WeightOfCode(static_cast<std::uint32_t>(s1) << 8 | s2, c);
      }
      i += 2;
    } else {
      score += kUndecodable;
      ++i;
    }
  }
  return score;
}

}  // namespace

bool ScoreEucOverSjis(std::string_view sample) { return ScoreEuc(sample) > ScoreSjis(sample); }

}  // namespace lumora
