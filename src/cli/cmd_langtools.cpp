// lumora-cli lookup: the dictionary tab's search from the shell.
#include <iostream>

#include "cli/cli.h"
#include "core/langtools/dictlink.h"
#include "core/shell/marlini.h"

namespace lumora::cli {
namespace {

// The function pointer stays null here and is set at registration, since RunLookup is defined
// below and itself refers to this constant.
const TCliCommand kLookup{"lookup", "lookup [--forward] [--format F] [--dict PATH]... WORD...", nullptr};

int RunLookup(const std::vector<std::string>& args) {
  bool forward = false;
  std::string format = kDictTabFormat;
  std::vector<std::string> words;
  std::vector<std::string> dicts;
  // Cleared by "--", after which everything is a word, even one that starts with dashes.
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (options && a == "--") {
      options = false;
    } else if (options && a == "--forward") {
      forward = true;
    } else if (options && a == "--format") {
      if (i + 1 >= args.size()) return UsageError(kLookup, "--format に書式がありません");
      format = args[++i];
    } else if (options && a.starts_with("--format=")) {
      // 9 is the length of "--format=", as 7 is that of "--dict=" below.
      format = a.substr(9);
    } else if (options && a == "--dict") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return UsageError(kLookup, "--dict に辞書ファイルがありません");
      // Repeated --dict options add up, in the order given.
      dicts.push_back(args[++i]);
    } else if (options && a.starts_with("--dict=")) {
      if (a.size() == 7) return UsageError(kLookup, "--dict に辞書ファイルがありません");
      dicts.push_back(a.substr(7));
    } else if (options && a.starts_with("--")) {
      return UsageError(kLookup, "不明なオプションです: " + a);
    } else {
      words.push_back(a);
    }
  }
  if (words.empty()) return UsageError(kLookup, "引く語がありません");

  TMarlIniUnit ini;
  ini.OpenIni("lumora");
  TDictLinkOptions linkOptions = DefaultDictLinkOptions(ini.IniFileName());
  // Dictionaries named here answer alone: no dictionary program is asked.
  if (!dicts.empty()) {
    linkOptions.dictionaryPaths = dicts;
    linkOptions.socketPath.clear();
  }
  // One link serves all the words.
  TDictionaryLink link(linkOptions);
  int status = kExitOk;
  for (const std::string& word : words) {
    TDictSearchInput input;
    input.word = word;
    input.forward = forward;
    input.format = format;
    const TDictSearchResult r = DictionarySearch(link, input);
    if (!r.lookup.notice.empty()) std::cerr << ForTerminal(r.lookup.notice) << '\n';
    // A failed lookup ends the run and leaves the remaining words unasked, whereas a word without
    // an answer only sets the exit code to 1 and the loop goes on. Answers already printed stay.
    if (r.lookup.Failed()) return Fail(r.lookup.error);
    if (!r.ran || r.lookup.answer.empty()) {
      // Skipped counts as too long only when the search really ran; otherwise the word is reported
      // as not found.
      const bool tooLong = r.ran && r.lookup.status == TLookupStatus::Skipped;
      std::cerr << "「" << word << (tooLong ? "」は長すぎるため引けません。" : "」は辞書に見つかりませんでした。") << '\n';
      status = kExitFailed;
      continue;
    }
    std::string text = ForTerminal(r.lookup.answer);
    // Keeps the answers to successive words from running together on one line.
    if (!text.ends_with('\n')) text += '\n';
    std::cout << text;
  }
  return status;
}

}  // namespace

void RegisterLangtoolsCommands(std::vector<TCliCommand>& commands) {
  // The constant cannot be changed, so a copy receives the function.
  TCliCommand lookup = kLookup;
  lookup.run = RunLookup;
  commands.push_back(lookup);
}

}  // namespace lumora::cli
