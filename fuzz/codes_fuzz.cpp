// Detection and every conversion must take any bytes without crashing or
// hanging, a file read in its own code must encode back to the same bytes, and
// a file cut where the reader cuts long lines must decode as in one piece.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/document/codec.h"
#include "core/document/kanjicode.h"
#include "core/text/cp932.h"
#include "core/text/textutil.h"
#include "core/text/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumora;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const TDetection d = DetectBytes(bytes, bytes.size());
  if (d.code == TCodeKind::EucOrSjis) std::abort();
  for (TDetectMode mode : {TDetectMode::Utf8First, TDetectMode::Classic}) {
    if (DetectBytes(bytes, bytes.size(), mode).code == TCodeKind::EucOrSjis) std::abort();
  }
  // The whole-file check fed in pieces says what it says on the whole, and
  // never calls ill-formed bytes UTF-8.
  {
    TUtf8Check pieces;
    for (std::size_t i = 0; i < size; i += 1 + size % 7) pieces.Feed(std::string_view(bytes).substr(i, 1 + size % 7));
    pieces.Finish(true);
    TUtf8Check whole;
    whole.Feed(bytes);
    whole.Finish(true);
    if (pieces.Valid() != whole.Valid() || pieces.Valid() != IsValidUtf8(bytes)) std::abort();
  }
  ScoreEucOverSjis(bytes);
  DetectCode(bytes);
  PreferEuc(bytes);
  ConvertLineEnds(bytes, static_cast<TLineEndKind>(1 + size % 3));
  SjisToJis(JisToSjis(bytes));
  SjisToEuc(EucToSjis(bytes));
  SjisToJis(bytes);
  SjisToEuc(bytes);

  for (TCodeKind code : {TCodeKind::Sjis, TCodeKind::Jis83, TCodeKind::Euc, TCodeKind::Unicode, TCodeKind::Utf}) {
    TJisEscapes escapes;
    const std::string text = DecodeBytes(bytes, code, &escapes);
    if (!IsValidUtf8(text)) std::abort();
    if (EncodeText(text, code, escapes, TRawBytes::Keep, nullptr) != bytes) std::abort();
    TEncodeReport report;
    const std::string normal = NormalizeLineEnds(text);
    EncodeText(normal, static_cast<TCodeKind>((static_cast<int>(code) + 3) % 9), TJisEscapes{}, TRawBytes::Report,
               &report);
    if (report.count && report.firstOffset >= normal.size()) std::abort();
    // A long line is read in pieces cut here: the pieces must decode as the whole.
    const std::size_t cut = CharacterCut(bytes, size / 3, code);
    if (cut != 0 && (cut <= size / 3 || cut > size ||
                     DecodeBytes(bytes.substr(0, cut), code) + DecodeBytes(bytes.substr(cut), code) != text)) {
      std::abort();
    }
    ReverseString(text);
    SplitCommaList(text);
    Cp932Width(text);
  }
  if (Utf8ToSjis(SjisToUtf8(bytes)) != bytes) std::abort();
  return 0;
}
