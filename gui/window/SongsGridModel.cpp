// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/window/SongsGridModel.h"

#include "gui/window/ErrorReport.h"
#include "ado/ADOTable.h"

namespace {

// A cell shows one line; a memo of many thousand characters would only slow
// painting down, so it is cut to what a cell can show.
QString CellText(std::string_view value) {
  Utf8String line(Utf8Prefix(value, SongsGridModel::ShownBytes));
  for (char &c : line)
    if (c == '\r' || c == '\n' || c == '\t')
      c = ' ';
  return QString::fromUtf8(line);
}

bool IsNumber(TFieldType type) {
  return type == TFieldType::ftInteger || type == TFieldType::ftFloat || type == TFieldType::ftCurrency ||
         type == TFieldType::ftBCD;
}

} // namespace

SongsGridModel::SongsGridModel(const TADOTable &table, QObject *parent)
    : QAbstractTableModel(parent), FTable(table) {}

void SongsGridModel::Reload() {
  beginResetModel();
  const bool shown = FTable.Active() && FTable.CursorType() == TCursorType::ctStatic;
  FColumns = shown ? static_cast<int>(FTable.Fields().size()) : 0;
  FRows = shown ? FTable.RecordCount() : 0;
  endResetModel();
}

int SongsGridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : FRows; }

int SongsGridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : FColumns; }

// Asked while the grid paints: a cell that cannot be read shows empty, and
// its error is reported rather than thrown into the painting.
QVariant SongsGridModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != SortRole && role != ValueRole))
    return {};
  try {
    return CellData(index, role);
  } catch (const std::exception &error) {
    ReportError(QString::fromUtf8(error.what()));
    return {};
  }
}

QVariant SongsGridModel::CellData(const QModelIndex &index, int role) const {
  const std::string_view value = FTable.Cell(index.row(), index.column());
  if (role == Qt::DisplayRole)
    return CellText(value);
  if (role == ValueRole || !IsNumber(FTable.Fields()[index.column()].DataType()))
    return QString::fromUtf8(value);
  return value.empty() ? QVariant() : QVariant(QString::fromUtf8(value).toDouble());
}

QVariant SongsGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= FColumns ||
      section >= static_cast<int>(FTable.Fields().size())) // a table closed before the grid was told
    return QAbstractTableModel::headerData(section, orientation, role);
  return QString::fromUtf8(FTable.Fields()[section].FieldName());
}
