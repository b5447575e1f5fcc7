// TEditorProp: every property of a TEditor that the user sets (font, colours,
// view, marks, left bar, ruler, margins, caret, wrap, undo), copied to and
// from a control and stored in the settings file under one entry name: a
// count entry NAME_c and numbered entries NAME_d0, NAME_d1, ... that hold the
// versioned, checksummed content in hexadecimal. A missing or damaged entry
// loads as the defaults.
#pragma once

#include <QString>

#include <string>
#include <string_view>

#include "editor/view/teditor.h"

namespace lumora {
class TProfileFile;
}

namespace lumora::editor {

class TEditorProp {
 public:
  TEditorProp();

  QString FontName;
  int FontSize = 10;  // points
  EditorColors Colors;
  ViewOptions View;
  MarkOptions Marks;
  LeftbarOptions Leftbar;
  RulerOptions Ruler;
  MarginOptions Margin;
  CaretOptions Caret;
  bool WordWrap = true;
  int WrapWidth = 80;
  WrapOptions WrapOption;
  int UndoListMax = 100;
  QString NoBeginChars, NoEndChars, HangingChars;

  void AssignFrom(const TEditor& editor);
  void AssignTo(TEditor& editor) const;

  // The content as text, and back. Parse gives false, and leaves the holder
  // at its defaults, for anything but a whole content of a known version;
  // single values out of range keep their defaults.
  std::string Serialize() const;
  bool Parse(std::string_view text);

  // Stores under section/name, removing numbered entries a longer earlier
  // content left behind. Throws TFileError when the file cannot be written.
  void Save(TProfileFile& file, const std::string& section, const std::string& name) const;
  // False when the entry is missing or damaged; the holder then has the defaults.
  bool Load(const TProfileFile& file, const std::string& section, const std::string& name);

  bool operator==(const TEditorProp&) const;

  static constexpr int kVersion = 1;
  static constexpr std::size_t kHexPerEntry = 200;  // digits per numbered entry
};

}  // namespace lumora::editor
