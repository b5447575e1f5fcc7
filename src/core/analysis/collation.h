// Linguistic ordering of items: ICU's Japanese collator, reduced to sort keys so
// that sorting a large list costs one key per distinct item, not a collator
// call per comparison.
#pragma once

#include <memory>
#include <string>
#include <string_view>

struct UCollator;

namespace lumora {

class TCollationKeys {
 public:
  TCollationKeys();
  ~TCollationKeys();
  TCollationKeys(const TCollationKeys&) = delete;
  TCollationKeys& operator=(const TCollationKeys&) = delete;

  // Appends the sort key of a UTF-8 text to out. Two texts compare equal
  // linguistically exactly when their keys are equal; memcmp orders them.
  // ignoreCase folds letter case first and keeps every other difference
  // (width, kana kind, accents).
  void AppendKey(std::string_view text, bool ignoreCase, std::string& out);
  std::string Key(std::string_view text, bool ignoreCase);

  // <0, 0 or >0 as a sorts before, with or after b.
  int Compare(std::string_view a, std::string_view b, bool ignoreCase);

 private:
  UCollator* collator_ = nullptr;
  std::u16string u16_;
  std::u16string folded_;
};

}  // namespace lumora
