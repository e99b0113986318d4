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
  int archive;                // its index in g_archives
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

// A phrase's recordings may lie in several archives (the names in one, the words in another), so
// a few stay open at once; the one used longest ago goes when another must open.
constexpr int kOpenArchives = 4;

struct Archive {
  char name[kFileNameSize];
  int id;         // 0 for none
  uint32_t used;  // when a request last took it
};

std::array<Request*, kMostRequests> g_requests = {};
std::array<Archive, kOpenArchives> g_archives = {};
uint32_t g_uses = 0;

int Live() {
  return std::ranges::count_if(g_requests, [](const Request* request) { return request; });
}

bool IsOpening(int archive) {
  return std::ranges::any_of(g_requests, [archive](const Request* request) {
    return request && request->stage == kOpening && request->archive == archive;
  });
}

void CloseArchive(Archive& archive) {
  if (archive.id) FILE_closearchive(std::exchange(archive.id, 0), kFileDefaultPriority);
  archive.name[0] = 0;
}

// An entry needs its archive only until it is open: a file that is open stays readable. Answers
// the archive's index, or -1 when every slot holds an archive whose entries are still opening.
int OpenArchive(const char* name) {
  int free = -1;
  for (int index = 0; index < kOpenArchives; ++index) {
    Archive& archive = g_archives[index];
    if (archive.id && std::strcmp(name, archive.name) == 0) {
      archive.used = ++g_uses;
      return index;
    }
    if (IsOpening(index)) continue;
    if (free < 0 || !archive.id || (g_archives[free].id && archive.used < g_archives[free].used))
      free = index;
  }
  if (free < 0) return -1;
  Archive& archive = g_archives[free];
  CloseArchive(archive);
  file::CopyName(name, archive.name);
  if (!FILE_openarchive(archive.name, 0, kFileDefaultPriority, &archive.id)) {
    CloseArchive(archive);
    return -1;
  }
  archive.used = ++g_uses;
  return free;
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
  if (slot == g_requests.end() || buffer.size() < 3) return false;
  const int open = OpenArchive(archive);
  if (open < 0) return false;
  void* const block = MEM_alloc("sndasyncstruct", sizeof(Request), MEM_defaultflags);
  if (!block) return false;
  Request* const request = new (block) Request{};
  std::snprintf(request->name, sizeof request->name, "%s|%s", g_archives[open].name, entry);
  request->archive = open;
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
  SYNCTASK_add(Service, 1, 0);
  return true;
}

// Each request until it closes: others are read side by side, and one that ends leaves them busy.
bool sndasync_busy() {
  return std::ranges::any_of(
      g_requests, [](const Request* request) { return request && request->stage != kClosing; });
}

void sndasync_cancelall() {
  for (Request* request : g_requests) {
    if (!request || request->stage == kClosing) continue;
    request->cancelled = true;
    FILESYS_cancelop(request->op);
  }
  // Until every buffer is free of the devices: then the caller may free them.
  while (sndasync_busy()) {
    StepAll();
    if (sndasync_busy()) THREAD_sleep(1);
  }
}

void sndasync_shutdown() {
  while (Live() > 0) {
    StepAll();
    if (Live() > 0) THREAD_sleep(1);
  }
  SYNCTASK_remove(Service);
  for (Archive& archive : g_archives) CloseArchive(archive);
}
