// Shortcut texts and the keyboard file: every command's own key and the
// additional keys, stored per user and shared by the running copies.
//
// A shortcut text has one canonical form: the modifiers in the order "Shift+",
// "Ctrl+", "Alt+", then the key: a letter (upper case) or digit as itself,
// F1..F24, or one of BkSp Tab Esc Enter Space PgUp PgDn End Home Left Up Right
// Down Ins Del; any other key by its own character.
//
// The file is INI text, section "DEFAULT" (M_<command>=<shortcut text>, empty
// for no key) and "DYNAMIC" (<shortcut text>=M_<command>). A key text used as
// an INI key must not hold "=": the "=" key is spelled "Equal" there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumora {

// The canonical text of any spelling (modifiers in any order and case, Qt's
// key names), or "" when it is no key combination.
std::string CanonicalShortcutText(std::string_view text);
// Qt's portable text ("Ctrl+Shift+PgDown") from a canonical text, and back.
std::string PortableFromShortcutText(std::string_view canonical);
std::string ShortcutTextFromPortable(std::string_view portable);
// "key" + the text with every character but ASCII letters and digits made "_":
// Shift+Ctrl+N gives keyShift_Ctrl_N.
std::string ShortcutIdent(std::string_view text);

struct TKeyboardSettings {
  // Every command's own key in table order; "" for none.
  std::vector<std::pair<std::string, std::string>> own;    // command, key
  std::vector<std::pair<std::string, std::string>> extra;  // key, command (additional keys)
  bool operator==(const TKeyboardSettings&) const = default;
};

// The dialog's rules on a working list.
// Every key of a command: its own first, then its additional keys in order.
std::vector<std::string> KeysOf(const TKeyboardSettings& s, std::string_view command);
// The command a key is assigned to, or "".
std::string CommandOfKey(const TKeyboardSettings& s, std::string_view key);
// A key already assigned is refused (false). Otherwise it becomes the
// command's own key when it has none, else an additional key.
bool AssignKey(TKeyboardSettings& s, std::string_view command, std::string_view key);
// Removes one key of the command. Removing its own key while it has additional
// keys makes the first additional key its own. False when the command does not
// carry that key.
bool RemoveKey(TKeyboardSettings& s, std::string_view command, std::string_view key);
// "key=M_command" for every assigned key, sorted.
std::vector<std::string> DefinedKeyList(const TKeyboardSettings& s);

// The keys of the command table as built.
TKeyboardSettings BuiltInKeyboardSettings();

enum class TKeyboardFileState { Missing, Read, SetAside };

struct TKeyboardFileResult {
  TKeyboardFileState state = TKeyboardFileState::Missing;
  TKeyboardSettings settings;  // the built-in keys unless the file was read
  std::string setAsidePath;    // where a damaged file now lies
  // Keys the file gave a second command (key, command), dropped from it.
  std::vector<std::pair<std::string, std::string>> clashes;
};

// Limits of a file we accept: anything beyond is not ours or is damaged.
inline constexpr std::uint64_t kKeyboardFileLimit = 256 * 1024;
inline constexpr std::size_t kKeyboardEntryLimit = 2000;

// Reads the file over the built-in keys. Commands the table does not know are
// ignored, as are texts that are no key. A key that a hand-edited or old file
// gives to two commands stays with the first (own keys in table order, then
// additional keys in file order) and is dropped from the others (clashes). A file that is too large, not UTF-8
// text, holds NUL bytes or too many entries is renamed (path + ".damaged",
// numbered when that exists) and the built-in keys are returned.
TKeyboardFileResult ReadKeyboardFile(const std::string& path);
// The whole file text.
std::string KeyboardFileText(const TKeyboardSettings& settings);
// Written whole through the safe writer. Throws TFileError.
void WriteKeyboardFile(const std::string& path, const TKeyboardSettings& settings);

}  // namespace lumora
