// The kernel's own termios, since the C library's cannot set a speed such as 14400.
#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <thread>

#include "platform/clock_wait.h"
#include "platform/drive/device.h"
#include "platform/drive/host.h"
#include "platform/process.h"
#include "platform/serial.h"
#include "platform/sync.h"

using namespace platform;

namespace {

constexpr DWORD kFastestSpeed = 230400;
constexpr tcflag_t kByteSizes[] = {CS5, CS6, CS7, CS8};

struct Transfer {
  OVERLAPPED* overlapped = nullptr;  // null while none is pending
  char* bytes = nullptr;
  DWORD count = 0;
  DWORD done = 0;
  Nanoseconds deadline = kNever;

  void Finish(DWORD error) {
    if (!overlapped) return;
    overlapped->error = error;
    overlapped->done = done;
    SetEvent(overlapped->hEvent);
    *this = {};
  }
};

// Follows a modem's result codes through the received bytes.
class CarrierGuess {
 public:
  void Hear(std::string_view bytes) {
    for (const char byte : bytes) {
      tail_ += byte;
      if (tail_.size() > kLost.size()) tail_.erase(0, 1);
      if (tail_.ends_with(present_ ? kLost : kFound)) present_ = !present_;
    }
  }
  void Lose() { present_ = false; }
  bool present() const { return present_; }

 private:
  static constexpr std::string_view kFound = "\r\nCONNECT", kLost = "\r\nNO CARRIER\r\n";

  std::string tail_;
  bool present_ = false;
};

// A tty, and the thread that moves its pending transfers.
struct Port : Device {
  explicit Port(int tty) : tty(tty), worker(&Port::Serve, this) {}

  ~Port() override {
    {
      std::scoped_lock lock(mutex);
      closing = true;
    }
    eventfd_write(wake, 1);
    worker.join();
    close(wake);
    close(tty);
  }

  BOOL Read(void* buffer, DWORD count, void* overlapped) override {
    return Start(reading, buffer, count, overlapped);
  }
  BOOL Write(const void* buffer, DWORD count, void* overlapped) override {
    return Start(writing, const_cast<void*>(buffer), count, overlapped);
  }

  BOOL Start(Transfer& transfer, void* buffer, DWORD count, void* overlapped) {
    std::scoped_lock lock(mutex);
    if (broken) return Fail(ERROR_GEN_FAILURE);
    if (transfer.overlapped || count == 0) return Fail(ERROR_INVALID_PARAMETER);
    transfer = {static_cast<OVERLAPPED*>(overlapped), static_cast<char*>(buffer), count};
    if (&transfer == &reading && read_timeout) transfer.deadline = DeadlineAfter(read_timeout);
    transfer.overlapped->error = ERROR_IO_INCOMPLETE;
    ResetEvent(transfer.overlapped->hEvent);
    eventfd_write(wake, 1);
    return Fail(ERROR_IO_PENDING);
  }

  void Serve() {
    for (std::unique_lock lock(mutex); !closing;) {
      const short wanted = (reading.overlapped ? POLLIN : 0) | (writing.overlapped ? POLLOUT : 0);
      pollfd waits[] = {{wake, POLLIN}, {wanted ? tty : -1, wanted}};
      const timespec patience = {0, RealTimeUntil(reading.deadline).count()};
      const bool timed = reading.deadline != kNever;
      lock.unlock();
      ppoll(waits, std::size(waits), timed ? &patience : nullptr, nullptr);
      eventfd_t ignored;
      eventfd_read(wake, &ignored);
      lock.lock();
      Move(waits[1].revents & (POLLHUP | POLLERR));
    }
  }

  void Move(bool hung_up) {
    if (reading.overlapped) {
      reading.done = std::max<ssize_t>(read(tty, reading.bytes, reading.count), 0);
      carrier.Hear({reading.bytes, reading.done});
      if (reading.done > 0) hung_up = false;  // what came before the end is still delivered
      if (reading.done > 0 || reading.deadline <= Now()) reading.Finish(ERROR_SUCCESS);
    }
    if (writing.overlapped) {
      const ssize_t moved = write(tty, writing.bytes + writing.done, writing.count - writing.done);
      writing.done += std::max<ssize_t>(moved, 0);
      if (writing.done == writing.count) writing.Finish(ERROR_SUCCESS);
    }
    if (!hung_up) return;
    broken = true;
    carrier.Lose();
    reading.Finish(ERROR_GEN_FAILURE);
    writing.Finish(ERROR_GEN_FAILURE);
  }

  const int tty;
  const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  std::mutex mutex;
  Transfer reading, writing;
  DWORD read_timeout = 0;
  CarrierGuess carrier;
  bool broken = false;
  bool closing = false;
  std::thread worker;
};

bool MakeBinary(int tty) {
  termios2 settings;
  if (ioctl(tty, TCGETS2, &settings) != 0) return false;
  settings.c_iflag = settings.c_oflag = settings.c_lflag = 0;
  settings.c_cflag = (settings.c_cflag & ~(CSIZE | PARENB)) | CS8 | CLOCAL | CREAD;
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  return ioctl(tty, TCSETS2, &settings) == 0;
}

// Runs `action` on the port of a handle, under its lock.
BOOL WithPort(HANDLE handle, auto action) {
  const auto port = Find<Port>(handle);
  if (!port) return FALSE;
  std::scoped_lock lock(port->mutex);
  SetLastError(ERROR_GEN_FAILURE);  // unless the action knows better
  return action(*port);
}

}  // namespace

HANDLE platform::OpenSerialPort(std::string_view digits) {
  int number = 0;
  const char* const end = digits.data() + digits.size();
  if (std::from_chars(digits.data(), end, number).ptr != end || number < 1)
    return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
  const char* const setting = EnvironmentValue(("KOV_COM" + std::to_string(number)).c_str());
  const std::string path = setting ? setting : "/dev/ttyS" + std::to_string(number - 1);

  const int tty = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (tty < 0) return Fail(ErrorFromHost(path), INVALID_HANDLE_VALUE);
  if (MakeBinary(tty)) return OpenHandle(std::make_shared<Port>(tty));
  close(tty);
  return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
}

BOOL GetOverlappedResult(HANDLE handle, OVERLAPPED* overlapped, DWORD* done, BOOL) {
  return WithPort(handle, [=](Port&) {
    *done = overlapped->error == ERROR_IO_INCOMPLETE ? 0 : overlapped->done;
    return overlapped->error == ERROR_SUCCESS || Fail(overlapped->error);
  });
}

BOOL SetCommTimeouts(HANDLE handle, const COMMTIMEOUTS* timeouts) {
  return WithPort(handle, [=](Port& port) {
    port.read_timeout = timeouts->ReadTotalTimeoutConstant;
    return true;
  });
}

BOOL PurgeComm(HANDLE handle, DWORD flags) {
  return WithPort(handle, [=](Port& port) {
    if (flags & PURGE_RXABORT) port.reading.Finish(ERROR_OPERATION_ABORTED);
    if (flags & PURGE_TXABORT) port.writing.Finish(ERROR_OPERATION_ABORTED);
    return (!(flags & PURGE_RXCLEAR) || ioctl(port.tty, TCFLSH, TCIFLUSH) == 0) &&
           (!(flags & PURGE_TXCLEAR) || ioctl(port.tty, TCFLSH, TCOFLUSH) == 0);
  });
}

BOOL EscapeCommFunction(HANDLE handle, DWORD function) {
  if (function != SETDTR && function != CLRDTR) return Fail(ERROR_INVALID_PARAMETER);
  return WithPort(handle, [=](Port& port) {
    const int line = TIOCM_DTR;
    return ioctl(port.tty, function == SETDTR ? TIOCMBIS : TIOCMBIC, &line) == 0;
  });
}

BOOL GetCommModemStatus(HANDLE handle, DWORD* status) {
  return WithPort(handle, [=](Port& port) {
    int lines = 0;
    const bool has_lines = ioctl(port.tty, TIOCMGET, &lines) == 0;
    *status = (has_lines ? lines & TIOCM_CD : port.carrier.present()) ? MS_RLSD_ON : 0;
    return true;
  });
}

BOOL GetCommState(HANDLE handle, DCB* state) {
  return WithPort(handle, [=](Port& port) {
    termios2 settings;
    if (ioctl(port.tty, TCGETS2, &settings) != 0) return false;
    const tcflag_t flags = settings.c_cflag;
    state->BaudRate = settings.c_ospeed;
    state->ByteSize = 5 + (std::ranges::find(kByteSizes, flags & CSIZE) - kByteSizes);
    state->Parity = !(flags & PARENB) ? NOPARITY : flags & PARODD ? ODDPARITY : EVENPARITY;
    state->StopBits = flags & CSTOPB ? TWOSTOPBITS : ONESTOPBIT;
    return true;
  });
}

BOOL SetCommState(HANDLE handle, const DCB* state) {
  if (state->ByteSize < 5 || state->ByteSize > 8 || state->BaudRate == 0)
    return Fail(ERROR_INVALID_PARAMETER);
  return WithPort(handle, [=](Port& port) {
    termios2 settings;
    if (ioctl(port.tty, TCGETS2, &settings) != 0) return false;
    settings.c_cflag &= ~(CBAUD | CIBAUD | CSIZE | PARENB | PARODD | CSTOPB);
    settings.c_cflag |= BOTHER | kByteSizes[state->ByteSize - 5];
    if (state->Parity != NOPARITY) settings.c_cflag |= PARENB;
    if (state->Parity == ODDPARITY) settings.c_cflag |= PARODD;
    if (state->StopBits == TWOSTOPBITS) settings.c_cflag |= CSTOPB;
    settings.c_ispeed = settings.c_ospeed = state->BaudRate;
    return ioctl(port.tty, TCSETS2, &settings) == 0;
  });
}

BOOL GetCommProperties(HANDLE handle, COMMPROP* properties) {
  properties->dwMaxBaud = kFastestSpeed;
  return Find<Port>(handle) != nullptr;
}
