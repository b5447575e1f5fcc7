/*
 * Spreads one piece of text over the tool panels: each panel gets it as a keyword, cut to its
 * start when long, and the code panel gets the longer text while its tab shows. Both routes use
 * the same limits, so a selection gives the same keyword whichever way it comes. The URL commands
 * change the editor's text and then emit SelectionConverted, which leaves the routing of the new
 * selection to the receiver.
 */
#include "app/langtools/selectionrouter.h"

#include <QAction>

#include "app/langtools/codepanel.h"
#include "app/common/commandsink.h"
#include "app/common/toolpanel.h"
#include "core/langtools/urlcode.h"
#include "core/text/cp932.h"
#include "core/text/utf8.h"
#include "editor/view/teditor.h"
#include "app/common/uitext.h"

namespace lumora::app {

namespace {
// A selection this long is no word: the fields get its start.
constexpr std::size_t kWordBytes = 249;
constexpr std::size_t kWordStartChars = 20;
}  // namespace

TSelectionRouter::TSelectionRouter(editor::TEditor* editor1, std::vector<TToolPanel*> panels, TCodePanel* codePanel,
                                   QObject* parent)
    : QObject(parent), editor1_(editor1), panels_(std::move(panels)), codePanel_(codePanel) {}

void TSelectionRouter::RouteSelection(const QString& text) {
  const std::string utf8 = text.toStdString();
  // The width is counted in code page 932 bytes, not UTF-8: 124 kanji of two bytes each make 248
  // and pass whole, 125 make 250 and only the first 20 characters go on.
  const QString value =
      Cp932Width(utf8) < kWordBytes ? text : QString::fromStdString(std::string(TakeCodePoints(utf8, kWordStartChars)));
  for (TToolPanel* panel : panels_) panel->SetKeyword(value);
  if (codePanel_ && IsCurrentTab(codePanel_)) {
    codePanel_->ShowCodes(text);
  }
}

void TSelectionRouter::RouteEditorSelection() {
  // Enough for the word (under 249 bytes) and the listed 100 characters.
  constexpr std::size_t kHeadBytes = 1024;
  const editor::EditorModel& m = editor1_->Model();
  bool whole = false;
  const std::string head = m.SelectedTextHead(kHeadBytes, &whole);
  // Without a selection the panels keep the keyword they have.
  if (head.empty()) return;
  if (whole) {
    RouteSelection(QString::fromStdString(head));
    return;
  }
  // Over 1024 bytes is over 249 code page 932 bytes: the panels get its start.
  const QString value = QString::fromStdString(std::string(TakeCodePoints(head, kWordStartChars)));
  for (TToolPanel* panel : panels_) panel->SetKeyword(value);
  // The head is only a part, so the count of the whole selection goes with it.
  if (codePanel_ && IsCurrentTab(codePanel_)) codePanel_->ShowCodes(head, m.SelectedCodePoints());
}

void TSelectionRouter::AddCommands(TCommandSink& sink) {
  QAction* encode = sink.AddCommand("ToHTTPEncode");
  encode->setStatusTip(ui::U("漢字などをHTTP文字列に"));
  connect(encode, &QAction::triggered, this, [this] { ConvertSelectionUrl(false); });
  QAction* decode = sink.AddCommand("ToHTTPDecode");
  decode->setStatusTip(ui::U("HTTP文字列を通常文字列に"));
  connect(decode, &QAction::triggered, this, [this] { ConvertSelectionUrl(true); });
}

void TSelectionRouter::ConvertSelectionUrl(bool decode) {
  editor::EditorModel& m = editor1_->Model();
  const std::string selected = m.SelectedText();
  if (selected.empty()) return;
  const std::string lines = decode ? HttpDecodeLines(selected) : HttpEncodeLines(selected);
  if (m.BoxMode()) {
    // A box stays a box: each row's piece is replaced by its own converted line.
    m.PasteBox(lines);
    editor1_->Refresh();
    emit SelectionConverted();
    return;
  }
  // Read before the replacement, which changes the selection. A result of 9 bytes put in at offset
  // 10 is then selected from 10 to 19.
  const std::size_t start = m.SelStart();
  editor1_->ReplaceSelection(lines);
  m.Select(start, start + lines.size());
  editor1_->Refresh();
  emit SelectionConverted();
}

}  // namespace lumora::app
