/*
 * Ties the program into a Linux desktop by writing small text files and by running xdg-mime
 * through a runner the caller supplies. TXdgFolders gives the base folders, the text builders only
 * return strings, and WriteMakingFolders or WriteExecutableFile puts those strings on disk.
 * AssociateText and RestoreTextHandler are joined by one key in the TProfileFile: the first stores
 * the handler it is about to replace, the second hands it back and then deletes the key. Both
 * query the handler before a change and again after it, and word their result from the second
 * answer. Expected failures come back as a TOutcome with ok false, file errors as a thrown
 * TFileError.
 */
#include "core/settings/desktopintegration.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/document/fileio.h"
#include "core/document/safewrite.h"
#include "core/shell/profilefile.h"
#include "core/text/trim.h"

namespace lumora {
namespace {

// mimeapps.list is a few kilobytes; anything much larger is not one to edit.
constexpr std::size_t kMimeAppsLimit = 1024 * 1024;
// What xdg-mime says is shown to the user: a few lines at most.
constexpr std::size_t kDetailLimit = 400;

// An unset variable and an empty one look the same to the callers, so both lead to the default.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// Stops at one character so that the root folder stays "/", while "/usr/share//" becomes
// "/usr/share".
std::string WithoutTrailingSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// An absolute folder from the environment, else the fallback.
std::string BaseFolder(const char* variable, const std::string& fallback) {
  const std::string v = Env(variable);
  return WithoutTrailingSlash(!v.empty() && v.front() == '/' ? v : fallback);
}

// stat follows symbolic links, so a link to a regular file counts, while a folder or a dangling
// link does not.
bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Works from the left, since mkdir makes one level at a time: "/a/b" checks "/a" and then "/a/b".
// The search starts at index 1 so that the leading "/" does not yield an empty part.
void MakeFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = slash == std::string::npos ? folder : folder.substr(0, slash);
    struct stat st {};
    if (::stat(part.c_str(), &st) != 0) {
      // EEXIST is no error: another process may have made the folder between the stat and the
      // mkdir.
      if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
        throw TFileError(part + "\nを作成できません。" + SystemErrorText(errno), errno);
      }
    } else if (!S_ISDIR(st.st_mode)) {
      throw TFileError(part + "\nはフォルダーではありません。", ENOTDIR);
    }
    // The test comes after the work because the last part, the whole path, is the one with no
    // slash behind it. Without the break, npos + 1 would wrap to 0 and the walk would begin again.
    if (slash == std::string::npos) break;
  }
}

void WriteMakingFolders(const std::string& path, std::string_view content) {
  // path must contain a "/": without one, rfind gives npos and the file's own name would be made
  // as a folder.
  MakeFolders(path.substr(0, path.rfind('/')));
  WriteWholeFile(path, content);
}

std::string FirstLine(std::string_view text) {
  const std::size_t end = text.find('\n');
  return std::string(TrimBlanks(text.substr(0, end)));
}

std::string Detail(std::string_view text) {
  std::string_view t = TrimBlanks(text);
  if (t.size() > kDetailLimit) t = t.substr(0, kDetailLimit);
  return std::string(t);
}

// What went wrong with one xdg-mime run, for the user.
std::string RunProblem(const TRunResult& r) {
  // The error output says more than a number, so the exit code is shown only when that output is
  // blank.
  const std::string err = Detail(r.err);
  if (!err.empty()) return err;
  return "xdg-mime の終了コード: " + std::to_string(r.exitCode);
}

std::vector<std::string> QueryArgs() { return {"xdg-mime", "query", "default", kTextMimeType}; }

// The user's mimeapps.list, bounded; nullopt when it cannot be read (a
// missing file reads as empty).
std::optional<std::string> ReadMimeApps(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting for a writer if the path turns out to be a FIFO; the
  // regular file check below then turns it away.
  fileio::TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  // The two results must stay apart: RestoreTextHandler may go on from an empty text, but on
  // nullopt it stops before rewriting a file whose content it does not know.
  if (fd.get() < 0) return errno == ENOENT ? std::optional<std::string>("") : std::nullopt;
  std::string text;
  struct stat st {};
  // fstat looks at the opened file itself, so the file checked is the file read. The bound is one
  // byte over the limit so that a file of exactly 1048576 bytes passes and a longer one shows
  // itself by its size.
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || !fileio::ReadAll(fd.get(), text, kMimeAppsLimit + 1) ||
      text.size() > kMimeAppsLimit) {
    return std::nullopt;
  }
  return text;
}

std::string MimeAppsPath(const TXdgFolders& folders) { return folders.configHome + "/mimeapps.list"; }

// The defaults for mimeType that one mimeapps.list or defaults.list names.
std::vector<std::string> DefaultsIn(const std::string& path, std::string_view mimeType) {
  // With "text/plain=a.desktop;;b.desktop;" in the right section the result is a.desktop and
  // b.desktop, in file order; the empty item is dropped. A file that cannot be read simply names
  // nothing.
  std::vector<std::string> ids;
  const std::optional<std::string> text = ReadMimeApps(path);
  if (!text) return ids;
  bool inDefaults = false;
  std::string_view rest = *text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = TrimBlanks(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.front() == '[') {
      // Any other section header switches matching off again, so a text/plain line under "[Added
      // Associations]" is not taken for a default.
      inDefaults = line == "[Default Applications]";
      continue;
    }
    const std::size_t eq = line.find('=');
    if (!inDefaults || eq == std::string_view::npos || TrimBlanks(line.substr(0, eq)) != mimeType) continue;
    std::string_view list = line.substr(eq + 1);
    while (!list.empty()) {
      const std::size_t semi = list.find(';');
      const std::string_view item = TrimBlanks(list.substr(0, semi));
      list = semi == std::string_view::npos ? std::string_view() : list.substr(semi + 1);
      if (!item.empty()) ids.emplace_back(item);
    }
    // The first matching line decides, even when its list is empty; later lines for the same type
    // are not read.
    break;
  }
  return ids;
}

// The first default for mimeType in the user's mimeapps.list, where xdg-mime
// writes it.
std::string UserDefault(const TXdgFolders& folders, std::string_view mimeType) {
  const std::vector<std::string> ids = DefaultsIn(MimeAppsPath(folders), mimeType);
  return ids.empty() ? std::string() : ids.front();
}

// With ok true, an empty id means that there is no handler. With ok false, failure is complete and
// callers return it unchanged.
struct TQuery {
  bool ok = false;
  std::string id;
  TOutcome failure;
};

// The handler of text/plain now. xdg-mime's answer, unless the user's
// mimeapps.list names Lumora: xdg-utils 1.1.3 cannot see a default whose
// Exec line is quoted, though the desktops that read the file honour it.
TQuery QueryDefault(const TXdgFolders& folders, const TRunner& run, const char* failedMessage) {
  // Runs before the file is looked at, so a missing or failing xdg-mime is reported even when
  // mimeapps.list names Lumora. failedMessage lets associating and restoring each head the error
  // with their own words.
  const TRunResult r = run(QueryArgs());
  if (!r.started) return {false, {}, {false, kXdgMimeMissingMessage}};
  if (r.exitCode != 0) return {false, {}, {false, std::string(failedMessage) + "\n" + RunProblem(r)}};
  const std::string written = UserDefault(folders, kTextMimeType);
  // The file overrules xdg-mime only in Lumora's favour. If it lists lumora.desktop first and
  // xdg-mime prints other.desktop, the id is lumora.desktop; if the file names some other program,
  // xdg-mime's first line stands.
  return {true, IsLumoraDesktopId(written) ? written : FirstLine(r.out), {}};
}

// The program path is written in two forms: Exec is a command line and needs argument quoting,
// TryExec is a plain path and gets only the string escapes. For "/opt/my app/lumora" the quotes
// therefore appear in Exec alone. Callers append their keys to the result, which still belong to
// the "[Desktop Entry]" group.
std::string DesktopEntryHeader(const std::string& program) {
  return std::string("[Desktop Entry]\n") + "Type=Application\n" + "Version=1.0\n" + "Name=" + kLumoraDisplayName +
         "\n" + "Comment=" + kShortcutDescription + "\n" + "Exec=" + DesktopExecArgument(program) + " %f\n" +
         "TryExec=" + DesktopStringValue(program) + "\n" + "Icon=" + kLumoraIconName + "\n" + "Terminal=false\n";
}

}  // namespace

TXdgFolders TXdgFolders::FromEnvironment() {
  TXdgFolders f;
  f.home = Env("HOME");
  if (f.home.empty() || f.home.front() != '/') {
    // The account database stands in when HOME is empty or relative, because the default folders
    // below are built from this path.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) f.home = pw->pw_dir;
  }
  // Trimmed before the fallbacks are joined to it, so that "/home/u/" gives "/home/u/.local/share"
  // without a double slash.
  f.home = WithoutTrailingSlash(f.home);
  f.dataHome = BaseFolder("XDG_DATA_HOME", f.home + "/.local/share");
  f.configHome = BaseFolder("XDG_CONFIG_HOME", f.home + "/.config");
  std::string configDirs = Env("XDG_CONFIG_DIRS");
  if (configDirs.empty()) configDirs = "/etc/xdg";
  // The end of the string counts as a separator: "/etc/xdg:/opt/xdg" has 17 characters, gives
  // pieces at 0 and 9, and ends the loop when start becomes 18. Empty pieces from doubled or
  // trailing colons are skipped, and the order is kept.
  for (std::size_t start = 0; start <= configDirs.size();) {
    std::size_t end = configDirs.find(':', start);
    if (end == std::string::npos) end = configDirs.size();
    const std::string dir = configDirs.substr(start, end - start);
    if (!dir.empty() && dir.front() == '/') f.configDirs.push_back(WithoutTrailingSlash(dir));
    start = end + 1;
  }
  std::string dirs = Env("XDG_DATA_DIRS");
  // The trailing slashes of this default are removed in the loop below like those of any other
  // entry.
  if (dirs.empty()) dirs = "/usr/local/share/:/usr/share/";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = dirs.substr(start, end - start);
    if (!dir.empty() && dir.front() == '/') f.dataDirs.push_back(WithoutTrailingSlash(dir));
    start = end + 1;
  }
  return f;
}

// Works byte by byte, so UTF-8 text passes through unchanged. " a b" becomes "\sa b": the inner
// blank stays as it is.
std::string DesktopStringValue(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case ' ':
        // Readers drop blanks after "="; only the first needs saying.
        out += i == 0 ? "\\s" : " ";
        break;
      default: out += c;
    }
  }
  return out;
}

std::string DesktopExecArgument(std::string_view argument) {
  // Quoted only when it must be: xdg-utils 1.1.3 takes the Exec line's first
  // word as it stands, quotes and all, when it looks for the program, and
  // then neither finds the default it set nor opens files with it.
  constexpr std::string_view reserved = " \t\n\r\"'\\><~|&;$*?#()`";
  // An empty argument is quoted too, since without the quotes nothing would be left on the line to
  // stand for it.
  const bool quote = argument.empty() || argument.find_first_of(reserved) != std::string_view::npos;
  std::string word = quote ? "\"" : "";
  for (const char c : argument) {
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) word += '\\';
    // Doubled with or without quotes, because a single % would start a field code such as %f:
    // "/opt/100%" is written as "/opt/100%%".
    if (c == '%') word += '%';
    word += c;
  }
  if (quote) word += '"';
  // The quoting rule reads the value after the string escapes are undone.
  std::string out;
  // This pass has to come second, as it must also double the backslashes the quoting added.
  // "/opt/a$b" is first quoted as "/opt/a\$b" and then stored as "/opt/a\\$b"; a reader undoes the
  // two layers in the opposite order.
  for (const char c : word) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::string ShellQuote(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    // Nothing can be escaped inside single quotes, so the quoted part is closed, an escaped quote
    // added and a new part opened: it's becomes 'it'\''s'.
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  out += '\'';
  return out;
}

std::string ApplicationEntryText(const std::string& program) {
  return DesktopEntryHeader(program) + "MimeType=text/plain;\n" + "Categories=Utility;TextEditor;\n" +
         "NoDisplay=true\n";
}

std::string ShortcutEntryText(const std::string& program, const std::string& workingFolder) {
  return DesktopEntryHeader(program) + "Path=" + DesktopStringValue(workingFolder) + "\n";
}

// In the script a file "-n.txt" chosen in /home/u is passed as "/home/u/-n.txt". The "&" puts each
// Lumora in the background, so the loop does not wait for one window to close before it opens the
// next. Only the program path is written into the text; the file names arrive at run time through
// "$@".
std::string FileManagerScriptText(const std::string& program) {
  // A Lumora shows one document: each name gets a Lumora of its own. The
  // names are made absolute, so that none can pass for an option.
  return "#!/bin/sh\n"
         "# " + std::string(kLumoraDisplayName) + ": opens the selected files in Lumora.\n"
         "for f in \"$@\"; do\n"
         "  case $f in\n"
         "    /*) ;;\n"
         "    *) f=$PWD/$f ;;\n"
         "  esac\n"
         "  " + ShellQuote(program) + " \"$f\" &\n"
         "done\n";
}

// The word after "Actions=" and the one in the "[Desktop Action ...]" header must be the same, as
// that is how the menu finds its action; change them together.
std::string ServiceMenuText(const std::string& program) {
  return std::string("[Desktop Entry]\n") + "Type=Service\n" + "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n" +
         "MimeType=all/allfiles;\n" + "Actions=openInLumora;\n" + "X-KDE-Submenu=送る\n" + "\n" +
         "[Desktop Action openInLumora]\n" + "Name=" + kLumoraDisplayName + "\n" +
         "Icon=" + kLumoraIconName + "\n" + "Exec=" + DesktopExecArgument(program) + " %f\n";
}

// The first hit wins, so a copy in the user's own folder hides one of the same name in the system
// folders.
std::optional<std::string> FindApplicationFile(const TXdgFolders& folders, std::string_view desktopId) {
  std::vector<std::string> dirs{folders.dataHome};
  dirs.insert(dirs.end(), folders.dataDirs.begin(), folders.dataDirs.end());
  for (const std::string& dir : dirs) {
    const std::string path = dir + "/applications/" + std::string(desktopId);
    if (IsRegularFile(path)) return path;
  }
  return std::nullopt;
}

std::string PrepareApplicationEntry(const TXdgFolders& folders, const std::string& program) {
  // program is not used in this case: the Exec line of the installed file decides what is started.
  if (FindApplicationFile(folders, kInstalledDesktopId)) return kInstalledDesktopId;
  // Written afresh each time: the program may have moved since.
  WriteMakingFolders(folders.dataHome + "/applications/" + kUserDesktopId, ApplicationEntryText(program));
  return kUserDesktopId;
}

bool IsLumoraDesktopId(std::string_view id) { return id == kInstalledDesktopId || id == kUserDesktopId; }

bool IsDesktopId(std::string_view id) {
  constexpr std::string_view suffix = ".desktop";
  // The size test rejects a bare ".desktop", so at least one character stands before the suffix;
  // it also keeps the subtraction from wrapping on short ids.
  if (id.size() <= suffix.size() || id.size() > 255 || id.substr(id.size() - suffix.size()) != suffix) return false;
  for (const char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Removing lumora.desktop from "text/plain=lumora.desktop;other.desktop" leaves
// "text/plain=other.desktop;". Unlike DefaultsIn, this does not stop at the first matching line
// but treats each one in the section.
std::string WithoutDefaultApplication(std::string_view text, std::string_view mimeType, std::string_view id) {
  std::string out;
  bool inDefaults = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // The line break is kept as part of the line, so copied lines come out byte for byte,
    // including a last line without a break.
    end = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view line = text.substr(pos, end - pos);
    pos = end;
    const std::string_view body = TrimBlanks(line);
    if (!body.empty() && body.front() == '[') {
      inDefaults = body == "[Default Applications]";
      out += line;
      continue;
    }
    const std::size_t eq = body.find('=');
    if (!inDefaults || eq == std::string_view::npos || TrimBlanks(body.substr(0, eq)) != mimeType) {
      out += line;
      continue;
    }
    std::string kept;
    bool removed = false;
    std::string_view list = body.substr(eq + 1);
    while (!list.empty()) {
      const std::size_t semi = list.find(';');
      const std::string_view item = TrimBlanks(list.substr(0, semi));
      list = semi == std::string_view::npos ? std::string_view() : list.substr(semi + 1);
      if (item == id) removed = true;
      else if (!item.empty()) kept += std::string(item) + ";";
    }
    // A line that does not hold id is copied from the source rather than rebuilt, which keeps its
    // blanks and separators. Callers can thus compare the result with the input to learn whether
    // anything was removed.
    if (!removed) out += line;
    else if (!kept.empty()) out += std::string(mimeType) + "=" + kept + "\n";
  }
  return out;
}

void WriteExecutableFile(const std::string& path, std::string_view content) {
  WriteMakingFolders(path, content);
  struct stat st {};
  // The mode is read after the write, because only then does it show what the new file really got.
  if (::stat(path.c_str(), &st) != 0) throw TFileError(path + "\n" + SystemErrorText(errno), errno);
  // Executable for whoever may read it, as the umask left it.
  const mode_t mode = (st.st_mode & 07777) | ((st.st_mode & 0444) >> 2);
  if (::chmod(path.c_str(), mode) != 0) throw TFileError(path + "\n" + SystemErrorText(errno), errno);
}

std::vector<TSendToTarget> SendToTargets(const TXdgFolders& folders,
                                         const std::function<bool(const std::string&)>& isInstalled) {
  // The script menus show a script under its file name, so the display name serves as the file
  // name here.
  const std::string script = std::string("/scripts/") + kLumoraDisplayName;
  const struct {
    TFileManager manager;
    const char* program;
    std::string path;
    const char* menu;
  } known[] = {
      {TFileManager::Nautilus, "nautilus", folders.dataHome + "/nautilus" + script, "［スクリプト］"},
      {TFileManager::Nemo, "nemo", folders.dataHome + "/nemo" + script, "［スクリプト］"},
      {TFileManager::Caja, "caja", folders.configHome + "/caja" + script, "［スクリプト］"},
      {TFileManager::Dolphin, "dolphin", folders.dataHome + "/kio/servicemenus/lumora-sendto.desktop", "［送る］"},
  };
  std::vector<TSendToTarget> out;
  for (const auto& k : known) {
    // Nothing is written or created here; the path is only where WriteSendToTargets will put the
    // file. The result follows the order of the table.
    if (isInstalled(k.program)) out.push_back({k.manager, k.path, k.menu});
  }
  return out;
}

TOutcome WriteSendToTargets(const std::vector<TSendToTarget>& targets, const std::string& program) {
  if (targets.empty()) return {false, kNoSendToMessage};
  std::string menus;
  for (const TSendToTarget& t : targets) {
    // Newer Dolphins run only service menus that are executable, as scripts must be.
    WriteExecutableFile(t.path, t.manager == TFileManager::Dolphin ? ServiceMenuText(program)
                                                                   : FileManagerScriptText(program));
    // Each menu is named once: Nautilus, Nemo and Dolphin together give "［スクリプト］か［送る］".
    if (menus.find(t.menuPath) == std::string::npos) menus += (menus.empty() ? "" : "か") + t.menuPath;
  }
  return {true, "追加しました。ファイルマネージャーでファイルを選択時，右クリック→" + menus +
                    "から，ルモラエディタを選択できます。"};
}

TOutcome WriteDesktopShortcut(const std::string& desktopFolder, const std::string& program, const std::string& home) {
  struct stat st {};
  // Checked before writing, as WriteExecutableFile would otherwise create a missing desktop folder
  // and the launcher would land where no desktop shows it.
  if (desktopFolder.empty() || ::stat(desktopFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return {false, std::string(kNoDesktopFolderMessage) + "\n" + desktopFolder};
  }
  // Desktops start only launchers that are executable.
  WriteExecutableFile(WithoutTrailingSlash(desktopFolder) + "/" + kLumoraDisplayName + ".desktop",
                      ShortcutEntryText(program, home));
  return {true, kShortcutMessage};
}

TOutcome AssociateText(const TXdgFolders& folders, const std::string& program, TProfileFile& memory,
                       const TRunner& run) {
  // Comes before the xdg-mime call so that the id passed there already has a desktop file behind
  // it. The entry stays on disk even if a later step fails.
  const std::string id = PrepareApplicationEntry(folders, program);
  const TQuery before = QueryDefault(folders, run, kAssociateFailedMessage);
  if (!before.ok) return before.failure;
  // An empty id passes: it means there was no handler, and it is remembered as an empty value.
  if (!before.id.empty() && !IsDesktopId(before.id)) {
    // Something that could not be handed back later.
    return {false, std::string(kAssociateFailedMessage) + "\n" + Detail(before.id)};
  }
  // Remembered first: an association is never made without the way back.
  // Lumora's own ids are never the way back.
  if (!IsLumoraDesktopId(before.id)) memory.WriteString(kMemorySection, kMemoryKey, before.id);
  const TRunResult set = run({"xdg-mime", "default", id, kTextMimeType});
  if (!set.started) return {false, kXdgMimeMissingMessage};
  if (set.exitCode != 0) return {false, std::string(kAssociateFailedMessage) + "\n" + RunProblem(set)};
  // An exit code of 0 does not show that the default took effect, so the handler is asked for
  // again. The answer must equal the id just set; Lumora's other id does not count.
  const TQuery after = QueryDefault(folders, run, kAssociateFailedMessage);
  if (!after.ok) return after.failure;
  if (after.id != id) {
    return {false, std::string(kAssociateFailedMessage) + "\ntext/plain の既定は [" + Detail(after.id) + "] です。"};
  }
  return {true, kAssociatedMessage};
}

bool LumoraIsNamedDefault(const TXdgFolders& folders) {
  // The files xdg-mime's generic backend reads, desktop-specific ones too.
  std::vector<std::string> prefixes{""};
  // "KDE:Foo" adds the prefixes "kde-" and "foo-" to the empty one, which leads to names such as
  // "/etc/xdg/kde-mimeapps.list".
  const std::string desktops = Env("XDG_CURRENT_DESKTOP");
  for (std::size_t start = 0; start < desktops.size();) {
    std::size_t end = desktops.find(':', start);
    if (end == std::string::npos) end = desktops.size();
    std::string name = desktops.substr(start, end - start);
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // A name with a "/" is left out because it would point the path at a different folder.
    if (!name.empty() && name.find('/') == std::string::npos) prefixes.push_back(name + "-");
    start = end + 1;
  }
  std::vector<std::string> files;
  std::vector<std::string> configs{folders.configHome};
  configs.insert(configs.end(), folders.configDirs.begin(), folders.configDirs.end());
  std::vector<std::string> data{folders.dataHome};
  data.insert(data.end(), folders.dataDirs.begin(), folders.dataDirs.end());
  for (const std::string& prefix : prefixes) {
    for (const std::string& dir : configs) files.push_back(dir + "/" + prefix + "mimeapps.list");
    for (const std::string& dir : data) {
      files.push_back(dir + "/applications/" + prefix + "mimeapps.list");
      files.push_back(dir + "/applications/" + prefix + "defaults.list");
    }
  }
  for (const std::string& file : files) {
    // The files need no check beforehand, since a missing one yields no ids. A place anywhere in
    // the list counts, not only the first, and because one hit is enough the order of the files
    // does not matter.
    for (const std::string& id : DefaultsIn(file, kTextMimeType)) {
      if (IsLumoraDesktopId(id)) return true;
    }
  }
  return false;
}

TOutcome RestoreTextHandler(const TXdgFolders& folders, TProfileFile& memory, const TRunner& run) {
  const TQuery now = QueryDefault(folders, run, kRestoreFailedMessage);
  if (!now.ok) return now.failure;
  // Another program already handles the type, so nothing is changed and the remembered value is
  // kept.
  if (!IsLumoraDesktopId(now.id)) return {true, kNotAssociatedMessage};
  const std::optional<std::string> previous = memory.Read(kMemorySection, kMemoryKey);
  // False for a missing, empty or malformed value and for Lumora's own ids. The stored text is
  // checked again here because it is about to become an argument of xdg-mime.
  const bool handBack = previous && IsDesktopId(*previous) && !IsLumoraDesktopId(*previous);
  // Only xdg-mime's fallback answers with Lumora: nothing was chosen to undo.
  if (!handBack && !LumoraIsNamedDefault(folders)) return {true, kNotAssociatedMessage};
  if (handBack) {
    const TRunResult set = run({"xdg-mime", "default", *previous, kTextMimeType});
    if (!set.started) return {false, kXdgMimeMissingMessage};
    if (set.exitCode != 0) return {false, std::string(kRestoreFailedMessage) + "\n" + RunProblem(set)};
  } else {
    // There was no handler before Lumora: take Lumora's entry out again, so
    // that the desktop's own choice applies.
    const std::string path = MimeAppsPath(folders);
    const std::optional<std::string> text = ReadMimeApps(path);
    if (!text) return {false, std::string(kRestoreFailedMessage) + "\n" + path};
    // Both ids are taken out, as the association may have been made under either, depending on
    // whether an installed desktop file was found at the time.
    std::string changed = WithoutDefaultApplication(*text, kTextMimeType, kInstalledDesktopId);
    changed = WithoutDefaultApplication(changed, kTextMimeType, kUserDesktopId);
    // Without a change nothing is written, so a missing mimeapps.list, which reads as empty, is
    // not created.
    if (changed != *text) WriteWholeFile(path, changed);
  }
  const TQuery after = QueryDefault(folders, run, kRestoreFailedMessage);
  if (!after.ok) return after.failure;
  // Lumora as the answer is a failure only while some list still names it. That can happen after
  // the edit above, which touches the user's mimeapps.list alone and not the system or
  // desktop-specific lists.
  if (IsLumoraDesktopId(after.id) && LumoraIsNamedDefault(folders)) {
    return {false, std::string(kRestoreFailedMessage) + "\ntext/plain の既定は [" + after.id + "] のままです。"};
  }
  // Deleted only once the result is confirmed, so that after a failure the user can try again with
  // the same handler still remembered.
  if (previous) memory.DeleteKey(kMemorySection, kMemoryKey);
  if (after.id.empty() || IsLumoraDesktopId(after.id)) return {true, kUnassociatedMessage};
  // Names the handler now in force, as xdg-mime gave it, rather than the remembered one. The "]"
  // closes the bracket that ends the prefix.
  return {true, kRestoredMessagePrefix + after.id + "]"};
}

}  // namespace lumora
