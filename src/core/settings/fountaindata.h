// The colours and word lists of the four syntax-colouring fountains (HTML,
// Delphi/Pascal, Perl, C/C++) as plain data: the colour items of each kind,
// the "Reserve" item, the bracket items, the reserved words, the file
// extensions and Perl's "HereHtml". The tokenizers in src/editor/fountains
// colour text with it; the colour-scheme file stores it as a component stream.
//
// A window keeps one TFountainData per fountain. FreshFountain gives the
// component defaults (every colour clNone), InitialFountain the colours the
// main window starts with; CopyColours copies what the colour scheme decides
// (colour items, "Reserve", bracket items) and leaves the word lists alone.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/colours.h"
#include "core/settings/componentstream.h"

namespace lumora {

enum class TFountainKind : int { None = 0, Html = 1, Delphi = 2, Perl = 3, Cpp = 4 };
inline constexpr TFountainKind kFountainKinds[] = {TFountainKind::Html, TFountainKind::Delphi, TFountainKind::Perl,
                                                   TFountainKind::Cpp};

// Colour item indexes of each kind, in the order the stream writes them.
namespace html {
enum Item { Ampersand, Mail, Str, TagAttribute, TagAttributeValue, TagColor, TagElement, Url, kItemCount };
}
namespace delphi {
enum Item { Ank, AsmBlock, Comment, DBCS, Int, Str, Symbol, kItemCount };
}
namespace perl {
enum Item {
  Ampersand, Ank, BackQuotation, Comment, DBCS, DoubleQuotation, Here, Int, LiteralQuotation, Pattern, PerlVar,
  SingleQuotation, Symbol, TagAttribute, TagAttributeValue, TagColor, TagElement, kItemCount
};
}
namespace cpp {
enum Item { Ank, Comment, DBCS, Int, Str, Symbol, PreProcessor, kItemCount };
}

struct TItemColor {
  TColor Color = clNone;    // text
  TColor BkColor = clNone;  // background
  std::uint8_t Style = 0;   // TFontStyle bits
  bool operator==(const TItemColor&) const = default;
};

struct TBracketItem {
  TItemColor ItemColor;
  std::string LeftBracket, RightBracket;
  bool operator==(const TBracketItem&) const = default;
};

struct TFountainData {
  TFountainKind kind = TFountainKind::None;
  std::vector<TItemColor> items;  // one per item name of the kind
  TItemColor Reserve;
  std::vector<TBracketItem> Brackets;
  std::vector<std::string> ReserveWordList;
  std::vector<std::string> FileExtList;
  bool HereHtml = true;  // Perl: here-documents are coloured as HTML
  bool operator==(const TFountainData&) const = default;

  // Copies the colour items, "Reserve" and the bracket items (colours and
  // strings) of another fountain of the same kind.
  void CopyColours(const TFountainData& from);
};

// At most this many bracket items are kept from a stream.
inline constexpr std::size_t kMaxBracketItems = 32;

// "THTMLFountain", "TDelphiFountain", "TPerlFountain", "TCppFountain".
const char* FountainClassName(TFountainKind kind);
// "HTML", "Delphi", "Perl", "CPP": the name of the data in the scheme file.
const char* FountainDataName(TFountainKind kind);
// The component names Huebox writes: "HF", "DF", "PL", "CF".
const char* FountainComponentName(TFountainKind kind);
// The colour item names of a kind, in stream order.
const std::vector<const char*>& FountainItemNames(TFountainKind kind);

TFountainData FreshFountain(TFountainKind kind);
TFountainData InitialFountain(TFountainKind kind);

// The kind for a file name by its extension (ASCII case ignored); None for any
// other extension and for none.
TFountainKind FountainForFileName(std::string_view fileName);

// The component stream of a fountain.
TComponentImage FountainImage(const TFountainData& f, const std::string& componentName);
std::string FountainStream(const TFountainData& f, const std::string& componentName);

// Sets the properties the stream holds on f (a fountain of its kind), in any
// order. False, with f set to its fresh values, when the stream is damaged,
// is of another class, or holds a property or value the kind does not have.
bool LoadFountainStream(std::string_view bytes, TFountainData& f);

}  // namespace lumora
