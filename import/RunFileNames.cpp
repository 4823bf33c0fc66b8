// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/RunFileNames.h"

#include <algorithm>
#include <array>
#include <functional>

#include "song/CreateSngUnit.h"

namespace {

constexpr std::size_t kBlockSize = 1 << 16;
constexpr std::uint32_t kFree = 0;

Utf8String Suffix(int number) { return " (" + std::to_string(number) + ")"; }

// The name as the file system gets it (cut to its length limit), folded.
Utf8String Key(std::string_view fileTitle, std::string_view suffix) {
  return SimpleCaseFold(SongFileStem(fileTitle, suffix));
}

// Windows opens the device, not a file, for these names, whatever the
// extension; it ignores blanks at the end of a name, too.
bool IsDeviceName(std::string_view folded) {
  static constexpr std::array<std::string_view, 4> kDevices = {"con", "prn", "aux", "nul"};
  folded = folded.substr(0, folded.find_last_not_of(' ') + 1);
  if (std::find(kDevices.begin(), kDevices.end(), folded) != kDevices.end())
    return true;
  return folded.size() == 4 && (folded.substr(0, 3) == "com" || folded.substr(0, 3) == "lpt") && folded[3] >= '1' &&
         folded[3] <= '9';
}

} // namespace

Utf8String TRunFileNames::Claim(std::string_view fileTitle) {
  Utf8String plain = Key(fileTitle, {});
  if (!IsDeviceName(plain) && Take(plain))
    return {};
  // Names only ever join the set, so the smallest free number never falls
  // below the one found last time for this name.
  int &number = FNextNumber.try_emplace(std::move(plain), 2).first->second;
  while (!Take(Key(fileTitle, Suffix(number))))
    ++number;
  return Suffix(number);
}

std::string_view TRunFileNames::NameAt(std::uint32_t slot) const {
  const std::uint32_t place = slot - 1;
  const std::string &block = FBlocks[place / kBlockSize];
  const std::size_t start = place % kBlockSize;
  const std::size_t size = static_cast<unsigned char>(block[start]) << 8 | static_cast<unsigned char>(block[start + 1]);
  return std::string_view(block).substr(start + 2, size);
}

bool TRunFileNames::Take(std::string_view name) {
  if ((FCount + 1) * 4 > FSlots.size() * 3)
    Grow();
  const std::size_t mask = FSlots.size() - 1;
  std::size_t index = std::hash<std::string_view>{}(name) & mask;
  for (; FSlots[index] != kFree; index = (index + 1) & mask)
    if (NameAt(FSlots[index]) == name)
      return false;

  if (FBlocks.empty() || FBlocks.back().size() + 2 + name.size() > kBlockSize) {
    FBlocks.emplace_back();
    FBlocks.back().reserve(kBlockSize);
  }
  std::string &block = FBlocks.back();
  FSlots[index] = static_cast<std::uint32_t>((FBlocks.size() - 1) * kBlockSize + block.size() + 1);
  block.push_back(static_cast<char>(name.size() >> 8));
  block.push_back(static_cast<char>(name.size() & 0xFF));
  block.append(name);
  ++FCount;
  return true;
}

void TRunFileNames::Grow() {
  std::vector<std::uint32_t> slots(FSlots.empty() ? 64 : 2 * FSlots.size(), kFree);
  const std::size_t mask = slots.size() - 1;
  for (const std::uint32_t slot : FSlots)
    if (slot != kFree) {
      std::size_t index = std::hash<std::string_view>{}(NameAt(slot)) & mask;
      while (slots[index] != kFree)
        index = (index + 1) & mask;
      slots[index] = slot;
    }
  FSlots = std::move(slots);
}
