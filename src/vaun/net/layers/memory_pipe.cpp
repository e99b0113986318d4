#include "vaun/net/layers/memory_pipe.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/error.h"
#include "platform/mapping.h"
#include "platform/sync.h"

namespace {

constexpr uint32_t kLengthSize = sizeof(uint32_t);
constexpr int kSpareBytes = 3;
constexpr DWORD kAllAccess = 0x1F0003;

class HeldMutex {
 public:
  explicit HeldMutex(HANDLE mutex) : mutex_(mutex) { WaitForSingleObject(mutex_, INFINITE); }
  ~HeldMutex() { ReleaseMutex(mutex_); }
  HeldMutex(const HeldMutex&) = delete;

 private:
  HANDLE mutex_;
};

}  // namespace

// The data area follows. A message is its length and its bytes; a length of 0, or no room for one,
// says that the next message is at the start. Positions are offsets into the area, and each goes
// back to the start only on its way to a message: they are equal just when the ring is empty.
struct MEMPIPE::View {
  uint32_t reader_attached;
  uint32_t writer_attached;
  uint32_t readers_counter;
  uint32_t writers_counter;
  uint32_t read;
  uint32_t write;
  uint32_t size;

  uint8_t* At(uint32_t position) { return reinterpret_cast<uint8_t*>(this + 1) + position; }

  uint32_t LengthAt(uint32_t position) {
    uint32_t length = 0;
    if (position + kLengthSize <= size) std::memcpy(&length, At(position), kLengthSize);
    return length;
  }

  void PutLength(uint32_t position, uint32_t length) {
    if (position + kLengthSize <= size) std::memcpy(At(position), &length, kLengthSize);
  }

  std::optional<uint32_t> PlaceFor(uint32_t length) {
    if (read == write) read = write = 0;
    const uint32_t needed = kLengthSize + length;
    if (write < read ? write + needed < read : write + needed <= size) return write;
    if (write > read && needed < read) return 0;
    return std::nullopt;
  }
};

bool MEMPIPE::Map(HANDLE mapping) {
  static_assert(sizeof(View) + kSpareBytes == 31);
  view_ = static_cast<View*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  return view_;
}

bool MEMPIPE::Create(const std::string& name, int size) {
  if (size <= int{kLengthSize}) return false;
  writes_ = true;
  semaphore_ = CreateSemaphoreA(nullptr, 0, size / kLengthSize, (name + "Semaphore").c_str());
  mutex_ = CreateMutexA(nullptr, FALSE, (name + "Mutex").c_str());
  if (semaphore_ && mutex_) {
    const HeldMutex held(mutex_);  // keeps the reader from attaching to a view not yet filled
    const HANDLE mapping =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE | SEC_COMMIT, 0,
                           sizeof(View) + size + kSpareBytes, (name + "Pipe").c_str());
    if (GetLastError() != ERROR_ALREADY_EXISTS && Map(mapping))
      *view_ = {.writer_attached = 1, .size = static_cast<uint32_t>(size)};
    CloseHandle(mapping);
  }
  if (!view_) Close();
  return view_;
}

bool MEMPIPE::Open(const std::string& name) {
  semaphore_ = OpenSemaphoreA(kAllAccess, TRUE, (name + "Semaphore").c_str());
  mutex_ = OpenMutexA(kAllAccess, TRUE, (name + "Mutex").c_str());
  if (semaphore_ && mutex_) {
    const HeldMutex held(mutex_);
    const HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, TRUE, (name + "Pipe").c_str());
    if (Map(mapping) && std::exchange(view_->reader_attached, 1) != 0)
      UnmapViewOfFile(std::exchange(view_, nullptr));
    CloseHandle(mapping);
  }
  if (!view_) Close();
  return view_;
}

void MEMPIPE::Close() {
  if (view_) {
    const HeldMutex held(mutex_);
    (writes_ ? view_->writer_attached : view_->reader_attached) = 0;
    UnmapViewOfFile(view_);
  }
  CloseHandle(mutex_);
  CloseHandle(semaphore_);
  *this = {};
}

bool MEMPIPE::HasBothEnds() const {
  if (!view_) return false;
  const HeldMutex held(mutex_);
  return view_->reader_attached && view_->writer_attached;
}

void MEMPIPE::PublishCounter(uint32_t counter) {
  const HeldMutex held(mutex_);
  (writes_ ? view_->writers_counter : view_->readers_counter) = counter;
}

uint32_t MEMPIPE::WritersCounter() const {
  const HeldMutex held(mutex_);
  return view_->writers_counter;
}

bool MEMPIPE::HasRoom(int length) const {
  const HeldMutex held(mutex_);
  return view_->PlaceFor(length).has_value();
}

bool MEMPIPE::Write(std::span<const uint8_t> message) {
  const HeldMutex held(mutex_);
  const auto place = view_->PlaceFor(message.size());
  if (!place) return false;
  if (*place != view_->write) view_->PutLength(view_->write, 0);
  view_->PutLength(*place, message.size());
  std::ranges::copy(message, view_->At(*place + kLengthSize));
  view_->write = *place + kLengthSize + message.size();
  ReleaseSemaphore(semaphore_, 1, nullptr);
  return true;
}

std::span<const uint8_t> MEMPIPE::Wait(DWORD milliseconds) {
  if (WaitForSingleObject(semaphore_, milliseconds) != WAIT_OBJECT_0) return {};
  const HeldMutex held(mutex_);
  if (view_->read == view_->write) return {};
  if (view_->LengthAt(view_->read) == 0) view_->read = 0;
  return {view_->At(view_->read + kLengthSize), view_->LengthAt(view_->read)};
}

void MEMPIPE::Drop(std::span<const uint8_t> message) {
  const HeldMutex held(mutex_);
  view_->read += kLengthSize + message.size();
}

void MEMPIPE::Wake() { ReleaseSemaphore(semaphore_, 1, nullptr); }
