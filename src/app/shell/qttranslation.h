// Qt's own texts (file dialogs, standard buttons) in Japanese, like ours.
#pragma once

class QCoreApplication;

namespace lumora::app {

// Loads Qt's Japanese translation into app; false when it is not installed
// (Debian's qt6-translations-l10n).
bool InstallQtJapanese(QCoreApplication& app);

}  // namespace lumora::app
