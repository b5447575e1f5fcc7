// The calendar dialog "カレンダー": a month calendar, the weekday language and
// 今月に戻る; OK lays the month of the chosen date out as text lines.
#pragma once

#include <QDate>
#include <QDialog>
#include <string>
#include <vector>

class QCalendarWidget;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace lumora::app {

class TCalendar : public QDialog {
  Q_OBJECT
 public:
  // today: the date the calendar starts at and 今月に戻る returns to.
  explicit TCalendar(const QDate& today, QWidget* parent = nullptr);

  QCalendarWidget* MonthCalendar1;
  QGroupBox* RadioGroup1;  // "曜日表示": item 0 Japanese, item 1 English
  QPushButton* Button3;    // "今月に戻る(&T)"
  QPushButton* BitBtn1;    // OK
  QPushButton* BitBtn2;    // Cancel

  int ItemIndex() const;
  void SetItemIndex(int index);
  // The lines OK made (without line ends); empty before OK.
  const std::vector<std::string>& Lines() const { return lines_; }

  void Button3Click();
  void BitBtn1Click();

 private:
  QDate today_;
  QRadioButton* japanese_;
  QRadioButton* english_;
  std::vector<std::string> lines_;
};

}  // namespace lumora::app
