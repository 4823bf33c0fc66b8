// SPDX-License-Identifier: GPL-3.0-or-later
#include "accesssql/AccessSqlTranslator.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "util/AccessDates.h"
#include "accesssql/AccessSqlParser.h"
#include "accesssql/SqlNames.h"

namespace {

using Kind = TSqlExpr::Kind;

std::string TextLiteral(std::string_view text) { return SqlQuoted(text, '\''); }

std::string NumberLiteral(double value) {
  char text[40];
  const auto result = std::to_chars(text, text + sizeof text, value);
  std::string literal(text, result.ptr);
  if (literal.find_first_of(".en") == std::string::npos)
    literal += ".0"; // a real, so that SQLite does not divide or compare as integers
  return literal;
}

struct TEmitted {
  std::string Sql;
  TFieldType Type = TFieldType::ftUnknown;
  std::string Column; // for a plain column reference: the column's name...
  std::string Source; // ...and the name of the table or query it belongs to
  std::size_t SourceIndex = 0;
  // For a plain reference to an exact amount: the reference itself, its
  // ten-thousandths; Sql divides them for arithmetic and comparisons.
  std::string Exact{};
};

// The type of arithmetic on two numbers, as Jet widens them.
TFieldType Widened(TFieldType a, TFieldType b) {
  if (a == TFieldType::ftUnknown || b == TFieldType::ftUnknown)
    return TFieldType::ftUnknown;
  if (a == TFieldType::ftFloat || b == TFieldType::ftFloat)
    return TFieldType::ftFloat;
  if (a == TFieldType::ftCurrency || b == TFieldType::ftCurrency)
    return TFieldType::ftCurrency;
  if (a == TFieldType::ftDateTime || b == TFieldType::ftDateTime)
    return TFieldType::ftFloat;
  return TFieldType::ftInteger;
}

// The text kind of an expression over texts: a memo among them makes a memo.
TFieldType TextOf(const std::vector<TEmitted> &args) {
  for (const TEmitted &arg : args)
    if (arg.Type == TFieldType::ftMemo)
      return TFieldType::ftMemo;
  return TFieldType::ftString;
}

// The kind of a value that is one of several (IIf's branches, Nz's).
TFieldType Either(TFieldType a, TFieldType b) {
  if (a == b || b == TFieldType::ftUnknown)
    return a;
  if (a == TFieldType::ftUnknown)
    return b;
  if (IsTextType(a) && IsTextType(b))
    return TFieldType::ftMemo;
  if (IsNumberType(a) && IsNumberType(b) && a != TFieldType::ftDateTime && b != TFieldType::ftDateTime)
    return Widened(a, b);
  return TFieldType::ftString;
}

bool IsNumeric(const TEmitted &value) { return IsNumberType(value.Type); }

enum class TReturn { Fixed, TextOfArgs, FirstArg, Numeric };

struct TFunction {
  const char *Access;
  const char *Sqlite;
  int MinArgs, MaxArgs;
  TReturn Returns;
  TFieldType Type = TFieldType::ftUnknown;
};

// Access's functions that run as ACCESS_* functions of AccessFunctions.cpp.
constexpr TFunction kFunctions[] = {
    {"Len", "ACCESS_LEN", 1, 1, TReturn::Fixed, TFieldType::ftInteger},
    {"Left", "ACCESS_LEFT", 2, 2, TReturn::TextOfArgs},
    {"Right", "ACCESS_RIGHT", 2, 2, TReturn::TextOfArgs},
    {"Mid", "ACCESS_MID", 2, 3, TReturn::TextOfArgs},
    {"Trim", "ACCESS_TRIM", 1, 1, TReturn::TextOfArgs},
    {"LTrim", "ACCESS_LTRIM", 1, 1, TReturn::TextOfArgs},
    {"RTrim", "ACCESS_RTRIM", 1, 1, TReturn::TextOfArgs},
    {"UCase", "ACCESS_UCASE", 1, 1, TReturn::TextOfArgs},
    {"LCase", "ACCESS_LCASE", 1, 1, TReturn::TextOfArgs},
    {"InStr", "ACCESS_INSTR", 2, 4, TReturn::Fixed, TFieldType::ftInteger},
    {"Replace", "ACCESS_REPLACE", 3, 3, TReturn::TextOfArgs},
    {"Space", "ACCESS_SPACE", 1, 1, TReturn::Fixed, TFieldType::ftString},
    {"String", "ACCESS_STRING", 2, 2, TReturn::Fixed, TFieldType::ftString},
    {"StrConv", "ACCESS_STRCONV", 2, 2, TReturn::TextOfArgs},
    {"StrReverse", "ACCESS_STRREVERSE", 1, 1, TReturn::TextOfArgs},
    {"StrComp", "ACCESS_STRCOMP", 2, 3, TReturn::Fixed, TFieldType::ftInteger},
    {"InStrRev", "ACCESS_INSTRREV", 2, 4, TReturn::Fixed, TFieldType::ftInteger},
    {"Chr", "ACCESS_CHR", 1, 1, TReturn::Fixed, TFieldType::ftString},
    {"Asc", "ACCESS_ASC", 1, 1, TReturn::Fixed, TFieldType::ftInteger},
    {"Str", "ACCESS_STR", 1, 1, TReturn::Fixed, TFieldType::ftString},
    {"CStr", "ACCESS_CSTR", 1, 1, TReturn::TextOfArgs},
    {"Val", "ACCESS_VAL", 1, 1, TReturn::Fixed, TFieldType::ftFloat},
    {"Hex", "ACCESS_HEX", 1, 1, TReturn::Fixed, TFieldType::ftString},
    {"Oct", "ACCESS_OCT", 1, 1, TReturn::Fixed, TFieldType::ftString},
    {"CByte", "ACCESS_CBYTE", 1, 1, TReturn::Fixed, TFieldType::ftInteger},
    {"CInt", "ACCESS_CINT", 1, 1, TReturn::Fixed, TFieldType::ftInteger},
    {"CLng", "ACCESS_CLNG", 1, 1, TReturn::Fixed, TFieldType::ftInteger},
    {"CDbl", "ACCESS_CDBL", 1, 1, TReturn::Fixed, TFieldType::ftFloat},
    {"CSng", "ACCESS_CDBL", 1, 1, TReturn::Fixed, TFieldType::ftFloat},
    {"CCur", "ACCESS_CCUR", 1, 1, TReturn::Fixed, TFieldType::ftCurrency},
    {"CDate", "ACCESS_CDATE", 1, 1, TReturn::Fixed, TFieldType::ftDateTime},
    {"CVDate", "ACCESS_CDATE", 1, 1, TReturn::Fixed, TFieldType::ftDateTime},
    {"DateValue", "ACCESS_DATEVALUE", 1, 1, TReturn::Fixed, TFieldType::ftDateTime},
    {"TimeValue", "ACCESS_TIMEVALUE", 1, 1, TReturn::Fixed, TFieldType::ftDateTime},
    {"IsNumeric", "ACCESS_ISNUMERIC", 1, 1, TReturn::Fixed, TFieldType::ftInteger}, // -1 or 0, as IsNull
    {"IsDate", "ACCESS_ISDATE", 1, 1, TReturn::Fixed, TFieldType::ftInteger},
    {"CBool", "ACCESS_CBOOL", 1, 1, TReturn::Fixed, TFieldType::ftBoolean},
    {"Year", "ACCESS_YEAR", 1, 1, TReturn::Fixed, TFieldType::ftInteger},
    {"Month", "ACCESS_MONTH", 1, 1, TReturn::Fixed, TFieldType::ftInteger},
    {"Day", "ACCESS_DAY", 1, 1, TReturn::Fixed, TFieldType::ftInteger},
    {"Hour", "ACCESS_HOUR", 1, 1, TReturn::Fixed, TFieldType::ftInteger},
    {"Minute", "ACCESS_MINUTE", 1, 1, TReturn::Fixed, TFieldType::ftInteger},
    {"Second", "ACCESS_SECOND", 1, 1, TReturn::Fixed, TFieldType::ftInteger},
    {"Weekday", "ACCESS_WEEKDAY", 1, 2, TReturn::Fixed, TFieldType::ftInteger},
    {"MonthName", "ACCESS_MONTHNAME", 1, 2, TReturn::Fixed, TFieldType::ftString},
    {"WeekdayName", "ACCESS_WEEKDAYNAME", 1, 3, TReturn::Fixed, TFieldType::ftString},
    {"Date", "ACCESS_DATE", 0, 0, TReturn::Fixed, TFieldType::ftDateTime},
    {"Time", "ACCESS_TIME", 0, 0, TReturn::Fixed, TFieldType::ftDateTime},
    {"Now", "ACCESS_NOW", 0, 0, TReturn::Fixed, TFieldType::ftDateTime},
    {"DateSerial", "ACCESS_DATESERIAL", 3, 3, TReturn::Fixed, TFieldType::ftDateTime},
    {"TimeSerial", "ACCESS_TIMESERIAL", 3, 3, TReturn::Fixed, TFieldType::ftDateTime},
    {"DatePart", "ACCESS_DATEPART", 2, 4, TReturn::Fixed, TFieldType::ftInteger},
    {"DateAdd", "ACCESS_DATEADD", 3, 3, TReturn::Fixed, TFieldType::ftDateTime},
    {"DateDiff", "ACCESS_DATEDIFF", 3, 5, TReturn::Fixed, TFieldType::ftInteger},
    {"Format", "ACCESS_FORMAT", 1, 2, TReturn::Fixed, TFieldType::ftString},
    {"Int", "ACCESS_INT", 1, 1, TReturn::Numeric},
    {"Fix", "ACCESS_FIX", 1, 1, TReturn::Numeric},
    {"Abs", "ACCESS_ABS", 1, 1, TReturn::Numeric},
    {"Sgn", "ACCESS_SGN", 1, 1, TReturn::Fixed, TFieldType::ftInteger},
    {"Round", "ACCESS_ROUND", 1, 2, TReturn::Numeric},
    {"Sqr", "ACCESS_SQR", 1, 1, TReturn::Fixed, TFieldType::ftFloat},
    {"Exp", "ACCESS_EXP", 1, 1, TReturn::Fixed, TFieldType::ftFloat},
    {"Log", "ACCESS_LOG", 1, 1, TReturn::Fixed, TFieldType::ftFloat},
    {"Atn", "ACCESS_ATN", 1, 1, TReturn::Fixed, TFieldType::ftFloat},
    {"Cos", "ACCESS_COS", 1, 1, TReturn::Fixed, TFieldType::ftFloat},
    {"Sin", "ACCESS_SIN", 1, 1, TReturn::Fixed, TFieldType::ftFloat},
    {"Tan", "ACCESS_TAN", 1, 1, TReturn::Fixed, TFieldType::ftFloat},
    // Aggregates.
    {"Count", "COUNT", 1, 1, TReturn::Fixed, TFieldType::ftInteger},
    {"Sum", "SUM", 1, 1, TReturn::Numeric},
    {"Avg", "AVG", 1, 1, TReturn::Fixed, TFieldType::ftFloat},
    {"Min", "MIN", 1, 1, TReturn::FirstArg},
    {"Max", "MAX", 1, 1, TReturn::FirstArg},
    {"First", "ACCESS_FIRST", 1, 1, TReturn::FirstArg},
    {"Last", "ACCESS_LAST", 1, 1, TReturn::FirstArg},
    {"StDev", "ACCESS_STDEV", 1, 1, TReturn::Fixed, TFieldType::ftFloat},
    {"StDevP", "ACCESS_STDEVP", 1, 1, TReturn::Fixed, TFieldType::ftFloat},
    {"Var", "ACCESS_VAR", 1, 1, TReturn::Fixed, TFieldType::ftFloat},
    {"VarP", "ACCESS_VARP", 1, 1, TReturn::Fixed, TFieldType::ftFloat},
};

bool IsAggregate(std::string_view name) {
  for (const char *aggregate : {"Count", "Sum", "Avg", "Min", "Max", "First", "Last", "StDev", "StDevP", "Var", "VarP"})
    if (SameName(aggregate, name))
      return true;
  return false;
}

// Functions the translator writes out itself rather than call.
constexpr const char *kWrittenOut[] = {"IIf", "Nz", "IsNull", "Switch", "Choose"};

const TFunction *FunctionNamed(std::string_view name) {
  for (const TFunction &function : kFunctions)
    if (SameName(function.Access, name))
      return &function;
  return nullptr;
}

// A source in the FROM clause of one SELECT, under the name it goes by there.
struct TScopeSource {
  std::string Name; // the alias, else the table's or query's own name
  std::vector<TSqlColumn> Columns;
  TSqlSource *Source = nullptr; // nullptr for a (SELECT ...) in FROM
  bool Output = false;          // some output column comes from it
};

struct TScope {
  std::vector<TScopeSource> Sources;
  TScope *Parent = nullptr;
  const TSqlSelect *Select = nullptr;
  std::vector<const TSqlSelectItem *> AliasesInUse; // against an alias that names itself
};

enum class TContext { Value, Condition };

class TTranslator {
public:
  TTranslator(std::string_view queryName, const TSqlSourceLookup &lookup) : FQueryName(queryName), FLookup(lookup) {}

  TSqlTranslation Statement(const TSqlSelect &select) {
    TScope scope;
    return SelectStatement(select, scope, true);
  }

private:
  [[noreturn]] void Fail(const std::string &why) const {
    throw ESqlError("Die Abfrage '" + FQueryName + "' kann nicht ausgeführt werden: " + why);
  }
  [[noreturn]] void Unsupported(const std::string &construct) const {
    throw ESqlError("Die Abfrage '" + FQueryName + "' verwendet '" + construct +
                    "', das Tabulift nicht ausführen kann.");
  }
  // A name as written: [Lieder].[Titel], [Forms]![Lieder]![ID].
  static std::string Written(const TSqlExpr &name) {
    std::string written;
    for (const std::string &part : name.Parts)
      written += (written.empty() ? "[" : name.Bang ? "]![" : "].[") + part;
    return written + "]";
  }
  [[noreturn]] void MissingParameter(const TSqlExpr &name) const {
    Fail(std::string(kMissingParameter) + " (" + Written(name) + ")");
  }

  // ---- FROM ----

  void AddSource(TScope &scope, std::string name, std::vector<TSqlColumn> columns, TSqlSource *source) {
    for (const TScopeSource &existing : scope.Sources)
      if (SameName(existing.Name, name))
        Fail("'" + name + "' steht zweimal in der FROM-Klausel.");
    scope.Sources.push_back({std::move(name), std::move(columns), source, false});
  }

  std::string From(const TSqlFrom &from, TScope &scope) {
    switch (from.Type) {
    case TSqlFrom::Kind::Table: {
      TSqlSource *source = FLookup(from.Name);
      if (!source)
        Fail("Die Eingabetabelle oder -abfrage '" + from.Name + "' wurde nicht gefunden.");
      const std::string name = from.Alias.empty() ? from.Name : from.Alias;
      AddSource(scope, name, source->Columns, source);
      return QuotedIdentifier(source->SqliteName) + " AS " + QuotedIdentifier(name);
    }
    case TSqlFrom::Kind::Subquery: {
      TScope inner;
      inner.Parent = scope.Parent;
      const TSqlTranslation sub = SelectStatement(*from.Sub, inner, true);
      AddSource(scope, from.Alias, sub.Columns, nullptr);
      return "(" + sub.Sql + ") AS " + QuotedIdentifier(from.Alias);
    }
    case TSqlFrom::Kind::Join: {
      const std::string left = From(*from.Left, scope);
      const std::string right = From(*from.Right, scope);
      const TAggregateBan ban(*this, "in einer JOIN-Bedingung");
      const std::string on = Expression(*from.On, scope, TContext::Condition).Sql;
      return "(" + left + " " + from.JoinType + " JOIN " + right + " ON " + on + ")";
    }
    }
    return {};
  }

  // ---- names ----

  void MarkUsed(TScopeSource &source, std::size_t column) {
    if (source.Source) {
      source.Source->Used.resize(source.Source->Columns.size());
      source.Source->Used[column] = true;
    }
  }

  std::optional<TEmitted> ColumnOf(TScope &scope, std::size_t sourceIndex, std::string_view column) {
    TScopeSource &source = scope.Sources[sourceIndex];
    for (std::size_t i = 0; i < source.Columns.size(); ++i)
      if (SameName(source.Columns[i].Name, column)) {
        MarkUsed(source, i);
        const std::string reference = QuotedIdentifier(source.Name) + "." + QuotedIdentifier(source.Columns[i].Name);
        if (source.Columns[i].TenThousandths)
          return TEmitted{"(" + reference + " / 10000.0)", source.Columns[i].Type, source.Columns[i].Name,
                          source.Name, sourceIndex, reference};
        return TEmitted{reference, source.Columns[i].Type, source.Columns[i].Name, source.Name, sourceIndex};
      }
    return std::nullopt;
  }

  // A name as Jet resolves it: a column of one source in FROM, then an output
  // column's alias, then the same in the enclosing statement.
  std::optional<TEmitted> Resolve(const TSqlExpr &name, TScope &scope) {
    if (name.Parts.size() == 2 && !name.Bang) {
      for (std::size_t i = 0; i < scope.Sources.size(); ++i)
        if (SameName(scope.Sources[i].Name, name.Parts[0]))
          if (std::optional<TEmitted> column = ColumnOf(scope, i, name.Parts[1]))
            return column;
    } else if (name.Parts.size() == 1) {
      std::optional<TEmitted> found;
      for (std::size_t i = 0; i < scope.Sources.size(); ++i)
        if (std::optional<TEmitted> column = ColumnOf(scope, i, name.Parts[0])) {
          if (found)
            Fail("Das angegebene Feld '" + name.Parts[0] +
                 "' könnte sich auf mehrere Tabellen in der FROM-Klausel beziehen.");
          found = column;
        }
      if (found)
        return found;
      if (scope.Select)
        for (const TSqlSelectItem &item : scope.Select->Items)
          if (!item.Alias.empty() && SameName(item.Alias, name.Parts[0]) &&
              std::find(scope.AliasesInUse.begin(), scope.AliasesInUse.end(), &item) == scope.AliasesInUse.end()) {
            scope.AliasesInUse.push_back(&item);
            TEmitted value = Expression(*item.Expr, scope, TContext::Value);
            scope.AliasesInUse.pop_back();
            value.Sql = "(" + value.Sql + ")";
            value.Column.clear();
            return value;
          }
    }
    if (scope.Parent)
      return Resolve(name, *scope.Parent);
    return std::nullopt;
  }

  // ---- expressions ----

  static std::string AsValue(const TEmitted &condition) { return "(-(" + condition.Sql + "))"; }

  TEmitted Truth(std::string sql, TContext context) {
    TEmitted result{std::move(sql), TFieldType::ftInteger, {}, {}, 0};
    if (context == TContext::Value)
      result.Sql = AsValue(result);
    return result;
  }

  // Text compares in Access's order; numbers need no collation, and none keeps
  // SQLite's indexes on number columns usable for joins.
  static std::string Compared(const TEmitted &left, const TEmitted &right) {
    if (IsNumeric(left) && IsNumeric(right))
      return left.Sql;
    return left.Sql + " COLLATE ACCESS";
  }

  // A date among texts reads as its text, not as its day number.
  static std::string AsText(const TEmitted &value) {
    return value.Type == TFieldType::ftDateTime ? "ACCESS_DATETEXT(" + value.Sql + ")" : value.Sql;
  }

  TEmitted Expression(const TSqlExpr &expr, TScope &scope, TContext context) {
    switch (expr.Type) {
    case Kind::Number: {
      const bool integer = expr.Text.find_first_of(".eE") == std::string::npos && expr.Text.size() < 18;
      return {expr.Text, integer ? TFieldType::ftInteger : TFieldType::ftFloat, {}, {}, 0};
    }
    case Kind::Text: return {TextLiteral(expr.Text), TFieldType::ftString, {}, {}, 0};
    case Kind::Date: {
      const std::optional<double> date = ParseDateLiteral(expr.Text);
      if (!date)
        Fail("Das Datum #" + expr.Text + "# ist ungültig.");
      return {NumberLiteral(*date), TFieldType::ftDateTime, {}, {}, 0};
    }
    case Kind::Null: return {"NULL", TFieldType::ftUnknown, {}, {}, 0};
    case Kind::Boolean: return {expr.Text, TFieldType::ftBoolean, {}, {}, 0};
    case Kind::Name: {
      if (std::optional<TEmitted> column = Resolve(expr, scope))
        return *column;
      MissingParameter(expr);
    }
    case Kind::Star: Unsupported("*");
    case Kind::Subquery: {
      TScope inner;
      inner.Parent = &scope;
      TSqlTranslation sub = SelectStatement(*expr.Sub, inner);
      if (sub.Columns.size() != 1)
        Fail("Eine Unterabfrage als Wert muss genau eine Spalte liefern.");
      return {"(" + sub.Sql + ")", sub.Columns.front().Type, {}, {}, 0};
    }
    case Kind::Exists: {
      TScope inner;
      inner.Parent = &scope;
      return Truth("EXISTS (" + SelectStatement(*expr.Sub, inner).Sql + ")", context);
    }
    case Kind::Unary: {
      if (expr.Text == "NOT") {
        const TEmitted operand = Expression(*expr.Args[0], scope, TContext::Condition);
        return Truth("NOT (" + operand.Sql + ")", context);
      }
      const TEmitted operand = Expression(*expr.Args[0], scope, TContext::Value);
      const TFieldType type = operand.Type == TFieldType::ftBoolean ? TFieldType::ftInteger : operand.Type;
      return {"(-" + operand.Sql + ")", IsTextType(type) ? TFieldType::ftFloat : type, {}, {}, 0};
    }
    case Kind::Binary: return Binary(expr, scope, context);
    case Kind::Like: {
      const TEmitted value = Expression(*expr.Args[0], scope, TContext::Value);
      const TEmitted pattern = Expression(*expr.Args[1], scope, TContext::Value);
      const std::string like = "ACCESS_LIKE(" + AsText(value) + ", " + pattern.Sql + ")";
      return Truth(expr.Negated ? "NOT " + like : like, context);
    }
    case Kind::Between: {
      const TEmitted value = Expression(*expr.Args[0], scope, TContext::Value);
      const TEmitted low = Expression(*expr.Args[1], scope, TContext::Value);
      const TEmitted high = Expression(*expr.Args[2], scope, TContext::Value);
      return Truth("(" + Compared(value, low) + (expr.Negated ? " NOT" : "") + " BETWEEN " + low.Sql + " AND " +
                       high.Sql + ")",
                   context);
    }
    case Kind::In: {
      const TEmitted value = Expression(*expr.Args[0], scope, TContext::Value);
      std::string list;
      bool numbers = true;
      if (expr.Sub) {
        TScope inner;
        inner.Parent = &scope;
        const TSqlTranslation sub = SelectStatement(*expr.Sub, inner);
        if (sub.Columns.size() != 1)
          Fail("Eine Unterabfrage nach In muss genau eine Spalte liefern.");
        list = sub.Sql;
        numbers = IsNumberType(sub.Columns.front().Type);
      } else {
        for (std::size_t i = 1; i < expr.Args.size(); ++i) {
          const TEmitted item = Expression(*expr.Args[i], scope, TContext::Value);
          numbers = numbers && IsNumeric(item);
          list += (i > 1 ? ", " : "") + item.Sql;
        }
      }
      const std::string left = numbers && IsNumeric(value) ? value.Sql : value.Sql + " COLLATE ACCESS";
      return Truth("(" + left + (expr.Negated ? " NOT IN (" : " IN (") + list + "))", context);
    }
    case Kind::IsNull: {
      const TEmitted value = Expression(*expr.Args[0], scope, TContext::Value);
      return Truth("(" + value.Sql + (expr.Negated ? " IS NOT NULL)" : " IS NULL)"), context);
    }
    case Kind::Call: return Call(expr, scope, context);
    }
    Unsupported(expr.Text);
  }

  TEmitted Binary(const TSqlExpr &expr, TScope &scope, TContext context) {
    const std::string &op = expr.Text;
    if (op == "AND" || op == "OR") {
      const TEmitted left = Expression(*expr.Args[0], scope, TContext::Condition);
      const TEmitted right = Expression(*expr.Args[1], scope, TContext::Condition);
      return Truth("(" + left.Sql + " " + op + " " + right.Sql + ")", context);
    }
    if (op == "XOR") {
      const TEmitted left = Expression(*expr.Args[0], scope, TContext::Condition);
      const TEmitted right = Expression(*expr.Args[1], scope, TContext::Condition);
      return Truth("((" + left.Sql + ") <> 0) <> ((" + right.Sql + ") <> 0)", context);
    }
    if (op == "EQV" || op == "IMP")
      Unsupported(op);
    const TEmitted left = Expression(*expr.Args[0], scope, TContext::Value);
    const TEmitted right = Expression(*expr.Args[1], scope, TContext::Value);
    if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=")
      return Truth("(" + Compared(left, right) + " " + op + " " + right.Sql + ")", context);
    if (op == "&")
      return {"ACCESS_CONCAT(" + AsText(left) + ", " + AsText(right) + ")", TextOf({left, right}), {}, {}, 0};
    if (op == "+") {
      if (IsNumeric(left) && IsNumeric(right)) {
        const bool date = left.Type == TFieldType::ftDateTime || right.Type == TFieldType::ftDateTime;
        return {"(" + left.Sql + " + " + right.Sql + ")",
                date ? TFieldType::ftDateTime : Widened(left.Type, right.Type),
                {},
                {},
                0};
      }
      const bool texts = IsTextType(left.Type) && IsTextType(right.Type);
      return {"ACCESS_ADD(" + left.Sql + ", " + right.Sql + ")",
              texts ? TextOf({left, right}) : TFieldType::ftUnknown,
              {},
              {},
              0};
    }
    if (op == "-") {
      TFieldType type = Widened(left.Type, right.Type);
      if (left.Type == TFieldType::ftDateTime && right.Type != TFieldType::ftDateTime && IsNumeric(right))
        type = TFieldType::ftDateTime;
      return {"(" + left.Sql + " - " + right.Sql + ")",
              IsNumeric(left) && IsNumeric(right) ? type : TFieldType::ftFloat,
              {},
              {},
              0};
    }
    if (op == "*")
      return {"(" + left.Sql + " * " + right.Sql + ")",
              IsNumeric(left) && IsNumeric(right) ? Widened(left.Type, right.Type) : TFieldType::ftFloat,
              {},
              {},
              0};
    if (op == "/")
      return {"ACCESS_DIVIDE(" + left.Sql + ", " + right.Sql + ")",
              left.Type == TFieldType::ftCurrency ? TFieldType::ftCurrency : TFieldType::ftFloat,
              {},
              {},
              0};
    if (op == "\\")
      return {"ACCESS_INTDIV(" + left.Sql + ", " + right.Sql + ")", TFieldType::ftInteger, {}, {}, 0};
    if (op == "MOD")
      return {"ACCESS_MOD(" + left.Sql + ", " + right.Sql + ")", TFieldType::ftInteger, {}, {}, 0};
    if (op == "^")
      return {"ACCESS_POWER(" + left.Sql + ", " + right.Sql + ")", TFieldType::ftFloat, {}, {}, 0};
    Unsupported(op);
  }

  TEmitted Call(const TSqlExpr &expr, TScope &scope, TContext context) {
    const std::size_t count = expr.Args.size();
    const auto wrongCount = [&] { Fail("Falsche Anzahl von Argumenten für '" + expr.Text + "'."); };
    if (SameName(expr.Text, "IIf")) {
      if (count != 3)
        wrongCount();
      const TEmitted condition = Expression(*expr.Args[0], scope, TContext::Condition);
      const TEmitted yes = Expression(*expr.Args[1], scope, TContext::Value);
      const TEmitted no = Expression(*expr.Args[2], scope, TContext::Value);
      return {"(CASE WHEN " + condition.Sql + " THEN " + yes.Sql + " ELSE " + no.Sql + " END)",
              Either(yes.Type, no.Type),
              {},
              {},
              0};
    }
    if (SameName(expr.Text, "Nz")) {
      if (count < 1 || count > 2)
        wrongCount();
      const TEmitted value = Expression(*expr.Args[0], scope, TContext::Value);
      if (count == 1)
        return {"COALESCE(" + value.Sql + ", '')", value.Type, {}, {}, 0}; // Nz in a query gives ""
      const TEmitted fallback = Expression(*expr.Args[1], scope, TContext::Value);
      return {"COALESCE(" + value.Sql + ", " + fallback.Sql + ")", Either(value.Type, fallback.Type), {}, {}, 0};
    }
    if (SameName(expr.Text, "IsNull")) {
      if (count != 1)
        wrongCount();
      const TEmitted value = Expression(*expr.Args[0], scope, TContext::Value);
      return Truth("(" + value.Sql + " IS NULL)", context);
    }
    // Switch(condition, value, ...): the value of the first true condition;
    // Null when none is.
    if (SameName(expr.Text, "Switch")) {
      if (count < 2 || count % 2 != 0)
        wrongCount();
      std::string sql = "(CASE";
      TFieldType type = TFieldType::ftUnknown;
      for (std::size_t i = 0; i < count; i += 2) {
        const TEmitted condition = Expression(*expr.Args[i], scope, TContext::Condition);
        const TEmitted value = Expression(*expr.Args[i + 1], scope, TContext::Value);
        sql += " WHEN " + condition.Sql + " THEN " + value.Sql;
        type = i == 0 ? value.Type : Either(type, value.Type);
      }
      return {sql + " END)", type, {}, {}, 0};
    }
    // Choose(index, choice, ...): the index'th choice, the index rounded;
    // Null for an index outside them.
    if (SameName(expr.Text, "Choose")) {
      if (count < 2)
        wrongCount();
      const TEmitted index = Expression(*expr.Args[0], scope, TContext::Value);
      std::string sql = "(CASE ACCESS_ROUND(" + index.Sql + ")";
      TFieldType type = TFieldType::ftUnknown;
      for (std::size_t i = 1; i < count; ++i) {
        const TEmitted choice = Expression(*expr.Args[i], scope, TContext::Value);
        sql += " WHEN " + std::to_string(i) + " THEN " + choice.Sql;
        type = i == 1 ? choice.Type : Either(type, choice.Type);
      }
      return {sql + " END)", type, {}, {}, 0};
    }
    const TFunction *function = FunctionNamed(expr.Text);
    if (!function)
      Fail("Undefinierte Funktion '" + expr.Text + "' in Ausdruck.");
    if (static_cast<int>(count) < function->MinArgs || static_cast<int>(count) > function->MaxArgs)
      wrongCount();
    const bool aggregate = IsAggregate(function->Access);
    if (aggregate && FNoAggregateIn)
      Fail("Die Aggregatfunktion '" + expr.Text + "' ist " + FNoAggregateIn + " nicht möglich.");
    if (SameName(function->Access, "Count") && expr.Args[0]->Type == Kind::Star)
      return {"COUNT(*)", TFieldType::ftInteger, {}, {}, 0};
    std::vector<TEmitted> args;
    {
      const TAggregateBan ban(*this, aggregate ? "in einer anderen Aggregatfunktion" : FNoAggregateIn);
      for (const auto &arg : expr.Args)
        args.push_back(Expression(*arg, scope, TContext::Value));
    }
    std::string sql = std::string(function->Sqlite) + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
      const bool textArgument = function->Returns == TReturn::TextOfArgs || SameName(function->Access, "Len") ||
                                SameName(function->Access, "InStr");
      std::string arg = textArgument ? AsText(args[i]) : args[i].Sql;
      if ((SameName(function->Access, "Min") || SameName(function->Access, "Max")) && !IsNumeric(args[i]))
        arg += " COLLATE ACCESS";
      sql += (i ? ", " : "") + arg;
    }
    if (SameName(function->Access, "Format"))
      sql += std::string(count == 1 ? ", NULL" : "");
    // These tell a date from a number, which SQLite does not.
    if (SameName(function->Access, "Format") || SameName(function->Access, "IsNumeric") ||
        SameName(function->Access, "IsDate"))
      sql += args[0].Type == TFieldType::ftDateTime ? ", 1" : ", 0";
    sql += ")";
    TFieldType type = function->Type;
    switch (function->Returns) {
    case TReturn::Fixed: break;
    case TReturn::TextOfArgs: type = TextOf(args); break;
    case TReturn::FirstArg: type = args.empty() ? TFieldType::ftUnknown : args[0].Type; break;
    case TReturn::Numeric:
      type = args[0].Type == TFieldType::ftBoolean ? TFieldType::ftInteger
             : IsNumeric(args[0])              ? args[0].Type
                                               : TFieldType::ftFloat;
      break;
    }
    return {sql, type, {}, {}, 0};
  }

  // ---- SELECT ----

  struct TOutput {
    TEmitted Value;
    std::string Name;
    bool Named = false; // given by an alias
  };

  std::vector<TOutput> Outputs(const TSqlSelect &select, TScope &scope) {
    std::vector<TOutput> outputs;
    int unnamed = 0;
    for (const TSqlSelectItem &item : select.Items) {
      if (item.Expr->Type == Kind::Star) {
        bool found = item.Expr->Parts.empty();
        for (std::size_t s = 0; s < scope.Sources.size(); ++s) {
          if (!item.Expr->Parts.empty() && !SameName(scope.Sources[s].Name, item.Expr->Parts.back()))
            continue;
          found = true;
          scope.Sources[s].Output = true;
          for (const TSqlColumn &column : scope.Sources[s].Columns)
            outputs.push_back({*ColumnOf(scope, s, column.Name), column.Name, false});
        }
        if (!found)
          MissingParameter(*item.Expr);
        continue;
      }
      TOutput output{Expression(*item.Expr, scope, TContext::Value), item.Alias, !item.Alias.empty()};
      if (!output.Value.Column.empty())
        scope.Sources[output.Value.SourceIndex].Output = true;
      else
        MarkOutputSources(*item.Expr, scope);
      if (output.Name.empty())
        output.Name = output.Value.Column.empty() ? "Expr" + std::to_string(1000 + unnamed++) : output.Value.Column;
      outputs.push_back(std::move(output));
    }
    // Two output columns of one name: Access names each column "Table.Column".
    for (TOutput &output : outputs) {
      if (output.Named || output.Value.Column.empty())
        continue;
      const auto clashes = std::count_if(outputs.begin(), outputs.end(),
                                         [&](const TOutput &other) { return SameName(other.Name, output.Name); });
      if (clashes > 1)
        output.Value.Column = output.Value.Source + "." + output.Name;
    }
    for (TOutput &output : outputs)
      if (!output.Named && !output.Value.Column.empty())
        output.Name = output.Value.Column;
    return outputs;
  }

  // The sources an output expression reads (for DISTINCTROW).
  void MarkOutputSources(const TSqlExpr &expr, TScope &scope) {
    if (expr.Type == Kind::Name)
      if (std::optional<TEmitted> column = Resolve(expr, scope); column && !column->Column.empty())
        for (TScopeSource &source : scope.Sources)
          if (source.Name == column->Source)
            source.Output = true;
    for (const auto &arg : expr.Args)
      MarkOutputSources(*arg, scope);
  }

  // DISTINCTROW leaves out rows that repeat the same records of the tables
  // whose fields are output; when every source gives output it changes nothing.
  std::string DistinctRowGrouping(const TScope &scope) const {
    std::string grouping;
    bool allOutput = true;
    for (const TScopeSource &source : scope.Sources)
      allOutput = allOutput && source.Output;
    if (allOutput)
      return {};
    for (const TScopeSource &source : scope.Sources) {
      if (!source.Output)
        continue;
      if (!source.Source || !source.Source->IsTable)
        Unsupported("DISTINCTROW");
      grouping += (grouping.empty() ? "" : ", ") + QuotedIdentifier(source.Name) + ".rowid";
    }
    return grouping;
  }

  // A sort or grouping key: texts in Access's order.
  struct TKey {
    std::string Sql;
    bool Collated = false;
    bool Descending = false;
    std::string Text() const { return Text(Sql); }
    std::string Text(const std::string &sql) const {
      return sql + (Collated ? " COLLATE ACCESS" : "") + (Descending ? " DESC" : "");
    }
  };

  static TKey Key(const TEmitted &key, bool descending = false) { return {key.Sql, !IsNumeric(key), descending}; }

  static bool IsConstant(const TSqlExpr &expr) {
    return expr.Type == Kind::Number || expr.Type == Kind::Text || expr.Type == Kind::Null ||
           expr.Type == Kind::Boolean || expr.Type == Kind::Date;
  }

  // `exactAmounts`: an output column that is a plain exact amount gives its
  // ten-thousandths (TSqlColumn::TenThousandths), for a statement whose rows
  // are read or whose columns are referred to by name; a subquery used as a
  // value gives the amount itself.
  TSqlTranslation SelectStatement(const TSqlSelect &select, TScope &scope, bool exactAmounts = false) {
    const TAggregateBan statement(*this, nullptr);
    scope.Select = &select;
    std::string from;
    for (const TSqlFrom &item : select.From)
      from += (from.empty() ? "" : ", ") + From(item, scope);
    std::vector<TOutput> outputs = Outputs(select, scope);

    std::string body = " FROM " + from;
    if (select.Where) {
      const TAggregateBan ban(*this, "in der WHERE-Klausel");
      body += " WHERE " + Expression(*select.Where, scope, TContext::Condition).Sql;
    }
    std::string grouping;
    std::vector<std::string> groups; // each key's SQL, to find it again in the output
    {
      const TAggregateBan ban(*this, "in der GROUP BY-Klausel");
      for (const TSqlExprPtr &group : select.GroupBy)
        if (!IsConstant(*group)) {
          const TEmitted key = Expression(*group, scope, TContext::Value);
          groups.push_back(key.Sql);
          grouping += (grouping.empty() ? "" : ", ") + Key(key).Text();
        }
    }
    if (select.DistinctRow && !select.Distinct && grouping.empty() && !HasAggregate(select))
      grouping = DistinctRowGrouping(scope);
    if (!grouping.empty())
      body += " GROUP BY " + grouping;
    if (select.Having)
      body += " HAVING " + Expression(*select.Having, scope, TContext::Condition).Sql;

    std::vector<TKey> keys;
    for (const TSqlOrder &order : select.OrderBy)
      if (!IsConstant(*order.Expr))
        keys.push_back(Key(Expression(*order.Expr, scope, TContext::Value), order.Descending));
    if (IsGrouping(select))
      CheckGrouped(select, scope, groups);

    TSqlTranslation translation;
    std::string items;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      const TOutput &output = outputs[i];
      // DISTINCT and GROUP BY compare texts in Access's order too.
      const bool collate = select.Distinct && !IsNumeric(output.Value);
      const bool exact = exactAmounts && !output.Value.Exact.empty();
      items += (i ? ", " : "") + (exact ? output.Value.Exact : output.Value.Sql) + (collate ? " COLLATE ACCESS" : "") +
               " AS " + QuotedIdentifier(output.Name);
      translation.Columns.push_back({output.Name, output.Value.Type, exact});
    }
    const std::string distinct = select.Distinct ? "DISTINCT " : "";
    if (!select.Top) {
      translation.Sql = "SELECT " + distinct + items + body;
      for (std::size_t i = 0; i < keys.size(); ++i)
        translation.Sql += (i ? ", " : " ORDER BY ") + keys[i].Text();
      return translation;
    }
    translation.Sql = TopStatement(select, distinct + items, body, keys, translation.Columns);
    return translation;
  }

  static bool ContainsAggregate(const TSqlExpr &expr) {
    if (expr.Type == Kind::Call && IsAggregate(expr.Text))
      return true;
    return std::any_of(expr.Args.begin(), expr.Args.end(),
                       [](const TSqlExprPtr &arg) { return ContainsAggregate(*arg); });
  }

  static bool HasAggregate(const TSqlSelect &select) {
    return std::any_of(select.Items.begin(), select.Items.end(),
                       [](const TSqlSelectItem &item) { return ContainsAggregate(*item.Expr); });
  }

  // A query that groups its rows: GROUP BY, HAVING, or an aggregate anywhere
  // but in WHERE.
  static bool IsGrouping(const TSqlSelect &select) {
    return !select.GroupBy.empty() || select.Having || HasAggregate(select) ||
           std::any_of(select.OrderBy.begin(), select.OrderBy.end(),
                       [](const TSqlOrder &order) { return ContainsAggregate(*order.Expr); });
  }

  // Access refuses a grouping query that shows, tests or sorts by a column
  // outside an aggregate and not grouped by; SQLite would take the value of
  // one row of each group.
  void CheckGrouped(const TSqlSelect &select, TScope &scope, const std::vector<std::string> &groups) {
    for (const TSqlSelectItem &item : select.Items) {
      if (item.Expr->Type == Kind::Star)
        Fail("Felder, die mit '*' ausgewählt wurden, können nicht gruppiert werden.");
      CheckGrouped(*item.Expr, scope, groups);
    }
    if (select.Having)
      CheckGrouped(*select.Having, scope, groups);
    for (const TSqlOrder &order : select.OrderBy)
      CheckGrouped(*order.Expr, scope, groups);
  }

  void CheckGrouped(const TSqlExpr &expr, TScope &scope, const std::vector<std::string> &groups) {
    if (IsConstant(expr) || expr.Type == Kind::Subquery || expr.Type == Kind::Exists ||
        (expr.Type == Kind::Call && IsAggregate(expr.Text)))
      return;
    const std::string sql = Expression(expr, scope, TContext::Value).Sql;
    for (const std::string &group : groups)
      if (sql == group || "(" + sql + ")" == group)
        return;
    if (expr.Type == Kind::Name) {
      if (IsColumnOf(expr, scope))
        Fail("Sie wollten eine Abfrage ausführen, die den angegebenen Ausdruck '" + Written(expr) +
             "' nicht als Teil einer Aggregatfunktion einschließt.");
      if (const TSqlSelectItem *alias = AliasNamed(expr, scope))
        CheckGrouped(*alias->Expr, scope, groups);
      return; // a column of an enclosing statement: one value here
    }
    for (const TSqlExprPtr &arg : expr.Args)
      CheckGrouped(*arg, scope, groups);
  }

  // Whether the name is a column of this statement's own sources.
  static bool IsColumnOf(const TSqlExpr &name, const TScope &scope) {
    for (const TScopeSource &source : scope.Sources) {
      if (name.Parts.size() == 2 && !SameName(source.Name, name.Parts[0]))
        continue;
      for (const TSqlColumn &column : source.Columns)
        if (SameName(column.Name, name.Parts.back()))
          return true;
    }
    return false;
  }

  // The output column the name stands for, when it is an alias (one that
  // names itself has failed in Resolve already).
  static const TSqlSelectItem *AliasNamed(const TSqlExpr &name, const TScope &scope) {
    if (name.Parts.size() != 1 || !scope.Select)
      return nullptr;
    for (const TSqlSelectItem &item : scope.Select->Items)
      if (!item.Alias.empty() && SameName(item.Alias, name.Parts[0]))
        return &item;
    return nullptr;
  }

  // TOP n keeps the rows ranked n or better, so rows that tie with the n-th
  // come too, as in Access; TOP n PERCENT the rows ranked within n percent of
  // all rows, rounded up. The sort keys ride along as hidden columns.
  std::string TopStatement(const TSqlSelect &select, const std::string &items, const std::string &body,
                           const std::vector<TKey> &keys, const std::vector<TSqlColumn> &columns) {
    std::string inner = "SELECT " + items;
    std::string order, visible;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const std::string hidden = QuotedIdentifier("__key" + std::to_string(i));
      inner += ", " + keys[i].Sql + " AS " + hidden;
      order += (i ? ", " : "") + keys[i].Text(hidden);
    }
    inner += body;
    for (std::size_t i = 0; i < columns.size(); ++i)
      visible += (i ? ", " : "") + QuotedIdentifier(columns[i].Name);
    const std::string rank = keys.empty() ? "ROW_NUMBER() OVER ()" : "RANK() OVER (ORDER BY " + order + ")";
    double top = 0;
    std::from_chars(select.Top->data(), select.Top->data() + select.Top->size(), top);
    const std::string limit = select.TopPercent ? "(\"__rank\" - 1) * 100.0 < " + NumberLiteral(top) + " * \"__count\""
                                                : "\"__rank\" <= " + *select.Top;
    return "SELECT " + visible + " FROM (SELECT *, " + rank + " AS \"__rank\", COUNT(*) OVER () AS \"__count\" FROM (" +
           inner + ")) WHERE " + limit + (order.empty() ? "" : " ORDER BY " + order);
  }

  // Where an aggregate may not stand while a clause is translated, as Access
  // refuses it there; a statement inside the clause has its own rules.
  class TAggregateBan {
  public:
    TAggregateBan(TTranslator &translator, const char *where)
        : FTranslator(translator), FOuter(translator.FNoAggregateIn) {
      translator.FNoAggregateIn = where;
    }
    ~TAggregateBan() { FTranslator.FNoAggregateIn = FOuter; }
    TAggregateBan(const TAggregateBan &) = delete;
    TAggregateBan &operator=(const TAggregateBan &) = delete;

  private:
    TTranslator &FTranslator;
    const char *FOuter;
  };

  std::string FQueryName;
  const TSqlSourceLookup &FLookup;
  const char *FNoAggregateIn = nullptr;
};

} // namespace

TSqlTranslation TranslateAccessSelect(const TSqlSelect &select, std::string_view queryName,
                                      const TSqlSourceLookup &lookup) {
  return TTranslator(queryName, lookup).Statement(select);
}

TSqlTranslation TranslateAccessSql(std::string_view accessSql, std::string_view queryName,
                                   const TSqlSourceLookup &lookup) {
  return TranslateAccessSelect(ParseAccessSelect(accessSql, queryName), queryName, lookup);
}

std::vector<std::string> AccessFunctionNames() {
  std::vector<std::string> names(std::begin(kWrittenOut), std::end(kWrittenOut));
  for (const TFunction &function : kFunctions)
    names.emplace_back(function.Access);
  return names;
}
