// convert-text: a text conversion command run on a whole document, as the
// editor runs it on a selection of all the text.
#include <cstdio>

#include "cli/cli.h"
#include "core/commands/convertactions.h"
#include "core/document/marlfileunit.h"
#include "core/text/utf8.h"

namespace lumora::cli {
namespace {

// Applies one named conversion to the whole text of a file and prints the result to stdout; the
// file itself is not written. The arguments are checked completely, including the action's need
// for an added string, before the file is loaded.
int RunConvertText(const std::vector<std::string>& args);

const TCliCommand kConvertText{"convert-text", "convert-text --cmd NAME [--arg S] FILE", RunConvertText};

// Lists the names from the table itself, for the message about an unknown conversion.
std::string CommandNames() {
  std::string names;
  for (const auto& a : ConvertActions()) {
    if (!names.empty()) names += ", ";
    names += a.name;
  }
  return names;
}

int RunConvertText(const std::vector<std::string>& args) {
  std::string name, argument;
  bool hasName = false, hasArgument = false;
  std::vector<std::string> files;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    // The flags record that an option was given, so --arg "" counts as an argument although the
    // string is empty. The value is consumed here, so it may begin with "-".
    if (a == "--cmd" || a == "--arg") {
      if (k + 1 >= args.size()) return UsageError(kConvertText, a + " に値がありません");
      (a == "--cmd" ? name : argument) = args[++k];
      (a == "--cmd" ? hasName : hasArgument) = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return UsageError(kConvertText, "不明なオプションです: " + a);
    } else {
      files.push_back(a);
    }
  }
  if (!hasName || files.size() != 1) return UsageError(kConvertText);
  const TConvertAction* action = FindConvertAction(name);
  if (action == nullptr)
    return UsageError(kConvertText, "不明な変換です: " + name + "（" + CommandNames() + "）");
  if (!action->askPrompt.empty() && !hasArgument)
    return UsageError(kConvertText, name + " には --arg で追加する文字列を指定してください");
  // Command line bytes can be anything, so they are checked before the conversion receives them.
  if (!IsValidUtf8(argument)) return UsageError(kConvertText, "--arg の文字列が UTF-8 ではありません");

  TMarlFileUnit unit;
  std::string text;
  if (!unit.LoadFile(files[0], text)) return Fail(unit.Message.text);
  // The range is from 0 to the size in bytes, that is, all the text.
  const TConvertedDocument done = ApplyConversion(text, 0, text.size(), action->command, argument);
  std::fwrite(done.text.data(), 1, done.text.size(), stdout);
  return kExitOk;
}

}  // namespace

void RegisterConvertCommands(std::vector<TCliCommand>& commands) { commands.push_back(kConvertText); }

}  // namespace lumora::cli
