// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tables and saved queries held in memory, for running the SQL engine without
// an Access file; and the rows a query gives as lines of text.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "accesssql/SqlEngine.h"

struct TFakeTable {
  std::vector<TSqlColumn> Columns;
  std::vector<std::vector<TSqlValue>> Rows;
};

class TFakeCatalog : public TSqlCatalog {
public:
  std::map<std::string, TFakeTable> Tables;
  std::map<std::string, std::string> Queries; // name -> Access SQL

  std::string QuerySql(std::string_view name) override {
    for (const auto &[queryName, sql] : Queries)
      if (Same(queryName, name))
        return sql;
    return {};
  }

  std::unique_ptr<TSqlTableReader> OpenTable(std::string_view name) override {
    for (const auto &[tableName, table] : Tables)
      if (Same(tableName, name))
        return std::make_unique<TReader>(table);
    return nullptr;
  }

private:
  static bool Same(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
      return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
        return false;
    return true;
  }

  class TReader : public TSqlTableReader {
  public:
    explicit TReader(const TFakeTable &table) : FTable(table) {}
    const std::vector<TSqlColumn> &Columns() const override { return FTable.Columns; }
    bool Next() override { return ++FRow < static_cast<int>(FTable.Rows.size()); }
    TSqlValue Value(int column) const override { return FTable.Rows[FRow][column]; }

  private:
    const TFakeTable &FTable;
    int FRow = -1;
  };
};

inline std::string ValueText(const TSqlValue &value) {
  if (const auto *integer = std::get_if<long long>(&value))
    return std::to_string(*integer);
  if (const auto *real = std::get_if<double>(&value)) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", *real);
    return text;
  }
  if (const auto *text = std::get_if<std::string>(&value))
    return *text;
  return "\\N";
}

// The column names, then each row: values separated by "|", NULL as \N.
inline std::vector<std::string> QueryLines(TSqlCatalog &catalog, const std::string &queryName) {
  TSqlQuery query(catalog, queryName);
  std::vector<std::string> lines(1);
  for (const TSqlColumn &column : query.Columns())
    lines[0] += (lines[0].empty() ? "" : "|") + column.Name;
  while (query.Next()) {
    std::string line;
    for (std::size_t i = 0; i < query.Columns().size(); ++i)
      line += (i ? "|" : "") + ValueText(query.Value(static_cast<int>(i)));
    lines.push_back(line);
  }
  return lines;
}
