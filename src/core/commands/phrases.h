// Fixed phrases ("定型句"): the thirty phrase commands filled from "teikei.txt",
// and the commands of the insert family.
//
// For the window: at start-up call LoadPhrases(PhraseFilePath(programDir)) and
// make the commands of PhraseActions(). Phrase command n (T1..T30) shows
// PhraseMenuCaption(menu.phrases[n-1]) and is visible when menu.visible[n-1];
// T1..T16 sit in the "定型句" submenu (InsPhrases), T17..T30 in its "その他"
// submenu (Sonota), shown when menu.sonotaVisible. Keep the phrase itself in the
// action's data, not in its caption: the caption doubles "&" and flattens tabs.
// Running phrase n inserts menu.phrases[n-1] + CR LF at the caret of the main
// editor, replacing the selection, as one undoable edit.
#pragma once

#include <array>
#include <span>
#include <string>

#include "core/commands/commandentry.h"

namespace lumora {

inline constexpr int kPhraseCount = 30;
// Phrase commands beyond this many go into the "その他" submenu.
inline constexpr int kPhrasesInFirstMenu = 16;
// A phrase file is a short list; anything larger is not read.
inline constexpr std::size_t kPhraseFileLimit = 1 << 20;
inline constexpr const char* kPhraseFileName = "teikei.txt";

struct TPhraseMenu {
  std::array<std::string, kPhraseCount> phrases;  // what T1..T30 insert
  std::array<bool, kPhraseCount> visible{};
  bool sonotaVisible = true;
  bool fromFile = false;  // false: the built-in phrases "T1".."T30"
};

// The phrases when there is no phrase file: "T1".."T30", all shown.
TPhraseMenu BuiltInPhraseMenu();

// Reads up to thirty phrases, one a line, from a file in any code the line
// reader accepts. No file at path (or no regular file): the built-in menu. A
// file that cannot be read, or is larger than kPhraseFileLimit, gives no
// phrases at all (every phrase command hidden); a read error keeps the phrases
// read before it. "その他" shows when more than sixteen phrases were read.
TPhraseMenu LoadPhrases(const std::string& path);

// "teikei.txt" beside the program when it is there (a build tree), else the
// installed one under the data folder.
std::string PhraseFilePath(const std::string& programDir);
// The user's own "teikei.txt" in the user folder.
std::string PersonalPhraseFilePath(const std::string& userFolder);
// The phrase file to read: the user's own when there is one, else the shipped one.
std::string PhraseFilePath(const std::string& userFolder, const std::string& programDir);
// The user's own phrase file, made first as a copy of the shipped one (or
// empty when none is shipped) through the safe writer. Throws TFileError.
std::string PreparePersonalPhraseFile(const std::string& userFolder, const std::string& programDir);

// A phrase as a menu caption: "&" doubled so it shows, tabs and other control
// characters as blanks so that nothing is taken for a shortcut column.
std::string PhraseMenuCaption(std::string_view phrase);

// T1..T30, InsPhrases, Sonota, InsertDate, InsertTime, InsertCalendar,
// EditPhraseFile.
std::span<const TCommandEntry> PhraseActions();

// The calendar dialog's texts.
inline constexpr const char* kCalendarCaption = "カレンダー";
inline constexpr const char* kCalendarWeekdayGroup = "曜日表示";
inline constexpr const char* kCalendarJapaneseItem = "日本語（日，月，火...）";
inline constexpr const char* kCalendarEnglishItem = "英語（Su, Mo Tu..）";
inline constexpr const char* kCalendarTodayButton = "今月に戻る(&T)";

}  // namespace lumora
