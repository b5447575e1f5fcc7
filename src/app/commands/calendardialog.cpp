/*
 * Lets the user choose a date and a weekday language and turns the month of that date into text
 * lines. The widgets hold the choice until OK, which lays the lines out, stores them and only then
 * closes the dialog, so they are ready when the caller regains control. Cancel closes it without
 * touching the stored lines.
 */
#include "app/commands/calendardialog.h"

#include <QCalendarWidget>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/commands/datetext.h"
#include "core/commands/phrases.h"
#include "app/common/uitext.h"

namespace lumora::app {

namespace {
using ui::U;
}  // namespace

TCalendar::TCalendar(const QDate& today, QWidget* parent) : QDialog(parent), today_(today) {
  setObjectName("TCalendar");
  setWindowTitle(U(kCalendarCaption));
  // A fixed dialog border: no resizing, no minimise or maximise buttons.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  // The layout holds the window at its size hint, so the dialog follows the widgets' fonts and
  // cannot be dragged to another size.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  MonthCalendar1 = new QCalendarWidget(this);
  MonthCalendar1->setObjectName("MonthCalendar1");
  // Weeks begin on Sunday, as the text calendar does; names in Japanese.
  MonthCalendar1->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
  // Set after the locale, which brings a first weekday of its own.
  MonthCalendar1->setFirstDayOfWeek(Qt::Sunday);
  MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  MonthCalendar1->setSelectedDate(today_);
  layout->addWidget(MonthCalendar1);

  RadioGroup1 = new QGroupBox(U(kCalendarWeekdayGroup), this);
  RadioGroup1->setObjectName("RadioGroup1");
  auto* radios = new QVBoxLayout(RadioGroup1);
  japanese_ = new QRadioButton(U(kCalendarJapaneseItem), RadioGroup1);
  english_ = new QRadioButton(U(kCalendarEnglishItem), RadioGroup1);
  radios->addWidget(japanese_);
  radios->addWidget(english_);
  japanese_->setChecked(true);
  layout->addWidget(RadioGroup1);

  auto* buttons = new QHBoxLayout;
  Button3 = new QPushButton(U(kCalendarTodayButton), this);
  Button3->setObjectName("Button3");
  // Push buttons in a dialog are auto-default and would take over Enter when focused; turning this
  // off here and on BitBtn2 leaves OK as the default.
  Button3->setAutoDefault(false);
  BitBtn1 = new QPushButton("OK", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(U("キャンセル"), this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setAutoDefault(false);
  buttons->addWidget(Button3);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);

  connect(Button3, &QPushButton::clicked, this, &TCalendar::Button3Click);
  connect(BitBtn1, &QPushButton::clicked, this, &TCalendar::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Radio buttons with the same parent exclude one another, so testing one of the two is enough.
int TCalendar::ItemIndex() const { return english_->isChecked() ? 1 : 0; }

// An index other than 1 selects Japanese. Checking one button clears the other.
void TCalendar::SetItemIndex(int index) { (index == 1 ? english_ : japanese_)->setChecked(true); }

void TCalendar::Button3Click() {
  // The date and the page are both set, because paging through the months with setCurrentPage does
  // not move the selection, and it is the selection that OK reads.
  MonthCalendar1->setSelectedDate(today_);
  MonthCalendar1->setCurrentPage(today_.year(), today_.month());
}

void TCalendar::BitBtn1Click() {
  // The selected date decides, not the month on show: with 3 March selected and the page turned to
  // May, the lines are those of March. The day itself is not used.
  const QDate d = MonthCalendar1->selectedDate();
  try {
    lines_ = CalendarLines(d.year(), d.month(), ItemIndex() == 1 ? TCalendarMode::English : TCalendarMode::Japanese);
  } catch (const std::out_of_range&) {
    // A year the text calendar does not lay out (before 1 or after 9999): nothing to insert.
    lines_.clear();
  }
  // Reached after the exception too, so an accepted dialog can have no lines and the caller has to
  // allow for an empty Lines().
  accept();
}

}  // namespace lumora::app
