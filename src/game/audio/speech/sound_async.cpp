#include "game/audio/speech/sound_async.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/file/devices/blocking_file.h"
#include "vaun/file/devices/file_system.h"
#include "vaun/file/devices/names.h"
#include "vaun/file/devices/path.h"

namespace {

// The most recordings that can be on their way at once: every sample buffer of the speech banks.
constexpr int kMostRequests = 64;
constexpr int kEntryNameSize = 256;

enum Stage { kOpening, kReading, kClosing };

struct Request {
  char name[kEntryNameSize];  // "archive|entry"
  int offset;
  std::span<uint8_t> buffer;
  int priority;
  SoundAsyncCallback callback;
  intptr_t value;
  int handle;
  FileOp op;
  Stage stage;
  bool cancelled;
};

std::array<Request*, kMostRequests> g_requests = {};
bool g_busy = false;
char g_archiveName[kFileNameSize] = {};
int g_archive = 0;  // the open archive's id, 0 for none

int Live() {
  return std::ranges::count_if(g_requests, [](const Request* request) { return request; });
}

bool IsOpening() {
  return std::ranges::any_of(
      g_requests, [](const Request* request) { return request && request->stage == kOpening; });
}

// An entry needs its archive only until it is open: a file that is open stays readable.
bool OpenArchive(const char* name) {
  if (g_archive && std::strcmp(name, g_archiveName) == 0) return true;
  if (IsOpening()) return false;
  if (g_archive) FILE_closearchive(std::exchange(g_archive, 0), kFileDefaultPriority);
  file::CopyName(name, g_archiveName);
  return FILE_openarchive(g_archiveName, 0, kFileDefaultPriority, &g_archive);
}

void Free(Request*& request) {
  request->~Request();
  MEM_free(request);
  request = nullptr;
}

bool Failed(FileOp op, int status) {
  if (status == kFileSucceeded) return false;
  if (status != kFileCancelled) ASSERT(status == kFileSucceeded);
  FILESYS_completeop(op);
  return true;
}

void Close(Request& request) {
  g_busy = false;
  request.stage = kClosing;
  request.op = request.handle ? FILE_closeop(request.handle, request.priority, nullptr) : 0;
}

// One request's next step, when its operation has ended.
void Step(Request*& request) {
  const FileStatus status = FILESYS_opstatus(request->op);
  if (request->op && status == kFilePending) return;
  switch (request->stage) {
    case kOpening:
      if (Failed(request->op, status)) return Free(request);
      request->handle = FILESYS_completeop(request->op);
      if (!request->handle || request->cancelled) return Close(*request);
      request->stage = kReading;
      request->op = FILE_readop(request->handle, request->offset, request->buffer.data(),
                                request->buffer.size(), request->priority, nullptr);
      if (!request->op) Close(*request);
      return;
    case kReading:
      if (!Failed(request->op, status)) {
        FILESYS_completeop(request->op);
        if (std::memcmp(request->buffer.data(), "BNK", 3) != 0)
          ERROR_report("filereadcallback: (sndasync.c) - bank sample data is corrupt!\n");
        else if (!request->cancelled)
          request->callback(request->buffer, request->value);
      }
      return Close(*request);
    case kClosing:
      if (request->op) FILESYS_completeop(request->op);
      return Free(request);
  }
}

void StepAll() {
  for (Request*& request : g_requests)
    if (request) Step(request);
}

int Service(intptr_t, int) {
  StepAll();
  if (Live() == 0) SYNCTASK_remove(Service);
  return 0;
}

}  // namespace

bool sndasync_request(const char* entry, int priority, int offset, std::span<uint8_t> buffer,
                      SoundAsyncCallback callback, intptr_t value, const char* archive) {
  const auto slot = std::ranges::find(g_requests, nullptr);
  if (slot == g_requests.end() || buffer.size() < 3 || !OpenArchive(archive)) return false;
  void* const block = MEM_alloc("sndasyncstruct", sizeof(Request), MEM_defaultflags);
  if (!block) return false;
  Request* const request = new (block) Request{};
  std::snprintf(request->name, sizeof request->name, "%s|%s", g_archiveName, entry);
  request->offset = offset;
  request->buffer = buffer;
  request->priority = priority;
  request->callback = callback;
  request->value = value;
  request->stage = kOpening;
  request->op = FILE_openop(request->name, kFileReadOnly, priority, nullptr);
  if (!request->op) {
    request->~Request();
    MEM_free(block);
    return false;
  }
  *slot = request;
  g_busy = true;
  SYNCTASK_add(Service, 1, 0);
  return true;
}

bool sndasync_busy() { return g_busy; }

void sndasync_cancelall() {
  for (Request* request : g_requests) {
    if (!request || request->stage == kClosing) continue;
    request->cancelled = true;
    FILESYS_cancelop(request->op);
  }
  // Until every buffer is free of the devices: then the caller may free them.
  const auto reading = [] {
    return std::ranges::any_of(
        g_requests, [](const Request* request) { return request && request->stage != kClosing; });
  };
  while (reading()) {
    StepAll();
    if (reading()) THREAD_sleep(1);
  }
  g_busy = false;
}

void sndasync_shutdown() {
  while (Live() > 0) {
    StepAll();
    if (Live() > 0) THREAD_sleep(1);
  }
  SYNCTASK_remove(Service);
  if (g_archive) FILE_closearchive(std::exchange(g_archive, 0), kFileDefaultPriority);
  g_archiveName[0] = 0;
}
