#include "vaun/file/devices/native_file.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/clock.h"
#include "platform/file.h"
#include "platform/folder.h"
#include "platform/mapping.h"
#include "vaun/file/devices/file_system.h"
#include "vaun/file/devices/path.h"

namespace {

constexpr int kDefaultHandleCount = 64;
constexpr int kDefaultChunkSize = 16384;
constexpr DWORD kDefaultSectorSize = 2048;

struct Unmapper {
  void operator()(uint8_t* view) const { UnmapViewOfFile(view); }
};

struct NativeFile {
  bool mapped() const { return flags & kNativeMapped; }

  int drive = 0;
  int flags = 0;
  int chunk_size = kDefaultChunkSize;
  std::atomic<int> size = 0;
  std::atomic<bool> transfer_active = false;
  uint8_t* view = nullptr;

  // Under the drive's lock.
  HANDLE system_handle = INVALID_HANDLE_VALUE;
  int position = 0;

  // Shared with the views into it, so that closing an archive does not unmap an open entry.
  std::shared_ptr<uint8_t> mapping;
};

using FileRef = std::shared_ptr<NativeFile>;

struct HandleTable {
  std::mutex mutex;
  std::vector<FileRef> slots;
  std::array<std::recursive_mutex, kFileDeviceCount> drive_locks;
};

// Never destroyed, since the devices run until an exit handler stops them.
HandleTable& Table() {
  static auto* const table = new HandleTable;
  return *table;
}

std::recursive_mutex& DriveLock(const NativeFile& file) { return Table().drive_locks[file.drive]; }

bool Fail(DWORD error) {
  SetLastError(error);
  return false;
}

// Takes the first free slot, and returns its handle or 0.
int Register(const FileRef& file) {
  HandleTable& table = Table();
  std::scoped_lock lock(table.mutex);
  const auto slot = std::ranges::find(table.slots, FileRef());
  if (slot == table.slots.end()) return Fail(ERROR_TOO_MANY_OPEN_FILES);
  *slot = file;
  return ~(slot - table.slots.begin());
}

enum class Slot { kKeep, kFree };

FileRef Lookup(int handle, Slot slot = Slot::kKeep) {
  HandleTable& table = Table();
  std::scoped_lock lock(table.mutex);
  const size_t index = ~handle;
  if (handle >= 0 || index >= table.slots.size() || !table.slots[index]) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return slot == Slot::kFree ? std::move(table.slots[index]) : table.slots[index];
}

// Runs `action` on the handle's file with its drive held. A bad handle gives 0.
template <typename Action>
auto WithFile(int handle, Action action) -> std::invoke_result_t<Action, NativeFile&> {
  const FileRef file = Lookup(handle);
  if (!file) return {};
  std::scoped_lock lock(DriveLock(*file));
  if (Lookup(handle) != file) {  // It was closed while we waited for the drive.
    SetLastError(ERROR_INVALID_HANDLE);
    return {};
  }
  return action(*file);
}

HANDLE OpenSystemFile(const char* name, int flags) {
  const auto when = [flags](NativeFlag flag, DWORD bits) { return flags & flag ? bits : 0; };
  const DWORD access = when(kNativeRead, GENERIC_READ) | when(kNativeWrite, GENERIC_WRITE);
  const DWORD share =
      when(kNativeShareRead, FILE_SHARE_READ) | when(kNativeShareWrite, FILE_SHARE_WRITE);
  const DWORD attributes = FILE_ATTRIBUTE_NORMAL | when(kNativeUnbuffered, FILE_FLAG_NO_BUFFERING) |
                           when(kNativeSequential, FILE_FLAG_SEQUENTIAL_SCAN) |
                           when(kNativeWriteThrough, FILE_FLAG_WRITE_THROUGH);
  const bool truncate = flags & kNativeTruncate;
  const DWORD disposition = flags & kNativeCreate ? (truncate ? CREATE_ALWAYS : CREATE_NEW)
                                                  : (truncate ? TRUNCATE_EXISTING : OPEN_EXISTING);
  return CreateFileA(name, access, share, nullptr, disposition, attributes, nullptr);
}

int WholeSectors(int drive, int bytes) {
  const char root[] = {static_cast<char>('A' + drive - 1), ':', '\\', '\0'};
  DWORD sector = 0;
  DWORD unused = 0;
  if (!GetDiskFreeSpaceA(root, &unused, &sector, &unused, &unused) || sector == 0) {
    sector = kDefaultSectorSize;
  }
  return std::min<DWORD>((bytes + sector - 1) / sector, INT_MAX / sector) * sector;
}

void Map(NativeFile& file) {
  const bool writable = file.flags & kNativeWrite;
  const DWORD protection = (writable ? PAGE_READWRITE : PAGE_READONLY) | SEC_COMMIT;
  if (HANDLE mapping = CreateFileMappingA(file.system_handle, nullptr, protection, 0, 0, nullptr)) {
    const DWORD access = writable ? FILE_MAP_WRITE : FILE_MAP_READ;
    file.view = static_cast<uint8_t*>(MapViewOfFile(mapping, access, 0, 0, file.size));
    CloseHandle(mapping);
  }
  if (file.view) {
    file.mapping.reset(file.view, Unmapper());
  } else {
    file.flags &= ~kNativeMapped;
  }
}

bool MoveTo(NativeFile& file, int position) {
  if (!file.mapped() && SetFilePointer(file.system_handle, position, nullptr, FILE_BEGIN) ==
                            INVALID_SET_FILE_POINTER) {
    return false;
  }
  file.position = position;
  return true;
}

enum class Direction { kRead, kWrite };

bool MoveChunk(NativeFile& file, Direction direction, uint8_t* buffer, DWORD count, DWORD* moved) {
  const bool reading = direction == Direction::kRead;
  if (file.mapped()) {
    uint8_t* place = file.view + file.position;
    std::memcpy(reading ? buffer : place, reading ? place : buffer, count);
    *moved = count;
    return true;
  }
  while (!(reading ? ReadFile(file.system_handle, buffer, count, moved, nullptr)
                   : WriteFile(file.system_handle, buffer, count, moved, nullptr))) {
    if (GetLastError() != ERROR_IO_PENDING) return false;
    SetLastError(ERROR_SUCCESS);
    Sleep(1);
  }
  return true;
}

int Transfer(NativeFile& file, Direction direction, uint8_t* buffer, int count) {
  const bool reading = direction == Direction::kRead;
  SetLastError(ERROR_SUCCESS);
  if (!reading && !(file.flags & kNativeWrite)) return Fail(ERROR_ACCESS_DENIED);
  if (file.position > file.size && !MoveTo(file, file.size)) return 0;
  count = std::min(count, (reading || file.mapped() ? file.size.load() : INT_MAX) - file.position);

  int total = 0;
  file.transfer_active = reading;
  while (total < count && (!reading || file.transfer_active)) {
    if (total > 0 && file.mapped()) Sleep(0);
    const DWORD asked = std::min(count - total, file.chunk_size);
    DWORD moved = 0;
    if (!MoveChunk(file, direction, buffer + total, asked, &moved)) {
      total = 0;
      break;
    }
    total += moved;
    file.position += moved;
    if (file.position > file.size) file.size = file.position;
    if (moved < asked) break;
  }
  file.transfer_active = false;
  return total;
}

void Close(NativeFile& file) {
  std::scoped_lock lock(DriveLock(file));
  if (file.system_handle != INVALID_HANDLE_VALUE) CloseHandle(file.system_handle);
  file.system_handle = INVALID_HANDLE_VALUE;
}

// Closes the files of the old table.
void ReplaceTable(size_t count) {
  std::vector<FileRef> slots(count);
  {
    std::scoped_lock lock(Table().mutex);
    slots.swap(Table().slots);
  }
  for (const FileRef& file : slots) {
    if (file) Close(*file);
  }
}

}  // namespace

void FILE_inithandles(int count) { ReplaceTable(count > 0 ? count : kDefaultHandleCount); }

void FILE_freehandles() { ReplaceTable(0); }

bool FILE_handlesready() {
  std::scoped_lock lock(Table().mutex);
  return !Table().slots.empty();
}

bool FILE_nativeopen(const char* name, int flags, int chunk_size, int* handle) {
  *handle = 0;
  // The slot comes first, so that a full table truncates no file.
  const auto file = std::make_shared<NativeFile>();
  file->drive = FILE_namedrive(name);
  file->flags = flags;
  std::scoped_lock lock(DriveLock(*file));
  const int slot = Register(file);
  if (!slot) return false;

  file->system_handle = OpenSystemFile(name, flags);
  if (file->system_handle == INVALID_HANDLE_VALUE) {
    Lookup(slot, Slot::kFree);
    return false;
  }
  if (chunk_size > 0) file->chunk_size = WholeSectors(file->drive, chunk_size);
  file->size = std::min<DWORD>(GetFileSize(file->system_handle, nullptr), INT_MAX);
  if (file->mapped()) Map(*file);
  *handle = slot;
  return true;
}

bool FILE_openview(std::span<const uint8_t> bytes, int drive, int chunk_size, int* handle,
                   int owner) {
  *handle = 0;
  if (drive < 0 || drive >= kFileDeviceCount) return Fail(ERROR_INVALID_PARAMETER);
  const auto file = std::make_shared<NativeFile>();
  file->drive = drive;
  file->flags = kNativeMapped;
  if (chunk_size > 0) file->chunk_size = chunk_size;
  file->size = bytes.size();
  file->view = const_cast<uint8_t*>(bytes.data());
  if (owner) {
    const FileRef owning_file = Lookup(owner);
    if (!owning_file) return false;
    file->mapping = owning_file->mapping;
  }
  *handle = Register(file);
  return *handle != 0;
}

bool FILE_nativeclose(int handle) {
  return WithFile(handle, [=](NativeFile& file) {
    Close(file);
    return Lookup(handle, Slot::kFree) != nullptr;
  });
}

bool FILE_nativeseek(int handle, int position) {
  return WithFile(handle, [=](NativeFile& file) {
    return MoveTo(file, std::clamp(position, 0, file.size.load()));
  });
}

int FILE_nativetell(int handle) {
  return WithFile(handle, [](NativeFile& file) -> int {
    if (file.mapped()) return file.position;
    const DWORD position = SetFilePointer(file.system_handle, 0, nullptr, FILE_CURRENT);
    return position == INVALID_SET_FILE_POINTER ? 0 : position;
  });
}

int FILE_nativeread(int handle, void* buffer, int count) {
  return WithFile(handle, [=](NativeFile& file) {
    return Transfer(file, Direction::kRead, static_cast<uint8_t*>(buffer), count);
  });
}

int FILE_nativewrite(int handle, const void* buffer, int count) {
  auto* bytes = static_cast<uint8_t*>(const_cast<void*>(buffer));
  return WithFile(
      handle, [=](NativeFile& file) { return Transfer(file, Direction::kWrite, bytes, count); });
}

bool FILE_nativesetend(int handle, int position) {
  return WithFile(handle, [=](NativeFile& file) {
    if (file.mapped()) return Fail(ERROR_ACCESS_DENIED);
    return SetEndOfFile(file.system_handle) && MoveTo(file, position);
  });
}

bool FILE_nativeinfo(int handle, int* flags, int* chunk_size, int* size) {
  return WithFile(handle, [=](NativeFile& file) {
    if (flags) *flags = file.flags;
    if (chunk_size) *chunk_size = file.chunk_size;
    if (size) *size = file.size;
    return true;
  });
}

bool FILE_stoptransfer(int handle) {
  const FileRef file = Lookup(handle);
  return file && file->transfer_active.exchange(false);
}

int FILE_nativedevice(int handle) {
  const FileRef file = Lookup(handle);
  return file ? file->drive : 0;
}

std::span<const uint8_t> FILE_nativeview(int handle) {
  const FileRef file = Lookup(handle);
  if (!file || !file->view) return {};
  return {file->view, static_cast<size_t>(file->size)};
}

bool FILE_locknative(int handle) {
  return WithFile(handle, [](NativeFile& file) {
    DriveLock(file).lock();
    return true;
  });
}

bool FILE_unlocknative(int handle) {
  const FileRef file = Lookup(handle);
  if (file) DriveLock(*file).unlock();
  return file != nullptr;
}

bool FILE_nativedelete(const char* name) {
  SetLastError(ERROR_SUCCESS);
  return DeleteFileA(name);
}
