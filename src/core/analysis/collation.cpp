#include "core/analysis/collation.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <cstring>
#include <stdexcept>

namespace lumora {

TCollationKeys::TCollationKeys() {
  UErrorCode status = U_ZERO_ERROR;
  collator_ = ucol_open("ja", &status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU collator: ") + u_errorName(status));
  // The Japanese tailoring tells hiragana from katakana only at the quaternary
  // level and full from half width not at all below the identical level; at
  // its default strength ア, あ and ｱ would be one item. Only case may be
  // ignored (by folding before the key is made), so every level counts.
  ucol_setStrength(collator_, UCOL_IDENTICAL);
}

TCollationKeys::~TCollationKeys() { ucol_close(collator_); }

void TCollationKeys::AppendKey(std::string_view text, bool ignoreCase, std::string& out) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t n16 = 0;
  u16_.resize(text.size() + 1);
  u_strFromUTF8(reinterpret_cast<UChar*>(u16_.data()), static_cast<int32_t>(u16_.size()), &n16, text.data(),
                static_cast<int32_t>(text.size()), &status);
  if (U_FAILURE(status)) n16 = 0;
  const UChar* src = reinterpret_cast<const UChar*>(u16_.data());
  if (ignoreCase && n16 > 0) {
    // Folding can lengthen a text (ß -> ss), at most threefold.
    folded_.resize(static_cast<std::size_t>(n16) * 3 + 1);
    status = U_ZERO_ERROR;
    const int32_t nf = u_strFoldCase(reinterpret_cast<UChar*>(folded_.data()), static_cast<int32_t>(folded_.size()),
                                     src, n16, U_FOLD_CASE_DEFAULT, &status);
    if (U_SUCCESS(status)) {
      src = reinterpret_cast<const UChar*>(folded_.data());
      n16 = nf;
    }
  }
  const std::size_t base = out.size();
  std::size_t room = static_cast<std::size_t>(n16) * 4 + 16;
  for (;;) {
    out.resize(base + room);
    const int32_t need = ucol_getSortKey(collator_, src, n16, reinterpret_cast<uint8_t*>(out.data() + base),
                                         static_cast<int32_t>(room));
    if (static_cast<std::size_t>(need) <= room) {
      // The key ends in a zero byte; it carries no order, so drop it.
      out.resize(base + (need > 0 ? static_cast<std::size_t>(need) - 1 : 0));
      return;
    }
    room = static_cast<std::size_t>(need);
  }
}

std::string TCollationKeys::Key(std::string_view text, bool ignoreCase) {
  std::string out;
  AppendKey(text, ignoreCase, out);
  return out;
}

int TCollationKeys::Compare(std::string_view a, std::string_view b, bool ignoreCase) {
  const std::string ka = Key(a, ignoreCase);
  const std::string kb = Key(b, ignoreCase);
  return ka.compare(kb);
}

}  // namespace lumora
