/*
 * Carries the settings command from the menu action to the stored result. GeneralSettingExecute
 * loads the dialog from the window's settings and the editor, runs it through the dialog
 * interface, and on OK sends the values back through the callbacks in the context. The editor's
 * options and the window's settings take separate ways, and the dictionary list a third, used when
 * the list changed.
 */
#include "app/settings/generalsetting.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QAbstractButton>
#include <QComboBox>

#include "app/document/documentdialogs.h"
#include "app/settings/formsetting.h"
#include "app/settings/settingsdialogs.h"
#include "app/settings/shellintegration.h"
#include "app/common/commandsink.h"
#include "editor/view/teditor.h"
#include "editor/view/teditorprop.h"
#include "editor/view/teditorpropdialog.h"
#include "app/common/uitext.h"

namespace lumora::app {

bool TQtSettingsDialogs::Run(TFormSetting& form) { return form.exec() == QDialog::Accepted; }

// prop is replaced after OK alone, so a cancelled dialog leaves the caller's object as it was.
bool TQtSettingsDialogs::EditEditorProp(QWidget* parent, editor::TEditorProp& prop) {
  editor::TEditorPropDialog dialog(prop, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  prop = dialog.Prop();
  return true;
}

QString TQtSettingsDialogs::ProgramFileName(QWidget* parent, const QString& folder, const QString& filter) {
  QString selected;
  const QString qtFilter = QtFilter(filter, 0, &selected);
  // Gives an empty string on cancel, which the callers take as no choice.
  return QFileDialog::getOpenFileName(parent, QString(), folder, qtFilter, &selected);
}

// A dialogs object passed in is not owned and must outlive this one; for null, ownDialogs_ keeps
// the real one alive. programPath is read from context_ because the parameter has been moved from.
TGeneralSetting::TGeneralSetting(QWidget* window, TGeneralSettingContext context, TMessageDialogs& messages,
                                 TSettingsDialogs* dialogs, QObject* parent)
    : QObject(parent), window_(window), context_(std::move(context)), dialogs_(dialogs) {
  if (!dialogs_) {
    ownDialogs_ = std::make_unique<TQtSettingsDialogs>();
    dialogs_ = ownDialogs_.get();
  }
  shell_ = std::make_unique<TShellIntegration>(messages, context_.programPath);
}

// Defined here because the header just declares the classes held by unique_ptr, and deleting them
// needs their full definitions.
TGeneralSetting::~TGeneralSetting() = default;

void TGeneralSetting::AddCommands(TCommandSink& sink) {
  QAction* a = sink.AddCommand("GeneralSetting");
  a->setStatusTip(ui::U("エディタの各種設定変更"));
  connect(a, &QAction::triggered, this, &TGeneralSetting::GeneralSettingExecute);
}

void TGeneralSetting::GeneralSettingExecute() {
  editor::TEditor* editor1 = context_.editor1;
  TFormSetting form(editor1, *dialogs_, *shell_, window_);
  // A copy that is changed field by field, so settings the dialog does not show return to
  // confirmSettings unchanged.
  TSettingValues settings = context_.currentSettings();
  form.IEPathName->setText(QString::fromStdString(settings.IEPath));
  form.NEPathName->setText(QString::fromStdString(settings.NEPath));
  form.chkBackUp->setChecked(settings.MakeBackUp);
  form.chkStartIME->setChecked(settings.StartIME);
  form.chkWindowAdjust->setChecked(settings.WindowAdjust);
  form.chkWheelOneRow->setChecked(settings.WheelOneRow);
  form.chkDetectUtf8First->setChecked(settings.DetectUtf8First);
  int newCode = settings.NewFileCode, newLineEnd = settings.NewFileLineEnd;
  int localeCode, localeLineEnd;
  NewFileDefaults(LocaleUsesUtf8(), localeCode, localeLineEnd);
  form.cmbNewFileCode->setCurrentIndex(newCode < 0 ? localeCode : newCode);
  form.cmbNewFileLineEnd->setCurrentIndex(newLineEnd < 0 ? localeLineEnd : newLineEnd);
  // An id without a button gives null and checks nothing; checkedId() is then -1 after OK and the
  // stored value stays, unless the user picks one.
  if (QAbstractButton* b = form.RGWordBreakEngine->button(settings.WBSetRange)) b->setChecked(true);
  editor::TEditorProp prop;
  prop.AssignFrom(*editor1);
  form.ReadEditorOptions(prop);
  const std::vector<std::string> dictionaries =
      context_.dictionaries ? context_.dictionaries() : std::vector<std::string>{};
  form.SetDictionaries(dictionaries);
  if (context_.startImeNote) form.SetStartImeNote(context_.startImeNote());

  if (dialogs_->Run(form)) {
    settings.IEPath = form.IEPathName->text().toStdString();
    settings.NEPath = form.NEPathName->text().toStdString();
    settings.MakeBackUp = form.chkBackUp->isChecked();
    // A box the desktop cannot act on keeps the user's choice for another desktop.
    if (form.chkStartIME->isEnabled()) settings.StartIME = form.chkStartIME->isChecked();
    settings.WindowAdjust = form.chkWindowAdjust->isChecked();
    settings.WheelOneRow = form.chkWheelOneRow->isChecked();
    settings.DetectUtf8First = form.chkDetectUtf8First->isChecked();
    // Left to the locale until the user picks something else than it suggests.
    const int code = form.cmbNewFileCode->currentIndex(), lineEnd = form.cmbNewFileLineEnd->currentIndex();
    // With -1 stored and a locale suggestion of 4, leaving 4 stores -1 again and picking 0 stores
    // 0. A 4 stored earlier stays 4, even where it equals the suggestion.
    settings.NewFileCode = newCode < 0 && code == localeCode ? -1 : code;
    settings.NewFileLineEnd = newLineEnd < 0 && lineEnd == localeLineEnd ? -1 : lineEnd;
    if (form.RGWordBreakEngine->checkedId() >= 0) settings.WBSetRange = form.RGWordBreakEngine->checkedId();
    // A fresh copy: the desktop buttons or the detailed dialog may have
    // changed the editor while the dialog was open.
    editor::TEditorProp fresh;
    fresh.AssignFrom(*editor1);
    form.WriteEditorOptions(fresh);
    fresh.AssignTo(*editor1);
    editor1->viewport()->update();
    if (context_.editor3) context_.editor3->viewport()->update();
    context_.confirmSettings(settings);
    // The comparison includes the order, so moving an entry counts as a change.
    if (context_.setDictionaries && form.Dictionaries() != dictionaries) context_.setDictionaries(form.Dictionaries());
  }
  // Also needed after a rejected dialog, since Button1 may have changed the editor before closing
  // it that way.
  context_.afterDialog();
}

}  // namespace lumora::app
