#include "platform/comm/hayes_modem.h"

#include <algorithm>
#include <utility>

#include "platform/sync.h"

namespace platform {
namespace {

using Result = HayesModem::Result;

constexpr std::pair<std::string_view, Result> kResults[] = {{"OK", Result::kOk},
                                                            {"RING", Result::kRing},
                                                            {"CONNECT", Result::kConnect},
                                                            {"BUSY", Result::kBusy},
                                                            {"NO ANSWER", Result::kNoAnswer},
                                                            {"NO DIAL", Result::kNoDialTone},
                                                            {"NO CARRIER", Result::kNoCarrier},
                                                            {"ERROR", Result::kError}};

constexpr size_t kLongestLine = 80;
constexpr DWORD kSendMs = 5000;
constexpr DWORD kDrainMs = 200;         // for the caller's last bytes, and for DTR to be noticed
constexpr DWORD kEscapeGuardMs = 1100;  // the silence that must surround "+++"

}  // namespace

HayesModem::HayesModem(HANDLE port, HANDLE interrupt)
    : port_(port),
      interrupt_(interrupt),
      overlapped_{CreateEventA(nullptr, TRUE, FALSE, nullptr)} {}

HayesModem::~HayesModem() { CloseHandle(overlapped_.hEvent); }

// Says whether the transfer just started moved anything in time.
bool HayesModem::Await(BOOL started, Nanoseconds deadline, DWORD purge, bool interruptible) {
  if (!started && GetLastError() != ERROR_IO_PENDING) return false;
  const DWORD patience =
      deadline == kNever ? INFINITE : std::max<Nanoseconds>(deadline - Now(), 0) / kMillisecond;
  const HANDLE events[] = {overlapped_.hEvent, interrupt_};
  if (WaitForMultipleObjectsEx(interruptible ? 2 : 1, events, FALSE, patience, FALSE) !=
      WAIT_OBJECT_0)
    PurgeComm(port_, purge);
  DWORD done;
  return GetOverlappedResult(port_, &overlapped_, &done, FALSE) && done > 0;
}

bool HayesModem::Send(std::string_view text) {
  DWORD done;
  const BOOL started = WriteFile(port_, text.data(), text.size(), &done, &overlapped_);
  return Await(started, DeadlineAfter(kSendMs), PURGE_TXABORT, false);
}

Result HayesModem::NextResult(Nanoseconds deadline) {
  for (std::string line;;) {
    char byte;
    DWORD done;
    if (!Await(ReadFile(port_, &byte, 1, &done, &overlapped_), deadline, PURGE_RXABORT, true))
      return Result::kSilence;
    if (byte != '\n') {
      if (line.size() < kLongestLine) line += byte;
      continue;
    }
    for (const auto& [text, result] : kResults)
      if (line.starts_with(text)) return result;
    line.clear();
  }
}

Result HayesModem::Command(std::string_view command, DWORD milliseconds) {
  PurgeComm(port_, PURGE_RXCLEAR);
  if (!Send(std::string(command) + '\r')) return Result::kSilence;
  const Nanoseconds deadline = DeadlineAfter(milliseconds);
  Result result;
  do result = NextResult(deadline);
  while (result == Result::kRing);
  return result;
}

bool HayesModem::HasCarrier() const {
  DWORD status = 0;
  return GetCommModemStatus(port_, &status) && status & MS_RLSD_ON;
}

void HayesModem::HangUp() {
  Sleep(kDrainMs);
  if (EscapeCommFunction(port_, CLRDTR)) {
    Sleep(kDrainMs);
    EscapeCommFunction(port_, SETDTR);
  }
  if (HasCarrier()) {
    Sleep(kEscapeGuardMs);
    Send("+++");
    Sleep(kEscapeGuardMs);
  }
  Send("\rATH0\r");  // any character stops a modem that is still dialling
}

}  // namespace platform
