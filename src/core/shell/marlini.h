// The settings store: where the per-user files live, and the sections and keys
// of the settings file with their first-start values and reading rules.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/shell/profilefile.h"

namespace lumora {

// The user folder cannot be made; what() is the path followed by "を作成できません。".
class TUserFolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TWindowBounds {
  int top = -1, left = -1, height = -1, width = -1;  // -1: keep what the window has
};

// Section "Setting": the values as the window holds them. The initialisers are
// the built-in state that a first start writes.
// The key the colour preset is kept under in section "Setting".
inline constexpr const char* kEditorBKColorKey = "EditorBKColor";

struct TSettingValues {
  std::string SearchList;
  std::string FileGrep;
  std::string FileMask = "*.doc;*.txt;*.rtf;*.htm;*.html;*.wri";
  std::string BracketLeft = "≪";
  std::string BracketRight = "≫";
  bool Folding = false;
  bool SubFolder = true;
  bool MakeBackUp = false;
  bool StartIME = true;
  bool WindowAdjust = true;
  int DisplayMethod = 0;
  int WBSetRange = 0;
  int GrepLeft = 30;
  bool CodePanel = true;
  bool ToolPanel = true;
  int EditorBKColor = 0;  // 0 standard, 1 twilight, 2 blue
  std::string RepFileName;
  int RepItem = 0;
  bool HtmlReadable = true;  // HTML imported and searched as its reader sees it
  std::string IEPath;
  std::string NEPath;
  bool WheelOneRow = false;  // one row per wheel notch instead of the desktop's lines
  // Files are read UTF-8 first (see core/document/detect.h); false: the classic rule.
  bool DetectUtf8First = true;
  // A new document's code and line end, as items of the save-with-code dialog
  // (0 Shift_JIS … 4 UTF-8 with a byte-order mark, 5 without; CR LF, CR, LF);
  // -1: what the user's locale suggests (NewFileDefaults).
  int NewFileCode = -1;
  int NewFileLineEnd = -1;
};

// The code and line end a new document gets when the settings name none:
// UTF-8 without a byte-order mark and LF where the locale's text is UTF-8,
// else Shift_JIS and CR LF.
bool LocaleUsesUtf8();
void NewFileDefaults(bool utf8Locale, int& codeItem, int& lineEndItem);

// The addresses and programs a user may set by hand in section "Setting":
// read each time they are used, never written. Their values when unset:
inline constexpr const char* kDefaultWebPage = "https://lumora.example.org/";  // the maker's home page
inline constexpr const char* kDefaultMailAddress = "lumora@example.org";
inline constexpr const char* kDefaultLumoraPage = "https://lumora.example.org/lumora/";
inline constexpr const char* kDefaultDownloadPage = "https://lumora.example.org/download/";
inline constexpr const char* kDefaultPrintViewerPage = "https://kate-editor.org/get-it/";
// (The input method's tool, MozcTool, is unset at kDefaultMozcTool of core/langtools/imetools.h.)
enum class THandSetting { WebPage, MailAddress, LumoraPage, DownloadPage, PrintViewerPage, Calculator, MozcTool };

struct TToolSlot {
  std::string path, caption, params;
  bool saveFirst = false;
  int output = 1;  // what becomes of what the tool writes: a TToolOutput, "show" by default
};

class TMarlIniUnit {
 public:
  static constexpr int kRecentFileCount = 7;
  static constexpr int kToolCount = 7;

  // programPath: the running program; its file name names the settings file.
  void OpenIni(const std::string& programPath);
  void CloseIni();

  // The logged-on user's name, without surrounding blanks and control characters.
  static std::string CurrentUserName();
  // The per-user folder, with a trailing "/": $LUMORA_USER_DIR, else
  // $XDG_CONFIG_HOME/lumora/, else ~/.config/lumora/.
  static std::string UserFolder();
  // Creates the user folder, and the folders above it, when missing. Throws
  // TUserFolderError.
  static void PrepareUserFolder();

  std::string IniFileName() const;            // user folder + program name + ".ini"
  std::string UserFileName(const std::string& prefix, const std::string& extension) const;
  TProfileFile& File() { return file_; }
  bool IniExists() const { return file_.Exists(); }

  // "Size". Reading applies only values other than -1.
  void ReadWindowBounds(TWindowBounds& b) const;
  void WriteWindowBounds(const TWindowBounds& b, TProfileFile::TBatch* batch = nullptr);
  // 1 maximised, 0 normal, -1 when missing (keep).
  int ReadWindowState() const;
  void WriteWindowState(bool maximised, TProfileFile::TBatch* batch = nullptr);

  // "Setting", with the keep rules: strings only when not empty, the five
  // booleans always (missing is false), integers only when not -1, the two
  // panels default to shown, an unknown background preset is the standard one.
  void ReadSettings(TSettingValues& s) const;
  void WriteSettings(const TSettingValues& s, TProfileFile::TBatch* batch = nullptr);
  // The colour preset the file holds (0..2); none when it holds none.
  std::optional<int> StoredPreset() const;
  // A hand-set address or program, or its value when unset (empty for the calculator).
  std::string ReadHandSetting(THandSetting which) const;
  void SaveQuickSettings(const TWindowBounds& b, bool maximised, const TSettingValues& s);

  // "Files": R1..R7. A caption that is a single blank is written empty.
  std::array<std::string, kRecentFileCount> ReadRecentFiles() const;
  void WriteRecentFiles(const std::array<std::string, kRecentFileCount>& files);
  // Puts path at the top of the list as the file holds it now (each path
  // once, seven at most), in one step under the settings lock; the new list.
  // A path that a plain value cannot hold (a line break, outer blanks) is
  // stored as a file URL and read back as the path.
  std::array<std::string, kRecentFileCount> AddRecentFile(const std::string& path);

  // "AUX": n_path, n_cap, n_param (written in double quotes, so their blanks
  // survive) and n_sav.
  std::array<TToolSlot, kToolCount> ReadTools() const;
  void WriteTools(const std::array<TToolSlot, kToolCount>& tools);

 private:
  std::string programName_ = "lumora";
  TProfileFile file_;
};

}  // namespace lumora
