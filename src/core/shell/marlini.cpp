/*
 * Maps the program's settings to sections and keys of one text file per user, and works out where
 * that file lies. OpenIni derives the file's name and gives file_ its path, so it runs before the
 * reads and writes. Readers ask file_ key by key and then apply their own ranges and keep rules.
 * Writers gather their values in a batch, so that related values reach the file in one write; a
 * caller may lend a batch to join several writers. AddRecentFile alone derives its values from
 * what the file holds at that moment, inside file_.Update.
 */
#include "core/shell/marlini.h"

#include <langinfo.h>

#include <cstring>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>
#include <variant>

#include "core/langtools/imetools.h"

namespace lumora {
namespace {

constexpr const char* kSize = "Size";
constexpr const char* kSetting = "Setting";
constexpr const char* kFiles = "Files";
constexpr const char* kAux = "AUX";

// Cuts bytes up to 0x20, control characters included, from both ends. The casts matter where char
// is signed: the bytes of UTF-8 text from 0x80 up would be negative there and pass for blanks.
std::string TrimBlanks(std::string s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20) s.pop_back();
  std::size_t k = 0;
  while (k < s.size() && static_cast<unsigned char>(s[k]) <= 0x20) ++k;
  return s.substr(k);
}

// "R1".."R7". Built by appending: GCC 12 warns falsely about "R" + to_string(n).
std::string RecentKey(int n) {
  std::string key(1, 'R');
  key += std::to_string(n);
  return key;
}

std::string WithSlash(std::string s) {
  if (s.empty() || s.back() != '/') s.push_back('/');
  return s;
}

void MakeFolder(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) throw TUserFolderError(path + "を作成できません。");
  // EEXIST lets a folder pass that another process made since the first stat, but a plain file of
  // that name gives EEXIST too, so what is there now is looked at once more.
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) throw TUserFolderError(path + "を作成できません。");
}

}  // namespace

void TMarlIniUnit::OpenIni(const std::string& programPath) {
  std::string name = programPath.substr(programPath.rfind('/') == std::string::npos ? 0 : programPath.rfind('/') + 1);
  const std::size_t dot = name.rfind('.');
  // Only the last extension goes, and a leading dot does not start one: "/opt/edit.v2.bin" gives
  // "edit.v2", and ".edit" stays whole. A path that ends in "/" has an empty name, which becomes
  // "lumora".
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  programName_ = name.empty() ? "lumora" : name;
  file_.setPath(IniFileName());
}

// Nothing is left to flush: the writers hand their batch to file_ before they return, or leave
// that to the caller who lent one.
void TMarlIniUnit::CloseIni() {}

std::string TMarlIniUnit::CurrentUserName() {
  std::string name;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name) name = pw->pw_name;
  if (name.empty()) {
    if (const char* u = std::getenv("USER")) name = u;
  }
  if (name.size() > 255) name.resize(255);
  return TrimBlanks(name);
}

std::string TMarlIniUnit::UserFolder() {
  // A variable set to nothing counts as unset. A relative XDG_CONFIG_HOME is passed over too,
  // while LUMORA_USER_DIR is taken as it stands and gets no "lumora/" added.
  if (const char* dir = std::getenv("LUMORA_USER_DIR"); dir && *dir) return WithSlash(dir);
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && xdg[0] == '/') return WithSlash(xdg) + "lumora/";
  std::string home;
  if (const char* h = std::getenv("HOME"); h && *h) home = h;
  else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  return WithSlash(home) + ".config/lumora/";
}

void TMarlIniUnit::PrepareUserFolder() {
  // Every missing folder on the way is made, outermost first (a fresh account
  // may not have ~/.config yet).
  const std::string folder = UserFolder();
  // The search starts at 1 to pass the root's slash, and the trailing slash from UserFolder brings
  // in the last folder itself: "/home/u/.config/lumora/" gives "/home", "/home/u",
  // "/home/u/.config" and "/home/u/.config/lumora".
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    MakeFolder(folder.substr(0, slash));
  }
}

std::string TMarlIniUnit::IniFileName() const { return UserFolder() + programName_ + ".ini"; }

std::string TMarlIniUnit::UserFileName(const std::string& prefix, const std::string& extension) const {
  return UserFolder() + prefix + programName_ + extension;
}

void TMarlIniUnit::ReadWindowBounds(TWindowBounds& b) const {
  auto apply = [&](const char* key, int& field) {
    // -1 comes back for a missing key, for text that is no number and for a stored -1; in each
    // case the field keeps what the caller put there.
    const long long v = file_.ReadInteger(kSize, key, -1);
    if (v != -1) field = static_cast<int>(v);
  };
  apply("MainHeight", b.height);
  apply("MainWidth", b.width);
  apply("MainXPosition", b.left);
  apply("MainYPosition", b.top);
}

void TMarlIniUnit::WriteWindowBounds(const TWindowBounds& bounds, TProfileFile::TBatch* batch) {
  // Into the caller's batch, which it writes with the rest, or on its own.
  TProfileFile::TBatch own;
  TProfileFile::TBatch& b = batch ? *batch : own;
  b.WriteInteger(kSize, "MainYPosition", bounds.top);
  b.WriteInteger(kSize, "MainXPosition", bounds.left);
  b.WriteInteger(kSize, "MainHeight", bounds.height);
  b.WriteInteger(kSize, "MainWidth", bounds.width);
  if (!batch) file_.Write(own);
}

int TMarlIniUnit::ReadWindowState() const {
  const long long v = file_.ReadInteger(kSize, "MainState", -1);
  // A stored number other than 1 and -1 counts as normal: 2 gives 0.
  return v == -1 ? -1 : (v == 1 ? 1 : 0);
}

void TMarlIniUnit::WriteWindowState(bool maximised, TProfileFile::TBatch* batch) {
  // Into the caller's batch, which it writes with the rest, or on its own.
  TProfileFile::TBatch own;
  TProfileFile::TBatch& b = batch ? *batch : own;
  b.WriteInteger(kSize, "MainState", maximised ? 1 : 0);
  if (!batch) file_.Write(own);
}

namespace {

// One key of section "Setting": the member it fills, and for a boolean its
// value when the key is missing. A string read empty and a number read -1
// leave the member as it was; `limit` bounds a number to 0..limit (anything
// else is 0), reading and writing alike.
struct TSettingKey {
  const char* key;
  std::variant<std::string TSettingValues::*, bool TSettingValues::*, int TSettingValues::*> member;
  bool missing = false;
  // 0 means no bound, not the range 0..0.
  int limit = 0;
};

// The third value is not the member's initialiser: SubFolder starts true in TSettingValues, yet
// reads false from a file without the key. Keys new to the file are added in the order of these
// rows.
const TSettingKey kSettingKeys[] = {
    {"SearchList", &TSettingValues::SearchList},
    {"FileGrep", &TSettingValues::FileGrep},
    {"FileMask", &TSettingValues::FileMask},
    {"BracketLeft", &TSettingValues::BracketLeft},
    {"BracketRight", &TSettingValues::BracketRight},
    {"Folding", &TSettingValues::Folding, false},
    {"SubFolder", &TSettingValues::SubFolder, false},
    {"MakeBackUp", &TSettingValues::MakeBackUp, false},
    {"StartIME", &TSettingValues::StartIME, false},
    {"WindowAdjust", &TSettingValues::WindowAdjust, false},
    {"DisplayMethod", &TSettingValues::DisplayMethod},
    {"WBSetRange", &TSettingValues::WBSetRange},
    {"GrepLeft", &TSettingValues::GrepLeft},
    {"CodePanel", &TSettingValues::CodePanel, true},
    {"ToolPanel", &TSettingValues::ToolPanel, true},
    {kEditorBKColorKey, &TSettingValues::EditorBKColor, false, 2},
    {"RepFileName", &TSettingValues::RepFileName},
    {"RepItem", &TSettingValues::RepItem},
    {"HtmlReadable", &TSettingValues::HtmlReadable, true},
    {"IEPath", &TSettingValues::IEPath},
    {"NEPath", &TSettingValues::NEPath},
    {"WheelOneRow", &TSettingValues::WheelOneRow, false},
    {"DetectUtf8First", &TSettingValues::DetectUtf8First, true},
    // Items of the save-with-code dialog, or -1 for the locale's choice: kept
    // as they stand (ReadSettings puts anything else back to -1).
    {"NewFileCode", &TSettingValues::NewFileCode},
    {"NewFileLineEnd", &TSettingValues::NewFileLineEnd},
};

// With limit 2, 2 stays 2 while 3 and -1 become 0; with limit 0 the number passes through.
int Bounded(long long v, int limit) { return limit == 0 || (v >= 0 && v <= limit) ? static_cast<int>(v) : 0; }

}  // namespace

void TMarlIniUnit::ReadSettings(TSettingValues& s) const {
  for (const TSettingKey& k : kSettingKeys) {
    if (auto* text = std::get_if<std::string TSettingValues::*>(&k.member)) {
      std::string v = file_.ReadString(kSetting, k.key, "");
      if (!v.empty()) s.*(*text) = std::move(v);
    } else if (auto* flag = std::get_if<bool TSettingValues::*>(&k.member)) {
      s.*(*flag) = file_.ReadBool(kSetting, k.key, k.missing);
    } else {
      const long long v = file_.ReadInteger(kSetting, k.key, -1);
      if (v != -1) s.*std::get<int TSettingValues::*>(k.member) = Bounded(v, k.limit);
    }
  }
  // -1 (and anything that is no item) leaves a new document's code to the locale.
  if (s.NewFileCode < -1 || s.NewFileCode > 5) s.NewFileCode = -1;
  if (s.NewFileLineEnd < -1 || s.NewFileLineEnd > 2) s.NewFileLineEnd = -1;
}

// nl_langinfo answers for the locale set by setlocale; until the program calls that, it runs in
// the "C" locale whatever the user's environment says. The match is exact, so another spelling
// such as "utf-8" counts as not UTF-8.
bool LocaleUsesUtf8() {
  const char* set = ::nl_langinfo(CODESET);
  return set && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
}

void NewFileDefaults(bool utf8Locale, int& codeItem, int& lineEndItem) {
  codeItem = utf8Locale ? 5 : 0;
  lineEndItem = utf8Locale ? 2 : 0;
}

void TMarlIniUnit::WriteSettings(const TSettingValues& s, TProfileFile::TBatch* batch) {
  // Into the caller's batch, which it writes with the rest, or on its own.
  TProfileFile::TBatch own;
  TProfileFile::TBatch& b = batch ? *batch : own;
  for (const TSettingKey& k : kSettingKeys) {
    if (auto* text = std::get_if<std::string TSettingValues::*>(&k.member)) {
      b.WriteString(kSetting, k.key, s.*(*text));
    } else if (auto* flag = std::get_if<bool TSettingValues::*>(&k.member)) {
      b.WriteBool(kSetting, k.key, s.*(*flag));
    } else {
      // NewFileCode and NewFileLineEnd have no limit, so their -1 is written as -1 and goes on
      // meaning the locale's choice.
      b.WriteInteger(kSetting, k.key, Bounded(s.*std::get<int TSettingValues::*>(k.member), k.limit));
    }
  }
  if (!batch) file_.Write(own);
}

std::string TMarlIniUnit::ReadHandSetting(THandSetting which) const {
  struct TKey {
    const char* key;
    const char* unset;
  };
  static constexpr TKey kHandKeys[] = {
      {"WebPage", kDefaultWebPage},           {"MailAddress", kDefaultMailAddress},
      {"LumoraPage", kDefaultLumoraPage},     {"DownloadPage", kDefaultDownloadPage},
      {"PrintViewerPage", kDefaultPrintViewerPage}, {"Calculator", ""},
      {"MozcTool", kDefaultMozcTool},
  };
  // The enum value is the index: the rows must stand in the order of THandSetting, and a new
  // enumerator needs its row at the same place.
  const TKey& k = kHandKeys[static_cast<int>(which)];
  // The default is used only for a missing key; a key with an empty value gives "".
  return file_.ReadString(kSetting, k.key, k.unset);
}

std::optional<int> TMarlIniUnit::StoredPreset() const {
  const long long v = file_.ReadInteger(kSetting, kEditorBKColorKey, -1);
  // No value is not the same as preset 0: a stored 5 gives 0 through Bounded, but a missing key or
  // text that is no number gives none.
  if (v == -1) return std::nullopt;
  return Bounded(v, 2);
}

void TMarlIniUnit::SaveQuickSettings(const TWindowBounds& b, bool maximised, const TSettingValues& s) {
  TProfileFile::TBatch batch;
  WriteWindowBounds(b, &batch);
  WriteWindowState(maximised, &batch);
  WriteSettings(s, &batch);
  file_.Write(batch);
}

namespace {

constexpr std::string_view kFileUrl = "file://";

// A value of the settings file holds no line break and loses its outer blanks
// and quotes; a path that has any of them is kept as a file URL, its awkward
// bytes percent-encoded. A path never starts with "file://" (it starts with
// "/"), so the two forms cannot be mistaken for each other.
std::string RecentValueOf(const std::string& path) {
  bool plain = !path.empty() && path.front() > 0x20 && static_cast<unsigned char>(path.back()) > 0x20 &&
               path.front() != '"' && path.compare(0, kFileUrl.size(), kFileUrl) != 0;
  for (unsigned char c : path) plain = plain && c >= 0x20 && c != 0x7F;
  if (plain || path.empty() || path == " ") return path == " " ? std::string() : path;
  std::string out(kFileUrl);
  static const char* kHex = "0123456789ABCDEF";
  for (unsigned char c : path) {
    if (c <= 0x20 || c == 0x7F || c == '%' || c == '"') {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string RecentPathOf(const std::string& value) {
  if (value.compare(0, kFileUrl.size(), kFileUrl) != 0) return value;
  auto hex = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  std::string out;
  for (std::size_t i = kFileUrl.size(); i < value.size(); ++i) {
    // A "%" without two hex digits after it stays as it is. "%0A" gives 0 * 16 + 10 = 10, a line
    // feed, and i then steps over both digits.
    if (value[i] == '%' && i + 2 < value.size() && hex(value[i + 1]) >= 0 && hex(value[i + 2]) >= 0) {
      out += static_cast<char>(hex(value[i + 1]) * 16 + hex(value[i + 2]));
      i += 2;
    } else {
      out += value[i];
    }
  }
  return out;
}

}  // namespace

std::array<std::string, TMarlIniUnit::kRecentFileCount> TMarlIniUnit::ReadRecentFiles() const {
  std::array<std::string, kRecentFileCount> files;
  for (int n = 1; n <= kRecentFileCount; ++n) files[n - 1] = RecentPathOf(file_.ReadString(kFiles, RecentKey(n), ""));
  return files;
}

// Overwrites all seven keys whatever the file holds; AddRecentFile is the one that merges.
void TMarlIniUnit::WriteRecentFiles(const std::array<std::string, kRecentFileCount>& files) {
  TProfileFile::TBatch batch;
  for (int n = 1; n <= kRecentFileCount; ++n) batch.WriteString(kFiles, RecentKey(n), RecentValueOf(files[n - 1]));
  file_.Write(batch);
}

std::array<std::string, TMarlIniUnit::kRecentFileCount> TMarlIniUnit::AddRecentFile(const std::string& path) {
  std::array<std::string, kRecentFileCount> files;
  // Update calls the lambda before it returns, so files is filled by the time it is returned
  // below. If another copy keeps the lock or the file cannot be read, Update throws and the caller
  // gets no list.
  file_.Update([&](const TProfileText& current) {
    // The list as it is now, whatever other copies put in it meanwhile.
    std::vector<std::string> list{path};
    for (int n = 1; n <= kRecentFileCount; ++n) {
      const std::string f = RecentPathOf(current.Read(kFiles, RecentKey(n)).value_or(""));
      // Paths are compared after decoding and byte for byte. With /a, /b, /c in the file, adding
      // /b gives /b, /a, /c.
      if (!f.empty() && f != " " && f != path) list.push_back(f);
    }
    TProfileFile::TBatch batch;
    for (int n = 1; n <= kRecentFileCount; ++n) {
      // The list may hold eight entries, the new path and seven old ones; the last is dropped
      // here. Unused slots are written empty so that no old path stays behind.
      files[n - 1] = static_cast<std::size_t>(n - 1) < list.size() ? list[n - 1] : std::string();
      batch.WriteString(kFiles, RecentKey(n), RecentValueOf(files[n - 1]));
    }
    return batch;
  });
  return files;
}

std::array<TToolSlot, TMarlIniUnit::kToolCount> TMarlIniUnit::ReadTools() const {
  std::array<TToolSlot, kToolCount> tools;
  for (int n = 1; n <= kToolCount; ++n) {
    const std::string k = std::to_string(n);
    auto& t = tools[n - 1];
    t.path = file_.ReadString(kAux, k + "_path", "");
    t.caption = file_.ReadString(kAux, k + "_cap", "");
    t.params = file_.ReadString(kAux, k + "_param", "");
    t.saveFirst = file_.ReadBool(kAux, k + "_sav", false);
    const long long out = file_.ReadInteger(kAux, k + "_out", 1);
    // A number outside 0..5 falls back to 1, the value a missing key gives.
    t.output = out >= 0 && out <= 5 ? static_cast<int>(out) : 1;
  }
  return tools;
}

void TMarlIniUnit::WriteTools(const std::array<TToolSlot, kToolCount>& tools) {
  TProfileFile::TBatch batch;
  for (int n = 1; n <= kToolCount; ++n) {
    const std::string k = std::to_string(n);
    const auto& t = tools[n - 1];
    // Reading takes off just one outer pair of quotes, so quotes in the text itself survive: a
    // path that has its own quotes is written with two pairs and read back with one.
    batch.WriteString(kAux, k + "_path", "\"" + t.path + "\"");
    batch.WriteString(kAux, k + "_cap", "\"" + t.caption + "\"");
    batch.WriteString(kAux, k + "_param", "\"" + t.params + "\"");
    batch.WriteBool(kAux, k + "_sav", t.saveFirst);
    batch.WriteInteger(kAux, k + "_out", t.output);
  }
  file_.Write(batch);
}

}  // namespace lumora
