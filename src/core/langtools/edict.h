// The built-in dictionary: answers the dictionary conversation from a
// dictionary file, so that lookups work without a separate dictionary
// program. The file is an EDICT file (Debian's edict, EUC-JP) or one of the
// text forms translators keep their own dictionaries in (EIJIRO text, PDIC
// one-line text; see dictforms.h), in any code the document reader detects.
//
// The file is read once through the document line reader and turned into an
// index kept in the user folder; later starts map that index and answer at
// once. The index is rebuilt when the dictionary file changes (size, time,
// inode) or when the kept one cannot be used.
//
// A window does not drive this directly: TDictionaryLink opens it on the first
// lookup that no peer answers. To spare the user that one wait after the
// dictionary changed, a window may call TEdictDictionary::Open on a worker
// thread at start-up (progress 0..100, stop flag) and hand the result to the
// link with TDictionaryLink::SetBuiltin.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/langtools/dictforms.h"
#include "core/langtools/dictwire.h"

namespace lumora {

inline constexpr const char* kDefaultEdictPath = "/usr/share/edict/edict";

// One line of the dictionary.
struct TEdictEntry {
  std::vector<std::string> headwords;  // forms without their (P), (iK) ... marks
  std::vector<std::string> readings;
  std::vector<std::string> glosses;    // without (P) and EntL numbers
  bool common = false;                 // marked (P)
};

// "KANJI [KANA] /gloss/.../" or "KANA /gloss/.../", and the EDICT2 form with
// ";"-separated forms and an EntL number. nullopt for a line that is none of
// these (the file's first line, blank lines).
std::optional<TEdictEntry> ParseEdictLine(std::string_view line);

// The four fields of an answer: headword, translation (reading and glosses),
// example and level. EDICT has no examples and no levels.
struct TDictFields {
  std::string_view w, j, x, l;
};
std::string EdictHeadwordText(const TEdictEntry& e);     // the $w of an entry
std::string EdictTranslationText(const TEdictEntry& e);  // the $j of an entry

// Expands a format template in one pass: "$w", "$j", "$x" and "$l" become the
// fields and the two characters backslash and "n" a line break (CR LF); every
// other character, other "$" codes included, is copied. What a field puts in is
// never looked at again, so a gloss holding "$j" or "\n" stays as it is.
std::string ExpandDictFormat(std::string_view format, const TDictFields& fields);

// The most entries one answer lists.
// The largest dictionary file read (its index must stay under 4 GB).
inline constexpr std::uint64_t kMaxDictionaryBytes = 1ull << 30;
inline constexpr std::size_t kMaxEntriesPerAnswer = 20;

class TEdictIndex;

class TEdictDictionary {
 public:
  struct TOpenResult {
    std::shared_ptr<TEdictDictionary> dictionary;  // null on failure
    std::string error;                             // Japanese, when dictionary is null
    bool rebuilt = false;                          // the index was made anew
    std::string indexPath;                         // where it is kept ("" when it could not be)
  };
  // Opens the dictionary at dictPath with its index kept in indexFolder (made
  // when missing; "" keeps the index in memory only). progress gets 0..100
  // while an index is built; stop ends the build (error set, nothing kept).
  static TOpenResult Open(const std::string& dictPath, const std::string& indexFolder,
                          const std::function<void(int)>& progress = {}, const std::atomic<bool>* stop = nullptr);

  // Whether the index kept in indexFolder still describes dictPath, so that
  // Open would map it rather than build one.
  static bool IndexIsCurrent(const std::string& dictPath, const std::string& indexFolder);

  // A dictionary over an index image as it is kept on disk (for tools and the
  // fuzz target); null when the image's header does not hold together.
  static std::shared_ptr<TEdictDictionary> FromIndexImage(std::string image);

  ~TEdictDictionary();

  // The entries under a key (headword, reading or English gloss), or with keys
  // starting with it when forward; best first, at most kMaxEntriesPerAnswer.
  std::vector<std::uint32_t> Find(std::string_view key, bool forward) const;
  std::size_t EntryCount() const;
  // The $w, $j and $x of an entry of Find.
  std::string_view Headword(std::uint32_t entry) const;
  std::string_view Translation(std::uint32_t entry) const;
  std::string_view Example(std::uint32_t entry) const;
  TDictForm Form() const;

  // The answer the conversation gives: every entry found, each through the
  // format, a line break between two when the format does not end with one.
  // Empty when nothing is found.
  std::string Answer(std::string_view key, bool forward, std::string_view format) const;

 private:
  TEdictDictionary();
  std::unique_ptr<TEdictIndex> index_;
};

// A built-in dictionary with the name its answers go under.
struct TNamedDictionary {
  std::string name;  // the file's name
  std::shared_ptr<const TEdictDictionary> dictionary;
};

// The answer of several dictionaries, asked in their order. With named set,
// each dictionary's part starts with a line "【name】", so that the user can
// tell where a translation came from. Empty when none finds the key.
std::string AnswerFromDictionaries(const std::vector<TNamedDictionary>& dictionaries, std::string_view key,
                                   bool forward, std::string_view format, bool named);

// The dictionary's side of the conversation: the items "Open", "Format",
// "Config", "Find", "ForwardSearch" and "Close".
class TEdictTopic : public TDictTopic {
 public:
  explicit TEdictTopic(std::shared_ptr<const TEdictDictionary> dictionary) : dicts_{{"", std::move(dictionary)}} {}
  TEdictTopic(std::vector<TNamedDictionary> dictionaries, bool named)
      : dicts_(std::move(dictionaries)), named_(named) {}
  bool Poke(std::string_view item, std::string_view data) override;
  std::optional<std::string> Request(std::string_view item) override;

 private:
  std::vector<TNamedDictionary> dicts_;
  bool named_ = false;
  std::string format_ = "$w\\n$j";
  std::string word_;
  bool forward_ = false;
};

// The file name under which the index of dictPath is kept in a folder.
std::string EdictIndexFileName(const std::string& dictPath);

}  // namespace lumora
