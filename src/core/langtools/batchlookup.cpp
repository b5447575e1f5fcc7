/*
 * Runs a word list through the dictionary link one line at a time, on the caller's thread, and
 * gathers the non-empty answers in list order. The format string is built beforehand and goes
 * unchanged into each lookup. The link is shared with other callers, so a word refused because the
 * link is busy is asked again instead of being lost. A failed link or the stop flag ends the run
 * early, with the answers so far kept in the result.
 */
#include "core/langtools/batchlookup.h"

#include <chrono>
#include <thread>

#include "core/text/cp932.h"

namespace lumora {

std::string BuildBatchFormat(const TBatchFormatParts& p) {
  std::string f;
  // The doubled backslash puts a backslash and the letter n into the format, not a line break.
  // With the default parts the result equals kBatchDefaultFormat.
  if (p.word) f += "$w\\n";
  if (p.level) f += "($l)\\n";
  if (p.dividers) f += "=====\\n";
  if (p.translation) f += "$j\\n";
  if (p.dividers) f += "-----\\n";
  if (p.example) f += "$x";
  return f;
}

std::string BatchProgressText(int lineNumber) { return std::to_string(lineNumber) + "番目を検索中"; }

std::string TBatchResult::AnswerText() const {
  std::string out;
  for (const std::string& a : answers) {
    out += a;
    if (!a.ends_with("\r\n")) out += "\r\n";
  }
  return out;
}

TBatchResult RunBatchLookup(TDictionaryLink& link, std::string wordList, const std::string& format, bool forward,
                            const std::function<void(int)>& onProgress, const std::atomic<bool>* stop) {
  TBatchResult result;
  std::size_t pos = 0;
  int number = 0;
  while (pos < wordList.size()) {
    std::size_t end = wordList.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = wordList.size();
    const std::string line = wordList.substr(pos, end - pos);
    pos = end;
    // CR LF is passed over as one break; taken singly, its LF would count as an extra empty line
    // and shift the numbers. In "a\r\nb" pos goes from 1 to 3.
    if (pos < wordList.size()) pos += wordList.compare(pos, 2, "\r\n") == 0 ? 2 : 1;

    if (stop && stop->load()) {
      result.status = TBatchStatus::Stopped;
      return result;
    }
    ++number;
    if (onProgress) onProgress(number);
    if (!line.empty()) {
      TLookupResult r = link.Lookup({line, format, forward, false});
      // A lookup of the dictionary tab may hold the link for a moment: wait
      // for it rather than drop the word.
      const bool tooLong = Cp932Width(std::string_view(line)) > kMaxLookupBytes;
      // An overlong word is Skipped at each attempt, so without the width test this loop would not
      // end.
      while (r.status == TLookupStatus::Skipped && !tooLong && !(stop && stop->load())) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        r = link.Lookup({line, format, forward, false});
      }
      // The link tells a notice once, so it is kept here before the next lookup replaces r.
      if (!r.notice.empty()) result.notice = std::move(r.notice);
      if (r.Failed()) {
        result.status = TBatchStatus::LinkFailed;
        result.failure = r.status;
        result.error = std::move(r.error);
        result.linesDone = number;
        return result;
      }
      if (!r.answer.empty()) result.answers.push_back(std::move(r.answer));
    }
    result.linesDone = number;
  }
  return result;
}

}  // namespace lumora
