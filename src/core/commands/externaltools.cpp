/*
 * Turns a tool row into a running process: the typed path is resolved to an executable file, the
 * parameter line is split into words, macros are replaced inside those words, and the result is
 * spawned directly as an argument list. Splitting comes before expansion, so blanks or quotes in a
 * file name or selection cannot create further arguments. Path checks, warnings and path
 * normalizing share one lookup and therefore agree on what counts as found. Failures come back as
 * message texts in the results, and text a tool has written is converted for the document
 * separately.
 */
#include "core/commands/externaltools.h"

#include <pwd.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "core/document/codec.h"
#include "core/document/marlfileunit.h"
#include "core/text/utf8.h"

// POSIX leaves this declaration to the program. StartProgram passes it on, so a tool inherits
// Lumora's environment.
extern char** environ;

namespace lumora {
namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";  // U+3000

std::vector<TCommandEntry> MakeActions() {
  static constexpr std::array<std::string_view, 7> kNames = {"Tool1", "Tool2", "Tool3", "Tool4",
                                                             "Tool5", "Tool6", "Tool7"};
  static constexpr std::array<std::string_view, 7> kCaptions = {"外部ツール１", "外部ツール２", "外部ツール３",
                                                                "外部ツール４", "外部ツール５", "外部ツール６",
                                                                "外部ツール７"};
  std::vector<TCommandEntry> actions;
  // Tool1 gets tag 1 and Tool7 tag 7, the table's row number counted from 1; the commands added
  // after the loop belong to no row and carry 0.
  for (std::size_t i = 0; i < kNames.size(); ++i)
    actions.push_back({kNames[i], kCaptions[i], "外部ツール", {}, static_cast<int>(i + 1)});
  actions.push_back({"ToolSetting", "ツールの設定", "外部ツール", {}, 0});
  actions.push_back({"CalcExe", "電卓を起動", "ツール", {}, 0});
  actions.push_back({"PrintOut", "印刷について(&P)", "ファイル", {}, 0});
  return actions;
}

// The regular-file test is needed because folders usually have the execute bit too. stat follows
// symbolic links, so a link to a program passes.
bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string WithPathInParens(const char* message, const std::string& path) {
  return std::string(message) + "\n(" + path + ")";
}

// The search resumes behind the inserted text, so a replacement that contains the searched string
// is not replaced again. The searched string must not be empty, or the loop would find a match at
// every step.
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

// The text a macro at text[i] stands for, with its length; false when no macro starts there.
bool MacroAt(std::string_view text, std::size_t i, const TToolContext& c, std::string& value, std::size_t& length) {
  const std::string_view rest = text.substr(i);
  // Compares a case-sensitive prefix and sets the length as a side effect. No word boundary is
  // required: "$Column" is read as "$Col" followed by the plain text "umn".
  const auto is = [&](std::string_view name) {
    if (rest.substr(0, name.size()) != name) return false;
    length = name.size();
    return true;
  };
  if (is("$File")) {
    value = FileNamePart(c.documentPath);
  } else if (is("$Path")) {
    // The final slash is kept, so "$Path$File" rebuilds the full path: "/a/b.txt" gives "/a/" and
    // "b.txt". A path without a slash gives an empty value.
    const std::size_t slash = c.documentPath.rfind('/');
    value = slash == std::string::npos ? std::string() : c.documentPath.substr(0, slash + 1);
  } else if (is("$Date")) {
    value = c.date;
  } else if (is("$Time")) {
    value = c.time;
  } else if (is("$SelTxt")) {
    // The document joins lines with CR LF; a Linux tool expects LF.
    value = c.selectedText;
    ChangeCrLfInPlace(value, TLineEndKind::Lf);
  } else if (is("$Line")) {
    value = std::to_string(c.realLine + 1);
  } else if (is("$ELine")) {
    value = std::to_string(c.caretRow + 1);
  } else if (is("$Col")) {
    value = std::to_string(c.caretColumn + 1);
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::span<const TCommandEntry> ToolActions() {
  static const std::vector<TCommandEntry> actions = MakeActions();
  return actions;
}

std::string FileNamePart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ExpandHomePath(const std::string& path) {
  // Only the user's own home is expanded; a form such as "~name/x" comes back unchanged.
  if (path != "~" && path.rfind("~/", 0) != 0) return path;
  const char* home = std::getenv("HOME");
  // A relative or missing HOME is passed over in favour of the user database.
  std::string folder = home && *home == '/' ? home : "";
  if (folder.empty()) {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) folder = pw->pw_dir;
  }
  if (folder.empty()) return path;
  // The rest of the path brings its own slash: "/home/u/" with "~/x" becomes "/home/u/x", not
  // "/home/u//x".
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder + path.substr(1);
}

std::optional<std::string> LocateProgram(const std::string& typed) {
  if (typed.empty()) return std::nullopt;
  const std::string path = ExpandHomePath(typed);
  if (path.find('/') != std::string::npos) {
    struct stat st {};
    // Existence is enough here, even for a folder, so that CheckToolProgram can tell a missing
    // file from one that cannot be executed.
    if (::stat(path.c_str(), &st) == 0) return path;
    return std::nullopt;
  }
  const char* env = std::getenv("PATH");
  const std::string_view dirs = env && *env ? env : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  // With the last entry, end is the list's size and start moves one past it, which ends the loop.
  // "<=" also admits the empty entry after a trailing colon, which is then skipped.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string_view::npos) end = dirs.size();
    const std::string_view dir = dirs.substr(start, end - start);
    // An empty or relative entry would make the current folder decide which
    // program runs.
    if (!dir.empty() && dir.front() == '/') {
      std::string candidate(dir);
      if (candidate.back() != '/') candidate.push_back('/');
      candidate += path;
      if (IsExecutableFile(candidate)) return candidate;
    }
    start = end + 1;
  }
  return std::nullopt;
}

TProgramCheck CheckToolProgram(const std::string& path) {
  const auto found = LocateProgram(path);
  if (!found) return {{}, WithPathInParens(kToolNotFoundMessage, path)};
  if (!IsExecutableFile(*found)) return {{}, WithPathInParens(kToolNotExecutableMessage, path)};
  return {*found, {}};
}

std::string NormalizeToolPath(const std::string& typed) {
  // The lookup runs only when a full-width blank is present. If it fails, every such blank is
  // replaced, whether or not the new path names anything.
  if (typed.find(kIdeographicSpace) == std::string::npos || LocateProgram(typed)) return typed;
  return ReplaceAll(typed, kIdeographicSpace, " ");
}

void NormalizeToolPaths(TToolTable& table) {
  for (auto& row : table) row.path = NormalizeToolPath(row.path);
}

std::optional<std::string> ToolPathWarning(const TToolTable& table) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string& path = table[i].path;
    // Rows without a path are unused and give no warning.
    if (path.empty() || CheckToolProgram(path).ok()) continue;
    return std::to_string(i + 1) + kToolPathWarningSuffix + "\n(" + path + ")";
  }
  return std::nullopt;
}

std::vector<TParamWord> SplitToolParameters(std::string_view line) {
  std::vector<TParamWord> words;
  TParamWord word;
  bool inWord = false;
  // Neighbouring text of the same kind is merged into one piece. Since unquoted text arrives byte
  // by byte, this is what makes "$File" whole again for the macro search and keeps multi-byte
  // characters together. An escaped "\$File" becomes a literal "$" and a separate "File", so no
  // macro is found.
  const auto add = [&](std::string_view text, bool literal) {
    inWord = true;
    if (!word.pieces.empty() && word.pieces.back().literal == literal) {
      word.pieces.back().text += text;
    } else {
      word.pieces.push_back({std::string(text), literal});
    }
  };
  const auto endWord = [&] {
    // inWord rather than the text decides whether a word exists, so an empty pair of quotes still
    // yields one while a run of blanks yields none.
    if (inWord) words.push_back(std::move(word));
    word = {};
    inWord = false;
  };
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      endWord();
      ++i;
    } else if (c == '\'') {
      word.quoted = true;
      const std::size_t close = line.find('\'', i + 1);
      const std::size_t end = close == std::string_view::npos ? line.size() : close;
      add(line.substr(i + 1, end - i - 1), true);
      i = close == std::string_view::npos ? line.size() : close + 1;
    } else if (c == '"') {
      word.quoted = true;
      add({}, false);  // "" alone is an empty argument
      ++i;
      while (i < line.size() && line[i] != '"') {
        // Before other characters the backslash stays in the text: "a\b" in double quotes keeps
        // all three characters.
        if (line[i] == '\\' && i + 1 < line.size() &&
            (line[i + 1] == '"' || line[i + 1] == '\\' || line[i + 1] == '$' || line[i + 1] == '`')) {
          add(line.substr(i + 1, 1), true);
          i += 2;
        } else {
          add(line.substr(i, 1), false);
          ++i;
        }
      }
      if (i < line.size()) ++i;  // the closing quote
    } else if (c == '\\' && i + 1 < line.size()) {
      // A multi-byte character after the backslash is taken whole.
      std::size_t n = 1;
      while (i + 1 + n < line.size() && (static_cast<unsigned char>(line[i + 1 + n]) & 0xC0) == 0x80) ++n;
      word.quoted = true;
      add(line.substr(i + 1, n), true);
      i += 1 + n;
    } else {
      // A backslash that ends the line also lands here and stands for itself.
      add(line.substr(i, 1), false);
      ++i;
    }
  }
  endWord();
  return words;
}

std::string ExpandToolWord(const TParamWord& word, const TToolContext& context) {
  std::string out;
  for (const TParamPiece& piece : word.pieces) {
    if (piece.literal) {
      out += piece.text;
      continue;
    }
    std::size_t i = 0;
    while (i < piece.text.size()) {
      std::string value;
      std::size_t length = 0;
      // Scanning goes on behind the macro's name in the piece, not in the value, so a file called
      // "$Date.txt" is passed under that very name. A "$" that starts no macro is copied as it is.
      if (piece.text[i] == '$' && MacroAt(piece.text, i, context, value, length)) {
        out += value;
        i += length;
      } else {
        out.push_back(piece.text[i]);
        ++i;
      }
    }
  }
  return out;
}

std::vector<std::string> ToolArguments(std::string_view params, const TToolContext& context) {
  std::vector<std::string> args;
  for (const TParamWord& word : SplitToolParameters(params)) {
    std::string arg = ExpandToolWord(word, context);
    if (!arg.empty() || word.quoted) args.push_back(std::move(arg));
  }
  return args;
}

TStartResult StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
  const auto failed = [&](int error) {
    return TStartResult{false, -1, WithPathInParens(kToolStartFailedMessage, program) + "\n" + SystemErrorText(error)};
  };
  std::vector<std::string> owned;
  owned.reserve(arguments.size() + 1);
  owned.push_back(program);
  owned.insert(owned.end(), arguments.begin(), arguments.end());
  for (const std::string& a : owned) {
    // The system would cut an argument at a NUL: refuse rather than pass less.
    if (a.find('\0') != std::string::npos) return failed(EINVAL);
  }
  // The pointers refer into the strings of owned, which must stay unchanged and alive until the
  // spawn call returns.
  std::vector<char*> argv;
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  // Ignored signals stay ignored across exec; give the tool the usual ones.
  for (int sig : {SIGPIPE, SIGCHLD, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM})
    sigaddset(&defaults, sig);
  // A blocked-signal mask survives exec just as ignored signals do, so the tool is given an empty
  // one.
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
  // Its own session: a signal to Lumora's terminal does not reach the tool.
  flags |= POSIX_SPAWN_SETSID;
#endif
  posix_spawnattr_setflags(&attr, flags);
  pid_t pid = -1;
  // posix_spawn does not search PATH, so program must already be a resolved path. It returns the
  // error number instead of setting errno.
  const int error = ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (error != 0) return failed(error);
  // Lumora does not wait for the tool, but someone must collect its exit
  // status or it lingers as a zombie until Lumora ends.
  try {
    // The thread is detached and outlives this call, hence the copy of pid. waitpid is repeated
    // only when a signal interrupted it.
    std::thread([pid] {
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // The tool runs all the same; only its exit status stays uncollected.
  }
  return {true, static_cast<int>(pid), {}};
}

TStartResult StartTool(const TToolSlot& row, const TToolContext& context) {
  const TProgramCheck check = CheckToolProgram(row.path);
  if (!check.ok()) return {false, -1, check.message};
  // The path found by the check is started, not the typed one, since a bare name or "~/" would
  // mean nothing to the spawn call.
  return StartProgram(check.program, ToolArguments(row.params, context));
}

std::string ToolOutputText(std::string_view bytes) {
  // The choice covers the whole output: a single invalid byte makes all of it be read as
  // Shift_JIS, valid UTF-8 parts included.
  const std::string text = IsValidUtf8(bytes) ? std::string(bytes) : DecodeBytes(bytes, TCodeKind::Sjis);
  return NormalizeLineEnds(text);
}

std::string DefaultCalculator() {
  // The order is the preference: the first name found wins even when several are installed.
  for (const char* name : {"gnome-calculator", "kcalc", "qalculate-qt", "qalculate-gtk", "galculator", "mate-calc",
                           "xcalc"}) {
    if (const auto found = LocateProgram(name)) return *found;
  }
  return {};
}

}  // namespace lumora
