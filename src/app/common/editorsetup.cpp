#include "app/common/editorsetup.h"

#include "editor/view/teditor.h"

namespace lumora::app {

// The control's own line-breaking characters are those of the program; the
// editing keys belong to the window's commands (EditUndo ... SelectAll).
editor::TEditor* NewLumoraEditor(const QString& name, QWidget* parent) {
  auto* e = new editor::TEditor(parent);
  e->setObjectName(name);
  e->SetOwnEditKeys(false);
  e->SetWordWrap(true);
  editor::WrapOptions wrap = e->WrapOption();
  wrap.WordBreak = true;
  wrap.Leading = true;
  wrap.FollowPunctuation = true;
  e->SetWrapOption(wrap);
  return e;
}

}  // namespace lumora::app
