#include "vaun/file/loading/async_loader.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/devices/blocking_file.h"
#include "vaun/file/devices/native_file.h"
#include "vaun/file/devices/waiting.h"

namespace {

// A handle is the request's slot with a serial number above it.
constexpr uint32_t kSlotCount = 256;

// A chain's later steps go ahead of the requests queued behind it.
constexpr int kFirstPriority = kFileDefaultPriority;
constexpr int kStepPriority = kFileDefaultPriority - 1;

struct ASYNCREQ {
  AsyncHandle handle = 0;  // 0 while free
  const char* service = nullptr;
  AsyncCallback callback = nullptr;
  ASYNCREQ* next_done = nullptr;
  FileOp op = 0;  // the step in flight; 0 once finished
  bool cancelled = false;

  bool whole_file = false;
  bool makes_block = false;
  int memory_flags = 0;
  void* block = nullptr;

  int file = 0;
  int offset = 0;
  std::span<uint8_t> unfilled;
  int bytes_read = 0;
};

// Recursive, because cancelling a queued step runs its callback at once.
std::recursive_mutex loader_lock;
using Lock = std::unique_lock<std::recursive_mutex>;

std::span<ASYNCREQ> requests;
ASYNCREQ* first_done = nullptr;
uint32_t serial = 0;
size_t piece_limit = 0;
int segment_file = 0;
int segment_position = 0;

// Never destroyed, since the devices run until an exit handler stops them.
std::condition_variable_any& RequestFinished() {
  static auto* const condition = new std::condition_variable_any;
  return *condition;
}

ASYNCREQ* Find(AsyncHandle handle) {
  const size_t slot = handle % kSlotCount;
  const bool known =
      handle >= kSlotCount && slot < requests.size() && requests[slot].handle == handle;
  return known ? &requests[slot] : nullptr;
}

ASYNCREQ* NewRequest(const char* service, AsyncCallback callback) {
  const auto request = std::ranges::find(requests, AsyncHandle{0}, &ASYNCREQ::handle);
  if (request == requests.end()) {
    ERROR_report("%s - out of async request blocks\n", service);
    return nullptr;
  }
  serial = std::max(serial + kSlotCount, kSlotCount);
  *request = {serial + static_cast<uint32_t>(request - requests.begin()), service, callback};
  return &*request;
}

void ForgetResult(ASYNCREQ& request) {
  MEM_free(std::exchange(request.block, nullptr));
  request.bytes_read = 0;
}

void Discard(ASYNCREQ& request) {
  ForgetResult(request);
  request = {};
}

void Finish(ASYNCREQ& request) {
  request.op = 0;
  if (request.cancelled) {
    Discard(request);
  } else if (request.callback) {
    ASYNCREQ** tail = &first_done;
    while (*tail) tail = &(*tail)->next_done;
    *tail = &request;
  }
  RequestFinished().notify_all();
}

// Makes a step of the chain into the file system's callback. `result` is 0 after a failure.
template <void (*Step)(ASYNCREQ&, int result)>
void Then(FileOp op, int status, void* user) {
  Lock lock(loader_lock);
  const int result = FILESYS_completeop(op);
  Step(*static_cast<ASYNCREQ*>(user), status == kFileSucceeded ? result : 0);
}

// Records the step just queued, or reports that there is none.
bool Follow(ASYNCREQ& request, FileOp op, const char* service, const char* step) {
  request.op = op;
  if (!op) ERROR_report("%s - unable to initiate file %s\n", service, step);
  return op != 0;
}

void Closed(ASYNCREQ& request, int /*result*/) { Finish(request); }

// Ends a chain; that of a whole file closes it first.
void End(ASYNCREQ& request) {
  if (!request.whole_file || !request.file) return Finish(request);
  const FileOp op = FILE_closeop(request.file, kStepPriority, &request, Then<Closed>);
  if (Follow(request, op, "asyncloadfile[at]", "close")) return;
  FILE_nativeclose(request.file);
  Finish(request);
}

void Fail(ASYNCREQ& request) {
  ForgetResult(request);
  End(request);
}

int PieceSize(const ASYNCREQ& request) { return std::min(request.unfilled.size(), piece_limit); }

void OnPiece(FileOp op, int status, void* user);

bool QueuePiece(ASYNCREQ& request, int priority) {
  const FileOp op = FILE_readop(request.file, request.offset, request.unfilled.data(),
                                PieceSize(request), priority, &request, OnPiece);
  const bool later_piece = request.whole_file && request.bytes_read > 0;
  return Follow(request, op, later_piece ? "asyncloadfile[at]" : request.service, "read");
}

void ReadOn(ASYNCREQ& request) {
  if (request.cancelled || request.unfilled.empty()) return End(request);
  if (!QueuePiece(request, kStepPriority)) Fail(request);
}

void OnPiece(FileOp op, int status, void* user) {
  Lock lock(loader_lock);
  ASYNCREQ& request = *static_cast<ASYNCREQ*>(user);
  const int count = FILESYS_completeop(op);
  const bool cut_short = count < PieceSize(request);
  if (status != kFileSucceeded || (cut_short && request.whole_file)) return Fail(request);

  request.offset += count;
  request.bytes_read += count;
  request.unfilled = request.unfilled.subspan(count);
  if (!request.whole_file) segment_position = request.offset;
  cut_short ? End(request) : ReadOn(request);
}

void Sized(ASYNCREQ& request, int size) {
  if (request.makes_block && !request.cancelled) {
    request.block = MEM_alloc("ASYNCBUF", size, request.memory_flags);
    if (request.block) request.unfilled = std::span(static_cast<uint8_t*>(request.block), size);
  }
  if (size > std::ssize(request.unfilled)) return Fail(request);
  request.unfilled = request.unfilled.first(size);
  ReadOn(request);
}

void Opened(ASYNCREQ& request, int handle) {
  request.file = handle;
  if (!handle || request.cancelled) return End(request);
  const FileOp op = FILE_sizeop(handle, kStepPriority, &request, Then<Sized>);
  if (!Follow(request, op, request.service, "size get")) Fail(request);
}

// Every segment read queued earlier has ended.
void TurnCame(ASYNCREQ& request, int /*result*/) {
  request.offset = segment_position;
  ReadOn(request);
}

AsyncHandle Abandon(ASYNCREQ& request) {
  Discard(request);
  return 0;
}

AsyncHandle StartWholeFile(ASYNCREQ& request, const char* name) {
  request.whole_file = true;
  const FileOp op = FILE_openop(name, kFileReadOnly, kFirstPriority, &request, Then<Opened>);
  return Follow(request, op, request.service, "open") ? request.handle : Abandon(request);
}

// Without a segment file the request finishes at once.
template <typename FirstStep>
AsyncHandle StartSegment(const char* service, std::span<uint8_t> buffer, AsyncCallback callback,
                         FirstStep queue_first_step) {
  Lock lock(loader_lock);
  ASYNCREQ* request = NewRequest(service, callback);
  if (!request) return 0;
  request->file = segment_file;
  request->unfilled = buffer;
  if (!segment_file) {
    Finish(*request);
  } else if (!queue_first_step(*request)) {
    return Abandon(*request);
  }
  return request->handle;
}

int DeliverCompletions(intptr_t /*argument*/, int /*lateness*/) {
  Lock lock(loader_lock);
  while (first_done) {
    ASYNCREQ& request = *std::exchange(first_done, first_done->next_done);
    if (request.cancelled) {
      Discard(request);
      continue;
    }
    const AsyncHandle handle = request.handle;
    const AsyncCallback callback = request.callback;
    lock.unlock();
    callback(handle);
    lock.lock();
    // A block that the callback did not take would be lost for good.
    if (ASYNCREQ* delivered = Find(handle)) Discard(*delivered);
  }
  return 0;
}

}  // namespace

void initasync(int count, int piece_size, int flags) {
  Lock lock(loader_lock);
  if (requests.data()) {
    ERROR_report("initasync - already initialized\n");
    return;
  }
  if (count > static_cast<int>(kSlotCount)) {
    ERROR_report("initasync - too many async request blocks specified\n");
    return;
  }
  auto* blocks = static_cast<ASYNCREQ*>(MEM_alloc("ASYNCREQ", count * sizeof(ASYNCREQ), flags));
  if (!blocks) return;
  requests = std::span(blocks, count);
  std::ranges::uninitialized_default_construct(requests);
  piece_limit = std::max(piece_size, 1);
  lock.unlock();
  SYNCTASK_add(DeliverCompletions, 1, 1);
}

void asyncshutdown() {
  Lock lock(loader_lock);
  for (const ASYNCREQ& request : requests) asynccancel(request.handle);
  file::WaitUntil(RequestFinished(), lock, [] {
    return std::ranges::all_of(requests, [](const ASYNCREQ& request) { return request.op == 0; });
  });
  lock.unlock();

  asyncsetfile(nullptr);
  SYNCTASK_remove(DeliverCompletions);
  DeliverCompletions(0, 0);
  lock.lock();
  MEM_free(std::exchange(requests, {}).data());
}

AsyncHandle asyncloadfile(const char* name, int flags, AsyncCallback callback) {
  Lock lock(loader_lock);
  ASYNCREQ* request = NewRequest("asyncloadfile", callback);
  if (!request) return 0;
  request->makes_block = true;
  request->memory_flags = flags;
  return StartWholeFile(*request, name);
}

AsyncHandle asyncloadfileat(const char* name, std::span<uint8_t> buffer, AsyncCallback callback) {
  Lock lock(loader_lock);
  ASYNCREQ* request = NewRequest("asyncloadfileat", callback);
  if (!request) return 0;
  request->unfilled = buffer;
  return StartWholeFile(*request, name);
}

void asyncsetfile(const char* name) {
  Lock lock(loader_lock);
  int handle = std::exchange(segment_file, 0);
  lock.unlock();
  if (handle) FILE_close(std::exchange(handle, 0), kFirstPriority);
  if (name) FILE_open(name, kFileReadOnly, kFirstPriority, &handle);
  lock.lock();
  segment_file = handle;
  segment_position = 0;
}

AsyncHandle asyncloadsegment(int offset, std::span<uint8_t> buffer, AsyncCallback callback) {
  return StartSegment("asyncloadsegment", buffer, callback, [=](ASYNCREQ& request) {
    request.offset = offset;
    return QueuePiece(request, kFirstPriority);
  });
}

AsyncHandle asyncread(std::span<uint8_t> buffer, AsyncCallback callback) {
  return StartSegment("asyncread", buffer, callback, [](ASYNCREQ& request) {
    const int device = FILE_handledevice(request.file);
    const FileOp op = FILE_syncop(device, kFirstPriority, &request, Then<TurnCame>);
    return Follow(request, op, request.service, "operation");
  });
}

AsyncHandle asyncloadfilepoll(const char* name, int flags) {
  return asyncloadfile(name, flags, nullptr);
}

AsyncHandle asyncloadfileatpoll(const char* name, std::span<uint8_t> buffer) {
  return asyncloadfileat(name, buffer, nullptr);
}

AsyncHandle asyncloadsegmentpoll(int offset, std::span<uint8_t> buffer) {
  return asyncloadsegment(offset, buffer, nullptr);
}

AsyncHandle asyncreadpoll(std::span<uint8_t> buffer) { return asyncread(buffer, nullptr); }

void asynccancel(AsyncHandle handle) {
  Lock lock(loader_lock);
  ASYNCREQ* request = Find(handle);
  if (!request || std::exchange(request->cancelled, true)) return;
  if (request->op) {
    FILESYS_cancelop(request->op);
  } else if (!request->callback) {
    Discard(*request);
  }
}

void* asyncresult(AsyncHandle handle) {
  Lock lock(loader_lock);
  ASYNCREQ* request = Find(handle);
  if (!request || request->op || request->cancelled) return nullptr;
  void* const block = std::exchange(request->block, nullptr);
  if (block && !request->callback) Discard(*request);
  return block;
}

int asyncstatus(AsyncHandle handle) {
  Lock lock(loader_lock);
  ASYNCREQ* request = Find(handle);
  if (!request || request->cancelled) return kAsyncUnknown;
  if (request->op) return kAsyncRunning;
  const int status = request->bytes_read > 0 ? request->bytes_read : int{kAsyncNothingRead};
  if (!request->block && !request->callback) Discard(*request);
  return status;
}
