// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sql/AccessFunctions.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <new>
#include <optional>
#include <sqlite3.h>
#include <string>

#include "platform/sql/AccessDates.h"
#include "platform/sql/AccessFormat.h"
#include "platform/sql/AccessText.h"
#include "platform/sql/NumberText.h"
#include "platform/sql/SqlTypes.h"

namespace {

// An error of Access's inside a function: the statement fails with it.
struct EAccessError : ESqlError {
  using ESqlError::ESqlError;
};

const char *const kInvalidNull = "Ungültige Verwendung von Null.";
const char *const kMismatch = "Datentypen in Ausdruck unverträglich.";
const char *const kInvalidArgument = "Ungültiger Prozeduraufruf oder ungültiges Argument.";
const char *const kOverflow = "Überlauf.";
const char *const kDivisionByZero = "Division durch Null.";

using TArgs = sqlite3_value **;

bool IsNull(sqlite3_value *value) { return sqlite3_value_type(value) == SQLITE_NULL; }

bool AnyNull(int count, TArgs args) {
  for (int i = 0; i < count; ++i)
    if (IsNull(args[i]))
      return true;
  return false;
}

std::string_view RawText(sqlite3_value *value) {
  const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
  return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value))) : std::string_view();
}

std::string NumberText(double value) {
  if (value == std::trunc(value) && std::fabs(value) < 1e15)
    return std::to_string(static_cast<long long>(value));
  return SignificantDigits(value);
}

// A value as text: numbers in their shortest decimal form, "." as decimal point.
std::string Text(sqlite3_value *value) {
  switch (sqlite3_value_type(value)) {
  case SQLITE_INTEGER: return std::to_string(sqlite3_value_int64(value));
  case SQLITE_FLOAT: return NumberText(sqlite3_value_double(value));
  case SQLITE_NULL: return {};
  default: return std::string(RawText(value));
  }
}

std::optional<double> ParseNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  double number = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
    return std::nullopt;
  return number;
}

// A value as a number; a text that is no number is a type mismatch.
double Number(sqlite3_value *value) {
  switch (sqlite3_value_type(value)) {
  case SQLITE_INTEGER: return static_cast<double>(sqlite3_value_int64(value));
  case SQLITE_FLOAT: return sqlite3_value_double(value);
  case SQLITE_NULL: throw EAccessError(kInvalidNull);
  default:
    if (const std::optional<double> number = ParseNumber(RawText(value)))
      return *number;
    throw EAccessError(kMismatch);
  }
}

long long WholeNumber(sqlite3_value *value) { return std::llround(std::nearbyint(Number(value))); }

// A date: a day number, or a text that reads as a date.
double DateOf(sqlite3_value *value) {
  if (sqlite3_value_type(value) == SQLITE_TEXT) {
    const std::string_view text = RawText(value);
    if (const std::optional<double> date = ParseDateText(text))
      return *date;
    if (const std::optional<double> date = ParseDateLiteral(text))
      return *date;
  }
  return Number(value);
}

TAccessDateParts PartsOf(sqlite3_value *value) {
  const std::optional<TAccessDateParts> parts = AccessDateParts(DateOf(value));
  if (!parts)
    throw EAccessError(kInvalidArgument);
  return *parts;
}

void ResultText(sqlite3_context *context, const std::string &text) {
  sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void ResultNumber(sqlite3_context *context, double value) {
  if (value == std::trunc(value) && std::fabs(value) < 9e15)
    sqlite3_result_int64(context, static_cast<long long>(value));
  else
    sqlite3_result_double(context, value);
}

using TBody = void (*)(sqlite3_context *, int, TArgs);

template <TBody Body> void Guarded(sqlite3_context *context, int count, TArgs args) {
  try {
    Body(context, count, args);
  } catch (const ESqlError &error) {
    sqlite3_result_error(context, error.what(), -1);
    sqlite3_result_error_code(context, SQLITE_CONSTRAINT_FUNCTION); // Access's words: see IsAccessFunctionError
  } catch (const std::bad_alloc &) {
    sqlite3_result_error_nomem(context);
  } catch (const std::exception &error) {
    sqlite3_result_error(context, error.what(), -1);
  }
}

// Most functions give NULL for NULL.
template <TBody Body> void NullPropagating(sqlite3_context *context, int count, TArgs args) {
  if (AnyNull(count, args))
    sqlite3_result_null(context);
  else
    Guarded<Body>(context, count, args);
}

// ---- operators ----

void Concat(sqlite3_context *c, int, TArgs a) {
  if (IsNull(a[0]) && IsNull(a[1]))
    return sqlite3_result_null(c);
  ResultText(c, Text(a[0]) + Text(a[1]));
}

void Add(sqlite3_context *c, int, TArgs a) {
  if (sqlite3_value_type(a[0]) == SQLITE_TEXT && sqlite3_value_type(a[1]) == SQLITE_TEXT)
    return ResultText(c, Text(a[0]) + Text(a[1]));
  ResultNumber(c, Number(a[0]) + Number(a[1]));
}

void Divide(sqlite3_context *c, int, TArgs a) {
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

void Modulo(sqlite3_context *c, int, TArgs a) {
  const long long divisor = WholeNumber(a[1]);
  if (divisor == 0)
    throw EAccessError(kDivisionByZero);
  sqlite3_result_int64(c, WholeNumber(a[0]) % divisor);
}

void Power(sqlite3_context *c, int, TArgs a) { ResultNumber(c, std::pow(Number(a[0]), Number(a[1]))); }

void Like(sqlite3_context *c, int, TArgs a) { sqlite3_result_int(c, AccessLike(Text(a[0]), Text(a[1])) ? 1 : 0); }

void DateTextOf(sqlite3_context *c, int, TArgs a) { ResultText(c, DateText(DateOf(a[0]))); }

// ---- text ----

std::size_t Count(sqlite3_value *value) {
  const double number = Number(value);
  if (number < 0)
    throw EAccessError(kInvalidArgument);
  return static_cast<std::size_t>(std::nearbyint(number));
}

void Len(sqlite3_context *c, int, TArgs a) {
  sqlite3_result_int64(c, static_cast<long long>(CharacterCount(Text(a[0]))));
}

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
  ResultText(c, Characters(text, count >= length ? 0 : length - count, count));
}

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
  const bool withStart = n >= 3;
  if (withStart && IsNull(a[0]))
    throw EAccessError(kInvalidNull);
  const double start = withStart ? Number(a[0]) : 1;
  if (start < 1)
    throw EAccessError(kInvalidArgument);
  sqlite3_value *text = a[withStart ? 1 : 0], *wanted = a[withStart ? 2 : 1];
  if (IsNull(text) || IsNull(wanted))
    return sqlite3_result_null(c);
  const std::size_t found =
      FindIgnoringCase(Text(text), Text(wanted), static_cast<std::size_t>(std::nearbyint(start)) - 1);
  sqlite3_result_int64(c, found == std::string::npos ? 0 : static_cast<long long>(found) + 1);
}

void Replace(sqlite3_context *c, int, TArgs a) {
  std::string text = Text(a[0]);
  const std::string from = Text(a[1]), to = Text(a[2]);
  if (!from.empty())
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  ResultText(c, text);
}

void Space(sqlite3_context *c, int, TArgs a) { ResultText(c, std::string(Count(a[0]), ' ')); }

// Character codes are Windows-1252, as in Access on a Western system.
constexpr char32_t kHighCodes[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                     0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

void Chr(sqlite3_context *c, int, TArgs a) {
  const long long code = WholeNumber(a[0]);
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
  ResultText(c, text);
}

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
  for (int i = 0; i < 32; ++i)
    if (kHighCodes[i] == character)
      character = static_cast<char32_t>(0x80 + i);
  sqlite3_result_int64(c, character > 0xFF ? '?' : static_cast<long long>(character));
}

// ---- conversions ----

void Str(sqlite3_context *c, int, TArgs a) {
  const double number = Number(a[0]);
  ResultText(c, (number >= 0 ? " " : "") + NumberText(number));
}

void CStr(sqlite3_context *c, int n, TArgs a) {
  if (AnyNull(n, a))
    throw EAccessError(kInvalidNull);
  ResultText(c, Text(a[0]));
}

// Val reads the number at the start of a text, blanks ignored; 0 when there is none.
void Val(sqlite3_context *c, int, TArgs a) {
  std::string digits;
  for (char ch : Text(a[0]))
    if (ch != ' ' && ch != '\t' && ch != '\n' && ch != '\r')
      digits.push_back(ch);
  double number = 0;
  std::size_t end = 0;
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
  const char *begin = digits.data() + (!digits.empty() && digits[0] == '+' ? 1 : 0);
  std::from_chars(begin, digits.data() + end, number);
  ResultNumber(c, number);
}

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

void WholeIn(sqlite3_context *c, double value, double low, double high) {
  const double rounded = std::nearbyint(value); // halves to even, as Access rounds
  if (rounded < low || rounded > high)
    throw EAccessError(kOverflow);
  sqlite3_result_int64(c, static_cast<long long>(rounded));
}

void CInt(sqlite3_context *c, int, TArgs a) { WholeIn(c, Converted(a), -32768, 32767); }
void CLng(sqlite3_context *c, int, TArgs a) { WholeIn(c, Converted(a), -2147483648.0, 2147483647.0); }
void CDbl(sqlite3_context *c, int, TArgs a) { sqlite3_result_double(c, Converted(a)); }
void CBool(sqlite3_context *c, int, TArgs a) { sqlite3_result_int(c, Converted(a) != 0 ? -1 : 0); }

void CCur(sqlite3_context *c, int, TArgs a) {
  sqlite3_result_double(c, std::nearbyint(Converted(a) * 10000.0) / 10000.0);
}

void CDate(sqlite3_context *c, int, TArgs a) {
  if (IsNull(a[0]))
    throw EAccessError(kInvalidNull);
  if (sqlite3_value_type(a[0]) == SQLITE_TEXT) {
    const std::string text = Text(a[0]);
    std::optional<double> date = ParseDateText(text);
    if (!date)
      date = ParseDateLiteral(text);
    if (!date)
      throw EAccessError(kMismatch);
    return sqlite3_result_double(c, *date);
  }
  sqlite3_result_double(c, Number(a[0]));
}

// ---- numbers ----

void Int(sqlite3_context *c, int, TArgs a) { ResultNumber(c, std::floor(Number(a[0]))); }
void Fix(sqlite3_context *c, int, TArgs a) { ResultNumber(c, std::trunc(Number(a[0]))); }
void Abs(sqlite3_context *c, int, TArgs a) { ResultNumber(c, std::fabs(Number(a[0]))); }
void Sgn(sqlite3_context *c, int, TArgs a) {
  const double number = Number(a[0]);
  sqlite3_result_int(c, number > 0 ? 1 : number < 0 ? -1 : 0);
}
void Round(sqlite3_context *c, int n, TArgs a) {
  const double scale = std::pow(10.0, n == 2 ? static_cast<double>(WholeNumber(a[1])) : 0.0);
  ResultNumber(c, std::nearbyint(Number(a[0]) * scale) / scale);
}
void Sqr(sqlite3_context *c, int, TArgs a) {
  const double number = Number(a[0]);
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

// 1 is Sunday unless `firstDay` says which day counts as the first.
int WeekdayOf(double date, long long firstDay) {
  const long long sundayBased = DayOfWeek(date);
  const long long first = firstDay < 1 || firstDay > 7 ? 1 : firstDay;
  return static_cast<int>(((sundayBased - (first - 1)) % 7 + 7) % 7 + 1);
}

void Weekday(sqlite3_context *c, int n, TArgs a) {
  sqlite3_result_int(c, WeekdayOf(DateOf(a[0]), n == 2 ? WholeNumber(a[1]) : 1));
}

TAccessDateParts Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void Today(sqlite3_context *c, int, TArgs) {
  const TAccessDateParts now = Now();
  sqlite3_result_double(c, AccessDate(now.Year, now.Month, now.Day));
}

void NowFunction(sqlite3_context *c, int, TArgs) {
  const TAccessDateParts now = Now();
  sqlite3_result_double(c, AccessDate(now.Year, now.Month, now.Day, now.Hour * 3600 + now.Minute * 60 + now.Second));
}

void DateSerial(sqlite3_context *c, int, TArgs a) {
  const int year = FullYear(static_cast<int>(WholeNumber(a[0])));
  const double date = AccessDate(year, static_cast<int>(WholeNumber(a[1])), static_cast<int>(WholeNumber(a[2])));
  if (!AccessDateParts(date))
    throw EAccessError(kInvalidArgument);
  sqlite3_result_double(c, date);
}

void DatePart(sqlite3_context *c, int n, TArgs a) {
  const std::string interval = AccessLower(Text(a[0]));
  const double date = DateOf(a[1]);
  const TAccessDateParts parts = PartsOf(a[1]);
  const long long firstDay = n == 3 ? WholeNumber(a[2]) : 1;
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
    value = (DayOfYear(parts) - 1 + WeekdayOf(AccessDate(parts.Year, 1, 1), firstDay) - 1) / 7 + 1;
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
    const double unit = interval == "h" ? 3600 : interval == "n" ? 60 : 1;
    const double day = std::floor(date) + (Seconds(parts) + unit * static_cast<double>(amount)) / 86400.0;
    result = day;
  } else
    throw EAccessError(kInvalidArgument);
  if (!AccessDateParts(result))
    throw EAccessError(kInvalidArgument);
  sqlite3_result_double(c, result);
}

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

// Format(value, [pattern], isDate): the translator adds whether the value is a date.
void Format(sqlite3_context *c, int, TArgs a) {
  if (IsNull(a[0]))
    return sqlite3_result_null(c);
  const std::string pattern = IsNull(a[1]) ? std::string() : Text(a[1]);
  const bool isDate = sqlite3_value_int(a[2]) != 0;
  const bool isNumber = sqlite3_value_type(a[0]) == SQLITE_INTEGER || sqlite3_value_type(a[0]) == SQLITE_FLOAT;
  if (isDate)
    return ResultText(c, FormatDate(DateOf(a[0]), pattern));
  if (isNumber)
    return ResultText(c, FormatNumber(Number(a[0]), pattern));
  ResultText(c, FormatText(Text(a[0]), pattern));
}

// ---- aggregates: First and Last, NULL included ----

struct TKept {
  sqlite3_value *Value = nullptr;
  bool Seen = false;
};

template <bool Last> void KeepStep(sqlite3_context *c, int, TArgs a) {
  auto *kept = static_cast<TKept *>(sqlite3_aggregate_context(c, sizeof(TKept)));
  if (!kept || (kept->Seen && !Last))
    return;
  sqlite3_value_free(kept->Value);
  kept->Value = sqlite3_value_dup(a[0]);
  kept->Seen = true;
}

void KeepFinal(sqlite3_context *c) {
  auto *kept = static_cast<TKept *>(sqlite3_aggregate_context(c, 0));
  if (!kept || !kept->Value)
    return sqlite3_result_null(c);
  sqlite3_result_value(c, kept->Value);
  sqlite3_value_free(kept->Value);
  kept->Value = nullptr;
}

int Collate(void *, int lengthA, const void *a, int lengthB, const void *b) {
  return AccessCompare(std::string_view(static_cast<const char *>(a), static_cast<std::size_t>(lengthA)),
                       std::string_view(static_cast<const char *>(b), static_cast<std::size_t>(lengthB)));
}

struct TRegistration {
  const char *Name;
  int Args; // -1: any number
  void (*Function)(sqlite3_context *, int, TArgs);
  bool Deterministic = true;
};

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
    {"ACCESS_CHR", 1, Guarded<Chr>},
    {"ACCESS_ASC", 1, Guarded<Asc>},
    {"ACCESS_STR", 1, Guarded<Str>},
    {"ACCESS_CSTR", 1, Guarded<CStr>},
    {"ACCESS_VAL", 1, Guarded<Val>},
    {"ACCESS_CINT", 1, Guarded<CInt>},
    {"ACCESS_CLNG", 1, Guarded<CLng>},
    {"ACCESS_CDBL", 1, Guarded<CDbl>},
    {"ACCESS_CCUR", 1, Guarded<CCur>},
    {"ACCESS_CDATE", 1, Guarded<CDate>},
    {"ACCESS_CBOOL", 1, Guarded<CBool>},
    {"ACCESS_INT", 1, NullPropagating<Int>},
    {"ACCESS_FIX", 1, NullPropagating<Fix>},
    {"ACCESS_ABS", 1, NullPropagating<Abs>},
    {"ACCESS_SGN", 1, NullPropagating<Sgn>},
    {"ACCESS_ROUND", -1, NullPropagating<Round>},
    {"ACCESS_SQR", 1, NullPropagating<Sqr>},
    {"ACCESS_YEAR", 1, NullPropagating<Year>},
    {"ACCESS_MONTH", 1, NullPropagating<Month>},
    {"ACCESS_DAY", 1, NullPropagating<Day>},
    {"ACCESS_HOUR", 1, NullPropagating<Hour>},
    {"ACCESS_MINUTE", 1, NullPropagating<Minute>},
    {"ACCESS_SECOND", 1, NullPropagating<Second>},
    {"ACCESS_WEEKDAY", -1, NullPropagating<Weekday>},
    {"ACCESS_DATE", 0, Guarded<Today>, false},
    {"ACCESS_NOW", 0, Guarded<NowFunction>, false},
    {"ACCESS_DATESERIAL", 3, NullPropagating<DateSerial>},
    {"ACCESS_DATEPART", -1, NullPropagating<DatePart>},
    {"ACCESS_DATEADD", 3, NullPropagating<DateAdd>},
    {"ACCESS_DATEDIFF", -1, NullPropagating<DateDiff>},
    {"ACCESS_FORMAT", 3, Guarded<Format>},
};

} // namespace

bool IsAccessFunctionError(int extendedCode) { return extendedCode == SQLITE_CONSTRAINT_FUNCTION; }

void RegisterAccessFunctions(sqlite3 *database) {
  const auto check = [](int result) {
    if (result != SQLITE_OK)
      throw ESqlError("Die Funktionen von Access lassen sich in SQLite nicht einrichten (Fehler " +
                      std::to_string(result) + ").");
  };
  check(sqlite3_create_collation(database, "ACCESS", SQLITE_UTF8, nullptr, Collate));
  for (const TRegistration &function : kScalars)
    check(sqlite3_create_function(database, function.Name, function.Args,
                                  SQLITE_UTF8 | (function.Deterministic ? SQLITE_DETERMINISTIC : 0), nullptr,
                                  function.Function, nullptr, nullptr));
  check(
      sqlite3_create_function(database, "ACCESS_FIRST", 1, SQLITE_UTF8, nullptr, nullptr, KeepStep<false>, KeepFinal));
  check(sqlite3_create_function(database, "ACCESS_LAST", 1, SQLITE_UTF8, nullptr, nullptr, KeepStep<true>, KeepFinal));
}
