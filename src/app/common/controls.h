// Controls of the language-tool tabs, named as the window's code and the tests
// find them. Buttons never act as a tab's default button, so that Enter in a
// field does only what that field does.
#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QString>

#include "app/common/uitext.h"

namespace lumora::app {

inline QPushButton* NewToolButton(const char* name, const char* caption, QWidget* parent) {
  auto* b = new QPushButton(ui::U(caption), parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

inline QCheckBox* NewToolCheckBox(const char* name, const char* caption, bool checked, QWidget* parent) {
  auto* c = new QCheckBox(ui::U(caption), parent);
  c->setObjectName(name);
  c->setChecked(checked);
  return c;
}

}  // namespace lumora::app
