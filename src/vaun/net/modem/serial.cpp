#include "vaun/net/modem/serial.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "platform/serial.h"
#include "vaun/core/diagnostics/exit.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/event.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/timer.h"

namespace {

constexpr DWORD kReadTimeoutMs = 25;
constexpr DWORD kSpeeds[] = {300,  600,  1200,  1800,  2000,  2400,  3600,   4800,
                             7200, 9600, 14400, 19200, 28800, 57600, 115200, 230400};

// One direction of a port: a ring, and the transfer that fills or drains it.
struct Ring {
  uint8_t& at(int offset) { return bytes[(start + offset) % kSerialRingSize]; }
  int room() const { return kSerialRingSize - count; }
  void Remove(int taken) {
    start = (start + taken) % kSerialRingSize;
    count -= taken;
  }
  // The part of a stretch of the ring that lies before the wrap.
  std::span<uint8_t> Run(int offset, int length) {
    return {&at(offset),
            size_t(std::min(length, kSerialRingSize - (start + offset) % kSerialRingSize))};
  }

  // The bytes that the pending transfer moved, once it has ended.
  int Collect(HANDLE device) {
    DWORD done = 0;
    if (pending && !GetOverlappedResult(device, &overlapped, &done, FALSE) &&
        GetLastError() == ERROR_IO_INCOMPLETE)
      return 0;
    pending = false;
    return done;
  }

  bool pending;
  int start, count;
  OVERLAPPED overlapped;
  uint8_t bytes[kSerialRingSize];
};

struct SERIALPORT {
  // A transfer that cannot start is tried again at the next request.
  void Serve() {
    rx.count += rx.Collect(device);
    tx.Remove(tx.Collect(device));
    DWORD done;
    if (const auto run = rx.Run(rx.count, rx.room()); !rx.pending && !run.empty())
      rx.pending = ReadFile(device, run.data(), run.size(), &done, &rx.overlapped) ||
                   GetLastError() == ERROR_IO_PENDING;
    if (const auto run = tx.Run(0, tx.count); !tx.pending && !run.empty())
      tx.pending = WriteFile(device, run.data(), run.size(), &done, &tx.overlapped) ||
                   GetLastError() == ERROR_IO_PENDING;
  }

  // Purging is done on the spot. Left to the thread, it could take what was written after it.
  // Closing keeps what the device already holds to send, as closing a tty does: a modem's last
  // command (the hang-up) must still reach it.
  void Purge(Ring& ring, bool closing = false) {
    const DWORD tx = closing ? PURGE_TXABORT : PURGE_TXABORT | PURGE_TXCLEAR;
    PurgeComm(device, &ring == &rx ? PURGE_RXABORT | PURGE_RXCLEAR : tx);
    ring.pending = false;
    ring.start = ring.count = 0;
  }

  HANDLE device;
  Ring rx, tx;
};

std::mutex lifecycle_mutex;  // held through opening and closing, outside the port lock
std::mutex port_mutex;
std::array<SERIALPORT*, kSerialPorts> ports;
int open_count;
THREADREC io_thread;
HANDLE wake_event;

void RunIo() {
  for (std::unique_lock lock(port_mutex); open_count > 0; lock.lock()) {
    std::vector<HANDLE> events = {wake_event};
    for (SERIALPORT* port : ports) {
      if (!port) continue;
      port->Serve();
      for (const Ring* ring : {&port->rx, &port->tx})
        if (ring->pending) events.push_back(ring->overlapped.hEvent);
    }
    lock.unlock();
    EVENT_waitany(events.size(), events.data());
  }
}

bool StartIo() {
  static std::once_flag registered;
  std::call_once(registered, SYS_atexit, [] {
    for (int index = 0; index < kSerialPorts; ++index) SERIAL_close(index);
  });
  wake_event = EVENT_create();
  if (THREAD_create(RunIo, 0, kPriorityHighest, &io_thread)) return true;
  EVENT_destroy(wake_event);
  return false;
}

bool IsIndex(int index) { return index >= 0 && index < kSerialPorts; }

// Runs `action` on a port under the lock.
template <typename Action>
auto WithPort(int index, Action action) -> decltype(action(*ports[0])) {
  std::scoped_lock lock(port_mutex);
  if (IsIndex(index) && ports[index]) return action(*ports[index]);
  return decltype(action(*ports[0]))();
}

enum class Amount { kWhatThereIs, kAllOrNone };

int Portion(int wanted, int there, Amount amount) {
  return wanted <= there ? std::max(wanted, 0) : amount == Amount::kAllOrNone ? 0 : there;
}

int Write(int index, int wanted, const void* data, Amount amount) {
  return WithPort(index, [=](SERIALPORT& port) {
    const int count = Portion(wanted, port.tx.room(), amount);
    for (int i = 0; i < count; ++i)
      port.tx.at(port.tx.count++) = static_cast<const uint8_t*>(data)[i];
    EVENT_set(wake_event);
    return count;
  });
}

int Copy(Ring& ring, int wanted, void* buffer, Amount amount) {
  const int count = Portion(wanted, ring.count, amount);
  for (int i = 0; i < count; ++i) static_cast<uint8_t*>(buffer)[i] = ring.at(i);
  return count;
}

int Read(int index, int wanted, void* buffer, Amount amount) {
  return WithPort(index, [=](SERIALPORT& port) {
    const int count = Copy(port.rx, wanted, buffer, amount);
    port.rx.Remove(count);
    if (count > 0) EVENT_set(wake_event);
    return count;
  });
}

// Waits until `measure` reaches `count`, the port closes or the ticks have passed.
void WaitFor(int (*measure)(int index), int index, int count, int ticks) {
  const uint32_t start = TIMER_ticks();
  while (SERIAL_isopen(index) && measure(index) < count && int(TIMER_ticks() - start) < ticks)
    THREAD_sleep(1);
}

void Purge(int index, Ring SERIALPORT::*ring) {
  WithPort(index, [=](SERIALPORT& port) {
    port.Purge(port.*ring);
    EVENT_set(wake_event);
  });
}

}  // namespace

int SERIAL_open(int index) {
  if (!IsIndex(index)) return -1;
  if (SERIAL_isopen(index)) return index;
  char name[16];
  std::snprintf(name, sizeof name, "\\\\.\\COM%d", index + 1);
  const HANDLE device = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr);
  if (device == INVALID_HANDLE_VALUE) return -1;
  const int slot = SERIAL_attach(index, device);
  if (slot < 0) CloseHandle(device);
  return slot;
}

int SERIAL_attach(int index, HANDLE device) {
  std::scoped_lock lifecycle(lifecycle_mutex);
  std::scoped_lock lock(port_mutex);
  if (index == -1)
    index = std::find(ports.rbegin(), ports.rend(), nullptr).base() - ports.begin() - 1;
  if (!IsIndex(index) || ports[index]) return -1;

  MemPtr<void> memory(MEM_alloc("serialbuf", sizeof(SERIALPORT), 0));
  if (!memory || (open_count == 0 && !StartIo())) return -1;
  auto* const port = new (memory.release()) SERIALPORT{device};
  port->rx.overlapped.hEvent = EVENT_createmanual();
  port->tx.overlapped.hEvent = EVENT_createmanual();
  const COMMTIMEOUTS timeouts = {kReadTimeoutMs};
  SetCommTimeouts(device, &timeouts);

  ports[index] = port;
  ++open_count;
  EVENT_set(wake_event);
  return index;
}

void SERIAL_close(int index) {
  std::scoped_lock lifecycle(lifecycle_mutex);
  const bool was_last = WithPort(index, [=](SERIALPORT& port) {
    for (Ring* ring : {&port.rx, &port.tx}) {
      port.Purge(*ring, true);
      EVENT_destroy(ring->overlapped.hEvent);
    }
    CloseHandle(port.device);
    MEM_free(std::exchange(ports[index], nullptr));
    EVENT_set(wake_event);
    return --open_count == 0;
  });
  if (!was_last) return;
  THREAD_wait(&io_thread, 0);
  EVENT_destroy(wake_event);
}

int SERIAL_isopen(int index) {
  return WithPort(index, [](SERIALPORT&) { return 1; });
}

int SERIAL_write(int index, int count, const void* data) {
  return Write(index, count, data, Amount::kWhatThereIs);
}

int SERIAL_writeall(int index, int count, const void* data) {
  return Write(index, count, data, Amount::kAllOrNone);
}

int SERIAL_writewait(int index, int count, const void* data, int ticks) {
  WaitFor(SERIAL_txroom, index, count, ticks);
  return SERIAL_writeall(index, count, data);
}

int SERIAL_peek(int index, int count, void* buffer) {
  return WithPort(
      index, [=](SERIALPORT& port) { return Copy(port.rx, count, buffer, Amount::kWhatThereIs); });
}

int SERIAL_read(int index, int count, void* buffer) {
  return Read(index, count, buffer, Amount::kWhatThereIs);
}

int SERIAL_readexact(int index, int count, void* buffer) {
  return Read(index, count, buffer, Amount::kAllOrNone);
}

int SERIAL_readblocking(int index, int count, void* buffer) {
  if (count <= kSerialRingSize) WaitFor(SERIAL_rxcount, index, count, INT32_MAX);
  return SERIAL_readexact(index, count, buffer);
}

int SERIAL_readwait(int index, int count, void* buffer, int ticks) {
  WaitFor(SERIAL_rxcount, index, count, ticks);
  return SERIAL_read(index, count, buffer);
}

int SERIAL_rxcount(int index) {
  return WithPort(index, [](SERIALPORT& port) { return port.rx.count; });
}

int SERIAL_txcount(int index) {
  return WithPort(index, [](SERIALPORT& port) { return port.tx.count; });
}

int SERIAL_txroom(int index) {
  return WithPort(index, [](SERIALPORT& port) { return port.tx.room(); });
}

void SERIAL_purgerx(int index) { Purge(index, &SERIALPORT::rx); }
void SERIAL_purgetx(int index) { Purge(index, &SERIALPORT::tx); }

void SERIAL_setdtr(int index) {
  WithPort(index, [](SERIALPORT& port) { EscapeCommFunction(port.device, SETDTR); });
}

void SERIAL_cleardtr(int index) {
  WithPort(index, [](SERIALPORT& port) { EscapeCommFunction(port.device, CLRDTR); });
}

int SERIAL_carrier(int index) {
  return WithPort(index, [](SERIALPORT& port) {
    DWORD status = 0;
    return GetCommModemStatus(port.device, &status) && status & MS_RLSD_ON;
  });
}

void SERIAL_setline(int index, int speed, int parity, int stopbits, int databits) {
  WithPort(index, [=](SERIALPORT& port) {
    DCB state;
    if (speed < 0 || !GetCommState(port.device, &state)) return;
    state.BaudRate = speed < std::ssize(kSpeeds) ? kSpeeds[speed] : speed;
    state.ByteSize = databits + 5;
    state.Parity = parity == kOddParity ? ODDPARITY : parity == kEvenParity ? EVENPARITY : NOPARITY;
    state.StopBits = stopbits == 1 ? TWOSTOPBITS : ONESTOPBIT;
    SetCommState(port.device, &state);
  });
}
