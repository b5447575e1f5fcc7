/*
 * Checks keyboard settings at three levels: the text of one shortcut, the working list changed by
 * assigning and removing keys, and the file the list is stored in. The settings hold `own`, with
 * one key or an empty text for a command, and `extra`, with additional keys. A key may stand only
 * once across both. Commands are bare names in memory and carry an M_ prefix in the file. Reading
 * returns settings even when the file is missing or damaged, and a state tells which case it was.
 */
#include "core/shell/keyboardfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "tempdir.h"

namespace lumora {
namespace {

TEST(ShortcutText, OneCanonicalForm) {
  // The canonical form orders modifiers Shift, Ctrl, Alt; the portable form orders them Ctrl, Alt,
  // Shift. So "ctrl+shift+n" becomes "Shift+Ctrl+N", which turns into "Ctrl+Shift+N" and back.
  // Text that is no shortcut gives an empty string.
  const struct {
    const char* in;
    const char* canonical;
    const char* portable;
  } cases[] = {
      {"Ctrl+N", "Ctrl+N", "Ctrl+N"},
      {"ctrl+shift+n", "Shift+Ctrl+N", "Ctrl+Shift+N"},
      {"Shift+Ctrl+N", "Shift+Ctrl+N", "Ctrl+Shift+N"},
      {"Alt+Ctrl+Shift+F3", "Shift+Ctrl+Alt+F3", "Ctrl+Alt+Shift+F3"},
      {"Ctrl+Shift+Tab", "Shift+Ctrl+Tab", "Ctrl+Shift+Tab"},
      {"Ctrl+PgDown", "Ctrl+PgDn", "Ctrl+PgDown"},
      {"Ctrl+Backspace", "Ctrl+BkSp", "Ctrl+Backspace"},
      {"Shift+Return", "Shift+Enter", "Shift+Return"},
      {"Ctrl+Delete", "Ctrl+Del", "Ctrl+Del"},
      {"Escape", "Esc", "Esc"},
      {"Ctrl+=", "Ctrl+=", "Ctrl+="},
      {"Ctrl+Equal", "Ctrl+=", "Ctrl+="},
      {"Ctrl++", "Ctrl++", "Ctrl++"},
      {"Ctrl+0", "Ctrl+0", "Ctrl+0"},
      {"F12", "F12", "F12"},
      {"", "", ""},
      {"Ctrl+", "", ""},
      {"Hyper+N", "", ""},
      {"Ctrl+F99", "", ""},
      {"Ctrl+NN", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CanonicalShortcutText(c.in), c.canonical) << c.in;
    // Starts from the expected canonical text, not from the result above, so a fault in one
    // conversion does not show up as a fault in the next.
    EXPECT_EQ(PortableFromShortcutText(c.canonical), c.portable) << c.in;
    EXPECT_EQ(ShortcutTextFromPortable(c.portable), c.canonical) << c.in;
  }
  EXPECT_EQ(ShortcutIdent("Shift+Ctrl+N"), "keyShift_Ctrl_N");
  // Plus and equals each become an underscore, hence two at the end.
  EXPECT_EQ(ShortcutIdent("Ctrl+="), "keyCtrl__");
}

TEST(KeyboardWorkingList, AssignAndRemoveFollowTheDialogsRules) {
  TKeyboardSettings s = BuiltInKeyboardSettings();
  // An additional key for FileOpen; the same key again is refused.
  EXPECT_TRUE(AssignKey(s, "FileOpen", "ctrl+shift+n"));
  // The own key comes first, then the additional one, which is kept in canonical form however it
  // was typed.
  EXPECT_EQ(KeysOf(s, "FileOpen"), (std::vector<std::string>{"Ctrl+O", "Shift+Ctrl+N"}));
  EXPECT_FALSE(AssignKey(s, "EditSave", "Shift+Ctrl+N"));
  // Ctrl+N stays FileNew's until removed there.
  EXPECT_FALSE(AssignKey(s, "FileClose", "Ctrl+N"));
  // A refused assignment leaves the key with its holder.
  EXPECT_EQ(CommandOfKey(s, "Ctrl+N"), "FileNew");
  EXPECT_TRUE(RemoveKey(s, "FileNew", "Ctrl+N"));
  EXPECT_TRUE(KeysOf(s, "FileNew").empty());
  EXPECT_TRUE(AssignKey(s, "FileClose", "Ctrl+N"));
  EXPECT_EQ(KeysOf(s, "FileClose"), (std::vector<std::string>{"Ctrl+N"}));  // it had none: its own
  // Removing the own key while an additional one exists promotes that one.
  EXPECT_TRUE(RemoveKey(s, "FileOpen", "Ctrl+O"));
  EXPECT_EQ(KeysOf(s, "FileOpen"), (std::vector<std::string>{"Shift+Ctrl+N"}));
  // Promotion moves the entry from extra to own. FileClose's Ctrl+N is an own key too, so nothing
  // is left here.
  EXPECT_TRUE(s.extra.empty());
  EXPECT_FALSE(RemoveKey(s, "FileOpen", "Ctrl+O"));  // no longer carried
  EXPECT_FALSE(AssignKey(s, "FileOpen", "nonsense"));
  const std::vector<std::string> defined = DefinedKeyList(s);
  EXPECT_TRUE(std::is_sorted(defined.begin(), defined.end()));
  EXPECT_NE(std::find(defined.begin(), defined.end(), "Shift+Ctrl+N=M_FileOpen"), defined.end());
  EXPECT_EQ(std::find(defined.begin(), defined.end(), "Ctrl+O=M_FileOpen"), defined.end());
}

class KeyboardFileTest : public testing_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    path_ = Path("14lumora.kbd");
  }
  std::string path_;
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before a test reads the file.
  void Put(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
  // "missing" tells a command that is not in the list from one that is there without a key.
  static std::string KeyOf(const TKeyboardSettings& s, const std::string& command) {
    for (const auto& [c, k] : s.own) {
      if (c == command) return k;
    }
    return "missing";
  }
};

TEST_F(KeyboardFileTest, MissingFileGivesTheBuiltInKeys) {
  const TKeyboardFileResult r = ReadKeyboardFile(path_);
  EXPECT_EQ(r.state, TKeyboardFileState::Missing);
  // Commands without a key have entries as well, as FileReopen shows, so adding a built-in command
  // changes this count.
  EXPECT_EQ(r.settings.own.size(), 211u);
  EXPECT_EQ(KeyOf(r.settings, "WndBeforeLumora"), "Shift+Ctrl+Tab");
  EXPECT_EQ(KeyOf(r.settings, "FileReopen"), "");
}

TEST_F(KeyboardFileTest, WrittenWholeAndReadBack) {
  TKeyboardSettings s = BuiltInKeyboardSettings();
  for (auto& [c, k] : s.own) {
    if (c == "FileNew") k = "";  // a command without a key
    if (c == "SizeLarger") k = "Shift+Ctrl+=";
  }
  // Here the key comes first and the command second, the reverse of own. Both are strings, so the
  // compiler will not notice a swap. Neither key may belong to another command, or reading would
  // drop it as a clash and the comparison below would fail.
  s.extra = {{"Shift+Ctrl+N", "FileOpen"}, {"Ctrl+=", "SizeSmaller"}};
  WriteKeyboardFile(path_, s);
  const std::string text = KeyboardFileText(s);
  EXPECT_NE(text.find("[DEFAULT]\nM_FileNew=\nM_FileOpen=Ctrl+O\n"), std::string::npos);
  EXPECT_NE(text.find("M_SizeLarger=Shift+Ctrl+=\n"), std::string::npos);
  // In this section the key stands left of the separator, so its own "=" is written as Equal. In
  // [DEFAULT] it stands on the right and stays "=".
  EXPECT_NE(text.find("[DYNAMIC]\nShift+Ctrl+N=M_FileOpen\nCtrl+Equal=M_SizeSmaller\n"), std::string::npos);
  const TKeyboardFileResult r = ReadKeyboardFile(path_);
  EXPECT_EQ(r.state, TKeyboardFileState::Read);
  EXPECT_EQ(r.settings, s);
}

TEST_F(KeyboardFileTest, AKeyGivenTwiceStaysWithTheFirstCommand) {
  // FileOpen keeps its built-in Ctrl+O; the file gives it to FileClose and,
  // as additional keys, Ctrl+K twice and Ctrl+S (EditSave's) once more.
  Put("[DEFAULT]\nM_FileClose=Ctrl+O\nM_FileNew=Ctrl+K\n"
      "[DYNAMIC]\nCtrl+K=M_FileOpen\nCtrl+S=M_FileOpen\nCtrl+J=M_FileOpen\n");
  const TKeyboardFileResult r = ReadKeyboardFile(path_);
  EXPECT_EQ(r.state, TKeyboardFileState::Read);
  EXPECT_EQ(KeyOf(r.settings, "FileOpen"), "Ctrl+O");
  EXPECT_EQ(KeyOf(r.settings, "FileClose"), "");
  EXPECT_EQ(KeyOf(r.settings, "FileNew"), "Ctrl+K");
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // Ctrl+K is already FileNew's and Ctrl+S EditSave's, so of the three additional keys only Ctrl+J
  // remains.
  EXPECT_EQ(r.settings.extra, (Pairs{{"Ctrl+J", "FileOpen"}}));
  // Each clash names the key and the command that lost it, own keys before additional ones.
  EXPECT_EQ(r.clashes, (Pairs{{"Ctrl+O", "FileClose"}, {"Ctrl+K", "FileOpen"}, {"Ctrl+S", "FileOpen"}}));
  // Every key has one command now.
  std::set<std::string> keys;
  // insert reports false for a key seen before. Empty texts are passed over, since several
  // commands may have no key.
  for (const auto& [c, k] : r.settings.own) EXPECT_TRUE(k.empty() || keys.insert(k).second) << k;
  for (const auto& [k, c] : r.settings.extra) EXPECT_TRUE(keys.insert(k).second) << k;
}

TEST_F(KeyboardFileTest, ForeignEntriesAreIgnored) {
  Put("[DEFAULT]\nM_FileNew=alt+shift+q\nM_Gone=Ctrl+Q\nM_FileOpen=nonsense\nFileClose=Ctrl+W\n"
      "[DYNAMIC]\nCtrl+K=M_Gone\nCtrl+J=FileOpen\nbad key=M_FileOpen\nShift+Alt+F9=M_EditSave\n");
  const TKeyboardFileResult r = ReadKeyboardFile(path_);
  EXPECT_EQ(r.state, TKeyboardFileState::Read);
  EXPECT_EQ(KeyOf(r.settings, "FileNew"), "Shift+Alt+Q");
  EXPECT_EQ(KeyOf(r.settings, "FileOpen"), "");       // a text that is no key: no key
  EXPECT_EQ(KeyOf(r.settings, "FileClose"), "");      // not an M_ entry: the built-in (none)
  EXPECT_EQ(KeyOf(r.settings, "EditSave"), "Ctrl+S");  // not in the file: the built-in
  // Of the four additional entries one survives: the others name an unknown command, lack the M_
  // prefix or have a key that cannot be read.
  EXPECT_EQ(r.settings.extra, (std::vector<std::pair<std::string, std::string>>{{"Shift+Alt+F9", "EditSave"}}));
}

TEST_F(KeyboardFileTest, ADamagedFileIsSetAsideNotDeleted) {
  // The explicit length carries the text past the NUL; without it the string would end there and
  // the file would look sound.
  const std::string nul("[DEFAULT]\nM_FileNew=Ctrl+N\0junk\n", 31);
  std::string many = "[DYNAMIC]\n";
  // The loop includes the limit itself, which makes one entry too many.
  for (std::size_t i = 0; i <= kKeyboardEntryLimit; ++i) many += "Ctrl+" + std::to_string(i) + "=M_FileNew\n";
  for (const std::string& text : {nul, std::string("[DEFAULT]\nM_FileNew=\xff\xfe\n"), many,
                                  std::string(kKeyboardFileLimit + 1, 'x')}) {
    Put(text);
    const TKeyboardFileResult r = ReadKeyboardFile(path_);
    EXPECT_EQ(r.state, TKeyboardFileState::SetAside);
    EXPECT_EQ(r.settings, BuiltInKeyboardSettings());
    struct stat st {};
    // The old name must be free again, while the bytes live on under setAsidePath with their size
    // unchanged.
    EXPECT_NE(::stat(path_.c_str(), &st), 0);
    ASSERT_EQ(::stat(r.setAsidePath.c_str(), &st), 0);
    EXPECT_EQ(static_cast<std::size_t>(st.st_size), text.size());
  }
  // Each damaged file keeps its own name.
  struct stat st {};
  // Four texts were set aside in turn, so the last has number 4.
  EXPECT_EQ(::stat((path_ + ".damaged4").c_str(), &st), 0);
}

}  // namespace
}  // namespace lumora
