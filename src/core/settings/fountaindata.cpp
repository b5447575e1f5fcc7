/*
 * Builds, saves and loads the syntax-colouring data of four languages. One table per kind,
 * returned by Info, supplies names, item order, default brackets and extensions; FreshFountain
 * turns it into a TFountainData and InitialFountain lays the starting colours over that. For
 * saving, FountainImage flattens the data into property records that FountainStream serialises.
 * For loading, LoadFountainStream parses the bytes and hands each record to LoadRecord, which
 * works on a copy so that a bad record cannot leave the caller with half-loaded data. The order of
 * a kind's item names ties the table, the header's enumerators and the items vector together.
 */
#include "core/settings/fountaindata.h"

#include "core/text/utf8.h"
#include "core/text/cp932.h"

namespace lumora {
namespace {

// Built on the first call and shared afterwards; FreshFountain copies the list into the fountain,
// so changes to a fountain's words do not reach this one.
const std::vector<std::string>& DelphiWords() {
  static const std::vector<std::string> w = {
      "absolute", "abstract", "and", "array", "as", "asm", "assembler", "automated", "begin", "case", "cdecl",
      "class", "const", "constructor", "default", "destructor", "dispid", "dispinterface", "div", "do", "downto",
      "dynamic", "else", "end", "except", "export", "exports", "external", "far", "file", "finalization",
      "finally", "for", "forward", "function", "goto", "if", "implementation", "implements", "in", "index",
      "inherited", "initialization", "inline", "interface", "is", "label", "library", "message", "mod", "name",
      "near", "nil", "nodefault", "not", "object", "of", "on", "or", "out", "overload", "override", "packed",
      "pascal", "private", "procedure", "program", "property", "protected", "public", "published", "raise",
      "read", "readonly", "record", "register", "reintroduce", "repeat", "resident", "resourcestring",
      "safecall", "set", "shl", "shr", "stdcall", "stored", "string", "then", "threadvar", "to", "try", "type",
      "unit", "until", "uses", "var", "virtual", "while", "with", "write", "writeonly", "xor"};
  return w;
}

const std::vector<std::string>& PerlWords() {
  static const std::vector<std::string> w = {
      "__DATA__", "__END__", "__FILE__", "__LINE__", "__PACKAGE__", "abs", "and", "atan2", "binmode", "bless",
      "caller", "chdir", "chmod", "chomp", "chop", "chown", "chr", "close", "closedir", "cmp", "continue", "cos",
      "defined", "delete", "die", "do", "each", "else", "elsif", "eof", "eq", "eval", "exec", "exists", "exit",
      "exp", "flock", "for", "foreach", "fork", "ge", "getc", "glob", "gmtime", "goto", "grep", "gt", "hex", "if",
      "index", "int", "join", "keys", "kill", "last", "lc", "lcfirst", "le", "length", "local", "localtime", "log",
      "lt", "map", "mkdir", "my", "ne", "next", "no", "not", "oct", "open", "opendir", "or", "ord", "our", "pack",
      "package", "pop", "pos", "print", "printf", "push", "rand", "read", "readdir", "redo", "ref", "rename",
      "require", "return", "reverse", "rindex", "rmdir", "scalar", "seek", "select", "shift", "sin", "sleep",
      "sort", "splice", "split", "sprintf", "sqrt", "srand", "stat", "sub", "substr", "system", "tell", "time",
      "uc", "ucfirst", "undef", "unless", "unlink", "unpack", "unshift", "until", "use", "values", "wait",
      "wantarray", "warn", "while", "write", "x", "xor"};
  return w;
}

const std::vector<std::string>& CppWords() {
  static const std::vector<std::string> w = {
      "alignas", "alignof", "asm", "auto", "bool", "break", "case", "catch", "char", "char16_t", "char32_t",
      "char8_t", "class", "co_await", "co_return", "co_yield", "concept", "const", "const_cast", "consteval",
      "constexpr", "constinit", "continue", "decltype", "default", "delete", "do", "double", "dynamic_cast",
      "else", "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline",
      "int", "long", "mutable", "namespace", "new", "noexcept", "nullptr", "operator", "private", "protected",
      "public", "register", "reinterpret_cast", "requires", "restrict", "return", "short", "signed", "sizeof",
      "static", "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local", "throw",
      "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile",
      "wchar_t", "while"};
  return w;
}

// What sets one kind apart from another. The strings are literals, so the pointers handed out by
// the accessors stay valid for the whole run.
struct TKindInfo {
  const char* className;
  const char* dataName;
  const char* componentName;
  // Position i must be the enumerator with value i in the header's namespace for the kind: colours
  // are set through the enumerators but saved and loaded through these names. Reordering one side
  // alone would put colours under the wrong names.
  std::vector<const char*> items;
  // Left and right strings of the brackets a fresh fountain starts with; a loaded stream may
  // replace them with a different number.
  std::vector<std::pair<const char*, const char*>> brackets;
  // Lower case with the leading dot, because FountainForFileName lowers the file's extension and
  // compares it whole.
  std::vector<std::string> extensions;
};

// The reference points to a static table and never dangles. None, or a value outside the enum,
// gets the empty table, so callers see empty names and lists and need no check of their own.
const TKindInfo& Info(TFountainKind kind) {
  static const TKindInfo none{"", "", "", {}, {}, {}};
  static const TKindInfo html{"THTMLFountain", "HTML", "HF",
                              {"Ampersand", "Mail", "Str", "TagAttribute", "TagAttributeValue", "TagColor",
                               "TagElement", "Url"},
                              {{"<!--", "-->"}},
                              {".htm", ".html", ".hta"}};
  static const TKindInfo delphi{"TDelphiFountain", "Delphi", "DF",
                                {"Ank", "AsmBlock", "Comment", "DBCS", "Int", "Str", "Symbol"},
                                {{"{", "}"}, {"(*", "*)"}},
                                {".pas", ".dfm", ".dpk", ".inc", ".dpr"}};
  static const TKindInfo perl{"TPerlFountain", "Perl", "PL",
                              {"Ampersand", "Ank", "BackQuotation", "Comment", "DBCS", "DoubleQuotation", "Here",
                               "Int", "LiteralQuotation", "Pattern", "PerlVar", "SingleQuotation", "Symbol",
                               "TagAttribute", "TagAttributeValue", "TagColor", "TagElement"},
                              {},
                              {".pl", ".cgi", ".pod", ".pm"}};
  static const TKindInfo cpp{"TCppFountain", "CPP", "CF",
                             {"Ank", "Comment", "DBCS", "Int", "Str", "Symbol", "PreProcessor"},
                             {{"/*", "*/"}},
                             {".cpp", ".c", ".h", ".hpp"}};
  switch (kind) {
    case TFountainKind::Html: return html;
    case TFountainKind::Delphi: return delphi;
    case TFountainKind::Perl: return perl;
    case TFountainKind::Cpp: return cpp;
    default: return none;
  }
}

// ---- stream values ------------------------------------------------------------

TStreamValue ColourValue(TColor c) {
  // A colour without an identifier is written as its number; ColourOf accepts both forms, so
  // either one can be read back.
  if (const char* name = ColourIdent(c)) return TStreamValue::Identifier(name);
  return TStreamValue::Int(c);
}

// Bit k of the style stands for kFontStyleNames[k]. A style of 5 (bits 0 and 2) gives the set of
// names 0 and 2; a style of 0 gives an empty set, which is still written.
TStreamValue StyleValue(std::uint8_t style) {
  TStreamValue v;
  v.kind = TStreamValue::Kind::Set;
  for (int k = 0; k < 4; ++k)
    if (style & (1 << k)) v.set.emplace_back(kFontStyleNames[k]);
  return v;
}

TStreamValue StringList(const std::vector<std::string>& strings) {
  TStreamValue v;
  v.kind = TStreamValue::Kind::List;
  for (const auto& s : strings) v.list.push_back(TStreamValue::Str(s));
  return v;
}

// The prefix brings its own dot: "Reserve." yields "Reserve.BkColor", "Reserve.Color" and
// "Reserve.Style". SetItemPart recognises the same three endings when loading.
void PutItem(std::vector<TPropertyRecord>& out, const std::string& prefix, const TItemColor& item) {
  out.push_back({prefix + "BkColor", ColourValue(item.BkColor)});
  out.push_back({prefix + "Color", ColourValue(item.Color)});
  out.push_back({prefix + "Style", StyleValue(item.Style)});
}

// Nothing is returned for a value of another kind, which makes the load fail instead of falling
// back to a default colour.
std::optional<TColor> ColourOf(const TStreamValue& v) {
  if (v.kind == TStreamValue::Kind::Integer) return v.integer;
  if (v.kind == TStreamValue::Kind::Ident) return ColourOfIdent(v.text);
  return std::nullopt;
}

// The inverse of StyleValue. Names may come in any order, and a repeated one does no harm since
// its bit is merely set again: names 1 and 2 give 2 | 4 = 6.
std::optional<std::uint8_t> StyleOf(const TStreamValue& v) {
  if (v.kind != TStreamValue::Kind::Set) return std::nullopt;
  std::uint8_t style = 0;
  for (const auto& name : v.set) {
    int k = 0;
    while (k < 4 && name != kFontStyleNames[k]) ++k;
    // k reaches 4 when no name matched; one unknown name rejects the whole set.
    if (k == 4) return std::nullopt;
    // The shift binds tighter than the |, so this adds bit k to the bits gathered so far.
    style = static_cast<std::uint8_t>(style | 1 << k);
  }
  return style;
}

// Strings are stored as UTF-8; a string that is not (one written as
// Shift_JIS elsewhere) is read as code page 932.
std::string TextOf(const std::string& bytes) { return IsValidUtf8(bytes) ? bytes : SjisToUtf8(bytes); }

// One element that is not a string rejects the whole list; an empty list is valid and gives an
// empty vector.
std::optional<std::vector<std::string>> StringsOf(const TStreamValue& v) {
  if (v.kind != TStreamValue::Kind::List) return std::nullopt;
  std::vector<std::string> out;
  for (const auto& e : v.list) {
    if (e.kind != TStreamValue::Kind::String) return std::nullopt;
    // The encoding is decided string by string, so one list may mix UTF-8 and code page 932
    // entries.
    out.push_back(TextOf(e.text));
  }
  return out;
}

// Sets one of "BkColor", "Color", "Style" of an item.
bool SetItemPart(TItemColor& item, std::string_view part, const TStreamValue& v) {
  // A false return leaves the item as it was: the value is converted first and assigned only when
  // that worked.
  if (part == "BkColor" || part == "Color") {
    const auto c = ColourOf(v);
    if (!c) return false;
    (part == "Color" ? item.Color : item.BkColor) = *c;
    return true;
  }
  if (part == "Style") {
    const auto s = StyleOf(v);
    if (!s) return false;
    item.Style = *s;
    return true;
  }
  return false;
}

// Properties the stream leaves out keep what b already holds; LoadRecord passes a new
// TBracketItem, so they end up as no colour, no style and empty strings. An unknown property fails
// the bracket.
bool LoadBracket(const std::vector<TPropertyRecord>& records, TBracketItem& b) {
  for (const auto& r : records) {
    // rfind with position 0 tests for the prefix alone. "ItemColor." is 10 characters long, so
    // "ItemColor.Style" leaves "Style" for SetItemPart.
    if (r.path.rfind("ItemColor.", 0) == 0) {
      if (!SetItemPart(b.ItemColor, std::string_view(r.path).substr(10), r.value)) return false;
    } else if (r.path == "LeftBracket" || r.path == "RightBracket") {
      if (r.value.kind != TStreamValue::Kind::String) return false;
      (r.path == "LeftBracket" ? b.LeftBracket : b.RightBracket) = TextOf(r.value.text);
    } else {
      return false;
    }
  }
  return true;
}

// Applies one property to f, chosen by its path. The fixed names are tried first, then "item.part"
// pairs. False means the kind does not have the property or the value has the wrong form; records
// applied earlier stay in f, which is why the caller passes a copy.
bool LoadRecord(const TPropertyRecord& r, TFountainData& f) {
  if (r.path == "FileExtList.Strings" || r.path == "ReserveWordList.Strings") {
    auto strings = StringsOf(r.value);
    if (!strings) return false;
    (r.path == "FileExtList.Strings" ? f.FileExtList : f.ReserveWordList) = std::move(*strings);
    return true;
  }
  if (r.path == "Brackets") {
    // The count is checked before anything is allocated: 32 items pass, 33 fail the load and are
    // not cut down to 32.
    if (r.value.kind != TStreamValue::Kind::Collection || r.value.items.size() > kMaxBracketItems) return false;
    // Filled aside and moved in once each bracket has loaded. The result replaces the previous
    // brackets, built-in ones included, and is not added to them.
    std::vector<TBracketItem> brackets(r.value.items.size());
    for (std::size_t i = 0; i < brackets.size(); ++i)
      if (!LoadBracket(r.value.items[i], brackets[i])) return false;
    f.Brackets = std::move(brackets);
    return true;
  }
  // For a kind other than Perl this name falls through to the dot test below, has no dot, and is
  // refused.
  if (r.path == "HereHtml" && f.kind == TFountainKind::Perl) {
    if (r.value.kind != TStreamValue::Kind::Boolean) return false;
    f.HereHtml = r.value.boolean;
    return true;
  }
  // Splits at the first dot: "TagColor.BkColor" has it at 8, giving item "TagColor" and part
  // "BkColor". A second dot would stay in the part, which SetItemPart then refuses.
  const std::size_t dot = r.path.find('.');
  if (dot == std::string::npos) return false;
  const std::string_view item = std::string_view(r.path).substr(0, dot);
  const std::string_view part = std::string_view(r.path).substr(dot + 1);
  if (item == "Reserve") return SetItemPart(f.Reserve, part, r.value);
  // The index of the name is used directly on f.items, so f must hold one item per name of its
  // kind, as FreshFountain sets it up.
  const auto& names = FountainItemNames(f.kind);
  for (std::size_t i = 0; i < names.size(); ++i)
    if (item == names[i]) return SetItemPart(f.items[i], part, r.value);
  return false;
}

}  // namespace

// Does nothing between different kinds, since the same index names different items in each.
// HereHtml and the extension list stay as they are, like the reserved words.
void TFountainData::CopyColours(const TFountainData& from) {
  if (from.kind != kind) return;
  items = from.items;
  Reserve = from.Reserve;
  Brackets = from.Brackets;
}

const char* FountainClassName(TFountainKind kind) { return Info(kind).className; }
const char* FountainDataName(TFountainKind kind) { return Info(kind).dataName; }
const char* FountainComponentName(TFountainKind kind) { return Info(kind).componentName; }
const std::vector<const char*>& FountainItemNames(TFountainKind kind) { return Info(kind).items; }

// The starting point for InitialFountain and the fallback after a failed load. items is sized here
// to the kind's names, which later indexing relies on. HTML and None have no reserved words and
// keep an empty list; HereHtml keeps its member default, true.
TFountainData FreshFountain(TFountainKind kind) {
  const TKindInfo& info = Info(kind);
  TFountainData f;
  f.kind = kind;
  f.items.assign(info.items.size(), TItemColor{});
  for (const auto& [l, r] : info.brackets) f.Brackets.push_back({TItemColor{}, l, r});
  f.FileExtList = info.extensions;
  switch (kind) {
    case TFountainKind::Delphi: f.ReserveWordList = DelphiWords(); break;
    case TFountainKind::Perl: f.ReserveWordList = PerlWords(); break;
    case TFountainKind::Cpp: f.ReserveWordList = CppWords(); break;
    default: break;
  }
  return f;
}

TFountainData InitialFountain(TFountainKind kind) {
  TFountainData f = FreshFountain(kind);
  // Indexes items by the header's enumerators. The braces follow the member order of TItemColor,
  // which is text colour, background, style; the background stays clNone.
  auto set = [&](int item, TColor c, std::uint8_t style = 0) { f.items[item] = {c, clNone, style}; };
  switch (kind) {
    case TFountainKind::Html:
      // Index 0 exists because the HTML table lists one bracket pair. Delphi has two and is
      // handled with a loop, Perl has none; removing a pair from the table means changing the
      // matching case here.
      f.Brackets[0].ItemColor.Color = clGray;
      f.Reserve = {clFuchsia, clNone, fsBold};
      set(html::Ampersand, clLime);
      set(html::Mail, clYellow, fsBold);
      set(html::Str, clTeal);
      set(html::TagAttribute, clTeal);
      set(html::TagAttributeValue, clFuchsia);
      set(html::TagColor, clTeal);
      set(html::TagElement, clTeal);
      set(html::Url, clYellow);
      break;
    case TFountainKind::Delphi:
      for (auto& b : f.Brackets) b.ItemColor.Color = clGray;
      f.Reserve = {clBlue, clNone, fsBold};
      set(delphi::Ank, clBlack);
      set(delphi::AsmBlock, clTeal);
      set(delphi::Comment, clGray, fsItalic);
      set(delphi::DBCS, clRed);
      set(delphi::Int, clFuchsia);
      set(delphi::Str, clTeal);
      set(delphi::Symbol, clNavy);
      break;
    case TFountainKind::Perl:
      f.Reserve = {clBlue, clNone, fsBold};
      set(perl::Ampersand, clLime);
      set(perl::Ank, clBlack);
      set(perl::BackQuotation, clGreen);
      set(perl::Comment, clGray);
      set(perl::DBCS, clRed);
      set(perl::DoubleQuotation, clGray);
      set(perl::Here, clMaroon);
      set(perl::Int, clRed);
      set(perl::LiteralQuotation, clBlack);
      set(perl::Pattern, clBlue);
      set(perl::PerlVar, clPurple);
      set(perl::SingleQuotation, clFuchsia, fsBold);
      set(perl::Symbol, clNavy, fsBold);
      set(perl::TagAttribute, clBlue, fsBold);
      set(perl::TagAttributeValue, clFuchsia);
      set(perl::TagColor, clBlue, fsBold);
      set(perl::TagElement, clRed);
      f.HereHtml = true;
      break;
    case TFountainKind::Cpp:
      f.Brackets[0].ItemColor.Color = clGray;
      f.Reserve = {clBlue, clNone, fsBold};
      set(cpp::Ank, clBlack);
      set(cpp::Comment, clGray);
      set(cpp::DBCS, clRed);
      set(cpp::Int, clFuchsia);
      set(cpp::Str, clTeal);
      set(cpp::Symbol, clBlue);
      set(cpp::PreProcessor, clBlue);
      break;
    default: break;
  }
  return f;
}

// Looks in the built-in extension tables, not in the FileExtList of a fountain, so a list loaded
// from a stream has no effect here. "/src/a.b/Main.CPP" is cut to "Main.CPP", then ".CPP", lowered
// to ".cpp", and gives Cpp.
TFountainKind FountainForFileName(std::string_view fileName) {
  const std::size_t slash = fileName.find_last_of('/');
  // The folders are dropped first so that a dot in one of them is not taken for an extension:
  // "/a.pl/readme" gives None.
  if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return TFountainKind::None;
  std::string ext(fileName.substr(dot));
  // Only the ASCII capitals are shifted; the bytes of UTF-8 characters lie outside A to Z and pass
  // unchanged.
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  // No extension stands in two tables, so the order of the kinds does not matter; giving one to
  // two kinds would let the first in kFountainKinds win.
  for (TFountainKind kind : kFountainKinds)
    for (const auto& e : Info(kind).extensions)
      if (e == ext) return kind;
  return TFountainKind::None;
}

// Lays the properties out in a fixed order. Loading does not depend on it, but the written bytes
// do.
TComponentImage FountainImage(const TFountainData& f, const std::string& componentName) {
  TComponentImage image;
  image.className = FountainClassName(f.kind);
  image.name = componentName;
  auto& p = image.properties;
  // An empty list is left out altogether. On loading, a missing property keeps what the receiving
  // fountain has, so an emptied list does not clear the one there; the same goes for
  // ReserveWordList.
  if (!f.FileExtList.empty()) p.push_back({"FileExtList.Strings", StringList(f.FileExtList)});
  TStreamValue brackets;
  brackets.kind = TStreamValue::Kind::Collection;
  for (const auto& b : f.Brackets) {
    std::vector<TPropertyRecord> item;
    PutItem(item, "ItemColor.", b.ItemColor);
    item.push_back({"LeftBracket", TStreamValue::Str(b.LeftBracket)});
    item.push_back({"RightBracket", TStreamValue::Str(b.RightBracket)});
    brackets.items.push_back(std::move(item));
  }
  // Written even when there are no brackets, unlike the lists: loading an empty collection clears
  // the receiver's brackets.
  p.push_back({"Brackets", std::move(brackets)});
  PutItem(p, "Reserve.", f.Reserve);
  if (!f.ReserveWordList.empty()) p.push_back({"ReserveWordList.Strings", StringList(f.ReserveWordList)});
  const auto& names = FountainItemNames(f.kind);
  // Bounded by both lengths, so a fountain with fewer items than names writes just those it has.
  for (std::size_t i = 0; i < names.size() && i < f.items.size(); ++i) {
    PutItem(p, std::string(names[i]) + ".", f.items[i]);
    // Places HereHtml straight after the three parts of "Here" and before "Int.BkColor".
    if (f.kind == TFountainKind::Perl && i == perl::Here) p.push_back({"HereHtml", TStreamValue::Bool(f.HereHtml)});
  }
  return image;
}

std::string FountainStream(const TFountainData& f, const std::string& componentName) {
  return WriteComponentStream(FountainImage(f, componentName));
}

// All or nothing: f changes to the loaded state only if each record was accepted. f.kind must be
// set beforehand, as it decides which class name and properties are valid.
bool LoadFountainStream(std::string_view bytes, TFountainData& f) {
  const auto image = ReadComponentStream(bytes);
  // Starting from a copy of f lets properties absent from the stream keep their current values. If
  // a property occurs twice, the later one wins.
  TFountainData loaded = f;
  // image is tested first because the class name can be read only when parsing succeeded. None is
  // refused outright, as its class name is empty and it has no items.
  bool ok = image && image->className == FountainClassName(f.kind) && f.kind != TFountainKind::None;
  if (ok) {
    for (const auto& r : image->properties) {
      if (!LoadRecord(r, loaded)) {
        ok = false;
        break;
      }
    }
  }
  // A failure does not bring back the earlier contents of f: its colours, brackets, words and
  // extensions are reset to the fresh ones. A caller that wants to keep them must load into a
  // copy.
  f = ok ? std::move(loaded) : FreshFountain(f.kind);
  return ok;
}

}  // namespace lumora
