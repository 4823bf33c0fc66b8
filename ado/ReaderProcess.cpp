// SPDX-License-Identifier: GPL-3.0-or-later
#include "ado/ReaderProcess.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <new>
#include <system_error>
#include <unistd.h>

#include "ado/DB.h"
#include "ado/ReaderSystem.h"
#include "ado/ReadingTexts.h"
#include "util/ErrorText.h"
#include "util/ProgramArguments.h"
#include "util/Utf8Path.h"
#include "util/WriteAll.h"

namespace {

// A frame on the pipe: a kind byte, the payload's size, the payload; the
// payload is the message's strings, each after its size. Sizes are 32 bits,
// little-endian.
constexpr char kMessage = 'M';
constexpr char kError = 'E';
constexpr std::size_t kFrameHead = 5;
constexpr std::size_t kBlock = 64 * 1024;

// How a reader that sent no error ends when it cannot go on. Not 3: that is
// how abort() ends a program on Windows.
constexpr int kParentGone = 1;
constexpr int kFailed = 2;
constexpr int kOutOfMemory = 4;       // within its allowance: the file's doing
constexpr int kOutOfSystemMemory = 5; // under a lower limit of the system's

// The reader's end of the pipe, under this number in the reader.
constexpr int kReaderDescriptor = 3;

// The longest a reader waits between looks at its processor time.
constexpr std::chrono::milliseconds kLookInterval{1000};

void PutSize(std::string &out, std::size_t size) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<char>((size >> shift) & 0xFF));
}

std::size_t GetSize(const char *in) {
  std::size_t size = 0;
  for (int i = 0; i < 4; ++i)
    size |= static_cast<std::size_t>(static_cast<unsigned char>(in[i])) << (8 * i);
  return size;
}

// Decodes into `message`, reusing its strings: rows of one table come one
// after another with the same number of values.
void Decode(std::string_view payload, TReaderMessage &message) {
  std::size_t count = 0;
  while (payload.size() >= 4) {
    const std::size_t size = GetSize(payload.data());
    const std::string_view part = payload.substr(4, size);
    if (count < message.size())
      message[count].assign(part);
    else
      message.emplace_back(part);
    ++count;
    payload.remove_prefix(std::min(payload.size(), 4 + size));
  }
  message.resize(count);
}

template <typename Number> std::optional<Number> NumberIn(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

std::string Duration(std::chrono::milliseconds duration) {
  const long long ms = duration.count();
  if (ms % 60000 == 0)
    return std::to_string(ms / 60000) + (ms == 60000 ? " Minute" : " Minuten");
  if (ms % 1000 == 0)
    return std::to_string(ms / 1000) + (ms == 1000 ? " Sekunde" : " Sekunden");
  return std::to_string(ms) + " ms";
}

} // namespace

std::filesystem::path ReaderProgram() {
  const std::filesystem::path self = RunningProgram();
  return self.parent_path() / ("tabulift-reader" + self.extension().string()); // ".exe" on Windows
}

void TReaderChannel::Put(char kind, const TReaderMessage &message) {
  std::size_t size = 0;
  for (const std::string &part : message)
    size += 4 + part.size();
  FBuffer.push_back(kind);
  PutSize(FBuffer, size);
  for (const std::string &part : message) {
    PutSize(FBuffer, part.size());
    FBuffer += part;
  }
  if (FBuffer.size() >= kBlock)
    Flush();
}

void TReaderChannel::Send(const TReaderMessage &message) { Put(kMessage, message); }

void TReaderChannel::Fail(const std::string &error) {
  Put(kError, {error});
  Flush();
}

void TReaderChannel::Flush() {
  if (!WriteAll(FDescriptor, FBuffer))
    _exit(kParentGone);
  FBuffer.clear();
}

// Arguments: the memory allowance in bytes, the caller's process id, then the job's.
int RunReader(int argc, char **argv, const TReaderJob &job) {
  UseUsersLanguageForErrorTexts(); // its errors reach the user as they stand
  const std::vector<std::string> all = ProgramArguments(argc, argv);
  const std::vector<std::string> arguments(all.begin() + std::min<std::size_t>(all.size(), 3), all.end());
  const std::optional<std::size_t> allowance = all.size() >= 3 ? NumberIn<std::size_t>(all[1]) : std::nullopt;
  const std::optional<long long> parent = all.size() >= 3 ? NumberIn<long long>(all[2]) : std::nullopt;
  if (!allowance || !parent)
    return kFailed;
  const TConfinement confinement = ConfineReader(*allowance, *parent);
  if (confinement == TConfinement::CallerGone)
    return kParentGone;
  TReaderChannel channel(kReaderDescriptor);
  try {
    job(channel, arguments);
  } catch (const EDatabaseError &error) {
    channel.Fail(error.what());
  } catch (const std::bad_alloc &) {
    return confinement == TConfinement::SystemMemory ? kOutOfSystemMemory : kOutOfMemory;
  } catch (const std::exception &) {
    return kFailed;
  }
  channel.Flush();
  return 0;
}

TReaderProcess::TReaderProcess(std::string subject, const std::vector<std::string> &job, const TReaderLimits &limits,
                               const std::filesystem::path &program)
    : FSubject(std::move(subject)), FLimits(limits) {
  try {
    FPipe = std::make_unique<TReaderPipe>();
  } catch (const std::system_error &error) {
    throw EDatabaseError(CannotRead(FSubject, ErrorText(error)));
  }
  std::vector<std::string> arguments{Utf8Of(program), std::to_string(limits.Memory), std::to_string(getpid())};
  arguments.insert(arguments.end(), job.begin(), job.end());
  TChildSetup streams; // libmdb and glib write warnings to stdout and stderr: nowhere
  streams.Passed = {{FPipe->ReaderEnd(), kReaderDescriptor}};
  try {
    FChild.emplace(arguments, streams);
  } catch (const std::system_error &error) {
    FPipe.reset();
    throw EDatabaseError(CannotRead(FSubject, "das Leseprogramm " + Quoted(Utf8Of(program)) + " startet nicht (" +
                                                  ErrorText(error) + ")"));
  }
  FPipe->CloseReaderEnd();
  FTimeOfProgress = std::chrono::steady_clock::now();
}

TReaderProcess::~TReaderProcess() { Stop(); }

void TReaderProcess::Stop() {
  FChild.reset(); // kills and reaps a reader that still runs
  FPipe.reset();
}

void TReaderProcess::Stopped(const TEnding &ending) {
  Stop();
  FEnded = true;
  FError = CannotRead(FSubject, ending.Why) + std::string(ending.FileSuspected ? kProbablyDamaged : "");
  throw EDatabaseError(FError);
}

// How the reader ended, once it has closed the pipe: no reason for a clean end.
TReaderProcess::TEnding TReaderProcess::Ending() {
  const int status = FChild->Wait();
  if (!EndedNormally(status))
    return {"das Leseprogramm ist abgestürzt (" + CrashOf(status) + ")"};
  if (ExitCodeOf(status) == kOutOfMemory)
    return {"dem Leseprogramm ging der Speicher aus"};
  if (ExitCodeOf(status) == kOutOfSystemMemory) // a shortage of the system's is not the file's fault
    return {"der Arbeitsspeicher reicht nicht aus: das System gibt dem Leseprogramm weniger, als Tabulift ihm "
            "zugesteht",
            false};
  if (ExitCodeOf(status) != 0)
    return {"das Leseprogramm ist gescheitert (Exit-Status " + std::to_string(ExitCodeOf(status)) + ")"};
  return {};
}

// Reads what the reader has sent; false at the end of the pipe. The frame
// begun and not yet taken moves to the front; the buffer grows only for a
// frame larger than what it holds. Stops a reader that hangs
// (TReaderLimits); a reader waiting for a slow disk uses no processor time
// and is left to wait.
bool TReaderProcess::Fill() {
  if (FBegin > 0) {
    std::memmove(FBuffer.data(), FBuffer.data() + FBegin, FEnd - FBegin);
    FEnd -= FBegin;
    FBegin = 0;
  }
  if (FBuffer.size() < FEnd + kBlock)
    FBuffer.resize(FEnd + kBlock);
  const auto look = std::min({kLookInterval, FLimits.Cpu, FLimits.Wait});
  std::optional<std::size_t> got;
  while (!(got = FPipe->Read(FBuffer.data() + FEnd, kBlock, look))) {
    if (FChild->CpuTime() - FCpuAtProgress >= FLimits.Cpu)
      Stopped({"das Leseprogramm hat " + Duration(FLimits.Cpu) + " Rechenzeit verbraucht, ohne voranzukommen"});
    if (std::chrono::steady_clock::now() - FTimeOfProgress >= FLimits.Wait)
      Stopped({"das Leseprogramm hat " + Duration(FLimits.Wait) + " lang nichts geliefert"});
  }
  if (*got > 0) {
    FEnd += *got;
    FCpuAtProgress = FChild->CpuTime();
    FTimeOfProgress = std::chrono::steady_clock::now();
  }
  return *got > 0;
}

// The next whole frame's payload, inside the buffer until the next Fill.
std::optional<std::string_view> TReaderProcess::TakeFrame(char &kind) {
  const std::size_t available = FEnd - FBegin;
  if (available < kFrameHead)
    return std::nullopt;
  const std::size_t size = GetSize(FBuffer.data() + FBegin + 1);
  if (available < kFrameHead + size)
    return std::nullopt;
  kind = FBuffer[FBegin];
  const std::string_view payload(FBuffer.data() + FBegin + kFrameHead, size);
  FBegin += kFrameHead + size;
  return payload;
}

std::optional<TReaderMessage> TReaderProcess::Receive() {
  TReaderMessage message;
  if (!Receive(message))
    return std::nullopt;
  return message;
}

bool TReaderProcess::Receive(TReaderMessage &message) {
  if (!FError.empty())
    throw EDatabaseError(FError);
  if (FEnded)
    return false;
  for (;;) {
    char kind = 0;
    if (const std::optional<std::string_view> payload = TakeFrame(kind)) {
      if (kind == kMessage) {
        Decode(*payload, message);
        return true;
      }
      TReaderMessage error;
      Decode(*payload, error);
      Stop();
      FEnded = true;
      FError = error.empty() ? CannotRead(FSubject) : error.front();
      throw EDatabaseError(FError);
    }
    if (!Fill()) {
      const bool cut = FBegin < FEnd; // a frame begun and never finished
      const TEnding ending = Ending();
      if (!ending.Why.empty())
        Stopped(ending);
      if (cut)
        Stopped({"das Leseprogramm endete mitten in einer Nachricht"});
      Stop();
      FEnded = true;
      return false;
    }
  }
}
