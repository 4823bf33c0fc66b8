// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/AccessDates.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using namespace std::chrono;

constexpr double kFirstDay = -657434; // 0100-01-01
constexpr double kLastDay = 2958465;  // 9999-12-31
const sys_days kEpoch = sys_days{year{1899} / December / 30};

long long DayNumber(int y, int m, int d) {
  // Carry months first, then let days run over the month's end.
  int monthIndex = m - 1;
  y += monthIndex >= 0 ? monthIndex / 12 : -((11 - monthIndex) / 12);
  monthIndex = ((monthIndex % 12) + 12) % 12;
  const sys_days first = sys_days{year{y} / month{static_cast<unsigned>(monthIndex + 1)} / 1};
  return (first - kEpoch).count() + d - 1;
}

// The numbers of a text split at anything that is not a digit; words (AM, PM)
// are reported in `pm` and `am`.
struct TPieces {
  std::vector<int> Numbers;
  std::vector<char> Separators; // the separator before each number after the first
  bool Am = false, Pm = false;
  bool Valid = true;
};

TPieces Split(std::string_view text) {
  TPieces pieces;
  char separator = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      int value = 0;
      const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
      if (!pieces.Numbers.empty())
        pieces.Separators.push_back(separator);
      pieces.Numbers.push_back(value);
      i = static_cast<std::size_t>(result.ptr - text.data());
      separator = 0;
    } else if ((c == 'A' || c == 'a' || c == 'P' || c == 'p') && i + 1 < text.size() &&
               (text[i + 1] == 'M' || text[i + 1] == 'm')) {
      (c == 'A' || c == 'a' ? pieces.Am : pieces.Pm) = true;
      i += 2;
    } else if (c == ' ') {
      separator = separator ? separator : ' ';
      ++i;
    } else if (c == '/' || c == '-' || c == ':' || c == '.') {
      if (separator && separator != ' ')
        pieces.Valid = false;
      separator = c;
      ++i;
    } else {
      pieces.Valid = false;
      ++i;
    }
  }
  return pieces;
}

bool IsValidDate(int y, int m, int d) {
  return y >= 100 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 &&
         year_month_day{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}}.ok();
}

} // namespace

double AccessDate(int year, int month, int day, int secondsOfDay) {
  const double days = static_cast<double>(DayNumber(year, month, day));
  const double time = secondsOfDay / 86400.0;
  return days >= 0 ? days + time : days - time;
}

std::optional<TAccessDateParts> AccessDateParts(double date) {
  if (!(date >= kFirstDay && date < kLastDay + 1))
    return std::nullopt;
  long long dayCount = static_cast<long long>(std::trunc(date));
  long long seconds = std::llround(std::fabs(date - static_cast<double>(dayCount)) * 86400.0);
  if (seconds >= 86400) {
    seconds -= 86400;
    ++dayCount;
  }
  const year_month_day ymd{kEpoch + days{dayCount}};
  TAccessDateParts parts;
  parts.Year = static_cast<int>(ymd.year());
  parts.Month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  parts.Day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  parts.Hour = static_cast<int>(seconds / 3600);
  parts.Minute = static_cast<int>(seconds / 60 % 60);
  parts.Second = static_cast<int>(seconds % 60);
  return parts;
}

int DayOfYear(const TAccessDateParts &parts) {
  return static_cast<int>(DayNumber(parts.Year, parts.Month, parts.Day) - DayNumber(parts.Year, 1, 1)) + 1;
}

// 1899-12-30 was a Saturday.
int DayOfWeek(double date) {
  const long long day = static_cast<long long>(std::floor(date));
  return static_cast<int>(((day + 6) % 7 + 7) % 7);
}

int WeekdayOf(double date, int firstDay) { return ((DayOfWeek(date) - (firstDay - 1)) % 7 + 7) % 7 + 1; }

int WeekOfYear(double date, int firstDay, int firstWeek) {
  const auto weekOneStart = [&](int year) {
    const double january1 = AccessDate(year, 1, 1);
    const int place = WeekdayOf(january1, firstDay);
    const double start = january1 - (place - 1);
    const bool takesTheWeek = firstWeek == 1 || (firstWeek == 3 ? place == 1 : place <= 4);
    return takesTheWeek ? start : start + 7;
  };
  const double day = std::floor(date);
  const int year = static_cast<int>(year_month_day{kEpoch + days{static_cast<long long>(day)}}.year());
  double start = weekOneStart(year);
  if (day < start)
    start = weekOneStart(year - 1);
  return static_cast<int>((day - start) / 7) + 1;
}

int FullYear(int year) {
  if (year >= 100)
    return year;
  return year < 30 ? 2000 + year : 1900 + year;
}

namespace {

// A date and/or a time; `dayFirst` reads d.m.y, d/m/y and d-m-y, else m/d/y
// and m-d-y. yyyy-mm-dd either way.
std::optional<double> ParseDate(std::string_view text, bool dayFirst) {
  const TPieces pieces = Split(text);
  const std::vector<int> &n = pieces.Numbers;
  if (!pieces.Valid || n.empty())
    return std::nullopt;
  std::size_t next = 0;
  int y = 1899, m = 12, d = 30;
  const bool hasDate = n.size() >= 3 && pieces.Separators[0] != ':' && pieces.Separators[0] == pieces.Separators[1];
  if (hasDate) {
    if (pieces.Separators[0] == '-' && n[0] >= 100) { // yyyy-mm-dd
      y = n[0];
      m = n[1];
      d = n[2];
    } else if (dayFirst) {
      d = n[0];
      m = n[1];
      y = FullYear(n[2]);
    } else if (pieces.Separators[0] == '/' || pieces.Separators[0] == '-') {
      m = n[0];
      d = n[1];
      y = FullYear(n[2]);
    } else {
      return std::nullopt;
    }
    if (!IsValidDate(y, m, d))
      return std::nullopt;
    next = 3;
  }
  int seconds = 0;
  if (next < n.size()) {
    const std::size_t count = n.size() - next;
    if (count < 2 || count > 3)
      return std::nullopt;
    for (std::size_t i = next; i + 1 < n.size(); ++i)
      if (pieces.Separators[i] != ':')
        return std::nullopt;
    int hour = n[next];
    const int minute = n[next + 1], second = count == 3 ? n[next + 2] : 0;
    if ((pieces.Am || pieces.Pm) && (hour < 1 || hour > 12))
      return std::nullopt;
    if (pieces.Pm && hour != 12)
      hour += 12;
    if (pieces.Am && hour == 12)
      hour = 0;
    if (hour > 23 || minute > 59 || second > 59)
      return std::nullopt;
    seconds = hour * 3600 + minute * 60 + second;
  } else if (!hasDate || pieces.Am || pieces.Pm) {
    return std::nullopt;
  }
  return AccessDate(y, m, d, seconds);
}

} // namespace

std::optional<double> ParseDateLiteral(std::string_view text) { return ParseDate(text, false); }

std::optional<double> ParseGermanDate(std::string_view text) {
  if (const std::optional<double> date = ParseDateText(text))
    return date;
  return ParseDate(text, true);
}

std::optional<double> ParseDateText(std::string_view text) {
  int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
  char tail = 0;
  const std::string copy(text);
  const int read = std::sscanf(copy.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &m, &d, &h, &mi, &s, &tail);
  if ((read != 3 && read != 6) || !IsValidDate(y, m, d) || h > 23 || mi > 59 || s > 59)
    return std::nullopt;
  return AccessDate(y, m, d, h * 3600 + mi * 60 + s);
}

std::string DateText(double date) {
  const std::optional<TAccessDateParts> parts = AccessDateParts(date);
  char text[40];
  if (!parts) {
    const auto result = std::to_chars(text, text + sizeof text, date);
    return std::string(text, result.ptr);
  }
  int length = std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts->Year, parts->Month, parts->Day);
  if (parts->Hour || parts->Minute || parts->Second)
    length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), " %02d:%02d:%02d",
                            parts->Hour, parts->Minute, parts->Second);
  return std::string(text, static_cast<std::size_t>(length));
}
