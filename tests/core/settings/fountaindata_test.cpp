/*
 * Checks the colour lookups and the highlighting settings kept per kind of source file: how a file
 * name selects a kind, what fresh and initial values hold, and how settings survive being stored.
 * A TFountainData becomes a list of path and value records through FountainImage and bytes through
 * FountainStream, and LoadFountainStream lays those bytes over an object the caller has already
 * filled. What the stream does not mention therefore keeps its earlier value, and the starting
 * object matters in each load test. A refused stream leaves fresh values behind, not the earlier
 * ones.
 */
#include "core/settings/fountaindata.h"

#include <gtest/gtest.h>

#include "core/settings/colours.h"

namespace lumora {
namespace {

// Keeps the records in image order, so a comparison with a literal list checks the written order
// as well as the presence of each path.
std::vector<std::string> Paths(const TComponentImage& image) {
  std::vector<std::string> out;
  for (const auto& r : image.properties) out.push_back(r.path);
  return out;
}

TEST(Colours, NamesAndLooks) {
  // The expected names are std::string objects so that text is compared; two char pointers would
  // compare by address.
  EXPECT_EQ(ColourIdent(clSkyBlue), std::string("clSkyBlue"));
  EXPECT_EQ(ColourIdent(SystemColour(30)), std::string("clMenuBar"));
  EXPECT_EQ(ColourIdent(RgbColour(1, 2, 3)), nullptr);
  // Names are matched without regard to case, and a name that is unknown gives an empty result
  // instead of some default colour.
  EXPECT_EQ(ColourOfIdent("CLWINDOW"), clWindow);
  EXPECT_FALSE(ColourOfIdent("clNoSuch"));
  struct Case {
    TColor value;
    // Expected as 0xRRGGBB, so red 0x12, green 0x34 and blue 0x56 give 0x123456. It is empty for
    // values that stand for no definite colour: clNone, clDefault, system colour 25 and a number
    // with other bits set in its top byte.
    std::optional<std::uint32_t> rgb;
  } cases[] = {
      {RgbColour(0x12, 0x34, 0x56), 0x123456}, {clRed, 0xFF0000},          {clWindow, 0xFFFFFF},
      {clNone, std::nullopt},                  {clDefault, std::nullopt},  {SystemColour(25), std::nullopt},
      {0x12345678, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ColourToRgb(c.value), c.rgb) << std::hex << c.value;
  EXPECT_EQ(ColourFromRgb(0x123456), RgbColour(0x12, 0x34, 0x56));
}

TEST(FountainData, FileNamesChooseTheKind) {
  struct Case {
    const char* name;
    TFountainKind kind;
  } cases[] = {
      {"index.HTML", TFountainKind::Html}, {"a.htm", TFountainKind::Html},      {"x.hta", TFountainKind::Html},
      {"form.dfm", TFountainKind::Delphi}, {"x.inc", TFountainKind::Delphi},    {"P.DPR", TFountainKind::Delphi},
      {"s.cgi", TFountainKind::Perl},      {"m.pm", TFountainKind::Perl},       {"a.hpp", TFountainKind::Cpp},
      {"main.c", TFountainKind::Cpp},      {"README", TFountainKind::None},     {"a.txt", TFountainKind::None},
      {"dir.pl/README", TFountainKind::None}, {"/src/x.h", TFountainKind::Cpp}, {"a.cpp.bak", TFountainKind::None},
  };
  // Case is ignored and the last extension of the last path component decides: a.cpp.bak is no C++
  // file, and the dot in dir.pl/README belongs to the directory.
  for (const auto& c : cases) EXPECT_EQ(FountainForFileName(c.name), c.kind) << c.name;
}

TEST(FountainData, FreshAndInitialValues) {
  for (TFountainKind kind : kFountainKinds) {
    const TFountainData f = FreshFountain(kind);
    for (const auto& item : f.items) EXPECT_EQ(item, TItemColor{});
    EXPECT_EQ(f.Reserve, TItemColor{});
    // HTML is the one kind that starts without reserved words, which is why its image below has no
    // ReserveWordList record.
    EXPECT_EQ(f.ReserveWordList.empty(), kind == TFountainKind::Html);
  }
  EXPECT_EQ(FreshFountain(TFountainKind::Delphi).Brackets.size(), 2u);
  EXPECT_EQ(FreshFountain(TFountainKind::Perl).Brackets.size(), 0u);
  EXPECT_EQ(FreshFountain(TFountainKind::Cpp).Brackets.at(0).LeftBracket, "/*");

  const TFountainData p = InitialFountain(TFountainKind::Perl);
  // The extra parentheses keep the macro from taking the commas inside the braces as argument
  // separators.
  EXPECT_EQ(p.items[perl::SingleQuotation], (TItemColor{clFuchsia, clNone, fsBold}));
  EXPECT_EQ(p.items[perl::TagElement], (TItemColor{clRed, clNone, 0}));
  EXPECT_TRUE(p.HereHtml);
  const TFountainData d = InitialFountain(TFountainKind::Delphi);
  EXPECT_EQ(d.items[delphi::Comment], (TItemColor{clGray, clNone, fsItalic}));
  // A bracket pair carries its own colours, so the Delphi comment grey has to be set here as well
  // as in the Comment item.
  EXPECT_EQ(d.Brackets[1].ItemColor.Color, clGray);
  EXPECT_EQ(InitialFountain(TFountainKind::Html).Reserve, (TItemColor{clFuchsia, clNone, fsBold}));
}

TEST(FountainData, RecordsAreWrittenInTheirOrder) {
  TFountainData html = FreshFountain(TFountainKind::Html);
  const auto paths = Paths(FountainImage(html, "HF"));
  // Extensions, brackets and Reserve come first, then the kind's items by name, each as BkColor,
  // Color, Style. The order is part of the stored form, so a new item has to be put in its sorted
  // place.
  const std::vector<std::string> expected = {
      "FileExtList.Strings", "Brackets", "Reserve.BkColor", "Reserve.Color", "Reserve.Style",
      "Ampersand.BkColor", "Ampersand.Color", "Ampersand.Style", "Mail.BkColor", "Mail.Color", "Mail.Style",
      "Str.BkColor", "Str.Color", "Str.Style", "TagAttribute.BkColor", "TagAttribute.Color", "TagAttribute.Style",
      "TagAttributeValue.BkColor", "TagAttributeValue.Color", "TagAttributeValue.Style", "TagColor.BkColor",
      "TagColor.Color", "TagColor.Style", "TagElement.BkColor", "TagElement.Color", "TagElement.Style",
      "Url.BkColor", "Url.Color", "Url.Style"};
  EXPECT_EQ(paths, expected) << "no reserved words: their list is left out";

  const auto perl = Paths(FountainImage(FreshFountain(TFountainKind::Perl), "PL"));
  const auto here = std::find(perl.begin(), perl.end(), "HereHtml");
  ASSERT_NE(here, perl.end());
  // HereHtml is a single flag among the items and takes its sorted place, after the three Here
  // records and before those of Int.
  EXPECT_EQ(*(here - 1), "Here.Style");
  EXPECT_EQ(*(here + 1), "Int.BkColor");
  // Index 0 is the extension list, 1 the brackets, and 2 to 4 the parts of Reserve, which leaves 5
  // for the word list when there is one.
  EXPECT_EQ(perl[3], "Reserve.Color");
  EXPECT_EQ(perl[5], "ReserveWordList.Strings");

  // Colours go by name where they have one, else as numbers.
  html.items[html::Url].Color = RgbColour(1, 2, 3);
  const TComponentImage image = FountainImage(html, "HF");
  // A path that is absent yields a default value, so the comparison reports a mismatch instead of
  // the lookup failing.
  const auto find = [&](const std::string& path) {
    for (const auto& r : image.properties)
      if (r.path == path) return r.value;
    return TStreamValue{};
  };
  EXPECT_EQ(find("Url.Color"), TStreamValue::Int(RgbColour(1, 2, 3)));
  EXPECT_EQ(find("Url.BkColor"), TStreamValue::Identifier("clNone"));
}

TEST(FountainData, StreamsReadBackIntoFreshFountains) {
  for (TFountainKind kind : kFountainKinds) {
    SCOPED_TRACE(FountainClassName(kind));
    TFountainData f = InitialFountain(kind);
    // The values from here on are chosen to strain the format: a colour without a name, two styles
    // at once, a system colour, characters outside ASCII, and a string of 300 characters, more
    // than a one-byte length can count.
    f.Reserve = {RgbColour(9, 8, 7), clDefault, static_cast<std::uint8_t>(fsUnderline | fsStrikeOut)};
    f.items.back().BkColor = SystemColour(24);
    f.Brackets.push_back({{clLime, clBlack, fsItalic}, "「", std::string(300, '>')});
    f.ReserveWordList.push_back("漢字");
    f.HereHtml = false;
    TFountainData g = FreshFountain(kind);
    ASSERT_TRUE(LoadFountainStream(FountainStream(f, "X"), g));
    // Outside Perl the flag is not part of the stream, so g still has the value FreshFountain gave
    // it. It is set equal to f here so that the comparison covers what was really stored.
    if (kind != TFountainKind::Perl) g.HereHtml = false;
    EXPECT_EQ(g, f);
  }
}

TEST(FountainData, ReadingSetsOnlyWhatTheStreamHolds) {
  // The colour name is in lower case on purpose: reading must accept it as clRed.
  TComponentImage image{"TCppFountain", "", {{"Comment.Color", TStreamValue::Identifier("clred")},
                                             {"Reserve.Style", {}}}};
  // A set without members is still a value. It must bring the style to 0, whereas a missing record
  // would leave the style as it was.
  image.properties[1].value.kind = TStreamValue::Kind::Set;
  TFountainData f = InitialFountain(TFountainKind::Cpp);
  ASSERT_TRUE(LoadFountainStream(WriteComponentStream(image), f));
  TFountainData expected = InitialFountain(TFountainKind::Cpp);
  expected.items[cpp::Comment].Color = clRed;
  expected.Reserve.Style = 0;
  EXPECT_EQ(f, expected);

  // A string stored in code page 932 reads as its characters.
  TComponentImage sjis{"TCppFountain", "", {{"ReserveWordList.Strings", {}}}};
  sjis.properties[0].value.kind = TStreamValue::Kind::List;
  // Four bytes make two characters here, 8A BF for the first and 8E 9A for the second.
  sjis.properties[0].value.list = {TStreamValue::Str("\x8A\xBF\x8E\x9A")};
  ASSERT_TRUE(LoadFountainStream(WriteComponentStream(sjis), f));
  // Exactly one word may remain, so this also fails if the words read are added to those already
  // in f.
  EXPECT_EQ(f.ReserveWordList, std::vector<std::string>{"漢字"});
}

TEST(FountainData, DamagedOrForeignStreamsGiveFreshValues) {
  // Wraps one record in a well-formed stream of the given class, so that these cases are refused
  // for their content and not for their framing.
  auto stream = [](std::string cls, TPropertyRecord r) { return WriteComponentStream({std::move(cls), "", {std::move(r)}}); };
  TStreamValue notAStyle = TStreamValue::Int(1);
  TStreamValue badStyle;
  badStyle.kind = TStreamValue::Kind::Set;
  badStyle.set = {"fsBlink"};
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"not a stream", "garbage"},
      {"another class", stream("TPerlFountain", {"Ank.Color", TStreamValue::Int(1)})},
      {"an item the kind lacks", stream("TCppFountain", {"AsmBlock.Color", TStreamValue::Int(1)})},
      {"HereHtml outside Perl", stream("TCppFountain", {"HereHtml", TStreamValue::Bool(true)})},
      {"a colour of no name", stream("TCppFountain", {"Ank.Color", TStreamValue::Identifier("clMauve")})},
      {"a style that is a number", stream("TCppFountain", {"Ank.Style", notAStyle})},
      {"an unknown style", stream("TCppFountain", {"Ank.Style", badStyle})},
      {"a word list that is a string", stream("TCppFountain", {"ReserveWordList.Strings", TStreamValue::Str("int")})},
  };
  for (const auto& c : cases) {
    // Starts from the initial values so that the comparison with fresh ones shows the object was
    // reset, not merely left alone.
    TFountainData f = InitialFountain(TFountainKind::Cpp);
    EXPECT_FALSE(LoadFountainStream(c.bytes, f)) << c.name;
    EXPECT_EQ(f, FreshFountain(TFountainKind::Cpp)) << c.name;
  }
}

TEST(FountainData, CopyColoursLeavesTheWordListsAlone) {
  TFountainData from = InitialFountain(TFountainKind::Delphi);
  from.ReserveWordList = {"only"};
  from.FileExtList = {".x"};
  // Brackets are copied whole, delimiters included, so the changed opening mark must arrive in the
  // target although the word and extension lists must not.
  from.Brackets[0].LeftBracket = "<<";
  TFountainData to = FreshFountain(TFountainKind::Delphi);
  to.CopyColours(from);
  EXPECT_EQ(to.items, from.items);
  EXPECT_EQ(to.Brackets, from.Brackets);
  EXPECT_EQ(to.Reserve, from.Reserve);
  EXPECT_EQ(to.ReserveWordList, FreshFountain(TFountainKind::Delphi).ReserveWordList);
  EXPECT_EQ(to.FileExtList, FreshFountain(TFountainKind::Delphi).FileExtList);
}

}  // namespace
}  // namespace lumora
