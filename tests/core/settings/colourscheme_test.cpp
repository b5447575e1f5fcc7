/*
 * Checks how colour schemes travel between a TColourScheme in memory and the text of an .ecl file,
 * in both directions. SchemeFileText and SaveScheme produce the text and TSchemeText parses it.
 * Two kinds of reader then use the parse: ReadScheme fills a whole scheme and returns the names of
 * the fountains it could not decode, while ReadBasicColours and ReadSyntaxColours return one
 * preset at a time. Some tests feed the writer's output straight to the readers; others use
 * hand-written or altered text for input the writer does not produce.
 */
#include "core/settings/colourscheme.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/document/marlfileunit.h"

namespace lumora {
namespace {

// Owns a fresh directory under /tmp for the length of one test. The destructor deletes it with all
// its contents, so a copy of the object would delete it while the first one still uses it.
class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the chosen name over the six X's, so it needs a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/lumora-scheme-XXXXXX";
    path_ = ::mkdtemp(tmpl);
  }
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The temporary stream closes at the end of the statement, so the text is complete on disk when
// Put returns. Binary mode keeps line ends as given.
void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A scheme that uses every kind of value a file may hold.
TColourScheme Varied() {
  TColourScheme s = BuiltInScheme();
  s.presets[0].basic[bcSelect] = RgbColour(0x12, 0x34, 0x56);  // no name: a box shows it as a custom colour
  s.presets[1].basic[bcColor] = clNone;
  s.presets[2].basic[bcEOF] = clDefault;
  s.presets[2].basic[bcRET] = clHighlight;
  auto& perl = s.presets[1].Fountain(TFountainKind::Perl);
  perl.items[perl::TagColor] = {RgbColour(1, 1, 1), SystemColour(24), static_cast<std::uint8_t>(fsBold | fsItalic)};
  s.presets[2].Fountain(TFountainKind::Cpp).Brackets[0] = {{clRed, clNone, fsUnderline}, "#if 0", "#endif"};
  return s;
}

TEST(ColourScheme, SavedSchemesReadBackIdentically) {
  TempDir dir;
  const std::string path = dir.File("Huebox.ecl");
  for (const TColourScheme& scheme : {BuiltInScheme(), Varied()}) {
    SaveScheme(path, scheme);
    const TSchemeText text = TSchemeText::Load(path);
    TColourScheme back;
    // back begins with fresh fountains instead of the saved ones, so that equality with scheme has
    // to come from the file.
    for (auto& p : back.presets)
      for (int k = 0; k < 4; ++k) p.fountains[k] = FreshFountain(kFountainKinds[k]);
    EXPECT_TRUE(ReadScheme(text, back).empty());
    EXPECT_EQ(back, scheme);
    // Lumora's view of the same file.
    for (int p = 0; p < kPresetCount; ++p) {
      // A reading may leave colours unset, so it is laid over a zeroed array: a non-zero colour
      // the file failed to supply would show up as a difference.
      TBasicColours basic{};
      ApplyBasicColourReading(ReadBasicColours(text, p), basic);
      EXPECT_EQ(basic, scheme.presets[p].basic);
      const auto fountains = ReadSyntaxColours(text, p);
      for (int k = 0; k < 4; ++k) {
        TFountainData mine = InitialFountain(kFountainKinds[k]);
        // CopyColours brings the read colours into a fountain in its initial state, so items,
        // Brackets and Reserve are compared one by one and not the fountain as a whole.
        mine.CopyColours(fountains[k]);
        EXPECT_EQ(mine.items, scheme.presets[p].fountains[k].items);
        EXPECT_EQ(mine.Brackets, scheme.presets[p].fountains[k].Brackets);
        EXPECT_EQ(mine.Reserve, scheme.presets[p].fountains[k].Reserve);
      }
    }
  }
}

TEST(ColourScheme, WritingKeepsForeignKeysSpellsUrlAndDropsSurplusLines) {
  std::string old = "; kept comment\r\n[Other]\r\nx=1\r\n[standard]\r\nMine=yes\r\nBKColor=5\r\nURL=7\r\n";
  old += "HTML_c=40\r\n";
  // The forty lines d0 to d39 are more than the new stream needs. HTML_d77 lies beyond a gap in
  // the numbering and must go too, while HTML_dx has no number, counts as a foreign key and must
  // stay.
  for (int i = 0; i < 40; ++i) old += "HTML_d" + std::to_string(i) + "=00\r\n";
  old += "HTML_d77=00\r\nHTML_dx=keep\r\n[Blue]\r\nColor=1\r\n";
  const std::string text = SchemeFileText(old, BuiltInScheme());

  // rfind with position 0 can match only at the very start, so this tests that the text begins
  // with the old lines in their old order.
  EXPECT_EQ(text.rfind("; kept comment\r\n[Other]\r\nx=1\r\n[standard]\r\nMine=yes\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("HTML_dx=keep\r\nBKColor="), std::string::npos) << "our keys follow the foreign ones";
  EXPECT_EQ(text.find("\r\n\n"), std::string::npos) << "the file's own line end is kept";
  EXPECT_EQ(text.find("[Standard]"), std::string::npos) << "the section is not written twice";
  EXPECT_NE(text.find("[Twilight]"), std::string::npos);

  const TSchemeText t(text);
  EXPECT_EQ(t.Value("Standard", "Mine"), "yes");
  EXPECT_EQ(t.Value("Other", "x"), "1");
  // The new count must be below 40, or no old line would be surplus. The loop runs on to 79 to
  // cover the stray d77 as well.
  const long long count = std::stoll(std::string(*t.Value("Standard", "HTML_c")));
  EXPECT_LT(count, 40);
  for (long long i = count; i < 80; ++i) EXPECT_FALSE(t.Value("Standard", "HTML_d" + std::to_string(i))) << i;
  EXPECT_NE(text.find("\r\nUrl="), std::string::npos);
  EXPECT_EQ(text.find("\r\nURL=7"), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n') - 1, std::count(text.begin(), text.end(), '\r') - 1);
  // The spelling depends on the section: Url was expected for [standard] above, URL is expected
  // from [Blue] on.
  const std::size_t blue = text.find("[Blue]");
  EXPECT_NE(text.find("\r\nURL=", blue), std::string::npos);
  EXPECT_EQ(text.find("Color=1\r\n", blue), std::string::npos) << "the old value is replaced";
}

TEST(ColourScheme, ReadingBasicColours) {
  const TSchemeText t(
      "[Standard]\nBKColor=-16777211\nurl=255\nColor=-1\nSelect=oops\n"
      "[TWILIGHT]\nBKColor=4278190085\nURL=0x00FF00\nEOF=99999999999\n"
      "[Blue]\n  Mail = 16711680 \n");
  const auto s = ReadBasicColours(t, 0);
  // -16777211 has the bits 0xFF000005: the high byte marks a system colour and 5 is the window's
  // index. 4278190085 in the second section is the same pattern read as unsigned. Plain colours
  // keep red in the low byte, so 255 is red and 16711680 (0xFF0000) is blue.
  EXPECT_EQ(s[bcBKColor], clWindow);
  EXPECT_EQ(s[bcURL], clRed) << "Url and URL are the same key";
  EXPECT_FALSE(s[bcColor]) << "-1 means not set";
  EXPECT_FALSE(s[bcSelect]) << "not a number";
  EXPECT_FALSE(s[bcRET]) << "missing";
  const auto tw = ReadBasicColours(t, 1);
  EXPECT_EQ(tw[bcBKColor], clWindow) << "the same bits written unsigned";
  EXPECT_EQ(tw[bcURL], clLime);
  EXPECT_FALSE(tw[bcEOF]) << "out of range";
  EXPECT_FALSE(tw[bcSelect]) << "twilight lacks Select: the colour stays as it was";
  EXPECT_EQ(ReadBasicColours(t, 2)[bcMail], clBlue);
  EXPECT_EQ(ReadBasicColours(t, 7)[bcBKColor], clWindow) << "any other preset is the standard one";

  TBasicColours basic = InitialBasicColours();
  // Only the colours that were read are laid over the initial ones. The [TWILIGHT] section gives
  // neither Select nor Color, so both keep their initial system colours.
  ApplyBasicColourReading(tw, basic);
  EXPECT_EQ(basic[bcSelect], clHighlightText);
  EXPECT_EQ(basic[bcColor], clWindowText);
}

TEST(ColourScheme, FountainDataLines) {
  const std::string stream = FountainStream(InitialFountain(TFountainKind::Cpp), "CF");
  TColourScheme s = BuiltInScheme();
  s.presets[0].Fountain(TFountainKind::Cpp) = InitialFountain(TFountainKind::Cpp);
  const std::string text = SchemeFileText("", s);
  const TSchemeText t(text);
  const auto count = std::stoul(std::string(*t.Value("Standard", "CPP_c")));
  // Each byte becomes two hex digits and a line holds 64 of them, rounded up: 100 bytes give 200
  // digits, and (200 + 63) / 64 = 4 lines, the last with 8 digits.
  EXPECT_EQ(count, (stream.size() * 2 + 63) / 64);
  // The last line may be shorter and is left out. Writing i + 1 < count also avoids the
  // wrap-around that count - 1 would have at zero.
  for (std::size_t i = 0; i + 1 < count; ++i) EXPECT_EQ(t.Value("Standard", "CPP_d" + std::to_string(i))->size(), 64u);
  EXPECT_EQ(t.FountainBytes("Standard", "CPP"), stream);
  EXPECT_NE(text.find("\nCPP_d0=54504630"), std::string::npos) << "upper-case hex of \"TPF0\"";

  const TSchemeText odd("[S]\nX_c=3\nX_d0=41zz\nx_D1=4\nX_d2=2\n[S]\nY_c=999999999\nY_d0=42\nZ_c=0\nZ_d0=43\n");
  // The three lines join to 41zz42, which splits into 41, zz and 42: "A", a zero byte and "B". The
  // explicit length 3 keeps the zero byte from ending the expected string. The key x_D1 is found
  // in spite of its case.
  EXPECT_EQ(odd.FountainBytes("S", "X"), std::string("A\0B", 3)) << "bad pair gives 0; lines join before pairing";
  EXPECT_EQ(odd.FountainBytes("S", "Y"), "B") << "a count beyond the file's lines is cut";
  EXPECT_FALSE(odd.FountainBytes("S", "Z"));
  EXPECT_FALSE(odd.FountainBytes("S", "W"));
}

TEST(ColourScheme, MissingOrDamagedFountainData) {
  TColourScheme s = BuiltInScheme();
  const std::string good = SchemeFileText("", s);
  std::array<TFountainLoad, 4> status{};
  // A section without Perl data gives every Perl item clNone.
  std::string noPerl;
  // Drops the Perl lines of every section, count and data alike, which leaves the other fountains
  // as they were.
  std::istringstream lines(good);
  for (std::string l; std::getline(lines, l);)
    if (l.rfind("Perl_", 0) != 0) noPerl += l + "\n";
  const auto f = ReadSyntaxColours(TSchemeText(noPerl), 0, &status);
  EXPECT_EQ(status, (std::array{TFountainLoad::Loaded, TFountainLoad::Loaded, TFountainLoad::NoData, TFountainLoad::Loaded}));
  EXPECT_EQ(f[2], FreshFountain(TFountainKind::Perl));
  EXPECT_EQ(f[0].items, s.presets[0].fountains[0].items);

  // Damage one hex line of the Delphi stream: Huebox is told, the fountain is fresh.
  std::string damaged = good;
  // 10 is the length of "Delphi_d0=", so at points to the first hex digit. The eight digits
  // replaced are the stream's first four bytes, and the line keeps its length. find stops at the
  // first section, which is why the report names Standard.
  const std::size_t at = damaged.find("Delphi_d0=") + 10;
  damaged.replace(at, 8, "00000000");
  TColourScheme read = BuiltInScheme();
  EXPECT_EQ(ReadScheme(TSchemeText(damaged), read), std::vector<std::string>{"Standard/Delphi"});
  EXPECT_EQ(read.presets[0].Fountain(TFountainKind::Delphi), FreshFountain(TFountainKind::Delphi));
  EXPECT_EQ(read.presets[1], s.presets[1]);

  // With no file at all nothing changes.
  TColourScheme untouched = Varied();
  // A file that cannot be opened loads as a scheme text without values, which is neither an error
  // nor a reason to reset colours.
  EXPECT_TRUE(ReadScheme(TSchemeText::Load("/nonexistent/Huebox.ecl"), untouched).empty());
  EXPECT_EQ(untouched, Varied());
}

TEST(ColourScheme, WhichFileIsRead) {
  TempDir dir;
  const std::string user = dir.File("user"), program = dir.File("bin");
  ::mkdir(user.c_str(), 0700);
  ::mkdir(program.c_str(), 0700);
  ::setenv("LUMORA_USER_DIR", user.c_str(), 1);
  // The order matters: with only the program's Default.ecl present that file is chosen, and once
  // the user's Huebox.ecl exists it wins.
  Put(program + "/Default.ecl", "[Standard]\n");
  EXPECT_EQ(ColourSchemePath(program), program + "/Default.ecl");
  Put(user + "/Huebox.ecl", "[Standard]\n");
  EXPECT_EQ(ColourSchemePath(program), user + "/Huebox.ecl");
  EXPECT_EQ(UserSchemePath(), user + "/Huebox.ecl");
  ::unsetenv("LUMORA_USER_DIR");

  // An oversized file is no scheme file.
  Put(dir.File("big.ecl"), "[Standard]\nColor=255\n" + std::string(TSchemeText::kMaxFileSize, ';'));
  // The two valid lines take 21 bytes and the filler adds kMaxFileSize, so the file is just over
  // the limit. The filler is a comment, so size alone can be the reason that Color is not found.
  EXPECT_FALSE(TSchemeText::Load(dir.File("big.ecl")).Colour("Standard", "Color"));
}

TEST(ColourScheme, ShippedDefaultHoldsTheBuiltInColours) {
  const TSchemeText t = TSchemeText::Load(std::string(LUMORA_SOURCE_DIR) + "/data/Default.ecl");
  TColourScheme read;
  for (auto& p : read.presets)
    for (int k = 0; k < 4; ++k) p.fountains[k] = FreshFountain(kFountainKinds[k]);
  // Fresh fountains stand in read beforehand, so data missing from the shipped file would show as
  // a difference below.
  EXPECT_TRUE(ReadScheme(t, read).empty());
  EXPECT_EQ(read, BuiltInScheme()) << "make data/Default.ecl again: lumora-cli scheme default data/Default.ecl";
}

}  // namespace
}  // namespace lumora
