// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Access dates: a number of days since 1899-12-30 whose fraction is the time
// of day (for days before that date the fraction still counts from midnight).

#include <optional>
#include <string>
#include <string_view>

struct TAccessDateParts {
  int Year = 1899, Month = 12, Day = 30;
  int Hour = 0, Minute = 0, Second = 0;
};

// Months and days out of range carry over, as DateSerial does (month 13 is
// January of the next year, day 0 the last day of the month before).
double AccessDate(int year, int month, int day, int secondsOfDay = 0);

// nullopt outside the years 100 to 9999.
std::optional<TAccessDateParts> AccessDateParts(double date);

// The day of the year, from 1; the day of the week, from 0 for Sunday.
int DayOfYear(const TAccessDateParts &parts);
int DayOfWeek(double date);

// The day of the week from 1, the first being `firstDay` (1 Sunday to 7
// Saturday).
int WeekdayOf(double date, int firstDay);

// The week of the year from 1, weeks starting on `firstDay`: week 1 holds
// 1 January (`firstWeek` 1), or is the first with four days of the year (2),
// or the first whole week (3). Days before week 1 count in the last week of
// the year before; none counts in the next year's week 1.
int WeekOfYear(double date, int firstDay, int firstWeek);

// Two-digit years as Access reads them: 00-29 are 20xx, 30-99 are 19xx.
int FullYear(int year);

// A date as written between # signs in Access SQL: m/d/yyyy (the US order,
// whatever the locale), yyyy-mm-dd, either with a time ("10:30", "10:30:15",
// "2:00 PM"), or a time alone. nullopt for anything else or an impossible date.
std::optional<double> ParseDateLiteral(std::string_view text);

// A date and/or a time as a German Windows reads a text: d.m.yyyy (also with
// "/" or "-", two-digit years as FullYear reads them), yyyy-mm-dd, either
// with a time, or a time alone; also what DateText writes.
std::optional<double> ParseGermanDate(std::string_view text);

// Parses what DateText writes.
std::optional<double> ParseDateText(std::string_view text);

// "YYYY-MM-DD", followed by " HH:MM:SS" unless the time is midnight.
std::string DateText(double date);
