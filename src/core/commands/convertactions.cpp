/*
 * Supplies the fixed names, captions, hints and tags of the conversion commands and finds a row by
 * action name or by command. One constant table holds a full row per command; a second lists bare
 * names and fixes the submenu order, so the two are tied only by equal spelling. The accessors
 * hand out views of this static data, which stay valid for the whole run.
 */
#include "core/commands/convertactions.h"

#include <array>

namespace lumora {
namespace {

using C = TConvertCommand;

// The rows do not follow the enum's order, so a command's value is no index into them. Tag 0 alone
// identifies nothing: ToZenkaku shares it with the commands that convert no characters.
constexpr std::array<TConvertAction, 17> kActions{{
    {C::ToZenkaku, "ToZenkaku", "全角に", "選択文字を全角に変換", 0, {}, {}},
    {C::ToHankaku, "ToHankaku", "半角に", "選択文字を半角に変換", 1, {}, {}},
    {C::ToHiragana, "ToHiragana", "ひらがなに", "選択文字をひらがなに変換", 2, {}, {}},
    {C::ToKatakana, "ToKatakana", "カタカナに", "選択文字をかたかなに変換", 3, {}, {}},
    {C::ToUpperCase, "ToUpperCase", "大文字に", "選択文字を大文字に変換", 5, {}, {}},
    {C::ToLowerCase, "ToLowerCase", "小文字に", "選択文字を小文字に変換", 4, {}, {}},
    {C::ToHiraganaSpace, "ToHiraganaSpace", "ひらがなを空白に", "速読用に，ひらがなを除去", 0, {}, {}},
    {C::ToKanjiSpace, "ToKanjiSpace", "漢字を空白に", "漢字のみ除去", 0, {}, {}},
    {C::ToSpacesSpace, "ToSpacesSpace", "複数空白を１文字空白に", "余分なスペースを除去", 0, {}, {}},
    {C::ToSpaceCRLF, "ToSpaceCRLF", "スペースを改行に", "スペースを改行にします。ソートすれば，一覧表。", 0, {}, {}},
    {C::ToCRsOneCR, "ToCRsOneCR", "複数改行をひとつの改行に", {}, 0, {}, {}},
    {C::ToRenban, "ToRenban", "連番", {}, 0, {}, {}},
    {C::ToInsAtHead, "ToInsAtHead", "各行頭に文字列追加", {}, 0, "選択文字列行頭に追加", "追加文字列(http://www.など)"},
    {C::ToInsAtTail, "ToInsAtTail", "各行末に文字列追加", {}, 0, "選択文字列行末に追加", "追加文字列"},
    {C::ToSort, "ToSort", "選択部分を並べ替え（ソート）", "複数選択文字列を並べ替え", 0, {}, {}},
    {C::ToSameLinesOneLine, "ToSameLinesOneLine", "同一内容連続行をまとめる", {}, 0, {}, {}},
    {C::ToReverse, "ToReverse", "逆配列(鏡文字)に", {}, 0, {}, {}},
}};

constexpr std::array<std::string_view, 19> kSubmenu{
    "ToZenkaku",   "ToHankaku",    "ToHiragana",   "ToKatakana",         "ToUpperCase",
    "ToLowerCase", "ToHiraganaSpace", "ToKanjiSpace", "ToSpacesSpace",   "ToSpaceCRLF",
    "ToCRsOneCR",  "ToRenban",     "ToInsAtHead",  "ToInsAtTail",        "ToSort",
    "ToSameLinesOneLine", "ToHTTPEncode", "ToHTTPDecode", "ToReverse",
};

}  // namespace

std::span<const TConvertAction> ConvertActions() { return kActions; }

// An exact, case-sensitive match. A name taken from the submenu order can still give nullptr, as
// "ToHTTPEncode" does, so callers must test the result.
const TConvertAction* FindConvertAction(std::string_view name) {
  for (const auto& a : kActions)
    if (a.name == name) return &a;
  return nullptr;
}

const TConvertAction& ConvertActionOf(TConvertCommand command) {
  for (const auto& a : kActions)
    if (a.command == command) return a;
  return kActions[0];  // every command has its entry
}

std::span<const std::string_view> ConvertSubmenuOrder() { return kSubmenu; }

}  // namespace lumora
