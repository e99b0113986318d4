#include "vaun/file/devices/file_operation.h"

#include <mutex>
#include <vector>

#include "platform/error.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/file/archives/big_archive.h"
#include "vaun/file/devices/native_file.h"
#include "vaun/file/devices/path.h"

// An open archive, mapped whole. Its file closes when the last user lets go of the record.
struct BIGARCHIVE {
  ~BIGARCHIVE() { FILE_nativeclose(handle); }

  int id;
  int handle;
  std::string name;
};

namespace file {
namespace {

using ArchiveList = std::vector<std::shared_ptr<BIGARCHIVE>>;

std::mutex archive_lock;
int next_archive_id = -1;

// In the order opened. Never destroyed, since the devices run until an exit handler stops them.
ArchiveList& OpenArchives() {
  static auto* const archives = new ArchiveList;
  return *archives;
}

ArchiveList CopyOfOpenArchives() {
  std::scoped_lock lock(archive_lock);
  return OpenArchives();
}

int NativeFlags(int mode) {
  int flags = kNativeRead;
  if (mode & kFileReadOnly) {
    flags |= kNativeShareRead;
  } else {
    flags |= kNativeWrite;
    if (mode & kFileCreate) flags |= kNativeCreate;
    if (mode & kFileTruncate) flags |= kNativeTruncate;
  }
  if (mode & kFileMapped) flags |= kNativeMapped;
  if (mode & kFileUnbuffered) flags |= kNativeUnbuffered;
  if (mode & kFileSequential) flags |= kNativeSequential;
  return flags;
}

// Returns a handle, or 0 with the system's error set.
int OpenFile(const std::string& name, int mode) {
  int handle = 0;
  const size_t bar = name.find(kArchiveSeparator);
  const bool names_archive = bar != std::string::npos;
  if (names_archive) {
    SetLastError(ERROR_FILE_NOT_FOUND);
  } else if (FILE_nativeopen(name.c_str(), NativeFlags(mode), 0, &handle)) {
    return handle;
  }
  if (!(mode & kFileReadOnly)) return 0;

  const char* entry_name = name.c_str() + (names_archive ? bar + 1 : 0);
  for (const auto& archive : CopyOfOpenArchives()) {
    if (names_archive && name.compare(0, bar, archive->name) != 0) continue;
    const auto entry = BIG_entrydata(FILE_nativeview(archive->handle), entry_name);
    if (entry.data()) FILE_openview(entry, DeviceOf(*archive), 0, &handle, archive->handle);
    if (entry.data() || names_archive) break;
  }
  return handle;
}

int OpenArchiveFile(const std::string& name) {
  const int handle = OpenFile(name, kFileReadOnly | kFileMapped);
  if (!handle || BIG_isintact(FILE_nativeview(handle))) return handle;
  FILE_nativeclose(handle);
  SetLastError(ERROR_INVALID_DATA);
  return 0;
}

int AddArchive(const std::string& name, int handle) {
  std::scoped_lock lock(archive_lock);
  OpenArchives().emplace_back(new BIGARCHIVE{next_archive_id, handle, name});
  return next_archive_id--;
}

// The job keeps the record, so the file stays open until the operation is completed.
void RemoveArchive(const std::shared_ptr<BIGARCHIVE>& archive) {
  std::scoped_lock lock(archive_lock);
  std::erase(OpenArchives(), archive);
}

Outcome Succeeded(int result) { return {kFileSucceeded, 0, result}; }
Outcome Failed() { return {kFileFailed, GetLastError(), 0}; }
Outcome FailedIfZero(int result) { return result ? Succeeded(result) : Failed(); }

Outcome Transfer(const Job& job) {
  // The drive is held so that no other thread moves the position in between.
  if (!FILE_locknative(job.handle)) return Failed();
  int moved = 0;
  if (FILE_nativeseek(job.handle, job.offset)) {
    moved = job.type == OpType::kRead ? FILE_nativeread(job.handle, job.buffer, job.length)
                                      : FILE_nativewrite(job.handle, job.buffer, job.length);
  }
  const Outcome outcome = GetLastError() ? Failed() : Succeeded(moved);
  FILE_unlocknative(job.handle);
  return outcome;
}

Outcome Size(int handle) {
  int size = 0;
  return FILE_nativeinfo(handle, nullptr, nullptr, &size) ? Succeeded(size) : Failed();
}

bool Exists(const std::string& name) {
  const int handle = OpenFile(name, kFileReadOnly);
  return handle && FILE_nativeclose(handle);
}

}  // namespace

Outcome CarryOut(const Job& job) {
  SetLastError(0);
  switch (job.type) {
    case OpType::kOpen: return FailedIfZero(OpenFile(job.name, job.mode));
    case OpType::kRead:
    case OpType::kWrite: return Transfer(job);
    case OpType::kSize: return Size(job.handle);
    case OpType::kSetEnd: return FailedIfZero(FILE_nativesetend(job.handle, job.offset));
    case OpType::kExists: return Succeeded(Exists(job.name));
    case OpType::kDelete: return FailedIfZero(FILE_nativedelete(job.name.c_str()));
    case OpType::kClose:
    case OpType::kSync: return Succeeded(0);
    case OpType::kOpenArchive: return FailedIfZero(OpenArchiveFile(job.name));
    case OpType::kCloseArchive: RemoveArchive(job.archive); return Succeeded(1);
  }
  ERROR_report("FILE_devicethread - UNKNOWN TYPE OF OPERATION %d.\n", static_cast<int>(job.type));
  return Failed();
}

int Conclude(const Job& job, const Outcome& outcome, bool cancelled) {
  if (job.type == OpType::kClose) return FILE_nativeclose(job.handle);

  const bool opened =
      (job.type == OpType::kOpen || job.type == OpType::kOpenArchive) && outcome.result != 0;
  if (opened && cancelled) {
    FILE_nativeclose(outcome.result);
    return 0;
  }
  if (opened && job.type == OpType::kOpenArchive) return AddArchive(job.name, outcome.result);
  return outcome.result;
}

std::shared_ptr<BIGARCHIVE> FindArchive(int id) {
  for (const auto& archive : CopyOfOpenArchives()) {
    if (archive->id == id) return archive;
  }
  return nullptr;
}

int DeviceOf(const BIGARCHIVE& archive) { return FILE_nativedevice(archive.handle); }

void CloseAllArchives() {
  ArchiveList closing;
  std::scoped_lock lock(archive_lock);
  closing.swap(OpenArchives());
  next_archive_id = -1;
}

}  // namespace file
