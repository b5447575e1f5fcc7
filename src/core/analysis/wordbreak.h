// The word-break engine: splits a text into words and proper-noun candidates
// without a dictionary, from a fixed character classification and three
// transition tables, and fills list models with them in the chosen order.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/charclass.h"

namespace lumora {

inline constexpr const char* kIndexInvalidMessage = "Index が不正です";

// Raised by Analyze when the range starts before the text.
class TAnalyzeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One item. It refers to the engine's copy of the analysed text rather than
// holding the characters, so two million items stay small.
struct TBreakWord {
  std::uint32_t Offset;   // UTF-8 offset of the first byte in the analysed text
  std::uint32_t Length;   // UTF-8 byte length; never 0
  std::int32_t Position;  // 1-based code page 932 byte index in the whole text
};

enum class TWordListKind { Words, ProperNouns };

// The entries of one list, in fixed-size blocks: appending never moves what is
// recorded, and no more than one block is ever unused.
class TBreakWordList {
 public:
  static constexpr std::size_t kBlockShift = 14;
  static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockShift;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const TBreakWord& operator[](std::size_t i) const { return blocks_[i >> kBlockShift][i & (kBlockSize - 1)]; }
  void push_back(const TBreakWord& w) {
    if ((size_ & (kBlockSize - 1)) == 0 && (size_ >> kBlockShift) == blocks_.size())
      blocks_.push_back(std::make_unique<TBreakWord[]>(kBlockSize));
    blocks_[size_ >> kBlockShift][size_ & (kBlockSize - 1)] = w;
    ++size_;
  }
  void clear() {
    blocks_.clear();
    size_ = 0;
  }
  std::size_t MemoryBytes() const {
    return blocks_.size() * (kBlockSize * sizeof(TBreakWord) + sizeof(std::unique_ptr<TBreakWord[]>));
  }

  class const_iterator {
   public:
    const_iterator(const TBreakWordList* list, std::size_t i) : list_(list), i_(i) {}
    const TBreakWord& operator*() const { return (*list_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }

   private:
    const TBreakWordList* list_;
    std::size_t i_;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

 private:
  std::vector<std::unique_ptr<TBreakWord[]>> blocks_;
  std::size_t size_ = 0;
};

// A token: a maximal run of characters the token table lets belong together.
struct TToken {
  int Class = ccEnd;       // TCharClass value
  std::size_t Length = 0;  // UTF-8 bytes
  std::size_t Width = 0;   // code page 932 bytes
  bool More = false;       // false when the token reaches the end of the range
};

// The token starting at UTF-8 offset pos of text, reading no further than end
// (exclusive). pos at or past end gives class ccEnd, length 0, More false.
TToken ReadToken(std::string_view text, std::size_t pos, std::size_t end);

// Whether a character of class next extends a token of class cls; after is the
// token's class afterwards.
bool TokenContinues(int cls, int next, int& after);
// Whether a token of class next extends a word run whose last token has class prev.
bool WordContinues(int prev, int next);
// The same for a proper-noun run.
bool ProperNounContinues(int prev, int next);

class TWordBreakEngine;

// A one-column list whose rows refer to the engine's entries (the list grid of
// the index panel, without the window). Rows refer to entries of one analysis
// only; after the next Analyze they refer to none.
class TWordGrid {
 public:
  static constexpr std::uint32_t kNoEntry = 0xFFFFFFFFu;

  TWordGrid() = default;

  int RowCount() const { return static_cast<int>(rows_.size()); }
  // Leaves one empty row that refers to no entry.
  void Clear();

  // The entry row r refers to, or nullptr.
  const TBreakWord* Entry(int row) const;
  // The row's text: the entry's word, or empty.
  std::string_view Word(int row) const;
  // Position of the entry; 1 when the row refers to none.
  int Position(int row) const;
  std::string ReversedWord(int row) const;

  // The current row (the row a list click or a list move selects).
  int Row = 0;

 private:
  friend class TWordBreakEngine;
  const TWordBreakEngine* engine_ = nullptr;
  TWordListKind list_ = TWordListKind::Words;
  std::uint64_t generation_ = 0;
  std::vector<std::uint32_t> rows_{kNoEntry};
};

class TWordBreakEngine {
 public:
  TWordBreakEngine();
  ~TWordBreakEngine();
  TWordBreakEngine(const TWordBreakEngine&) = delete;
  TWordBreakEngine& operator=(const TWordBreakEngine&) = delete;

  // true while a segmentation runs.
  bool AnalyzeState() const { return analyzeState_.load(); }
  // Progress of the running step, 0..100.
  int ProgressRate() const { return progressRate_.load(); }
  // One-shot stop request, cleared by the engine when it honours it. May be set
  // from another thread or from the progress handler.
  bool StopAnalyze() const { return stopAnalyze_.load(); }
  void SetStopAnalyze(bool stop) { stopAnalyze_.store(stop); }

  // 0 text order, 1 code page 932 bytes, 2 the same with a-z as A-Z,
  // 3 linguistic, 4 linguistic ignoring case. Other values: text order.
  int SortType = 0;
  // Keep only the first occurrence of each item when filling a list.
  bool Folding = false;
  int Interval() const { return interval_; }
  void SetInterval(int interval) { interval_ = interval < 1 ? 1 : interval; }
  // Raised after each change of ProgressRate.
  std::function<void(TWordBreakEngine&)> OnNoticeProgress;

  // Discards every entry, then segments the code page 932 byte range
  // first..last (1-based, last inclusive) of text. The engine keeps the text, so
  // entries stay readable until the next Analyze. Ignored while a segmentation
  // runs. Throws TAnalyzeError when first < 1 (and last >= 1).
  void Analyze(std::string text, int first, int last);

  // Writes a list into the grid, ordered by SortType on the item or on the item
  // spelled backwards.
  void FillGrid(TWordGrid& grid, TWordListKind list, bool reverse);
  void FillWordGrid(TWordGrid& grid) { FillGrid(grid, TWordListKind::Words, false); }
  void FillWordReverseGrid(TWordGrid& grid) { FillGrid(grid, TWordListKind::Words, true); }
  void FillProperNounGrid(TWordGrid& grid) { FillGrid(grid, TWordListKind::ProperNouns, false); }
  void FillProperNounReverseGrid(TWordGrid& grid) { FillGrid(grid, TWordListKind::ProperNouns, true); }

  int RowPosition(const TWordGrid& grid, int row) const { return grid.Position(row); }
  std::string_view RowWord(const TWordGrid& grid, int row) const { return grid.Word(row); }
  std::string RowReversedWord(const TWordGrid& grid, int row) const { return grid.ReversedWord(row); }
  int WordCount() const { return static_cast<int>(words_.size()); }

  const TBreakWordList& WordList() const { return words_; }
  const TBreakWordList& ProperNounList() const { return properNouns_; }
  const TBreakWordList& List(TWordListKind kind) const {
    return kind == TWordListKind::Words ? words_ : properNouns_;
  }
  std::string_view WordOf(const TBreakWord& entry) const {
    return std::string_view(text_).substr(entry.Offset, entry.Length);
  }
  // The text of the last Analyze.
  const std::string& Text() const { return text_; }

  // Heap bytes the engine holds for its entries and their grouping (not the
  // text, not the grids).
  std::size_t EntryMemoryBytes() const;

 private:
  friend class TWordGrid;
  struct TGroups;

  void ClearEntries();
  // Segments the whole of a large text in slices side by side; false when it
  // cannot (then nothing is recorded and the one-thread loop runs).
  bool AnalyzeInSlices(int last);
  // Notifies progress and, when a stop was requested, clears it; true if stopped.
  bool Checkpoint(int rate);
  void Notify(int rate);
  const TGroups& GroupsOf(TWordListKind list);
  // Rank of each distinct item in the order of its key (how the key is made:
  // an internal key kind), equal keys sharing a rank.
  std::vector<std::uint32_t> RankGroups(TWordListKind kind, const TGroups& groups, bool reverse, int keyKind,
                                        std::uint32_t& rankCount);

  std::string text_;
  TBreakWordList words_;
  TBreakWordList properNouns_;
  std::unique_ptr<TGroups> wordGroups_;
  std::unique_ptr<TGroups> properNounGroups_;
  std::uint64_t generation_ = 1;
  int interval_ = 100;
  std::atomic<bool> analyzeState_{false};
  std::atomic<bool> stopAnalyze_{false};
  std::atomic<int> progressRate_{0};
};

}  // namespace lumora
