// Internet search: the engine list of "SearchEngines.txt" and the search URL
// for a keyword.
//
// How a window drives it: at start-up call LoadSearchEngines with
// SearchEngineFileCandidates(user folder, program folder); show result.message
// (missing or unreadable file) and each warning once, fill the engine combo
// box with the names and choose the first. "&Go" builds the address with
// BuildSearchUrl from the chosen template and the keyword, and hands it to
// ClassifyShellTarget (shelltarget.h) before the desktop opens it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/document/marlfileunit.h"
#include "core/langtools/urlcode.h"

namespace lumora {

inline constexpr const char* kSearchEnginesFileName = "SearchEngines.txt";
inline constexpr const char* kSearchEnginesMissingMessage =
    "ユーザーフォルダにもLumoraと同じフォルダにも，SearchEngines.txt（検索エンジンURLリスト）が見つかりませんでした。";
inline constexpr const char* kSearchEnginesOpenFailedMessage = "SearchEngine.txt ファイルのオープンに失敗しました";

struct TSearchEngine {
  std::string name;
  std::string urlTemplate;  // "" for a line without a URL
};

struct TSearchEngineList {
  bool loaded = false;          // a file was read (the list may still be empty)
  std::string path;             // the file read
  std::vector<TSearchEngine> engines;
  TUserMessage message;         // the file was missing or could not be opened
  // A line without a URL: the message for it when it is the only one. With
  // many, one message for all is made from the count and the first names
  // (a file of bad lines must not become a box per line).
  std::vector<TUserMessage> warnings;
  std::size_t badLines = 0;
  std::vector<std::string> firstBadNames;  // at most kShownBadLines, each cut short
  static constexpr std::size_t kShownBadLines = 5;
};

// Where the list is looked for, first to last: the user's own copy, then the
// one shipped beside the program (or under <prefix>/share/lumora).
std::vector<std::string> SearchEngineFileCandidates(const std::string& userFolder, const std::string& programFolder);

// Reads the first candidate that exists with the document line reader (any
// character code). Lines are trimmed; empty lines and lines starting with ";"
// are skipped; the rest are comma lists of name and URL template.
TSearchEngineList LoadSearchEngines(const std::vector<std::string>& candidates);

// The template with its first "*KEYWORD*" (any case) replaced by the keyword
// encoded by HttpEncodeSjis (characters outside code page 932 as UTF-8 bytes); "" for an empty template.
std::string BuildSearchUrl(std::string_view urlTemplate, std::string_view keyword);

}  // namespace lumora
