// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TADOTable: one table or view of a connection, read row by row. Its errors
// name the table ("Tabelle 'Lieder': Spalte 'Titel' nicht gefunden."), or
// the component ("ADOTable1: ...") while no table is named.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ado/CellSnapshot.h"
#include "ado/DB.h"
#include "util/Ansi.h"
#include "util/Unicode.h"

class TADOConnection;
class TIsolatedRows;

// ctStatic reads every row when the table opens and keeps them (the grid shows
// them); ctOpenForwardOnly reads one row at a time, in memory that does not
// grow with the table.
enum class TCursorType { ctOpenForwardOnly, ctStatic };

class TField {
public:
  TField(Utf8String fieldName, int index, TFieldType dataType)
      : FFieldName(std::move(fieldName)), FIndex(index), FDataType(dataType) {}

  const Utf8String &FieldName() const { return FFieldName; }
  int Index() const { return FIndex; } // position in the table, from 0
  TFieldType DataType() const { return FDataType; }
  bool IsMemo() const { return FDataType == TFieldType::ftMemo; } // long 8-bit text

private:
  Utf8String FFieldName;
  int FIndex;
  TFieldType FDataType;
};

class TADOTable {
public:
  explicit TADOTable(std::string name = "ADOTable1");
  ~TADOTable();
  TADOTable(const TADOTable &) = delete;
  TADOTable &operator=(const TADOTable &) = delete;

  const std::string &Name() const { return FName; }

  void SetConnection(TADOConnection *connection) { FConnection = connection; }
  // Table name and cursor type can change only while the table is closed.
  void SetTableName(std::string_view tableName);
  const Utf8String &TableName() const { return FTableName; } // for tests: a name set stays while open
  void SetCursorType(TCursorType cursorType);
  TCursorType CursorType() const { return FCursorType; }
  // ctStatic keeps at most this many bytes of each value, for a grid that shows
  // no more; AsString then refuses a value that was cut. Whole values unless set.
  void SetCellLimit(std::size_t bytes);

  // Opens the table and stands on its first row; nothing when already open.
  // On failure the table stays closed, except that a static cursor whose rows
  // could not all be read keeps those read (see Incomplete).
  void Open();
  // Nothing when already closed. A closed table has no fields.
  void Close();
  bool Active() const { return FActive; }

  const std::vector<TField> &Fields() const { return FFields; }
  // The field of that name, letter case ignored; nullptr when there is none.
  const TField *FindField(std::string_view fieldName) const;
  // As FindField, but raises "Tabelle '<table>': Spalte '<name>' nicht gefunden.".
  const TField &FieldByName(std::string_view fieldName) const;

  // Row moves; on a closed table they raise "...: Operation bei geschlossener
  // Datenmenge nicht ausführbar.". Eof is set once the last row is passed, at
  // once for an empty table. Where a static cursor's rows are incomplete, the
  // move past its last row (First, when it has none) raises Incomplete's error.
  void First();
  void Next();
  bool Eof() const;

  // The number of rows; -1 when not known before reading (a view read forward-only).
  int RecordCount() const;

  // Why a static cursor holds fewer rows than the table (the error that ended
  // its reading, naming the table and the file); empty when it holds them all.
  const std::string &Incomplete() const { return FIncomplete; }

  // The value of a field of the current row as UTF-8 text (util/FieldType.h), valid until
  // the cursor moves or closes: a run reads each value once, so it is not copied.
  std::string_view AsString(int fieldIndex) const;
  // Whether that value is NULL (AsString gives the empty text for it).
  bool IsNull(int fieldIndex) const;

  // A static cursor's value at any row, for the grid (cut to the cell limit);
  // valid while the table is open.
  std::string_view Cell(int record, int fieldIndex) const;

private:
  void CheckActive() const;
  void CheckInactive() const;
  void CheckField(int fieldIndex) const;
  [[noreturn]] void Fail(const std::string &message) const;
  void CheckRecord() const;
  std::unique_ptr<TIsolatedRows> OpenRows();

  std::string FName;
  TADOConnection *FConnection = nullptr;
  Utf8String FTableName;
  TCursorType FCursorType = TCursorType::ctStatic;
  bool FActive = false;
  std::vector<TField> FFields;

  // ctStatic: every row's values.
  std::size_t FCellLimit = TCellSnapshot::kWholeValues;
  TCellSnapshot FSnapshot;
  int FRecordCount = 0;
  int FRecord = 0;
  std::string FIncomplete;

  // ctOpenForwardOnly: the reader, whether it stands on a row, and whether it
  // has moved past the first (First then starts it again).
  std::unique_ptr<TIsolatedRows> FRows;
  mutable std::vector<std::string> FTexts; // each column's text where it is made, not the value's own
  bool FOnRow = false;
  bool FMoved = false;
};
