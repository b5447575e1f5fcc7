// The four syntax-colouring fountains (HTML, Delphi/Pascal, Perl, C/C++):
// tokenizers that colour one line at a time through the editing control's
// styling hook (TokenStyler). Each holds a TFountainData (colours, bracket
// items, reserved words) and turns it into the styles it paints with.
//
// How a window drives them: keep one fountain of each kind (MakeFountain),
// give the main editor the one chosen (TEditor::SetTokenStyler, nullptr for
// none), and after changing a fountain's data with SetData or CopyColours set
// it on the editor again so that its cached line states are dropped (bracket
// strings decide where comments end). The control re-colours from an edited
// line on; a fountain's line state is a small number that returns to "plain
// code" at the end of most lines, so what an edit changes settles quickly.
//
// Lines longer than kMaxStyledLine bytes are coloured up to there only, so a
// huge one-line file costs neither time nor memory beyond that.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/settings/fountaindata.h"
#include "editor/model/syntax.h"

namespace lumora::editor {

TokenStyle StyleOf(const TItemColor& item);

class TFountain : public TokenStyler {
 public:
  static constexpr std::size_t kMaxStyledLine = 1u << 20;

  // foldCase: reserved words match without regard to ASCII case (HTML, Delphi/Pascal).
  TFountain(TFountainData data, bool foldCase);
  TFountainKind Kind() const { return data_.kind; }
  const TFountainData& Data() const { return data_; }
  void SetData(const TFountainData& data);
  // Takes the colours, "Reserve" and the bracket items of a fountain of the same kind.
  void CopyColours(const TFountainData& from);

  int StyleLine(std::string_view line, int state, std::vector<StyledRun>& runs) const final;

 protected:
  // One line, already cut to kMaxStyledLine.
  virtual int Scan(std::string_view line, int state, std::vector<StyledRun>& runs) const = 0;

  const TokenStyle& Item(int item) const { return items_[static_cast<std::size_t>(item)]; }
  const TokenStyle& ReserveStyle() const { return reserve_; }
  bool IsReserved(std::string_view word) const;
  // The bracket item whose left string starts at line[i], or -1.
  int BracketAt(std::string_view line, std::size_t i) const;
  const TokenStyle& BracketStyle(int k) const { return brackets_[static_cast<std::size_t>(k)]; }
  const std::string& RightBracket(int k) const { return data_.Brackets[static_cast<std::size_t>(k)].RightBracket; }
  int BracketCount() const { return static_cast<int>(data_.Brackets.size()); }
  // Continues a bracket item k from line[i]; returns the offset after its end,
  // or npos when it runs past the line.
  std::size_t ScanBracket(std::string_view line, std::size_t i, int k, std::vector<StyledRun>& runs) const;


 private:
  void Update();

  bool foldCase_;
  TFountainData data_;
  std::vector<TokenStyle> items_;
  TokenStyle reserve_;
  std::vector<TokenStyle> brackets_;
  bool bracketFirst_[256] = {};
  std::unordered_set<std::string> words_;
};

// Strings (here-document terminators, raw-string delimiters) that a line state
// refers to by number. Numbers start at 1 and stay the same for the life of
// the table; past kMax strings, 0 is given.
class TStringTable {
 public:
  static constexpr int kMax = 0xFFFF;
  int Intern(std::string_view s) const;
  std::string Get(int id) const;

 private:
  mutable std::mutex mutex_;
  mutable std::vector<std::string> strings_;
  mutable std::unordered_map<std::string, int> ids_;
};

class THTMLFountain : public TFountain {
 public:
  explicit THTMLFountain(TFountainData data = InitialFountain(TFountainKind::Html));

 protected:
  int Scan(std::string_view line, int state, std::vector<StyledRun>& runs) const override;
};

class TDelphiFountain : public TFountain {
 public:
  explicit TDelphiFountain(TFountainData data = InitialFountain(TFountainKind::Delphi));

 protected:
  int Scan(std::string_view line, int state, std::vector<StyledRun>& runs) const override;
};

class TPerlFountain : public TFountain {
 public:
  explicit TPerlFountain(TFountainData data = InitialFountain(TFountainKind::Perl));

 protected:
  int Scan(std::string_view line, int state, std::vector<StyledRun>& runs) const override;

 private:
  int HereBody(std::string_view line, int state, std::vector<StyledRun>& runs) const;
  void HtmlTags(std::string_view line, std::size_t from, std::size_t to, std::vector<StyledRun>& runs) const;
  TStringTable terminators_;
};

class TCppFountain : public TFountain {
 public:
  explicit TCppFountain(TFountainData data = InitialFountain(TFountainKind::Cpp));

 protected:
  int Scan(std::string_view line, int state, std::vector<StyledRun>& runs) const override;

 private:
  TStringTable rawDelimiters_;
};

// A fountain of the kind with the given data (its kind must match); nullptr for None.
std::unique_ptr<TFountain> MakeFountain(const TFountainData& data);

}  // namespace lumora::editor
