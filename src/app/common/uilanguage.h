// The language of the user interface: Japanese, the language the texts are
// written in, unless the desktop asks for English.
#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

namespace lumora::ui {

enum class TUiLanguage { Japanese, English };

// English when the locale's first language for messages is English; Japanese
// for every other one, "C" included.
TUiLanguage UiLanguageFor(const QLocale& locale);

// Where the English translation is looked for: beside the program (the build
// tree), then under <prefix>/share/lumora/translations.
QString EnglishTranslationPath(const QString& programDir);

// Installs the translations for locale into app, replacing the ones a former
// call installed: ours for English (Qt's own texts are English already), Qt's
// Japanese for Japanese. programDir is where the program lies (the build tree
// or <prefix>/bin). False when a translation file is missing (the texts then
// stay Japanese, or Qt's stay English).
bool InstallUiLanguage(QCoreApplication& app, const QLocale& locale, const QString& programDir);
bool InstallUiLanguage(QCoreApplication& app);

// A message for a message box in the interface's language: translated whole,
// or else line by line, so that a fixed advice after a file name or a system
// reason reads in English too.
QString UiMessage(const QString& text);

}  // namespace lumora::ui
