/*
 * Sorts pieces of text into those to open at once, to open after a question, to refuse or to
 * ignore, and checks the outcome. The table test hands in a fake probe, so its results depend on
 * no real disk. The fixture test repeats the path cases with real files in a temporary folder and
 * no probe argument.
 */
#include "core/langtools/shelltarget.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "langtools_fixture.h"

namespace lumora {
namespace {

using testing_support::TempFolderTest;
using K = TShellTargetKind;

// A file system of three paths.
TPathFacts FakeProbe(const std::string& path) {
  if (path == "/home/u/notes.txt") return {true, false, false};
  // The folder and the tool share the third flag, yet one expects Confirm and the other Refuse, so
  // the second flag has to tell them apart.
  if (path == "/home/u/dir") return {true, true, true};
  if (path == "/usr/bin/tool") return {true, false, true};
  // These facts equal those of notes.txt, so the refusal of this path can only come from its name.
  if (path == "/home/u/app.desktop") return {true, false, false};
  return {};
}

TEST(ShellTarget, Classification) {
  struct Case {
    const char* text;
    K kind;
    const char* target;
  };
  // Characters outside ASCII and blanks are escaped as UTF-8 bytes, 日 becoming %E6%97%A5, while an
  // escape already there, such as %7E, is not escaped again.
  const Case cases[] = {
      {"", K::Nothing, ""},
      {" \r\n", K::Nothing, ""},
      {"http://example.com/a?b=c&d", K::Open, "http://example.com/a?b=c&d"},
      {" HTTPS://example.com/日本 x\r\n", K::Open, "HTTPS://example.com/%E6%97%A5%E6%9C%AC%20x"},
      {"https://example.com/%7Euser", K::Open, "https://example.com/%7Euser"},
      {"www.example.com", K::Open, "http://www.example.com"},
      {"mailto:someone@example.com", K::Open, "mailto:someone@example.com"},
      {"mailto:山田 <y@example.com>", K::Open, "mailto:%E5%B1%B1%E7%94%B0%20%3Cy@example.com%3E"},
      {"mailto:a@example.com?attach=/etc/passwd", K::Refuse, ""},
      {"mailto:a@example.com&subject=x", K::Refuse, ""},
      {"mailto:", K::Refuse, ""},
      {"http://a\nrm -rf", K::Refuse, ""},
      {"/home/u/notes.txt", K::Confirm, "/home/u/notes.txt"},
      {"file:///home/u/notes%2Etxt", K::Confirm, "/home/u/notes.txt"},
      {"/home/u/dir", K::Confirm, "/home/u/dir"},
      {"/usr/bin/tool", K::Refuse, ""},
      {"file:///usr/bin/tool", K::Refuse, ""},
      {"/home/u/app.desktop", K::Refuse, ""},
      {"/home/u/missing.txt", K::Nothing, ""},
      {"xterm", K::Nothing, ""},
      {"ftp://example.com/file", K::Confirm, "ftp://example.com/file"},
      {"smb://host/setup.EXE", K::Refuse, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TShellTarget t = ClassifyShellTarget(c.text, FakeProbe);
    EXPECT_EQ(t.kind, c.kind);
    // The empty target in the Refuse and Nothing rows is a filler and is not compared.
    if (c.kind == K::Open || c.kind == K::Confirm) {
      EXPECT_EQ(t.target, c.target);
    }
  }
}

class ShellTargetFiles : public TempFolderTest {};

TEST_F(ShellTargetFiles, RealFileSystem) {
  const std::string text = Write("a.txt", "x");
  const std::string script = Write("run.sh", "#!/bin/sh\n");
  ::chmod(script.c_str(), 0755);
  EXPECT_EQ(ClassifyShellTarget(text).kind, K::Confirm);
  EXPECT_EQ(ClassifyShellTarget(script).kind, K::Refuse);
  EXPECT_NE(ConfirmOpenQuestion(text).find(text), std::string::npos);
}

}  // namespace
}  // namespace lumora
