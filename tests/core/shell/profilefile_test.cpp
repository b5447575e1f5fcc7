#include "core/shell/profilefile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace lumora {
namespace {

namespace fs = std::filesystem;

class ProfileTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lumora-profile-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    path_ = (dir_ / "test.ini").string();
    fs::remove(path_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Put(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
  std::string Text() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path dir_;
  std::string path_;
};

TEST_F(ProfileTest, ReadingRules) {
  Put("; comment\n[Setting]\nquoted=\"  two blanks  \"\ninner=\"a\"b\"\nhalf=\"open\n  spaced  =  value  \r\n"
      "hex=0x1F\nneg=-1\nbad=12abc\nempty=\nbool2=2\n[other]\nquoted=elsewhere\n");
  TProfileFile f(path_);
  EXPECT_EQ(f.ReadString("Setting", "quoted", "d"), "  two blanks  ");
  EXPECT_EQ(f.ReadString("Setting", "inner", "d"), "a\"b");  // one enclosing pair only
  EXPECT_EQ(f.ReadString("Setting", "half", "d"), "\"open");
  EXPECT_EQ(f.ReadString("setting", "SPACED", "d"), "value");  // names match without case
  EXPECT_EQ(f.ReadString("Setting", "missing", "d"), "d");
  EXPECT_EQ(f.ReadString("Nowhere", "quoted", "d"), "d");
  EXPECT_EQ(f.ReadString("Setting", "empty", "d"), "");
  EXPECT_EQ(f.ReadInteger("Setting", "hex", 0), 31);
  EXPECT_EQ(f.ReadInteger("Setting", "neg", 0), -1);
  EXPECT_EQ(f.ReadInteger("Setting", "bad", 7), 7);
  EXPECT_EQ(f.ReadInteger("Setting", "empty", 7), 7);
  EXPECT_EQ(f.ReadInteger("Setting", "quoted", 7), 7);
  EXPECT_TRUE(f.ReadBool("Setting", "bool2", false));
  EXPECT_TRUE(f.ReadBool("Setting", "missing", true));
  EXPECT_FALSE(f.ReadBool("Setting", "neg", false) == false);  // -1 is non-zero
  EXPECT_EQ(f.ReadString("other", "quoted", "d"), "elsewhere");
}

TEST_F(ProfileTest, LongValuesAreCutTo2047Characters) {
  const std::string kanji(3000 * 3, 'x');
  std::string value;
  for (int i = 0; i < 3000; ++i) value += "字";
  Put("[s]\nk=" + value + "\n");
  const std::string got = TProfileFile(path_).ReadString("s", "k", "");
  EXPECT_EQ(got.size(), 2047u * 3);
}

TEST_F(ProfileTest, WritesChangeOnlyTheirKey) {
  Put("; keep me\n[A]\nx=1\ny=2\n\n[B]\nz=3\n");
  TProfileFile f(path_);
  f.WriteInteger("a", "X", 10);     // existing key, other case: replaced in place
  f.WriteString("A", "new", "v");   // new key: end of its section
  f.WriteBool("C", "flag", true);   // new section at the end
  f.DeleteKey("B", "z");
  EXPECT_EQ(Text(), "; keep me\n[A]\nX=10\ny=2\nnew=v\n\n[B]\n\n[C]\nflag=1\n");
}

TEST_F(ProfileTest, CopiesSharingTheFileDoNotUndoEachOther) {
  TProfileFile first(path_), second(path_);
  first.WriteString("Files", "R1", "/a.txt");
  second.WriteString("Files", "R2", "/b.txt");
  first.WriteString("Files", "R1", "/c.txt");
  EXPECT_EQ(second.ReadString("Files", "R1", ""), "/c.txt");
  EXPECT_EQ(first.ReadString("Files", "R2", ""), "/b.txt");
}

TEST_F(ProfileTest, AValueStaysOneLine) {
  TProfileFile f(path_);
  f.WriteString("s", "k", "line1\r\nk2=evil");
  EXPECT_EQ(f.ReadString("s", "k", ""), "line1  k2=evil");
  EXPECT_EQ(f.ReadString("s", "k2", "none"), "none");
}

TEST(ProfileInteger, Parsing) {
  EXPECT_EQ(ParseProfileInteger("42"), 42);
  EXPECT_EQ(ParseProfileInteger(" 0xff "), 255);
  EXPECT_EQ(ParseProfileInteger("0X10"), 16);
  EXPECT_EQ(ParseProfileInteger("-7"), -7);
  EXPECT_EQ(ParseProfileInteger("0x"), std::nullopt);
  EXPECT_EQ(ParseProfileInteger("1.5"), std::nullopt);
  EXPECT_EQ(ParseProfileInteger(""), std::nullopt);
}

}  // namespace
}  // namespace lumora
