#include "game/shell/async_load.h"

#include <new>
#include <utility>

#include "vaun/core/memory/memory.h"
#include "vaun/gfx/shapes/shape_file.h"

namespace {

// Handed from each operation's completion to the next: open, size, read.
struct Request {
  AsyncLoadCallback callback;
  intptr_t value;
  int priority;
  int handle = 0;
  int size = 0;
  void* buffer = nullptr;
};

void OnClosed(FileOp op, int, void*) { FILESYS_completeop(op); }

void Finish(Request* request, bool loaded) {
  const Request last = *request;
  MEM_free(request);
  if (last.handle) FILE_closeop(last.handle, last.priority, nullptr, OnClosed);
  if (!loaded) MEM_free(last.buffer);
  last.callback(last.value, loaded ? last.buffer : nullptr);
}

void OnRead(FileOp op, int status, void* user) {
  auto* request = static_cast<Request*>(user);
  const int count = FILESYS_completeop(op);
  Finish(request, status == kFileSucceeded && count == request->size);
}

void OnSized(FileOp op, int status, void* user) {
  auto* request = static_cast<Request*>(user);
  request->size = FILESYS_completeop(op);
  if (status == kFileSucceeded)
    request->buffer = MEM_alloc("asyncbuffer", request->size, MEM_defaultflags);
  if (!request->buffer || request->size == 0) return Finish(request, request->buffer != nullptr);
  if (!FILE_readop(request->handle, 0, request->buffer, request->size, request->priority, request,
                   OnRead))
    Finish(request, false);
}

void OnOpened(FileOp op, int, void* user) {
  auto* request = static_cast<Request*>(user);
  request->handle = FILESYS_completeop(op);
  if (!request->handle || !FILE_sizeop(request->handle, request->priority, request, OnSized))
    Finish(request, false);
}

template <typename Call>
auto WithDefaultFlags(int flags, Call call) {
  const int before = std::exchange(MEM_defaultflags, flags);
  const auto result = call();
  MEM_defaultflags = before;
  return result;
}

}  // namespace

FileOp ASYNC_LoadFile(const char* path, intptr_t value, int priority, AsyncLoadCallback callback) {
  // From the top of the pool, so that it leaves no hole in front of the buffer.
  void* block = MEM_alloc("asyncdata", sizeof(Request), MEM_defaultflags | kMemTop);
  if (!block) return 0;
  auto* request = new (block) Request{callback, value, priority};
  const FileOp op = FILE_openop(path, kFileReadOnly, priority, request, OnOpened);
  if (!op) MEM_free(request);
  return op;
}

BigKind ASYNC_BigKindWithFlags(BigImage image, int flags) {
  return WithDefaultFlags(flags, [&] { return BIG_kind(image); });
}

int ASYNC_BigHeaderSizeWithFlags(BigImage image, int flags) {
  return WithDefaultFlags(flags, [&] { return BIG_headersize(image); });
}

SHAPEFILE* ASYNC_LoadShapeWithFlags(const char* name, int load_flags, int allocation_flags) {
  return WithDefaultFlags(allocation_flags, [&] { return SHAPE_load(name, load_flags); });
}
