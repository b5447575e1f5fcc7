// One open document: its file, code, line end, modified state and backup rule,
// and the document commands (open, load, save, save as, reload with a code,
// close). The main window shows what it holds and asks it; the text itself
// lives in the main editing control.
#pragma once

#include <QObject>
#include <QString>

#include "core/document/marlfileunit.h"

namespace lumora::editor {
class TEditor;
}

namespace lumora::app {

class TMessageDialogs;
class TDocumentDialogs;

inline constexpr const char* kUntitled = "無題";

// What the document needs of the window that shows it.
class TDocumentHost {
 public:
  virtual ~TDocumentHost() = default;
  // The copy that shows this path comes to the front; false when none does.
  virtual bool ActivateInstanceWithFile(const QString& path) = 0;
  virtual void StartNewInstance(const QString& path) = 0;
  virtual void NotifyOtherInstances(int message) = 0;
  virtual void AddRecentFile(const QString& path) = 0;
  // Claims the file for this copy before it is loaded or saved under that
  // name (an empty path gives the claim up). False when another copy holds
  // it: that copy was asked forward when bringForward is set.
  virtual bool ClaimFile(const QString& path, bool bringForward) = 0;
  // Another running copy shows, or is opening, this file.
  virtual bool OtherCopyShows(const QString& path) = 0;
  // The file this copy was started for is shown by another copy.
  virtual void SetTerminateAfterStart() = 0;
  virtual bool MakeBackup() const = 0;
  virtual QWidget* DialogParent() = 0;
};

// The name Save As proposes for an untitled document from its first line.
QString ProposedNameFromFirstLine(const QString& firstLine);
// An absolute path with links resolved, the form in which documents are compared.
QString ExpandLongPathName(const QString& path);

class TDocument : public QObject {
  Q_OBJECT
 public:
  TDocument(editor::TEditor* editor, TDocumentHost& host, TMessageDialogs& messages, TDocumentDialogs& dialogs,
            QObject* parent = nullptr);

  QString Path() const { return path_; }
  bool IsUntitled() const;
  TCodeKind SaveCodeKind() const { return saveCode_; }
  TLineEndKind SaveLineEnd() const { return saveLineEnd_; }
  TUtf8Bom SaveUtf8Bom() const { return saveBom_; }
  // The code and line end an untitled document will be saved in (the setting
  // for new documents), shown in the status bar as the file's would be.
  void SetNewDocumentCode(TCodeKind code, TLineEndKind lineEnd, TUtf8Bom bom);
  TMarlFileUnit& FileUnit() { return fileUnit_; }
  // "SJIS/CRLF": the code and line end of the file last read or written.
  QString CodeStatus() const;

  bool IsDocumentModified() const;
  // A large file is being read; the window paints meanwhile, but loads nothing else.
  bool Loading() const { return loading_; }
  void OpenDocument(const QString& path);
  // False when nothing was loaded (missing, refused, unreadable).
  bool LoadDocument(const QString& path);
  bool SaveDocument();
  bool SaveDocumentAs();
  bool WriteDocument(const QString& path);
  void ReloadWithCode(TCodeKind code);
  void CloseDocument();
  void SaveWithCodeAndLineEnd();
  void OpenDroppedFiles(const QStringList& paths);
  // The open dialog in folder; the chosen file goes to OpenDocument.
  void OpenWithDialog(const QString& folder, bool withPerl);
  // The save question before the document is left. False when the command
  // must stop: the user cancelled (or closed the box), or the save failed.
  bool OfferToSaveFirst();

  // The file's modification stamp as last recorded, and whether the file on
  // disk now differs from it.
  void RecordStamp();
  bool ChangedOutside() const;

 signals:
  void PathChanged();
  void CodeStatusChanged(const QString& status);
  // Whether there is a file to reload with a chosen code, and the code it is
  // shown in (its own reload command is greyed out; Ascii greys none).
  void ReloadCommandsChanged(bool available, lumora::TCodeKind current);
  // A file was loaded into the editor (open, outside change) or reloaded with a code.
  void Loaded();
  void Reloaded();

 private:
  void ShowCode();
  void ShowFileError(const QString& text);
  void ReportMissing(const QString& path);
  bool AfterSaved(const QString& path);
  static qint64 FileStamp(const QString& path);

  editor::TEditor* editor_;
  TDocumentHost& host_;
  TMessageDialogs& messages_;
  TDocumentDialogs& dialogs_;
  TMarlFileUnit fileUnit_;
  QString path_ = QString::fromUtf8(kUntitled);
  qint64 stamp_ = 0;
  TCodeKind saveCode_ = TCodeKind::Sjis;
  TLineEndKind saveLineEnd_ = TLineEndKind::CrLf;
  bool loading_ = false;  // a file is being read (the window goes on painting meanwhile)
  TUtf8Bom saveBom_ = TUtf8Bom::AsFile;
};

}  // namespace lumora::app
