// SPDX-License-Identifier: GPL-3.0-or-later
// Access's operators and functions as the engine runs them, with Access's rules
// for NULL, on one row: N a NULL text, E an empty text, T "Grüße Gott",
// D 1999-12-31 10:30:15, I 42, F 2.5, Z a NULL number.

#include <clocale>
#include <gtest/gtest.h>

#include "platform/sql/AccessDates.h"
#include "tests/GermanLocale.h"
#include "tests/SqlCatalogFake.h"

namespace {

TFakeCatalog OneRow() {
  TFakeCatalog catalog;
  catalog.Tables["Eins"] = {{{"N", TSqlType::Text}, {"E", TSqlType::Text}, {"T", TSqlType::Text},
                             {"D", TSqlType::DateTime}, {"I", TSqlType::Integer}, {"F", TSqlType::Float},
                             {"Z", TSqlType::Integer}},
                            {{std::monostate{}, std::string(), std::string("Grüße Gott"),
                              AccessDate(1999, 12, 31, 10 * 3600 + 30 * 60 + 15), 42LL, 2.5, std::monostate{}}}};
  return catalog;
}

struct FunctionCase {
  const char *expression;
  const char *value; // as text; \N for NULL
};

void PrintTo(const FunctionCase &c, std::ostream *out) { *out << c.expression; }

class AccessFunction : public testing::TestWithParam<FunctionCase> {};

TEST_P(AccessFunction, GivesWhatAccessGives) {
  TFakeCatalog catalog = OneRow();
  catalog.Queries["Probe"] = std::string("SELECT ") + GetParam().expression + " AS X FROM Eins";
  const std::vector<std::string> lines = QueryLines(catalog, "Probe");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Operators, AccessFunction, testing::Values(
  FunctionCase{"N & \"x\"", "x"}, FunctionCase{"N & N", "\\N"}, FunctionCase{"E & E", ""},
  FunctionCase{"\"Nr \" & I", "Nr 42"}, FunctionCase{"\"am \" & D", "am 1999-12-31 10:30:15"},
  FunctionCase{"T + \"!\"", "Grüße Gott!"}, FunctionCase{"N + \"!\"", "\\N"}, FunctionCase{"Z + 1", "\\N"},
  FunctionCase{"\"2\" + 3", "5"}, FunctionCase{"I / 8", "5.25"}, FunctionCase{"7 \\ 2", "3"},
  FunctionCase{"-7 Mod 3", "-1"}, FunctionCase{"2 ^ 10", "1024"}, FunctionCase{"I > 5", "-1"},
  FunctionCase{"Not (I > 5)", "0"}, FunctionCase{"Z > 5", "\\N"}, FunctionCase{"True", "-1"},
  FunctionCase{"I = 42 And Z > 1", "\\N"}, FunctionCase{"I = 1 And Z > 1", "0"}, FunctionCase{"I = 42 Or Z > 1", "-1"},
  FunctionCase{"T Like \"GRÜ*\"", "-1"}, FunctionCase{"T Like \"gru*\"", "0"}, FunctionCase{"T Like \"Gr??e*\"", "-1"},
  FunctionCase{"\"A1\" Like \"[!0-9]#\"", "-1"}, FunctionCase{"\"*\" Like \"[*]\"", "-1"},
  FunctionCase{"E Like \"*\"", "-1"}, FunctionCase{"N Like \"*\"", "\\N"},
  FunctionCase{"I Between 50 And 40", "0"}, FunctionCase{"\"Ä\" < \"b\"", "-1"}, FunctionCase{"\"a\" = \"A\"", "-1"}),
  [](const testing::TestParamInfo<FunctionCase> &info) { return "Case" + std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(Functions, AccessFunction, testing::Values(
  FunctionCase{"IIf(Z > 1, \"ja\", \"nein\")", "nein"}, FunctionCase{"IIf(I, \"ja\", \"nein\")", "ja"},
  FunctionCase{"Nz(N, \"leer\")", "leer"}, FunctionCase{"Nz(E, \"leer\")", ""}, FunctionCase{"Nz(Z)", ""},
  FunctionCase{"Nz(Z, 0) + 1", "1"}, FunctionCase{"IsNull(N)", "-1"}, FunctionCase{"IsNull(E)", "0"},
  FunctionCase{"Len(T)", "10"}, FunctionCase{"Len(N)", "\\N"}, FunctionCase{"Len(E)", "0"}, FunctionCase{"Len(I)", "2"},
  FunctionCase{"Left(T, 3)", "Grü"}, FunctionCase{"Left(N, 3)", "\\N"}, FunctionCase{"Left(T, 99)", "Grüße Gott"},
  FunctionCase{"Right(T, 4)", "Gott"}, FunctionCase{"Mid(T, 3, 3)", "üße"}, FunctionCase{"Mid(T, 7)", "Gott"},
  FunctionCase{"Mid(T, 20, 2)", ""}, FunctionCase{"Trim(\"  a b  \")", "a b"}, FunctionCase{"LTrim(\"  a \")", "a "},
  FunctionCase{"RTrim(\" a  \")", " a"}, FunctionCase{"UCase(T)", "GRÜßE GOTT"}, FunctionCase{"LCase(T)", "grüße gott"},
  FunctionCase{"InStr(T, \"GOTT\")", "7"}, FunctionCase{"InStr(8, T, \"t\")", "9"}, FunctionCase{"InStr(T, \"x\")", "0"},
  FunctionCase{"InStr(N, \"x\")", "\\N"}, FunctionCase{"InStr(T, \"\")", "1"},
  FunctionCase{"Replace(T, \"Gott\", \"Welt\")", "Grüße Welt"}, FunctionCase{"Str(I)", " 42"}, FunctionCase{"Str(-F)", "-2.5"},
  FunctionCase{"CStr(F)", "2.5"}, FunctionCase{"CStr(D)", "1999-12-31 10:30:15"}, FunctionCase{"Val(\" 12 34abc\")", "1234"},
  FunctionCase{"Val(E)", "0"}, FunctionCase{"Val(\"-1.5e2x\")", "-150"}, FunctionCase{"CInt(F)", "2"},
  FunctionCase{"CInt(3.5)", "4"}, FunctionCase{"CLng(\"17\")", "17"}, FunctionCase{"CDbl(\"2.25\")", "2.25"},
  FunctionCase{"CCur(1.23456)", "1.2346"}, FunctionCase{"CStr(CDate(\"2024-02-29\"))", "2024-02-29"},
  FunctionCase{"Year(D)", "1999"}, FunctionCase{"Month(D)", "12"}, FunctionCase{"Day(D)", "31"},
  FunctionCase{"Hour(D)", "10"}, FunctionCase{"Minute(D)", "30"}, FunctionCase{"Second(D)", "15"},
  FunctionCase{"Year(N)", "\\N"}, FunctionCase{"Weekday(D)", "6"}, FunctionCase{"CStr(DateSerial(2024, 14, 1))", "2025-02-01"},
  FunctionCase{"CStr(DateSerial(99, 3, 0))", "1999-02-28"}, FunctionCase{"DatePart(\"q\", D)", "4"},
  FunctionCase{"DatePart(\"y\", D)", "365"}, FunctionCase{"CStr(DateAdd(\"m\", 2, D))", "2000-02-29 10:30:15"},
  FunctionCase{"DateDiff(\"d\", #12/24/1999#, D)", "7"}, FunctionCase{"DateDiff(\"yyyy\", D, #1/1/2001#)", "2"},
  FunctionCase{"Year(Date()) >= 2024", "-1"}, FunctionCase{"Format(D, \"dd.mm.yyyy hh:nn\")", "31.12.1999 10:30"},
  FunctionCase{"Format(D, \"Long Date\")", "Freitag, 31. Dezember 1999"}, FunctionCase{"Format(D, \"yyyy-mm\")", "1999-12"},
  FunctionCase{"Format(1234.5, \"#,##0.00\")", "1,234.50"}, FunctionCase{"Format(F, \"0%\")", "250%"},
  FunctionCase{"Format(I, \"000\")", "042"}, FunctionCase{"Format(T, \">\")", "GRÜßE GOTT"}, FunctionCase{"Format(N, \"0\")", "\\N"},
  FunctionCase{"Int(-F)", "-3"}, FunctionCase{"Fix(-F)", "-2"}, FunctionCase{"Abs(-I)", "42"}, FunctionCase{"Round(F)", "2"},
  FunctionCase{"Round(2.345, 2)", "2.35"}, FunctionCase{"Sgn(-F)", "-1"}, FunctionCase{"Chr(128)", "€"},
  FunctionCase{"Asc(\"€\")", "128"}, FunctionCase{"Space(3) & \"|\"", "   |"}),
  [](const testing::TestParamInfo<FunctionCase> &info) { return "Case" + std::to_string(info.index); });

// The command line runs in the user's locale; a German one must not turn the
// decimal point into a comma.
TEST(AccessFunction, NumbersKeepTheirPointInAGermanLocale) {
  const GermanLocale german;
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  TFakeCatalog catalog = OneRow();
  catalog.Queries["Probe"] = "SELECT \"x\" & F AS A, Format(1234.5, \"#,##0.00\") AS B, Str(F) AS C, "
                             "Format(F / 3) AS D FROM Eins";
  EXPECT_EQ(QueryLines(catalog, "Probe"), (std::vector<std::string>{"A|B|C|D", "x2.5|1,234.50| 2.5|0.833333333333333"}));
}

struct FailingCase {
  const char *expression;
  const char *message;
};

void PrintTo(const FailingCase &c, std::ostream *out) { *out << c.expression; }

class AccessFunctionError : public testing::TestWithParam<FailingCase> {};

TEST_P(AccessFunctionError, FailsTheQuery) {
  TFakeCatalog catalog = OneRow();
  catalog.Queries["Probe"] = std::string("SELECT ") + GetParam().expression + " AS X FROM Eins";
  try {
    QueryLines(catalog, "Probe");
    FAIL() << "no error";
  } catch (const ESqlError &error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AccessFunctionError, testing::Values(
  FailingCase{"CInt(N)", "Ungültige Verwendung von Null"}, FailingCase{"CInt(40000)", "Überlauf"},
  FailingCase{"CLng(T)", "unverträglich"}, FailingCase{"I \\ 0", "Division durch Null"},
  FailingCase{"I Mod 0", "Division durch Null"}, FailingCase{"Mid(T, 0)", "ungültiges Argument"},
  FailingCase{"Left(T, -1)", "ungültiges Argument"}, FailingCase{"T + 1", "unverträglich"}),
  [](const testing::TestParamInfo<FailingCase> &info) { return "Case" + std::to_string(info.index); });

} // namespace
