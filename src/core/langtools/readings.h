// Readings of a kanji text (MeCab with the IPA dictionary) and kanji
// candidates of a reading (the SKK dictionary SKK-JISYO.L): what the kanji tab
// lists.
//
// How a window drives it: open each once (Open is cheap to call again; it
// keeps nothing when it fails) and keep it; KanjiYomi lists
// TKanjiReader::Readings of EditYomi's text, KanjiKaki lists
// TSkkDictionary::Candidates of EditKaki's text. Both answer in milliseconds,
// so the GUI thread may call them. A missing dictionary gives the Japanese
// error of Open, to show once.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// Katakana made hiragana (ヴ ヵ ヶ included); everything else kept.
std::string KatakanaToHiragana(std::string_view text);

class TKanjiReader {
 public:
  // The longest text read at once (UTF-8 bytes); the rest is left unread.
  static constexpr std::size_t kMaxTextBytes = 4096;
  static constexpr std::size_t kMaxReadings = 8;

  // MeCab with the UTF-8 IPA dictionary (dictDir, or the installed one).
  static std::unique_ptr<TKanjiReader> Open(std::string* error, const std::string& dictDir = {});
  ~TKanjiReader();

  // The readings of text in hiragana, the likeliest first: one from each of
  // MeCab's best analyses that are not much less likely than the best one.
  std::vector<std::string> Readings(std::string_view text);

 private:
  struct TImpl;
  explicit TKanjiReader(std::unique_ptr<TImpl> impl);
  std::unique_ptr<TImpl> impl_;
  std::mutex mutex_;
};

inline constexpr const char* kDefaultSkkPath = "/usr/share/skk/SKK-JISYO.L";

class TSkkDictionary {
 public:
  static constexpr std::size_t kMaxFileBytes = 64u << 20;
  static constexpr std::size_t kMaxCandidates = 200;

  // Reads an SKK dictionary (EUC-JP). nullptr and *error when it cannot.
  static std::unique_ptr<TSkkDictionary> Open(const std::string& path, std::string* error);

  // Kanji candidates of a reading (hiragana; katakana is read as hiragana),
  // in the dictionary's order: the words written with the whole reading, then
  // words with okurigana (たべる → 食べる) from the longest stem down.
  std::vector<std::string> Candidates(std::string_view reading) const;
  std::size_t EntryCount() const { return lines_.size(); }

 private:
  TSkkDictionary() = default;
  void Collect(std::string_view key, std::string_view tail, std::vector<std::string>& out) const;

  std::string text_;
  struct TLine {
    std::string_view key, candidates;
  };
  std::vector<TLine> lines_;  // sorted by key
};

}  // namespace lumora
