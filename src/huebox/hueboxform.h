// Huebox's window "エディタ色設定": three previews side by side (standard,
// twilight, blue), the nine basic colours of each preset on the first page,
// and on four more pages the fountain frames of each kind for each preset.
// It reads the user's colour-scheme file (or the factory file, or, with
// neither, the colours we ship) and O&K writes the whole user's file at once.
#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "core/settings/colourscheme.h"
#include "huebox/hueboxdialogs.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace lumora::editor {
class TEditor;
}

namespace lumora::huebox {

// The preview texts shipped with the programs, one per page of the window.
inline constexpr const char* kSampleNames[5] = {"sample.txt", "sample.htm", "sample.pas", "sample.pl", "sample.cpp"};

class TColourBox;
class TFountainFrame;

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  // dialogs: null for the real message boxes. dataDir: where Default.ecl and
  // the sample files are; empty for the shipped files beside the program.
  explicit TForm1(THueboxDialogs* dialogs = nullptr, const QString& dataDir = {}, QWidget* parent = nullptr);
  ~TForm1() override;

  // The three previews, standard, twilight, blue.
  editor::TEditor* Editor1 = nullptr;
  editor::TEditor* Editor2 = nullptr;
  editor::TEditor* Editor3 = nullptr;
  QTabWidget* PageControl1;
  QLabel* Label1;
  QPushButton* Button1;  // reload
  QPushButton* Button2;  // cancel
  QPushButton* Button3;  // OK

  editor::TEditor* Preview(int preset) const;
  TColourBox* Box(int preset, TBasicColour c) const { return boxes_[static_cast<std::size_t>(preset)][c]; }
  TFountainFrame* Frame(TFountainKind kind, int preset) const;

  // The scheme the controls hold now, and putting one into them.
  TColourScheme Scheme() const;
  void SetScheme(const TColourScheme& scheme);
  // Changed since the file was last read or written.
  bool IsModified() const { return Scheme() != saved_; }

  QString UserFile() const;
  QString FactoryFile() const;
  QString SampleFile(const char* name) const;

  // False when the user folder cannot be made (the message is shown).
  bool LoadScheme();
  bool SaveScheme();
  void ApplyBoxesToPreviews();
  // Throws TUserFolderError.
  static void EnsureUserFolders();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A new desktop theme: the previews' desktop colours are looked up again.
  void changeEvent(QEvent* event) override;

 private:
  void BuildBasicPage();
  void BuildFramePage(TFountainKind kind, const char* caption);
  void PageControl1Change(int page);
  // Each preview coloured by its preset's fountain of the page shown.
  void ShowPageFountains();
  void BoxChanged(int preset, TBasicColour c);
  void FrameChanged(TFountainFrame* frame);
  void Button1Click();
  void Button2Click();
  void Button3Click();

  std::unique_ptr<THueboxDialogs> ownDialogs_;
  THueboxDialogs* dialogs_;
  QString dataDir_;
  std::array<std::array<TColourBox*, kBasicColourCount>, kPresetCount> boxes_{};
  std::array<std::array<TFountainFrame*, kPresetCount>, 4> frames_{};
  TColourScheme saved_;
};

}  // namespace lumora::huebox
