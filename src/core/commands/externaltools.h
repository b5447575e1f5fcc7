// External tools ("外部ツール"): the seven-row tool table, the macros of the
// parameter line, and starting a tool as a program with an argument list.
//
// For the window:
// - The table is TMarlIniUnit::ReadTools / WriteTools (section "AUX"). Tool
//   command n (ToolActions(), tag n) is shown with the row's caption when
//   ToolHasMenuEntry(row), else hidden.
// - Tool dialog: FileNamePart(path) fills an empty caption after browsing; on
//   closing (OK or Cancel) run NormalizeToolPaths on the fields, then show
//   ToolPathWarning(table) as a warning when it has one. Macro labels:
//   kToolMacroLabels, the macro being the label's first word.
// - ToolExecute: CheckToolProgram(row.path) (an error box with its message
//   when it fails); gather a TToolContext (date and time texts, caret row, real
//   line, column, selection); save first when row.saveFirst; then StartTool.
//   Nothing runs through a shell: the parameter line is split into arguments
//   first (quotes honoured as a shell would), each macro is replaced once
//   inside its argument, and the program gets the arguments as a list.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/commands/commandentry.h"
#include "core/shell/marlini.h"

namespace lumora {

using TToolTable = std::array<TToolSlot, TMarlIniUnit::kToolCount>;

inline constexpr const char* kToolNotFoundMessage = "設定されているファイルが見つかりませんでした。";
inline constexpr const char* kToolNotExecutableMessage = "実行できるファイルではありません。";
inline constexpr const char* kToolStartFailedMessage = "外部ツールを起動できませんでした。";
inline constexpr const char* kToolPathWarningSuffix = "番目のパスが正しく設定されていません。";

// The dialog's macro labels, top to bottom.
inline constexpr std::array<std::string_view, 8> kToolMacroLabels = {
    "$File   現在編集中のファイル名", "$Path  現在編集中のファイルのパス",
    "$SelTxt   現在，選択している文字列", "$Line   ファイルの実際のカーソル行",
    "$Col    現在のカーソル桁", "$Date  今日の日付[X月X日（X曜日）]",
    "$Time 時刻", "$ELine 折り返した編集上のカーソル行",
};

// Tool1..Tool7, ToolSetting, CalcExe, PrintOut.
std::span<const TCommandEntry> ToolActions();

// What becomes of what a tool writes to its standard output (the row's
// output, key n_out of the table). Ignore lets the tool write where Lumora's
// own output goes; every other choice collects it.
enum class TToolOutput { Ignore = 0, Show = 1, InsertAtCaret = 2, ReplaceSelection = 3, NewDocument = 4, Clipboard = 5 };
inline constexpr std::array<std::string_view, 6> kToolOutputLabels = {
    "無視", "表示", "カーソル位置に挿入", "選択範囲と置換", "新しい文書", "クリップボード"};
// Output collected beyond this is cut: a tool is not to fill the memory.
inline constexpr std::size_t kToolOutputLimit = 64u << 20;

// A tool's output as document text: UTF-8 as it is, anything else read as
// Shift_JIS (bytes that do not decode kept), line ends made CR LF.
std::string ToolOutputText(std::string_view bytes);

// A row has a menu entry exactly when its caption is not empty.
inline bool ToolHasMenuEntry(const TToolSlot& row) { return !row.caption.empty(); }

// The part of a path after its last "/".
std::string FileNamePart(std::string_view path);

// The file a tool path names: a path holding "/" names itself when something
// exists there; a bare name is looked up in the folders of PATH (absolute ones
// only) for an executable regular file. nullopt when nothing is found.
// A leading "~/" (or a lone "~") as the user's home folder; any other path as it is.
std::string ExpandHomePath(const std::string& path);
// path may start with "~/".
std::optional<std::string> LocateProgram(const std::string& path);

// The program a tool path starts, or the Japanese message why it cannot start:
// nothing found gives kToolNotFoundMessage, something that is not an
// executable regular file kToolNotExecutableMessage, each followed by a line
// break and the path in parentheses.
struct TProgramCheck {
  std::string program;  // the resolved path when ok
  std::string message;  // empty when ok
  bool ok() const { return message.empty(); }
};
TProgramCheck CheckToolProgram(const std::string& path);

// A path typed with full-width blanks (U+3000) gets ASCII blanks, but only when
// the path as typed names nothing: a file whose name really holds one is kept.
std::string NormalizeToolPath(const std::string& typed);
void NormalizeToolPaths(TToolTable& table);

// The warning for the first row whose path is set but cannot be started:
// n + "番目のパスが正しく設定されていません。", a line break, "(" path ")".
std::optional<std::string> ToolPathWarning(const TToolTable& table);

// What the macros stand for when a tool starts. Rows and columns are 0-based,
// as the editor counts them; the macros show them 1-based.
struct TToolContext {
  std::string documentPath;  // empty for a document without a name
  std::string selectedText;
  std::string date, time;    // FormatLongDate / FormatLongTime of now
  long long realLine = 0;    // real line of the caret ($Line)
  long long caretRow = 0;    // row of the caret, wrapped rows counted ($ELine)
  long long caretColumn = 0; // $Col
};

// The parameter line as a shell would split it into words: blanks and tabs
// separate; '...' keeps everything literally; "..." keeps blanks, and a
// backslash in it escapes only " \ $ and `; outside quotes a backslash escapes
// the next character. An unclosed quote runs to the end of the line. Each word
// is a list of pieces; a piece from single quotes or a backslash escape is
// literal, the others may hold macros.
struct TParamPiece {
  std::string text;
  bool literal = false;
};
struct TParamWord {
  std::vector<TParamPiece> pieces;
  bool quoted = false;  // some part of it was in quotes or escaped
};
std::vector<TParamWord> SplitToolParameters(std::string_view line);

// Replaces the macros of a word's non-literal pieces, each occurrence once, and
// joins the pieces. Text a macro brings in is never expanded again.
std::string ExpandToolWord(const TParamWord& word, const TToolContext& context);

// The arguments of a tool: the parameter line split, then expanded. As in a
// shell, a word without quotes that expands to nothing (an empty $SelTxt) is
// no argument, while "$SelTxt" in quotes is an empty one.
std::vector<std::string> ToolArguments(std::string_view params, const TToolContext& context);

// Starts a program with an argument list (argv[0] is the program) as an
// independent process that Lumora does not wait for: no shell, standard input
// from /dev/null, signal dispositions and mask reset, a session of its own.
// A start that fails is reported with kToolStartFailedMessage, the program in
// parentheses and the system's reason.
struct TStartResult {
  bool started = false;
  int pid = -1;
  std::string message;
};
TStartResult StartProgram(const std::string& program, const std::vector<std::string>& arguments);

// CheckToolProgram, ToolArguments and StartProgram in one, for a row whose
// save-first step (if any) is done.
TStartResult StartTool(const TToolSlot& row, const TToolContext& context);

// The desktop's calculator: the first of a few common ones found on PATH, or
// empty. The window keeps the chosen program as a setting.
std::string DefaultCalculator();

}  // namespace lumora
