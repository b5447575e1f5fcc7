// Answers Huebox's questions from a script and records what was asked.
#pragma once

#include <QList>
#include <QStringList>

#include "huebox/hueboxdialogs.h"

namespace lumora::huebox {

class TScriptedHueboxDialogs : public THueboxDialogs {
 public:
  QList<TCloseAnswer> answers;  // consumed in order
  QStringList asked, errors, warnings;
  int unexpected = 0;           // questions asked with no answer left

  TCloseAnswer AskSaveChanges(QWidget*, const QString& text) override {
    asked << text;
    if (answers.isEmpty()) {
      ++unexpected;
      return TCloseAnswer::Stay;
    }
    return answers.takeFirst();
  }
  void Error(QWidget*, const QString& text) override { errors << text; }
  void Warning(QWidget*, const QString& text) override { warnings << text; }
};

}  // namespace lumora::huebox
