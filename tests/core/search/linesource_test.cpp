/*
 * Checks that reading a text file in stretches gives the same lines as reading it line by line,
 * whatever its encoding or line ends. The comparison test writes each sample file, reads it
 * through both helpers and compares the two lists, so the line reader serves as the reference. The
 * other tests use the stretch reader alone, on a file that grows while it is read, on one whose
 * encoding changes near its end, and on paths that are not regular files. Temporary paths carry
 * the process id, so parallel runs stay apart.
 */
#include "core/search/linesource.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "child_process.h"
#include "core/document/codec.h"
#include "core/document/marlfileunit.h"
#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// Splits each stretch at its LFs and drops them. This relies on every stretch ending in LF, even
// where the file's last line has none: otherwise find would return npos, and npos + 1 wraps to 0,
// starting the same stretch again.
std::vector<std::string> ByStretches(const std::string& path, std::size_t stretch) {
  TLineStretchReader reader(path, stretch);
  std::vector<std::string> lines;
  std::string s;
  while (reader.Next(s)) {
    EXPECT_EQ(s.back(), '\n');
    std::size_t p = 0;
    while (p < s.size()) {
      const std::size_t lf = s.find('\n', p);
      lines.push_back(s.substr(p, lf - p));
      p = lf + 1;
    }
  }
  return lines;
}

std::vector<std::string> ByLineReader(const std::string& path) {
  TMarlFileUnit unit;
  unit.OpenLineReader(path);
  std::vector<std::string> lines;
  while (!unit.AtEndOfFile()) lines.push_back(unit.ReadLine());
  unit.CloseLineReader();
  return lines;
}

std::string Utf16(const std::string& utf8) {
  std::u16string u = ToU16(utf8);
  // The units are copied in the host's byte order, which agrees with the FF FE mark on a
  // little-endian machine.
  return "\xFF\xFE" + std::string(reinterpret_cast<const char*>(u.data()), u.size() * 2);
}

TEST(LineStretchReader, GivesTheLinesOfTheLineReader) {
  const fs::path dir = fs::temp_directory_path() / ("lumora-lines-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string prose;
  for (int i = 0; i < 3000; ++i) prose += "行" + std::to_string(i) + "：日本語のテキスト、ｶﾀｶﾅ\r\n";
  const std::pair<std::string, std::string> files[] = {
      {"sjis.txt", Utf8ToSjis(prose)},
      {"sjis-cr.txt", Utf8ToSjis("一\r二\r三")},
      {"utf8-bom.txt", "\xEF\xBB\xBF" + prose + "最後"},
      {"euc.txt", "\xC6\xFC\xCB\xDC\xB8\xEC\n\xA4\xA2\n"},
      {"jis.txt", "\x1b$B$\"$$\x1b(B\n\x1b$BF|\nK\\\x1b(B x\n"},
      {"utf16.txt", Utf16("  前後の空白  \r\n\t二行目\r\n")},
      {"utf16-big.txt", Utf16(prose)},
      {"empty.txt", ""},
      {"only-cr.txt", "\r"},
      {"blank-lines.txt", "\n\n\na"},
      {"utf8-cr.txt", [] {
         std::string t;  // lone CRs across many stretches, some CR LF among them
         // Items 0, 7, 14 and so on end in CR LF, the others in a lone CR. The whole is about 23
         // KB, so 4096-byte stretches must break it several times.
         for (int i = 0; i < 3000; ++i) t += "行" + std::to_string(i) + (i % 7 == 0 ? "\r\n" : "\r");
         return t;
       }()},
      {"utf16-cr.txt", Utf16("一\r二\r\n三\n四")},
  };
  for (const auto& [name, bytes] : files) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    const auto expected = ByLineReader(path);
    // The small size cuts the long samples into many stretches; 8 MiB is larger than any sample
    // here.
    EXPECT_EQ(ByStretches(path, 4096), expected) << name;
    EXPECT_EQ(ByStretches(path, 8u << 20), expected) << name;
  }
  fs::remove_all(dir);
}

TEST(LineStretchReader, AFileThatGrowsIsReadToItsSizeWhenOpened) {
  // Another process appends a megabyte at a time (128 in all) meanwhile.
  const fs::path dir = fs::temp_directory_path() / ("lumora-lines-grow-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "log.txt").string();
  std::string chunk;
  while (chunk.size() < (1u << 20)) chunk += std::string(1023, 'x') + "\n";
  testing_support::TGrowingFile growing(path, chunk, 8);
  ASSERT_TRUE(growing.ok);
  const std::size_t before = growing.before;
  std::size_t read = 0;
  {
    TLineStretchReader reader(path);
    std::string s;
    while (reader.Next(s)) read += s.size();
  }
  growing.Stop();
  // The text is plain ASCII with LF ends, so the bytes handed out can be compared directly with
  // the file's size.
  EXPECT_GE(read, before);
  EXPECT_LE(read, before + 2 * chunk.size());  // a chunk or two may come before it opens
}

TEST(LineStretchReader, DecidesALargeFileOnItsHeadAndKeepsALaterStrayByte) {
  const fs::path dir = fs::temp_directory_path() / ("lumora-lines-prefix-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // UTF-8 for far longer than the head the reader decides on, then a Shift_JIS line.
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += "名前の行\n";
  const std::string legacy = Utf8ToSjis("名前");
  bytes += legacy + "\n";
  const std::string path = (dir / "late.txt").string();
  std::ofstream(path, std::ios::binary) << bytes;
  TLineStretchReader reader(path, 4096);
  // The encoding is already known before the first call of Next.
  EXPECT_EQ(reader.Detection().codeName, "UTF");
  std::string all, s;
  while (reader.Next(s)) all += s;
  // The stray bytes stay as what they were: saved in UTF-8 they are the file's bytes again.
  const std::string last = all.substr(all.rfind('\n', all.size() - 2) + 1);
  // The search for the previous LF starts at size - 2 to step over the closing one.
  EXPECT_EQ(EncodeText(last, TCodeKind::Utf, {}, TRawBytes::Keep, nullptr), legacy + "\n");
  // 20000 UTF-8 lines and the Shift_JIS one.
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 20001);
  fs::remove_all(dir);
}

TEST(LineStretchReader, OnlyRegularFiles) {
  const fs::path dir = fs::temp_directory_path() / ("lumora-lines-fifo-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A plain blocking open of a FIFO without a writer would wait forever, so the reader has to
  // refuse it instead.
  EXPECT_THROW(TLineStretchReader{fifo}, TFileError);
  EXPECT_THROW(TLineStretchReader{dir.string()}, TFileError);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace lumora
