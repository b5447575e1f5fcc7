// The five editing controls of the window share their line-breaking rules.
#pragma once

#include <QString>

class QWidget;

namespace lumora::editor {
class TEditor;
}

namespace lumora::app {

// A control named name, with the Japanese line-breaking rules and word wrap on.
editor::TEditor* NewLumoraEditor(const QString& name, QWidget* parent);

}  // namespace lumora::app
