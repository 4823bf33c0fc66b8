// SPDX-License-Identifier: GPL-3.0-or-later
#include "accesssql/AccessNumberFormat.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "util/NumberText.h"

namespace {

// One piece of a section: a digit placeholder ('0' or '#') or a literal text.
struct TPiece {
  char Digit = 0;
  std::string Literal;
};

struct TSection {
  std::vector<TPiece> Whole, Fraction, Exponent; // before and after the point, after "E+"
  bool Point = false;
  bool Grouped = false;
  int Thousands = 0; // "," right before the point: each divides by 1000
  bool Percent = false;
  std::string ExponentMark; // "E+", "E-", "e+" or "e-"; empty without one
};

std::size_t CharacterLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return std::min(length, text.size() - at);
}

std::vector<std::string_view> Sections(std::string_view pattern) {
  std::vector<std::string_view> sections;
  std::size_t begin = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '"')
      quoted = !quoted;
    else if (pattern[i] == '\\' && !quoted)
      ++i;
    else if (pattern[i] == ';' && !quoted) {
      sections.push_back(pattern.substr(begin, i - begin));
      begin = i + 1;
    }
  }
  sections.push_back(pattern.substr(begin));
  return sections;
}

bool HasDigit(const std::vector<TPiece> &pieces) {
  return std::any_of(pieces.begin(), pieces.end(), [](const TPiece &piece) { return piece.Digit != 0; });
}

TSection Parse(std::string_view text) {
  TSection section;
  std::vector<TPiece> *part = &section.Whole;
  int commas = 0; // "," since the last digit placeholder of the whole part
  const auto literal = [&part](std::string_view written) {
    if (part->empty() || part->back().Digit)
      part->push_back({});
    part->back().Literal += written;
  };
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
      const std::size_t close = text.find('"', i + 1);
      const std::size_t end = close == std::string_view::npos ? text.size() : close;
      literal(text.substr(i + 1, end - i - 1));
      i = end + 1;
    } else if (c == '\\' && i + 1 < text.size()) {
      literal(text.substr(i + 1, CharacterLength(text, i + 1)));
      i += 1 + CharacterLength(text, i + 1);
    } else if (c == '0' || c == '#') {
      if (part == &section.Whole && commas > 0 && HasDigit(section.Whole))
        section.Grouped = true;
      commas = 0;
      part->push_back({c, {}});
      ++i;
    } else if (c == '.' && !section.Point && part == &section.Whole) {
      section.Point = true;
      part = &section.Fraction;
      ++i;
    } else if (c == ',') {
      commas += part == &section.Whole ? 1 : 0; // after the point it means nothing
      ++i;
    } else if ((c == 'E' || c == 'e') && i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-') &&
               section.ExponentMark.empty()) {
      section.ExponentMark = std::string(text.substr(i, 2));
      part = &section.Exponent;
      i += 2;
    } else {
      section.Percent = section.Percent || c == '%';
      literal(text.substr(i, CharacterLength(text, i)));
      i += CharacterLength(text, i);
    }
  }
  section.Thousands = HasDigit(section.Whole) ? commas : 0;
  return section;
}

std::size_t DigitCount(const std::vector<TPiece> &pieces, char digit) {
  return static_cast<std::size_t>(
      std::count_if(pieces.begin(), pieces.end(), [digit](const TPiece &piece) { return piece.Digit == digit; }));
}

// The whole part's digits into its placeholders, filled from the right; the
// leftmost takes any digits beyond them. Grouped, the digits come as one
// block with thousands points between the literals before and after it.
std::string WholePart(const TSection &section, std::string digits) {
  // As many digits as reach the leftmost "0", counted from the right.
  std::size_t placeholders = 0, shownDigits = 0;
  for (auto piece = section.Whole.rbegin(); piece != section.Whole.rend(); ++piece)
    if (piece->Digit) {
      ++placeholders;
      if (piece->Digit == '0')
        shownDigits = placeholders;
    }
  if (digits == "0" && shownDigits == 0)
    digits.clear();
  if (digits.size() < shownDigits)
    digits.insert(0, shownDigits - digits.size(), '0');
  std::string out;
  if (!HasDigit(section.Whole)) {
    for (const TPiece &piece : section.Whole)
      out += piece.Literal;
    return out + digits;
  }
  if (section.Grouped) {
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
      if (i > 0 && (digits.size() - i) % 3 == 0)
        grouped.push_back('.');
      grouped.push_back(digits[i]);
    }
    const auto first =
        std::find_if(section.Whole.begin(), section.Whole.end(), [](const TPiece &p) { return p.Digit; });
    const auto last =
        std::find_if(section.Whole.rbegin(), section.Whole.rend(), [](const TPiece &p) { return p.Digit; });
    for (auto piece = section.Whole.begin(); piece != first; ++piece)
      out += piece->Literal;
    out += grouped;
    for (auto piece = last.base(); piece != section.Whole.end(); ++piece)
      out += piece->Literal;
    return out;
  }
  std::size_t fromRight = placeholders;
  for (const TPiece &piece : section.Whole) {
    if (!piece.Digit) {
      out += piece.Literal;
      continue;
    }
    const bool leftmost = fromRight-- == placeholders;
    if (fromRight < digits.size())
      out += leftmost ? digits.substr(0, digits.size() - fromRight) : digits.substr(digits.size() - 1 - fromRight, 1);
  }
  return out;
}

// The fraction's digits in their placeholders; a "#" drops a trailing zero.
std::string FractionPart(const TSection &section, const std::string &digits) {
  std::size_t shown = digits.size();
  for (auto piece = section.Fraction.rbegin(); piece != section.Fraction.rend() && shown > 0; ++piece) {
    if (piece->Digit == '#' && digits[shown - 1] == '0')
      --shown;
    else if (piece->Digit)
      break;
  }
  std::string out;
  std::size_t next = 0;
  for (const TPiece &piece : section.Fraction) {
    if (!piece.Digit)
      out += piece.Literal;
    else if (next < shown)
      out.push_back(digits[next++]);
    else
      ++next;
  }
  return out;
}

std::string Formatted(const TSection &section, double magnitude) {
  if (section.Percent)
    magnitude *= 100;
  magnitude /= std::pow(1000.0, section.Thousands);
  const std::size_t decimals = DigitCount(section.Fraction, '0') + DigitCount(section.Fraction, '#');
  int exponent = 0;
  if (!section.ExponentMark.empty() && magnitude != 0) {
    const int wholeDigits =
        std::max<int>(1, static_cast<int>(DigitCount(section.Whole, '0') + DigitCount(section.Whole, '#')));
    exponent = static_cast<int>(std::floor(std::log10(magnitude))) - (wholeDigits - 1);
    if (RoundedDecimals(magnitude / std::pow(10.0, exponent), static_cast<int>(decimals)).find('.') ==
        static_cast<std::size_t>(wholeDigits) + 1)
      ++exponent; // rounding made one digit more: 9,99 to 10,0
    magnitude /= std::pow(10.0, exponent);
  }
  const std::string rounded = RoundedDecimals(magnitude, static_cast<int>(decimals));
  const std::size_t point = rounded.find('.');
  std::string out = WholePart(section, rounded.substr(0, point));
  if (section.Point)
    out += "," + FractionPart(section, point == std::string::npos ? std::string() : rounded.substr(point + 1));
  if (!section.ExponentMark.empty()) {
    std::string digits = std::to_string(std::abs(exponent));
    const std::size_t zeros = DigitCount(section.Exponent, '0');
    if (digits.size() < zeros)
      digits.insert(0, zeros - digits.size(), '0');
    out += section.ExponentMark.substr(0, 1) + (exponent < 0 ? "-" : section.ExponentMark[1] == '+' ? "+" : "");
    out += digits;
    for (const TPiece &piece : section.Exponent)
      out += piece.Literal;
  }
  return out;
}

} // namespace

std::string FormatNumberPattern(double number, std::string_view pattern) {
  const std::vector<std::string_view> sections = Sections(pattern);
  std::string_view chosen = sections[0];
  bool ownSign = false; // the negative section writes its own sign, if any
  if (number < 0 && sections.size() >= 2 && !sections[1].empty()) {
    chosen = sections[1];
    ownSign = true;
  } else if (number == 0 && sections.size() >= 3 && !sections[2].empty()) {
    chosen = sections[2];
  }
  const std::string text = Formatted(Parse(chosen), std::fabs(number));
  const bool shownAsZero = text.find_first_of("123456789") == std::string::npos;
  return (number < 0 && !ownSign && !shownAsZero ? "-" : "") + text;
}

std::optional<std::string> NullSectionText(std::string_view pattern) {
  const std::vector<std::string_view> sections = Sections(pattern);
  if (sections.size() < 4)
    return std::nullopt;
  std::string text;
  for (const TPiece &piece : Parse(sections[3]).Whole)
    text += piece.Literal;
  return text;
}

bool IsNumberPattern(std::string_view pattern) {
  const TSection section = Parse(Sections(pattern)[0]);
  return HasDigit(section.Whole) || HasDigit(section.Fraction);
}
