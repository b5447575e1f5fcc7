#include "app/shell/editorsetup.h"

#include "editor/view/teditor.h"

namespace lumora::app {
namespace {
// Characters that may not begin a row, may not end one, and may hang past the
// wrap width.
const char* kNoBegin = "、。，．・？！゛゜ヽヾゝゞ々ー）］｝」』!),.:;?]}｡｣､･ｰﾞﾟ";
const char* kNoEnd = "（［｛「『([{｢";
const char* kHanging = "、。，．,.｡､";
}  // namespace

editor::TEditor* NewLumoraEditor(const QString& name, QWidget* parent) {
  auto* e = new editor::TEditor(parent);
  e->setObjectName(name);
  e->SetLineBreakChars(QString::fromUtf8(kNoBegin), QString::fromUtf8(kNoEnd), QString::fromUtf8(kHanging));
  e->SetWordWrap(true);
  editor::WrapOptions wrap = e->WrapOption();
  wrap.WordBreak = true;
  wrap.Leading = true;
  wrap.FollowPunctuation = true;
  e->SetWrapOption(wrap);
  return e;
}

}  // namespace lumora::app
