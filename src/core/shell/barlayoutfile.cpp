/*
 * Turns the layout state into text and back, and reads and writes the file that holds it.
 * WriteItems emits a depth-first list with one tab per level, and TTreeReader rebuilds the tree
 * from those tabs, so the two must change together, as must Escape and Unescape. Reading is
 * strict: one malformed line rejects the whole text, while a well-formed item whose command is not
 * in the table is just dropped. ReadBarLayoutFile starts from the built-in layout and replaces it
 * only after a complete parse.
 */
#include "core/shell/barlayoutfile.h"

#include <sys/stat.h>

#include <charconv>
#include <vector>

#include "core/document/safewrite.h"
#include "core/shell/ownfiles.h"
#include "core/text/utf8.h"

namespace lumora {

namespace {

constexpr std::string_view kFirstLine = "Lumora bar layout ";
constexpr std::uint32_t kVersion = 1;

// Works byte by byte, which is sound for UTF-8 because the bytes of a multi-byte character are
// never ASCII. Without it a tab or line break in a caption would be read as structure.
std::string Escape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  return out;
}

// Stricter than a plain inverse: a backslash at the very end or before any other letter yields
// nothing, which makes the caller reject the file.
std::optional<std::string> Unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    if (++i == s.size()) return std::nullopt;
    switch (s[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

// A blank can't be part of a name, so the first blank of an item or usage line ends the name.
bool IsCommandName(std::string_view s) {
  if (s.empty() || s.size() > 64) return false;
  for (char c : s) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

// The whole string has to be digits: "12x", "+5", "-1" and an empty string give nothing, and so
// does a value too large for 32 bits or above the limit. "007" is read as 7.
std::optional<std::uint32_t> Number(std::string_view s) {
  std::uint32_t n = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || n > kBarLayoutMaxCount) return std::nullopt;
  return n;
}

void WriteItems(std::string& out, const std::vector<TBarItem>& items, std::size_t depth) {
  for (const TBarItem& item : items) {
    out.append(depth, '\t');
    if (item.separator) {
      out += "-\n";
      continue;
    }
    if (item.command.empty()) {
      out += "M " + Escape(item.caption) + "\n";
    } else {
      out += "C " + item.command;
      // Written only for a caption of its own, since the reader refuses a command name followed by
      // a blank and nothing more.
      if (!item.caption.empty()) out += " " + Escape(item.caption);
      out += "\n";
    }
    WriteItems(out, item.children, depth + 1);
  }
}

// One bar's lines into a tree. Each entry of `open` is the list the next item
// of that depth goes into; an item of an unknown command is read and dropped.
class TTreeReader {
 public:
  explicit TTreeReader(std::vector<TBarItem>& root) { open_.push_back(&root); }

  bool Add(std::string_view line) {
    std::size_t depth = 0;
    while (depth < line.size() && line[depth] == '\t') ++depth;
    line.remove_prefix(depth);
    // An item may be at most one level deeper than the line before it, and the first must be at
    // depth 0. Dropped items count towards the limit too.
    if (depth >= kBarLayoutMaxDepth || depth >= open_.size() || ++count_ > kBarLayoutMaxItems) return false;
    // Forgets the lists below this depth. This also keeps the pointers valid: adding an item may
    // move its earlier siblings in memory, and only deeper entries point into those siblings.
    // After "M A", "<TAB>C FileNew" there are three entries; a following "-" at depth 0 cuts them
    // back to one.
    open_.resize(depth + 1);
    // Inside a dropped item everything is dropped too.
    if (droppedDepth_ && *droppedDepth_ >= depth) droppedDepth_.reset();
    TBarItem item;
    if (line == "-") {
      item.separator = true;
    } else if (line.starts_with("M ")) {
      const auto caption = Unescape(line.substr(2));
      if (!caption) return false;
      item.caption = *caption;
    } else if (line.starts_with("C ")) {
      line.remove_prefix(2);
      const std::size_t space = line.find(' ');
      item.command = std::string(line.substr(0, space));
      if (!IsCommandName(item.command)) return false;
      if (space != std::string_view::npos) {
        const auto caption = Unescape(line.substr(space + 1));
        if (!caption || caption->empty()) return false;
        item.caption = *caption;
      }
    } else {
      return false;
    }
    // Reached only after the line has parsed, so a malformed line fails the file even inside a
    // dropped item.
    if (droppedDepth_ || (!item.command.empty() && !FindCommand(item.command))) {
      if (!droppedDepth_) droppedDepth_ = depth;
      open_.push_back(nullptr);  // its sub-items have a place to be dropped from
      return true;
    }
    std::vector<TBarItem>* into = open_[depth];
    if (!into) return false;  // below a separator
    into->push_back(std::move(item));
    TBarItem& added = into->back();
    open_.push_back(added.separator ? nullptr : &added.children);
    return true;
  }

 private:
  std::vector<std::vector<TBarItem>*> open_;
  std::optional<std::size_t> droppedDepth_;
  std::size_t count_ = 0;
};

}  // namespace

std::optional<TBarLayoutState> ParseBarLayout(std::string_view text) {
  TBarLayoutState state;
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // An unreadable number compares unequal to the version, so this one test covers both a bad and
  // an unknown version.
  if (lines.empty() || !lines[0].starts_with(kFirstLine) ||
      Number(lines[0].substr(kFirstLine.size())) != kVersion) {
    return std::nullopt;
  }
  enum class TSection { None, MainMenu, ToolBar, Usage } section = TSection::None;
  bool seen[3] = {false, false, false};
  std::optional<TTreeReader> tree;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    // Accepted only before the first section; without such a line the count stays 0.
    if (line.starts_with("runs ") && section == TSection::None) {
      const auto runs = Number(line.substr(5));
      if (!runs) return std::nullopt;
      state.runs = *runs;
      continue;
    }
    if (line == "[MainMenu]" || line == "[ToolBar]" || line == "[Usage]") {
      const int index = line == "[MainMenu]" ? 0 : line == "[ToolBar]" ? 1 : 2;
      // The sections may come in any order, but each only once.
      if (seen[index]) return std::nullopt;
      seen[index] = true;
      section = static_cast<TSection>(index + 1);
      // A new reader per bar starts the depth and item limits afresh. It points into `state`,
      // which stays in place while lines are added.
      if (section == TSection::MainMenu) tree.emplace(state.layout.mainMenu);
      if (section == TSection::ToolBar) tree.emplace(state.layout.toolBar);
      continue;
    }
    switch (section) {
      case TSection::None: return std::nullopt;
      case TSection::MainMenu:
      case TSection::ToolBar:
        if (!tree->Add(line)) return std::nullopt;
        break;
      case TSection::Usage: {
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos || state.usage.size() >= kBarLayoutMaxItems) return std::nullopt;
        const std::string command(line.substr(0, space));
        const auto count = Number(line.substr(space + 1));
        if (!IsCommandName(command) || !count) return std::nullopt;
        if (FindCommand(command)) state.usage[command] = *count;
        break;
      }
    }
  }
  // A file cut short before its bars is no layout to start with.
  if (!seen[0] || !seen[1]) return std::nullopt;
  return state;
}

std::string BarLayoutText(const TBarLayoutState& state) {
  std::string out = std::string(kFirstLine) + std::to_string(kVersion) + "\n";
  // Clamped here and in the usage lines because Number refuses anything above the limit, and one
  // such value would cost the user the whole file on the next read.
  out += "runs " + std::to_string(std::min(state.runs, kBarLayoutMaxCount)) + "\n";
  out += "[MainMenu]\n";
  WriteItems(out, state.layout.mainMenu, 0);
  out += "[ToolBar]\n";
  WriteItems(out, state.layout.toolBar, 0);
  out += "[Usage]\n";
  for (const auto& [command, count] : state.usage) {
    out += command + " " + std::to_string(std::min(count, kBarLayoutMaxCount)) + "\n";
  }
  return out;
}

TBarLayoutFileResult ReadBarLayoutFile(const std::string& path) {
  TBarLayoutFileResult r;
  r.data.layout = BuiltInLayout();
  struct stat st {};
  // Any failure of stat, not just an absent file, returns here as Missing with the built-in
  // layout.
  if (::stat(path.c_str(), &st) != 0) return r;
  bool tooLarge = false;
  const std::string text = S_ISREG(st.st_mode) ? ReadOwnFile(path, kBarLayoutFileLimit, tooLarge) : std::string();
  std::optional<TBarLayoutState> parsed;
  // NUL is valid UTF-8, hence the separate search for it.
  if (S_ISREG(st.st_mode) && !tooLarge && IsValidUtf8(text) && text.find('\0') == std::string::npos) {
    parsed = ParseBarLayout(text);
  }
  if (!parsed) {
    r.state = TBarLayoutFileState::SetAside;
    // A device or folder under our name is not ours to move.
    if (S_ISREG(st.st_mode)) r.setAsidePath = SetAsideDamagedFile(path);
    return r;
  }
  r.state = TBarLayoutFileState::Read;
  r.data = std::move(*parsed);
  return r;
}

void WriteBarLayoutFile(const std::string& path, const TBarLayoutState& state) {
  WriteWholeFile(path, BarLayoutText(state));
}

// With "/home/u/" and "/opt/lumora.bin" the result is "/home/u/14lumora.dat". Only the last
// extension is cut, a name that merely begins with a dot is kept whole, and a path without "/" is
// taken as the name itself, since rfind's npos + 1 wraps to 0.
std::string BarLayoutFilePath(const std::string& userFolder, const std::string& programPath) {
  std::string name = programPath.substr(programPath.rfind('/') + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  if (name.empty()) name = "lumora";
  return userFolder + "14" + name + ".dat";
}

}  // namespace lumora
