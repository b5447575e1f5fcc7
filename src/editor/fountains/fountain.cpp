/*
 * Turns a fountain's data record into ready paint styles and lookup tables, and gives the language
 * scanners their shared steps. StyleLine shortens an overlong line and hands it to the Scan of the
 * concrete fountain, which calls back into BracketAt, ScanBracket and IsReserved. Those read what
 * Update derived from data_, so a change of data_ must be followed by Update. A separate string
 * table, guarded by a mutex, gives text a number small enough for a line state.
 */
#include "editor/fountains/fountain.h"

#include <algorithm>

#include "editor/fountains/scan.h"

namespace lumora::editor {

// A colour that ColourToRgb cannot resolve leaves the TokenStyle default in place, and style bits
// other than the four masked ones are dropped.
TokenStyle StyleOf(const TItemColor& item) {
  TokenStyle s;
  if (const auto rgb = ColourToRgb(item.Color)) s.color = *rgb;
  if (const auto rgb = ColourToRgb(item.BkColor)) s.background = *rgb;
  s.flags = item.Style & (tfBold | tfItalic | tfUnderline | tfStrikeOut);
  return s;
}

TFountain::TFountain(TFountainData data, bool foldCase) : foldCase_(foldCase), data_(std::move(data)) { Update(); }

void TFountain::SetData(const TFountainData& data) {
  if (data.kind != data_.kind) return;
  data_ = data;
  Update();
}

void TFountain::CopyColours(const TFountainData& from) {
  data_.CopyColours(from);
  Update();
}

void TFountain::Update() {
  const std::size_t count = FountainItemNames(data_.kind).size();
  items_.assign(count, TokenStyle{});
  // Items missing from the data keep a default style, so an index below the kind's name count
  // stays valid in Item().
  for (std::size_t i = 0; i < count && i < data_.items.size(); ++i) items_[i] = StyleOf(data_.items[i]);
  reserve_ = StyleOf(data_.Reserve);
  brackets_.clear();
  std::fill(std::begin(bracketFirst_), std::end(bracketFirst_), false);
  // A line state holds a bracket's number in eight bits.
  if (data_.Brackets.size() > 255) data_.Brackets.resize(255);
  for (const auto& b : data_.Brackets) {
    // Pushed even when the left string is empty, so that brackets_[k] and data_.Brackets[k] stay
    // the same item.
    brackets_.push_back(StyleOf(b.ItemColor));
    if (!b.LeftBracket.empty()) bracketFirst_[static_cast<unsigned char>(b.LeftBracket[0])] = true;
  }
  words_.clear();
  for (std::string w : data_.ReserveWordList) {
    if (foldCase_)
      for (char& c : w)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    words_.insert(std::move(w));
  }
}

bool TFountain::IsReserved(std::string_view word) const {
  if (words_.empty()) return false;
  std::string key(word);
  if (foldCase_)
    for (char& c : key)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return words_.count(key) != 0;
}

int TFountain::BracketAt(std::string_view line, std::size_t i) const {
  if (!bracketFirst_[static_cast<unsigned char>(line[i])]) return -1;
  // The first match in list order wins: with "{" listed before "{$", the text "{$R" gives the "{"
  // item.
  for (std::size_t k = 0; k < data_.Brackets.size(); ++k) {
    const std::string& left = data_.Brackets[k].LeftBracket;
    if (!left.empty() && line.compare(i, left.size(), left) == 0) return static_cast<int>(k);
  }
  return -1;
}

std::size_t TFountain::ScanBracket(std::string_view line, std::size_t i, int k, std::vector<StyledRun>& runs) const {
  const std::string& right = RightBracket(k);
  // Without a right bracket the item ends with its line.
  const std::size_t e = right.empty() ? line.size() : line.find(right, i);
  if (e == std::string_view::npos) {
    scan::Add(runs, i, line.size(), BracketStyle(k));
    return std::string_view::npos;
  }
  const std::size_t end = right.empty() ? e : e + right.size();
  scan::Add(runs, i, end, BracketStyle(k));
  return end;
}

int TFountain::StyleLine(std::string_view line, int state, std::vector<StyledRun>& runs) const {
  if (line.size() > kMaxStyledLine) {
    // Step back over UTF-8 continuation bytes (10xxxxxx) so that the cut does not split a
    // character.
    std::size_t cut = kMaxStyledLine;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    line = line.substr(0, cut);
  }
  return Scan(line, state, runs);
}

int TStringTable::Intern(std::string_view s) const {
  std::lock_guard lock(mutex_);
  const auto it = ids_.find(std::string(s));
  if (it != ids_.end()) return it->second;
  if (strings_.size() >= static_cast<std::size_t>(kMax)) return 0;
  strings_.emplace_back(s);
  // The number is the size after adding, so the first string gets 1 and 0 stays free for none.
  const int id = static_cast<int>(strings_.size());
  ids_.emplace(std::string(s), id);
  return id;
}

// Returns a copy, because a later Intern may move the stored strings once the lock is released.
std::string TStringTable::Get(int id) const {
  std::lock_guard lock(mutex_);
  if (id <= 0 || static_cast<std::size_t>(id) > strings_.size()) return {};
  return strings_[static_cast<std::size_t>(id) - 1];
}

std::unique_ptr<TFountain> MakeFountain(const TFountainData& data) {
  switch (data.kind) {
    case TFountainKind::Html: return std::make_unique<THTMLFountain>(data);
    case TFountainKind::Delphi: return std::make_unique<TDelphiFountain>(data);
    case TFountainKind::Perl: return std::make_unique<TPerlFountain>(data);
    case TFountainKind::Cpp: return std::make_unique<TCppFountain>(data);
    default: return nullptr;
  }
}

}  // namespace lumora::editor
