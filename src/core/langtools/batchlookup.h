// Batch lookup: every line of a word list through the dictionary link, the
// answers collected.
//
// How a window drives it: the check boxes give the format through
// BuildBatchFormat (shown in the format field, which the user may edit). On
// "一括検索(&R)" disable the button and start RunBatchLookup on a worker thread
// with a copy of the word list's text, the format and "前方検索"; show
// BatchProgressText(n) in the status bar from onProgress (called on the worker
// thread: post it over), set stop from "中断". Hand the result to the GUI
// thread: append result.answers to the answer view (each as new lines), show
// kBatchDoneText when it ran through, result.error in the error box and the
// dictionary tab's kNotRunningCaption when it stopped on a failed link, then
// enable the button again.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "core/langtools/dictlink.h"

namespace lumora {

inline constexpr const char* kBatchDoneText = "辞書一括検索が終了しました。";
inline constexpr const char* kBatchDefaultFormat = "$w\\n=====\\n$j\\n-----\\n$x";

// The five check boxes of the format builder, at their defaults.
struct TBatchFormatParts {
  bool word = true;         // "単語": "$w\n"
  bool level = false;       // "レベル": "($l)\n"
  bool dividers = true;     // "分割線": "=====\n" and "-----\n"
  bool translation = true;  // "訳語": "$j\n"
  bool example = true;      // "訳例": "$x"
};
std::string BuildBatchFormat(const TBatchFormatParts& parts);

// "%d番目を検索中" for the 1-based line number.
std::string BatchProgressText(int lineNumber);

enum class TBatchStatus { Finished, Stopped, LinkFailed };

struct TBatchResult {
  TBatchStatus status = TBatchStatus::Finished;
  std::vector<std::string> answers;  // the non-empty answers, in list order
  int linesDone = 0;                 // lines gone through (empty ones included)
  std::string error;                 // for LinkFailed: the lookup's error text
  std::string notice;                // dictionaries of the list that could not be opened (TLookupResult::notice)
  TLookupStatus failure = TLookupStatus::Answered;  // for LinkFailed: NotRunning or LinkFailed
  // The answers joined as the answer view receives them: each ends in CR LF.
  std::string AnswerText() const;
};

// Runs through the lines of wordList (CR LF, CR or LF). Empty lines are
// counted but not looked up. Ends at the first lookup that finds no dictionary
// or loses the link, or when stop is set (checked before each line).
TBatchResult RunBatchLookup(TDictionaryLink& link, std::string wordList, const std::string& format, bool forward,
                            const std::function<void(int lineNumber)>& onProgress = {},
                            const std::atomic<bool>* stop = nullptr);

}  // namespace lumora
