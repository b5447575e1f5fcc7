#include "core/commands/conversions.h"

#include <gtest/gtest.h>

#include <set>

#include "core/commands/charconvert.h"
#include "core/commands/convertactions.h"

namespace lumora {
namespace {

using C = TConvertCommand;
using R = TReselect;

TEST(ConvertSelection, Table) {
  struct Case {
    C command;
    const char* in;
    const char* want;
    R reselect;
    const char* arg = "";
  };
  for (const Case& c : {
           Case{C::ToZenkaku, "abc", "ａｂｃ", R::Inserted},
           Case{C::ToHankaku, "ガギグ", "ｶﾞｷﾞｸﾞ", R::Inserted},
           Case{C::ToZenkaku, "ｶﾞｷﾞｸﾞ", "ガギグ", R::Inserted},
           Case{C::ToUpperCase, "a\r\nb", "A\r\nB", R::Inserted},
           Case{C::ToHiraganaSpace, "これはペンです", "　　　ペン　　", R::Original},
           Case{C::ToKanjiSpace, "漢字かな々", "　　かな　", R::Original},
           Case{C::ToKanjiSpace, "〆切﨑", "　　　", R::Original},   // every Han ideograph
           Case{C::ToKanjiSpace, "〆𠮷", "　　", R::Inserted},       // four bytes became three
           Case{C::ToKanjiSpace, "한국어와漢字", "한국어와　　", R::Original},  // Hangul is no kanji
           Case{C::ToSpacesSpace, "a  　b", "a b", R::None},
           Case{C::ToSpacesSpace, "　", " ", R::None},
           Case{C::ToSpacesSpace, "a\t b ", "a\t b ", R::None},
           Case{C::ToSpaceCRLF, "a b", "a\r\nb", R::Inserted},
           Case{C::ToSpaceCRLF, "a 　b\r\n", "a\r\n\r\nb\r\n", R::Inserted},
           Case{C::ToCRsOneCR, "a\r\n\r\n\nb", "a\r\nb", R::None},
           Case{C::ToCRsOneCR, "\r\na\rb\n", "\r\na\r\nb\r\n", R::None},
           Case{C::ToRenban, "x\r\nx\r\ny", "1) x\r\n2) x\r\n3) y\r\n", R::Inserted},
           // A selection ending in a break gains no empty line; CR and LF alone break lines too.
           Case{C::ToRenban, "a\rb\nc\r\n", "1) a\r\n2) b\r\n3) c\r\n", R::Inserted},
           Case{C::ToRenban, "\r\n", "1) \r\n", R::Inserted},
           Case{C::ToSameLinesOneLine, "x\r\nx\r\ny", "x\r\ny\r\n", R::Inserted},
           Case{C::ToSameLinesOneLine, "x\r\ny\r\nx", "x\r\ny\r\nx\r\n", R::Inserted},
           Case{C::ToSameLinesOneLine, "\r\n\r\na\r\na\r\n\r\n", "\r\na\r\n\r\n", R::Inserted},
           Case{C::ToSameLinesOneLine, "a\r\nA", "a\r\nA\r\n", R::Inserted},
           Case{C::ToReverse, "abc\r\nあいう", "cba\r\nういあ", R::Inserted},
           Case{C::ToReverse, " ab \r\ncd\r\n\r\n", "ba \r\ndc", R::Inserted},
           Case{C::ToInsAtHead, "a\r\n\r\nb", "> a\r\n> \r\n> b\r\n", R::Inserted, "> "},
           Case{C::ToInsAtTail, "a\r\nb\r\n", "a。\r\nb。\r\n", R::Inserted, "。"},
           // A line break typed into the string is a line break of the text.
           Case{C::ToInsAtTail, "a", "a-\r\n+\r\n", R::Inserted, "-\n+"},
       }) {
    const TConversion r = ConvertSelection(c.command, c.in, c.arg);
    const std::string label = std::string(ConvertActionOf(c.command).name) + " " + c.in;
    EXPECT_TRUE(r.apply) << label;
    EXPECT_EQ(r.text, c.want) << label;
    EXPECT_EQ(r.reselect, c.reselect) << label;
    EXPECT_TRUE(r.updateEditCommands) << label;
  }
}

TEST(ConvertSelection, SortIgnoresCaseAndPutsEmptyLinesFirst) {
  const TConversion r = ConvertSelection(C::ToSort, "b\r\nA\r\na");
  EXPECT_TRUE(r.text == "A\r\na\r\nb\r\n" || r.text == "a\r\nA\r\nb\r\n") << r.text;
  EXPECT_EQ(r.reselect, R::Inserted);
  // Japanese order: Latin, then kana by reading (hiragana just before the
  // katakana of the same sound), then kanji; width does not decide the order.
  EXPECT_EQ(ConvertSelection(C::ToSort, "漢\r\nか\r\nア\r\n\r\nＢ\r\nあ\r\na\r\nカ").text,
            "\r\na\r\nＢ\r\nあ\r\nア\r\nか\r\nカ\r\n漢\r\n");
}

TEST(ConvertSelection, NothingSelectedChangesNothing) {
  for (const auto& a : ConvertActions()) {
    const TConversion r = ConvertSelection(a.command, "", "x");
    EXPECT_FALSE(r.apply) << a.name;
    // The character-wise and run commands return at once, and merging needs
    // two lines; the others still refresh the edit commands.
    const bool returnsAtOnce = a.command == C::ToHiraganaSpace || a.command == C::ToKanjiSpace ||
                               a.command == C::ToSpacesSpace || a.command == C::ToSpaceCRLF ||
                               a.command == C::ToCRsOneCR || a.command == C::ToSameLinesOneLine;
    EXPECT_EQ(r.updateEditCommands, !returnsAtOnce) << a.name;
  }
  const TConversion one = ConvertSelection(C::ToSameLinesOneLine, "x\r\n");
  EXPECT_FALSE(one.apply);
  EXPECT_FALSE(one.updateEditCommands);
}

TEST(ApplyConversion, ReselectsAsTheCommandSays) {
  // The selection "aいa" sits after a line break; offsets are UTF-8 bytes.
  const std::string doc = "前\r\naいa\r\n後";
  const std::size_t start = 5, length = 5;
  struct Case {
    C command;
    const char* want;
    std::size_t selStart, selLength;
  };
  for (const Case& c : {
           Case{C::ToZenkaku, "前\r\nａいａ\r\n後", 5, 9},        // the longer result, selected
           Case{C::ToHiraganaSpace, "前\r\na　a\r\n後", 5, 5},   // the old selection again
           Case{C::ToSpaceCRLF, "前\r\naいa\r\n後", 5, 5},       // nothing to break, still selected
           Case{C::ToSpacesSpace, "前\r\naいa\r\n後", 10, 0},    // caret after the text
           Case{C::ToRenban, "前\r\n1) aいa\r\n\r\n後", 5, 10},  // the gained break is part of it
           Case{C::ToSameLinesOneLine, "前\r\naいa\r\n後", 5, 5}, // one line: nothing happens
       }) {
    const TConvertedDocument d = ApplyConversion(doc, start, length, c.command);
    const std::string label(ConvertActionOf(c.command).name);
    EXPECT_EQ(d.text, c.want) << label;
    EXPECT_EQ(d.selStart, c.selStart) << label;
    EXPECT_EQ(d.selLength, c.selLength) << label;
  }
}

TEST(ConvertActions, MenuAndTagsFitTheCommands) {
  // Each command stands once in the submenu; the two others there are the
  // code panel's URL commands.
  std::set<std::string_view> inMenu;
  for (const auto name : ConvertSubmenuOrder()) {
    EXPECT_TRUE(inMenu.insert(name).second) << name;
    if (name != "ToHTTPEncode" && name != "ToHTTPDecode") {
      EXPECT_NE(FindConvertAction(name), nullptr) << name;
    }
  }
  EXPECT_EQ(inMenu.size(), ConvertActions().size() + 2);
  // A character conversion's tag selects the conversion the command makes.
  for (const auto& a : ConvertActions()) {
    EXPECT_EQ(&ConvertActionOf(a.command), &a);
    if (a.command > C::ToUpperCase) continue;
    EXPECT_EQ(ConvertSelection(a.command, "aＢかカｶ").text,
              ConvertCharacters("aＢかカｶ", CharConversionOfTag(a.tag)))
        << a.name;
  }
  EXPECT_EQ(CharConversionOfTag(6), TCharConversion::FullWidth);
}

}  // namespace
}  // namespace lumora
