// The group box "Internet Search" of the instant index tab: the engines of
// "SearchEngines.txt" and the "&Go" button, which searches the instant index's
// keyword with the chosen engine.
#pragma once

#include <QGroupBox>
#include <string>
#include <vector>

#include "core/langtools/websearch.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace lumora::app {

class TInternetSearchBox : public QGroupBox {
  Q_OBJECT
 public:
  explicit TInternetSearchBox(QWidget* parent = nullptr);
  QComboBox* CBSearchEngine;    // the engines' names, in file order
  QPushButton* InternetSearch;  // "&Go"

  // Reads the first of the candidate files that exists and fills the list,
  // choosing the first engine. Returns what the user is to be told (a missing
  // or unreadable file, lines without an address), in order.
  std::vector<TUserMessage> LoadEngines(const std::vector<std::string>& candidates);
  bool Loaded() const { return list_.loaded; }
  // The keyword field (Edit1 of the instant index): "&Go" is available only
  // while it holds text.
  void SetKeywordField(QLineEdit* edit);
  // The address for the chosen engine and the keyword; "" when the list was
  // never loaded, no engine is chosen or its line has no address.
  std::string SearchUrl() const;

 signals:
  // "&Go" was pressed.
  void SearchRequested();

 private:
  TSearchEngineList list_;
  QLineEdit* keyword_ = nullptr;
};

}  // namespace lumora::app
