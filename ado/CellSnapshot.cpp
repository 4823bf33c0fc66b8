// SPDX-License-Identifier: GPL-3.0-or-later
#include "ado/CellSnapshot.h"

#include <algorithm>
#include <cstring>

#include "util/Unicode.h"

namespace {

constexpr std::size_t kBlockSize = 1 << 20;
constexpr int kPlaceBits = 40; // a block (a row of huge values gets one of its own) holds under 1 TiB
constexpr std::uint64_t kPlaceMask = (std::uint64_t{1} << kPlaceBits) - 1;
// The snapshot reserves for no more rows than this, whatever a damaged file
// claims; past it the row index grows as it is read.
constexpr std::size_t kMostRowsReserved = 1 << 22;

// A value's header: its length times four, plus two when it is NULL, plus one
// when it was cut, in 7-bit groups (LEB128): a byte for values under 32
// bytes, two under 4 KiB.
std::size_t HeaderSize(std::uint64_t header) {
  std::size_t size = 1;
  for (; header >= 0x80; header >>= 7)
    ++size;
  return size;
}

} // namespace

TCellSnapshot::TCellSnapshot(std::size_t columns, std::size_t keptBytes, std::size_t expectedRows)
    : FColumns(columns), FKeptBytes(keptBytes) {
  FRowStarts.reserve(std::min(expectedRows, kMostRowsReserved));
}

std::size_t TCellSnapshot::KeptSize(std::string_view value) const { return Utf8Prefix(value, FKeptBytes).size(); }

std::size_t TCellSnapshot::StoredSize(std::string_view value) const {
  const std::size_t kept = KeptSize(value);
  return HeaderSize(std::uint64_t{kept} << 2) + kept;
}

char *TCellSnapshot::RowSpace(std::size_t size) {
  if (FBlocks.empty() || FBlockSize - FBlockUsed < size) {
    FBlockSize = std::max(kBlockSize, size);
    FBlocks.push_back(std::make_unique_for_overwrite<char[]>(FBlockSize));
    FBlockUsed = 0;
  }
  FRowStarts.push_back(static_cast<std::uint64_t>(FBlocks.size() - 1) << kPlaceBits | FBlockUsed);
  char *at = FBlocks.back().get() + FBlockUsed;
  FBlockUsed += size;
  return at;
}

char *TCellSnapshot::Store(char *at, std::string_view value, bool null) const {
  const std::size_t kept = KeptSize(value);
  std::uint64_t header = std::uint64_t{kept} << 2 | (null ? 2 : 0) | (kept < value.size() ? 1 : 0);
  for (; header >= 0x80; header >>= 7)
    *at++ = static_cast<char>(0x80 | (header & 0x7F));
  *at++ = static_cast<char>(header);
  std::memcpy(at, value.data(), kept);
  return at + kept;
}

TCellSnapshot::TKept TCellSnapshot::Find(int row, std::size_t column) const {
  const std::uint64_t start = FRowStarts[static_cast<std::size_t>(row)];
  const char *at = FBlocks[start >> kPlaceBits].get() + (start & kPlaceMask);
  for (std::size_t skipped = 0;; ++skipped) {
    std::uint64_t header = 0;
    for (int shift = 0;; shift += 7) {
      const auto byte = static_cast<unsigned char>(*at++);
      header |= std::uint64_t{byte & 0x7Fu} << shift;
      if (byte < 0x80)
        break;
    }
    const std::size_t size = header >> 2;
    if (skipped == column)
      return {std::string_view(at, size), (header & 1) != 0, (header & 2) != 0};
    at += size;
  }
}
