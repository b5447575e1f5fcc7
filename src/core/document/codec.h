// Lossless conversion between a file's bytes in any of the supported codes and
// the UTF-8 text the program works on. Units that do not decode (or that would
// not be written back the same) are kept as raw-byte characters, so decoding
// and encoding again in the same code gives the file's bytes back. A NUL byte
// (a NUL unit in UTF-16) is the character U+0000 and goes to a 0 in every code.
#pragma once

#include <string>
#include <string_view>

#include "core/document/kanjicode.h"
#include "core/text/cp932.h"

namespace lumora {

// The escape sequences a JIS file switches with; saving as JIS writes the ones
// the file was read with, and the usual ones for a text that came from elsewhere.
struct TJisEscapes {
  std::string kanjiIn{kJisKanjiIn};
  std::string kanjiOut{kJisKanjiOut};
};

// bytes: the file's content after any byte-order mark. ASCII, BINARY and SJIS
// decode as code page 932, JIS83/JIS78 as ISO-2022-JP, EUC as EUC-JP, Unicode as
// UTF-16LE, UTF as UTF-8. When seen is given, it receives the JIS escapes found.
std::string DecodeBytes(std::string_view bytes, TCodeKind code, TJisEscapes* seen = nullptr);

// True when DecodeBytes would give the bytes back unchanged (well-formed UTF-8
// read as UTF-8), so that a caller holding them can keep them instead.
bool DecodesUnchanged(std::string_view bytes, TCodeKind code);

// What to do with raw-byte characters when encoding: write the byte back (the
// text is saved in the code it was read from) or count them as characters that
// cannot be written (the text goes to another code) and write '?'.
enum class TRawBytes { Keep, Report };

// Encodes text (no byte-order mark is added). Characters the code cannot hold
// are counted in report and written as '?'; half-width katakana, which JIS has
// no room for, are counted apart (widened) and written as their full-width forms.
std::string EncodeText(std::string_view text, TCodeKind code, const TJisEscapes& escapes, TRawBytes raw,
                       TEncodeReport* report);

// A place after from where bytes of a code without a shift state (not JIS,
// not UTF-16), which start at a character, can be cut so that decoding the two
// parts gives what decoding the whole would: no character and no CR LF is
// split, whatever bytes follow. 0 when there is none.
std::size_t CharacterCut(std::string_view bytes, std::size_t from, TCodeKind code);

// Line ends CR LF, CR and LF all become CR LF: the document text's form.
std::string NormalizeLineEnds(std::string_view text);
void NormalizeLineEndsInPlace(std::string& text);
// Appends text to out with its line ends made CR LF (a text cut only after a
// line break, so a CR LF pair is never split).
void AppendNormalizedLineEnds(std::string& out, std::string_view text);
// Every CR LF of encoded bytes becomes the target's line end (LF or CR), in
// place. Only for codes in which CR and LF bytes stand for nothing else.
void ChangeCrLfInPlace(std::string& bytes, TLineEndKind target);
// Whether every line break of bytes (CR LF, a lone CR or a lone LF) already has
// target's form (CrLf, Cr or Lf); anyBreak tells whether there is one. For codes
// in which CR and LF bytes stand for nothing else.
bool LineEndsAre(std::string_view bytes, TLineEndKind target, bool& anyBreak);
// Writes bytes to out with every line break made target's (bytes cut only
// where no CR LF pair is split); out has room for twice bytes.size() (CR LF)
// or is bytes.data() itself (LF or CR, which never take more room). Returns
// the length.
std::size_t ChangeLineEndsInto(std::string_view bytes, char* out, TLineEndKind target);

}  // namespace lumora
