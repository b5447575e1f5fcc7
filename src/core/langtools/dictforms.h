// The text forms a built-in dictionary may be kept in besides EDICT: the
// EIJIRO text form ("■見出し語 {品詞} : 訳語", examples after "■・", several
// lines per headword) and the PDIC one-line text form ("見出し語 /// 訳語").
// A file is read in whatever code the document reader detects; its form is
// told by its first lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

enum class TDictForm { Edict, Eijiro, PdicLine };

// "EDICT", "英辞郎テキスト", "PDIC 1行テキスト".
const char* DictFormName(TDictForm form);

// One line of an EIJIRO or PDIC one-line file.
struct TDictLine {
  std::string headword;
  std::string translation;            // "{品詞} : 訳語" made "{品詞} 訳語"
  std::vector<std::string> examples;  // EIJIRO's "■・" parts
};

// nullopt for a line that is not of the form (blank lines, comments).
std::optional<TDictLine> ParseEijiroLine(std::string_view line);
std::optional<TDictLine> ParsePdicLine(std::string_view line);

// The form most of the first non-blank lines are written in; nullopt when
// none of them is a line of any form.
std::optional<TDictForm> DetectDictForm(const std::vector<std::string_view>& firstLines);

// The dictionaries the user set: section "Setting", key "DictionaryFiles",
// the paths separated by ";" (a path holding ";" or blanks in double quotes),
// in the order they are asked. Empty when the key is missing or empty.
std::vector<std::string> ReadDictionaryList(const std::string& settingsFile);
// Writes the list through the settings store (an empty list removes nothing:
// it writes the empty key, which means "the default").
void WriteDictionaryList(const std::string& settingsFile, const std::vector<std::string>& paths);
std::string JoinDictionaryList(const std::vector<std::string>& paths);
std::vector<std::string> SplitDictionaryList(std::string_view value);

}  // namespace lumora
