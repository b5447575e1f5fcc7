// Answers the main window's questions from a script and records what was asked.
#pragma once

#include <QList>
#include <QStringList>

#include "app/shell/dialogs.h"

namespace lumora::app {

class TScriptedDialogs : public TDialogs {
 public:
  struct Asked {
    TMsgKind kind;
    QString text;
    TButtons buttons;
  };
  QList<Asked> asked;
  QList<TAnswer> answers;         // consumed in order
  int unexpected = 0;             // questions asked with no answer left
  int beeps = 0;
  QStringList openAnswers;        // paths the open dialog returns
  QStringList saveAnswers;        // paths the save dialog returns ("" = cancel)
  QStringList proposedNames;      // what the save dialog was offered
  QList<TSaveFileOptionChoice> optionAnswers;  // empty: cancel
  QList<TSaveFileOptionChoice> optionShown;

  TAnswer Ask(QWidget*, TMsgKind kind, const QString& text, TButtons buttons) override {
    asked.append({kind, text, buttons});
    if (answers.isEmpty()) {
      ++unexpected;
      return TAnswer::Cancel;
    }
    return answers.takeFirst();
  }
  void Beep() override { ++beeps; }
  QString OpenFileName(QWidget*, const QString&, const QString&, int) override {
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
  }
  QString SaveFileName(QWidget*, const QString& proposed, const QString&) override {
    proposedNames << proposed;
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
  }
  bool SaveFileOption(QWidget*, const QString&, const QString&, TSaveFileOptionChoice& choice) override {
    optionShown << choice;
    if (optionAnswers.isEmpty()) return false;
    choice = optionAnswers.takeFirst();
    return true;
  }
  QString LastText() const { return asked.isEmpty() ? QString() : asked.last().text; }
};

}  // namespace lumora::app
