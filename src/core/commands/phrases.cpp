/*
 * Turns a text file of one phrase per line, or a fixed set of names when there is no such file,
 * into the menu's contents, and supplies the matching command table. PhraseFilePath picks the path
 * that LoadPhrases then reads. PreparePersonalPhraseFile creates the personal file, which the
 * two-folder lookup prefers from then on.
 */
#include "core/commands/phrases.h"

#include <sys/stat.h>

#include <vector>

#include "core/document/marlfileunit.h"
#include "core/document/safewrite.h"
#include "core/shell/datafiles.h"

namespace lumora {
namespace {

// Entry n-1 names command n. Too few names would still compile, since std::array fills the rest
// with empty views.
constexpr std::array<std::string_view, kPhraseCount> kPhraseNames = {
    "T1",  "T2",  "T3",  "T4",  "T5",  "T6",  "T7",  "T8",  "T9",  "T10", "T11", "T12", "T13", "T14", "T15",
    "T16", "T17", "T18", "T19", "T20", "T21", "T22", "T23", "T24", "T25", "T26", "T27", "T28", "T29", "T30",
};

std::vector<TCommandEntry> MakeActions() {
  std::vector<TCommandEntry> actions;
  for (int n = 1; n <= kPhraseCount; ++n) {
    const std::string_view name = kPhraseNames[static_cast<std::size_t>(n - 1)];
    // The last field is the phrase number, 1 to 30; the entries after the loop carry 0 instead.
    actions.push_back({name, name, "定型句", {}, n});
  }
  actions.push_back({"InsPhrases", "定型句", "編集", "定型句入力", 0});
  actions.push_back({"Sonota", "その他", "定型句", {}, 0});
  actions.push_back({"InsertDate", "日付の挿入", "挿入", "今日の日付を挿入", 0});
  actions.push_back({"InsertTime", "時間の挿入", "挿入", "現在時刻を挿入", 0});
  actions.push_back({"InsertCalendar", "カレンダーの挿入", "挿入", "カレンダーをテキストで挿入", 0});
  actions.push_back({"EditPhraseFile", "定型句ファイルを編集", "定型句", "自分用の定型句ファイルを新しいルモラで開く", 0});
  return actions;
}

// stat follows links, so a link to a regular file passes. *size is written only on success.
bool IsRegularFile(const std::string& path, off_t* size = nullptr) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (size) *size = st.st_size;
  return true;
}

}  // namespace

TPhraseMenu BuiltInPhraseMenu() {
  TPhraseMenu menu;
  for (std::size_t i = 0; i < kPhraseCount; ++i) {
    menu.phrases[i] = std::string(kPhraseNames[i]);
    menu.visible[i] = true;
  }
  return menu;
}

TPhraseMenu LoadPhrases(const std::string& path) {
  off_t size = 0;
  // A FIFO or device named teikei.txt would block or never end: only a
  // regular file counts as a phrase file.
  if (!IsRegularFile(path, &size)) return BuiltInPhraseMenu();
  TPhraseMenu menu;
  // Set before the size check and the read, so an oversized or unreadable file gives an empty
  // menu, not the built-in one.
  menu.fromFile = true;
  menu.sonotaVisible = false;
  if (static_cast<std::size_t>(size) > kPhraseFileLimit) return menu;
  TMarlFileUnit reader;
  int count = 0;
  try {
    reader.OpenLineReader(path);
    while (!reader.AtEndOfFile() && count < kPhraseCount) {
      menu.phrases[static_cast<std::size_t>(count)] = reader.ReadLine();
      menu.visible[static_cast<std::size_t>(count)] = true;
      // Counted only after ReadLine has returned, so a line that throws leaves its slot hidden.
      ++count;
    }
  } catch (const TFileError&) {
    // The phrases read so far stay; a phrase file is not worth a message.
  }
  reader.CloseLineReader();
  // 16 phrases leave the second submenu hidden; a 17th shows it.
  menu.sonotaVisible = count > kPhrasesInFirstMenu;
  return menu;
}

std::string PhraseFilePath(const std::string& programDir) { return ShippedFilePath(programDir, kPhraseFileName); }

std::string PersonalPhraseFilePath(const std::string& userFolder) {
  // Without this, an empty folder would give "/teikei.txt", a file in the root directory.
  if (userFolder.empty()) return {};
  return userFolder.back() == '/' ? userFolder + kPhraseFileName : userFolder + "/" + kPhraseFileName;
}

std::string PhraseFilePath(const std::string& userFolder, const std::string& programDir) {
  const std::string personal = PersonalPhraseFilePath(userFolder);
  // The user's own file wins whenever it is there, even when it cannot be read
  // (LoadPhrases then says so by showing no phrases).
  struct stat st {};
  if (!personal.empty() && ::lstat(personal.c_str(), &st) == 0) return personal;
  return PhraseFilePath(programDir);
}

std::string PreparePersonalPhraseFile(const std::string& userFolder, const std::string& programDir) {
  const std::string personal = PersonalPhraseFilePath(userFolder);
  struct stat st {};
  // lstat looks at the link itself, so even a dangling link counts as the user's file and is not
  // written over.
  if (::lstat(personal.c_str(), &st) == 0) return personal;
  const std::string shipped = PhraseFilePath(programDir);
  std::string bytes;
  if (IsRegularFile(shipped)) bytes = ReadWholeFile(shipped);
  WriteWholeFile(personal, bytes);
  return personal;
}

std::string PhraseMenuCaption(std::string_view phrase) {
  std::string caption;
  caption.reserve(phrase.size());
  // Going byte by byte keeps UTF-8 whole, as its multibyte sequences use only bytes from 0x80 up;
  // the cast below stops a signed char from making those look like control characters. "A&B", tab,
  // "C" becomes "A&&B C".
  for (char c : phrase) {
    if (c == '&') {
      caption += "&&";
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      caption.push_back(' ');
    } else {
      caption.push_back(c);
    }
  }
  return caption;
}

std::span<const TCommandEntry> PhraseActions() {
  // Built on the first call and never changed, so the returned span stays valid until the program
  // exits.
  static const std::vector<TCommandEntry> actions = MakeActions();
  return actions;
}

}  // namespace lumora
