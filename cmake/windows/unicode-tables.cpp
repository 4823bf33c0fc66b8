// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the character tables of the Windows build (util/UnicodeWindows.cpp)
// from the host's ICU, so that both builds know the same letters, digits and
// letter cases. Built and run on the host by scripts/build-windows.sh:
//   unicode-tables OUTPUT
#include <cstdio>
#include <unicode/uchar.h>
#include <unicode/uversion.h>

namespace {

void WriteRanges(std::FILE *out, const char *name, bool (*belongs)(UChar32)) {
  std::fprintf(out, "constexpr TCharacterRange %s[] = {\n", name);
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    if (!belongs(c))
      continue;
    const UChar32 first = c;
    while (c + 1 <= 0x10FFFF && belongs(c + 1))
      ++c;
    std::fprintf(out, "    {0x%X, 0x%X},\n", first, c);
  }
  std::fprintf(out, "};\n\n");
}

void WriteMapping(std::FILE *out, const char *name, UChar32 (*map)(UChar32)) {
  std::fprintf(out, "constexpr TCharacterMapping %s[] = {\n", name);
  for (UChar32 c = 0; c <= 0x10FFFF; ++c)
    if (const UChar32 mapped = map(c); mapped != c)
      std::fprintf(out, "    {0x%X, 0x%X},\n", c, mapped);
  std::fprintf(out, "};\n\n");
}

bool IsLetterOrDigit(UChar32 c) { return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0; }
UChar32 Fold(UChar32 c) { return u_foldCase(c, U_FOLD_CASE_DEFAULT); }

} // namespace

int main(int argc, char **argv) {
  if (argc != 2)
    return 2;
  std::FILE *out = std::fopen(argv[1], "w");
  if (!out)
    return 1;
  std::fprintf(out, "// Generated from ICU %s (Unicode %s) by cmake/windows/unicode-tables.cpp.\n\n", U_ICU_VERSION,
               U_UNICODE_VERSION);
  WriteRanges(out, "kLettersAndDigits", IsLetterOrDigit);
  WriteMapping(out, "kCaseFolding", Fold);
  WriteMapping(out, "kUpperCase", u_toupper);
  WriteMapping(out, "kLowerCase", u_tolower);
  return std::fclose(out) == 0 ? 0 : 1;
}
