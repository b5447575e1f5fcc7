/*
 * Finds what a mozc_tool binary offers by searching its bytes for known mode names, and turns a
 * fixed command table into one plan per row. Nothing is started here: a plan carries the program
 * and arguments for its caller to run. Planning takes two passes, because the row for the pads as
 * a group depends on rows that follow it. Separately, the way to switch the input method on is
 * chosen from environment values and a program lookup, both passed in as functions, with a wrapper
 * that supplies the process's own. No state is kept, so each planning call probes the binary
 * again.
 */
#include "core/langtools/imetools.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "core/commands/externaltools.h"

namespace lumora {

namespace {

// A row with a null mode has null tooltips as well, so opens and missing may be read only once the
// mode is known to be non-empty.
struct TImeCommandSpec {
  const char* name;
  const char* mode;     // nullptr: mozc_tool has nothing like it
  const char* opens;    // the tooltip of the available command
  const char* missing;  // the tooltip when this mozc_tool lacks the mode
};

constexpr const char* kNoHandwriting =
    "この mozc_tool には手書き文字入力がないため，使えません。Debian の mozc-utils-gui は手書きと文字パレットを含みません。";
constexpr const char* kNoPalette =
    "この mozc_tool には文字パレットがないため，使えません。Debian の mozc-utils-gui は手書きと文字パレットを含みません。";

// The command table's order. The default pad is the handwriting pad, as the
// IME pad most users open first; without it, the character palette.
const TImeCommandSpec kImeCommands[] = {
    {"RegistTango", "word_register_dialog",
     "Mozc の単語登録を開きます。選択した語（なければクリップボードの語）をクリップボードに置いて渡します。",
     "この mozc_tool には単語登録がないため，使えません。"},
    {"IMESetting", "config_dialog", "Mozc のプロパティ（全般の設定）を開きます。",
     "この mozc_tool にはプロパティの画面がないため，使えません。"},
    {"IMEDicSetting", "dictionary_tool", "Mozc の辞書ツールを開きます。",
     "この mozc_tool には辞書ツールがないため，使えません。"},
    {"IMEPadShow", nullptr, nullptr, nullptr},
    {"IMEPADdefault", "hand_writing", "Mozc の手書き文字入力を開きます。", kNoHandwriting},
    {"IMEPADsoft", nullptr, nullptr, nullptr},
    {"IMEPADhand", "hand_writing", "Mozc の手書き文字入力を開きます。", kNoHandwriting},
    {"IMEPADstroke", nullptr, nullptr, nullptr},
    {"IMEPADradical", nullptr, nullptr, nullptr},
    {"IMEPADsymbol", "character_palette", "Mozc の文字パレットを開きます。", kNoPalette},
    {"IMEPADsound", nullptr, nullptr, nullptr},
};

const char* const kModes[] = {"word_register_dialog", "config_dialog", "dictionary_tool", "hand_writing",
                              "character_palette"};

// The regular-file test matters because folders usually carry the execute bit too and would pass
// access alone. stat follows symbolic links, so a link to the program counts.
bool Executable(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool Has(const std::vector<std::string>& v, const std::string& s) {
  for (const std::string& x : v) {
    if (x == s) return true;
  }
  return false;
}

bool Mentions(const std::string& value, const char* what) { return value.find(what) != std::string::npos; }

}  // namespace

// Results come in the order of kModes, each name at most once. A path that is not a regular file
// gives the same empty list as a program that names no known mode.
std::vector<std::string> MozcToolModes(const std::string& mozcTool) {
  // The program names its modes as plain strings; a file this large is no mozc_tool.
  constexpr std::uint64_t kMaxBytes = 64ull << 20;
  std::vector<std::string> found;
  struct stat st {};
  // Tested before reading, because the whole file is loaded into memory below.
  if (::stat(mozcTool.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > kMaxBytes)
    return found;
  std::ifstream in(mozcTool, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* mode : kModes) {
    // As a whole word: "hand_writing" inside "hand_writing_foo" is another name.
    const std::string m(mode);
    // Moving on by one after a refused hit lets a later occurrence count: in "hand_writing_foo
    // hand_writing" the first is refused for the "_" behind it and the second is accepted.
    for (std::size_t at = bytes.find(m); at != std::string::npos; at = bytes.find(m, at + 1)) {
      const auto word = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; };
      // Both ends of the file count as word borders, and testing at == 0 first keeps at - 1 from
      // wrapping around.
      const bool before = at == 0 || !word(bytes[at - 1]);
      const bool after = at + m.size() >= bytes.size() || !word(bytes[at + m.size()]);
      if (before && after) {
        found.push_back(m);
        break;
      }
    }
  }
  return found;
}

std::vector<TImeCommandPlan> PlanImeCommands(const std::string& mozcTool) {
  std::vector<TImeCommandPlan> plans;
  const bool present = Executable(mozcTool);
  const std::vector<std::string> modes = present ? MozcToolModes(mozcTool) : std::vector<std::string>{};
  bool anyPad = false;
  for (const TImeCommandSpec& c : kImeCommands) {
    TImeCommandPlan p;
    p.name = c.name;
    std::string mode = c.mode ? c.mode : "";
    // Without handwriting the default pad is the character palette.
    if (p.name == "IMEPADdefault" && !Has(modes, mode) && Has(modes, "character_palette")) mode = "character_palette";
    p.mode = mode;
    // Added now to hold its place in the table's order; its state and tooltip are filled in after
    // the loop, when anyPad is known.
    if (p.name == "IMEPadShow") {
      plans.push_back(std::move(p));
      continue;
    }
    // The default pad's own tooltip speaks of handwriting, so the fallback to the palette needs a
    // different one.
    const bool palette = mode == "character_palette" && p.name == "IMEPADdefault";
    // The order of the cases matters: without a program even the rows that have no mode name the
    // package to install, and c.missing is reached only for rows that have a mode.
    if (!present) {
      p.tooltip = "この機能は mozc-utils-gui パッケージの mozc_tool が開きます。mozc-utils-gui を入れると使えます。";
    } else if (mode.empty()) {
      p.tooltip = "Mozc にはこの入力パッドに当たる機能がないため，使えません。";
    } else if (!Has(modes, mode)) {
      p.tooltip = c.missing;
    } else {
      p.enabled = true;
      p.program = mozcTool;
      p.args = {"--mode=" + mode};
      p.tooltip = palette ? "Mozc の文字パレットを開きます。" : c.opens;
      if (p.name != "RegistTango" && p.name != "IMESetting" && p.name != "IMEDicSetting") anyPad = true;
    }
    plans.push_back(std::move(p));
  }
  // Even when enabled, this row keeps an empty mode, program and argument list; it stands for the
  // group of pads.
  for (TImeCommandPlan& p : plans) {
    if (p.name != "IMEPadShow") continue;
    p.enabled = anyPad;
    p.tooltip = !present ? "この機能は mozc-utils-gui パッケージの mozc_tool が開きます。mozc-utils-gui を入れると使えます。"
                : anyPad ? "Mozc の入力パッド"
                         : "この mozc_tool には入力パッド（手書き，文字パレット）がないため，使えません。";
  }
  return plans;
}

TImeSwitch ImeSwitchFor(const std::function<std::string(const char*)>& env,
                        const std::function<std::string(const std::string&)>& locate, const std::string& ibusEngine) {
  TImeSwitch s;
  std::string named;
  // The space keeps the end of one value and the start of the next from forming a name together.
  // Matching by substring accepts "@im=fcitx" as well as "fcitx5".
  for (const char* var : {"XMODIFIERS", "QT_IM_MODULE", "GTK_IM_MODULE"}) named += env(var) + " ";
  const bool fcitx = Mentions(named, "fcitx");
  const bool ibus = Mentions(named, "ibus");
  // fcitx is tested first and wins when the variables name both. If its remote program is not
  // found, the note is returned and IBus is not tried.
  if (fcitx) {
    const std::string remote = locate("fcitx5-remote");
    if (!remote.empty()) return {"fcitx5", remote, {"-o"}, {}};
    s.note = "入力メソッドは fcitx5 ですが，fcitx5-remote が見つからないため，起動時にオンにできません。";
    return s;
  }
  if (ibus) {
    const std::string program = locate("ibus");
    if (!program.empty()) return {"ibus", program, {"engine", ibusEngine}, {}};
    s.note = "入力メソッドは IBus ですが，ibus コマンドが見つからないため，起動時にオンにできません。";
    return s;
  }
  s.note = "fcitx5 も IBus も動いていないため，起動時に入力メソッドをオンにできません。";
  return s;
}

TImeSwitch CurrentImeSwitch(const std::string& ibusEngine) {
  return ImeSwitchFor(
      [](const char* var) {
        const char* v = std::getenv(var);
        return std::string(v ? v : "");
      },
      [](const std::string& program) { return LocateProgram(program).value_or(""); }, ibusEngine);
}

}  // namespace lumora
