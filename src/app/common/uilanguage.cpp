#include "app/common/uilanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

#include "app/common/uitext.h"
#include "core/shell/datafiles.h"

namespace lumora::ui {

namespace {

// The translators this process installed, so that a later call replaces them.
QTranslator* ours = nullptr;
QTranslator* qts = nullptr;

void Remove(QTranslator*& t) {
  if (!t) return;
  QCoreApplication::removeTranslator(t);
  delete t;
  t = nullptr;
}

bool Load(QCoreApplication& app, QTranslator*& slot, const QString& file, const QString& dir = {}) {
  auto* t = new QTranslator(&app);
  if (!t->load(file, dir)) {
    delete t;
    return false;
  }
  slot = t;
  return QCoreApplication::installTranslator(t);
}

}  // namespace

TUiLanguage UiLanguageFor(const QLocale& locale) {
  // The desktop's first language for messages (LANGUAGE, LC_ALL, LC_MESSAGES,
  // LANG), which is not always the locale's own language.
  const QStringList languages = locale.uiLanguages();
  const QLocale first = languages.isEmpty() ? locale : QLocale(languages.first());
  return first.language() == QLocale::English ? TUiLanguage::English : TUiLanguage::Japanese;
}

bool InstallUiLanguage(QCoreApplication& app) {
  return InstallUiLanguage(app, QLocale(), QCoreApplication::applicationDirPath());
}

QString EnglishTranslationPath(const QString& programDir) {
  return QString::fromStdString(ShippedFilePath(programDir.toStdString(), "translations/lumora_en.qm"));
}

bool InstallUiLanguage(QCoreApplication& app, const QLocale& locale, const QString& programDir) {
  Remove(ours);
  Remove(qts);
  if (UiLanguageFor(locale) == TUiLanguage::English) return Load(app, ours, EnglishTranslationPath(programDir));
  return Load(app, qts, "qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

namespace {

QString Translated(const QString& japanese) { return U(japanese.toUtf8().constData()); }

// One line of a message: whole, or else sentence by sentence, as the core
// composes its messages from fixed sentences ("を保存できませんでした。" and the reason).
QString TranslatedLine(const QString& line) {
  const QString whole = Translated(line);
  if (whole != line) return whole;
  QString out;
  qsizetype from = 0;
  while (from < line.size()) {
    qsizetype end = line.indexOf(QChar(0x3002), from);  // 。
    end = end < 0 ? line.size() : end + 1;
    const QString piece = Translated(line.mid(from, end - from));
    // English sentences stand apart; Japanese ones run on.
    if (!out.isEmpty() && !piece.isEmpty() && out.back().unicode() < 0x80 && piece.front().unicode() < 0x80 &&
        !out.back().isSpace()) {
      out += ' ';
    }
    out += piece;
    from = end;
  }
  return out;
}

}  // namespace

QString UiMessage(const QString& text) {
  const QString whole = Translated(text);
  if (whole != text) return whole;
  // Keep the separators as they were: the box turns them into lines.
  static const QRegularExpression lineEnd("\r\n|\r|\n");
  QString out;
  qsizetype from = 0;
  for (auto it = lineEnd.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += TranslatedLine(text.mid(from, m.capturedStart() - from)) + m.captured();
    from = m.capturedEnd();
  }
  return out + TranslatedLine(text.mid(from));
}

}  // namespace lumora::ui
