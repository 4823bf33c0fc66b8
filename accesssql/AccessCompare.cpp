// SPDX-License-Identifier: GPL-3.0-or-later
// AccessCompare (AccessText.h) by ICU's collator; AccessCompareWindows.cpp
// is the Windows side.
#include "accesssql/AccessText.h"

#include <memory>
#include <unicode/ucol.h>
#include <utility>
#include <vector>

#include "accesssql/SqlTypes.h"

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

int Collate(std::string_view a, std::string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result = ucol_strcollUTF8(GeneralOrder(), a.data(), static_cast<int32_t>(a.size()), b.data(),
                                                   static_cast<int32_t>(b.size()), &status);
  return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

constexpr std::string_view kSharpS = "\u00DF", kCapitalSharpS = "\u1E9E";

bool IsWordMark(char c) { return c == '\'' || c == '-'; }

// What ICU's German order needs rewritten to give Windows' order.
bool NeedsRespelling(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const std::string_view rest = text.substr(at);
    if (IsWordMark(text[at]) || rest.starts_with(kSharpS) || rest.starts_with(kCapitalSharpS))
      return true;
  }
  return false;
}

// "ß" spelt "ss", which ICU's German tells apart and Windows does not; and
// without apostrophes and hyphens, which Windows' word sort counts only
// between texts otherwise equal ("Ohlsen" before "O'Neill").
std::string Respelled(std::string_view text) {
  std::string spelt;
  spelt.reserve(text.size() + 4);
  for (std::size_t at = 0; at < text.size();) {
    const std::string_view rest = text.substr(at);
    if (rest.starts_with(kSharpS) || rest.starts_with(kCapitalSharpS)) {
      spelt += "ss";
      at += rest.starts_with(kSharpS) ? kSharpS.size() : kCapitalSharpS.size();
      continue;
    }
    if (!IsWordMark(text[at]))
      spelt += text[at];
    ++at;
  }
  return spelt;
}

// The apostrophes and hyphens with the character positions they stand at,
// which order texts otherwise equal as the last part of Windows' sort keys
// does: a text without them first ("coop" before "co-op").
std::vector<std::pair<std::size_t, char>> WordMarks(std::string_view text) {
  std::vector<std::pair<std::size_t, char>> marks;
  std::size_t position = 0;
  for (char c : text) {
    if (IsWordMark(c))
      marks.emplace_back(position, c);
    position += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }
  return marks;
}

} // namespace

int AccessCompare(std::string_view a, std::string_view b) {
  a = WithoutTrailingBlanks(a);
  b = WithoutTrailingBlanks(b);
  if (!NeedsRespelling(a) && !NeedsRespelling(b))
    return Collate(a, b);
  if (const int letters = Collate(Respelled(a), Respelled(b)); letters != 0)
    return letters;
  const auto marksA = WordMarks(a), marksB = WordMarks(b);
  return marksA < marksB ? -1 : marksA > marksB ? 1 : 0;
}
