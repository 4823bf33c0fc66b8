// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sql/AccessFunctions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <utility>

#include "platform/sql/AccessDates.h"
#include "platform/sql/AccessFormat.h"
#include "platform/sql/AccessNumberFormat.h"
#include "platform/sql/AccessText.h"
#include "platform/sql/NumberText.h"
#include "platform/sql/SqlTypes.h"

namespace {

// An error of Access's inside a function: the statement fails with it.
struct EAccessError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Each message is thrown as an EAccessError, and Guarded turns it into the SQL error that the
// statement fails with, so the user sees Access's German wording.
const char *const kInvalidNull = "Ungültige Verwendung von Null.";
const char *const kMismatch = "Datentypen in Ausdruck unverträglich.";
const char *const kInvalidArgument = "Ungültiger Prozeduraufruf oder ungültiges Argument.";
const char *const kOverflow = "Überlauf.";
const char *const kDivisionByZero = "Division durch Null.";

using TArgs = sqlite3_value **;

bool IsNull(sqlite3_value *value) { return sqlite3_value_type(value) == SQLITE_NULL; }

// True as soon as one of the first `count` arguments is SQL NULL; with a count of 0 it gives
// false.
bool AnyNull(int count, TArgs args) {
  for (int i = 0; i < count; ++i)
    if (IsNull(args[i]))
      return true;
  return false;
}

// The text is fetched before its byte count, so the count is that of the UTF-8 text SQLite just
// produced. The view borrows SQLite's buffer rather than copying it. A null pointer from SQLite
// gives an empty view.
std::string_view RawText(sqlite3_value *value) {
  const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
  return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value))) : std::string_view();
}

// A value as text, numbers as a German Windows writes them ("2,5").
std::string Text(sqlite3_value *value) {
  // Integers are written in plain decimal and floats with a German decimal comma. NULL becomes
  // empty text, which is what Concat and the text functions need. Texts and blobs pass their bytes
  // unchanged.
  switch (sqlite3_value_type(value)) {
  case SQLITE_INTEGER: return std::to_string(sqlite3_value_int64(value));
  case SQLITE_FLOAT: return GermanNumberText(sqlite3_value_double(value));
  case SQLITE_NULL: return {};
  default: return std::string(RawText(value));
  }
}

bool IsNumber(sqlite3_value *value) {
  return sqlite3_value_type(value) == SQLITE_INTEGER || sqlite3_value_type(value) == SQLITE_FLOAT;
}

// A value as a number, a text read as a German Windows reads it; a text that
// is no number is a type mismatch.
double Number(sqlite3_value *value) {
  // A blob takes the default branch as well and must parse as a German number, or it is a type
  // mismatch. NULL never comes back as 0: it raises Access's invalid-use-of-Null error.
  switch (sqlite3_value_type(value)) {
  case SQLITE_INTEGER: return static_cast<double>(sqlite3_value_int64(value));
  case SQLITE_FLOAT: return sqlite3_value_double(value);
  case SQLITE_NULL: throw EAccessError(kInvalidNull);
  default:
    if (const std::optional<double> number = ParseGermanNumber(RawText(value)))
      return *number;
    throw EAccessError(kMismatch);
  }
}

long long WholeNumber(sqlite3_value *value) { return std::llround(std::nearbyint(Number(value))); }

// A date: a day number, or a text that reads as a date.
double DateOf(sqlite3_value *value) {
  // A text is tried as a date first. If that fails, Number still reads it as a German number, so
  // the text "2,5" becomes day 2.5, and a text that is neither a date nor a number is a type
  // mismatch.
  if (sqlite3_value_type(value) == SQLITE_TEXT)
    if (const std::optional<double> date = ParseGermanDate(RawText(value)))
      return *date;
  return Number(value);
}

// A day number that AccessDateParts cannot split into parts is an invalid argument, not NULL.
TAccessDateParts PartsOfDate(double date) {
  const std::optional<TAccessDateParts> parts = AccessDateParts(date);
  if (!parts)
    throw EAccessError(kInvalidArgument);
  return *parts;
}

TAccessDateParts PartsOf(sqlite3_value *value) { return PartsOfDate(DateOf(value)); }

// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `text` is often a
// temporary that dies when the call returns.
void ResultText(sqlite3_context *context, const std::string &text) {
  sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Whole values below 9e15 in magnitude go out as SQL integers, so 2 + 1 yields 3 rather than 3.0.
// Fractions go out as doubles, and so do NaN and infinities, because they fail the equality test.
void ResultNumber(sqlite3_context *context, double value) {
  if (value == std::trunc(value) && std::fabs(value) < 9e15)
    sqlite3_result_int64(context, static_cast<long long>(value));
  else
    sqlite3_result_double(context, value);
}

using TBody = void (*)(sqlite3_context *, int, TArgs);

// Any std::exception from Body, whether EAccessError or ESqlError, becomes the statement's error
// with its message. The -1 length lets SQLite read the message up to its terminating NUL.
template <TBody Body> void Guarded(sqlite3_context *context, int count, TArgs args) {
  try {
    Body(context, count, args);
  } catch (const std::exception &error) {
    sqlite3_result_error(context, error.what(), -1);
  }
}

// Most functions give NULL for NULL.
template <TBody Body> void NullPropagating(sqlite3_context *context, int count, TArgs args) {
  // Every argument is checked before Body runs, so a Body wrapped this way never sees NULL and
  // needs no NULL checks of its own.
  if (AnyNull(count, args))
    sqlite3_result_null(context);
  else
    Guarded<Body>(context, count, args);
}

// ---- operators ----

void Concat(sqlite3_context *c, int, TArgs a) {
  // Access's & operator gives NULL only when both sides are NULL. One NULL side counts as empty
  // text, so "a" & NULL is "a". That is why Concat is registered with Guarded rather than
  // NullPropagating.
  if (IsNull(a[0]) && IsNull(a[1]))
    return sqlite3_result_null(c);
  ResultText(c, Text(a[0]) + Text(a[1]));
}

void Add(sqlite3_context *c, int, TArgs a) {
  // Two texts concatenate, as Access's + does. Any other pair is added as numbers, so "2" + 3 is
  // 5, while "x" + 3 is a type mismatch.
  if (sqlite3_value_type(a[0]) == SQLITE_TEXT && sqlite3_value_type(a[1]) == SQLITE_TEXT)
    return ResultText(c, Text(a[0]) + Text(a[1]));
  ResultNumber(c, Number(a[0]) + Number(a[1]));
}

void Divide(sqlite3_context *c, int, TArgs a) {
  // The divisor is read and checked before the dividend. The result is always a double, so 6 / 3
  // yields 2.0, not the integer 2.
  const double divisor = Number(a[1]);
  if (divisor == 0)
    throw EAccessError(kDivisionByZero);
  sqlite3_result_double(c, Number(a[0]) / divisor);
}

void IntegerDivide(sqlite3_context *c, int, TArgs a) {
  const long long divisor = WholeNumber(a[1]);
  if (divisor == 0)
    throw EAccessError(kDivisionByZero);
  sqlite3_result_int64(c, WholeNumber(a[0]) / divisor);
}

// Both operands are rounded first, and C++'s % gives the result the sign of the dividend, so -7
// Mod 3 is -1.
void Modulo(sqlite3_context *c, int, TArgs a) {
  const long long divisor = WholeNumber(a[1]);
  if (divisor == 0)
    throw EAccessError(kDivisionByZero);
  sqlite3_result_int64(c, WholeNumber(a[0]) % divisor);
}

void Power(sqlite3_context *c, int, TArgs a) { ResultNumber(c, std::pow(Number(a[0]), Number(a[1]))); }

// The result is 1 or 0; the pattern rules themselves are AccessLike's.
void Like(sqlite3_context *c, int, TArgs a) { sqlite3_result_int(c, AccessLike(Text(a[0]), Text(a[1])) ? 1 : 0); }

void DateTextOf(sqlite3_context *c, int, TArgs a) { ResultText(c, DateText(DateOf(a[0]))); }

// ---- text ----

std::size_t Count(sqlite3_value *value) {
  // A negative count is an invalid argument, and NULL or non-numeric text fails in Number. A
  // fraction rounds with halves to even, so 2.5 gives 2.
  const double number = Number(value);
  if (number < 0)
    throw EAccessError(kInvalidArgument);
  return static_cast<std::size_t>(std::nearbyint(number));
}

// The length is counted in characters, not bytes, so "ä" has length 1.
void Len(sqlite3_context *c, int, TArgs a) {
  sqlite3_result_int64(c, static_cast<long long>(CharacterCount(Text(a[0]))));
}

// A NULL text gives NULL, but a NULL length is an error. That is why Left is registered with
// Guarded.
void Left(sqlite3_context *c, int, TArgs a) {
  if (IsNull(a[0]))
    return sqlite3_result_null(c);
  if (IsNull(a[1]))
    throw EAccessError(kInvalidNull);
  ResultText(c, Characters(Text(a[0]), 0, Count(a[1])));
}

void Right(sqlite3_context *c, int, TArgs a) {
  if (IsNull(a[0]))
    return sqlite3_result_null(c);
  if (IsNull(a[1]))
    throw EAccessError(kInvalidNull);
  const std::string text = Text(a[0]);
  const std::size_t length = CharacterCount(text), count = Count(a[1]);
  // The start is the length minus the count, clamped at 0. "Hallo" with 2 starts at index 3 and
  // gives "lo"; a count of 9 gives the whole text.
  ResultText(c, Characters(text, count >= length ? 0 : length - count, count));
}

// `n` is 2 or 3 as SQL passed it. The start is 1-based and is tested before rounding, so 0.6 is
// rejected even though it would round to 1. A start of 1.5 rounds to 2, which is index 1. Without
// a length, npos takes the rest of the text.
void Mid(sqlite3_context *c, int n, TArgs a) {
  if (IsNull(a[0]))
    return sqlite3_result_null(c);
  if (IsNull(a[1]) || (n == 3 && IsNull(a[2])))
    throw EAccessError(kInvalidNull);
  const double start = Number(a[1]);
  if (start < 1)
    throw EAccessError(kInvalidArgument);
  const std::size_t count = n == 3 ? Count(a[2]) : std::string::npos;
  ResultText(c, Characters(Text(a[0]), static_cast<std::size_t>(std::nearbyint(start)) - 1, count));
}

// Only the blank character is stripped; tabs and other white space stay.
std::string_view Trimmed(std::string_view text, bool left, bool right) {
  while (left && !text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (right && !text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  return text;
}

void Trim(sqlite3_context *c, int, TArgs a) { ResultText(c, std::string(Trimmed(Text(a[0]), true, true))); }
void LTrim(sqlite3_context *c, int, TArgs a) { ResultText(c, std::string(Trimmed(Text(a[0]), true, false))); }
void RTrim(sqlite3_context *c, int, TArgs a) { ResultText(c, std::string(Trimmed(Text(a[0]), false, true))); }
void UCase(sqlite3_context *c, int, TArgs a) { ResultText(c, AccessUpper(Text(a[0]))); }
void LCase(sqlite3_context *c, int, TArgs a) { ResultText(c, AccessLower(Text(a[0]))); }

// InStr([start,] text, wanted [, compare]): the place from 1, 0 when not found.
void InStr(sqlite3_context *c, int n, TArgs a) {
  // With three or more arguments the first one is the start. A NULL start is an error and is
  // checked before the texts, while a NULL text or NULL wanted value gives NULL. The search
  // ignores letter case.
  const bool withStart = n >= 3;
  if (withStart && IsNull(a[0]))
    throw EAccessError(kInvalidNull);
  const double start = withStart ? Number(a[0]) : 1;
  if (start < 1)
    throw EAccessError(kInvalidArgument);
  sqlite3_value *text = a[withStart ? 1 : 0], *wanted = a[withStart ? 2 : 1];
  if (IsNull(text) || IsNull(wanted))
    return sqlite3_result_null(c);
  // The start turns into a 0-based index, and a hit turns back into a 1-based place. InStr("Haus",
  // "s") finds index 3 and returns 4.
  const std::size_t found =
      FindIgnoringCase(Text(text), Text(wanted), static_cast<std::size_t>(std::nearbyint(start)) - 1);
  sqlite3_result_int64(c, found == std::string::npos ? 0 : static_cast<long long>(found) + 1);
}

// An empty `from` leaves the text unchanged. Each search resumes after the inserted text, so the
// replacement is never searched again. Replace("aa", "a", "aa") becomes "aaa" and then "aaaa", and
// then stops.
void Replace(sqlite3_context *c, int, TArgs a) {
  std::string text = Text(a[0]);
  const std::string from = Text(a[1]), to = Text(a[2]);
  if (!from.empty())
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  ResultText(c, text);
}

// A negative or NULL count is an error, so Space is registered with Guarded.
void Space(sqlite3_context *c, int, TArgs a) { ResultText(c, std::string(Count(a[0]), ' ')); }

// Declared ahead because String needs it before it is defined.
std::string ChrText(long long code);

// String(count, character): the character given, or the first of a text, or
// the one of that code.
void String(sqlite3_context *c, int, TArgs a) {
  // The count is read first, so a bad count is an error even when the character is NULL. A text
  // gives its first whole character, even a multi-byte one. A number uses only its low byte, so
  // 321 & 0xFF is 65 and yields "A". An empty text has no character and is an invalid argument.
  const std::size_t count = Count(a[0]);
  if (IsNull(a[1]))
    return sqlite3_result_null(c);
  const std::string character =
      sqlite3_value_type(a[1]) == SQLITE_TEXT ? Characters(RawText(a[1]), 0, 1) : ChrText(WholeNumber(a[1]) & 0xFF);
  if (character.empty())
    throw EAccessError(kInvalidArgument);
  std::string text;
  text.reserve(count * character.size());
  for (std::size_t i = 0; i < count; ++i)
    text += character;
  ResultText(c, text);
}

// Proper case: each word's first letter upper case, the rest lower case;
// only blanks and control characters part words, not "-" or "'".
std::string ProperCase(std::string_view text) {
  std::string out;
  for (std::size_t begin = 0; begin < text.size();) {
    // The separator set is passed with an explicit length of 7 so that the NUL character is
    // included; a plain literal would end at it. Each separator is copied as it is, and an empty
    // word between two of them adds nothing, so "hans-peter o'neil" becomes "Hans-peter O'neil".
    const std::size_t end = std::min(text.find_first_of(std::string_view(" \t\r\n\v\f\0", 7), begin), text.size());
    const std::string_view word = text.substr(begin, end - begin);
    out += AccessUpper(Characters(word, 0, 1)) + AccessLower(Characters(word, 1, std::string::npos));
    if (end < text.size())
      out.push_back(text[end]);
    begin = end + 1;
  }
  return out;
}

// StrConv(text, 1 upper | 2 lower | 3 proper case); 64 and 128 (to and from
// Unicode) change nothing here, the East Asian conversions do not exist on a
// German Windows.
void StrConv(sqlite3_context *c, int, TArgs a) {
  // Clearing bits 64 and 128 makes 65 act as 1 and 192 act as 0. Any other remaining value, such
  // as 4, is an invalid argument.
  const long long conversion = WholeNumber(a[1]) & ~(64LL | 128LL);
  const std::string text = Text(a[0]);
  switch (conversion) {
  case 0: return ResultText(c, text);
  case 1: return ResultText(c, AccessUpper(text));
  case 2: return ResultText(c, AccessLower(text));
  case 3: return ResultText(c, ProperCase(text));
  default: throw EAccessError(kInvalidArgument);
  }
}

// A NULL argument is an error rather than NULL. Reversal goes character by character, so
// multi-byte characters stay whole: "äb" becomes "bä".
void StrReverse(sqlite3_context *c, int, TArgs a) {
  if (IsNull(a[0]))
    throw EAccessError(kInvalidNull);
  const std::string text = Text(a[0]);
  std::string reversed;
  for (std::size_t i = CharacterCount(text); i > 0; --i)
    reversed += Characters(text, i - 1, 1);
  ResultText(c, reversed);
}

// StrComp(a, b [, compare]): -1, 0 or 1; 0 compares the characters' codes,
// anything else as the database sorts.
void StrComp(sqlite3_context *c, int n, TArgs a) {
  if (IsNull(a[0]) || IsNull(a[1]))
    return sqlite3_result_null(c);
  const std::string left = Text(a[0]), right = Text(a[1]);
  // Only an explicit third argument of 0 compares bytes with std::string::compare. Two arguments,
  // or any other third argument, use AccessCompare, the same order as the ACCESS collation.
  const int order = n == 3 && WholeNumber(a[2]) == 0 ? left.compare(right) : AccessCompare(left, right);
  sqlite3_result_int(c, order < 0 ? -1 : order > 0 ? 1 : 0);
}

// InStrRev(text, wanted [, start [, compare]]): the last place from 1 where
// `wanted` lies wholly within the first `start` characters (-1: all).
void InStrRev(sqlite3_context *c, int n, TArgs a) {
  // The start is checked before the texts: it must be -1 or at least 1, and a NULL start is an
  // error, while a NULL text gives NULL.
  if (n >= 3 && IsNull(a[2]))
    throw EAccessError(kInvalidNull);
  const long long start = n >= 3 ? WholeNumber(a[2]) : -1;
  if (start == 0 || start < -1)
    throw EAccessError(kInvalidArgument);
  if (IsNull(a[0]) || IsNull(a[1]))
    return sqlite3_result_null(c);
  const std::string text = Text(a[0]), wanted = Text(a[1]);
  const std::size_t length = CharacterCount(text), wantedLength = CharacterCount(wanted);
  // `end` is the number of leading characters the match must fit within; a start beyond the text's
  // length is clamped to the length.
  const std::size_t end = start == -1 ? length : std::min(length, static_cast<std::size_t>(start));
  // An empty search text is found at the end of the range. InStrRev("abc", "", 2) is 2, while a
  // start of 5, beyond the length of 3, gives 0.
  if (wantedLength == 0)
    return sqlite3_result_int64(c, static_cast<long long>(start == -1 || start <= static_cast<long long>(length) ? end : 0));
  long long last = 0;
  // The matches are walked forward and each one that still ends within `end` is kept, so the last
  // fitting one wins. With "abcabc", "bc" and a start of 5, the match at index 1 fits and gives 2;
  // the one at index 4 ends at 6 and stops the loop.
  for (std::size_t at = FindIgnoringCase(text, wanted, 0); at != std::string::npos && at + wantedLength <= end;
       at = FindIgnoringCase(text, wanted, at + 1))
    last = static_cast<long long>(at) + 1;
  sqlite3_result_int64(c, last);
}

// Character codes are Windows-1252, as in Access on a Western system.
constexpr char32_t kHighCodes[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                     0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

// A code outside 0 to 255 is an invalid argument. Codes 0x80 to 0x9F go through the table; all
// other codes are the same number in Unicode. The character is then encoded as UTF-8 in one to
// three bytes, and every table entry fits in three. For example, 0xE4 becomes 0xC3 0xA4.
std::string ChrText(long long code) {
  if (code < 0 || code > 255)
    throw EAccessError(kInvalidArgument);
  const char32_t character = code >= 0x80 && code < 0xA0 ? kHighCodes[code - 0x80] : static_cast<char32_t>(code);
  std::string text;
  if (character < 0x80)
    text.push_back(static_cast<char>(character));
  else if (character < 0x800) {
    text.push_back(static_cast<char>(0xC0 | (character >> 6)));
    text.push_back(static_cast<char>(0x80 | (character & 0x3F)));
  } else {
    text.push_back(static_cast<char>(0xE0 | (character >> 12)));
    text.push_back(static_cast<char>(0x80 | ((character >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (character & 0x3F)));
  }
  return text;
}

void Chr(sqlite3_context *c, int, TArgs a) { ResultText(c, ChrText(WholeNumber(a[0]))); }

// NULL becomes empty text here and so is an invalid argument. The first UTF-8 character is decoded
// as two bytes when the lead byte is below 0xE0, otherwise as three. "ä" (C3 A4) gives (3 << 6) |
// 0x24 = 228.
void Asc(sqlite3_context *c, int, TArgs a) {
  const std::string text = Text(a[0]);
  if (text.empty())
    throw EAccessError(kInvalidArgument);
  const auto first = static_cast<unsigned char>(text[0]);
  char32_t character = first;
  if (first >= 0xC0 && text.size() >= 2)
    character = first < 0xE0
                    ? ((first & 0x1F) << 6) | (text[1] & 0x3F)
                    : ((first & 0x0F) << 12) | ((text[1] & 0x3F) << 6) | (text.size() > 2 ? text[2] & 0x3F : 0);
  // A character from the table maps back to its code 0x80 to 0x9F. Any other character above 0xFF
  // has no code and gives '?' (63).
  for (int i = 0; i < 32; ++i)
    if (kHighCodes[i] == character)
      character = static_cast<char32_t>(0x80 + i);
  sqlite3_result_int64(c, character > 0xFF ? '?' : static_cast<long long>(character));
}

// ---- conversions ----

// Str, unlike CStr, writes a point whatever the locale.
void Str(sqlite3_context *c, int, TArgs a) {
  // A positive number or zero gets a leading blank where the minus sign would stand. Mapping -0.0
  // to 0.0 keeps the output from ever being "-0".
  const double number = Number(a[0]);
  ResultText(c, (number >= 0 ? " " : "") + SignificantDigits(number == 0 ? 0.0 : number));
}

// `n` is 1, so only the value itself is checked. A NULL value is an error, not NULL.
void CStr(sqlite3_context *c, int n, TArgs a) {
  if (AnyNull(n, a))
    throw EAccessError(kInvalidNull);
  ResultText(c, Text(a[0]));
}

// Val reads the number at the start of a text, blanks ignored; 0 when there is none.
void Val(sqlite3_context *c, int, TArgs a) {
  // Blanks, tabs and line breaks are dropped anywhere, so "1 2 3" reads as 123.
  std::string digits;
  for (char ch : Text(a[0]))
    if (ch != ' ' && ch != '\t' && ch != '\n' && ch != '\r')
      digits.push_back(ch);
  double number = 0;
  std::size_t end = 0;
  // The scan takes digits, points, and a sign only at the very start. An exponent is added only
  // when a digit follows the e, so "1e5x" gives 100000 while "1ex" stops at 1.
  while (end < digits.size() && (std::isdigit(static_cast<unsigned char>(digits[end])) || digits[end] == '.' ||
                                 ((digits[end] == '-' || digits[end] == '+') && end == 0)))
    ++end;
  if (end < digits.size() && (digits[end] == 'e' || digits[end] == 'E') && end + 1 < digits.size()) {
    std::size_t exponent = end + 1;
    if (digits[exponent] == '-' || digits[exponent] == '+')
      ++exponent;
    if (exponent < digits.size() && std::isdigit(static_cast<unsigned char>(digits[exponent]))) {
      end = exponent;
      while (end < digits.size() && std::isdigit(static_cast<unsigned char>(digits[end])))
        ++end;
    }
  }
  // from_chars does not accept a leading '+', so it is skipped. When nothing parses, such as with
  // "abc" or a lone "-", `number` stays 0. With "1.2.3" the parse stops at the second point and
  // gives 1.2.
  const char *begin = digits.data() + (!digits.empty() && digits[0] == '+' ? 1 : 0);
  std::from_chars(begin, digits.data() + end, number);
  ResultNumber(c, number);
}

// Hex and Oct of a whole number in the range of a Long; a negative one as
// its 32-bit two's complement.
template <int Bits> void InBase(sqlite3_context *c, int, TArgs a) {
  // Bits is 4 for Hex and 3 for Oct. The range is checked after rounding. The cast to uint32_t
  // yields the two's complement, so -1 gives FFFFFFFF, or 37777777777 in Oct.
  const long long number = std::llround(std::nearbyint(Number(a[0])));
  if (number < -2147483648LL || number > 2147483647LL)
    throw EAccessError(kOverflow);
  auto rest = static_cast<std::uint32_t>(number);
  std::string digits;
  // Digits come from the low end, Bits at a time, and each is put in front. The do-while makes 0
  // give "0" rather than an empty text.
  do {
    digits.insert(digits.begin(), "0123456789ABCDEF"[rest & ((1u << Bits) - 1)]);
    rest >>= Bits;
  } while (rest != 0);
  ResultText(c, digits);
}

// NULL is an error, not NULL. Only the exact spellings "True"/"Wahr" and "False"/"Falsch" read as
// Boolean texts, as -1 and 0; any other text goes through Number.
double Converted(TArgs a) {
  if (IsNull(a[0]))
    throw EAccessError(kInvalidNull);
  if (sqlite3_value_type(a[0]) == SQLITE_TEXT) {
    const std::string text = Text(a[0]);
    if (text == "True" || text == "Wahr")
      return -1;
    if (text == "False" || text == "Falsch")
      return 0;
  }
  return Number(a[0]);
}

// The range is checked after rounding, so CByte(254,5) is 254 but CByte(255,5) rounds to 256 and
// overflows, while CInt(-32768,5) rounds to -32768 and fits.
void WholeIn(sqlite3_context *c, double value, double low, double high) {
  const double rounded = std::nearbyint(value); // halves to even, as Access rounds
  if (rounded < low || rounded > high)
    throw EAccessError(kOverflow);
  sqlite3_result_int64(c, static_cast<long long>(rounded));
}

void CByte(sqlite3_context *c, int, TArgs a) { WholeIn(c, Converted(a), 0, 255); }
void CInt(sqlite3_context *c, int, TArgs a) { WholeIn(c, Converted(a), -32768, 32767); }
void CLng(sqlite3_context *c, int, TArgs a) { WholeIn(c, Converted(a), -2147483648.0, 2147483647.0); }
void CDbl(sqlite3_context *c, int, TArgs a) { sqlite3_result_double(c, Converted(a)); }
// Any nonzero value becomes -1, Access's True.
void CBool(sqlite3_context *c, int, TArgs a) { sqlite3_result_int(c, Converted(a) != 0 ? -1 : 0); }

void CCur(sqlite3_context *c, int, TArgs a) {
  // The value is rounded to four decimals with halves to even, and the result stays a double, so
  // 1.23456 becomes 1.2346.
  sqlite3_result_double(c, std::nearbyint(Converted(a) * 10000.0) / 10000.0);
}

// A date from a text as a German Windows reads it ("31.12.1999 10:30").
double ConvertedDate(sqlite3_value *value) {
  // Unlike DateOf, a text that is not a date is a type mismatch even when it reads as a number.
  // NULL is an error.
  if (IsNull(value))
    throw EAccessError(kInvalidNull);
  if (sqlite3_value_type(value) == SQLITE_TEXT) {
    const std::optional<double> date = ParseGermanDate(RawText(value));
    if (!date)
      throw EAccessError(kMismatch);
    return *date;
  }
  return Number(value);
}

void CDate(sqlite3_context *c, int, TArgs a) { sqlite3_result_double(c, ConvertedDate(a[0])); }
// trunc drops the time toward zero, keeping the day part.
void DateValue(sqlite3_context *c, int, TArgs a) { sqlite3_result_double(c, std::trunc(ConvertedDate(a[0]))); }
void TimeValue(sqlite3_context *c, int, TArgs a) {
  const double date = ConvertedDate(a[0]);
  // fabs keeps the time positive for day numbers below zero, which truncate toward zero: -1.25
  // gives 0.25.
  sqlite3_result_double(c, std::fabs(date - std::trunc(date)));
}

// IsNumeric and IsDate: the translator adds whether the value is a date.
void IsNumeric(sqlite3_context *c, int, TArgs a) {
  // The second argument is the translator's date flag. A text counts when it parses as a German
  // number, and a number counts unless it is a date. NULL is neither, so it gives 0. The result
  // uses -1 for true.
  const bool date = sqlite3_value_int(a[1]) != 0;
  const bool numeric = sqlite3_value_type(a[0]) == SQLITE_TEXT ? ParseGermanNumber(RawText(a[0])).has_value()
                                                                : IsNumber(a[0]) && !date;
  sqlite3_result_int(c, numeric ? -1 : 0);
}

void IsDate(sqlite3_context *c, int, TArgs a) {
  const bool date = sqlite3_value_int(a[1]) != 0;
  // A text counts when it parses as a date; a number counts only when the translator flagged it as
  // a date.
  const bool isDate = sqlite3_value_type(a[0]) == SQLITE_TEXT ? ParseGermanDate(RawText(a[0])).has_value()
                                                               : IsNumber(a[0]) && date;
  sqlite3_result_int(c, isDate ? -1 : 0);
}

// ---- numbers ----

void Int(sqlite3_context *c, int, TArgs a) { ResultNumber(c, std::floor(Number(a[0]))); }
// Fix truncates toward zero and Int floors, so Int(-2,5) is -3 and Fix(-2,5) is -2.
void Fix(sqlite3_context *c, int, TArgs a) { ResultNumber(c, std::trunc(Number(a[0]))); }
void Abs(sqlite3_context *c, int, TArgs a) { ResultNumber(c, std::fabs(Number(a[0]))); }
void Sgn(sqlite3_context *c, int, TArgs a) {
  const double number = Number(a[0]);
  sqlite3_result_int(c, number > 0 ? 1 : number < 0 ? -1 : 0);
}
// Halves to even, on the value scaled in Double arithmetic: Round(2.5) is 2,
// Round(5.55, 1) is 5.6 as 55.5 is what 5.55 * 10 gives.
void Round(sqlite3_context *c, int n, TArgs a) {
  // The number of decimals is rounded, and a negative one is an invalid argument. Round(1234,5678;
  // 2) scales to 123456.78, rounds to 123457 and gives 1234.57. Whole results come back as
  // integers through ResultNumber.
  const long long decimals = n == 2 ? WholeNumber(a[1]) : 0;
  if (decimals < 0)
    throw EAccessError(kInvalidArgument);
  const double scale = std::pow(10.0, static_cast<double>(decimals));
  ResultNumber(c, std::nearbyint(Number(a[0]) * scale) / scale);
}
void Exp(sqlite3_context *c, int, TArgs a) { sqlite3_result_double(c, std::exp(Number(a[0]))); }
void Log(sqlite3_context *c, int, TArgs a) {
  const double number = Number(a[0]);
  // Zero and negative numbers are invalid arguments; std::log is the natural logarithm.
  if (number <= 0)
    throw EAccessError(kInvalidArgument);
  sqlite3_result_double(c, std::log(number));
}
// Plain wrappers give Math a single, non-overloaded function to take as a template argument.
double Arctangent(double x) { return std::atan(x); }
double Cosine(double x) { return std::cos(x); }
double Sine(double x) { return std::sin(x); }
double Tangent(double x) { return std::tan(x); }
// The result is always a double, and the angles are in radians, as std::sin and the others take
// them.
template <double (*Function)(double)> void Math(sqlite3_context *c, int, TArgs a) {
  sqlite3_result_double(c, Function(Number(a[0])));
}
void Sqr(sqlite3_context *c, int, TArgs a) {
  const double number = Number(a[0]);
  // A negative number is an invalid argument rather than NaN.
  if (number < 0)
    throw EAccessError(kInvalidArgument);
  sqlite3_result_double(c, std::sqrt(number));
}

// ---- dates ----

void Year(sqlite3_context *c, int, TArgs a) { sqlite3_result_int(c, PartsOf(a[0]).Year); }
void Month(sqlite3_context *c, int, TArgs a) { sqlite3_result_int(c, PartsOf(a[0]).Month); }
void Day(sqlite3_context *c, int, TArgs a) { sqlite3_result_int(c, PartsOf(a[0]).Day); }
void Hour(sqlite3_context *c, int, TArgs a) { sqlite3_result_int(c, PartsOf(a[0]).Hour); }
void Minute(sqlite3_context *c, int, TArgs a) { sqlite3_result_int(c, PartsOf(a[0]).Minute); }
void Second(sqlite3_context *c, int, TArgs a) { sqlite3_result_int(c, PartsOf(a[0]).Second); }

// The first day of the week, 1 Sunday to 7 Saturday; 0, the system's, is
// Monday on a German Windows.
int FirstDayOf(long long firstDay) {
  // Only 0 to 7 are allowed. 0 maps to 2, Monday.
  if (firstDay < 0 || firstDay > 7)
    throw EAccessError(kInvalidArgument);
  return firstDay == 0 ? 2 : static_cast<int>(firstDay);
}

// The day of the week from 1, the first being `firstDay` (1 Sunday).
int WeekdayOf(double date, int firstDay) { return ((DayOfWeek(date) - (firstDay - 1)) % 7 + 7) % 7 + 1; }

void Weekday(sqlite3_context *c, int n, TArgs a) {
  // Without a second argument the week starts on Sunday (1), not on the system's Monday.
  sqlite3_result_int(c, WeekdayOf(DateOf(a[0]), FirstDayOf(n == 2 ? WholeNumber(a[1]) : 1)));
}

// The week of the year from 1: week 1 holds 1 January (`firstWeek` 1), or is
// the first with four days of the year (2; 0, the system's, on a German
// Windows), or the first whole week (3). Days before week 1 count in the last
// week of the year before; none counts in the next year's week 1.
int WeekOfYear(double date, int firstDay, long long firstWeek) {
  // Only 0 to 3 are allowed.
  if (firstWeek < 0 || firstWeek > 3)
    throw EAccessError(kInvalidArgument);
  // January 1's place in its week leads back to that week's first day. Week 1 is that week always
  // for 1, only when January 1 is the first day for 3, and when at least four of its days lie in
  // January for 0 and 2. Otherwise week 1 begins seven days later.
  const auto weekOneStart = [&](int year) {
    const double january1 = AccessDate(year, 1, 1);
    const int place = WeekdayOf(january1, firstDay);
    const double start = january1 - (place - 1);
    const bool takesTheWeek = firstWeek == 1 || (firstWeek == 3 ? place == 1 : place <= 4);
    return takesTheWeek ? start : start + 7;
  };
  // The time of day is dropped. With Monday first and rule 2, a year whose January 1 is a Friday
  // (place 5) starts week 1 on January 4, so January 1 to 3 count from the previous year's week 1.
  const double day = std::floor(date);
  double start = weekOneStart(PartsOfDate(date).Year);
  if (day < start)
    start = weekOneStart(PartsOfDate(date).Year - 1);
  return static_cast<int>((day - start) / 7) + 1;
}

// The month is rounded and must be 1 to 12. A nonzero second argument asks for the abbreviated
// name.
void MonthName(sqlite3_context *c, int n, TArgs a) {
  const long long month = WholeNumber(a[0]);
  if (month < 1 || month > 12)
    throw EAccessError(kInvalidArgument);
  ResultText(c, GermanMonthName(static_cast<int>(month), n == 2 && Number(a[1]) != 0));
}

// WeekdayName(day [, abbreviated [, firstDay]]): the name of the day'th day of
// a week that starts on `firstDay` (1 Sunday).
void WeekdayName(sqlite3_context *c, int n, TArgs a) {
  // The name's index starts at 0 for Sunday. With Monday first (2), day 7 gives (1 + 6) % 7 = 0,
  // Sunday. Without a third argument the week starts on Sunday.
  const long long day = WholeNumber(a[0]);
  if (day < 1 || day > 7)
    throw EAccessError(kInvalidArgument);
  const int firstDay = FirstDayOf(n == 3 ? WholeNumber(a[2]) : 1);
  ResultText(c, GermanDayName(static_cast<int>((firstDay - 1 + day - 1) % 7), n >= 2 && Number(a[1]) != 0));
}

// Date, Time and Now give the moment the query started, the same in every row.
double StartOf(sqlite3_context *c) { return *static_cast<const double *>(sqlite3_user_data(c)); }
// The moment is the double given as user data at registration. Today takes its whole days and
// TimeNow its fraction.
void Today(sqlite3_context *c, int, TArgs) { sqlite3_result_double(c, std::floor(StartOf(c))); }
void TimeNow(sqlite3_context *c, int, TArgs) { sqlite3_result_double(c, StartOf(c) - std::floor(StartOf(c))); }
void NowFunction(sqlite3_context *c, int, TArgs) { sqlite3_result_double(c, StartOf(c)); }

// The local wall-clock time becomes a day number. AccessDate takes the time as seconds since
// midnight.
double LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return AccessDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

// A time of day; beyond a day's hours it carries into the days around 30.12.1899.
void TimeSerial(sqlite3_context *c, int, TArgs a) {
  // The hours, minutes and seconds are each rounded and then summed into seconds, and the days are
  // a floor division. -1 second gives day -1 with 86399 seconds, which is 29.12.1899 23:59:59.
  // 90000 seconds give day 1 with 3600 seconds, which is 31.12.1899 01:00.
  const long long seconds = WholeNumber(a[0]) * 3600 + WholeNumber(a[1]) * 60 + WholeNumber(a[2]);
  const long long days = seconds >= 0 ? seconds / 86400 : -((86399 - seconds) / 86400);
  sqlite3_result_double(c, AccessDate(1899, 12, 30 + static_cast<int>(days), static_cast<int>(seconds - days * 86400)));
}

void DateSerial(sqlite3_context *c, int, TArgs a) {
  // The year goes through FullYear. Month and day go to AccessDate unchecked, and only a result
  // that AccessDateParts rejects is an invalid argument.
  const int year = FullYear(static_cast<int>(WholeNumber(a[0])));
  const double date = AccessDate(year, static_cast<int>(WholeNumber(a[1])), static_cast<int>(WholeNumber(a[2])));
  if (!AccessDateParts(date))
    throw EAccessError(kInvalidArgument);
  sqlite3_result_double(c, date);
}

void DatePart(sqlite3_context *c, int n, TArgs a) {
  // The interval is lower-cased, so "YYYY" works too. The date is split before the interval is
  // checked, so a bad date fails first. Without a fourth argument "ww" uses rule 1, the week that
  // holds January 1.
  const std::string interval = AccessLower(Text(a[0]));
  const double date = DateOf(a[1]);
  const TAccessDateParts parts = PartsOf(a[1]);
  const int firstDay = FirstDayOf(n >= 3 ? WholeNumber(a[2]) : 1);
  int value;
  if (interval == "yyyy")
    value = parts.Year;
  else if (interval == "q")
    value = (parts.Month - 1) / 3 + 1;
  else if (interval == "m")
    value = parts.Month;
  else if (interval == "y")
    value = DayOfYear(parts);
  else if (interval == "d")
    value = parts.Day;
  else if (interval == "w")
    value = WeekdayOf(date, firstDay);
  else if (interval == "ww")
    value = WeekOfYear(date, firstDay, n == 4 ? WholeNumber(a[3]) : 1);
  else if (interval == "h")
    value = parts.Hour;
  else if (interval == "n")
    value = parts.Minute;
  else if (interval == "s")
    value = parts.Second;
  else
    throw EAccessError(kInvalidArgument);
  sqlite3_result_int(c, value);
}

int Seconds(const TAccessDateParts &parts) { return parts.Hour * 3600 + parts.Minute * 60 + parts.Second; }

void DateAdd(sqlite3_context *c, int, TArgs a) {
  const std::string interval = AccessLower(Text(a[0]));
  const long long amount = WholeNumber(a[1]);
  const TAccessDateParts parts = PartsOf(a[2]);
  const double date = DateOf(a[2]);
  double result;
  // Months are counted from year 0, moved by `count` and split back into year and month. The day
  // is clipped to the new month's last day, so 31.01 plus one month gives the last day of
  // February. The time of day is kept.
  const auto months = [&](long long count) {
    const long long month = parts.Year * 12LL + (parts.Month - 1) + count;
    const int year = static_cast<int>(month / 12), newMonth = static_cast<int>(month % 12) + 1;
    const int lastDay = static_cast<int>(AccessDate(year, newMonth + 1, 1) - AccessDate(year, newMonth, 1));
    return AccessDate(year, newMonth, std::min(parts.Day, lastDay), Seconds(parts));
  };
  if (interval == "yyyy")
    result = months(12 * amount);
  else if (interval == "q")
    result = months(3 * amount);
  else if (interval == "m")
    result = months(amount);
  else if (interval == "y" || interval == "d" || interval == "w")
    result = date + static_cast<double>(amount);
  else if (interval == "ww")
    result = date + 7.0 * static_cast<double>(amount);
  else if (interval == "h" || interval == "n" || interval == "s") {
    // The day fraction is rebuilt from the date's whole seconds plus the added units, and it may
    // carry past midnight into the following days.
    const double unit = interval == "h" ? 3600 : interval == "n" ? 60 : 1;
    const double day = std::floor(date) + (Seconds(parts) + unit * static_cast<double>(amount)) / 86400.0;
    result = day;
  } else
    throw EAccessError(kInvalidArgument);
  // A result outside the range of dates is an invalid argument.
  if (!AccessDateParts(result))
    throw EAccessError(kInvalidArgument);
  sqlite3_result_double(c, result);
}

// Units are counted as boundaries crossed, not as whole units: from 31.12.1999 to 01.01.2000 is
// one "yyyy". From 10:59 to 11:01 the "h" floors give 11 - 10 = 1. "d" ignores the time of day,
// and "w" and "ww" both give whole days divided by 7, truncated toward zero.
void DateDiff(sqlite3_context *c, int, TArgs a) {
  const std::string interval = AccessLower(Text(a[0]));
  const TAccessDateParts from = PartsOf(a[1]), to = PartsOf(a[2]);
  const auto dayNumber = [](const TAccessDateParts &p) { return AccessDate(p.Year, p.Month, p.Day); };
  const auto instant = [&](const TAccessDateParts &p) { return dayNumber(p) * 86400.0 + Seconds(p); };
  long long value;
  if (interval == "yyyy")
    value = to.Year - from.Year;
  else if (interval == "q")
    value = (to.Year * 4 + (to.Month - 1) / 3) - (from.Year * 4 + (from.Month - 1) / 3);
  else if (interval == "m")
    value = (to.Year * 12 + to.Month) - (from.Year * 12 + from.Month);
  else if (interval == "y" || interval == "d")
    value = static_cast<long long>(dayNumber(to) - dayNumber(from));
  else if (interval == "w" || interval == "ww")
    value = static_cast<long long>(dayNumber(to) - dayNumber(from)) / 7;
  else if (interval == "h")
    value = static_cast<long long>(std::floor(instant(to) / 3600) - std::floor(instant(from) / 3600));
  else if (interval == "n")
    value = static_cast<long long>(std::floor(instant(to) / 60) - std::floor(instant(from) / 60));
  else if (interval == "s")
    value = static_cast<long long>(instant(to) - instant(from));
  else
    throw EAccessError(kInvalidArgument);
  sqlite3_result_int64(c, value);
}

// "@", "&", "<", ">" and "!" are Format's placeholders for texts.
bool IsTextPattern(std::string_view pattern) { return pattern.find_first_of("@&<>!") != std::string_view::npos; }

// Format(value, [pattern], isDate): the translator adds whether the value is a date.
void Format(sqlite3_context *c, int, TArgs a) {
  // A NULL pattern counts as empty. A NULL value may still give text when the pattern has a
  // section for Null; otherwise the result is NULL. That is why Format is registered with Guarded.
  const std::string pattern = IsNull(a[1]) ? std::string() : Text(a[1]);
  if (IsNull(a[0])) {
    const std::optional<std::string> text = NullSectionText(pattern);
    return text ? ResultText(c, *text) : sqlite3_result_null(c);
  }
  // The third argument is the translator's date flag. A flagged value always goes through
  // FormatDate, even with an empty pattern.
  const bool isDate = sqlite3_value_int(a[2]) != 0;
  if (isDate)
    return ResultText(c, FormatDate(DateOf(a[0]), pattern));
  if (IsNumber(a[0]))
    return ResultText(c, FormatNumber(Number(a[0]), pattern));
  // A text that reads as a number or a date takes such a pattern, as in Access.
  const std::string_view text = RawText(a[0]);
  // Only a non-empty pattern without text placeholders tries the text as a number or a date,
  // whichever IsNumberFormat chooses. A text that fails to parse falls through to FormatText.
  if (!pattern.empty() && !IsTextPattern(pattern)) {
    if (IsNumberFormat(pattern)) {
      if (const std::optional<double> number = ParseGermanNumber(text))
        return ResultText(c, FormatNumber(*number, pattern));
    } else if (const std::optional<double> date = ParseGermanDate(text)) {
      return ResultText(c, FormatDate(*date, pattern));
    }
  }
  ResultText(c, FormatText(text, pattern));
}

// ---- aggregates: First and Last, NULL included ----

struct TKept {
  // Value owns the copy made by sqlite3_value_dup. Seen records that a row arrived, even when that
  // row's copy is missing, so First never takes a later row.
  sqlite3_value *Value = nullptr;
  bool Seen = false;
};

template <bool Last> void KeepStep(sqlite3_context *c, int, TArgs a) {
  // SQLite zero-fills the context on the first call, which matches TKept's defaults. A null
  // pointer means no memory, and the row is skipped. First stops after one row, while Last frees
  // the old copy and keeps each new one, NULLs included.
  auto *kept = static_cast<TKept *>(sqlite3_aggregate_context(c, sizeof(TKept)));
  if (!kept || (kept->Seen && !Last))
    return;
  sqlite3_value_free(kept->Value);
  kept->Value = sqlite3_value_dup(a[0]);
  kept->Seen = true;
}

void KeepFinal(sqlite3_context *c) {
  // Size 0 allocates nothing, so a group with no rows gets a null pointer and a NULL result.
  // sqlite3_result_value copies the value, so the copy can be freed right after.
  auto *kept = static_cast<TKept *>(sqlite3_aggregate_context(c, 0));
  if (!kept || !kept->Value)
    return sqlite3_result_null(c);
  sqlite3_result_value(c, kept->Value);
  sqlite3_value_free(kept->Value);
  kept->Value = nullptr;
}

// ---- aggregates: StDev, StDevP, Var, VarP over the values that are not NULL ----

struct TSpread {
  // SQLite's zero fill gives the same start as these defaults.
  long long Count = 0;
  double Mean = 0, SquaredDeviations = 0; // Welford's running sums
};

struct TSpreadKind {
  bool Population; // P: of all values, else of a sample
  bool Root;       // StDev: the root of the variance
};

void SpreadStep(sqlite3_context *c, int, TArgs a) {
  // Number runs before any field changes, so a row that fails leaves the sums as they were. With 2
  // then 4: after 2 the mean is 2 and the sum 0; after 4 the mean is 3 and the sum grows by 2 * 1,
  // so Var is 2/1 = 2 and VarP is 2/2 = 1.
  auto *spread = static_cast<TSpread *>(sqlite3_aggregate_context(c, sizeof(TSpread)));
  if (!spread || IsNull(a[0]))
    return;
  try {
    const double value = Number(a[0]);
    ++spread->Count;
    const double before = spread->Mean;
    spread->Mean += (value - before) / static_cast<double>(spread->Count);
    spread->SquaredDeviations += (value - before) * (value - spread->Mean);
  } catch (const std::exception &error) {
    sqlite3_result_error(c, error.what(), -1);
  }
}

// Null where there are too few values: none for a population, one for a sample.
void SpreadFinal(sqlite3_context *c) {
  // The kind points into kSpreads, given as user data. With no rows the count is 0, so VarP
  // divides by 0 and Var by -1, and both give NULL.
  const auto *kind = static_cast<const TSpreadKind *>(sqlite3_user_data(c));
  const auto *spread = static_cast<TSpread *>(sqlite3_aggregate_context(c, 0));
  const long long count = spread ? spread->Count : 0;
  const long long divisor = kind->Population ? count : count - 1;
  if (divisor <= 0)
    return sqlite3_result_null(c);
  const double variance = spread->SquaredDeviations / static_cast<double>(divisor);
  sqlite3_result_double(c, kind->Root ? std::sqrt(variance) : variance);
}

// Pointers into this static array are handed to SQLite as user data. SpreadFinal only reads them,
// and the const_cast only makes them fit the void * parameter.
const std::pair<const char *, TSpreadKind> kSpreads[] = {{"ACCESS_STDEV", {false, true}},
                                                         {"ACCESS_STDEVP", {true, true}},
                                                         {"ACCESS_VAR", {false, false}},
                                                         {"ACCESS_VARP", {true, false}}};

// SQLite's bytes are not NUL-terminated, so each side is given with its length.
int Collate(void *, int lengthA, const void *a, int lengthB, const void *b) {
  return AccessCompare(std::string_view(static_cast<const char *>(a), static_cast<std::size_t>(lengthA)),
                       std::string_view(static_cast<const char *>(b), static_cast<std::size_t>(lengthB)));
}

struct TRegistration {
  const char *Name;
  int Args; // -1: any number
  void (*Function)(sqlite3_context *, int, TArgs);
};

// NullPropagating gives NULL for any NULL argument. Guarded leaves NULL to the function, for those
// where Access gives an error or text instead. An Args of -1 marks optional arguments, which the
// function tells apart by `n`.
const TRegistration kScalars[] = {
    {"ACCESS_CONCAT", 2, Guarded<Concat>},
    {"ACCESS_ADD", 2, NullPropagating<Add>},
    {"ACCESS_DIVIDE", 2, NullPropagating<Divide>},
    {"ACCESS_INTDIV", 2, NullPropagating<IntegerDivide>},
    {"ACCESS_MOD", 2, NullPropagating<Modulo>},
    {"ACCESS_POWER", 2, NullPropagating<Power>},
    {"ACCESS_LIKE", 2, NullPropagating<Like>},
    {"ACCESS_DATETEXT", 1, NullPropagating<DateTextOf>},
    {"ACCESS_LEN", 1, NullPropagating<Len>},
    {"ACCESS_LEFT", 2, Guarded<Left>},
    {"ACCESS_RIGHT", 2, Guarded<Right>},
    {"ACCESS_MID", -1, Guarded<Mid>},
    {"ACCESS_TRIM", 1, NullPropagating<Trim>},
    {"ACCESS_LTRIM", 1, NullPropagating<LTrim>},
    {"ACCESS_RTRIM", 1, NullPropagating<RTrim>},
    {"ACCESS_UCASE", 1, NullPropagating<UCase>},
    {"ACCESS_LCASE", 1, NullPropagating<LCase>},
    {"ACCESS_INSTR", -1, Guarded<InStr>},
    {"ACCESS_REPLACE", 3, NullPropagating<Replace>},
    {"ACCESS_SPACE", 1, Guarded<Space>},
    {"ACCESS_STRING", 2, Guarded<String>},
    {"ACCESS_STRCONV", 2, NullPropagating<StrConv>},
    {"ACCESS_STRREVERSE", 1, Guarded<StrReverse>},
    {"ACCESS_STRCOMP", -1, Guarded<StrComp>},
    {"ACCESS_INSTRREV", -1, Guarded<InStrRev>},
    {"ACCESS_CHR", 1, Guarded<Chr>},
    {"ACCESS_ASC", 1, Guarded<Asc>},
    {"ACCESS_STR", 1, Guarded<Str>},
    {"ACCESS_CSTR", 1, Guarded<CStr>},
    {"ACCESS_VAL", 1, Guarded<Val>},
    {"ACCESS_HEX", 1, NullPropagating<InBase<4>>},
    {"ACCESS_OCT", 1, NullPropagating<InBase<3>>},
    {"ACCESS_CBYTE", 1, Guarded<CByte>},
    {"ACCESS_CINT", 1, Guarded<CInt>},
    {"ACCESS_CLNG", 1, Guarded<CLng>},
    {"ACCESS_CDBL", 1, Guarded<CDbl>},
    {"ACCESS_CCUR", 1, Guarded<CCur>},
    {"ACCESS_CDATE", 1, Guarded<CDate>},
    {"ACCESS_DATEVALUE", 1, Guarded<DateValue>},
    {"ACCESS_TIMEVALUE", 1, Guarded<TimeValue>},
    {"ACCESS_ISNUMERIC", 2, Guarded<IsNumeric>},
    {"ACCESS_ISDATE", 2, Guarded<IsDate>},
    {"ACCESS_CBOOL", 1, Guarded<CBool>},
    {"ACCESS_INT", 1, NullPropagating<Int>},
    {"ACCESS_FIX", 1, NullPropagating<Fix>},
    {"ACCESS_ABS", 1, NullPropagating<Abs>},
    {"ACCESS_SGN", 1, NullPropagating<Sgn>},
    {"ACCESS_ROUND", -1, NullPropagating<Round>},
    {"ACCESS_SQR", 1, NullPropagating<Sqr>},
    {"ACCESS_EXP", 1, NullPropagating<Exp>},
    {"ACCESS_LOG", 1, NullPropagating<Log>},
    {"ACCESS_ATN", 1, NullPropagating<Math<Arctangent>>},
    {"ACCESS_COS", 1, NullPropagating<Math<Cosine>>},
    {"ACCESS_SIN", 1, NullPropagating<Math<Sine>>},
    {"ACCESS_TAN", 1, NullPropagating<Math<Tangent>>},
    {"ACCESS_YEAR", 1, NullPropagating<Year>},
    {"ACCESS_MONTH", 1, NullPropagating<Month>},
    {"ACCESS_DAY", 1, NullPropagating<Day>},
    {"ACCESS_HOUR", 1, NullPropagating<Hour>},
    {"ACCESS_MINUTE", 1, NullPropagating<Minute>},
    {"ACCESS_SECOND", 1, NullPropagating<Second>},
    {"ACCESS_WEEKDAY", -1, NullPropagating<Weekday>},
    {"ACCESS_MONTHNAME", -1, NullPropagating<MonthName>},
    {"ACCESS_WEEKDAYNAME", -1, NullPropagating<WeekdayName>},
    {"ACCESS_DATESERIAL", 3, NullPropagating<DateSerial>},
    {"ACCESS_TIMESERIAL", 3, NullPropagating<TimeSerial>},
    {"ACCESS_DATEPART", -1, NullPropagating<DatePart>},
    {"ACCESS_DATEADD", 3, NullPropagating<DateAdd>},
    {"ACCESS_DATEDIFF", -1, NullPropagating<DateDiff>},
    {"ACCESS_FORMAT", 3, Guarded<Format>},
};

} // namespace

// The registrations run in order, and the first one to fail throws ESqlError with SQLite's
// message; the ones before it stay registered.
void RegisterAccessFunctions(sqlite3 *database) {
  const auto check = [database](int result) {
    if (result != SQLITE_OK)
      throw ESqlError(std::string("SQLite: ") + sqlite3_errmsg(database));
  };
  check(sqlite3_create_collation(database, "ACCESS", SQLITE_UTF8, nullptr, Collate));
  for (const TRegistration &function : kScalars)
    check(sqlite3_create_function(database, function.Name, function.Args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                  function.Function, nullptr, nullptr));
  // The moment is read once here, and each clock function gets its own heap copy, freed by the
  // destructor callback when SQLite drops the function. Because that value never changes, the
  // functions can be marked deterministic.
  const double start = LocalNow();
  const auto clock = [&](const char *name, void (*function)(sqlite3_context *, int, TArgs)) {
    check(sqlite3_create_function_v2(database, name, 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC, new double(start),
                                     function, nullptr, nullptr,
                                     [](void *moment) { delete static_cast<double *>(moment); }));
  };
  clock("ACCESS_DATE", Guarded<Today>);
  clock("ACCESS_TIME", Guarded<TimeNow>);
  clock("ACCESS_NOW", Guarded<NowFunction>);
  // First and Last depend on row order, so they are not marked deterministic.
  check(
      sqlite3_create_function(database, "ACCESS_FIRST", 1, SQLITE_UTF8, nullptr, nullptr, KeepStep<false>, KeepFinal));
  check(sqlite3_create_function(database, "ACCESS_LAST", 1, SQLITE_UTF8, nullptr, nullptr, KeepStep<true>, KeepFinal));
  // The same two functions serve all four kinds; only the TSpreadKind given as user data differs.
  for (const auto &[name, kind] : kSpreads)
    check(sqlite3_create_function(database, name, 1, SQLITE_UTF8, const_cast<TSpreadKind *>(&kind), nullptr,
                                  SpreadStep, SpreadFinal));
}
