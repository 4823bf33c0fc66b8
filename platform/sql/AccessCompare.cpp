// SPDX-License-Identifier: GPL-3.0-or-later
// AccessCompare (AccessText.h) by ICU's collator; AccessCompareWindows.cpp
// is the Windows side.
#include "platform/sql/AccessText.h"

#include <memory>
#include <unicode/ucol.h>

#include "platform/sql/SqlTypes.h"

namespace {

struct CollatorClose {
  void operator()(UCollator *collator) const { ucol_close(collator); }
};

// German at secondary strength: base letters first, then accents; letter
// case never counts, as in Jet's General order.
UCollator *GeneralOrder() {
  static const std::unique_ptr<UCollator, CollatorClose> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCollator, CollatorClose> opened(ucol_open("de", &status));
    if (U_FAILURE(status))
      throw ESqlError("Die Sortierordnung für Texte fehlt (ICU).");
    ucol_setStrength(opened.get(), UCOL_SECONDARY);
    return opened;
  }();
  return collator.get();
}

} // namespace

int AccessCompare(std::string_view a, std::string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result = ucol_strcollUTF8(GeneralOrder(), a.data(), static_cast<int32_t>(a.size()), b.data(),
                                                   static_cast<int32_t>(b.size()), &status);
  return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}
