/*
 * Reads and updates the desktop's shared list of recent documents, an XBEL file. AddRecentlyUsed
 * loads the whole list, finds or creates the bookmark for a path, refreshes its time stamps and
 * Lumora's own entry in it, and writes everything back, so that other programs' bookmarks survive.
 * RecentlyUsedDocuments reads the same file and returns local paths sorted by time. Both get the
 * location from RecentlyUsedFile.
 */
#include "app/document/recentdocs.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>

namespace lumora::app {
namespace {

const char* kBookmarkNs = "http://www.freedesktop.org/standards/desktop-bookmarks";
const char* kMimeNs = "http://www.freedesktop.org/standards/shared-mime-info";

// UTC with a fixed width, so stamps written here sort as text in order of time.
QString Now() { return QDateTime::currentDateTimeUtc().toString("yyyy-MM-ddThh:mm:ss.zzzZ"); }

}  // namespace

QString RecentlyUsedFile() {
  QString base = qEnvironmentVariable("XDG_DATA_HOME");
  // A relative value is treated like an unset one.
  if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + "/.local/share";
  return base + "/recently-used.xbel";
}

bool AddRecentlyUsed(const QString& path, const QString& mimeType) {
  const QString file = RecentlyUsedFile();
  QDomDocument doc;
  QFile in(file);
  if (in.open(QIODevice::ReadOnly)) {
    if (!doc.setContent(&in, true)) doc.clear();  // a damaged list is started afresh
    in.close();
  }
  QDomElement root = doc.documentElement();
  // A missing list or one with another root element gets a new skeleton, with the two namespaces
  // that the entries below need.
  if (root.isNull() || root.tagName() != "xbel") {
    doc = QDomDocument();
    doc.appendChild(doc.createProcessingInstruction("xml", "version=\"1.0\" encoding=\"UTF-8\""));
    root = doc.createElement("xbel");
    root.setAttribute("version", "1.0");
    root.setAttribute("xmlns:bookmark", kBookmarkNs);
    root.setAttribute("xmlns:mime", kMimeNs);
    doc.appendChild(root);
  }
  const QString href = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
  const QString now = Now();
  QDomElement bookmark;
  for (QDomElement e = root.firstChildElement("bookmark"); !e.isNull(); e = e.nextSiblingElement("bookmark")) {
    if (e.attribute("href") == href) {
      bookmark = e;
      break;
    }
  }
  // Only a new bookmark gets the "added" stamp and mimeType; an existing one keeps what it has.
  if (bookmark.isNull()) {
    bookmark = doc.createElement("bookmark");
    bookmark.setAttribute("href", href);
    bookmark.setAttribute("added", now);
    QDomElement info = doc.createElement("info");
    QDomElement meta = doc.createElement("metadata");
    meta.setAttribute("owner", "http://freedesktop.org");
    QDomElement mime = doc.createElementNS(kMimeNs, "mime:mime-type");
    mime.setAttribute("type", mimeType);
    meta.appendChild(mime);
    meta.appendChild(doc.createElementNS(kBookmarkNs, "bookmark:applications"));
    info.appendChild(meta);
    bookmark.appendChild(info);
    root.appendChild(bookmark);
  }
  bookmark.setAttribute("modified", now);
  bookmark.setAttribute("visited", now);
  // This program's own entry under the document's applications.
  QDomElement apps = bookmark.elementsByTagName("bookmark:applications").item(0).toElement();
  if (apps.isNull()) {
    QDomElement meta = bookmark.elementsByTagName("metadata").item(0).toElement();
    // Nothing has been written yet, so the list on disk stays as it was.
    if (meta.isNull()) return false;
    apps = doc.createElementNS(kBookmarkNs, "bookmark:applications");
    meta.appendChild(apps);
  }
  QDomElement app;
  for (QDomElement e = apps.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    if (e.attribute("name") == "Lumora") app = e;
  }
  if (app.isNull()) {
    app = doc.createElementNS(kBookmarkNs, "bookmark:application");
    app.setAttribute("name", "Lumora");
    app.setAttribute("exec", "'lumora %u'");
    // Starts at 0 because the shared step below adds one, which makes the first opening count as
    // 1.
    app.setAttribute("count", "0");
    apps.appendChild(app);
  }
  app.setAttribute("modified", now);
  // A missing or non-numeric count reads as 0 and so becomes 1.
  app.setAttribute("count", QString::number(app.attribute("count").toInt() + 1));

  QDir().mkpath(QFileInfo(file).absolutePath());
  // QSaveFile writes to a temporary file and replaces the list only in commit, so a failed write
  // keeps the old list.
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return false;
  out.write(doc.toByteArray(1));
  return out.commit();
}

QStringList RecentlyUsedDocuments(int max) {
  QFile in(RecentlyUsedFile());
  QDomDocument doc;
  if (!in.open(QIODevice::ReadOnly) || !doc.setContent(&in, true)) return {};
  std::vector<std::pair<QString, QString>> items;  // visited, path
  const QDomElement root = doc.documentElement();
  for (QDomElement e = root.firstChildElement("bookmark"); !e.isNull(); e = e.nextSiblingElement("bookmark")) {
    const QUrl url(e.attribute("href"));
    if (!url.isLocalFile()) continue;
    // An entry with neither attribute gets an empty stamp and sorts last.
    const QString stamp = e.attribute("visited", e.attribute("modified"));
    items.emplace_back(stamp, url.toLocalFile());
  }
  std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  QStringList out;
  for (const auto& [stamp, path] : items) {
    // Checked before adding, so a max of 0 or less gives an empty list.
    if (out.size() >= max) break;
    out << path;
  }
  return out;
}

}  // namespace lumora::app
