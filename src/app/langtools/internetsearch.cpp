/*
 * Turns a chosen search engine and a keyword typed in another field into a web address.
 * LoadEngines fills both the kept list and the combo box, in the same order, so the chosen row
 * serves as the index into the list when SearchUrl builds the address. The button only emits a
 * signal; opening the address is left to whoever receives it.
 */
#include "app/langtools/internetsearch.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "app/common/controls.h"
#include "app/common/uitext.h"

namespace lumora::app {

TInternetSearchBox::TInternetSearchBox(QWidget* parent) : QGroupBox("Internet Search", parent) {
  setObjectName("InternetSearchBox");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 2, 4, 2);
  CBSearchEngine = new QComboBox(this);
  CBSearchEngine->setObjectName("CBSearchEngine");
  CBSearchEngine->setEditable(false);
  CBSearchEngine->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  InternetSearch = NewToolButton("InternetSearch", "&Go", this);
  InternetSearch->setEnabled(false);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  row->addWidget(CBSearchEngine);
  row->addWidget(InternetSearch);
  connect(InternetSearch, &QPushButton::clicked, this, &TInternetSearchBox::SearchRequested);
}

std::vector<TUserMessage> TInternetSearchBox::LoadEngines(const std::vector<std::string>& candidates) {
  list_ = LoadSearchEngines(candidates);
  std::vector<TUserMessage> tell;
  if (list_.message.kind != TMessageKind::None) tell.push_back(list_.message);
  tell.insert(tell.end(), list_.warnings.begin(), list_.warnings.end());
  // With badLines 5 and the names A and B, the text counts 5 lines, announces the first 2 and ends
  // in "\r[A]\r[B]".
  if (list_.badLines > 1) {
    // One box for all of them, however many there are.
    QString text = ui::U("サーチエンジンの登録が正しくない行が %1 行あります。最初の %2 行は次のとおりです。")
                       .arg(list_.badLines)
                       .arg(list_.firstBadNames.size());
    for (const std::string& name : list_.firstBadNames) text += "\r[" + QString::fromStdString(name) + "]";
    tell.push_back({TMessageKind::Warning, text.toStdString()});
  }
  // Rows of an earlier load must go, or row numbers would no longer match list_.engines.
  CBSearchEngine->clear();
  for (const TSearchEngine& e : list_.engines) CBSearchEngine->addItem(QString::fromStdString(e.name));
  if (CBSearchEngine->count() > 0) CBSearchEngine->setCurrentIndex(0);
  return tell;
}

void TInternetSearchBox::SetKeywordField(QLineEdit* edit) {
  keyword_ = edit;
  // textChanged reports only later edits, so text already in the field is checked here; edit must
  // not be null.
  InternetSearch->setEnabled(!edit->text().isEmpty());
  connect(edit, &QLineEdit::textChanged, InternetSearch, [this](const QString& t) { InternetSearch->setEnabled(!t.isEmpty()); });
}

std::string TInternetSearchBox::SearchUrl() const {
  const int i = CBSearchEngine->currentIndex();
  // An empty combo box gives index -1.
  if (!list_.loaded || i < 0 || i >= static_cast<int>(list_.engines.size())) return {};
  return BuildSearchUrl(list_.engines[static_cast<std::size_t>(i)].urlTemplate,
                        keyword_ ? keyword_->text().toStdString() : std::string());
}

}  // namespace lumora::app
