/*
 * Finds out the character code and line end of a file from its first bytes, and converts between
 * Shift_JIS, EUC and JIS. Detection goes through DetectBytesChecked, which weighs the UTF-16 mark,
 * the UTF-8 tests, zero bytes and the byte-pattern guess of DetectCode, in that order; where the
 * patterns fit both EUC and Shift_JIS, the text is read both ways and scored. The converters share
 * two pair formulas that are each other's inverse, with JIS as the middle form. The functions keep
 * no state between calls, so each conversion needs its text from the start.
 */
#include "core/document/kanjicode.h"

#include <algorithm>

#include "core/text/bytewriter.h"
#include "core/text/cp932.h"

namespace lumora {

const char* CodeNameOf(TCodeKind kind) {
  switch (kind) {
    case TCodeKind::Ascii: return "ASCII";
    case TCodeKind::Binary: return "BINARY";
    case TCodeKind::Jis83: return "JIS83";
    case TCodeKind::Jis78: return "JIS78";
    case TCodeKind::Euc: return "EUC";
    case TCodeKind::Sjis: return "SJIS";
    case TCodeKind::Unicode: return "Unicode";
    case TCodeKind::Utf: return "UTF";
    // EucOrSjis ends here too: it is an interim answer of DetectCode, which DetectBytesChecked
    // settles before asking for a name.
    default: return kUnknownCodeName;
  }
}

const char* LineEndNameOf(TLineEndKind kind) {
  switch (kind) {
    case TLineEndKind::Cr: return "CR";
    case TLineEndKind::Lf: return "LF";
    // None also gives CRLF, here and in LineEndChars, in line with the default DetectBytesChecked
    // sets for a text without a line end.
    default: return "CRLF";
  }
}

const char* LineEndChars(TLineEndKind kind) {
  switch (kind) {
    case TLineEndKind::Cr: return "\r";
    case TLineEndKind::Lf: return "\n";
    default: return "\r\n";
  }
}

TCodeKind DetectCode(std::string_view s) {
  const std::size_t len = s.size();
  auto at = [&](std::size_t p) { return static_cast<unsigned char>(s[p - 1]); };  // 1-based
  // A separate pass, so that a control byte further on wins over a code the second loop would
  // settle on earlier. The last byte is not looked at in either loop.
  for (std::size_t p = 1; p <= kScanLimit && p < len; ++p) {
    const unsigned char c = at(p);
    if (c < 0x08 || c == 0xFF) return TCodeKind::Binary;
  }
  TCodeKind r = TCodeKind::Ascii;
  std::size_t p = 1;
  // The walk goes on while the bytes fit plain ASCII or both double-byte codes, and stops at the
  // first that settles the matter. Since p < len on entry, the byte after the current one exists
  // and may be read without a further test.
  while ((r == TCodeKind::Ascii || r == TCodeKind::EucOrSjis) && p < len) {
    const unsigned char c = at(p);
    if (c == 0x1B) {
      ++p;  // p < len, so the byte after ESC exists
      if (at(p) == 0x24 && p + 1 <= len) {
        ++p;
        if (at(p) == 0x42) r = TCodeKind::Jis83;
        else if (at(p) == 0x40) r = TCodeKind::Jis78;
      }
    } else if (c < 0x08 || c == 0xFF) {
      r = TCodeKind::Binary;
    } else if (c <= 0x7F) {
      // plain ASCII
    } else if ((c >= 0x81 && c <= 0x8D) || (c >= 0x8F && c <= 0x9F)) {
      // These values start a Shift_JIS pair and are taken as proof at once. 0x8E is left out
      // because in EUC it announces a half-width katakana.
      r = TCodeKind::Sjis;
    } else if (c == 0x8E) {
      const unsigned char d = at(++p);
      if ((d >= 0x40 && d <= 0x7E) || (d >= 0x80 && d <= 0xA0) || (d >= 0xE0 && d <= 0xFC)) r = TCodeKind::Sjis;
      else if (d >= 0xA1 && d <= 0xDF) r = TCodeKind::EucOrSjis;
    } else if (c >= 0xA1 && c <= 0xDF) {
      // In Shift_JIS c is a half-width katakana by itself, in EUC the first half of a pair, so the
      // next byte has to decide. 0xA4 0xA2, for example, is two katakana in the one and a single
      // hiragana in the other, and stays undecided.
      const unsigned char d = at(++p);
      if (d >= 0xF0 && d <= 0xFE) {
        r = TCodeKind::Euc;
      } else if (d >= 0xA1 && d <= 0xDF) {
        r = TCodeKind::EucOrSjis;
      } else if (d >= 0xE0 && d <= 0xEF) {
        // Undecided run: look on until a byte settles it or the run ends.
        r = TCodeKind::EucOrSjis;
        while (p <= len) {
          const unsigned char e = at(p);
          // A byte below 0x40 ends the run with the answer still open; the outer loop then goes on
          // after it. For 0xA4 0xE9 0x0A the scan stops at 0x0A and leaves EucOrSjis.
          if (e < 0x40) break;
          if ((e >= 0x81 && e <= 0x8D) || (e >= 0x8F && e <= 0x9C)) {
            r = TCodeKind::Sjis;
            break;
          }
          if (e >= 0xFD && e <= 0xFE) {
            r = TCodeKind::Euc;
            break;
          }
          ++p;
        }
      } else if (d <= 0x9F) {
        r = TCodeKind::Sjis;
      }
    } else if (c >= 0xF0 && c <= 0xFE) {
      r = TCodeKind::Euc;
    } else if (c >= 0xE0 && c <= 0xEF) {
      const unsigned char d = at(++p);
      // The second byte tells the codes apart only outside the range they share: 0x40 to 0xA0
      // without 0x7F is Shift_JIS, 0xFD and 0xFE are EUC.
      if ((d >= 0x40 && d <= 0x7E) || (d >= 0x80 && d <= 0xA0)) r = TCodeKind::Sjis;
      else if (d >= 0xFD && d <= 0xFE) r = TCodeKind::Euc;
      else if (d >= 0xA1 && d <= 0xFC) r = TCodeKind::EucOrSjis;
    }
    ++p;
  }
  return r;
}

TLineEndKind DetectLineEnd(std::string_view text) {
  const std::size_t k =
      static_cast<std::size_t>(FindEither(text.data(), text.data() + text.size(), '\r', '\n') - text.data());
  // The first line end found speaks for the whole text; later ones are not compared with it.
  if (k == text.size()) return TLineEndKind::None;
  if (text[k] == '\n') return TLineEndKind::Lf;
  if (k + 1 < text.size() && text[k + 1] == '\n') return TLineEndKind::CrLf;
  return TLineEndKind::Cr;
}

std::string ConvertLineEnds(std::string_view text, TLineEndKind target) {
  const TLineEndKind source = DetectLineEnd(text);
  // Nothing to do without a known source or target. A target of None has to stop here, since
  // LineEndChars would turn it into CR LF.
  if (source == TLineEndKind::None || source == target || target == TLineEndKind::None) return std::string(text);
  const std::string_view from = LineEndChars(source);
  const std::string_view to = LineEndChars(target);
  // Going from LF to CR LF adds a byte per line, which the extra sixteenth covers when lines
  // average 16 bytes or more.
  std::string out = BigBuffer(text.size() + text.size() / 16);
  std::size_t i = 0;
  while (true) {
    // Only the sequence of the first line end is looked for, so the conversion counts on a text
    // that uses one kind throughout.
    const std::size_t k = text.find(from, i);
    if (k == std::string_view::npos) break;
    out.append(text.substr(i, k - i));
    out.append(to);
    i = k + from.size();
  }
  out.append(text.substr(i));
  return out;
}

namespace {
std::size_t CountKanjiKana(const std::u32string& s) {
  std::size_t n = 0;
  for (char32_t c : s) {
    // Katakana, full-width and half-width, lies outside these ranges. EUC text misread as
    // Shift_JIS turns largely into half-width katakana and so earns little.
    if ((c >= 0x3590 && c <= 0xF93F) || c == 0x3005 || c == 0x3006 || (c >= 0x3041 && c <= 0x309E)) ++n;
  }
  return n;
}
}  // namespace

bool PreferEuc(std::string_view sample) {
  const std::size_t s = CountKanjiKana(SjisToU32Plain(sample));
  const std::size_t e = CountKanjiKana(SjisToU32Plain(EucToSjis(sample)));
  // A tie goes to Shift_JIS. The bytes 0xA4 0xA2 score 0 as two half-width katakana and 1 as the
  // EUC hiragana, so EUC is preferred.
  return e > s;
}

bool HasUtf16Bom(std::string_view head, std::uint64_t fileSize) {
  // Only the little-endian mark FF FE counts, which fits DetectUtf16LineEnd reading the low byte
  // first.
  return fileSize >= 2 && head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF &&
         static_cast<unsigned char>(head[1]) == 0xFE;
}

bool LooksLikeUtf8(std::string_view head, std::uint64_t fileSize) {
  // Positions past the head read as 0, which the walk passes over as ASCII but which fails as a
  // continuation byte.
  auto byte = [&](std::size_t i) -> unsigned char { return i < head.size() ? static_cast<unsigned char>(head[i]) : 0; };
  if (fileSize > 2 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) return true;
  auto cont = [&](std::size_t i) { return byte(i) >= 0x80 && byte(i) <= 0xBF; };
  bool result = false;
  // The walk starts at the first byte: a file that opens with a Japanese
  // character is UTF-8 as much as one that opens with ASCII.
  std::size_t i = 0;
  // fileSize >= 4 is tested before the subtraction, which would wrap round for a smaller unsigned
  // size. Stopping four bytes short means a character begun here ends inside the file.
  while (i <= kScanLimit && fileSize >= 4 && i < fileSize - 4) {
    const unsigned char b = byte(i);
    if (b <= 0x7F) {
      ++i;
      continue;
    }
    if (b == 0xE0) {
      // After E0 the second byte starts at A0; a lower one would be an overlong form of a shorter
      // character.
      if (!(byte(i + 1) >= 0xA0 && byte(i + 1) <= 0xBF && cont(i + 2))) return false;
      result = true;
      i += 3;
    } else if (b >= 0xE1 && b <= 0xEF) {
      if (!(cont(i + 1) && cont(i + 2))) return false;
      result = true;
      i += 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
      // A character beyond the BMP (an emoji, a rare kanji) is as good a sign
      // of UTF-8 as a three-byte one.
      const unsigned char lo = b == 0xF0 ? 0x90 : 0x80;
      // The bounds keep out overlong forms after F0 and values above U+10FFFF after F4. F0 9F 98
      // 80 passes with 9F between 90 and BF, and the walk moves on four bytes.
      const unsigned char hi = b == 0xF4 ? 0x8F : 0xBF;
      if (!(byte(i + 1) >= lo && byte(i + 1) <= hi && cont(i + 2) && cont(i + 3))) return false;
      result = true;
      i += 4;
    } else {
      return false;  // two-byte lead, stray continuation, F5–FF
    }
  }
  // Pure ASCII ends here with false, as no multi-byte character has spoken for UTF-8.
  return result;
}

bool IsBinaryFile(std::string_view head, std::uint64_t fileSize) {
  for (std::size_t i = 1; i <= kScanLimit && i < head.size(); ++i) {
    // The size test comes first because fileSize - 4 would wrap round for a smaller file.
    if (fileSize < 4 || i >= fileSize - 4) break;
    if (head[i] == '\0') return true;
  }
  return false;
}

TLineEndKind DetectUtf16LineEnd(std::string_view bytes) {
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // A unit is a line end only if its high byte is zero: U+300A is stored as 0A 30 and must not
    // pass for LF.
    if (bytes[i + 1] != '\0') continue;
    if (bytes[i] == '\n') return TLineEndKind::Lf;
    if (bytes[i] == '\r') {
      if (i + 3 < bytes.size() && bytes[i + 2] == '\n' && bytes[i + 3] == '\0') return TLineEndKind::CrLf;
      return TLineEndKind::Cr;
    }
  }
  return TLineEndKind::None;
}

TDetection DetectBytes(std::string_view head, std::uint64_t fileSize) {
  return DetectBytes(head, fileSize, DetectModeSetting());
}

TDetection DetectBytes(std::string_view head, std::uint64_t fileSize, TDetectMode mode) {
  // IsUtf8Text runs in Utf8First mode alone; its second argument tells whether the head holds the
  // whole file.
  const bool utf8 = mode == TDetectMode::Utf8First && IsUtf8Text(head, head.size() >= fileSize);
  return DetectBytesChecked(head, fileSize, mode, utf8);
}

TDetection DetectBytesChecked(std::string_view head, std::uint64_t fileSize, TDetectMode mode, bool utf8Text) {
  std::string_view sample = head.substr(0, std::min<std::size_t>(head.size(), kSampleSize));
  const std::size_t nul = sample.find('\0');
  // The pattern tests see the text up to the first zero byte, while the UTF-16, UTF-8 and binary
  // tests below get the full head.
  if (nul != std::string_view::npos) sample = sample.substr(0, nul);

  TDetection d;
  const TCodeKind kind = DetectCode(sample);
  d.lineEnd = DetectLineEnd(sample);

  const bool utf16 = HasUtf16Bom(head, fileSize);
  // In UTF-16 the sample breaks off at the first zero byte, so the line end is looked for again in
  // two-byte units after the mark. HasUtf16Bom has made sure that the head holds those two bytes.
  if (utf16) d.lineEnd = DetectUtf16LineEnd(head.substr(2, kSampleSize - 2));
  if (d.lineEnd == TLineEndKind::None) d.lineEnd = TLineEndKind::CrLf;
  d.lineEndName = LineEndNameOf(d.lineEnd);

  const bool utf8First = mode == TDetectMode::Utf8First;
  // The order matters: UTF-16 text is full of zero bytes and would count as binary if IsBinaryFile
  // were asked first.
  if (utf16) {
    d.code = TCodeKind::Unicode;
  } else if ((utf8First && utf8Text) || LooksLikeUtf8(head, fileSize)) {
    d.code = TCodeKind::Utf;
  } else if (IsBinaryFile(head, fileSize)) {
    d.code = TCodeKind::Binary;
  } else {
    switch (kind) {
      case TCodeKind::Ascii:
      case TCodeKind::Jis83:
      case TCodeKind::Jis78:
      case TCodeKind::Euc:
      case TCodeKind::Sjis:
        d.code = kind;
        break;
      case TCodeKind::EucOrSjis:
        d.code = (utf8First ? ScoreEucOverSjis(sample) : PreferEuc(sample)) ? TCodeKind::Euc : TCodeKind::Sjis;
        break;
      default:
        // DetectCode can say Binary for control bytes or 0xFF without a zero byte in the file.
        // Such a file is handled as Shift_JIS under the unknown name, and the early return keeps
        // CodeNameOf from replacing that name.
        d.code = TCodeKind::Sjis;
        d.codeName = kUnknownCodeName;
        return d;
    }
  }
  d.codeName = CodeNameOf(d.code);
  return d;
}

void JisPairToSjis(unsigned char j1, unsigned char j2, unsigned char& s1, unsigned char& s2) {
  // Two JIS rows share one first byte. From row byte 95 on, the larger offset jumps over 0xA0 to
  // 0xDF, where the half-width katakana lie: 94 gives 0x9F and 95 gives 0xE0.
  s1 = static_cast<unsigned char>(((j1 + 1) >> 1) + (j1 < 95 ? 112 : 176));
  // Odd rows take the lower second bytes and skip 0x7F: 95 becomes 0x7E and 96 becomes 0x80. Even
  // rows follow from 0x9F, so 0x30 0x21 gives 0x88 0x9F.
  s2 = static_cast<unsigned char>(j2 + ((j1 & 1) ? (j2 > 95 ? 32 : 31) : 126));
}

void SjisPairToJis(unsigned char s1, unsigned char s2, unsigned char& j1, unsigned char& j2) {
  // A second byte below 159 (0x9F) marks the odd row of the two. 0x83 0x41 gives (131 - 112) * 2 -
  // 1 = 0x25 and 65 - 31 = 0x22.
  const int adjust = s2 < 159 ? 1 : 0;
  j1 = static_cast<unsigned char>(((s1 - (s1 < 160 ? 112 : 176)) << 1) - adjust);
  j2 = static_cast<unsigned char>(s2 - (adjust ? (s2 > 127 ? 32 : 31) : 126));
}

namespace {
// JIS X 0208 cell of the full-width counterpart of each half-width katakana
// 0xA1–0xDF, in row 0x21 for the punctuation and marks, 0x25 for the rest.
constexpr unsigned char kHalfKanaCell[63] = {
    0x23, 0x56, 0x57, 0x22, 0x26, 0x72, 0x21, 0x23, 0x25, 0x27, 0x29, 0x63, 0x65, 0x67, 0x43, 0x3C,
    0x22, 0x24, 0x26, 0x28, 0x2A, 0x2B, 0x2D, 0x2F, 0x31, 0x33, 0x35, 0x37, 0x39, 0x3B, 0x3D, 0x3F,
    0x41, 0x44, 0x46, 0x48, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x52, 0x55, 0x58, 0x5B, 0x5E, 0x5F,
    0x60, 0x61, 0x62, 0x64, 0x66, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6F, 0x73, 0x2B, 0x2C};
}  // namespace

void HalfKanaToJis(std::string_view text, std::size_t& pos, unsigned char& j1, unsigned char& j2) {
  const auto k = static_cast<unsigned char>(text[pos]);
  // pos must lie inside text on entry. It moves past the katakana, and past a following sound mark
  // as well if the two merge into one character.
  ++pos;
  if (k < 0xA1 || k > 0xDF) {  // not a half-width katakana: nothing sensible to map
    j1 = 0x21;
    j2 = 0x29;
    return;
  }
  unsigned char t = kHalfKanaCell[k - 0xA1];
  const bool punct = (k >= 0xA1 && k <= 0xA5) || k == 0xB0 || k == 0xDE || k == 0xDF;
  j1 = punct ? 0x21 : 0x25;
  const unsigned char next = pos < text.size() ? static_cast<unsigned char>(text[pos]) : 0;
  if (next == 0xDE) {
    // The voiced form of 0xB3 does not stand next to its plain form in the row, so its cell is
    // given outright.
    if (k == 0xB3) {
      t = 0x74;
      ++pos;
    } else if ((k >= 0xB6 && k <= 0xC4) || (k >= 0xCA && k <= 0xCE)) {
      t = static_cast<unsigned char>(t + 1);
      ++pos;
    }
  } else if (next == 0xDF && k >= 0xCA && k <= 0xCE) {
    // Plain, voiced and semi-voiced forms follow one another in the row: 0xCA 0xDF gives 0x4F + 2
    // = 0x51. A mark that cannot join stays for the next call.
    t = static_cast<unsigned char>(t + 2);
    ++pos;
  }
  j2 = t;
}

std::string JisToSjis(std::string_view jis) {
  std::string out;
  out.reserve(jis.size());
  bool dbl = false;
  std::size_t i = 0;
  const std::size_t n = jis.size();
  while (i < n) {
    const auto b = static_cast<unsigned char>(jis[i]);
    if (b == 0x1B) {
      if (i + 1 < n) {
        if (jis[i + 1] == '$') dbl = true;
        else if (jis[i + 1] == '(') dbl = false;
      }
      // Escape sequences are taken as three bytes, such as ESC $ B. In double-byte mode every
      // other byte is read as half of a pair, so the text must switch back before a line end.
      i += 3;
      continue;
    }
    if (dbl) {
      if (i + 1 >= n) break;  // a pair cut off by the end is dropped
      unsigned char s1, s2;
      JisPairToSjis(b, static_cast<unsigned char>(jis[i + 1]), s1, s2);
      out.push_back(static_cast<char>(s1));
      out.push_back(static_cast<char>(s2));
      i += 2;
      continue;
    }
    out.push_back(static_cast<char>(b));
    ++i;
  }
  // The result ends before the first zero byte, even if more was converted.
  const std::size_t nul = out.find('\0');
  if (nul != std::string::npos) out.resize(nul);
  return out;
}

std::string EucToSjis(std::string_view euc) {
  std::string out;
  out.reserve(euc.size());
  const std::size_t n = euc.size();
  std::size_t i = 0;
  while (i < n) {
    const auto b = static_cast<unsigned char>(euc[i]);
    if (b <= 0x80 || b == 0xFF) {
      out.push_back(static_cast<char>(b));
      ++i;
    } else if (b == 0x8E) {
      // Shift_JIS writes half-width katakana as one byte of the same value, so the prefix is
      // dropped; a prefix at the very end gives nothing.
      if (i + 1 < n) out.push_back(euc[i + 1]);
      i += 2;
    } else {
      if (i + 1 >= n) break;
      unsigned char s1, s2;
      // An EUC pair is the JIS pair with the high bits set, so clearing them is enough to use the
      // JIS formula.
      JisPairToSjis(b & 0x7F, static_cast<unsigned char>(euc[i + 1]) & 0x7F, s1, s2);
      out.push_back(static_cast<char>(s1));
      out.push_back(static_cast<char>(s2));
      i += 2;
    }
  }
  return out;
}

std::string SjisToJis(std::string_view sjis) {
  std::string out;
  out.reserve(sjis.size() + sjis.size() / 4);
  bool dbl = false;
  const std::size_t n = sjis.size();
  std::size_t i = 0;
  while (i < n) {
    const auto b = static_cast<unsigned char>(sjis[i]);
    if (b < 0x80) {
      // ASCII, line ends included, is written after the switch back, so a reader does not take it
      // for half of a pair.
      if (dbl) {
        out.append(kJisKanjiOut);
        dbl = false;
      }
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    unsigned char j1, j2;
    if (b >= 0xA1 && b <= 0xDF) {
      // The output has no half-width form: these katakana become full-width, and converting back
      // does not restore them.
      HalfKanaToJis(sjis, i, j1, j2);
    } else {
      if (i + 1 >= n) break;  // a pair cut off by the end is dropped
      SjisPairToJis(b, static_cast<unsigned char>(sjis[i + 1]), j1, j2);
      i += 2;
    }
    if (!dbl) {
      out.append(kJisKanjiIn);
      dbl = true;
    }
    out.push_back(static_cast<char>(j1));
    out.push_back(static_cast<char>(j2));
  }
  // Also reached after a cut-off pair, so the output does not end in double-byte mode.
  if (dbl) out.append(kJisKanjiOut);
  return out;
}

std::string SjisToEuc(std::string_view sjis) {
  std::string out;
  out.reserve(sjis.size() + sjis.size() / 8);
  const std::size_t n = sjis.size();
  std::size_t i = 0;
  while (i < n) {
    const auto b = static_cast<unsigned char>(sjis[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
    } else if (b >= 0xA1 && b <= 0xDF) {
      // Unlike in JIS, half-width katakana keeps its width here, at the cost of a prefix byte.
      out.push_back(static_cast<char>(0x8E));
      out.push_back(static_cast<char>(b));
      ++i;
    } else {
      if (i + 1 >= n) break;
      unsigned char j1, j2;
      SjisPairToJis(b, static_cast<unsigned char>(sjis[i + 1]), j1, j2);
      // Setting the high bits turns the JIS pair into EUC: 0x88 0x9F becomes 0x30 0x21 and then
      // 0xB0 0xA1.
      out.push_back(static_cast<char>(j1 + 0x80));
      out.push_back(static_cast<char>(j2 + 0x80));
      i += 2;
    }
  }
  return out;
}

}  // namespace lumora
