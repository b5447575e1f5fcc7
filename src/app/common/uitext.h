// The texts the user reads. They are written in Japanese in the code, which is
// also the language shown by default; U() looks each one up in the translation
// installed for the desktop's language (uilanguage.h) and falls back to the
// Japanese when there is none. scripts/uitexts.py gathers these texts into
// translations/lumora_en.ts.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <string>
#include <string_view>

namespace lumora::ui {

// One context for every text: a Japanese text means the same wherever it stands.
inline constexpr const char* kUiTextContext = "Lumora";

inline QString U(const char* japanese) { return QCoreApplication::translate(kUiTextContext, japanese); }
inline QString U(std::string_view japanese) { return U(std::string(japanese).c_str()); }

}  // namespace lumora::ui
