#include "core/langtools/dictlink.h"

#include <new>
#include <stdexcept>

#include <sys/stat.h>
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
  std::string out;
  out.reserve(word.size());
  std::size_t i = 0;
  while (i < word.size()) AppendUtf8(out, static_cast<char32_t>(u_tolower(static_cast<UChar32>(NextCodePoint(word, i)))));
  return out;
}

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
         "設定ファイルの [Setting] DictionaryFile に EDICT 形式の辞書ファイルを指定してください。\r\n"
         "PDIC 互換の辞書プログラムを使うときは，先に起動しておいてください。";
}

TDictLinkOptions DefaultDictLinkOptions(const std::string& settingsFile) {
  TDictLinkOptions o;
  if (const std::string folder = RuntimeFolder(); !folder.empty()) o.socketPath = DictSocketPath(folder);
  o.edictPath = TProfileFile(settingsFile).ReadString("Setting", "DictionaryFile", "");
  if (o.edictPath.empty() && IsRegularFile(kDefaultEdictPath)) o.edictPath = kDefaultEdictPath;
  o.indexFolder = TMarlIniUnit::UserFolder() + "dictindex/";
  return o;
}

std::string TailWord(std::string_view word) {
  if (CodePointCount(word) <= 1) return std::string(word);
  return std::string(word.substr(0, PrevCodePointStart(word, word.size())));
}

std::string CaseWord(std::string_view word) {
  std::string out(word);
  if (CodePointCount(word) <= 1) return out;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

TDictionaryLink::TDictionaryLink(TDictLinkOptions options) : options_(std::move(options)) {}

void TDictionaryLink::SetBuiltin(std::shared_ptr<const TEdictDictionary> dictionary) {
  std::lock_guard lock(builtinMutex_);
  builtin_ = std::move(dictionary);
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
  decltype(TEdictDictionary::Open(path, indexFolder, progress, stop)) failed{};
  failed.error = path + "\r" + "を読み込むためのメモリが足りません。";
  return failed;
}

}  // namespace

std::string TDictionaryLink::OpenBuiltin(const std::function<void(int)>& progress, const std::atomic<bool>* stop) {
  std::lock_guard lock(builtinMutex_);
  if (builtinTried_ || options_.edictPath.empty()) return builtinError_;
  auto opened = OpenEdict(options_.edictPath, options_.indexFolder, progress, stop);
  if (!opened.dictionary && stop && stop->load()) return {};
  builtin_ = opened.dictionary;
  builtinError_ = opened.error;
  builtinTried_ = true;
  return builtinError_;
}

std::shared_ptr<const TEdictDictionary> TDictionaryLink::Builtin(std::string* error) {
  std::lock_guard lock(builtinMutex_);
  if (!builtinTried_ && !options_.edictPath.empty()) {
    auto opened = OpenEdict(options_.edictPath, options_.indexFolder, {}, nullptr);
    builtin_ = opened.dictionary;
    builtinError_ = opened.error;
  }
  builtinTried_ = true;
  if (!builtin_ && error) *error = builtinError_;
  return builtin_;
}

TLookupResult TDictionaryLink::Lookup(const TLookupRequest& request) {
  TLookupResult result;
  if (Cp932Width(std::string_view(request.word)) > kMaxLookupBytes) return result;
  bool idle = false;
  if (!busy_.compare_exchange_strong(idle, true)) return result;
  struct TClearBusy {
    std::atomic<bool>& flag;
    ~TClearBusy() { flag.store(false); }
  } clear{busy_};

  const std::string_view word = TrimBlanks(request.word);
  if (request.clipboardLink) result.clipboardText = word;
  if (word.empty()) {
    result.status = TLookupStatus::Answered;
    return result;
  }
  if (!options_.socketPath.empty()) {
    TSocketConversation::TOpenFailure failure{};
    std::string reason;
    if (auto conv = TSocketConversation::Open(options_.socketPath, options_.timeoutMs, &failure, &reason)) {
      TLookupResult r = Converse(*conv, request, word);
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
  std::string why;
  if (auto dict = Builtin(&why)) {
    TEdictTopic topic(dict);
    TDirectConversation conv(topic);
    TLookupResult r = Converse(conv, request, word);
    r.clipboardText = std::move(result.clipboardText);
    return r;
  }
  result.status = TLookupStatus::NotRunning;
  result.error = DictNotRunningMessage();
  if (!why.empty()) result.error += "\r\n（" + why + "）";
  return result;
}

TLookupResult TDictionaryLink::Converse(TDictConversation& conv, const TLookupRequest& request,
                                        std::string_view word) {
  TLookupResult result;
  const std::string_view item = request.forward ? "ForwardSearch" : "Find";
  std::string answer;
  // A refused poke is PDIC's business and the conversation goes on; a broken
  // link ends it.
  bool ok = conv.Poke("Open", "") != TCallStatus::Failed && conv.Poke("Format", request.format) != TCallStatus::Failed &&
            conv.Poke("Config", "t3") != TCallStatus::Failed && conv.Poke(item, word) != TCallStatus::Failed;
  if (ok) {
    const TCallStatus s = conv.Request(item, answer);
    if (s == TCallStatus::Failed) ok = false;
    if (s != TCallStatus::Ok) answer.clear();
  }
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
  if (!input.answerSelection.empty()) word = std::string(TrimBlanks(input.answerSelection));
  if (word.empty()) return out;
  out.ran = true;
  auto lookup = [&](const std::string& w) {
    out.wordsTried.push_back(w);
    out.lookup = link.Lookup({w, input.format, input.forward, input.clipboardLink});
    return out.lookup.status == TLookupStatus::Answered;
  };
  if (!lookup(word) || !out.lookup.answer.empty() || !input.bestWord) return out;

  // The rules run in order and each one's answer replaces the last, found or not.
  std::size_t i = 0;
  const char32_t first = NextCodePoint(word, i);
  if (static_cast<char32_t>(u_toupper(static_cast<UChar32>(first))) == first && !lookup(LowerWord(word))) return out;
  const std::size_t n = word.size();
  if (EndsWithNoCase(word, "ies") && !lookup(word.substr(0, n - 3) + "y")) return out;
  if (EndsWithNoCase(word, "ves") && !lookup(word.substr(0, n - 3) + "f")) return out;
  if (EndsWithNoCase(word, "ying") && !lookup(word.substr(0, n - 4) + "ie")) return out;
  if (!out.lookup.answer.empty()) return out;

  std::string shortened = LowerWord(word);
  while (CodePointCount(shortened) > 1) {
    if (!lookup(shortened) || !out.lookup.answer.empty()) return out;
    shortened.resize(PrevCodePointStart(shortened, shortened.size()));
    if (mouseHeld && mouseHeld()) break;
  }
  return out;
}

}  // namespace lumora
