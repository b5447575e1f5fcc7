#include "core/shell/commandtable.h"

#include <stdexcept>
#include <unordered_map>

#include "core/commands/commandentry.h"
#include "core/commands/convertactions.h"
#include "core/commands/externaltools.h"
#include "core/commands/phrases.h"

namespace lumora {

namespace {

// The same names in the same order as the Category() calls in BuildTable. Nothing checks that they
// agree, so a new category has to be added in both places.
const char* const kCategories[] = {"ファイル", "編集",     "検索",       "表示",   "文字サイズ",
                                   "挿入",     "ツール",   "外部ツール", "ウィンドウ", "ヘルプ",
                                   "定型句",   "漢字コード", "行番号",     "ブックマーク", "カーソル移動"};

// 3 gives "03" and 10 gives "10". The layout text names commands in this padded form, such as
// FntSize05 and BookMark01.
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

class TTableBuilder {
 public:
  std::vector<TCommandSpec> table;

  void Category(const char* c) { category_ = c; }
  // Adds a command; the hint defaults to the caption without its accelerator.
  // A row whose caption, hint and tag its subsystem's own list holds.
  TCommandSpec& Add(std::span<const TCommandEntry> list, std::string_view name) {
    for (const TCommandEntry& e : list) {
      if (e.name != name) continue;
      TCommandSpec& s = Add(std::string(e.name), std::string(e.caption), {}, e.tag);
      if (!e.hint.empty()) s.hint = e.hint;
      return s;
    }
    throw std::logic_error("no command " + std::string(name) + " in its subsystem's list");
  }
  TCommandSpec& Add(std::string name, std::string caption, std::string key = {}, int tag = 0) {
    TCommandSpec s;
    s.name = std::move(name);
    s.category = category_;
    s.hint = WithoutAccelerator(caption);
    s.caption = std::move(caption);
    s.key = std::move(key);
    s.tag = tag;
    table.push_back(std::move(s));
    return table.back();
  }

 private:
  std::string category_;
};

// Hands the same entry back, so that it can wrap Add or check in one expression.
TCommandSpec& Icon(TCommandSpec& s, const char* icon, const char* glyph) {
  s.icon = icon;
  s.glyph = glyph;
  return s;
}

std::vector<TCommandSpec> BuildTable() {
  TTableBuilder b;
  auto disabled = [](TCommandSpec& s) -> TCommandSpec& {
    s.initiallyDisabled = true;
    return s;
  };
  auto check = [](TCommandSpec& s, bool on = false, int group = 0) -> TCommandSpec& {
    s.checkable = true;
    s.checked = on;
    s.radioGroup = group;
    return s;
  };

  b.Category("ファイル");
  Icon(b.Add("FileNew", "新規作成(&N)", "Ctrl+N"), "document-new", "新");
  Icon(b.Add("FileOpen", "開く(&O)", "Ctrl+O"), "document-open", "開");
  Icon(b.Add("FileReopen", "開きなおす(&R)"), "document-open-recent", "履");
  b.Add("OpenMyDocment", "マイドキュメントを開く(&M)");
  b.Add("OpenRecentFile", "最近使ったファイルを開く(&R)");
  Icon(b.Add("FileClose", "閉じる(&C)"), "document-close", "閉");
  Icon(b.Add("EditSave", "上書き保存(&S)", "Ctrl+S"), "document-save", "保");
  Icon(b.Add("FileSaveAs", "名前を付けて保存(&A)"), "document-save-as", "名");
  b.Add("FileSaveSpecifyKCode", "漢字/改行コード指定保存");
  disabled(b.Add("ReloadwithChar", "コード指定再読み込み"));
  Icon(b.Add("ImportFileFromOtherType", "他形式からインポート"), "document-import", "入").hint =
      "HTML文書，ワード文書，リッチテキストフォーマット文書から，テキスト部分を抽出";
  b.Add("ImportHTML", "ＨＴＭＬからインポート").hint = "HTML文書のテキスト部分を文書の最後に追加";
  b.Add("ImportDoc", "ワード文書からインポート").hint = "ワード文書のテキスト部分を文書の最後に追加";
  b.Add("ImportRTF", "リッチテキストからインポート").hint = "リッチテキスト文書のテキスト部分を文書の最後に追加";
  Icon(b.Add("FilePrint", "印刷(&P)…"), "document-print", "刷").hint = "文書をエディタのレイアウトで印刷する";
  b.Add("FilePrintPreview", "印刷プレビュー(&Q)…").hint = "印刷されるページを確かめる";
  Icon(b.Add("FileExportPdf", "PDF に書き出し…"), "application-pdf", "P").hint = "印刷と同じページをPDFファイルに書き出す";
  Icon(b.Add(ToolActions(), "PrintOut"), "document-print", "印");
  Icon(b.Add("CloseEditor", "終了(&X)"), "application-exit", "終");

  b.Category("編集");
  Icon(b.Add("EditUndo", "元に戻す", "Ctrl+Z"), "edit-undo", "戻");
  Icon(b.Add("EditRedo", "やり直し", "Ctrl+Y"), "edit-redo", "直");
  Icon(b.Add("EditCut", "切り取り(&T)", "Ctrl+X"), "edit-cut", "切");
  Icon(b.Add("EditCopy", "コピー(&C)", "Ctrl+C"), "edit-copy", "写");
  Icon(b.Add("EditPaste", "貼り付け(&P)", "Ctrl+V"), "edit-paste", "貼");
  b.Add("EditPasteBox", "Box貼り付け");
  Icon(b.Add("EditDelete", "削除"), "edit-delete", "削");
  check(b.Add("EditBoxMode", "Box選択モード")).hint = "文章をブロックで範囲指定する";
  Icon(b.Add("SelectAll", "すべて選択(&Y)", "Ctrl+A"), "edit-select-all", "全");
  Icon(b.Add("ClearClip", "クリップボードのクリア"), "edit-clear", "消");
  disabled(b.Add("FileNameCopy", "ファイルパスをクリップボードにコピー(&L)"));
  Icon(b.Add("DocumentInfo", "文書情報(&B)"), "document-properties", "情");
  Icon(b.Add(PhraseActions(), "InsPhrases"), "insert-text", "定");
  b.Add("IMEPadShow", "IMEパッド");
  Icon(b.Add("IMEPADdefault", "IMEデフォルトパッド(&D)", "Ctrl+I"), "input-keyboard", "パ");
  {
    const char* pads[][2] = {{"IMEPADsoft", "IMEソフトキーボード(&S)"}, {"IMEPADhand", "IME手書き(&G)"},
                             {"IMEPADstroke", "IME総画数(&K)"},        {"IMEPADradical", "IME部首(&B)"},
                             {"IMEPADsymbol", "IME文字一覧(&M)"},       {"IMEPADsound", "IME音声入力(&O)"}};
    int n = 1;
    for (const auto& p : pads) b.Add(p[0], p[1], {}, n++);
  }
  b.Add(std::string(kConvertMenuName), std::string(kConvertMenuCaption));
  for (const TConvertAction& c : ConvertActions()) {
    TCommandSpec& spec = b.Add(std::string(c.name), std::string(c.caption), {}, c.tag);
    if (!c.hint.empty()) spec.hint = c.hint;
  }
  b.Add("ToHTTPEncode", "漢字などをHTTP文字列に");
  b.Add("ToHTTPDecode", "HTTP文字列を通常文字列に");

  b.Category("検索");
  Icon(b.Add("Search", "検索(&W)", "Ctrl+F"), "edit-find", "検").hint = "通常の文書検索";
  b.Add("ForwardSearch", "前方再検索(&X)", "F3").hint = "設定したキーワードでさらに先を検索";
  b.Add("BackSearch", "後方再検索(&Y)", "Shift+F3").hint = "設定したキーワードで後方を再検索";
  Icon(b.Add("Replace", "置換(&Z)", "Ctrl+R"), "edit-find-replace", "置").hint = "キーワードの置換";
  disabled(b.Add("mnuInternetSearch", "キーワードを検索エンジンで検索", "Ctrl+E")).hint =
      "インスタントインデックス内のキーワードで検索";
  b.Add("InstantIndexStart", "インスタントインデックス：解析開始");
  disabled(b.Add("InstantIndexNext", "インスタントインデックス：次へ"));
  disabled(b.Add("InstantBefore", "インスタントインデックス：前へ"));
  disabled(b.Add("InstantIndexToukei", "インスタントインデックス：統計ファイル作成"));

  b.Category("表示");
  Icon(check(b.Add("CodePanelOnOFF", "コード／辞書パネルを表示(&C)"), true), "view-right-new", "コ");
  Icon(check(b.Add("ToolPanelOnOff", "ツールパネルを表示(&T)"), true), "view-split-top-bottom", "ツ");
  check(b.Add("ShowStatusBar", "ステータスバーの表示"), true);
  Icon(b.Add("mnuInstantIndex", "インスタントインデックスを表示(&I)"), "view-list-text", "索");
  Icon(b.Add("mnuGogunHosoku", "文書内　語群捕捉を表示(&G)"), "edit-find", "捕");
  Icon(b.Add("mnuFileGrep", "ファイル横断検索を表示(&F)"), "system-search", "横");
  Icon(b.Add("mnuIkkatu", "一括辞書検索を表示(&I)"), "accessories-dictionary", "辞");
  b.Add("DispLineNum", "行番号表示(&L)");
  b.Add("LetterSize", "文字サイズ(&M)");
  b.Add("Hueboxting", "色分け設定(&S)");
  b.Add("ChangeParser", "色分け表示");
  b.Add("EditorColor", "エディタの色(&E)");
  check(b.Add("FStandard", "Standard"), true, 1);
  for (const char* f : {"FHTML", "FDelphi", "FPerl", "FCPP"}) {
    const std::string n = f;
    check(b.Add(n, n == "FHTML" ? "HTML" : n == "FDelphi" ? "Delphi/Pascal" : n == "FPerl" ? "Perl" : "C/C++"), false,
          1);
  }
  check(b.Add("BkColStandard", "標準の色", {}, 0), true, 3);
  check(b.Add("BKColTwilight", "トワイライト", {}, 1), false, 3);
  check(b.Add("BKColBlue", "ブルー", {}, 2), false, 3);

  b.Category("文字サイズ");
  Icon(b.Add("SizeLarger", "大きくする(&O)", "Ctrl+L"), "zoom-in", "大");
  Icon(b.Add("SizeSmaller", "小さくする（&S)", "Ctrl+P"), "zoom-out", "小");
  b.Add("SpecifySize", "数値指定");
  for (int size : {1, 3, 5, 7, 10, 13, 15, 20, 30, 40}) {
    b.Add("FntSize" + TwoDigits(size), std::string("Size") + (size < 10 ? " " : "") + std::to_string(size), {}, size);
  }

  b.Category("挿入");
  Icon(b.Add(PhraseActions(), "InsertDate"), "x-office-calendar", "日");
  Icon(b.Add(PhraseActions(), "InsertTime"), "appointment-new", "時");
  Icon(b.Add(PhraseActions(), "InsertCalendar"), "office-calendar", "暦");
  b.Add("InsertCRCF", "改行を挿入");
  b.Add("InsertTab", "タブを挿入");

  b.Category("ツール");
  b.Add("RegistTango", "IME単語登録(&T)");
  b.Add("IMESetting", "IME全般の設定(&Z)");
  b.Add("IMEDicSetting", "IME辞書/漢字の設定(&D)");
  Icon(b.Add(ToolActions(), "CalcExe"), "accessories-calculator", "電");
  Icon(b.Add("IEBrowse", "IEで閲覧(&I)"), "web-browser", "Ｉ").hint = "現在のファイルを，インターネットエクスプローラーで表示";
  Icon(b.Add("NEBrowse", "NEで閲覧(&N)"), "internet-web-browser", "Ｎ").hint =
      "現在開いているファイルをネットスケープナビゲーターで表示";
  Icon(b.Add("GeneralSetting", "全般の設定(&Z)"), "preferences-system", "設");
  b.Add("CustomizeActionBars1", "メニューのカスタマイズ(&C)", "Ctrl+U");
  b.Add("ResetMenu", "メニューを初期状態に戻す(&R)");
  Icon(b.Add("kbdSetting", "キーボードのカスタマイズ(&K)"), "preferences-desktop-keyboard", "鍵");

  b.Category("外部ツール");
  b.Add(ToolActions(), "ToolSetting");
  for (int n = 1; n <= 7; ++n) b.Add(ToolActions(), "Tool" + std::to_string(n));

  b.Category("ウィンドウ");
  check(b.Add("WndAlwaysForeGround", "常に最前面表示"));
  check(b.Add("WndTransparent", "半透明にする"));
  b.Add("WndTile", "並べて表示");
  b.Add("WndCascade", "重ねて表示");
  b.Add("WndVertical", "上下に並べて表示");
  b.Add("WndHorizontal", "左右に並べて表示");
  b.Add("WndAllNormarize", "すべて表示");
  b.Add("WndAllSmallize", "すべて最小化");
  b.Add("WndNextLumora", "次のルモラ", "Ctrl+Tab");
  b.Add("WndBeforeLumora", "前のルモラ", "Ctrl+Shift+Tab");
  b.Add("WndOtherLumoras", "起動中のルモラ");

  b.Category("ヘルプ");
  Icon(b.Add("HelpContents1", "目次(&C)"), "help-contents", "目");
  Icon(b.Add("HelpAbout", "バージョン情報(&A)"), "help-about", "版");
  Icon(b.Add("GoToHomepage", "作者のホームページ(&H)"), "go-home", "家").hint = "作者のホームページを表示";
  b.Add("Lumora", "「ルモラエディタ」ページ(&E)").hint = "ルモラエディタのページ";
  Icon(b.Add("MailAboutLumora", "友人に「ルモラエディタ」を知らせる"), "mail-send", "便");

  b.Category("定型句");
  // The phrase commands carry their phrase as data, so the table gives them no number.
  for (int n = 1; n <= 30; ++n) b.Add(PhraseActions(), "T" + std::to_string(n)).tag = 0;
  b.Add(PhraseActions(), "Sonota");
  b.Add(PhraseActions(), "EditPhraseFile");

  b.Category("漢字コード");
  {
    const char* codes[] = {"KcodeSJIS", "KCodeJIS", "KCodeEUC", "KCodeUnicodeLE", "KCodeUTF8"};
    int n = 0;
    for (const char* c : codes) b.Add(c, c, {}, n++);
  }

  b.Category("行番号");
  check(b.Add("LNothing", "行番号なし", {}, 0), false, 4);
  check(b.Add("LEach", "行番号各行", {}, 1), false, 4);
  check(b.Add("LLiteral", "行番号実際行", {}, 2), false, 4);

  b.Category("ブックマーク");
  b.Add("BookMarkSet", "ブックマーク設定");
  b.Add("BookMarkJump", "ブックマークに移動");
  for (int n = 0; n < 10; ++n) {
    b.Add("BookMark" + TwoDigits(n + 1), "しおり" + TwoDigits(n), "Ctrl+Shift+" + std::to_string(n), n);
  }
  for (int n = 0; n < 10; ++n) {
    b.Add("Jump" + TwoDigits(n + 1), "しおり" + TwoDigits(n) + "に移動", "Ctrl+" + std::to_string(n), n);
  }

  b.Category("カーソル移動");
  const char* caret[][2] = {{"CaretUp", "上に移動"},           {"CaretDown", "下に移動"},
                            {"CaretLeft", "左に移動"},         {"CaretRight", "右に移動"},
                            {"CaretTop", "行頭に移動"},        {"CaretTail", "行末に移動"},
                            {"CaretFileTop", "ファイルの先頭に移動"}, {"CaretFileEnd", "ファイルの最後に移動"}};
  for (const auto& c : caret) b.Add(c[0], c[1]);
  return std::move(b.table);
}

// Built by the first caller and never changed afterwards, which is what lets FindCommand hand out
// pointers and key its index by views of the names.
const std::vector<TCommandSpec>& Table() {
  static const std::vector<TCommandSpec> table = BuildTable();
  return table;
}

// The built-in bars in a compact form: items separated by blanks, "-" a
// separator, "Name&X" a command with its own accelerator, "[" ... "]" the
// sub-items of the item before, "{Caption}" a top-level menu.
const char* const kMainMenu = R"(
{ファイル(&F)} FileNew&Y FileOpen FileReopen&Z [ ]
  ReloadwithChar&W [ KcodeSJIS&K KCodeUnicodeLE&C KCodeEUC&o KCodeUTF8&d KCodeJIS&e ]
  FileClose ImportFileFromOtherType&U [ ImportHTML&Z ImportDoc&Y ImportRTF&X ]
  EditSave FileSaveAs FileSaveSpecifyKCode&V - FilePrint FilePrintPreview FileExportPdf&D PrintOut&T CloseEditor - OpenMyDocment OpenRecentFile
{編集(&E)} InsPhrases&O [ T1&T T2&2 T3&3 T4&4 T5&5 T6&6 T7&7 T8&8 T9&9 T10&0 T11&1 T12 T13 T14 T15 T16
    Sonota&Y [ T17 T18&1 T19&9 T20&2 T21&T T22 T23&3 T24&4 T25&5 T26&6 T27&7 T28&8 T29 T30&0 ] - EditPhraseFile&E ]
  - EditCut EditCopy EditPaste EditPasteBox&K EditBoxMode&F EditDelete&G ClearClip&V SelectAll EditUndo&Z EditRedo&W
  - BookMarkSet&D [ BookMark01&0 BookMark02&1 BookMark03&2 BookMark04&3 BookMark05&4 BookMark06&5 BookMark07&6
                    BookMark08&7 BookMark09&8 BookMark10&9 ]
    BookMarkJump&A [ Jump01&Z Jump02&1 Jump03&2 Jump04&3 Jump05&0 Jump06&5 Jump07&6 Jump08&7 Jump09&8 Jump10&9 ]
  - mnuConvert&M [ ToZenkaku&Z ToHankaku&Y ToHiragana&X ToKatakana&W ToUpperCase&V ToLowerCase&U ToHiraganaSpace&T
                   ToKanjiSpace&S ToSpacesSpace&R ToSpaceCRLF&P ToCRsOneCR&O ToRenban&N ToInsAtHead&M ToInsAtTail&L
                   ToSort&Q ToSameLinesOneLine&K ToHTTPEncode&H ToHTTPDecode&J ToReverse&I ]
    InsertDate&X InsertTime&S InsertCalendar&R
  - DocumentInfo FileNameCopy
  - IMEPadShow&0 [ IMEPADdefault IMEPADsoft IMEPADhand IMEPADstroke IMEPADradical IMEPADsymbol IMEPADsound ]
{検索(&S)} Search ForwardSearch BackSearch Replace - mnuInternetSearch&U
  - InstantIndexStart&V InstantIndexToukei&T InstantIndexNext&S InstantBefore&R
{表示(&I)} CodePanelOnOFF ToolPanelOnOff ShowStatusBar&Z
  - LetterSize [ SizeLarger SizeSmaller - SpecifySize&Z [ FntSize01 FntSize03 FntSize05 FntSize07 FntSize10
                                                         FntSize13 FntSize15 FntSize20 FntSize30 FntSize40 ] ]
    Hueboxting [ Hueboxting - FStandard&a FHTML&M FDelphi&e FPerl&r FCPP&C ]
    DispLineNum [ LNothing&Y LEach&Z LLiteral&X ]
    EditorColor [ BkColStandard&Z BKColTwilight&Y BKColBlue&X ]
  - mnuInstantIndex mnuGogunHosoku mnuFileGrep mnuIkkatu&V
{ツール(&Z)} RegistTango CalcExe&Y - IEBrowse NEBrowse - GeneralSetting IMESetting&M IMEDicSetting
  CustomizeActionBars1 kbdSetting - ResetMenu
{外部ツール(&Y)} ToolSetting&Z Tool1&Y Tool2&X Tool3&W Tool4&V Tool5&U Tool6&T Tool7&S
{ウィンドウ(&X)} WndAlwaysForeGround&R WndTransparent&P - WndTile&Z WndCascade&Y WndVertical&X WndHorizontal&W
  - WndAllNormarize&V WndAllSmallize&U - WndNextLumora&T WndBeforeLumora&S WndOtherLumoras&Q [ ]
{ヘルプ(&H)} HelpContents1 - GoToHomepage Lumora - MailAboutLumora&Z HelpAbout
)";

// Has no "{Caption}", so all its items land directly in the top-level list. The "[ ]" after
// FileOpen parses to an empty list of sub-items, the same as if it were left out.
const char* const kToolBar = R"(
FileNew EditSave FileOpen [ ] EditCut EditCopy EditPaste EditUndo EditRedo InsPhrases DocumentInfo
- SizeLarger SizeSmaller - IMEPADdefault CodePanelOnOFF ToolPanelOnOff
- mnuInstantIndex mnuGogunHosoku mnuFileGrep mnuIkkatu - IEBrowse NEBrowse - InsertDate InsertTime InsertCalendar
- GoToHomepage
)";

// Only blanks and line feeds separate tokens, so brackets need a blank on each side: "FileOpen["
// would be taken as one command name and refused by ParseItems.
std::vector<std::string> Tokens(std::string_view text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\n') {
      ++i;
      continue;
    }
    std::size_t j = i;
    if (c == '{') {
      // Runs to the closing brace, so a menu caption may contain blanks. The layout texts must
      // close every "{", as the search result is used unchecked.
      j = text.find('}', i) + 1;
    } else {
      while (j < text.size() && text[j] != ' ' && text[j] != '\n') ++j;
    }
    out.emplace_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

// One call reads one list, and all levels advance the same `pos`. In "{A} X [ Y ] {B}" the top
// level meets {A} and recurses; that call adds X, recurses again at "[" for Y, and the inner call
// consumes "]" and returns Y as X's sub-items. At {B} the menu's call returns without consuming
// it, and the top level starts the next menu there.
std::vector<TBarItem> ParseItems(const std::vector<std::string>& tokens, std::size_t& pos, bool topLevel) {
  std::vector<TBarItem> items;
  while (pos < tokens.size()) {
    const std::string& t = tokens[pos];
    if (t == "]") {
      ++pos;
      return items;
    }
    if (t[0] == '{' && topLevel) {
      TBarItem menu;
      // Cuts off the braces. The command stays empty, which is what makes the item a menu.
      menu.caption = t.substr(1, t.size() - 2);
      ++pos;
      menu.children = ParseItems(tokens, pos, false);
      items.push_back(std::move(menu));
      continue;
    }
    if (t[0] == '{') return items;  // the next top-level menu
    ++pos;
    if (t == "[") {
      // Attaches to the item read just before, so "[" can't be the first token of a list.
      items.back().children = ParseItems(tokens, pos, false);
      continue;
    }
    TBarItem item;
    if (t == "-") {
      item.separator = true;
    } else {
      const std::size_t amp = t.find('&');
      item.command = t.substr(0, amp);
      // Unlike a name in the user's file, which is dropped, an unknown name here is a mistake in
      // the built-in text and stops BuiltInLayout with an exception.
      if (!FindCommand(item.command)) throw std::logic_error("layout names an unknown command: " + item.command);
      // "FileNew&Y" turns the table's "新規作成(&N)" into "新規作成(&Y)". Just one byte after "&" is used,
      // so the accelerator has to be ASCII. Without "&" the caption stays empty and ItemCaption
      // takes the table's.
      if (amp != std::string::npos) item.caption = WithAccelerator(FindCommand(item.command)->caption, t[amp + 1]);
    }
    items.push_back(std::move(item));
  }
  return items;
}

std::vector<TBarItem> Parse(std::string_view text) {
  const std::vector<std::string> tokens = Tokens(text);
  std::size_t pos = 0;
  return ParseItems(tokens, pos, true);
}

// Walks depth first and passes the best match so far along, so a matching sub-item replaces its
// parent and a later sibling replaces both. The text is matched anywhere in the displayed caption,
// accelerator mark included. The result points into `items` and is no longer valid once that list
// is changed.
const TBarItem* FindLast(const std::vector<TBarItem>& items, std::string_view text, const TBarItem* found) {
  for (const TBarItem& item : items) {
    if (!item.separator && ItemCaption(item).find(text) != std::string::npos) found = &item;
    found = FindLast(item.children, text, found);
  }
  return found;
}

}  // namespace

std::span<const TCommandSpec> CommandTable() { return Table(); }

// Exact, case-sensitive match; null for an unknown name, which the layout file reader relies on to
// drop items. Should a name occur twice in the table, emplace keeps the first.
const TCommandSpec* FindCommand(std::string_view name) {
  static const std::unordered_map<std::string_view, const TCommandSpec*> index = [] {
    std::unordered_map<std::string_view, const TCommandSpec*> m;
    for (const TCommandSpec& s : Table()) m.emplace(s.name, &s);
    return m;
  }();
  const auto it = index.find(name);
  return it == index.end() ? nullptr : it->second;
}

std::span<const std::string> CommandCategories() {
  // A static copy, since the returned span owns nothing and needs strings that outlive the call.
  static const std::vector<std::string> categories(std::begin(kCategories), std::end(kCategories));
  return categories;
}

// First cuts one trailing accelerator, then drops the marks left inside: "A&B" becomes "AB", and
// "&&" becomes a single "&".
std::string WithoutAccelerator(std::string_view caption) {
  std::string s(caption);
  // Both opening brackets occur in the table, as in "小さくする（&S)", whose closing bracket is still
  // ASCII.
  for (std::string_view tail : {std::string_view("（&"), std::string_view("(&")}) {
    const std::size_t at = s.rfind(tail);
    // "(&X)" or "（&X)" at the very end.
    if (at != std::string::npos && at + tail.size() + 2 == s.size() && s.back() == ')') {
      s.erase(at);
      break;
    }
  }
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      if (i + 1 < s.size() && s[i + 1] == '&') out += s[++i];
      continue;
    }
    out += s[i];
  }
  return out;
}

// The old accelerator goes first, so "開く(&O)" with X becomes "開く(&X)" rather than carrying two.
std::string WithAccelerator(std::string_view caption, char letter) {
  return WithoutAccelerator(caption) + "(&" + letter + ")";
}

// One shared constant object; a caller who wants to edit the layout works on a copy, as
// ReadBarLayoutFile does. If parsing throws, the static stays uninitialized and the next call
// tries again.
const TBarLayout& BuiltInLayout() {
  static const TBarLayout layout = [] {
    TBarLayout l;
    l.mainMenu = Parse(kMainMenu);
    l.toolBar = Parse(kToolBar);
    return l;
  }();
  return layout;
}

// The item's own caption wins, then the table's. A menu or separator has no command to fall back
// on, so its caption is returned even when empty; a command missing from the table shows its bare
// name.
std::string ItemCaption(const TBarItem& item) {
  if (!item.caption.empty() || item.command.empty()) return item.caption;
  const TCommandSpec* s = FindCommand(item.command);
  return s ? s->caption : item.command;
}

const TBarItem* FindLastItemWithCaption(const std::vector<TBarItem>& items, std::string_view text) {
  return FindLast(items, text, nullptr);
}

}  // namespace lumora
