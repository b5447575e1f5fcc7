/*
 * Brings shortcut texts into one canonical spelling and keeps the lists of commands and keys in
 * that spelling, so that keys can be compared as plain strings. The functions work on a
 * TKeyboardSettings handed in by the caller and keep no state between calls. Reading starts from
 * the command table's keys, lays the file's two sections over them and then drops repeated keys;
 * writing turns the settings back into text for the safe writer. The own list needs an entry for
 * every command, keyless ones included, because assigning and reading fill existing entries and
 * add none.
 */
#include "core/shell/keyboardfile.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "core/document/safewrite.h"
#include "core/shell/commandtable.h"
#include "core/shell/ownfiles.h"
#include "core/shell/profilefile.h"
#include "core/text/utf8.h"

namespace lumora {

namespace {

// Folds ASCII letters only, whatever the locale; bytes of other UTF-8 characters must match
// exactly.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Our names and the other spellings of the same keys (Qt's among them).
struct TKeyName {
  const char* canonical;
  const char* portable;  // Qt's portable name
  const char* other;     // a further accepted spelling, or nullptr
};
const TKeyName kKeyNames[] = {
    {"BkSp", "Backspace", nullptr}, {"Tab", "Tab", nullptr},   {"Esc", "Esc", "Escape"},
    {"Enter", "Return", nullptr},   {"Space", "Space", nullptr}, {"PgUp", "PgUp", "PageUp"},
    {"PgDn", "PgDown", "PageDown"}, {"End", "End", nullptr},   {"Home", "Home", nullptr},
    {"Left", "Left", nullptr},      {"Up", "Up", nullptr},     {"Right", "Right", nullptr},
    {"Down", "Down", nullptr},      {"Ins", "Ins", "Insert"},  {"Del", "Del", "Delete"},
    {"=", "=", "Equal"},
};

// The canonical key name, or "".
std::string CanonicalKey(std::string_view key) {
  if (key.empty()) return {};
  for (const TKeyName& k : kKeyNames) {
    if (EqualNoCase(key, k.canonical) || EqualNoCase(key, k.portable) || (k.other && EqualNoCase(key, k.other))) {
      return k.canonical;
    }
  }
  if (key.size() >= 2 && (key[0] == 'F' || key[0] == 'f')) {
    int n = 0;
    for (char c : key.substr(1)) {
      if (c < '0' || c > '9') return {};
      n = n * 10 + (c - '0');
      // Tested after each digit, so a long run of digits stops here before n can overflow. F35 is
      // the highest accepted; "F0" fails the test below, and "f05" gives "F5".
      if (n > 35) return {};
    }
    return n >= 1 ? "F" + std::to_string(n) : std::string();
  }
  // Qt's second name of the keypad's Enter.
  if (EqualNoCase(key, "Enter")) return "Enter";
  // One printable character: a letter goes upper case.
  std::size_t i = 0;
  const char32_t cp = NextCodePoint(key, i);
  // Refuses more than one code point, control characters and the space, which must be spelled
  // "Space". A lone "+" does not get this far, since Parse takes it as the key itself.
  if (i != key.size() || cp <= 0x20 || cp == 0x7F || cp == '+') return {};
  if (cp >= 'a' && cp <= 'z') return std::string(1, static_cast<char>(cp - 'a' + 'A'));
  return std::string(key);
}

struct TChord {
  bool shift = false, ctrl = false, alt = false;
  std::string key;
};

// Strips modifiers from the front until only the key is left. On false the chord may be partly
// filled, so callers must discard it.
bool Parse(std::string_view text, TChord& chord) {
  for (;;) {
    // "Ctrl++" has its first plus at 4; removing "Ctrl+" leaves "+", whose plus at 0 ends the
    // loop. "Ctrl+" leaves an empty text, which yields no key and fails.
    const std::size_t plus = text.find('+');
    // The last part is the key, also when it is "+" itself ("Ctrl++").
    if (plus == std::string_view::npos || plus == 0) break;
    const std::string_view mod = text.substr(0, plus);
    if (EqualNoCase(mod, "Shift")) chord.shift = true;
    else if (EqualNoCase(mod, "Ctrl") || EqualNoCase(mod, "Control")) chord.ctrl = true;
    else if (EqualNoCase(mod, "Alt")) chord.alt = true;
    else return false;
    text.remove_prefix(plus + 1);
  }
  chord.key = text == "+" ? "+" : CanonicalKey(text);
  return !chord.key.empty();
}

// The shortcut text as an INI key: "=" cannot stand in a key.
std::string FileKey(const std::string& text) {
  // "Ctrl+=" becomes "Ctrl+Equal"; on reading, the "Equal" spelling in kKeyNames leads back to
  // "=".
  if (text.size() >= 1 && text.back() == '=') return text.substr(0, text.size() - 1) + "Equal";
  return text;
}

}  // namespace

std::string CanonicalShortcutText(std::string_view text) {
  TChord c;
  if (!Parse(text, c)) return {};
  return std::string(c.shift ? "Shift+" : "") + (c.ctrl ? "Ctrl+" : "") + (c.alt ? "Alt+" : "") + c.key;
}

// Qt's order puts Shift last, so "Shift+Ctrl+PgDn" becomes "Ctrl+Shift+PgDown".
std::string PortableFromShortcutText(std::string_view canonical) {
  TChord c;
  if (!Parse(canonical, c)) return {};
  std::string key = c.key;
  for (const TKeyName& k : kKeyNames) {
    if (key == k.canonical) key = k.portable;
  }
  return std::string(c.ctrl ? "Ctrl+" : "") + (c.alt ? "Alt+" : "") + (c.shift ? "Shift+" : "") + key;
}

// The same parser serves both directions, as it takes modifiers in any order and kKeyNames lists
// Qt's names.
std::string ShortcutTextFromPortable(std::string_view portable) { return CanonicalShortcutText(portable); }

std::string ShortcutIdent(std::string_view text) {
  std::string out = "key";
  for (char c : text) {
    // Works on bytes: a character of three UTF-8 bytes becomes three underscores.
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    out += alnum ? c : '_';
  }
  return out;
}

std::vector<std::string> KeysOf(const TKeyboardSettings& s, std::string_view command) {
  std::vector<std::string> keys;
  for (const auto& [c, k] : s.own) {
    if (c == command && !k.empty()) keys.push_back(k);
  }
  for (const auto& [k, c] : s.extra) {
    if (c == command) keys.push_back(k);
  }
  return keys;
}

std::string CommandOfKey(const TKeyboardSettings& s, std::string_view key) {
  // Commands without a key store "", so an empty key would otherwise match the first of them.
  if (key.empty()) return {};
  for (const auto& [c, k] : s.own) {
    if (k == key) return c;
  }
  for (const auto& [k, c] : s.extra) {
    if (k == key) return c;
  }
  return {};
}

// Also false for a text that is no key and for a command absent from the own list. The key is
// stored in canonical form, which the exact comparisons elsewhere rely on.
bool AssignKey(TKeyboardSettings& s, std::string_view command, std::string_view key) {
  const std::string canonical = CanonicalShortcutText(key);
  if (canonical.empty() || !CommandOfKey(s, canonical).empty()) return false;
  for (auto& [c, k] : s.own) {
    if (c != command) continue;
    if (k.empty()) k = canonical;
    else s.extra.emplace_back(canonical, c);
    return true;
  }
  return false;
}

// The key is compared as given, so it must already be canonical.
bool RemoveKey(TKeyboardSettings& s, std::string_view command, std::string_view key) {
  for (auto it = s.extra.begin(); it != s.extra.end(); ++it) {
    if (it->first == key && it->second == command) {
      s.extra.erase(it);
      return true;
    }
  }
  for (auto& [c, k] : s.own) {
    if (c != command || k != key) continue;
    k.clear();
    // The next key of the command takes the place of its own.
    for (auto it = s.extra.begin(); it != s.extra.end(); ++it) {
      if (it->second == command) {
        // Copied before the erase, which destroys the pair. With own key F2 and additional keys F3
        // and F4, removing F2 leaves F3 as own and F4 as additional.
        k = it->first;
        s.extra.erase(it);
        break;
      }
    }
    return true;
  }
  return false;
}

std::vector<std::string> DefinedKeyList(const TKeyboardSettings& s) {
  std::vector<std::string> lines;
  for (const auto& [c, k] : s.own) {
    if (!k.empty()) lines.push_back(k + "=M_" + c);
  }
  for (const auto& [k, c] : s.extra) lines.push_back(k + "=M_" + c);
  std::sort(lines.begin(), lines.end());
  return lines;
}

TKeyboardSettings BuiltInKeyboardSettings() {
  TKeyboardSettings s;
  for (const TCommandSpec& c : CommandTable()) s.own.emplace_back(c.name, CanonicalShortcutText(c.key));
  return s;
}

TKeyboardFileResult ReadKeyboardFile(const std::string& path) {
  TKeyboardFileResult r;
  r.settings = BuiltInKeyboardSettings();
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return r;
  bool tooLarge = false;
  // Anything but a regular file is left unread and counts as damaged below.
  const std::string text = S_ISREG(st.st_mode) ? ReadOwnFile(path, kKeyboardFileLimit, tooLarge) : std::string();
  const TProfileText ini(text);
  const std::vector<std::string> own = ini.Keys("DEFAULT"), extra = ini.Keys("DYNAMIC");
  // Decided before any entry is applied, so a damaged file leaves the built-in keys whole.
  const bool damaged = !S_ISREG(st.st_mode) || tooLarge || !IsValidUtf8(text) ||
                       text.find('\0') != std::string::npos || own.size() + extra.size() > kKeyboardEntryLimit;
  if (damaged) {
    r.state = TKeyboardFileState::SetAside;
    // Only a regular file is moved away; for a folder, say, the state is still SetAside but
    // setAsidePath stays empty.
    if (S_ISREG(st.st_mode)) r.setAsidePath = SetAsideDamagedFile(path);
    return r;
  }
  r.state = TKeyboardFileState::Read;
  for (const std::string& k : own) {
    if (k.size() <= 2 || k.compare(0, 2, "M_") != 0) continue;
    for (auto& [command, key] : r.settings.own) {
      // An empty value takes the built-in key away, whereas a command the file does not mention
      // keeps it.
      if (command == std::string_view(k).substr(2)) key = CanonicalShortcutText(ini.Read("DEFAULT", k).value_or(""));
    }
  }
  for (const std::string& k : extra) {
    const std::string value = ini.Read("DYNAMIC", k).value_or("");
    const std::string key = CanonicalShortcutText(k);
    if (key.empty() || value.size() <= 2 || value.compare(0, 2, "M_") != 0) continue;
    const std::string command = value.substr(2);
    if (!FindCommand(command)) continue;  // a command of another version
    r.settings.extra.emplace_back(key, command);
  }
  // One key, one command: Qt runs neither of two that share it.
  std::set<std::string> taken;
  // Runs over the merged list, so a built-in key kept by a command the file leaves out can also
  // win or lose a clash.
  for (auto& [command, key] : r.settings.own) {
    if (key.empty() || taken.insert(key).second) continue;
    r.clashes.emplace_back(key, command);
    key.clear();
  }
  // The set already holds the own keys, so they win over additional ones. A key repeated for the
  // same command is dropped and reported as well.
  std::erase_if(r.settings.extra, [&](const std::pair<std::string, std::string>& e) {
    if (taken.insert(e.first).second) return false;
    r.clashes.emplace_back(e.first, e.second);
    return true;
  });
  return r;
}

std::string KeyboardFileText(const TKeyboardSettings& settings) {
  std::string out = "[DEFAULT]\n";
  // Keyless commands are written too, as "M_<command>=", or the next read would give them their
  // built-in key again.
  for (const auto& [command, key] : settings.own) out += "M_" + command + "=" + key + "\n";
  out += "\n[DYNAMIC]\n";
  for (const auto& [key, command] : settings.extra) {
    // A line starting so would read as a section or a comment.
    if (key.empty() || key[0] == '[' || key[0] == ';') continue;
    // Only a bare "[" or ";" was skipped above: "Ctrl+[" starts with "C" and is written.
    out += FileKey(key) + "=M_" + command + "\n";
  }
  return out;
}

void WriteKeyboardFile(const std::string& path, const TKeyboardSettings& settings) {
  WriteWholeFile(path, KeyboardFileText(settings));
}

}  // namespace lumora
