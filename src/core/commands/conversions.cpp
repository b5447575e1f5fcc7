#include "core/commands/conversions.h"

#include <algorithm>
#include <numeric>

#include "core/analysis/collation.h"
#include "core/commands/charconvert.h"
#include "core/document/codec.h"
#include "core/text/charclass.h"
#include "core/text/textutil.h"
#include "core/text/utf8.h"

namespace lumora {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";  // U+3000

inline bool IsIdeographicSpaceAt(std::string_view s, std::size_t i) {
  return i + 3 <= s.size() && s.compare(i, 3, kIdeographicSpace) == 0;
}

// Every character for which blank(c) holds becomes U+3000. Both kinds of
// characters blanked here take three bytes, as U+3000 does, so every offset
// in the text stays where it was.
template <typename Pred>
std::string BlankCharacters(std::string_view text, Pred blank) {
  // Each blanked character becomes one U+3000, also one of four bytes (𠮷).
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    const char32_t c = NextCodePoint(text, i);
    if (blank(c)) out.append(kIdeographicSpace);
    else out.append(text.substr(start, i - start));
  }
  return out;
}

// Each run of spaces (U+0020 and U+3000 in any mix) becomes one U+0020.
std::string CollapseSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    bool run = false;
    for (;;) {
      if (i < text.size() && text[i] == ' ') {
        ++i;
      } else if (IsIdeographicSpaceAt(text, i)) {
        i += 3;
      } else {
        break;
      }
      run = true;
    }
    if (run) {
      out.push_back(' ');
      continue;
    }
    out.push_back(text[i++]);
  }
  return out;
}

// Every U+0020 and U+3000 becomes a line break of its own.
std::string SpacesToBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      out += kCrLf;
      ++i;
    } else if (IsIdeographicSpaceAt(text, i)) {
      out += kCrLf;
      i += 3;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

// Each run of CR and LF characters, in any mix, becomes one CR LF.
std::string CollapseBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\r' || text[i] == '\n') {
      while (i < text.size() && (text[i] == '\r' || text[i] == '\n')) ++i;
      out += kCrLf;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

std::size_t TotalSize(const std::vector<std::string_view>& lines, std::size_t perLine) {
  std::size_t n = 0;
  for (const auto line : lines) n += line.size() + perLine;
  return n;
}

std::string SortLines(const std::vector<std::string_view>& lines) {
  // One collation key per line, all in one buffer, then the lines ordered by
  // their keys; lines that compare equal keep their order.
  TCollationKeys collator;
  std::string keys;
  std::vector<std::size_t> keyEnd(lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    collator.AppendKey(lines[k], true, keys);
    keyEnd[k] = keys.size();
  }
  const auto key = [&](std::size_t k) {
    const std::size_t begin = k == 0 ? 0 : keyEnd[k - 1];
    return std::string_view(keys).substr(begin, keyEnd[k] - begin);
  };
  std::vector<std::size_t> order(lines.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
  std::string out;
  out.reserve(TotalSize(lines, 2));
  for (const std::size_t k : order) {
    out += lines[k];
    out += kCrLf;
  }
  return out;
}

std::string NumberLines(const std::vector<std::string_view>& lines) {
  std::string out;
  out.reserve(TotalSize(lines, 10));
  for (std::size_t k = 0; k < lines.size(); ++k) {
    out += std::to_string(k + 1);
    out += ") ";
    out += lines[k];
    out += kCrLf;
  }
  return out;
}

std::string AddToLines(const std::vector<std::string_view>& lines, std::string_view added, bool atHead) {
  // The editor makes every CR and LF of inserted text a line break.
  const std::string piece = NormalizeLineEnds(added);
  std::string out;
  out.reserve(TotalSize(lines, piece.size() + 2));
  for (const auto line : lines) {
    if (atHead) out += piece;
    out += line;
    if (!atHead) out += piece;
    out += kCrLf;
  }
  return out;
}

// Runs of identical consecutive lines shrink to their first line. The first
// line always stays, so empty lines at the start of the selection are merged
// with each other but not removed.
std::string MergeRepeatedLines(const std::vector<std::string_view>& lines) {
  std::string out;
  out.reserve(TotalSize(lines, 2));
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k > 0 && lines[k] == lines[k - 1]) continue;
    out += lines[k];
    out += kCrLf;
  }
  return out;
}

std::string MirrorLines(const std::vector<std::string_view>& lines) {
  std::string out;
  out.reserve(TotalSize(lines, 2));
  for (const auto line : lines) {
    out += ReverseString(line);
    out += kCrLf;
  }
  // Blanks and control characters that the reversal brought to either end go,
  // and with them the final line break.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  const auto first = std::find_if_not(out.begin(), out.end(), blank);
  const auto last = std::find_if_not(out.rbegin(), std::make_reverse_iterator(first), blank).base();
  return std::string(first, last);
}

bool IsCharacterConversion(TConvertCommand c) {
  switch (c) {
    case TConvertCommand::ToZenkaku:
    case TConvertCommand::ToHankaku:
    case TConvertCommand::ToHiragana:
    case TConvertCommand::ToKatakana:
    case TConvertCommand::ToLowerCase:
    case TConvertCommand::ToUpperCase: return true;
    default: return false;
  }
}

bool IsLineCommand(TConvertCommand c) {
  switch (c) {
    case TConvertCommand::ToSort:
    case TConvertCommand::ToRenban:
    case TConvertCommand::ToInsAtHead:
    case TConvertCommand::ToInsAtTail:
    case TConvertCommand::ToSameLinesOneLine:
    case TConvertCommand::ToReverse: return true;
    default: return false;
  }
}

TCharConversion CharConversionOf(TConvertCommand c) {
  switch (c) {
    case TConvertCommand::ToHankaku: return TCharConversion::HalfWidth;
    case TConvertCommand::ToHiragana: return TCharConversion::Hiragana;
    case TConvertCommand::ToKatakana: return TCharConversion::Katakana;
    case TConvertCommand::ToLowerCase: return TCharConversion::LowerCase;
    case TConvertCommand::ToUpperCase: return TCharConversion::UpperCase;
    default: return TCharConversion::FullWidth;
  }
}

TConversion Replace(std::string text, TReselect reselect) {
  TConversion r;
  r.apply = true;
  r.text = std::move(text);
  r.reselect = reselect;
  return r;
}

}  // namespace

std::vector<std::string_view> SelectionLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t end = std::min(text.find_first_of("\r\n", i), text.size());
    lines.push_back(text.substr(i, end - i));
    i = end;
    if (i < text.size()) i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
  }
  return lines;
}

TConversion ConvertSelection(TConvertCommand command, std::string_view selected, std::string_view argument) {
  TConversion none;
  if (selected.empty()) {
    // The character-wise and run commands return at once, and merging
    // repeated lines needs two lines; the character conversions and the other
    // line commands end as usual, having changed nothing.
    none.updateEditCommands = (IsCharacterConversion(command) || IsLineCommand(command)) &&
                              command != TConvertCommand::ToSameLinesOneLine;
    return none;
  }
  if (IsCharacterConversion(command))
    return Replace(ConvertCharacters(selected, CharConversionOf(command)), TReselect::Inserted);
  switch (command) {
    case TConvertCommand::ToHiraganaSpace:
      return Replace(BlankCharacters(selected, [](char32_t c) { return c >= 0x3041 && c <= 0x309E; }),
                     TReselect::Original);
    case TConvertCommand::ToKanjiSpace: {
      std::string blanked = BlankCharacters(selected, [](char32_t c) { return CharClassOf(c) == ccKanji; });
      // Shorter when a four-byte kanji became a blank: select what was put in.
      const TReselect reselect = blanked.size() == selected.size() ? TReselect::Original : TReselect::Inserted;
      return Replace(std::move(blanked), reselect);
    }
    case TConvertCommand::ToSpacesSpace: return Replace(CollapseSpaces(selected), TReselect::None);
    case TConvertCommand::ToSpaceCRLF: return Replace(SpacesToBreaks(selected), TReselect::Inserted);
    case TConvertCommand::ToCRsOneCR: return Replace(CollapseBreaks(selected), TReselect::None);
    default: break;
  }
  const auto lines = SelectionLines(selected);
  switch (command) {
    case TConvertCommand::ToSort: return Replace(SortLines(lines), TReselect::Inserted);
    case TConvertCommand::ToRenban: return Replace(NumberLines(lines), TReselect::Inserted);
    case TConvertCommand::ToInsAtHead: return Replace(AddToLines(lines, argument, true), TReselect::Inserted);
    case TConvertCommand::ToInsAtTail: return Replace(AddToLines(lines, argument, false), TReselect::Inserted);
    case TConvertCommand::ToSameLinesOneLine:
      if (lines.size() < 2) {
        none.updateEditCommands = false;
        return none;
      }
      return Replace(MergeRepeatedLines(lines), TReselect::Inserted);
    case TConvertCommand::ToReverse: return Replace(MirrorLines(lines), TReselect::Inserted);
    default: return none;
  }
}

TConvertedDocument ApplyConversion(std::string_view document, std::size_t selStart, std::size_t selLength,
                                   TConvertCommand command, std::string_view argument) {
  TConversion c = ConvertSelection(command, document.substr(selStart, selLength), argument);
  TConvertedDocument out;
  if (!c.apply) {
    out.text.assign(document);
    out.selStart = selStart;
    out.selLength = selLength;
    return out;
  }
  out.text.reserve(document.size() - selLength + c.text.size());
  out.text.append(document.substr(0, selStart));
  out.text.append(c.text);
  out.text.append(document.substr(selStart + selLength));
  switch (c.reselect) {
    case TReselect::None:
      out.selStart = selStart + c.text.size();
      out.selLength = 0;
      break;
    case TReselect::Inserted:
      out.selStart = selStart;
      out.selLength = c.text.size();
      break;
    case TReselect::Original:
      out.selStart = selStart;
      out.selLength = selLength;
      break;
  }
  return out;
}

}  // namespace lumora
