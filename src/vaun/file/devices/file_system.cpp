#include "vaun/file/devices/file_system.h"

#include <algorithm>
#include <array>
#include <list>
#include <optional>
#include <utility>

#include "vaun/core/diagnostics/error.h"
#include "vaun/core/diagnostics/exit.h"
#include "vaun/file/devices/file_operation.h"
#include "vaun/file/devices/native_file.h"
#include "vaun/file/devices/path.h"
#include "vaun/file/devices/waiting.h"

namespace {

using file::Job;
using file::OpType;

constexpr int kDefaultOperationCount = 64;
constexpr int kLeastUrgent = 255;

// An operation's handle is its device with a sequence number above it.
constexpr int kDeviceBits = 5;
constexpr int kLastSequence = 0xFFFFFF;

// How long the shut-down waits for a callback, which may want a lock that the ending thread holds.
constexpr std::chrono::seconds kShutdownPatience(3);

enum class Stage { kQueued, kRunning, kEnded };

struct FILEOP {
  FileStatus status() const {
    if (stage != Stage::kEnded) return kFilePending;
    return cancelled ? kFileCancelled : outcome.status;
  }

  FileOp handle;
  Job job;
  int priority;
  void* user;
  FileCallback callback;
  Stage stage = Stage::kQueued;
  bool cancelled = false;
  file::Outcome outcome;
};

// Operations move between lists by splicing, so that queueing allocates nothing.
using OpList = std::list<FILEOP>;

struct FILEDEVICE {
  bool running = false;
  THREADREC thread = {};
  OpList pending;  // the most urgent first
  OpList started;  // running, or ended and not yet completed
  std::condition_variable wake;
  std::recursive_mutex atomic_lock;
  int ceiling = kLeastUrgent;
  int sequence = 0;
};

struct FileSystem {
  // Guards all of this. It is never held during a transfer, a callback or a report.
  std::mutex mutex;
  std::condition_variable op_ended;
  bool ready = false;
  OpList free_ops;
  std::array<FILEDEVICE, kFileDeviceCount> devices;
};

using Lock = std::unique_lock<std::mutex>;

// Never destroyed: other threads may still ask about their operations while the program ends.
FileSystem& System() {
  static auto* const system = new FileSystem;
  return *system;
}

bool IsDevice(int number) { return number >= 0 && number < kFileDeviceCount; }
int DeviceNumber(FileOp handle) { return handle & (kFileDeviceCount - 1); }
FILEDEVICE& DeviceOf(FileOp handle) { return System().devices[DeviceNumber(handle)]; }

std::optional<OpList::iterator> Find(FileOp handle) {
  FILEDEVICE& device = DeviceOf(handle);
  for (OpList* list : {&device.started, &device.pending}) {
    const auto op = std::ranges::find(*list, handle, &FILEOP::handle);
    if (op != list->end()) return op;
  }
  return std::nullopt;
}

FileStatus StatusOf(FileOp handle) {
  const auto op = Find(handle);
  return op ? (*op)->status() : kFileUnknownOp;
}

// Moves an operation from `list` to the back of its priority in its device's queue.
void Enqueue(OpList& list, OpList::iterator op, int priority) {
  FILEDEVICE& device = DeviceOf(op->handle);
  op->priority = std::clamp(priority, 0, kLeastUrgent);
  const auto less_urgent = [&](const FILEOP& other) { return other.priority > op->priority; };
  device.pending.splice(std::ranges::find_if(device.pending, less_urgent), list, op);
  device.wake.notify_one();
}

// Releases the lock, and calls the callback if there is one.
void Announce(const FILEOP& op, Lock& lock) {
  const FileCallback callback = op.callback;
  const FileOp handle = op.handle;
  const FileStatus status = op.status();
  void* const user = op.user;
  lock.unlock();
  System().op_ended.notify_all();
  if (callback) callback(handle, status, user);
}

void ServeDevice(void* data) {
  FileSystem& system = System();
  FILEDEVICE& device = *static_cast<FILEDEVICE*>(data);
  const auto has_work = [&] {
    return !device.pending.empty() && device.pending.front().priority <= device.ceiling;
  };

  Lock lock(system.mutex);
  for (;;) {
    device.wake.wait(lock, [&] { return !system.ready || has_work(); });
    if (!system.ready) break;
    device.started.splice(device.started.begin(), device.pending, device.pending.begin());
    FILEOP& op = device.started.front();
    op.stage = Stage::kRunning;

    lock.unlock();
    const file::Outcome outcome = file::CarryOut(op.job);
    lock.lock();

    op.outcome = outcome;
    op.stage = Stage::kEnded;
    Announce(op, lock);
    lock.lock();
  }
  device.running = false;
  system.op_ended.notify_all();
}

// Creating a thread takes the runtime's lock, whose holder may be loading a file; so ours is
// released meanwhile.
bool FILE_startdevice(FILEDEVICE& device, Lock& lock) {
  if (std::exchange(device.running, true)) return true;
  lock.unlock();
  THREADREC thread = {};
  const bool started =
      THREAD_createwithdata(ServeDevice, &device, 0, kPriorityAboveNormal, &thread);
  if (!started) ERROR_report("FILE_startdevice - FAILED TO START THREAD FOR FILE SYSTEM DEVICE.\n");
  lock.lock();
  device.thread = thread;
  if (!started) device.running = false;
  return started;
}

FileOp Refuse(Lock& lock, const char* message) {
  lock.unlock();
  ERROR_report("%s", message);
  return 0;
}

FileOp FILE_queueop(Job job, int device_number, int priority, void* user, FileCallback callback) {
  FileSystem& system = System();
  FILEDEVICE& device = system.devices[device_number];
  Lock lock(system.mutex);
  if (system.ready && !FILE_startdevice(device, lock)) return 0;
  if (!system.ready) {
    return Refuse(lock, "FILE_queueop - ATTEMPT TO QUEUE FILEOP ON NON-EXISTANT DEVICE.\n");
  }
  if (system.free_ops.empty()) {
    return Refuse(lock, "FILE_allocateop - NO FREE OPS LEFT TO ALLOCATE.\n");
  }

  device.sequence = device.sequence % kLastSequence + 1;
  const auto op = system.free_ops.begin();
  *op = {device_number | device.sequence << kDeviceBits, std::move(job), 0, user, callback};
  Enqueue(system.free_ops, op, priority);
  return op->handle;
}

FileOp QueueByName(OpType type, const char* name, int mode, int priority, void* user,
                   FileCallback callback) {
  if (!name) name = "";
  return FILE_queueop({type, name, mode}, FILE_namedevice(name), priority, user, callback);
}

FileOp QueueByHandle(const Job& job, int priority, void* user, FileCallback callback) {
  return FILE_queueop(job, FILE_handledevice(job.handle), priority, user, callback);
}

Job TransferJob(OpType type, int handle, int offset, void* buffer, int length) {
  return {.type = type, .handle = handle, .offset = offset, .buffer = buffer, .length = length};
}

bool IsCancellable(OpType type) {
  return type != OpType::kClose && type != OpType::kSetEnd && type != OpType::kDelete &&
         type != OpType::kCloseArchive;
}

// False when a device is stuck in a callback.
bool StopDevices(Lock& lock) {
  FileSystem& system = System();
  system.ready = false;
  for (FILEDEVICE& device : system.devices) device.wake.notify_one();
  const auto stopped = [&] { return std::ranges::none_of(system.devices, &FILEDEVICE::running); };
  return system.op_ended.wait_for(lock, kShutdownPatience, stopped);
}

}  // namespace

bool FILESYS_init(int handles, int /*unused*/, int operations) {
  THREAD_init(0);
  FileSystem& system = System();
  Lock lock(system.mutex);
  if (system.ready) return true;
  FILE_inithandles(handles);
  system.free_ops.resize(operations > 0 ? operations : kDefaultOperationCount);
  system.ready = true;
  lock.unlock();
  SYS_atexit(FILESYS_shutdown);
  return true;
}

void FILESYS_shutdown() {
  FileSystem& system = System();
  Lock lock(system.mutex);
  if (!system.ready || !StopDevices(lock)) return;

  // Only now that no device can be reading them do the files and archives go.
  OpList abandoned;
  std::array<THREADREC, kFileDeviceCount> threads;
  for (int number = 0; FILEDEVICE & device : system.devices) {
    abandoned.splice(abandoned.end(), device.pending);
    abandoned.splice(abandoned.end(), device.started);
    threads[number++] = std::exchange(device.thread, {});
  }
  system.free_ops.clear();
  lock.unlock();
  system.op_ended.notify_all();

  for (const THREADREC& thread : threads) THREAD_wait(&thread, 0);
  abandoned.clear();
  file::CloseAllArchives();
  FILE_freehandles();
}

FileOp FILE_openop(const char* name, int mode, int priority, void* user, FileCallback callback) {
  return QueueByName(OpType::kOpen, name, mode, priority, user, callback);
}

FileOp FILE_closeop(int handle, int priority, void* user, FileCallback callback) {
  return QueueByHandle({.type = OpType::kClose, .handle = handle}, priority, user, callback);
}

FileOp FILE_readop(int handle, int offset, void* buffer, int length, int priority, void* user,
                   FileCallback callback) {
  const Job job = TransferJob(OpType::kRead, handle, offset, buffer, length);
  return QueueByHandle(job, priority, user, callback);
}

FileOp FILE_writeop(int handle, int offset, const void* buffer, int length, int priority,
                    void* user, FileCallback callback) {
  const Job job = TransferJob(OpType::kWrite, handle, offset, const_cast<void*>(buffer), length);
  return QueueByHandle(job, priority, user, callback);
}

FileOp FILE_sizeop(int handle, int priority, void* user, FileCallback callback) {
  return QueueByHandle({.type = OpType::kSize, .handle = handle}, priority, user, callback);
}

FileOp FILE_setendop(int handle, int position, int priority, void* user, FileCallback callback) {
  const Job job = {.type = OpType::kSetEnd, .handle = handle, .offset = position};
  return QueueByHandle(job, priority, user, callback);
}

FileOp FILE_existsop(const char* name, int priority, void* user, FileCallback callback) {
  return QueueByName(OpType::kExists, name, 0, priority, user, callback);
}

FileOp FILE_deleteop(const char* name, int priority, void* user, FileCallback callback) {
  return QueueByName(OpType::kDelete, name, 0, priority, user, callback);
}

FileOp FILE_syncop(int device, int priority, void* user, FileCallback callback) {
  return IsDevice(device) ? FILE_queueop({OpType::kSync}, device, priority, user, callback) : 0;
}

FileOp FILE_openarchiveop(const char* name, int priority, void* user, FileCallback callback) {
  return QueueByName(OpType::kOpenArchive, name, 0, priority, user, callback);
}

FileOp FILE_closearchiveop(int archive, int priority, void* user, FileCallback callback) {
  Job job = {.type = OpType::kCloseArchive, .archive = file::FindArchive(archive)};
  if (!job.archive) return 0;
  const int device = file::DeviceOf(*job.archive);
  return FILE_queueop(std::move(job), device, priority, user, callback);
}

FileOp FILESYS_setoppriority(FileOp handle, int priority) {
  Lock lock(System().mutex);
  const auto op = Find(handle);
  if (!op || (*op)->stage != Stage::kQueued) return 0;
  Enqueue(DeviceOf(handle).pending, *op, priority);
  return handle;
}

FileStatus FILESYS_opstatus(FileOp handle) {
  Lock lock(System().mutex);
  return StatusOf(handle);
}

FileStatus FILESYS_waitop(FileOp handle) {
  Lock lock(System().mutex);
  file::WaitUntil(System().op_ended, lock, [&] { return StatusOf(handle) != kFilePending; });
  return StatusOf(handle);
}

uint32_t FILESYS_operror(FileOp handle) {
  Lock lock(System().mutex);
  const auto op = Find(handle);
  return op ? (*op)->outcome.error : 0;
}

int FILESYS_opdevice(FileOp handle) {
  Lock lock(System().mutex);
  return Find(handle) ? DeviceNumber(handle) : 0;
}

void* FILESYS_opuserdata(FileOp handle) {
  Lock lock(System().mutex);
  const auto op = Find(handle);
  return op ? (*op)->user : nullptr;
}

void FILESYS_callbackop(FileOp handle, FileCallback callback) {
  Lock lock(System().mutex);
  const auto op = Find(handle);
  if (!callback) {
    Refuse(lock, "FILESYS_callbackop - can not specify a NULL callback.\n");
  } else if (!op) {
    Refuse(lock, "FILESYS_callbackop - UNKNOWN FILEOP.\n");
  } else {
    (*op)->callback = callback;
    if ((*op)->stage == Stage::kEnded) Announce(**op, lock);
  }
}

void FILESYS_cancelop(FileOp handle) {
  Lock lock(System().mutex);
  const auto found = Find(handle);
  if (!found) return;
  FILEOP& op = **found;
  if (op.stage == Stage::kEnded || !IsCancellable(op.job.type)) return;

  op.cancelled = true;
  if (op.stage == Stage::kQueued) {
    FILEDEVICE& device = DeviceOf(handle);
    device.started.splice(device.started.begin(), device.pending, *found);
    op.stage = Stage::kEnded;
    Announce(op, lock);
  } else if (op.job.type == OpType::kRead) {
    FILE_stoptransfer(op.job.handle);
  }
}

int FILESYS_completeop(FileOp handle) {
  FileSystem& system = System();
  Lock lock(system.mutex);
  const auto found = Find(handle);
  if (!found || (*found)->stage != Stage::kEnded) {
    return Refuse(lock, "FILESYS_completeop - OPERATION NOT FOUND IN COMPLETED LIST.\n");
  }
  const FILEOP op = std::move(**found);
  system.free_ops.splice(system.free_ops.begin(), DeviceOf(handle).started, *found);
  lock.unlock();
  return file::Conclude(op.job, op.outcome, op.cancelled);
}

intptr_t FILESYS_atomic(FileAtomicFunction function, int device_number, int priority,
                        void* argument) {
  FileSystem& system = System();
  Lock lock(system.mutex);
  if (!system.ready) {
    return Refuse(lock, "FILESYS_atomic - FILE SYSTEM NOT INITIALIZED, CALL FILESYS_init().\n");
  }
  if (!IsDevice(device_number)) {
    lock.unlock();
    ERROR_report("FILESYS_atomic - CALLED WITH ILLEGAL FILE DEVICE (%d).\n", device_number);
    return 0;
  }
  FILEDEVICE& device = system.devices[device_number];
  if (!FILE_startdevice(device, lock)) return 0;
  lock.unlock();

  std::scoped_lock turn(device.atomic_lock);
  const int outer_ceiling = device.ceiling;
  if (outer_ceiling < priority) {
    ERROR_report(
        "FILESYS_atomic - CALLED AT PRIORITY (%d) LOWER THAN CURRENT DEVICE PRIORITY (%d).\n",
        priority, outer_ceiling);
    return 0;
  }
  const auto set_ceiling = [&](int ceiling) {
    Lock setting(system.mutex);
    device.ceiling = ceiling;
    device.wake.notify_one();
  };
  set_ceiling(std::max(priority, 0));
  const intptr_t result = function(priority, argument);
  set_ceiling(outer_ceiling);
  return result;
}
