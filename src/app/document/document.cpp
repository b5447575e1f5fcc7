#include "app/document/document.h"

#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <exception>
#include <optional>
#include <thread>

#include "app/document/documentdialogs.h"
#include "app/document/recentdocs.h"
#include "app/document/savefileoption.h"
#include "app/common/dialogs.h"
#include "app/common/instancemessages.h"
#include "core/text/cp932.h"
#include "core/text/utf8.h"
#include "editor/view/teditor.h"
#include "app/common/uitext.h"

namespace lumora::app {

namespace {

using ui::U;

const char* kOpenFilter =
    "すべてのファイル (*.*)|*.*|テキストファイル(*.txt)|*.txt|HTML文書(*.htm;*.html)|*.htm;*.html|"
    "アセンブラ関連(*.asm;*.inc)|*.asm;*.inc|C言語関連(*.c;*.cpp;*.h)|*.c;*.cpp;*.h|Java関連(*.java;*.h)|*.java;*.h|"
    "Delphi関連(*.pas;*.dpr)|*.pas;*.dpr|"
    "読み出し可能ファイル(*.txt;*.bat;*.htm;*.html;*.ini;*.inf;*.log;*.mac;*.asm;*inc;*.c;*.cpp;*.h;*.java;*.pas;*.dpr)|"
    "*.txt;*.bat;*.htm;*.html;*.ini;*.inf;*.log;*.mac;*.asm;*inc;*.c;*.cpp;*.h;*.java;*.pas;*.dpr";
// Descriptions and patterns alternate, separated by a bar. The Perl entry comes last, so the other
// entries keep their positions and the index 7 given by OpenWithDialog selects the same entry in
// both lists.
const char* kOpenFilterWithPerl =
    "すべてのファイル (*.*)|*.*|テキストファイル(*.txt)|*.txt|HTML文書(*.htm;*.html)|*.htm;*.html|"
    "アセンブラ関連(*.asm;*.inc)|*.asm;*.inc|C言語関連(*.c;*.cpp;*.h)|*.c;*.cpp;*.h|Java関連(*.java;*.h)|*.java;*.h|"
    "Delphi関連(*.pas;*.dpr)|*.pas;*.dpr|"
    "読み出し可能ファイル(*.txt;*.bat;*.htm;*.html;*.ini;*.inf;*.log;*.mac;*.asm;*inc;*.c;*.cpp;*.h;*.java;*.pas;*.dpr;*.pl)|"
    "*.txt;*.bat;*.htm;*.html;*.ini;*.inf;*.log;*.mac;*.asm;*inc;*.c;*.cpp;*.h;*.java;*.pas;*.dpr;*.pl|"
    "Perl関連（*.pl）|*.pl";
const char* kSaveFilter = "テキストファイル(*.txt)|*.txt|CSVファイル（*.csv）|*.csv|すべてのファイル (*.*)|*.*";

// A file larger than this is read on a thread of its own while the window
// goes on painting (a file of a few megabytes reads in a blink).
constexpr qint64 kReadAsideBytes = 4 << 20;

// Runs read (which may throw) on a worker thread when the file is large, and
// meanwhile lets the window paint and the bus be answered; what the user
// types or clicks waits until the file is in. Small files are read at once.
template <class Read>
auto ReadKeepingTheWindowAlive(const QString& path, Read read) -> decltype(read()) {
  if (QFileInfo(path).size() <= kReadAsideBytes) return read();
  std::optional<decltype(read())> result;
  std::exception_ptr failure;
  QEventLoop loop;
  std::thread worker([&] {
    try {
      result.emplace(read());
    } catch (...) {
      failure = std::current_exception();
    }
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  QApplication::setOverrideCursor(Qt::WaitCursor);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  worker.join();
  QApplication::restoreOverrideCursor();
  if (failure) std::rethrow_exception(failure);
  return std::move(*result);
}

// Marks a document as loading for as long as it lives.
struct TLoading {
  explicit TLoading(bool& flag) : flag_(flag) { flag_ = true; }
  ~TLoading() { flag_ = false; }
  bool& flag_;
};

// Saves that a crash cut off and that opening or saving has just undone.
void ShowRecovered(TMessageDialogs& messages, QWidget* parent, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) messages.Show(parent, TMessageKind::Information, QString::fromStdString(text));
}

}  // namespace

// Replaces characters that file names cannot hold, drops leading blanks, full-width ones included,
// and cuts the rest to length. "  a/b:c" becomes "a_b_c". A line of blanks alone gives an empty
// name, which the caller must expect.
QString ProposedNameFromFirstLine(const QString& firstLine) {
  QString name = firstLine;
  for (QChar c : QStringLiteral("\\/:,;*?\"<>|")) name.replace(c, '_');
  int k = 0;
  while (k < name.size() && (name[k] == ' ' || name[k] == QChar(0x3000))) ++k;
  name = name.mid(k);
  // Thirty characters, not thirty UTF-16 units.
  const std::string utf8 = name.toStdString();
  return QString::fromStdString(std::string(TakeCodePoints(utf8, 30)));
}

QString ExpandLongPathName(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  // canonicalFilePath is empty for a file that does not exist. The absolute path is then only
  // tidied: "/tmp/a/../b.txt" becomes "/tmp/b.txt", with links left unresolved.
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

TDocument::TDocument(editor::TEditor* editor, TDocumentHost& host, TMessageDialogs& messages,
                     TDocumentDialogs& dialogs, QObject* parent)
    : QObject(parent), editor_(editor), host_(host), messages_(messages), dialogs_(dialogs) {}

bool TDocument::IsUntitled() const { return path_ == U(kUntitled); }

QString TDocument::CodeStatus() const { return QString::fromStdString(fileUnit_.CodeName + "/" + fileUnit_.LineEndName); }

void TDocument::ShowCode() { emit CodeStatusChanged(CodeStatus()); }

void TDocument::ShowFileError(const QString& text) { messages_.Show(host_.DialogParent(), TMessageKind::Error, text); }

void TDocument::ReportMissing(const QString& path) {
  messages_.Beep();
  if (QFileInfo::exists(path)) {
    // A FIFO, a device or a folder is there, but it is no document.
    messages_.Show(host_.DialogParent(), TMessageKind::Warning,
                   path + "\r" + U("は通常のファイルではないため，開けません（フォルダー、デバイス、FIFO、ソケットなど）。"));
    return;
  }
  messages_.Show(host_.DialogParent(), TMessageKind::Information, path + "\r" + U("が見つかりません"));
}

qint64 TDocument::FileStamp(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
  // Nanoseconds since the epoch in one number: 5 seconds and 20 nanoseconds give 5000000020.
  // Changes within the same second can thus be told apart where the file system records them; 0
  // stands for a file that could not be examined.
  return static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

void TDocument::RecordStamp() {
  // If the file is gone, the former stamp stays.
  if (QFileInfo(path_).isFile()) stamp_ = FileStamp(path_);
}

// Tests for a different stamp, not a later one, so an older file put back in place counts as
// changed too. A missing file does not count.
bool TDocument::ChangedOutside() const { return QFileInfo(path_).isFile() && FileStamp(path_) != stamp_; }

bool TDocument::IsDocumentModified() const {
  if (QFileInfo(path_).isFile()) return editor_->Model().Modified();
  // Without a file behind it, text typed and deleted again leaves nothing to save. With a file,
  // emptying the text is a real change and is caught above.
  return editor_->Model().Modified() && editor_->Model().TextLength() > 0;
}

void TDocument::OpenDocument(const QString& path) {
  if (host_.ActivateInstanceWithFile(path)) {
    if (path_ != path) host_.SetTerminateAfterStart();
    return;
  }
  if (!QFileInfo(path).isFile()) {
    // Said here, not left to a new copy that would open untitled without a word.
    ReportMissing(path);
    return;
  }
  if (loading_ || IsDocumentModified() || editor_->Model().TextLength() > 0) {
    // A window that shows text (or is loading a file) never loads another file.
    host_.StartNewInstance(path);
  } else {
    // The file is this copy's before a byte is read: a copy started at the
    // same moment for it finds the claim and brings this one forward.
    if (!host_.ClaimFile(path, true)) {
      host_.SetTerminateAfterStart();
      return;
    }
    if (!LoadDocument(path)) host_.ClaimFile(IsUntitled() ? QString() : path_, false);
  }
  host_.NotifyOtherInstances(MsgRecentFilesChanged);
}

bool TDocument::LoadDocument(const QString& path) {
  if (loading_) return false;  // asked again while a large file is read aside
  if (!QFileInfo(path).isFile()) {
    ReportMissing(path);
    return false;
  }
  std::string text;
  try {
    const std::string file = path.toStdString();
    const TLoading busy(loading_);
    const bool loaded = ReadKeepingTheWindowAlive(path, [&] { return fileUnit_.LoadFile(file, text); });
    ShowRecovered(messages_, host_.DialogParent(), fileUnit_.TakeRecovered());
    if (!loaded) {
      messages_.Show(host_.DialogParent(), TMessageKind::Warning, QString::fromStdString(fileUnit_.Message.text),
                     TButtons::Yes);
      return false;
    }
  } catch (const TFileError& e) {
    ShowFileError(QString::fromStdString(e.what()));
    return false;
  }
  editor_->SetText(text);
  path_ = path;
  if (fileUnit_.Grew) {
    messages_.Show(host_.DialogParent(), TMessageKind::Information,
                   path + "\r" + U("は読み込んでいる間に大きくなりました（ほかのプログラムが書き込んでいるようです）。"
                                   "読み込みを始めたときの大きさまでを読み込みました。"));
  }
  host_.AddRecentFile(path);
  ShowCode();
  emit ReloadCommandsChanged(true, fileUnit_.CodeKind);
  saveCode_ = fileUnit_.CodeKind;
  saveLineEnd_ = fileUnit_.LineEndKind;
  saveBom_ = TUtf8Bom::AsFile;
  RecordStamp();
  emit PathChanged();
  editor_->Model().SetModified(false);
  AddRecentlyUsed(path);
  emit Loaded();
  return true;
}

bool TDocument::AfterSaved(const QString& path) {
  if (path != path_) host_.ClaimFile(path, false);
  path_ = path;
  host_.AddRecentFile(path_);
  RecordStamp();
  emit PathChanged();
  editor_->Model().SetModified(false);
  // The file is now in the code it was written in: reloading follows it.
  emit ReloadCommandsChanged(true, fileUnit_.CodeKind);
  return true;
}

bool TDocument::SaveDocument() {
  if (!QFileInfo(path_).isFile()) return SaveDocumentAs();
  // A save of this file that a crash cut off is undone before the backup
  // copies the file.
  for (const TRecoveredSave& r : RecoverInterruptedSave(path_.toStdString())) {
    messages_.Show(host_.DialogParent(), TMessageKind::Information, QString::fromStdString(r.message));
  }
  if (host_.MakeBackup()) {
    try {
      const std::string original = path_.toStdString();
      WriteBackupCopy(original, BackupPathFor(original));
    } catch (const TFileError& e) {
      ShowFileError(QString::fromStdString(e.what()));
      return false;
    }
  }
  if (!WriteDocument(path_)) return false;
  return AfterSaved(path_);
}

bool TDocument::SaveDocumentAs() {
  // The untitled document's own name stands when its first line gives none.
  QString proposed = path_;
  if (IsUntitled() && editor_->Model().TextLength() > 0) {
    const std::string text = editor_->Text();
    const QString name = ProposedNameFromFirstLine(QString::fromStdString(text.substr(0, text.find("\r\n"))));
    if (!name.isEmpty()) proposed = name;
  }
  if (QFileInfo(proposed).suffix().isEmpty()) proposed += ".txt";
  const QString chosen = dialogs_.SaveFileName(host_.DialogParent(), proposed, U(kSaveFilter));
  if (chosen.isEmpty()) return false;
  // Written over under another copy's eyes, that copy's text and the file
  // would part ways: the user decides. No, or a closed box, writes nothing.
  if (const QString target = ExpandLongPathName(chosen); target != path_ && host_.OtherCopyShows(target) &&
      messages_.Confirm(host_.DialogParent(),
                        "\"" + target + "\"\r" + U("はほかのルモラで開いています。\r上書きしてもよろしいですか？"),
                        TButtons::YesNo) != TAnswer::Yes) {
    return false;
  }
  if (!WriteDocument(chosen)) return false;
  return AfterSaved(ExpandLongPathName(chosen));
}

void TDocument::SetNewDocumentCode(TCodeKind code, TLineEndKind lineEnd, TUtf8Bom bom) {
  saveCode_ = code;
  saveLineEnd_ = lineEnd;
  saveBom_ = bom;
  fileUnit_.CodeKind = code;
  fileUnit_.CodeName = CodeNameOf(code);
  fileUnit_.LineEndKind = lineEnd;
  fileUnit_.LineEndName = LineEndNameOf(lineEnd);
  fileUnit_.FileHasBom = code == TCodeKind::Unicode || (code == TCodeKind::Utf && bom != TUtf8Bom::Without);
  ShowCode();
}

namespace {
bool HasNonAscii(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

// "「¥」「𠮷」", bytes that could not be read once, "など" when more were lost.
QString LostCharacterNames(const TEncodeReport& report) {
  QString out;
  bool rawBytes = false;
  for (char32_t c : report.named) {
    if (IsRawByte(c)) rawBytes = true;
    else out += U("「%1」").arg(QString::fromStdString(Utf8Of(c)));
  }
  if (rawBytes) out += (out.isEmpty() ? QString() : U("，")) + U("読み込めなかったバイト");
  if (report.moreNamed) out += U("など");
  return out;
}

}  // namespace

bool TDocument::WriteDocument(const QString& path) {
  const std::string text = editor_->Text();
  // A file read as ASCII that has gained other characters is written as UTF-8
  // (without a mark, as Linux keeps text); the classic rule keeps Shift_JIS.
  if (saveCode_ == TCodeKind::Ascii && DetectModeSetting() == TDetectMode::Utf8First && HasNonAscii(text)) {
    saveCode_ = TCodeKind::Utf;
    saveBom_ = TUtf8Bom::Without;
  }
  TEncodeReport report;
  TSaveResult r = fileUnit_.SaveFile(path.toStdString(), text, saveLineEnd_, saveCode_, false, &report, saveBom_);
  ShowRecovered(messages_, host_.DialogParent(), fileUnit_.TakeRecovered());
  if (r == TSaveResult::Unencodable) {
    // The code cannot hold every character as it stands: say how many are
    // lost and which, apart from those that only change their form, and write
    // nothing unless the user agrees.
    const QString codeName = QString::fromUtf8(CodeNameOf(saveCode_));
    QString question;
    if (!report.lossless()) {
      question = U("保存する漢字コード（%1）では表せない文字が %2 文字あります（%3）。\r")
                     .arg(codeName)
                     .arg(report.count)
                     .arg(LostCharacterNames(report));
    }
    if (report.widened > 0) {
      question += U("保存する漢字コード（%1）には半角カナがないため，半角カナ %2 文字は全角カナになります。\r")
                      .arg(codeName)
                      .arg(report.widened);
    }
    question += report.lossless() ? U("全角カナにして保存しますか？") : U("表せない文字を「?」に置き換えて保存しますか？");
    if (messages_.Confirm(host_.DialogParent(), question, TButtons::YesNo) != TAnswer::Yes) {
      ShowCode();
      return false;
    }
    r = fileUnit_.SaveFile(path.toStdString(), text, saveLineEnd_, saveCode_, true, &report, saveBom_);
  }
  ShowRecovered(messages_, host_.DialogParent(), fileUnit_.TakeRecovered());
  ShowCode();
  if (r != TSaveResult::Saved) {
    // The fixed advice, and what the system said, since a full disk is neither of the two.
    QString message = "\"" + path + "\"\r" +
                   U("を保存できませんでした。\r読み取り専用になっているか，ファイル名が正しくありません。確認してください。");
    if (!fileUnit_.Message.reason.empty()) message += U("\r（") + QString::fromStdString(fileUnit_.Message.reason) + U("）");
    ShowFileError(message);
    return false;
  }
  return true;
}

void TDocument::SaveWithCodeAndLineEnd() {
  const bool withoutBom = saveBom_ == TUtf8Bom::Without ||
                          (saveBom_ == TUtf8Bom::AsFile && fileUnit_.CodeKind == TCodeKind::Utf && !fileUnit_.FileHasBom);
  TSaveFileOptionChoice choice{CodeItemFor(saveCode_, withoutBom), LineEndItemFor(saveLineEnd_), 0};
  if (!dialogs_.SaveFileOption(host_.DialogParent(), QString::fromStdString(fileUnit_.CodeName),
                               QString::fromStdString(fileUnit_.LineEndName), choice)) {
    return;
  }
  saveCode_ = CodeKindOfItem(choice.code);
  saveLineEnd_ = LineEndKindOfItem(choice.lineEnd);
  saveBom_ = Utf8BomOfItem(choice.code);
  if (choice.saveType == 0) SaveDocument();
  else SaveDocumentAs();
}

void TDocument::ReloadWithCode(TCodeKind code) {
  if (loading_) return;
  if (!QFileInfo(path_).isFile()) {
    ReportMissing(path_);
    return;
  }
  if (IsDocumentModified() &&
      messages_.Confirm(host_.DialogParent(), U("現在の編集内容を保存しないで再読み込みします。よろしいですか？"),
                        TButtons::YesNo) != TAnswer::Yes) {
    return;
  }
  std::string text;
  try {
    const std::string file = path_.toStdString();
    const TLoading busy(loading_);
    const bool loaded = ReadKeepingTheWindowAlive(path_, [&] { return fileUnit_.LoadFileAs(file, code, text); });
    ShowRecovered(messages_, host_.DialogParent(), fileUnit_.TakeRecovered());
    if (!loaded) {
      ShowFileError(QString::fromStdString(fileUnit_.Message.text));
      return;
    }
  } catch (const TFileError& e) {
    ShowFileError(QString::fromStdString(e.what()));
    return;
  }
  editor_->SetText(text);
  ShowCode();
  emit ReloadCommandsChanged(true, code);
  editor_->Model().SetModified(false);
  // The file as read now: a change from outside that came before is answered.
  RecordStamp();
  emit Reloaded();
}

bool TDocument::OfferToSaveFirst() {
  if (!IsDocumentModified()) return true;
  // Cancel, or a box closed without an answer, keeps the document as it is.
  switch (messages_.Confirm(host_.DialogParent(), U("編集しているファイルを保存しますか？"), TButtons::YesNoCancel)) {
    // A failed save or a cancelled Save As gives false, so the caller does not go on to discard
    // the text.
    case TAnswer::Yes: return SaveDocument();
    // The edits are still in the editor here; discarding them is left to the caller.
    case TAnswer::No: return true;
    default: return false;
  }
}

void TDocument::CloseDocument() {
  if (!OfferToSaveFirst()) return;
  editor_->SetText("");
  editor_->Model().SetModified(false);
  path_ = U(kUntitled);
  stamp_ = 0;
  host_.ClaimFile(QString(), false);
  emit PathChanged();
  emit ReloadCommandsChanged(false, TCodeKind::Ascii);
}

void TDocument::OpenDroppedFiles(const QStringList& paths) {
  // At most two files are taken. With three dropped on an empty window, the first is loaded here,
  // the second goes to a new instance once the first has put text in the editor, and the third is
  // ignored. Files already shown elsewhere are brought to the front instead.
  for (int i = 0; i < std::min<int>(2, static_cast<int>(paths.size())); ++i) OpenDocument(ExpandLongPathName(paths[i]));
}

void TDocument::OpenWithDialog(const QString& folder, bool withPerl) {
  const QString path =
      dialogs_.OpenFileName(host_.DialogParent(), folder, U(withPerl ? kOpenFilterWithPerl : kOpenFilter), 7);
  // An empty path means that no file was chosen. Expanding the path first puts it in the form in
  // which open documents are compared.
  if (!path.isEmpty()) OpenDocument(ExpandLongPathName(path));
}

}  // namespace lumora::app
