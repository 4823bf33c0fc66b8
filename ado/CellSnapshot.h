// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows a static cursor keeps: every value of every row, each cut to a
// limit if one is set. The text lies in blocks of 1 MiB filled one after the
// other, so that memory grows with the rows and never by doubling (a doubled
// buffer holds up to three times the text while it moves); each value carries
// its length in a byte or two before it. Values are UTF-8: a cut never splits
// a character.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

class TCellSnapshot {
public:
  static constexpr std::size_t kWholeValues = std::numeric_limits<std::size_t>::max();

  TCellSnapshot() = default;
  TCellSnapshot(std::size_t columns, std::size_t keptBytes, std::size_t expectedRows);

  // Adds a row: `valueOf(column)` gives each of its `Columns()` values as
  // something that converts to std::string_view, `isNull(column)` whether it is NULL.
  template <typename ValueOf, typename IsNull> void AddRow(const ValueOf &valueOf, const IsNull &isNull) {
    std::size_t size = 0;
    for (std::size_t column = 0; column < FColumns; ++column)
      size += StoredSize(valueOf(column));
    char *at = RowSpace(size);
    for (std::size_t column = 0; column < FColumns; ++column)
      at = Store(at, valueOf(column), isNull(column));
  }

  int RowCount() const { return static_cast<int>(FRowStarts.size()); }
  std::size_t Columns() const { return FColumns; }
  // A value as kept: the whole value, or its first `keptBytes` bytes (fewer
  // where the limit falls inside a character).
  std::string_view Cell(int row, std::size_t column) const { return Find(row, column).Text; }
  // Whether the value was longer than what is kept.
  bool IsCut(int row, std::size_t column) const { return Find(row, column).Cut; }
  bool IsNull(int row, std::size_t column) const { return Find(row, column).Null; }

private:
  struct TKept {
    std::string_view Text;
    bool Cut;
    bool Null;
  };
  std::size_t KeptSize(std::string_view value) const;
  std::size_t StoredSize(std::string_view value) const;
  char *RowSpace(std::size_t size);
  char *Store(char *at, std::string_view value, bool null) const;
  TKept Find(int row, std::size_t column) const;

  std::size_t FColumns = 0;
  std::size_t FKeptBytes = kWholeValues;
  std::vector<std::unique_ptr<char[]>> FBlocks;
  std::size_t FBlockSize = 0; // of the last block
  std::size_t FBlockUsed = 0; // of the last block
  // Where each row starts: its block in the high bits, the place in it in the low.
  std::vector<std::uint64_t> FRowStarts;
};
