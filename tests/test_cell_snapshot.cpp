// SPDX-License-Identifier: GPL-3.0-or-later
#include "ado/CellSnapshot.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Row = std::vector<std::string>;

// An empty value in the last column stands for NULL.
void Add(TCellSnapshot &snapshot, const Row &row) {
  snapshot.AddRow([&row](std::size_t column) -> const std::string & { return row[column]; },
                  [&row](std::size_t column) { return column == row.size() - 1 && row[column].empty(); });
}

} // namespace

// Lengths around where the stored length takes a second and a third byte, and
// around the limit.
TEST(CellSnapshot, KeepsEachValueOrItsStartUpToTheLimit) {
  const std::vector<std::size_t> sizes = {0, 1, 63, 64, 299, 300, 301, 8191, 8192, 100000};
  for (const std::size_t limit : {std::size_t{300}, TCellSnapshot::kWholeValues}) {
    TCellSnapshot snapshot(3, limit, 2);
    std::vector<Row> rows;
    for (const std::size_t size : sizes) {
      rows.push_back({std::string(size, static_cast<char>('a' + size % 26)), "x", std::string(size, '\xFC')});
      Add(snapshot, rows.back());
    }
    ASSERT_EQ(snapshot.RowCount(), static_cast<int>(sizes.size()));
    for (std::size_t row = 0; row < rows.size(); ++row)
      for (std::size_t column = 0; column < 3; ++column) {
        const std::string &value = rows[row][column];
        EXPECT_EQ(snapshot.Cell(static_cast<int>(row), column), value.substr(0, limit)) << row << "/" << column;
        EXPECT_EQ(snapshot.IsCut(static_cast<int>(row), column), value.size() > limit) << row << "/" << column;
        EXPECT_EQ(snapshot.IsNull(static_cast<int>(row), column), column == 2 && value.empty()) << row << "/" << column;
      }
  }
}

// Values are UTF-8: a limit inside a character keeps the characters before it.
TEST(CellSnapshot, ACutNeverSplitsACharacter) {
  std::string cyrillic = "a", emoji = "a";
  for (int i = 0; i < 150; ++i)
    cyrillic += "ж";
  for (int i = 0; i < 75; ++i)
    emoji += "😀";
  TCellSnapshot snapshot(2, 300, 1);
  Add(snapshot, {cyrillic, emoji});
  EXPECT_EQ(snapshot.Cell(0, 0), cyrillic.substr(0, 299));
  EXPECT_EQ(snapshot.Cell(0, 1), emoji.substr(0, 297));
  EXPECT_TRUE(snapshot.IsCut(0, 0));
  EXPECT_TRUE(snapshot.IsCut(0, 1));
}

// Rows fill block after block; a row larger than a block gets one of its own,
// and the rows after it go on as before.
TEST(CellSnapshot, RowsAcrossBlocksAndARowLargerThanABlock) {
  TCellSnapshot snapshot(2, TCellSnapshot::kWholeValues, 0);
  const std::string huge(3 << 20, 'h');
  const int rows = 20000;
  for (int row = 0; row < rows; ++row) {
    const std::string number = std::to_string(row);
    const Row values = {number, row == 7000 ? huge : std::string(100, static_cast<char>('a' + row % 26))};
    Add(snapshot, values);
  }
  ASSERT_EQ(snapshot.RowCount(), rows);
  for (int row = 0; row < rows; ++row) {
    ASSERT_EQ(snapshot.Cell(row, 0), std::to_string(row));
    ASSERT_EQ(snapshot.Cell(row, 1), row == 7000 ? huge : std::string(100, static_cast<char>('a' + row % 26)));
  }
}
