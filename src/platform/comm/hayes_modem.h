// The dialogue with a Hayes modem on a serial port. Private to the platform layer.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/serial.h"

namespace platform {

// One thread at a time. Every wait but those of HangUp ends when `interrupt` is signalled.
class HayesModem {
 public:
  enum class Result {
    kOk,
    kRing,
    kConnect,
    kBusy,
    kNoAnswer,
    kNoDialTone,
    kNoCarrier,
    kError,
    kSilence
  };

  HayesModem(HANDLE port, HANDLE interrupt);
  HayesModem(const HayesModem&) = delete;
  ~HayesModem();

  // Sends a command and answers its result; a ring meanwhile is not one.
  Result Command(std::string_view command, DWORD milliseconds);
  // Reads up to the end of the next result code and no further, for the call's data follows it.
  Result NextResult(Nanoseconds deadline);

  bool HasCarrier() const;
  // Ends a call, or the attempt at one.
  void HangUp();

 private:
  bool Send(std::string_view text);
  bool Await(BOOL started, Nanoseconds deadline, DWORD purge, bool interruptible);

  HANDLE port_;
  HANDLE interrupt_;
  OVERLAPPED overlapped_;
};

}  // namespace platform
