/*
 * Looks words up through a peer on a local socket, or through built-in dictionaries when no peer
 * can be opened, with the same conversation steps for both. Lookup admits one caller at a time
 * through busy_, while builtinMutex_ separately guards the dictionary list, the opened
 * dictionaries and what is known of their errors. The built-in dictionaries are opened on first
 * need or ahead of time by OpenBuiltin, and are not tried again until the list is replaced.
 * DictionarySearch sits on top and repeats Lookup with altered word forms until its rules end.
 */
#include "core/langtools/dictlink.h"

#include <new>
#include <stdexcept>

#include <sys/stat.h>

#include <filesystem>
#include <unicode/uchar.h>

#include "core/document/codec.h"
#include "core/shell/marlini.h"
#include "core/shell/profilefile.h"
#include "core/shell/runtimefolder.h"
#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace lumora {

namespace {

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The word lower-cased character by character.
std::string LowerWord(std::string_view word) {
  // Lower-casing can change a character's length in UTF-8, so the result is built anew instead of
  // in place.
  std::string out;
  out.reserve(word.size());
  std::size_t i = 0;
  while (i < word.size()) AppendUtf8(out, static_cast<char32_t>(u_tolower(static_cast<UChar32>(NextCodePoint(word, i)))));
  return out;
}

// Only the word's side is folded, so ending has to be given in lower case.
bool EndsWithNoCase(std::string_view word, std::string_view ending) {
  if (word.size() < ending.size()) return false;
  const std::string_view tail = word.substr(word.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ending[i]) return false;
  }
  return true;
}

}  // namespace

std::string DictNotRunningMessage() {
  return "PDIC（Personal Dictionary，作者 TaN 氏）互換の辞書が起動していません。内蔵辞書も使えません。\r\n"
         "内蔵辞書を使うには edict パッケージ（/usr/share/edict/edict）を入れるか，"
         "設定の「辞書」ページで辞書ファイル（EDICT，英辞郎テキスト，PDIC 1行テキスト）を指定してください。\r\n"
         "PDIC 互換の辞書プログラムを使うときは，先に起動しておいてください。";
}

TDictLinkOptions DefaultDictLinkOptions(const std::string& settingsFile) {
  TDictLinkOptions o;
  // Without a runtime folder socketPath stays empty, and Lookup goes straight to the built-in
  // dictionaries.
  if (const std::string folder = RuntimeFolder(); !folder.empty()) o.socketPath = DictSocketPath(folder);
  o.dictionaryPaths = ConfiguredDictionaries(settingsFile);
  o.indexFolder = TMarlIniUnit::UserFolder() + "dictindex/";
  return o;
}

std::vector<std::string> ConfiguredDictionaries(const std::string& settingsFile) {
  std::vector<std::string> paths = ReadDictionaryList(settingsFile);
  if (!paths.empty()) return paths;
  // Files named in the settings are returned without a check that they exist, so a wrong path
  // shows up as an error on opening. Only the default path is tested first.
  const std::string single = TProfileFile(settingsFile).ReadString("Setting", "DictionaryFile", "");
  if (!single.empty()) return {single};
  if (IsRegularFile(kDefaultEdictPath)) return {kDefaultEdictPath};
  return {};
}

std::string TailWord(std::string_view word) {
  if (CodePointCount(word) <= 1) return std::string(word);
  // Cuts at the start of the last code point, so a multi-byte character is removed whole.
  return std::string(word.substr(0, PrevCodePointStart(word, word.size())));
}

std::string CaseWord(std::string_view word) {
  std::string out(word);
  if (CodePointCount(word) <= 1) return out;
  // Going byte by byte works on UTF-8 because the bytes of multi-byte characters all lie above the
  // ASCII letters.
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

TDictionaryLink::TDictionaryLink(TDictLinkOptions options) : options_(std::move(options)) {}

void TDictionaryLink::SetBuiltin(std::shared_ptr<const TEdictDictionary> dictionary) {
  std::lock_guard lock(builtinMutex_);
  builtin_.clear();
  if (dictionary) builtin_.push_back({"", std::move(dictionary)});
  // Marking the opening as done keeps the next lookup from opening the configured list over the
  // dictionary handed in. A null pointer marks it too, and leaves no dictionary.
  builtinTried_ = true;
}

namespace {

// The dictionary opens on a thread of its own: running out of memory there
// is its error, told in Japanese, not the end of the program.
auto OpenEdict(const std::string& path, const std::string& indexFolder, const std::function<void(int)>& progress,
               const std::atomic<bool>* stop) -> decltype(TEdictDictionary::Open(path, indexFolder, progress, stop)) {
  try {
    return TEdictDictionary::Open(path, indexFolder, progress, stop);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  // The value-initialised result has no dictionary, which is how OpenLocked recognises a failure.
  // Exceptions other than the two caught above pass through.
  decltype(TEdictDictionary::Open(path, indexFolder, progress, stop)) failed{};
  failed.error = path + "\r" + "を読み込むためのメモリが足りません。";
  return failed;
}

}  // namespace

void TDictionaryLink::SetDictionaries(std::vector<std::string> paths) {
  std::lock_guard lock(builtinMutex_);
  options_.dictionaryPaths = std::move(paths);
  // This drops the link's own references. A lookup under way works on the copy that Builtin
  // returned. The flags are reset along with the list, or the new files would not be opened nor
  // their errors told.
  builtin_.clear();
  builtinError_.clear();
  builtinTried_ = false;
  noticeTold_ = false;
}

std::vector<std::string> TDictionaryLink::Dictionaries() const {
  std::lock_guard lock(builtinMutex_);
  return options_.dictionaryPaths;
}

bool TDictionaryLink::BuiltinReady() const {
  // Being opened by a lookup counts as ready: asking must not wait for it.
  std::unique_lock lock(builtinMutex_, std::try_to_lock);
  // A lock that cannot be had is taken to mean an opening in progress. An empty list is ready as
  // well, having nothing to open.
  return !lock.owns_lock() || builtinTried_ || options_.dictionaryPaths.empty();
}

bool TDictionaryLink::NeedsIndexing() const {
  // A lookup opening them now holds the lock: whoever waits for it next
  // finds them open, so nothing is left to index here.
  std::unique_lock lock(builtinMutex_, std::try_to_lock);
  if (!lock.owns_lock() || builtinTried_) return false;
  for (const std::string& path : options_.dictionaryPaths) {
    // One file without a current index is enough; the rest are not checked.
    if (!TEdictDictionary::IndexIsCurrent(path, options_.indexFolder)) return true;
  }
  return false;
}

std::string TDictionaryLink::OpenBuiltin(const std::function<void(int)>& progress, const std::atomic<bool>* stop,
                                         const std::function<void(const std::string&)>& onFile) {
  std::lock_guard lock(builtinMutex_);
  // A repeated call returns the errors of the earlier opening, not an empty string.
  if (builtinTried_ || options_.dictionaryPaths.empty()) return builtinError_;
  return OpenLocked(progress, stop, onFile);
}

std::string TDictionaryLink::OpenLocked(const std::function<void(int)>& progress, const std::atomic<bool>* stop,
                                        const std::function<void(const std::string&)>& onFile) {
  // The caller must hold builtinMutex_; locking it again here would deadlock, since std::mutex is
  // not recursive. Results gather in locals and reach the members only at the end, so a stopped
  // opening leaves those as they were.
  std::vector<TNamedDictionary> opened;
  std::string errors;
  const std::size_t n = options_.dictionaryPaths.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& path = options_.dictionaryPaths[i];
    if (onFile) onFile(path);
    std::function<void(int)> part;
    // Each file gets an equal share of the range whatever its size: with three files, the second
    // at 50 reports (100 + 50) / 3 = 50, and the last at 100 reports 100.
    if (progress) part = [&](int p) { progress(static_cast<int>((i * 100 + static_cast<std::size_t>(p)) / n)); };
    auto r = OpenEdict(path, options_.indexFolder, part, stop);
    // Stopped: nothing is kept, and the next lookup opens them all again.
    if (!r.dictionary && stop && stop->load()) return {};
    if (r.dictionary) {
      opened.push_back({std::filesystem::path(path).filename().string(), std::move(r.dictionary)});
    } else {
      if (!errors.empty()) errors += "\r\n";
      // A file that fails does not hold back the others; its error is added to the list and the
      // loop goes on.
      errors += r.error;
    }
  }
  builtin_ = std::move(opened);
  builtinError_ = std::move(errors);
  // Set even when no file opened, so that bad files are not read again on each lookup.
  builtinTried_ = true;
  return builtinError_;
}

std::vector<TNamedDictionary> TDictionaryLink::Builtin(std::string* error, std::string* notice,
                                                       std::size_t* configured) {
  std::lock_guard lock(builtinMutex_);
  *configured = options_.dictionaryPaths.size();
  // The opening runs under the lock without progress or a stop flag, so the first lookup takes as
  // long as the opening does.
  if (!builtinTried_ && !options_.dictionaryPaths.empty()) OpenLocked({}, nullptr, {});
  builtinTried_ = true;
  // With no dictionary at all the errors explain the failure and are given each time. With some
  // opened they become a notice, given once until SetDictionaries resets it.
  if (builtin_.empty()) {
    if (error) *error = builtinError_;
  } else if (!builtinError_.empty() && !noticeTold_ && notice) {
    *notice = builtinError_;
    noticeTold_ = true;
  }
  // Returned by value, so the lookup can go on after the lock is released.
  return builtin_;
}

TLookupResult TDictionaryLink::Lookup(const TLookupRequest& request) {
  TLookupResult result;
  // Measured before trimming, as RunBatchLookup does. The two tests have to agree, because that
  // loop repeats a Skipped word it does not consider too long.
  if (Cp932Width(std::string_view(request.word)) > kMaxLookupBytes) return result;
  bool idle = false;
  // The exchange lets a single caller turn the flag from false to true; the others leave with the
  // default status, Skipped.
  if (!busy_.compare_exchange_strong(idle, true)) return result;
  // Declared after the flag was won, so a call that was turned away does not clear the flag of the
  // running one.
  struct TClearBusy {
    std::atomic<bool>& flag;
    ~TClearBusy() { flag.store(false); }
  } clear{busy_};

  const std::string_view word = TrimBlanks(request.word);
  if (request.clipboardLink) result.clipboardText = word;
  // A blank word counts as Answered with an empty answer. As Skipped it would keep RunBatchLookup
  // waiting on a line of blanks.
  if (word.empty()) {
    result.status = TLookupStatus::Answered;
    return result;
  }
  if (!options_.socketPath.empty()) {
    TSocketConversation::TOpenFailure failure{};
    std::string reason;
    // Once the peer's conversation is open its result is final: a failure midway is returned and
    // does not fall back to the built-in dictionaries.
    if (auto conv = TSocketConversation::Open(options_.socketPath, options_.timeoutMs, &failure, &reason)) {
      TLookupResult r = Converse(*conv, request, word);
      // Converse starts a result of its own, so the clipboard text set above has to be carried
      // over.
      r.clipboardText = std::move(result.clipboardText);
      return r;
    }
    // A peer that took the connection and then went quiet is a failed link,
    // not an absent one: passing over it would cost a timeout on every word.
    if (failure == TSocketConversation::TOpenFailure::Broken) {
      result.status = TLookupStatus::LinkFailed;
      result.error = reason;
      return result;
    }
  }
  std::string why, notice;
  std::size_t configured = 0;
  if (auto dicts = Builtin(&why, &notice, &configured); !dicts.empty()) {
    // Names tell the answers apart only when there is more than one to tell.
    const bool named = dicts.size() > 1 || configured > 1;
    // Takes over the dictionaries, so named has to be worked out before this line. With two files
    // configured and one failed, the answer still carries its dictionary's name.
    TEdictTopic topic(std::move(dicts), named);
    TDirectConversation conv(topic);
    TLookupResult r = Converse(conv, request, word);
    r.clipboardText = std::move(result.clipboardText);
    r.notice = std::move(notice);
    return r;
  }
  result.status = TLookupStatus::NotRunning;
  result.error = DictNotRunningMessage();
  // The reason is empty when no dictionary is configured, and then the general message stands
  // alone.
  if (!why.empty()) result.error += "\r\n（" + why + "）";
  return result;
}

TLookupResult TDictionaryLink::Converse(TDictConversation& conv, const TLookupRequest& request,
                                        std::string_view word) {
  TLookupResult result;
  // The word is poked to the same item that the answer is then requested from, so both steps share
  // this name.
  const std::string_view item = request.forward ? "ForwardSearch" : "Find";
  std::string answer;
  // A refused poke is PDIC's business and the conversation goes on; a broken
  // link ends it.
  bool ok = conv.Poke("Open", "") != TCallStatus::Failed && conv.Poke("Format", request.format) != TCallStatus::Failed &&
            conv.Poke("Config", "t3") != TCallStatus::Failed && conv.Poke(item, word) != TCallStatus::Failed;
  // The chain above stops at its first Failed, so nothing more is sent over a broken link.
  if (ok) {
    const TCallStatus s = conv.Request(item, answer);
    if (s == TCallStatus::Failed) ok = false;
    // A request that was refused but not broken counts as nothing found, and any partial text is
    // dropped.
    if (s != TCallStatus::Ok) answer.clear();
  }
  // A link that breaks at Close makes the whole lookup LinkFailed, even though an answer had
  // arrived.
  if (ok && conv.Poke("Close", "") == TCallStatus::Failed) ok = false;
  if (!ok) {
    result.status = TLookupStatus::LinkFailed;
    result.error = conv.FailureText();
    if (result.error.empty()) result.error = "辞書との通信に失敗しました。";
    return result;
  }
  result.status = TLookupStatus::Answered;
  result.answer = NormalizeLineEnds(answer);
  return result;
}

TDictSearchResult DictionarySearch(TDictionaryLink& link, const TDictSearchInput& input,
                                   const std::function<bool()>& mouseHeld) {
  TDictSearchResult out;
  if (!input.enabled) return out;
  std::string word = input.word;
  // The selection replaces the typed word even when it is all blanks; the word is then empty and
  // the search does not run.
  if (!input.answerSelection.empty()) word = std::string(TrimBlanks(input.answerSelection));
  if (word.empty()) return out;
  out.ran = true;
  // Each call overwrites out.lookup, so the caller sees the last attempt. False means any status
  // but Answered, Skipped included, and ends the search.
  auto lookup = [&](const std::string& w) {
    out.wordsTried.push_back(w);
    out.lookup = link.Lookup({w, input.format, input.forward, input.clipboardLink});
    return out.lookup.status == TLookupStatus::Answered;
  };
  if (!lookup(word) || !out.lookup.answer.empty() || !input.bestWord) return out;

  // The rules run in order and each one's answer replaces the last, found or not.
  std::size_t i = 0;
  const char32_t first = NextCodePoint(word, i);
  // The test also holds for characters without case, such as digits or kanji, for which the
  // lower-cased word may equal the one just tried.
  if (static_cast<char32_t>(u_toupper(static_cast<UChar32>(first))) == first && !lookup(LowerWord(word))) return out;
  const std::size_t n = word.size();
  // The endings are ASCII, so counting bytes removes whole characters. The stem keeps its
  // capitals: "Stories" tries "stories" and then "Story". "wolves" gives "wolf" and "lying" gives
  // "lie".
  if (EndsWithNoCase(word, "ies") && !lookup(word.substr(0, n - 3) + "y")) return out;
  if (EndsWithNoCase(word, "ves") && !lookup(word.substr(0, n - 3) + "f")) return out;
  if (EndsWithNoCase(word, "ying") && !lookup(word.substr(0, n - 4) + "ie")) return out;
  // Tested after all the rules, since a word matches at most one of the three endings and the last
  // answer is the one that counts.
  if (!out.lookup.answer.empty()) return out;

  // Shortening starts from the full lower-cased word, which may repeat an earlier lookup. "walked"
  // goes on to "walke" and "walk", and ends at the first answer found.
  std::string shortened = LowerWord(word);
  while (CodePointCount(shortened) > 1) {
    if (!lookup(shortened) || !out.lookup.answer.empty()) return out;
    shortened.resize(PrevCodePointStart(shortened, shortened.size()));
    // Asked after the cut and before the next lookup, so a stop here leaves the last, empty answer
    // in the result.
    if (mouseHeld && mouseHeld()) break;
  }
  return out;
}

}  // namespace lumora
