/*
 * Checks the files and settings that tie Lumora into a Linux desktop: desktop entries, "send to"
 * scripts and menus, the desktop shortcut and the default handler for plain text. The first tests
 * compare generated text directly. The later ones use fixtures that place every XDG folder below a
 * temporary directory, so the real home is not touched. For the association, AssociationTest
 * replaces xdg-mime by a runner that keeps the default in a mimeapps.list, and memory_ carries the
 * previous handler from Associate to Restore.
 */
#include "core/settings/desktopintegration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "core/shell/profilefile.h"
#include "tempdir.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// Gives an empty string for a missing file as well as for an empty one. Callers that care have to
// rule that out, as the ASSERT on the installed entry does.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Two layers of escaping are applied in a fixed order. Quoting first puts a backslash before a
// quote, backtick, dollar or backslash, then the string escape doubles every backslash: /a"b
// becomes /a\"b and then /a\\"b. A percent sign is doubled because a single one starts a field
// code, but it does not call for quotes by itself. A line feed is written as \n by the string
// escape alone, hence one backslash.
TEST(DesktopIntegration, ExecArgumentsAreQuotedThenStringEscaped) {
  const struct {
    const char* argument;
    const char* written;
  } cases[] = {
      // Quoted only when a reserved character asks for it.
      {"/usr/bin/lumora", "/usr/bin/lumora"},
      {"/home/太郎/lumora", "/home/太郎/lumora"},
      {"/opt/My Apps/lumora", R"("/opt/My Apps/lumora")"},
      {"/a;b", R"("/a;b")"},
      {R"(/a"b)", R"("/a\\"b")"},
      {"/a$HOME", R"("/a\\$HOME")"},
      {"/a`id`", R"("/a\\`id\\`")"},
      {R"(/a\b)", R"("/a\\\\b")"},  // four: the string escape, then the quoting rule
      {"/100%/lumora", "/100%%/lumora"},
      {"/100% sure", R"("/100%% sure")"},
      {"/a\nb", R"("/a\nb")"},
  };
  for (const auto& c : cases) EXPECT_EQ(DesktopExecArgument(c.argument), c.written) << c.argument;
  // A plain string value gets the string escape only: no quotes, the leading blank as \s so that
  // it is not trimmed, and the backslash doubled.
  EXPECT_EQ(DesktopStringValue(R"( lead\tail)"), R"(\slead\\tail)");
  // Inside single quotes the shell knows no escape, so the quote is closed, an escaped quote is
  // written and a new quote is opened.
  EXPECT_EQ(ShellQuote("/it's here"), R"('/it'\''s here')");
}

TEST(DesktopIntegration, EntriesOpenOneFileWithTheQuotedProgram) {
  const std::string app = ApplicationEntryText("/opt/My Apps/lumora");
  // The line feeds on both sides make each search match a whole line. %f must stand outside the
  // quotes, or it would not be replaced by the file name.
  EXPECT_NE(app.find("\nExec=\"/opt/My Apps/lumora\" %f\n"), std::string::npos) << app;
  EXPECT_NE(app.find("\nMimeType=text/plain;\n"), std::string::npos);
  EXPECT_NE(app.find("\nNoDisplay=true\n"), std::string::npos);
  const std::string shortcut = ShortcutEntryText("/opt/lumora", "/home/u");
  EXPECT_NE(shortcut.find("\nPath=/home/u\n"), std::string::npos);
  EXPECT_NE(shortcut.find(std::string("\nComment=") + kShortcutDescription + "\n"), std::string::npos);
  // The application entry is hidden from menus because it exists for the association; the shortcut
  // is there to be seen and must not carry that key.
  EXPECT_EQ(shortcut.find("NoDisplay"), std::string::npos);
  EXPECT_NE(ServiceMenuText("/opt/lumora").find("\nExec=/opt/lumora %f\n"), std::string::npos);
}

// The association prefers the installed desktop file and the entries written
// here stand in for it: both must name the same program, types and icon.
TEST(DesktopIntegration, TheInstalledEntryAgreesWithTheWrittenOnes) {
  const std::string data = std::string(LUMORA_SOURCE_DIR) + "/data/";
  const std::string installed = Slurp(data + "desktop/" + kInstalledDesktopId);
  ASSERT_FALSE(installed.empty()) << "no data/desktop/" << kInstalledDesktopId;
  EXPECT_NE(installed.find(std::string("\nName[ja]=") + kLumoraDisplayName + "\n"), std::string::npos);
  EXPECT_NE(installed.find(std::string("\nMimeType=") + kTextMimeType + ";\n"), std::string::npos);
  const std::string icon = std::string("\nIcon=") + kLumoraIconName + "\n";
  EXPECT_NE(installed.find(icon), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(data + "icons/" + kLumoraIconName + ".svg"));
  // All three generated texts must use the icon name that the installed entry and the shipped SVG
  // file use.
  for (const std::string& written :
       {ApplicationEntryText("/opt/lumora"), ShortcutEntryText("/opt/lumora", "/home/u"), ServiceMenuText("/opt/lumora")}) {
    EXPECT_NE(written.find(icon), std::string::npos) << written;
  }
}

TEST(DesktopIntegration, DefaultsLoseOnlyTheGivenApplication) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"[Default Applications]\ntext/plain=lumora-user.desktop\ntext/html=firefox.desktop\n",
       "[Default Applications]\ntext/html=firefox.desktop\n"},
      {"[Default Applications]\ntext/plain=lumora-user.desktop;gedit.desktop;\n",
       "[Default Applications]\ntext/plain=gedit.desktop;\n"},
      // Other sections, other types and other programs are left as they are.
      {"[Added Associations]\ntext/plain=lumora-user.desktop;\n[Default Applications]\ntext/plain = gedit.desktop\n",
       "[Added Associations]\ntext/plain=lumora-user.desktop;\n[Default Applications]\ntext/plain = gedit.desktop\n"},
      {"[Default Applications]\ntext/plain2=lumora-user.desktop", "[Default Applications]\ntext/plain2=lumora-user.desktop"},
      {"", ""},
  };
  for (const auto& c : cases) {
    // A line goes entirely when its last handler is removed, while a list keeps its other handlers
    // and its final semicolon. text/plain2 shows that the whole key is compared and not its
    // beginning, and that no line feed is added at the end of the text.
    EXPECT_EQ(WithoutDefaultApplication(c.text, "text/plain", "lumora-user.desktop"), c.expected) << c.text;
  }
}

class DesktopFilesTest : public testing_support::TempDirTest {
 protected:
  // Every folder lies below the test's own temporary directory. The relative parts copy the usual
  // XDG layout, so tests can spell out the paths they expect.
  TXdgFolders Folders() const {
    TXdgFolders f;
    f.home = Path("home");
    f.dataHome = Path("home/.local/share");
    f.configHome = Path("home/.config");
    f.dataDirs = {Path("usr/share")};
    return f;
  }
};

// The desktop's own checker reads every quoting and escaping rule strictly.
TEST_F(DesktopFilesTest, EntriesPassTheDesktopFileValidator) {
  // The validator is an optional tool, so its absence skips the test and does not fail it.
  if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0) GTEST_SKIP() << "no desktop-file-validate";
  const char* programs[] = {"/usr/bin/lumora", "/opt/My Apps $HOME/lumora", "/opt/a\"b`c\\d/lumora",
                            "/opt/100%/lumora", "/opt/it's;(x)/lumora", "/opt/太郎 の/lumora"};
  int n = 0;
  for (const char* program : programs) {
    for (const std::string& text : {ApplicationEntryText(program), ShortcutEntryText(program, "/home/a b")}) {
      // The running number gives each entry its own file, so a failing one is not overwritten by
      // the next.
      const std::string file = Write("entry" + std::to_string(n++) + ".desktop", text);
      EXPECT_EQ(std::system(("desktop-file-validate '" + file + "'").c_str()), 0) << text;
    }
  }
}

TEST_F(DesktopFilesTest, TheScriptHandsEveryNameOverUntouched) {
  // A recorder in a folder with a blank and a quote: one file per start.
  const std::string bin = Path("my 'bin'");
  fs::create_directories(bin);
  const std::string recorder = bin + "/lumora";
  // The recorder stores its first argument in a file named after its process id, so that starts
  // running side by side do not overwrite each other. printf '%s' adds no line feed, which lets
  // the contents be compared exactly.
  std::ofstream(recorder) << "#!/bin/sh\nprintf '%s' \"$1\" > \"$LOG_DIR/$$\"\n";
  fs::permissions(recorder, fs::perms::owner_all);
  const std::string script = Path("scripts/ルモラエディタ");
  WriteExecutableFile(script, FileManagerScriptText(recorder));
  EXPECT_TRUE(fs::status(script).permissions() != fs::perms::none &&
              (fs::status(script).permissions() & fs::perms::owner_exec) != fs::perms::none);

  const std::string work = Path("work");
  const std::string log = Path("log");
  fs::create_directories(work);
  fs::create_directories(log);
  // Single quotes stop this outer shell from expanding the names. If $(touch pwned) or * is
  // expanded after all, the script under test did it.
  const std::string command = "cd '" + work + "' && LOG_DIR='" + log + "' '" + script +
                              "' 'a b.txt' '$(touch pwned)' '-reverse' '*' '/abs/ok.txt'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::multiset<std::string> seen;
  // The script may return before the programs it started have written their files, so the folder
  // is read again every 50 ms, for about five seconds at most. The set is cleared each round to
  // avoid counting a file twice.
  for (int i = 0; i < 100 && seen.size() < 5; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    seen.clear();
    for (const auto& e : fs::directory_iterator(log)) seen.insert(Slurp(e.path().string()));
  }
  // Relative names arrive with the working folder in front, so -reverse cannot be taken for an
  // option. The absolute name stays as it is. A multiset would also reveal a name handed over
  // twice.
  const std::multiset<std::string> expected{work + "/a b.txt", work + "/$(touch pwned)", work + "/-reverse",
                                            work + "/*", "/abs/ok.txt"};
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(fs::exists(work + "/pwned"));
}

TEST_F(DesktopFilesTest, SendToTargetsFollowTheInstalledFileManagers) {
  const auto only = [](std::set<std::string> names) {
    return [names](const std::string& n) { return names.count(n) > 0; };
  };
  EXPECT_TRUE(SendToTargets(Folders(), only({})).empty());
  // With no file manager to write for, the call reports failure with its own message instead of an
  // empty success.
  const TOutcome none = WriteSendToTargets({}, "/opt/lumora");
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.message, kNoSendToMessage);

  const auto targets = SendToTargets(Folders(), only({"nautilus", "dolphin"}));
  ASSERT_EQ(targets.size(), 2u);
  const TOutcome done = WriteSendToTargets(targets, "/opt/lumora");
  EXPECT_TRUE(done.ok);
  EXPECT_NE(done.message.find("［スクリプト］か［送る］"), std::string::npos) << done.message;
  const std::string script = Path("home/.local/share/nautilus/scripts/ルモラエディタ");
  const std::string menu = Path("home/.local/share/kio/servicemenus/lumora-sendto.desktop");
  EXPECT_EQ(Slurp(script), FileManagerScriptText("/opt/lumora"));
  EXPECT_EQ(Slurp(menu), ServiceMenuText("/opt/lumora"));
  // The service menu needs the execute bit as well as the script, although it is a desktop file.
  for (const std::string& p : {script, menu}) EXPECT_EQ(::access(p.c_str(), X_OK), 0) << p;
  // Folders made on the way are private.
  EXPECT_EQ(fs::status(Path("home/.local/share/nautilus")).permissions(), fs::perms::owner_all);
}

TEST_F(DesktopFilesTest, TheShortcutReplacesAnOlderOneAndNeedsAFolder) {
  const std::string desktop = Path("home/Desktop");
  // The desktop folder is not created on demand: a missing one is an error. This must run before
  // create_directories below.
  EXPECT_FALSE(WriteDesktopShortcut(desktop, "/opt/lumora", Path("home")).ok);
  fs::create_directories(desktop);
  const std::string file = desktop + "/ルモラエディタ.desktop";
  // An older file under the same name must be replaced completely, contents and permissions: this
  // one is written without the execute bit.
  std::ofstream(file) << "old";
  const TOutcome made = WriteDesktopShortcut(desktop, "/opt/lumora", Path("home"));
  EXPECT_TRUE(made.ok);
  EXPECT_EQ(made.message, kShortcutMessage);
  EXPECT_EQ(Slurp(file), ShortcutEntryText("/opt/lumora", Path("home")));
  EXPECT_EQ(::access(file.c_str(), X_OK), 0);
}

// xdg-mime as its generic backend behaves: the default lives in mimeapps.list.
class AssociationTest : public DesktopFilesTest {
 protected:
  // The base class runs first because Path needs its temporary directory. The memory file gets its
  // path here, before any test can read or write it.
  void SetUp() override {
    DesktopFilesTest::SetUp();
    memory_.setPath(Path("cfg/associations.ini"));
    fs::create_directories(Path("cfg"));
  }
  std::string MimeApps() const { return Path("home/.config/mimeapps.list"); }
  // Opening the stream truncates the file, so the whole list is replaced and entries for other
  // types are lost. Tests that need such entries write the list themselves.
  void SetDefault(const std::string& id) {
    fs::create_directories(Path("home/.config"));
    std::ofstream(MimeApps()) << "[Default Applications]\ntext/plain=" << id << "\n";
  }
  std::string Default() const {
    const std::string text = Slurp(MimeApps());
    const std::size_t at = text.find("text/plain=");
    if (at == std::string::npos) return {};
    // 11 is the length of "text/plain=". The value ends at the first semicolon or line feed, so
    // only the first handler of a list is returned.
    const std::size_t start = at + 11;
    return text.substr(start, text.find_first_of(";\n", start) - start);
  }
  // The returned function holds this and reads the flags at each call, so a test can change
  // installed_ or failDefault_ between two operations. It must not outlive the fixture.
  TRunner Runner() {
    return [this](const std::vector<std::string>& argv) {
      calls_.push_back(argv);
      TRunResult r;
      r.started = installed_;
      // Started stays false here, which is how a missing xdg-mime differs from one that ran and
      // failed.
      if (!installed_) return r;
      r.exitCode = 0;
      if (argv.size() == 4 && argv[1] == "query") {
        // With no default named, xdg-mime answers with any desktop file that
        // handles the type.
        const std::string named = Default();
        r.out = (named.empty() ? fallback_ : named) + "\n";
      } else if (argv.size() == 4 && argv[1] == "default") {
        if (failDefault_) {
          r.exitCode = 4;
          r.err = "xdg-mime: no permission\n";
        } else if (!ignoreDefault_) {
          // argv is "xdg-mime default <id> <type>", so index 2 is the desktop file to be made the
          // default.
          SetDefault(argv[2]);
        }
      }
      return r;
    };
  }
  TOutcome Associate() { return AssociateText(Folders(), "/opt/My Apps/lumora", memory_, Runner()); }
  TOutcome Restore() { return RestoreTextHandler(Folders(), memory_, Runner()); }

  TProfileFile memory_;
  std::vector<std::vector<std::string>> calls_;
  // installed_ false means xdg-mime cannot be started, failDefault_ makes setting a default exit
  // with 4, and ignoreDefault_ makes it exit with 0 without changing the list.
  bool installed_ = true, failDefault_ = false, ignoreDefault_ = false;
  // The answer to a query while the list names no handler.
  std::string fallback_;
};

TEST_F(AssociationTest, AssociatingRemembersThePreviousHandlerAndUndoingRestoresIt) {
  SetDefault("org.gnome.TextEditor.desktop");
  const TOutcome made = Associate();
  EXPECT_TRUE(made.ok) << made.message;
  EXPECT_EQ(made.message, kAssociatedMessage);
  EXPECT_EQ(Default(), kUserDesktopId);
  EXPECT_EQ(Slurp(Path("home/.local/share/applications/lumora-user.desktop")),
            ApplicationEntryText("/opt/My Apps/lumora"));
  // The first query learns the previous handler before it is replaced; the second confirms that
  // the change took effect, since an exit code of 0 does not prove it.
  const std::vector<std::vector<std::string>> expected{{"xdg-mime", "query", "default", "text/plain"},
                                                       {"xdg-mime", "default", kUserDesktopId, "text/plain"},
                                                       {"xdg-mime", "query", "default", "text/plain"}};
  EXPECT_EQ(calls_, expected);
  // A second time does not remember Lumora itself as the way back.
  EXPECT_TRUE(Associate().ok);
  EXPECT_EQ(memory_.Read(kMemorySection, kMemoryKey), "org.gnome.TextEditor.desktop");

  const TOutcome undone = Restore();
  EXPECT_TRUE(undone.ok) << undone.message;
  // The prefix ends before the handler's name, so the closing bracket has to be added here.
  EXPECT_EQ(undone.message, std::string(kRestoredMessagePrefix) + "org.gnome.TextEditor.desktop]");
  EXPECT_EQ(Default(), "org.gnome.TextEditor.desktop");
  EXPECT_FALSE(memory_.Read(kMemorySection, kMemoryKey).has_value());
  // Nothing of Lumora's is left to undo.
  EXPECT_EQ(Restore().message, kNotAssociatedMessage);
}

TEST_F(AssociationTest, WithoutAPreviousHandlerUndoingTakesLumorasEntryOut) {
  fs::create_directories(Path("home/.config"));
  std::ofstream(MimeApps()) << "[Default Applications]\ntext/html=firefox.desktop\n";
  ASSERT_TRUE(Associate().ok);
  // An empty value records that there was no handler before. That differs from a missing key,
  // which means that nothing is remembered.
  EXPECT_EQ(memory_.Read(kMemorySection, kMemoryKey), "");
  // The runner's SetDefault has dropped the text/html line, so the list is written again as it
  // would look with both entries. Undoing must take out the Lumora line and leave the other.
  std::ofstream(MimeApps()) << "[Default Applications]\ntext/html=firefox.desktop\ntext/plain=lumora-user.desktop;\n";
  const TOutcome undone = Restore();
  EXPECT_TRUE(undone.ok) << undone.message;
  EXPECT_EQ(undone.message, kUnassociatedMessage);
  EXPECT_EQ(Slurp(MimeApps()), "[Default Applications]\ntext/html=firefox.desktop\n");
}

TEST_F(AssociationTest, LumoraOnlyThroughXdgMimesFallbackCountsAsUndone) {
  // The only desktop file that handles text/plain is Lumora's own.
  fallback_ = kUserDesktopId;
  ASSERT_TRUE(Associate().ok);
  // The query already answered with Lumora, so there is no other handler to remember. The default
  // is written all the same, as the next check shows.
  EXPECT_FALSE(memory_.Read(kMemorySection, kMemoryKey).has_value());
  EXPECT_TRUE(LumoraIsNamedDefault(Folders()));
  const TOutcome undone = Restore();
  EXPECT_TRUE(undone.ok) << undone.message;
  EXPECT_EQ(undone.message, kUnassociatedMessage);
  EXPECT_EQ(Slurp(MimeApps()).find("lumora"), std::string::npos);
  EXPECT_FALSE(LumoraIsNamedDefault(Folders()));
  // Nothing is left to undo, though xdg-mime still names Lumora.
  EXPECT_EQ(Restore().message, kNotAssociatedMessage);

  // Named by a list the user cannot change (the system's defaults): still
  // associated, and said so.
  fs::create_directories(Path("usr/share/applications"));
  // Lumora stands second in this list, behind gedit, and still counts as named. Undoing cannot
  // edit this file, so it has to report failure.
  std::ofstream(Path("usr/share/applications/defaults.list"))
      << "[Default Applications]\ntext/html=firefox.desktop\ntext/plain=gedit.desktop;lumora.desktop\n";
  fallback_ = kInstalledDesktopId;
  EXPECT_TRUE(LumoraIsNamedDefault(Folders()));
  const TOutcome stuck = Restore();
  EXPECT_FALSE(stuck.ok);
  EXPECT_NE(stuck.message.find("のままです"), std::string::npos) << stuck.message;
}

TEST_F(AssociationTest, AnInstalledApplicationFileIsUsedAsItIs) {
  fs::create_directories(Path("usr/share/applications"));
  // A bare header is enough, because what matters here is that the file exists in a data folder.
  // Its id is then made the default and no user entry is written.
  std::ofstream(Path("usr/share/applications/lumora.desktop")) << "[Desktop Entry]\n";
  ASSERT_TRUE(Associate().ok);
  EXPECT_EQ(Default(), kInstalledDesktopId);
  EXPECT_FALSE(fs::exists(Path("home/.local/share/applications/lumora-user.desktop")));
}

TEST_F(AssociationTest, FailuresAreReportedAndNeverCalledSuccess) {
  SetDefault("gedit.desktop");
  installed_ = false;
  EXPECT_EQ(Associate().message, kXdgMimeMissingMessage);
  installed_ = true;
  failDefault_ = true;
  TOutcome failed = Associate();
  EXPECT_FALSE(failed.ok);
  // The tool's error output follows the message on a line of its own, without its trailing line
  // feed.
  EXPECT_EQ(failed.message, std::string(kAssociateFailedMessage) + "\nxdg-mime: no permission");
  failDefault_ = false;
  ignoreDefault_ = true;  // exits 0 and changes nothing
  failed = Associate();
  EXPECT_FALSE(failed.ok);
  // The query after the change still gives the old handler. That turns the exit code 0 into a
  // failure, and the message names the handler still in force.
  EXPECT_NE(failed.message.find("[gedit.desktop]"), std::string::npos) << failed.message;
  EXPECT_EQ(Default(), "gedit.desktop");
}

}  // namespace
}  // namespace lumora
