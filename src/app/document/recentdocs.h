// The desktop's list of recently used documents (the freedesktop.org
// "recently-used.xbel" file), which file choosers and launchers show.
#pragma once

#include <QString>
#include <QStringList>

namespace lumora::app {

// $XDG_DATA_HOME/recently-used.xbel, else ~/.local/share/recently-used.xbel.
QString RecentlyUsedFile();
// Adds or refreshes the entry for path, as opened by Lumora. False when the
// list cannot be written (nothing else depends on it).
bool AddRecentlyUsed(const QString& path, const QString& mimeType = "text/plain");
// The documents of the list, newest first.
QStringList RecentlyUsedDocuments(int max = 50);

}  // namespace lumora::app
