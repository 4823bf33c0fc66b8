// SPDX-License-Identifier: GPL-3.0-or-later
#include "song/CreateSngUnit.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::string_view kSeparator = "---";

bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && IsTrimmed(line.front()))
    line.remove_prefix(1);
  while (!line.empty() && IsTrimmed(line.back()))
    line.remove_suffix(1);
  return line;
}

bool IsBlank(std::string_view line) { return Trimmed(line).empty(); }

bool IsVerseHeading(std::string_view trimmedLine) {
  return trimmedLine.size() > 2 && trimmedLine.front() == '[' && trimmedLine.back() == ']';
}

} // namespace

// Drops blank lines at both ends, trims every line, turns "[...]" headings into
// "---", and drops a "---" that would follow the header's own "---". The order
// matters: headings are found after the blank lines at the ends are gone.
void TSimpleSNG::CleanUpText() {
  const auto blank = [this](TPiece line) { return IsBlank(View(line)); };
  FLines.erase(FLines.begin(), std::find_if_not(FLines.begin(), FLines.end(), blank));
  FLines.erase(std::find_if_not(FLines.rbegin(), FLines.rend(), blank).base(), FLines.end());

  std::optional<TPiece> separator; // added to the song's bytes once, for every heading
  for (TPiece &line : FLines) {
    const std::string_view trimmed = Trimmed(View(line));
    if (IsVerseHeading(trimmed)) {
      if (!separator)
        separator = Append(kSeparator);
      line = *separator;
    } else { // a trimmed line is a part of the same bytes
      line = {static_cast<std::size_t>(trimmed.data() - FBytes.data()), trimmed.size()};
    }
  }

  if (!FLines.empty() && View(FLines.front()) == kSeparator)
    FLines.erase(FLines.begin());
}
