// The colours of the main editor: the three background presets, the four
// syntax-colouring fountains, the colour-scheme file they come from, the
// font-size commands, and running Huebox to edit the scheme (the scheme is
// read again when it ends). The window creates one, adds its commands and
// menus, and calls it at start-up and after a document is loaded or named.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <optional>
#include <memory>

#include "core/settings/fountaindata.h"

class QAction;
class QActionGroup;
class QMenu;
class QProcess;
class QWidget;

namespace lumora {
class TProfileFile;
}

namespace lumora::editor {
class TEditor;
class TFountain;
}  // namespace lumora::editor

namespace lumora::app {

class TCommandSink;
class TMessageDialogs;

class TColourCommands : public QObject {
  Q_OBJECT
 public:
  // Font sizes run from 1 point up to this.
  static constexpr int kMaxFontSize = 72;

  TColourCommands(editor::TEditor* editor1, TMessageDialogs& messages, QWidget* dialogParent,
                  QObject* parent = nullptr);
  ~TColourCommands() override;

  void AddCommands(TCommandSink& sink);
  // The submenus 文字サイズ, 色分け設定 and エディタの色 of the view menu.
  void AddToViewMenu(QMenu* view, const TCommandSink& sink);

  // Where the factory file and the huebox program are looked for: the
  // program's own folder unless set.
  void SetProgramDir(const QString& dir) { programDir_ = dir; }
  QString ProgramDir() const;
  void SetHueboxPath(const QString& path) { hueboxPath_ = path; }
  QString HueboxPath() const;
  QString ColourSchemePath() const;

  int CurrentPreset() const;
  TFountainKind CurrentFountainKind() const;
  const editor::TFountain& Fountain(TFountainKind kind) const;

  // Start-up: the preset the settings file holds, when it holds one.
  void RestorePreset(std::optional<int> stored);
  // A preset command: check it, colour the editor, store the choice.
  void ChoosePreset(int preset);
  void CheckPreset(int preset);
  void ApplyBasicColours(int preset);
  void LoadSyntaxColours(int preset);
  void SelectFountain(int kind);
  void FountainForFileName(const QString& fileName);

  void RunHuebox();
  // The running huebox, or null.
  QProcess* HueboxProcess() const { return huebox_; }

  void SetFontSize(int points);
  void SizeLarger();
  void SizeSmaller();

 signals:
  void StatusText(const QString& text);   // status panel 4
  void FontSizeChanged();
  void SettingsChanged();                 // the window writes its quick settings
  void HueboxFinished();                  // the scheme has been read again

 private:
  void CheckFixedSys();
  void OnHueboxFinished();

  editor::TEditor* editor1_;
  TMessageDialogs& messages_;
  QWidget* dialogParent_;
  QString programDir_;
  QString hueboxPath_;
  std::array<std::unique_ptr<editor::TFountain>, 4> fountains_;
  std::array<QAction*, 3> presetActions_{};
  std::array<QAction*, 5> fountainActions_{};
  QActionGroup* presetGroup_ = nullptr;
  QActionGroup* fountainGroup_ = nullptr;
  QAction* hueboxAction_ = nullptr;
  QProcess* huebox_ = nullptr;
};

}  // namespace lumora::app
