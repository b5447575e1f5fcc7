// The dictionary link: looks a word up in the dictionary program (a peer on
// the local socket "PDICW.Dictionary.dde" in the runtime folder) or, when no
// peer answers, in the built-in EDICT dictionary, through one conversation:
// Open, Format, Config "t3", Find or ForwardSearch, the request, Close.
//
// How a window drives it: keep one TDictionaryLink for the program (it holds
// the busy flag and the built-in dictionary once opened). The search button
// calls DictionarySearch with the word and the check boxes; it may run on a
// worker thread, since every call waits at most the link's timeout. Put
// result.clipboardText on the clipboard when it is set. Captions: "辞書" at
// start, kSearchingCaption while it runs, kSearchDoneCaption after, and
// kNotRunningCaption (with result.error in the error box) when status is
// NotRunning; LinkFailed shows result.error as well. Tail and Case change the
// word with TailWord / CaseWord and search again.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/langtools/dictwire.h"
#include "core/langtools/edict.h"
#include "core/text/trim.h"

namespace lumora {

inline constexpr const char* kDictTabFormat = "$w\\n=====\\n$j\\n-----\\n$x";
inline constexpr const char* kSearchingCaption = "[Searching..]";
inline constexpr const char* kSearchDoneCaption = "Dic Search";
inline constexpr const char* kNotRunningCaption = "Search...";
// Longer words (code page 932 bytes) are not looked up.
inline constexpr std::size_t kMaxLookupBytes = 248;

// Neither a peer nor the built-in dictionary answers.
std::string DictNotRunningMessage();

struct TDictLinkOptions {
  // The peer's socket; "" tries no peer.
  std::string socketPath;
  // The files of the built-in dictionary (EDICT, EIJIRO text, PDIC one-line
  // text), asked in this order; empty means none.
  std::vector<std::string> dictionaryPaths;
  // Where the built-in dictionary's index is kept; "" keeps it in memory.
  std::string indexFolder;
  // The longest wait of any one step of the conversation.
  int timeoutMs = 5000;
};

// The options of a normal run: the socket in the runtime folder, the
// dictionaries of the setting "DictionaryFiles" of section "Setting" (else the
// one of the older key "DictionaryFile", else Debian's edict when present),
// the index in the user folder's "dictindex/".
TDictLinkOptions DefaultDictLinkOptions(const std::string& settingsFile);
// The dictionaries a settings file names, or the default when it names none.
std::vector<std::string> ConfiguredDictionaries(const std::string& settingsFile);

struct TLookupRequest {
  std::string word;
  std::string format = kDictTabFormat;
  bool forward = false;
  bool clipboardLink = false;  // "クリップボード連動"
};

enum class TLookupStatus {
  Answered,    // the dictionary answered; answer is empty when it found nothing
  Skipped,     // busy, or the word was too long: nothing was asked
  NotRunning,  // no dictionary answers: error holds DictNotRunningMessage()
  LinkFailed,  // the peer stopped answering or sent too much mid-way: error says which
};

struct TLookupResult {
  TLookupStatus status = TLookupStatus::Skipped;
  std::string answer;         // CR LF line breaks
  std::string error;          // Japanese, for NotRunning and LinkFailed
  std::string clipboardText;  // the trimmed word, when clipboardLink asked for it
  // Dictionaries of the list that could not be opened (Japanese, one a line):
  // told with the first lookup after they were tried, while the others answer.
  std::string notice;
  bool Failed() const { return status == TLookupStatus::NotRunning || status == TLookupStatus::LinkFailed; }
};

class TDictionaryLink {
 public:
  explicit TDictionaryLink(TDictLinkOptions options);

  // One lookup. Safe to call from any thread; a call made while another runs
  // is Skipped at once. The busy flag is cleared on every way out.
  TLookupResult Lookup(const TLookupRequest& request);
  bool Busy() const { return busy_.load(); }

  // Hands over a built-in dictionary opened elsewhere (on a worker thread).
  void SetBuiltin(std::shared_ptr<const TEdictDictionary> dictionary);
  // Another list of dictionary files: the next lookup (or OpenBuiltin) opens
  // them. A lookup under way finishes with the dictionaries it had.
  void SetDictionaries(std::vector<std::string> paths);
  std::vector<std::string> Dictionaries() const;
  // Whether the dictionaries of the list have been opened (or tried), or are
  // being opened right now. Never waits.
  bool BuiltinReady() const;
  // Whether opening them means making an index (a file new or changed since);
  // false while they are being opened. Never waits for an opening under way.
  bool NeedsIndexing() const;
  // Opens the built-in dictionary now, on the caller's (worker) thread, so that
  // the first lookup finds its index ready. A lookup made meanwhile waits for
  // it instead of building a second index. Does nothing when it was opened (or
  // tried) already. Stopped, it leaves the opening to the next lookup.
  // progress runs 0..100 over all the dictionaries; onFile is told the path of
  // each dictionary before it is opened. Returns the errors of the files that
  // could not be opened ("" when all could), one a line.
  std::string OpenBuiltin(const std::function<void(int)>& progress = {}, const std::atomic<bool>* stop = nullptr,
                          const std::function<void(const std::string&)>& onFile = {});
  const TDictLinkOptions& Options() const { return options_; }

 private:
  TLookupResult Converse(TDictConversation& conv, const TLookupRequest& request, std::string_view word);
  // The opened dictionaries; error: why none is; notice: what is to be told of
  // the ones that failed (once).
  std::vector<TNamedDictionary> Builtin(std::string* error, std::string* notice, std::size_t* configured);
  std::string OpenLocked(const std::function<void(int)>& progress, const std::atomic<bool>* stop,
                         const std::function<void(const std::string&)>& onFile);

  TDictLinkOptions options_;
  std::atomic<bool> busy_{false};
  mutable std::mutex builtinMutex_;
  std::vector<TNamedDictionary> builtin_;
  std::string builtinError_;  // why dictionaries of the list could not be opened
  bool builtinTried_ = false;
  bool noticeTold_ = false;
};

// The search command of the dictionary tab.
struct TDictSearchInput {
  std::string word;           // the combo box text
  std::string answerSelection;  // the selection in the answer view, if any (takes precedence)
  bool enabled = true;        // "PDIC"
  bool forward = true;        // "前方"
  bool bestWord = true;       // "最適語"
  bool clipboardLink = false;  // "クリップボード連動"
  std::string format = kDictTabFormat;  // the tab always uses this one
};

struct TDictSearchResult {
  bool ran = false;           // false: nothing to do (unchecked, or no word); leave the tab as it is
  TLookupResult lookup;       // the last lookup made (its answer is what the tab shows)
  std::vector<std::string> wordsTried;  // every word looked up, in order
};

// Looks the word up with the format and, when nothing is found and
// "最適語" is on, tries the word-form rules: lower case, -ies → -y, -ves → -f,
// -ying → -ie, then the lower-cased word shortened a character at a time down
// to two characters. Stops at the first failed link. mouseHeld is asked before
// each shortened lookup; when it says true the shortening stops.
TDictSearchResult DictionarySearch(TDictionaryLink& link, const TDictSearchInput& input,
                                   const std::function<bool()>& mouseHeld = {});

// "&Tail": the word without its last character (unchanged when it has one
// character or none). "&Case": A–Z lower-cased (unchanged likewise).
std::string TailWord(std::string_view word);
std::string CaseWord(std::string_view word);

}  // namespace lumora
