// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/Ansi.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "util/Unicode.h"

namespace {

enum Direction { kUtf8ToAnsi, kAnsiToUtf8, kDirectionCount };

// iconv's names of the target and the source, by direction.
constexpr std::array<std::pair<const char *, const char *>, kDirectionCount> kCodes = {{
    {"WINDOWS-1252", "UTF-8"},
    {"UTF-8", "WINDOWS-1252"},
}};

// The five bytes that Windows-1252 leaves undefined; Windows maps each to the C1
// control of the same value, and so do we, so that no byte is lost on the way.
bool IsUndefinedAnsiByte(unsigned b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

// Opening a converter costs more than most conversions: converters are kept
// and lent, each to one conversion at a time, to whichever thread converts
// (the window's run converts beside the window). Not one per thread: mingw-w64
// frees a thread's own storage before its objects' destructors run.
class TConverters {
public:
  ~TConverters() {
    for (const std::vector<iconv_t> &idle : FIdle)
      for (iconv_t handle : idle)
        iconv_close(handle);
  }

  iconv_t Borrow(Direction direction) {
    {
      const std::lock_guard lock(FMutex);
      std::vector<iconv_t> &idle = FIdle[direction];
      if (!idle.empty()) {
        const iconv_t handle = idle.back();
        idle.pop_back();
        return handle;
      }
    }
    const auto [to, from] = kCodes[direction];
    const iconv_t opened = iconv_open(to, from);
    if (opened == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    return opened;
  }

  void GiveBack(Direction direction, iconv_t handle) {
    iconv(handle, nullptr, nullptr, nullptr, nullptr); // back to the initial state
    const std::lock_guard lock(FMutex);
    FIdle[direction].push_back(handle);
  }

private:
  std::mutex FMutex;
  std::array<std::vector<iconv_t>, kDirectionCount> FIdle;
};

TConverters &Converters() {
  static TConverters converters;
  return converters;
}

// A converter for the time of one conversion.
class TLentConverter {
public:
  explicit TLentConverter(Direction direction) : FDirection(direction), FHandle(Converters().Borrow(direction)) {}
  ~TLentConverter() { Converters().GiveBack(FDirection, FHandle); }
  TLentConverter(const TLentConverter &) = delete;
  TLentConverter &operator=(const TLentConverter &) = delete;
  iconv_t Handle() const { return FHandle; }

private:
  Direction FDirection;
  iconv_t FHandle;
};

struct Unconvertible {
  std::size_t inputBytes;  // how much input to pass over
  std::string replacement; // what to write for it
};

// POSIX's iconv takes its input as char **, win-iconv's as const char **;
// this hands over either.
struct IconvInput {
  char **At;
  operator char **() const { return At; }
  operator const char **() const { return const_cast<const char **>(At); }
};

// Converts with iconv; where iconv stops at input the target lacks (or that is
// malformed), `onError` says what to skip and write, and conversion goes on.
std::string Convert(Direction direction, std::string_view in,
                    Unconvertible (*onError)(const unsigned char *, std::size_t)) {
  const TLentConverter converter(direction);
  iconv_t cd = converter.Handle();
  std::string out;
  out.reserve(in.size());
  char *src = const_cast<char *>(in.data());
  std::size_t srcLeft = in.size();
  char buffer[4096];
  while (srcLeft > 0) {
    char *dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    const std::size_t rc = iconv(cd, IconvInput{&src}, &srcLeft, &dst, &dstLeft);
    const int error = errno;
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    if (rc != static_cast<std::size_t>(-1) || error == E2BIG)
      continue;
    const Unconvertible skip = onError(reinterpret_cast<const unsigned char *>(src), srcLeft);
    src += skip.inputBytes;
    srcLeft -= skip.inputBytes;
    out.append(skip.replacement);
  }
  return out;
}

Unconvertible FromUtf8Error(const unsigned char *at, std::size_t left) {
  if (left >= 2 && at[0] == 0xC2 && IsUndefinedAnsiByte(at[1]))
    return {2, std::string(1, static_cast<char>(at[1]))};
  // One "?" per character: the lead byte and the continuation bytes that follow it.
  const std::size_t expected = at[0] >= 0xF5 ? 1 : at[0] >= 0xF0 ? 4 : at[0] >= 0xE0 ? 3 : at[0] >= 0xC2 ? 2 : 1;
  std::size_t length = 1;
  while (length < expected && length < left && (at[length] & 0xC0) == 0x80)
    ++length;
  return {length, "?"};
}

Unconvertible FromAnsiToUtf8Error(const unsigned char *at, std::size_t) {
  // The C1 control U+0080 to U+009F takes two bytes in UTF-8.
  return {1, IsUndefinedAnsiByte(*at) ? std::string{'\xC2', static_cast<char>(*at)} : std::string("?")};
}

// How many bytes at the start of the text are ASCII, eight at a time: every
// song passes through here whole, and most of its bytes are ASCII.
std::size_t AsciiRunLength(std::string_view text) {
  std::size_t length = 0;
  for (std::uint64_t word; length + sizeof word <= text.size(); length += sizeof word) {
    std::memcpy(&word, text.data() + length, sizeof word);
    if (word & 0x8080808080808080u)
      break;
  }
  while (length < text.size() && static_cast<unsigned char>(text[length]) < 0x80)
    ++length;
  return length;
}

// The byte standing for a character in Windows-1252, if one does. 0xA0-0xFF
// are the characters of those numbers; what 0x80-0x9F stand for, iconv tells.
std::optional<char> AnsiByteOf(char32_t c) {
  static const std::array<char32_t, 0x20> kHighBytes = [] {
    std::array<char32_t, 0x20> characters{};
    for (unsigned b = 0x80; b < 0xA0; ++b)
      characters[b - 0x80] = DecodeUtf8(AnsiToUtf8(AnsiString(std::string(1, static_cast<char>(b))))).at(0);
    return characters;
  }();
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
    return static_cast<char>(c);
  const auto found = std::find(kHighBytes.begin(), kHighBytes.end(), c);
  if (found == kHighBytes.end())
    return std::nullopt;
  return static_cast<char>(0x80 + (found - kHighBytes.begin()));
}

} // namespace

// Most song text is plain ASCII, which is the same in both encodings: it is
// copied as it is, without iconv.
bool IsAscii(std::string_view text) { return AsciiRunLength(text) == text.size(); }

AnsiString Utf8ToAnsi(std::string_view utf8) {
  if (IsAscii(utf8))
    return AnsiString(std::string(utf8));
  return AnsiString(Convert(kUtf8ToAnsi, utf8, FromUtf8Error));
}

std::optional<AnsiString> Utf8ToAnsiExact(std::string_view utf8) {
  std::string ansi;
  ansi.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t ascii = AsciiRunLength(utf8.substr(at));
    ansi.append(utf8.substr(at, ascii));
    at += ascii;
    if (at == utf8.size())
      break;
    const std::optional<char> byte = AnsiByteOf(NextCharacter(utf8, at));
    if (!byte)
      return std::nullopt;
    ansi.push_back(*byte);
  }
  return AnsiString(std::move(ansi));
}

Utf8String AnsiToUtf8(const AnsiString &ansi) {
  if (IsAscii(ansi.Bytes()))
    return ansi.Bytes();
  return Convert(kAnsiToUtf8, ansi.Bytes(), FromAnsiToUtf8Error);
}

char AnsiUpperChar(char c) {
  const auto b = static_cast<unsigned char>(c);
  if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
    return static_cast<char>(b - 0x20);
  switch (b) {
  case 0x9A: return static_cast<char>(0x8A); // š
  case 0x9C: return static_cast<char>(0x8C); // œ
  case 0x9E: return static_cast<char>(0x8E); // ž
  case 0xFF: return static_cast<char>(0x9F); // ÿ
  default: return c;
  }
}

AnsiString AnsiUpperCase(const AnsiString &s) {
  std::string upper = s.Bytes();
  for (char &c : upper)
    c = AnsiUpperChar(c);
  return AnsiString(std::move(upper));
}
