// Lumora on the desktop: the ".txt" association through xdg-mime and a desktop
// file, the desktop shortcut, and the file managers' "send to" entries.
//
// - Every file is written whole through the safe writer; the program path is
//   quoted in each file's own syntax, and the names a file manager hands over
//   are passed on as they are, never read by a shell.
// - The association is made with the installed "lumora.desktop" when the
//   desktop knows one, else with a user-level "lumora-user.desktop" written
//   under $XDG_DATA_HOME/applications. What xdg-mime says is checked before
//   success is reported, and the handler it replaced is remembered so that
//   undoing it gives ".txt" back to that program.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

class TProfileFile;

inline constexpr const char* kInstalledDesktopId = "lumora.desktop";
inline constexpr const char* kUserDesktopId = "lumora-user.desktop";
inline constexpr const char* kTextMimeType = "text/plain";
inline constexpr const char* kLumoraDisplayName = "ルモラエディタ";
// The icon installed into the hicolor theme beside the installed desktop file.
inline constexpr const char* kLumoraIconName = "lumora";
inline constexpr const char* kShortcutDescription =
    "プログラムソースの解析から，時事ニュース，小説の分析まで。便利なテキストエディタ";

inline constexpr const char* kAssociatedMessage = "テキストファイルを，ルモラエディタに関連付けました。";
inline constexpr const char* kAssociateFailedMessage = "テキストファイルをルモラエディタに関連付けられませんでした。";
inline constexpr const char* kRestoredMessagePrefix = ".txtファイルを元のアプリケーションに関連付けました。[";
inline constexpr const char* kUnassociatedMessage = ".txtファイルとルモラエディタの関連付けを解除しました。";
inline constexpr const char* kNotAssociatedMessage = ".txtファイルは，ルモラエディタに関連付けられていません。";
inline constexpr const char* kRestoreFailedMessage = ".txtファイルの関連付けを元に戻せませんでした。";
inline constexpr const char* kXdgMimeMissingMessage =
    "xdg-mime が見つかりません。関連付けには xdg-utils が必要です。";
inline constexpr const char* kShortcutMessage = "ショートカットを作成しました。";
inline constexpr const char* kNoDesktopFolderMessage = "デスクトップのフォルダーが見つかりません。";
inline constexpr const char* kNoSendToMessage =
    "「送る」に当たるメニューを持つファイルマネージャー（Nautilus，Nemo，Caja，Dolphin）が見つからないため，追加できませんでした。";

// The XDG base folders, absolute, without a trailing "/".
struct TXdgFolders {
  std::string home;
  std::string dataHome;                // $XDG_DATA_HOME, else ~/.local/share
  std::vector<std::string> dataDirs;   // $XDG_DATA_DIRS, else /usr/local/share and /usr/share
  std::string configHome;              // $XDG_CONFIG_HOME, else ~/.config
  std::vector<std::string> configDirs; // $XDG_CONFIG_DIRS, else /etc/xdg
  // Relative entries are ignored, as the base directory rules say.
  static TXdgFolders FromEnvironment();
};

// A value of type string in a desktop entry: backslash, line breaks and tabs
// escaped, a leading blank as "\s".
std::string DesktopStringValue(std::string_view value);
// One argument of an Exec line, in double quotes when it holds a reserved
// character (a blank, a quote, $ and the like): inside them " ` $ and \ get a
// backslash. % is always doubled. Then the string escapes apply, so a
// backslash in the argument is written as four.
std::string DesktopExecArgument(std::string_view argument);
// A word for /bin/sh that stands for text exactly: single quotes, with each
// single quote written as '\''.
std::string ShellQuote(std::string_view text);

// The user-level application Lumora is associated through: opens one file
// (%f), handles text/plain, hidden from the menus (the installed one shows there).
std::string ApplicationEntryText(const std::string& program);
// The launcher on the desktop: starts in workingFolder; a file dropped on it is opened.
std::string ShortcutEntryText(const std::string& program, const std::string& workingFolder);
// A script for the Nautilus, Nemo and Caja script menus: each selected name,
// made absolute, goes to a Lumora of its own as one argument.
std::string FileManagerScriptText(const std::string& program);
// A Dolphin service menu: "送る" → "ルモラエディタ" for any file.
std::string ServiceMenuText(const std::string& program);

// Where the installed application file lies: dataHome, then dataDirs.
std::optional<std::string> FindApplicationFile(const TXdgFolders& folders, std::string_view desktopId);
// The id the association uses, writing the user-level application file when
// no installed one exists. Throws TFileError.
std::string PrepareApplicationEntry(const TXdgFolders& folders, const std::string& program);

bool IsLumoraDesktopId(std::string_view id);
// Whether a mimeapps.list or defaults.list that xdg-mime reads names one of
// Lumora's ids as a default for text/plain.
bool LumoraIsNamedDefault(const TXdgFolders& folders);
// A name xdg-mime may give: letters, digits, "._-", ending in ".desktop".
bool IsDesktopId(std::string_view id);

// mimeapps.list without id among mimeType's defaults (section "Default
// Applications"); the entry goes when nothing is left in it. Every other line
// stays as it is.
std::string WithoutDefaultApplication(std::string_view text, std::string_view mimeType, std::string_view id);

// Creates the folders on the way (0700, as the base directory rules ask),
// writes content through the safe writer and makes the file executable for
// whoever may read it. Throws TFileError.
void WriteExecutableFile(const std::string& path, std::string_view content);

// The file managers that have a menu to put Lumora in.
enum class TFileManager { Nautilus, Nemo, Caja, Dolphin };
struct TSendToTarget {
  TFileManager manager;
  std::string path;      // the script or service menu written
  std::string menuPath;  // where the user finds it: "［スクリプト］" or "［送る］"
};
// The targets of the file managers installed (isInstalled gets a program
// name: "nautilus", "nemo", "caja", "dolphin").
std::vector<TSendToTarget> SendToTargets(const TXdgFolders& folders,
                                         const std::function<bool(const std::string&)>& isInstalled);
// Writes each target's file. The information to show, or kNoSendToMessage
// (ok false) when there is no target. Throws TFileError.
struct TOutcome {
  bool ok = false;
  std::string message;  // information when ok, else the error to show
};
TOutcome WriteSendToTargets(const std::vector<TSendToTarget>& targets, const std::string& program);
// Writes "ルモラエディタ.desktop" into desktopFolder, replacing an older one.
// Throws TFileError.
TOutcome WriteDesktopShortcut(const std::string& desktopFolder, const std::string& program, const std::string& home);

// A program run with an argument list (argv[0] is looked up on PATH); output
// is read up to a bound.
struct TRunResult {
  bool started = false;
  int exitCode = -1;
  std::string out, err;
};
using TRunner = std::function<TRunResult(const std::vector<std::string>& argv)>;

// The handler xdg-mime gave before Lumora's is kept in memory (section
// "text/plain", key "Previous"; empty: there was none).
inline constexpr const char* kMemorySection = "text/plain";
inline constexpr const char* kMemoryKey = "Previous";

// Makes Lumora the default for text/plain. Throws TFileError when a file
// cannot be written.
TOutcome AssociateText(const TXdgFolders& folders, const std::string& program, TProfileFile& memory,
                       const TRunner& run);
// Gives text/plain back to the remembered handler; with none remembered,
// removes Lumora's default from mimeapps.list. Lumora named by no mimeapps.list
// or defaults.list counts as undone even when xdg-mime still answers with it:
// xdg-mime then falls back to any desktop file that handles text/plain, and
// with no other text editor installed that is Lumora's own. Throws TFileError.
TOutcome RestoreTextHandler(const TXdgFolders& folders, TProfileFile& memory, const TRunner& run);

}  // namespace lumora
