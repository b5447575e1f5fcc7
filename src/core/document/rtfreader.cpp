// Rich text to plain text, our own reader: only the text of the document body
// is taken; destinations (font and colour tables, styles, document info,
// pictures, objects, field instructions, headers and footers) are skipped, and
// nothing the file refers to (included files, linked objects) is ever opened.
#include <unicode/ucnv.h>

#include <map>
#include <memory>
#include <vector>

#include "core/document/extract.h"
#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace lumora {

namespace {

constexpr int kMaxDepth = 256;         // deeper groups are skipped whole
constexpr int kMaxFallbackSkip = 16;   // \ucN beyond this is taken as 16

// Maps a font charset to the code page that decodes its bytes. Charset 1 and unlisted numbers
// defer to the document's own page, so an unexpected \fcharset still gives text. The 10000
// returned for charset 77 is a key that Converter turns into ICU's "macintosh".
int CodePageOfCharset(int charset, int ansi) {
  switch (charset) {
    case 0: return 1252;  // ANSI_CHARSET is Western even in a Japanese document
    case 1: return ansi;
    case 2: return 1252;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return ansi;
  }
}

// Decoders by code page; 932 through the program's own table, the rest by ICU.
class TCodePages {
 public:
  ~TCodePages() {
    for (auto& [cp, conv] : open_) {
      if (conv) ucnv_close(conv);
    }
  }
  // Appends bytes to out as UTF-8. A page ICU lacks is read as 1252, and if that cannot be opened
  // either, or the conversion fails, each byte becomes the code point of the same value, so text
  // is not dropped.
  void Decode(std::string_view bytes, int cp, std::string& out) {
    if (cp == 932) {
      out += SjisToUtf8(bytes);
      return;
    }
    UConverter* conv = Converter(cp);
    if (!conv) conv = Converter(1252);
    if (!conv) {  // no converter at all: Latin-1
      for (unsigned char b : bytes) AppendUtf8(out, b);
      return;
    }
    // Room for two UTF-16 units per byte plus a little spare; the returned n then cuts the string
    // to what was really written.
    std::u16string units(bytes.size() * 2 + 4, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(conv);
    const int32_t n = ucnv_toUChars(conv, reinterpret_cast<UChar*>(units.data()), static_cast<int32_t>(units.size()),
                                    bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) {
      for (unsigned char b : bytes) AppendUtf8(out, b);
      return;
    }
    units.resize(static_cast<std::size_t>(n));
    out += FromU16(units);
  }

 private:
  // Opens a converter on first use and keeps it until the destructor closes it. The "windows-"
  // name is tried first, then "ibm-": page 437 is asked for as windows-437 and then ibm-437.
  UConverter* Converter(int cp) {
    auto it = open_.find(cp);
    if (it != open_.end()) return it->second;
    UErrorCode status = U_ZERO_ERROR;
    const std::string name = (cp == 10000 ? std::string("macintosh") : "windows-" + std::to_string(cp));
    UConverter* conv = ucnv_open(name.c_str(), &status);
    if (U_FAILURE(status)) {
      // ICU functions return at once when status already holds a failure, so it must be cleared
      // before the second try.
      status = U_ZERO_ERROR;
      conv = ucnv_open(("ibm-" + std::to_string(cp)).c_str(), &status);
      if (U_FAILURE(status)) conv = nullptr;
    }
    // A failure is stored as null too, so a page that cannot be opened is looked up in ICU once
    // and not for every run of text.
    open_[cp] = conv;
    return conv;
  }
  std::map<int, UConverter*> open_;
};

// Body text reaches the output; FontTable takes in just the font numbers and charsets; Skip drops
// text while control words are still parsed, so that groups and \result keep working.
enum class TDest { Body, FontTable, Skip };

struct TGroupState {
  TDest dest = TDest::Body;
  int font = -1;
  int uc = 1;
  bool object = false;  // an \object group, whose \result is shown
};

// Walks the input once. Run handles braces and plain bytes, Control splits off control words and
// symbols, and Keyword acts on the words. Legacy bytes gather in bytes_ until something else must
// be written, then are decoded into line_, which EndLine hands to the sink. The input and the sink
// are held by reference and must outlive the reader.
class TRtfReader {
 public:
  TRtfReader(std::string_view rtf, const TExtractSink& sink) : in_(rtf), sink_(sink) {}

  void Run() {
    std::vector<TGroupState> stack;
    int excess = 0;  // groups opened past the depth limit
    while (pos_ < in_.size() && !stopped_) {
      const char c = in_[pos_];
      if (c == '{') {
        ++pos_;
        if (excess > 0 || static_cast<int>(stack.size()) >= kMaxDepth) {
          ++excess;
          continue;
        }
        FlushBytes();
        // st_ itself is not reset, so the new group starts with its parent's settings, and the top
        // of the stack is the parent's state; Keyword relies on that for \result.
        stack.push_back(st_);
        skipFallback_ = 0;
        continue;
      }
      if (c == '}') {
        ++pos_;
        if (excess > 0) {
          --excess;
          continue;
        }
        FlushBytes();
        if (stack.empty()) break;  // the end of the document
        st_ = stack.back();
        stack.pop_back();
        skipFallback_ = 0;
        continue;
      }
      if (excess > 0) {
        ++pos_;
        if (c == '\\' && pos_ < in_.size()) ++pos_;  // an escaped brace is no brace
        continue;
      }
      if (c == '\\') {
        ++pos_;
        Control(stack);
        continue;
      }
      ++pos_;
      if (c == '\r' || c == '\n' || c == '\0') continue;
      TextByte(static_cast<unsigned char>(c));
    }
    FlushBytes();
    // Text after the last line break still counts as a line, but an empty rest does not: "a\par"
    // gives one line, not two. Nothing more is sent once the sink has refused.
    if (!stopped_ && !line_.empty()) sink_(line_);
  }

 private:
  bool InBody() const { return st_.dest == TDest::Body; }

  // The code page of \'hh bytes: the current font's charset, else \ansicpg.
  int CodePage() const {
    const int font = st_.font >= 0 ? st_.font : defaultFont_;
    auto it = fontCharset_.find(font);
    return it == fontCharset_.end() ? ansiCodePage_ : CodePageOfCharset(it->second, ansiCodePage_);
  }

  // Takes one byte of document text, plain or from \'hh. Bytes are collected rather than decoded
  // singly because a character may span several: under charset 128, \'82\'a0 must reach the
  // decoder as one pair.
  void TextByte(unsigned char b) {
    if (skipFallback_ > 0) {
      --skipFallback_;
      return;
    }
    if (!InBody()) return;
    if (b == '\t') {
      FlushBytes();
      line_.push_back('\t');
      return;
    }
    const int cp = CodePage();
    if (bytesCodePage_ != cp) FlushBytes();
    bytesCodePage_ = cp;
    bytes_.push_back(static_cast<char>(b));
  }

  // Must run before anything is appended to line_ directly, or the waiting bytes would land after
  // it. A high surrogate still waiting here has lost its partner and becomes U+FFFD.
  void FlushBytes() {
    if (!bytes_.empty()) {
      pages_.Decode(bytes_, bytesCodePage_, line_);
      bytes_.clear();
    }
    if (highSurrogate_) {
      AppendUtf8(line_, 0xFFFD);
      highSurrogate_ = 0;
    }
  }

  void Unit(char32_t u) {
    if (!InBody()) return;
    if (!bytes_.empty()) {
      pages_.Decode(bytes_, bytesCodePage_, line_);
      bytes_.clear();
    }
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (highSurrogate_) AppendUtf8(line_, 0xFFFD);
      highSurrogate_ = u;
      return;
    }
    if (u >= 0xDC00 && u <= 0xDFFF) {
      if (highSurrogate_) {
        // For D83D followed by DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        AppendUtf8(line_, 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (u - 0xDC00));
        highSurrogate_ = 0;
      } else {
        AppendUtf8(line_, 0xFFFD);
      }
      return;
    }
    if (highSurrogate_) {
      AppendUtf8(line_, 0xFFFD);
      highSurrogate_ = 0;
    }
    AppendUtf8(line_, u);
  }

  void Text(std::string_view utf8) {
    if (!InBody()) return;
    FlushBytes();
    line_.append(utf8);
  }

  // Sends the line even when it is empty, so blank paragraphs survive. A false from the sink sets
  // stopped_, which ends the loop in Run.
  void EndLine() {
    if (!InBody()) return;
    FlushBytes();
    if (!sink_(line_)) stopped_ = true;
    line_.clear();
  }

  void Control(std::vector<TGroupState>& stack) {
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    if (!IsLetter(c)) {
      ++pos_;
      if (c == '\'') {
        int v = 0, digits = 0;
        while (digits < 2 && pos_ < in_.size() && HexValue(in_[pos_]) >= 0) {
          v = v * 16 + HexValue(in_[pos_++]);
          ++digits;
        }
        // Handled ahead of the fallback check below because TextByte does its own counting;
        // counting here as well would skip two characters for one. An escape with fewer than two
        // hex digits yields nothing.
        if (digits == 2) TextByte(static_cast<unsigned char>(v));
        return;
      }
      if (skipFallback_ > 0) {
        --skipFallback_;
        return;
      }
      switch (c) {
        case '\\':
        case '{':
        case '}': TextByte(static_cast<unsigned char>(c)); break;
        case '~': Text("\xC2\xA0"); break;
        case '_': Text("-"); break;
        case '*':
          // An ignorable destination: nothing of it is shown.
          st_.dest = TDest::Skip;
          break;
        case '\r':
        case '\n': EndLine(); break;
        default: break;  // \- \: \| and the like
      }
      return;
    }
    const std::size_t start = pos_;
    while (pos_ < in_.size() && IsLetter(in_[pos_]) && pos_ - start < 32) ++pos_;
    const std::string_view word = in_.substr(start, pos_ - start);
    bool hasParam = false;
    long long param = 0;
    bool negative = false;
    // A "-" is a sign only when a digit follows; otherwise it stays in the input as text, as in
    // "\par-x".
    if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && IsDigit(in_[pos_ + 1])) {
      negative = true;
      ++pos_;
    }
    int digits = 0;
    while (pos_ < in_.size() && IsDigit(in_[pos_])) {
      // Only the first ten digits count, which keeps param from overflowing; the rest are still
      // consumed so that they do not show up as text.
      if (digits < 10) param = param * 10 + (in_[pos_] - '0');
      ++digits;
      ++pos_;
      hasParam = true;
    }
    if (negative) param = -param;
    // One space ends the control word and belongs to it; a second one is text.
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    Keyword(word, hasParam, param, stack);
  }

  void Keyword(std::string_view w, bool hasParam, long long n, const std::vector<TGroupState>& stack) {
    // Comes before the fallback check because the raw bytes may contain braces and backslashes,
    // and must be jumped over in any case.
    if (w == "bin") {
      // Raw bytes: skipped, never more than the file holds.
      const std::size_t skip = hasParam && n > 0 ? static_cast<std::size_t>(n) : 0;
      // Compared with what is left rather than by adding to pos_ first, so a huge count cannot
      // wrap around.
      pos_ = skip > in_.size() - pos_ ? in_.size() : pos_ + skip;
      return;
    }
    if (w == "u" && hasParam) {
      const auto u = static_cast<char32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(n)));
      if (skipFallback_ > 0) --skipFallback_;
      Unit(u);
      skipFallback_ = st_.uc;
      return;
    }
    // A whole control word counts as one fallback character and has no other effect.
    if (skipFallback_ > 0) {
      --skipFallback_;
      return;
    }
    if (w == "uc") {
      st_.uc = static_cast<int>(std::clamp<long long>(hasParam ? n : 1, 0, kMaxFallbackSkip));
      return;
    }
    if (w == "ansicpg" && hasParam && n > 0 && n < 100000) {
      ansiCodePage_ = static_cast<int>(n);
      return;
    }
    if (w == "ansi") {
      ansiCodePage_ = 1252;
      return;
    }
    if (w == "deff" && hasParam) {
      defaultFont_ = static_cast<int>(n);
      return;
    }
    if (w == "fonttbl") {
      st_.dest = TDest::FontTable;
      return;
    }
    // Here \f names the font being defined and not the current one, hence the early return.
    // "\f0\fcharset128" records 0 -> 128, which CodePage later turns into 932.
    if (st_.dest == TDest::FontTable) {
      if (w == "f" && hasParam) fontDefined_ = static_cast<int>(n);
      if (w == "fcharset" && hasParam && fontDefined_ >= 0) fontCharset_[fontDefined_] = static_cast<int>(n);
      return;
    }
    if (w == "f" && hasParam) {
      st_.font = static_cast<int>(n);
      return;
    }
    if (w == "plain") {
      st_.font = -1;
      return;
    }
    // Reopens output inside an object that is otherwise skipped. In {\object ... {\result text}}
    // the state saved at the inner brace is the object group's, so its flag is found on top of the
    // stack.
    if (w == "result" && !stack.empty() && stack.back().object) {
      st_.dest = TDest::Body;
      st_.object = false;
      return;
    }
    if (w == "object") {
      st_.dest = TDest::Skip;
      st_.object = true;
      return;
    }
    // Tested before the body check, so the group is marked as skipped whatever its current
    // destination; its closing brace brings the old one back.
    if (IsSkippedDestination(w)) {
      st_.dest = TDest::Skip;
      return;
    }
    if (!InBody()) return;
    if (w == "par" || w == "line" || w == "sect" || w == "page" || w == "row") {
      EndLine();
    } else if (w == "tab" || w == "cell" || w == "nestcell") {
      Text("\t");
    } else if (w == "emdash") {
      Text("—");
    } else if (w == "endash") {
      Text("–");
    } else if (w == "bullet") {
      Text("•");
    } else if (w == "lquote") {
      Text("‘");
    } else if (w == "rquote") {
      Text("’");
    } else if (w == "ldblquote") {
      Text("“");
    } else if (w == "rdblquote") {
      Text("”");
    } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
      Text(" ");
    }
  }

  // Compares whole words, case included, so "header" does not also cover "headerl" and each
  // variant needs its own entry.
  static bool IsSkippedDestination(std::string_view w) {
    static const char* const kSkipped[] = {
        "colortbl", "stylesheet", "info", "pict", "fldinst", "header", "headerl", "headerr", "headerf",
        "footer", "footerl", "footerr", "footerf", "footnote", "annotation", "atnid", "atnauthor",
        "xe", "tc", "txe", "rxe", "bkmkstart", "bkmkend", "themedata", "colorschememapping", "datastore",
        "latentstyles", "listtable", "listoverridetable", "listtext", "pntext", "pntxta", "pntxtb",
        "rsidtbl", "generator", "pgdsctbl", "filetbl", "revtbl", "password", "template", "private",
        "nonshppict", "shpinst", "shppict", "sp", "objdata", "objclass", "objname", "datafield", "fldtype",
        "xmlnstbl", "mmathPr", "userprops", "docvar", "blipuid", "pnseclvl", "ftnsep", "ftnsepc",
        "ftncn", "aftnsep", "aftnsepc", "aftncn", "wgrffmtfilter", "fchars", "lchars", "protusertbl"};
    for (const char* k : kSkipped) {
      if (w == k) return true;
    }
    return false;
  }

  static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  std::string_view in_;
  const TExtractSink& sink_;
  std::size_t pos_ = 0;
  TGroupState st_;
  TCodePages pages_;
  std::string line_;
  std::string bytes_;
  int bytesCodePage_ = 1252;
  // A high surrogate waiting for its low half; 0 when there is none.
  char32_t highSurrogate_ = 0;
  int skipFallback_ = 0;
  int ansiCodePage_ = 1252;
  int defaultFont_ = -1;
  // Last font number seen in the font table, to which the next \fcharset there applies; -1 until
  // the first one.
  int fontDefined_ = -1;

  bool stopped_ = false;
  std::map<int, int> fontCharset_;
};

}  // namespace

// Passes the body to sink line by line as UTF-8 without line ends; the sink returns false to stop
// early.
void ReadRtf(std::string_view rtf, const TExtractSink& sink) {
  TRtfReader reader(rtf, sink);
  reader.Run();
}

std::string RtfToText(std::string_view rtf) {
  std::string text;
  // A flag rather than a test for empty text: when the first line is blank, the second still needs
  // its separator. Line ends go between lines, so none follows the last.
  bool first = true;
  ReadRtf(rtf, [&](std::string_view line) {
    if (!first) text += "\r\n";
    first = false;
    text.append(line);
    return true;
  });
  return text;
}

}  // namespace lumora
