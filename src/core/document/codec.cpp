#include "core/document/codec.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/text/bytescan.h"
#include "core/text/bytewriter.h"
#include "core/text/utf8.h"

namespace lumora {
namespace {

// A byte kept as its raw-byte character, into either kind of output.
inline void PutRaw(std::string& out, unsigned char b) { AppendUtf8(out, RawByteChar(b)); }
inline void PutRaw(TByteWriter& w, unsigned char b) { PutUtf8(w, RawByteChar(b)); }

// The two-byte Shift_JIS code that the JIS family can carry for c: code page
// 932's own code, or for IBM extension characters their NEC selected code.
// Codes past row 94 (user-defined, IBM rows) have no place in JIS or EUC.
bool JisFamilySjisCode(char32_t c, unsigned char& s1, unsigned char& s2) {
  std::uint32_t code = cp932::EncodeCompat(c);
  if (code == cp932::kNoCode || code <= 0xFF) return false;
  if ((code >> 8) >= 0xF0) {
    code = cp932::NecSelectedCode(c);
    if (code == cp932::kNoCode) return false;
  }
  s1 = static_cast<unsigned char>(code >> 8);
  s2 = static_cast<unsigned char>(code & 0xFF);
  return true;
}

bool ComputeJisPair(char32_t c, unsigned char& j1, unsigned char& j2) {
  unsigned char s1, s2;
  if (!JisFamilySjisCode(c, s1, s2)) return false;
  SjisPairToJis(s1, s2, j1, j2);
  return j1 >= 0x21 && j1 <= 0x7E && j2 >= 0x21 && j2 <= 0x7E;
}

// The JIS X 0208 side of the codec as two lookups: the pair of every BMP
// character that has one, and the character (as packed UTF-8) of every pair
// that is written back the same.
struct JisTables {
  std::vector<std::uint16_t> pairOf;   // code point -> j1 << 8 | j2, 0 = none
  std::vector<std::uint32_t> utf8Of;   // (j1 - 0x21) * 94 + (j2 - 0x21) -> packed UTF-8 | length << 24
  std::vector<char32_t> charOf;
  JisTables() : pairOf(0x10000, 0), utf8Of(94 * 94, 0), charOf(94 * 94, 0) {
    for (char32_t c = 0x80; c < 0x10000; ++c) {
      unsigned char j1, j2;
      if (ComputeJisPair(c, j1, j2)) pairOf[c] = static_cast<std::uint16_t>(j1 << 8 | j2);
    }
    for (unsigned j1 = 0x21; j1 <= 0x7E; ++j1) {
      for (unsigned j2 = 0x21; j2 <= 0x7E; ++j2) {
        unsigned char s1, s2;
        JisPairToSjis(static_cast<unsigned char>(j1), static_cast<unsigned char>(j2), s1, s2);
        const std::uint32_t cp = cp932::DecodePair(s1, s2);
        if (cp == cp932::kNoCode || cp >= 0x10000 || pairOf[cp] != (j1 << 8 | j2)) continue;
        std::size_t n;
        const std::uint32_t packed = PackUtf8(cp, n);
        utf8Of[(j1 - 0x21) * 94 + (j2 - 0x21)] = packed | static_cast<std::uint32_t>(n) << 24;
        charOf[(j1 - 0x21) * 94 + (j2 - 0x21)] = cp;
      }
    }
  }
};

const JisTables& J() {
  static const JisTables tables;
  return tables;
}

bool JisPairOf(char32_t c, unsigned char& j1, unsigned char& j2) {
  if (c >= 0x10000) return false;
  const std::uint16_t p = J().pairOf[c];
  if (p == 0) return false;
  j1 = static_cast<unsigned char>(p >> 8);
  j2 = static_cast<unsigned char>(p & 0xFF);
  return true;
}

// The character of a JIS pair, or 0 when the pair would not be written back the same.
char32_t DecodeJisPair(unsigned char j1, unsigned char j2) {
  if (j1 < 0x21 || j1 > 0x7E || j2 < 0x21 || j2 > 0x7E) return 0;
  return J().charOf[(j1 - 0x21) * 94 + (j2 - 0x21)];
}

std::string DecodeEuc(std::string_view s) {
  const JisTables& jt = J();
  const std::size_t n = s.size();
  const char* in = s.data();
  TByteWriter w(n + n / 2);
  std::size_t i = 0;
  while (i < n) {
    if (PutPlainAscii8(w, in, i, n)) continue;
    const auto b = static_cast<unsigned char>(in[i]);
    if (b < 0x80) {
      w.Put(static_cast<char>(b));
      ++i;
      continue;
    }
    if (b >= 0xA1 && b <= 0xFE && i + 1 < n) {
      const auto t = static_cast<unsigned char>(in[i + 1]);
      if (t >= 0xA1 && t <= 0xFE) {
        const std::uint32_t packed = jt.utf8Of[(b - 0xA1) * 94 + (t - 0xA1)];
        if (packed) {
          w.PutPacked(packed & 0xFFFFFF, packed >> 24);
        } else {
          PutRaw(w, b);
          PutRaw(w, t);
        }
        i += 2;
        continue;
      }
    }
    if (b == 0x8E && i + 1 < n) {
      const auto k = static_cast<unsigned char>(in[i + 1]);
      if (k >= 0xA1 && k <= 0xDF) {
        PutUtf8(w, cp932::DecodeSingle(k));
        i += 2;
        continue;
      }
    }
    if (b == 0x8F && i + 2 < n && static_cast<unsigned char>(in[i + 1]) >= 0xA1 &&
        static_cast<unsigned char>(in[i + 2]) >= 0xA1) {  // JIS X 0212: not in code page 932, kept as bytes
      PutRaw(w, b);
      PutRaw(w, static_cast<unsigned char>(in[i + 1]));
      PutRaw(w, static_cast<unsigned char>(in[i + 2]));
      i += 3;
      continue;
    }
    PutRaw(w, b);
    ++i;
  }
  return w.Take();
}

bool IsDesignation(std::string_view seq, char intermediate) {
  if (seq.size() != 3 || seq[1] != intermediate) return false;
  return intermediate == '$' ? (seq[2] == 'B' || seq[2] == '@') : (seq[2] == 'B' || seq[2] == 'J');
}

// ISO-2022-JP. Two modes are followed: the file's (what its escapes say) and the
// writer's (what EncodeText would be in after writing the text so far). An
// escape is dropped from the text only where the writer would put the very same
// sequence back; any other escape, and any byte the writer could not produce in
// its place, is kept as raw bytes.
std::string DecodeJis(std::string_view s, TJisEscapes* seen) {
  std::string out;
  out.reserve(s.size() + s.size() / 2);
  const std::size_t n = s.size();
  std::string kin, kout;
  bool fileDbl = false, encDbl = false, implicitAllowed = true;
  struct {
    std::size_t outLen = 0, inPos = 0;
    bool fileDbl = false;
    std::string kout;
  } lastIn;
  std::size_t i = 0;
  while (true) {
    if (i >= n) {
      if (!encDbl) break;
      // The file ends inside a double-byte run without closing it, where the
      // writer would close it: keep that last run as raw bytes instead.
      out.resize(lastIn.outLen);
      i = lastIn.inPos;
      fileDbl = lastIn.fileDbl;
      kout = lastIn.kout;
      encDbl = false;
      implicitAllowed = false;
      continue;
    }
    const auto b = static_cast<unsigned char>(s[i]);
    if (b == 0x1B) {
      const std::size_t len = std::min<std::size_t>(3, n - i);
      const std::string_view seq = s.substr(i, len);
      if (implicitAllowed && !encDbl && IsDesignation(seq, '$') && (kin.empty() || kin == seq) && i + 4 < n) {
        const char32_t cp = DecodeJisPair(static_cast<unsigned char>(s[i + 3]), static_cast<unsigned char>(s[i + 4]));
        if (cp) {
          lastIn = {out.size(), i, fileDbl, kout};
          if (kin.empty()) kin = seq;
          AppendUtf8(out, cp);
          fileDbl = encDbl = true;
          i += 5;
          continue;
        }
      }
      if (encDbl && fileDbl && IsDesignation(seq, '(') && (kout.empty() || kout == seq)) {
        if (i + 3 == n) {
          kout = seq;
          fileDbl = encDbl = false;
          i += 3;
          continue;
        }
        const auto next = static_cast<unsigned char>(s[i + 3]);
        if (next < 0x80 && next != 0x1B) {
          kout = seq;
          fileDbl = encDbl = false;
          out.push_back(static_cast<char>(next));
          i += 4;
          continue;
        }
      }
      for (char c : seq) PutRaw(out, static_cast<unsigned char>(c));
      if (len >= 2 && seq[1] == '$') fileDbl = true;
      else if (len >= 2 && seq[1] == '(') fileDbl = false;
      i += len;
      continue;
    }
    if (fileDbl) {
      if (encDbl && i + 1 < n) {
        const char32_t cp = DecodeJisPair(b, static_cast<unsigned char>(s[i + 1]));
        if (cp) {
          AppendUtf8(out, cp);
          i += 2;
          continue;
        }
      }
      PutRaw(out, b);
      if (i + 1 < n) PutRaw(out, static_cast<unsigned char>(s[i + 1]));
      i += 2;
      continue;
    }
    if (b < 0x80 && !encDbl) {
      out.push_back(static_cast<char>(b));
    } else {
      PutRaw(out, b);
    }
    ++i;
  }
  if (seen) {
    seen->kanjiIn = kin.empty() ? std::string(kJisKanjiIn) : kin;
    seen->kanjiOut = kout.empty() ? std::string(kJisKanjiOut) : kout;
  }
  return out;
}

// Offset, from `from`, of the first byte that decoding UTF-8 would not keep as
// it stands (a byte of an ill-formed sequence, or a sequence in the raw-byte
// range); s.size() when there is none.
std::size_t NextUtf8Escape(std::string_view s, std::size_t from) {
  const std::size_t n = s.size();
  const char* in = s.data();
  std::size_t i = from;
  while (i < n) {
    if (i + 8 <= n && IsPlainAscii8(in + i)) {
      i += 8;
      continue;
    }
    const auto b = static_cast<unsigned char>(in[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    // The common Japanese case, a three-byte sequence that needs none of the
    // overlong or surrogate checks, without a call.
    if (b >= 0xE1 && b <= 0xEF && b != 0xED && i + 2 < n && (static_cast<unsigned char>(in[i + 1]) & 0xC0) == 0x80 &&
        (static_cast<unsigned char>(in[i + 2]) & 0xC0) == 0x80) {
      i += 3;
      continue;
    }
    char32_t cp = 0;
    const std::size_t len = WellFormedUtf8At(s, i, cp);
    if (len == 0 || IsRawByte(cp)) return i;
    i += len;
  }
  return n;
}

std::string DecodeUtf8Bytes(std::string_view s) {
  // Well-formed stretches are copied as they stand; only the bytes that must
  // become raw-byte characters break a stretch.
  const std::size_t n = s.size();
  TByteWriter w(n);
  std::size_t i = 0;
  while (i < n) {
    const std::size_t k = NextUtf8Escape(s, i);
    w.Put(s.substr(i, k - i));
    if (k == n) break;
    char32_t cp = 0;
    const std::size_t len = WellFormedUtf8At(s, k, cp);
    const std::size_t count = len == 0 ? 1 : len;  // a raw-range sequence goes byte by byte
    for (std::size_t j = 0; j < count; ++j) PutRaw(w, static_cast<unsigned char>(s[k + j]));
    i = k + count;
  }
  return w.Take();
}

std::string DecodeUtf16Le(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 2);
  const std::size_t n = s.size();
  auto unit = [&](std::size_t i) -> char32_t {
    return static_cast<unsigned char>(s[i]) | static_cast<unsigned char>(s[i + 1]) << 8;
  };
  std::size_t i = 0;
  while (i + 1 < n) {
    const char32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < n) {
      const char32_t v = unit(i + 2);
      if (v >= 0xDC00 && v <= 0xDFFF) {
        const char32_t cp = 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00);
        if (IsRawByte(cp)) {
          for (std::size_t k = 0; k < 4; ++k) PutRaw(out, static_cast<unsigned char>(s[i + k]));
        } else {
          AppendUtf8(out, cp);
        }
        i += 4;
        continue;
      }
    }
    if (u >= 0xD800 && u <= 0xDFFF) {
      PutRaw(out, static_cast<unsigned char>(s[i]));
      PutRaw(out, static_cast<unsigned char>(s[i + 1]));
    } else {
      AppendUtf8(out, u);
    }
    i += 2;
  }
  if (i < n) PutRaw(out, static_cast<unsigned char>(s[i]));
  return out;
}

// --- encoding -------------------------------------------------------------

struct Encoder {
  TRawBytes raw;
  TEncodeReport* report;
  std::string out;

  // Returns true when c was a raw byte and has been dealt with.
  bool Raw(char32_t c, std::size_t at) {
    if (!IsRawByte(c)) return false;
    if (raw == TRawBytes::Keep) {
      out.push_back(static_cast<char>(RawByteValue(c)));
    } else {
      Fail(at, c);
    }
    return true;
  }
  void Fail(std::size_t at, char32_t c) {
    if (report) report->Add(at, c);
    out.push_back('?');
  }
};

std::string EncodeEuc(std::string_view text, TRawBytes raw, TEncodeReport* report) {
  Encoder e{raw, report, BigBuffer(text.size() + 16)};
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      e.out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    const std::size_t at = i;
    const char32_t c = NextCodePoint(text, i);
    if (e.Raw(c, at)) continue;
    if (c >= 0xFF61 && c <= 0xFF9F) {
      e.out.push_back(static_cast<char>(0x8E));
      e.out.push_back(static_cast<char>(cp932::Encode(c)));
      continue;
    }
    unsigned char j1, j2;
    if (JisPairOf(c, j1, j2)) {
      e.out.push_back(static_cast<char>(j1 | 0x80));
      e.out.push_back(static_cast<char>(j2 | 0x80));
    } else {
      e.Fail(at, c);
    }
  }
  return std::move(e.out);
}

std::string EncodeJis(std::string_view text, const TJisEscapes& esc, TRawBytes raw, TEncodeReport* report) {
  Encoder e{raw, report, BigBuffer(text.size() + text.size() / 4 + 16)};
  bool dbl = false;
  auto single = [&](char ch) {
    if (dbl) {
      e.out += esc.kanjiOut;
      dbl = false;
    }
    e.out.push_back(ch);
  };
  auto pair = [&](unsigned char j1, unsigned char j2) {
    if (!dbl) {
      e.out += esc.kanjiIn;
      dbl = true;
    }
    e.out.push_back(static_cast<char>(j1));
    e.out.push_back(static_cast<char>(j2));
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      single(static_cast<char>(b));
      ++i;
      continue;
    }
    const std::size_t at = i;
    const char32_t c = NextCodePoint(text, i);
    if (IsRawByte(c)) {
      if (raw == TRawBytes::Keep) {
        e.out.push_back(static_cast<char>(RawByteValue(c)));
      } else {
        if (report) report->Add(at, c);
        single('?');
      }
      continue;
    }
    if (c >= 0xFF61 && c <= 0xFF9F) {
      // JIS has no half-width katakana: they go over as full-width ones, a
      // following voiced mark merged, and the caller hears about it.
      std::string kana(1, static_cast<char>(cp932::Encode(c)));
      std::size_t after = i;
      if (after < text.size()) {
        std::size_t peek = after;
        const char32_t m = NextCodePoint(text, peek);
        if (m == 0xFF9E || m == 0xFF9F) {
          kana.push_back(static_cast<char>(cp932::Encode(m)));
          after = peek;
        }
      }
      std::size_t pos = 0;
      unsigned char j1, j2;
      HalfKanaToJis(kana, pos, j1, j2);
      if (report) report->widened += pos;
      if (pos == 2) i = after;
      pair(j1, j2);
      continue;
    }
    unsigned char j1, j2;
    if (JisPairOf(c, j1, j2)) {
      pair(j1, j2);
    } else {
      if (report) report->Add(at, c);
      single('?');
    }
  }
  if (dbl) e.out += esc.kanjiOut;
  return std::move(e.out);
}

std::string EncodeUtf16Le(std::string_view text, TRawBytes raw, TEncodeReport* report) {
  Encoder e{raw, report, BigBuffer(text.size() * 2 + 16)};
  auto put = [&](char32_t u) {
    e.out.push_back(static_cast<char>(u & 0xFF));
    e.out.push_back(static_cast<char>(u >> 8));
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t at = i;
    const char32_t c = NextCodePoint(text, i);
    if (IsRawByte(c)) {
      if (raw == TRawBytes::Keep) {
        e.out.push_back(static_cast<char>(RawByteValue(c)));
      } else {
        if (report) report->Add(at, c);
        put('?');
      }
    } else if (c >= 0x10000) {
      put(0xD800 + ((c - 0x10000) >> 10));
      put(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      put(c);
    }
  }
  return std::move(e.out);
}

std::string EncodeUtf8(std::string_view text, TRawBytes raw, TEncodeReport* report) {
  // Raw-byte characters all start with F4; everything else is written as it is.
  Encoder e{raw, report, BigBuffer(text.size())};
  std::size_t i = 0;
  while (i < text.size()) {
    const void* hit = std::memchr(text.data() + i, 0xF4, text.size() - i);
    const std::size_t k = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : text.size();
    e.out.append(text.substr(i, k - i));
    if (k == text.size()) break;
    std::size_t next = k;
    const char32_t c = NextCodePoint(text, next);
    if (!e.Raw(c, k)) e.out.append(text.substr(k, next - k));
    i = next;
  }
  return std::move(e.out);
}

std::string EncodeSjis(std::string_view text, TRawBytes raw, TEncodeReport* report) {
  return Utf8ToSjis(text, report, raw == TRawBytes::Keep);
}

}  // namespace

bool DecodesUnchanged(std::string_view bytes, TCodeKind code) {
  return code == TCodeKind::Utf && NextUtf8Escape(bytes, 0) == bytes.size();
}

std::string DecodeBytes(std::string_view bytes, TCodeKind code, TJisEscapes* seen) {
  switch (code) {
    case TCodeKind::Jis83:
    case TCodeKind::Jis78: return DecodeJis(bytes, seen);
    case TCodeKind::Euc: return DecodeEuc(bytes);
    case TCodeKind::Unicode: return DecodeUtf16Le(bytes);
    case TCodeKind::Utf: return DecodeUtf8Bytes(bytes);
    default: return SjisToUtf8(bytes);
  }
}

std::string EncodeText(std::string_view text, TCodeKind code, const TJisEscapes& escapes, TRawBytes raw,
                       TEncodeReport* report) {
  switch (code) {
    case TCodeKind::Jis83:
    case TCodeKind::Jis78: return EncodeJis(text, escapes, raw, report);
    case TCodeKind::Euc: return EncodeEuc(text, raw, report);
    case TCodeKind::Unicode: return EncodeUtf16Le(text, raw, report);
    case TCodeKind::Utf: return EncodeUtf8(text, raw, report);
    default: return EncodeSjis(text, raw, report);
  }
}

std::size_t CharacterCut(std::string_view bytes, std::size_t from, TCodeKind code) {
  const std::size_t n = bytes.size();
  if (n < 2 || from >= n - 1) return 0;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  // A CR as the last byte may have its LF in the bytes to come.
  auto splitsCrLf = [&](std::size_t cut) { return b[cut - 1] == '\r' && (cut == n || b[cut] == '\n'); };
  switch (code) {
    case TCodeKind::Jis83:
    case TCodeKind::Jis78:
    case TCodeKind::Unicode: return 0;
    case TCodeKind::Utf: {
      // Before the first byte of the last character (a byte that is no
      // continuation byte); four continuation bytes in a row belong to no
      // character that the next bytes could complete.
      for (std::size_t k = n - 1; k > from && k + 4 >= n; --k) {
        if ((b[k] & 0xC0) != 0x80) return splitsCrLf(k) ? 0 : k;
      }
      return n - from >= 5 ? n - 1 : 0;
    }
    case TCodeKind::Euc: {
      // A byte below 0xA1 always begins a character (no later byte of one is
      // below 0xA1); from the last one, step as DecodeEuc does while a step
      // cannot reach the end.
      std::size_t i = 0;
      for (std::size_t k = n - 1; k-- > from;) {
        if (b[k] < 0xA1) {
          i = k;
          break;
        }
      }
      while (i + 3 <= n) {
        const unsigned char c = b[i];
        if (c >= 0xA1 && c <= 0xFE && b[i + 1] >= 0xA1 && b[i + 1] <= 0xFE) i += 2;
        else if (c == 0x8E && b[i + 1] >= 0xA1 && b[i + 1] <= 0xDF) i += 2;
        else if (c == 0x8F && b[i + 1] >= 0xA1 && b[i + 2] >= 0xA1) i += 3;
        else i += 1;
      }
      return i > from && !splitsCrLf(i) ? i : 0;
    }
    default: {
      // A byte that is no lead byte always ends a character (it is a character
      // of its own or a second byte); after the last one, step as SjisToUtf8
      // does while a step cannot reach the end.
      std::size_t i = 0;
      for (std::size_t k = n - 1; k-- > from;) {
        if (!cp932::IsLeadByte(b[k])) {
          i = k + 1;
          break;
        }
      }
      while (i + 2 <= n) i += cp932::IsLeadByte(b[i]) && cp932::IsTrailByte(b[i + 1]) ? 2 : 1;
      return i > from && !splitsCrLf(i) ? i : 0;
    }
  }
}

std::string NormalizeLineEnds(std::string_view text) {
  std::string out = BigBuffer(text.size() + text.size() / 16 + 16);
  AppendNormalizedLineEnds(out, text);
  return out;
}

void NormalizeLineEndsInPlace(std::string& text) {
  // Find the breaks that grow (a lone LF or CR) in one scan, then widen from
  // the end a stretch at a time, so a text already in CR LF costs no copy.
  const char* begin = text.data();
  const char* end = begin + text.size();
  std::vector<std::size_t> lone;
  for (const char* p = FindEither(begin, end, '\r', '\n'); p < end; p = FindEither(p, end, '\r', '\n')) {
    if (*p == '\r' && p + 1 < end && p[1] == '\n') {
      p += 2;
    } else {
      lone.push_back(static_cast<std::size_t>(p - begin));
      ++p;
    }
  }
  if (lone.empty()) return;
  const std::size_t n = text.size();
  text.resize(n + lone.size());
  char* s = text.data();
  std::size_t srcEnd = n;             // stretch [pos + 1, srcEnd) moves up by shift
  std::size_t shift = lone.size();
  for (std::size_t k = lone.size(); k-- > 0;) {
    const std::size_t pos = lone[k];
    std::memmove(s + pos + 1 + shift, s + pos + 1, srcEnd - pos - 1);
    // A lone CR or LF both become CR LF.
    s[pos + shift] = '\n';
    s[pos + shift - 1] = '\r';
    --shift;
    srcEnd = pos;
  }
}

void AppendNormalizedLineEnds(std::string& out, std::string_view text) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    const char* k = FindEither(p, end, '\r', '\n');
    out.append(p, static_cast<std::size_t>(k - p));
    if (k == end) break;
    out.append("\r\n");
    p = (*k == '\r' && k + 1 < end && k[1] == '\n') ? k + 2 : k + 1;
  }
}

void ChangeCrLfInPlace(std::string& bytes, TLineEndKind target) {
  if (target != TLineEndKind::Lf && target != TLineEndKind::Cr) return;
  const char keep = target == TLineEndKind::Lf ? '\n' : '\r';
  char* s = bytes.data();
  const std::size_t n = bytes.size();
  std::size_t w = 0, r = 0;
  while (r < n) {
    const void* hit = std::memchr(s + r, '\r', n - r);
    const std::size_t k = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - s) : n;
    if (w != r) std::memmove(s + w, s + r, k - r);
    w += k - r;
    r = k;
    if (r == n) break;
    if (r + 1 < n && s[r + 1] == '\n') {
      s[w++] = keep;
      r += 2;
    } else {
      s[w++] = s[r++];
    }
  }
  bytes.resize(w);
}

bool LineEndsAre(std::string_view bytes, TLineEndKind target, bool& anyBreak) {
  const char* p = bytes.data();
  const std::size_t n = bytes.size();
  const auto has = [&](char c) { return std::memchr(p, c, n) != nullptr; };
  // LF alone, or CR alone: no byte of the other kind. CR LF: as many LF as
  // CR, each CR followed by its LF.
  if (target == TLineEndKind::Lf || target == TLineEndKind::Cr) {
    const char other = target == TLineEndKind::Lf ? '\r' : '\n';
    if (has(other)) {
      anyBreak = true;
      return false;
    }
    anyBreak = has(target == TLineEndKind::Lf ? '\n' : '\r');
    return true;
  }
  std::size_t pairs = 0;
  for (const char* cr = static_cast<const char*>(std::memchr(p, '\r', n)); cr != nullptr;
       cr = static_cast<const char*>(std::memchr(cr + 2, '\r', static_cast<std::size_t>(p + n - cr) - 2))) {
    anyBreak = true;
    if (cr + 1 == p + n || cr[1] != '\n') return false;
    ++pairs;
    if (cr + 2 == p + n) break;
  }
  const std::size_t lfs = CountByte(bytes, '\n');
  anyBreak = anyBreak || lfs > 0;
  return lfs == pairs;
}

std::size_t ChangeLineEndsInto(std::string_view bytes, char* out, TLineEndKind target) {
  const std::string_view to = LineEndChars(target);
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  char* o = out;
  while (p < end) {
    const char* k = FindEither(p, end, '\r', '\n');
    std::memmove(o, p, static_cast<std::size_t>(k - p));
    o += k - p;
    if (k == end) break;
    // Past the break before it is overwritten in place.
    p = (*k == '\r' && k + 1 < end && k[1] == '\n') ? k + 2 : k + 1;
    std::memcpy(o, to.data(), to.size());
    o += to.size();
  }
  return static_cast<std::size_t>(o - out);
}

}  // namespace lumora
