// Character-code kinds, line-end kinds, their detection from a file's first
// bytes, and the byte conversions between the JIS family and Shift_JIS.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/document/detect.h"

namespace lumora {

enum class TCodeKind : int {
  Ascii = 0,
  Binary = 1,
  Jis83 = 2,
  Jis78 = 3,
  Euc = 4,
  Sjis = 5,
  EucOrSjis = 6,  // undecided; exists only inside detection
  Unicode = 7,    // UTF-16 little-endian
  Utf = 8,        // UTF-8
};

enum class TLineEndKind : int { None = 0, CrLf = 1, Cr = 2, Lf = 3 };

inline constexpr const char* kUnknownCodeName = "UnKnown(SJIS?)";

// "ASCII", "BINARY", "JIS83", "JIS78", "EUC", "SJIS", "Unicode", "UTF"; any other
// kind gives "UnKnown(SJIS?)".
const char* CodeNameOf(TCodeKind kind);
// "CRLF", "CR", "LF"; None gives "CRLF" (a text without line ends counts as CRLF).
const char* LineEndNameOf(TLineEndKind kind);
const char* LineEndChars(TLineEndKind kind);

inline constexpr std::size_t kSampleSize = 2049;
inline constexpr std::size_t kScanLimit = 512;

// Detection on the bytes of a file's start (see DetectFileCode for the order).
TCodeKind DetectCode(std::string_view sample);
TLineEndKind DetectLineEnd(std::string_view text);
std::string ConvertLineEnds(std::string_view text, TLineEndKind target);
bool PreferEuc(std::string_view sample);

// These look at a file's first bytes and its full size; head must hold at least
// the first 517 bytes of the file (or all of it when shorter).
bool HasUtf16Bom(std::string_view head, std::uint64_t fileSize);
bool LooksLikeUtf8(std::string_view head, std::uint64_t fileSize);
bool IsBinaryFile(std::string_view head, std::uint64_t fileSize);

// The whole detection of DetectFileCode on a file's first bytes: the code kind
// (never EucOrSjis), its display name and the line end of the sample.
struct TDetection {
  TCodeKind code = TCodeKind::Ascii;
  std::string codeName = "ASCII";
  TLineEndKind lineEnd = TLineEndKind::CrLf;
  std::string lineEndName = "CRLF";
};
// In the default mode head should be the whole file (a reader that streams a
// large file may pass a long prefix); the mode is the process's setting
// unless given.
TDetection DetectBytes(std::string_view head, std::uint64_t fileSize);
TDetection DetectBytes(std::string_view head, std::uint64_t fileSize, TDetectMode mode);
// The same once the caller has run the whole-file UTF-8 check itself
// (utf8Text: IsUtf8Text of the file; looked at only in the default mode).
TDetection DetectBytesChecked(std::string_view head, std::uint64_t fileSize, TDetectMode mode, bool utf8Text);

// The line end of UTF-16LE bytes (after any byte-order mark): the first CR or
// LF unit decides, as DetectLineEnd does for a text. The window and the
// readers tell a UTF-16 file's line end by this one rule.
TLineEndKind DetectUtf16LineEnd(std::string_view bytes);

// Byte conversions of the JIS family, as plain arithmetic without checks.
void JisPairToSjis(unsigned char j1, unsigned char j2, unsigned char& s1, unsigned char& s2);
void SjisPairToJis(unsigned char s1, unsigned char s2, unsigned char& j1, unsigned char& j2);
// Full-width JIS code of the half-width katakana at text[pos]; pos moves past it
// and past a voiced mark merged into it.
void HalfKanaToJis(std::string_view text, std::size_t& pos, unsigned char& j1, unsigned char& j2);

std::string JisToSjis(std::string_view jis);
std::string EucToSjis(std::string_view euc);
std::string SjisToJis(std::string_view sjis);
std::string SjisToEuc(std::string_view sjis);

inline constexpr std::string_view kJisKanjiIn = "\x1b$B";
inline constexpr std::string_view kJisKanjiOut = "\x1b(J";

}  // namespace lumora
