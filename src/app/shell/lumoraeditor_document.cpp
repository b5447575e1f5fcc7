// The document side of the main window: open, load, save, reload, close.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>

#include "app/document/recentdocs.h"
#include "app/document/savefileoption.h"
#include "app/shell/lumoraeditor.h"
#include "core/text/cp932.h"
#include "core/text/utf8.h"
#include "editor/view/teditor.h"

namespace lumora::app {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

const char* kOpenFilter =
    "すべてのファイル (*.*)|*.*|テキストファイル(*.txt)|*.txt|HTML文書(*.htm;*.html)|*.htm;*.html|"
    "アセンブラ関連(*.asm;*.inc)|*.asm;*.inc|C言語関連(*.c;*.cpp;*.h)|*.c;*.cpp;*.h|Java関連(*.java;*.h)|*.java;*.h|"
    "Delphi関連(*.pas;*.dpr)|*.pas;*.dpr|"
    "読み出し可能ファイル(*.txt;*.bat;*.htm;*.html;*.ini;*.inf;*.log;*.mac;*.asm;*inc;*.c;*.cpp;*.h;*.java;*.pas;*.dpr)|"
    "*.txt;*.bat;*.htm;*.html;*.ini;*.inf;*.log;*.mac;*.asm;*inc;*.c;*.cpp;*.h;*.java;*.pas;*.dpr";
const char* kOpenFilterWithPerl =
    "すべてのファイル (*.*)|*.*|テキストファイル(*.txt)|*.txt|HTML文書(*.htm;*.html)|*.htm;*.html|"
    "アセンブラ関連(*.asm;*.inc)|*.asm;*.inc|C言語関連(*.c;*.cpp;*.h)|*.c;*.cpp;*.h|Java関連(*.java;*.h)|*.java;*.h|"
    "Delphi関連(*.pas;*.dpr)|*.pas;*.dpr|"
    "読み出し可能ファイル(*.txt;*.bat;*.htm;*.html;*.ini;*.inf;*.log;*.mac;*.asm;*inc;*.c;*.cpp;*.h;*.java;*.pas;*.dpr;*.pl)|"
    "*.txt;*.bat;*.htm;*.html;*.ini;*.inf;*.log;*.mac;*.asm;*inc;*.c;*.cpp;*.h;*.java;*.pas;*.dpr;*.pl|"
    "Perl関連（*.pl）|*.pl";
const char* kSaveFilter = "テキストファイル(*.txt)|*.txt|CSVファイル（*.csv）|*.csv|すべてのファイル (*.*)|*.*";

// Both JIS variants share one command. A code without a command gives an empty string, which
// matches none of the names in UpdateReloadCommands, so all five reload commands then stay
// enabled.
QString ReloadCommandFor(TCodeKind code) {
  switch (code) {
    case TCodeKind::Jis83:
    case TCodeKind::Jis78: return "KCodeJIS";
    case TCodeKind::Euc: return "KCodeEUC";
    case TCodeKind::Sjis: return "KcodeSJIS";
    case TCodeKind::Unicode: return "KCodeUnicodeLE";
    case TCodeKind::Utf: return "KCodeUTF8";
    default: return {};
  }
}

}  // namespace

// The result may be empty, as for a line of nothing but spaces; SaveDocumentAs then proposes no
// name at all.
QString ProposedNameFromFirstLine(const QString& firstLine) {
  QString name = firstLine;
  // Path separators and wildcards become underscores one for one, so "a/b:c" gives "a_b_c" and
  // can't be taken for a folder path.
  for (QChar c : QStringLiteral("\\/:,;*?\"<>|")) name.replace(c, '_');
  int k = 0;
  while (k < name.size() && (name[k] == ' ' || name[k] == QChar(0x3000))) ++k;
  // Leading ASCII and full-width spaces go before the cut, so that they don't use up the thirty
  // characters.
  name = name.mid(k);
  // Thirty characters, not thirty UTF-16 units.
  const std::string utf8 = name.toStdString();
  return QString::fromStdString(std::string(TakeCodePoints(utf8, 30)));
}

void TLumoraEditor::ShowFileError(const QString& text) { Ask(TMsgKind::Error, text, TButtons::Ok); }

// With a file on disk the modified flag alone decides, so a file whose text was wholly deleted
// still counts as changed. Without one, an empty text has nothing to lose and counts as
// unmodified, whatever the flag says.
bool TLumoraEditor::IsDocumentModified() const {
  const editor::TEditor* e = editors_[0];
  if (QFileInfo(documentPath_).isFile()) return e->Model().Modified();
  return e->Model().Modified() && e->Model().TextLength() > 0;
}

// One window holds one document. A copy that already has the file is brought forward; otherwise
// the file is loaded here only if this window is empty and unmodified, and in every other case a
// new instance gets it.
void TLumoraEditor::OpenDocument(const QString& path) {
  if (ActivateInstanceWithFile(path)) {
    // The flag is left alone when the file is this window's own document, because then this is the
    // copy that was wanted.
    if (documentPath_ != path) terminateAfterStart_ = true;
    return;
  }
  if (IsDocumentModified()) {
    StartNewInstance(path);
  } else if (editors_[0]->Model().TextLength() == 0) {
    LoadDocument(path);
    // Runs even when LoadDocument has given up; the window was empty before, so the caret has
    // nowhere else to be.
    editors_[0]->Model().SetCaretRowCol(0, 0);
    editors_[0]->ScrollCaretIntoView();
  } else {
    StartNewInstance(path);
  }
  NotifyOtherInstances(MsgRecentFilesChanged);
}

// Nothing of the current document changes until the file has been read: each failure returns
// before SetText, leaving text, path and save settings as they were.
void TLumoraEditor::LoadDocument(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    dialogs_->Beep();
    Ask(TMsgKind::Information, path + "\r" + U("が見つかりません"), TButtons::Ok);
    return;
  }
  std::string text;
  try {
    // Reading fails in two ways: a false return leaves its reason in fileUnit_.Message, while a
    // TFileError carries its own text. Both must be handled here.
    if (!fileUnit_.LoadFile(path.toStdString(), text)) {
      Ask(TMsgKind::Warning, QString::fromStdString(fileUnit_.Message.text), TButtons::Yes);
      return;
    }
  } catch (const TFileError& e) {
    ShowFileError(QString::fromStdString(e.what()));
    return;
  }
  editors_[0]->SetText(text);
  documentPath_ = path;
  AddRecentFile(path);
  panels_[2]->setText(QString::fromStdString(fileUnit_.CodeName + "/" + fileUnit_.LineEndName));
  UpdateReloadCommands(fileUnit_.CodeKind, true);
  // The code and line end found in the file are kept for WriteDocument, so a plain save writes the
  // file back in the form it was read.
  saveCode_ = fileUnit_.CodeKind;
  saveLineEnd_ = fileUnit_.LineEndKind;
  UpdateTitle();
  // Cleared after SetText, so that filling the editor can't leave a freshly loaded file marked as
  // changed.
  editors_[0]->Model().SetModified(false);
  if (QAction* a = actions_.value("FileNameCopy")) a->setEnabled(true);
  AddRecentlyUsed(path);
}

// Offers every code but the one the text was just read with. The five commands must be registered
// before this is called, as their actions are used without a check.
void TLumoraEditor::UpdateReloadCommands(TCodeKind current, bool enableParent) {
  const QString skip = ReloadCommandFor(current);
  for (const char* name : {"KcodeSJIS", "KCodeJIS", "KCodeEUC", "KCodeUnicodeLE", "KCodeUTF8"}) {
    actions_.value(name)->setEnabled(skip != name);
  }
  // A first load turns on the parent command; ReloadWithCode passes false, since it is reached
  // with that command already in use.
  if (enableParent) actions_.value("ReloadwithChar")->setEnabled(true);
}

bool TLumoraEditor::SaveDocument() {
  // An untitled document, or one whose file has since vanished, has nothing to overwrite and needs
  // a name from the user.
  if (!QFileInfo(documentPath_).isFile()) return SaveDocumentAs();
  if (settings_.MakeBackUp) {
    const QFileInfo info(documentPath_);
    // Only the last suffix is replaced: "notes.old.txt" is backed up as "notes.old.BAK" in the
    // same folder.
    const QString backup = info.absolutePath() + "/" + info.completeBaseName() + ".BAK";
    try {
      // The copy is taken from the disk before the new text is written, so it holds the previous
      // contents. If it fails, the save is abandoned and the original stays untouched.
      WriteWholeFile(backup.toStdString(), ReadWholeFile(documentPath_.toStdString()));
    } catch (const TFileError& e) {
      ShowFileError(QString::fromStdString(e.what()));
      return false;
    }
  }
  if (!WriteDocument(documentPath_)) return false;
  AddRecentFile(documentPath_);
  UpdateTitle();
  editors_[0]->Model().SetModified(false);
  return true;
}

bool TLumoraEditor::SaveDocumentAs() {
  QString proposed = documentPath_;
  if (documentPath_ == U(kUntitled)) {
    proposed.clear();
    if (editors_[0]->Model().TextLength() > 0) {
      const std::string text = editors_[0]->Text();
      const std::size_t end = text.find("\r\n");
      // Without a line break, find returns npos and substr takes the whole text as the first line.
      const QString name = ProposedNameFromFirstLine(QString::fromStdString(text.substr(0, end)));
      if (!name.isEmpty()) proposed = name;
    }
  }
  // "notes" becomes "notes.txt", but "v1.2" is left alone because "2" counts as its suffix.
  if (!proposed.isEmpty() && QFileInfo(proposed).suffix().isEmpty()) proposed += ".txt";
  const QString chosen = dialogs_->SaveFileName(this, proposed, U(kSaveFilter));
  if (chosen.isEmpty()) return false;
  if (!WriteDocument(chosen)) return false;
  // The document takes its new name only after the write succeeded; a cancelled or failed save
  // leaves it tied to the old one, still marked as modified.
  documentPath_ = ExpandLongPathName(chosen);
  AddRecentFile(documentPath_);
  UpdateTitle();
  editors_[0]->Model().SetModified(false);
  return true;
}

// Tries a strict save first and repeats it with replacement allowed only after the user agrees.
// Returns true only if the file was saved; the callers then update the path, title and modified
// flag.
bool TLumoraEditor::WriteDocument(const QString& path) {
  const std::string text = editors_[0]->Text();
  TEncodeReport report;
  TSaveResult r = fileUnit_.SaveFile(path.toStdString(), text, saveLineEnd_, saveCode_, false, &report);
  if (r == TSaveResult::Unencodable) {
    // The code cannot hold every character: say how many and which comes
    // first, and write nothing unless the user agrees to lose them.
    const QString first = IsRawByte(report.firstChar)
                              ? U("読み込めなかったバイト")
                              : U("「") + QString::fromStdString(Utf8Of(report.firstChar)) + U("」");
    const QString text2 = U("保存する漢字コード（%1）では表せない文字が %2 文字あります（最初は%3）。\r"
                            "表せない文字を「?」に置き換えて保存しますか？")
                              .arg(QString::fromUtf8(CodeNameOf(saveCode_)))
                              .arg(report.count)
                              .arg(first);
    // Closing the question any other way counts as a refusal, so characters are lost only on an
    // explicit Yes.
    if (Ask(TMsgKind::Confirmation, text2, TButtons::YesNo) != TAnswer::Yes) {
      panels_[2]->setText(QString::fromStdString(fileUnit_.CodeName + "/" + fileUnit_.LineEndName));
      return false;
    }
    r = fileUnit_.SaveFile(path.toStdString(), text, saveLineEnd_, saveCode_, true, &report);
  }
  panels_[2]->setText(QString::fromStdString(fileUnit_.CodeName + "/" + fileUnit_.LineEndName));
  // Judges whichever attempt came last, the strict one or the one with replacement.
  if (r != TSaveResult::Saved) {
    Ask(TMsgKind::Error,
        "\"" + path + "\"\r" +
            U("を保存できませんでした。\r読み取り専用になっているか，ファイル名が正しくありません。確認してください。"),
        TButtons::Ok);
    return false;
  }
  return true;
}

void TLumoraEditor::SaveWithCodeAndLineEnd() {
  TSaveFileOptionChoice choice{CodeItemFor(saveCode_), LineEndItemFor(saveLineEnd_), 0};
  if (!dialogs_->SaveFileOption(this, QString::fromStdString(fileUnit_.CodeName),
                                QString::fromStdString(fileUnit_.LineEndName), choice)) {
    return;
  }
  // Stored before saving because WriteDocument reads both from these members, not from arguments.
  saveCode_ = CodeKindOfItem(choice.code);
  saveLineEnd_ = LineEndKindOfItem(choice.lineEnd);
  if (choice.saveType == 0) SaveDocument();
  else SaveDocumentAs();
}

// Reads the file again from disk, decoding it as the given code. As in LoadDocument, the text on
// screen is replaced only after a successful read.
void TLumoraEditor::ReloadWithCode(TCodeKind code) {
  if (!QFileInfo(documentPath_).isFile()) {
    dialogs_->Beep();
    Ask(TMsgKind::Information, documentPath_ + "\r" + U("が見つかりません"), TButtons::Ok);
    return;
  }
  // The question comes only when there are edits to lose.
  if (IsDocumentModified() &&
      Ask(TMsgKind::Confirmation, U("現在の編集内容を保存しないで再読み込みします。よろしいですか？"), TButtons::YesNo) !=
          TAnswer::Yes) {
    return;
  }
  std::string text;
  try {
    if (!fileUnit_.LoadFileAs(documentPath_.toStdString(), code, text)) {
      Ask(TMsgKind::Error, QString::fromStdString(fileUnit_.Message.text), TButtons::Ok);
      return;
    }
  } catch (const TFileError& e) {
    ShowFileError(QString::fromStdString(e.what()));
    return;
  }
  editors_[0]->SetText(text);
  panels_[2]->setText(QString::fromStdString(fileUnit_.CodeName + "/" + fileUnit_.LineEndName));
  UpdateReloadCommands(code, false);
  editors_[0]->Model().SetModified(false);
}

// True means the caller may go on: nothing was changed, the user declined to save, or the save
// worked. False means a wanted save failed or its file dialog was cancelled, so the text must be
// kept.
bool TLumoraEditor::OfferToSaveFirst() {
  if (!IsDocumentModified()) return true;
  if (Ask(TMsgKind::Confirmation, U("編集しているファイルを保存しますか？"), TButtons::YesNo) != TAnswer::Yes) return true;
  return SaveDocument();
}

void TLumoraEditor::CloseDocument() {
  if (!OfferToSaveFirst()) return;
  editors_[0]->SetText("");
  editors_[0]->Model().SetModified(false);
  // SaveDocumentAs compares the path with this name to decide whether to propose one from the
  // first line.
  documentPath_ = U(kUntitled);
  documentStamp_ = 0;
  UpdateTitle();
  // With no file left there is nothing to read again; the next load enables them through
  // UpdateReloadCommands.
  for (const char* name : {"KcodeSJIS", "KCodeJIS", "KCodeEUC", "KCodeUnicodeLE", "KCodeUTF8"}) {
    actions_.value(name)->setEnabled(false);
  }
}

void TLumoraEditor::OpenDroppedFiles(const QStringList& paths) {
  // At most two files are taken: of five dropped on an empty window, the first with text loads
  // here, the second starts a new instance and the other three are ignored.
  for (int i = 0; i < std::min<int>(2, static_cast<int>(paths.size())); ++i) OpenDocument(ExpandLongPathName(paths[i]));
}

void TLumoraEditor::OpenWithDialog(const QString& folder, bool withPerl) {
  const QString path = dialogs_->OpenFileName(this, folder, U(withPerl ? kOpenFilterWithPerl : kOpenFilter), 7);
  if (!path.isEmpty()) OpenDocument(ExpandLongPathName(path));
}

void TLumoraEditor::AddRecentFile(const QString& path) {
  // The newest first, each path once, seven at most; other copies hear of it.
  ReloadRecentFiles();
  const std::string p = path.toStdString();
  // Starting with the new path and skipping its old entry moves it to the front: a, b, c with c
  // added gives c, a, b.
  std::vector<std::string> list{p};
  for (const auto& f : recentFiles_) {
    if (!f.empty() && f != p) list.push_back(f);
  }
  // The number of slots is fixed: older paths beyond it drop off, and unused slots are emptied.
  for (std::size_t i = 0; i < recentFiles_.size(); ++i) recentFiles_[i] = i < list.size() ? list[i] : std::string();
  try {
    ini_.WriteRecentFiles(recentFiles_);
  } catch (const TFileError&) {
    // The list is a convenience; a settings file that cannot be written is
    // reported when the settings are saved.
  }
  RebuildRecentMenu();
}

void TLumoraEditor::ReloadRecentFiles() {
  // Other copies may have changed the stored list, so it is read afresh; without a settings file
  // the list in memory stands.
  if (ini_.IniExists()) recentFiles_ = ini_.ReadRecentFiles();
  RebuildRecentMenu();
}

void TLumoraEditor::RebuildRecentMenu() {
  if (!reopenMenu_) return;
  reopenMenu_->clear();
  for (const auto& f : recentFiles_) {
    if (f.empty()) continue;
    const QString path = QString::fromStdString(f);
    // The path is captured by value because the loop's variable is gone by the time the entry is
    // chosen.
    reopenMenu_->addAction(path, this, [this, path] { OpenDocument(path); });
  }
}

}  // namespace lumora::app
