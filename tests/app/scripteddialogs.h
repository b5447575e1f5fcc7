// Answers the main window's questions from a script and records what was asked.
#pragma once

#include <QList>
#include <QStringList>

#include "app/document/documentdialogs.h"
#include "app/common/dialogs.h"
#include "app/shell/lumoraeditor.h"

namespace lumora::app {

class TScriptedDialogs : public TMessageDialogs, public TDocumentDialogs {
 public:
  struct Asked {
    TMessageKind kind;  // None for a confirmation
    QString text;
    TButtons buttons;
  };
  QList<Asked> asked;
  QList<TAnswer> answers;         // consumed in order, by confirmations only
  int unexpected = 0;             // confirmations asked with no answer left
  int beeps = 0;
  QStringList openAnswers;        // paths the open dialog returns
  QStringList saveAnswers;        // paths the save dialog returns ("" = cancel)
  QStringList proposedNames;      // what the save dialog was offered
  QStringList saveFilters;        // the filters it was given
  QList<TSaveFileOptionChoice> optionAnswers;  // empty: cancel
  QList<TSaveFileOptionChoice> optionShown;

  TDialogSeams Seams() { return {this, this}; }

  TAnswer Confirm(QWidget*, const QString& text, TButtons buttons) override {
    asked.append({TMessageKind::None, text, buttons});
    if (answers.isEmpty()) {
      ++unexpected;
      return TAnswer::Cancel;
    }
    return answers.takeFirst();
  }
  void Show(QWidget*, TMessageKind kind, const QString& text, TButtons buttons) override {
    asked.append({kind, text, buttons});
  }
  void Beep() override { ++beeps; }
  QString OpenFileName(QWidget*, const QString&, const QString&, int) override {
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
  }
  QString SaveFileName(QWidget*, const QString& proposed, const QString& filter) override {
    proposedNames << proposed;
    saveFilters << filter;
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
  }
  QStringList pdfAnswers;         // paths "PDF に書き出し…" returns ("" = cancel)
  QStringList pdfProposed;
  QString PdfFileName(QWidget*, const QString& proposed) override {
    pdfProposed << proposed;
    return pdfAnswers.isEmpty() ? QString() : pdfAnswers.takeFirst();
  }
  bool SaveFileOption(QWidget*, const QString&, const QString&, TSaveFileOptionChoice& choice) override {
    optionShown << choice;
    if (optionAnswers.isEmpty()) return false;
    choice = optionAnswers.takeFirst();
    return true;
  }
  QString LastText() const { return asked.isEmpty() ? QString() : asked.last().text; }
  int Count(TMessageKind kind) const {
    int n = 0;
    for (const Asked& a : asked) n += a.kind == kind ? 1 : 0;
    return n;
  }
};

}  // namespace lumora::app
