// Files behind handles.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include "platform/drive/device.h"
#include "platform/drive/host.h"

using namespace platform;

namespace {

struct OpenFiles {
  std::mutex mutex;
  std::vector<const File*> files;
};

bool Permits(DWORD share, DWORD access) {
  return (!(access & GENERIC_READ) || share & FILE_SHARE_READ) &&
         (!(access & GENERIC_WRITE) || share & FILE_SHARE_WRITE);
}

// Enters the file among the open ones, unless it and another handle of it shut each other out.
bool Admit(const File& file) {
  auto& open = Immortal<OpenFiles>();
  std::scoped_lock lock(open.mutex);
  const bool clash = std::ranges::any_of(open.files, [&](const File* other) {
    return other->device == file.device && other->inode == file.inode &&
           !(Permits(other->share, file.access) && Permits(file.share, other->access));
  });
  if (!clash) open.files.push_back(&file);
  return !clash;
}

// Truncation is left out: it must wait until the sharing has been checked.
int HostFlags(bool writes, DWORD disposition) {
  const int flags = O_CLOEXEC | (writes ? O_RDWR : O_RDONLY);
  switch (disposition) {
    case CREATE_NEW: return flags | O_CREAT | O_EXCL;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS: return flags | O_CREAT;
    default: return flags;
  }
}

DWORD Open(File& file, DWORD disposition) {
  const bool truncates = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
  const bool writes = truncates || file.access & GENERIC_WRITE;
  file.descriptor = open(file.host_path.c_str(), HostFlags(writes, disposition), 0666);
  struct stat status;
  if (file.descriptor < 0 || fstat(file.descriptor, &status) != 0)
    return ErrorFromHost(file.host_path);
  if (!S_ISREG(status.st_mode) || (writes && AttributesOf(status) == FILE_ATTRIBUTE_READONLY))
    return ERROR_ACCESS_DENIED;

  file.device = status.st_dev;
  file.inode = status.st_ino;
  if (!Admit(file)) return ERROR_SHARING_VIOLATION;
  if (truncates && status.st_size > 0 && ftruncate(file.descriptor, 0) != 0)
    return ErrorFromHost(file.host_path);
  return ERROR_SUCCESS;
}

// The file of a handle if it was opened for this, and no test objects.
std::shared_ptr<File> FindFor(HANDLE handle, FileOperation operation) {
  auto file = Find<File>(handle);
  if (!file) return nullptr;
  const DWORD needed = operation == FileOperation::kRead ? GENERIC_READ : GENERIC_WRITE;
  if (!(file->access & needed)) return Fail(ERROR_ACCESS_DENIED, nullptr);
  return FaultInjected(operation, file->host_path) ? nullptr : file;
}

BOOL Read(File& file, void* buffer, DWORD count, DWORD* done) {
  const ssize_t moved = TEMP_FAILURE_RETRY(pread(file.descriptor, buffer, count, file.position));
  if (moved < 0) return Fail(ErrorFromHost(file.host_path));
  file.position += moved;
  *done = moved;
  return TRUE;
}

BOOL Write(File& file, const void* buffer, DWORD count, DWORD* done) {
  if (count == 0) return TRUE;
  const ssize_t moved = TEMP_FAILURE_RETRY(pwrite(file.descriptor, buffer, count, file.position));
  if (moved < 0) return Fail(ErrorFromHost(file.host_path));
  file.position += moved;
  *done = moved;
  return *done == count ? TRUE : Fail(ERROR_DISK_FULL);
}

}  // namespace

File::~File() {
  auto& open = Immortal<OpenFiles>();
  std::scoped_lock lock(open.mutex);
  std::erase(open.files, this);
  if (descriptor >= 0) close(descriptor);
}

HANDLE CreateFileA(const char* name, DWORD access, DWORD share, void*, DWORD disposition, DWORD,
                   HANDLE) {
  if (name && std::string_view(name).starts_with(kSerialPortPrefix))
    return OpenSerialPort(name + kSerialPortPrefix.size());
  const auto host = Resolve(name);
  if (!host || FaultInjected(FileOperation::kOpen, *host)) return INVALID_HANDLE_VALUE;
  const auto file = std::make_shared<File>();
  file->host_path = *host;
  file->access = access;
  file->share = share;
  const DWORD error = Open(*file, disposition);
  SetLastError(error);
  return error == ERROR_SUCCESS ? OpenHandle(file) : INVALID_HANDLE_VALUE;
}

BOOL ReadFile(HANDLE handle, void* buffer, DWORD count, DWORD* done, void* overlapped) {
  *done = 0;
  if (overlapped) {
    const auto device = Find<Device>(handle);
    return device && device->Read(buffer, count, overlapped);
  }
  const auto file = FindFor(handle, FileOperation::kRead);
  return file && Read(*file, buffer, count, done);
}

BOOL WriteFile(HANDLE handle, const void* buffer, DWORD count, DWORD* done, void* overlapped) {
  *done = 0;
  if (overlapped) {
    const auto device = Find<Device>(handle);
    return device && device->Write(buffer, count, overlapped);
  }
  const auto file = FindFor(handle, FileOperation::kWrite);
  return file && Write(*file, buffer, count, done);
}

BOOL platform::ReadFileAt(HANDLE handle, DWORD position, void* buffer, DWORD count, DWORD* done) {
  *done = 0;
  const auto file = FindFor(handle, FileOperation::kRead);
  if (!file) return FALSE;
  file->position = position;
  if (!file->window.Read(file->descriptor, position, buffer, count))
    return Read(*file, buffer, count, done);
  file->position += count;
  *done = count;
  return TRUE;
}

BOOL platform::WriteFileAt(HANDLE handle, DWORD position, const void* buffer, DWORD count,
                           DWORD* done) {
  *done = 0;
  const auto file = FindFor(handle, FileOperation::kWrite);
  if (!file) return FALSE;
  file->position = position;
  return Write(*file, buffer, count, done);
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG*, DWORD origin) {
  const auto file = Find<File>(handle);
  if (!file) return INVALID_SET_FILE_POINTER;
  const off_t base = origin == FILE_END       ? lseek(file->descriptor, 0, SEEK_END)
                     : origin == FILE_CURRENT ? file->position
                                              : 0;
  if (base + distance < 0) return Fail(ERROR_NEGATIVE_SEEK, INVALID_SET_FILE_POINTER);
  file->position = base + distance;
  return static_cast<DWORD>(file->position);
}

BOOL SetEndOfFile(HANDLE handle) {
  const auto file = FindFor(handle, FileOperation::kWrite);
  if (!file) return FALSE;
  file->window.Close();
  return ftruncate(file->descriptor, file->position) == 0 || Fail(ErrorFromHost(file->host_path));
}

DWORD GetFileSize(HANDLE handle, DWORD* high) {
  const auto file = Find<File>(handle);
  if (!file) return INVALID_FILE_SIZE;
  const off_t size = lseek(file->descriptor, 0, SEEK_END);
  if (size < 0) return Fail(ErrorFromHost(file->host_path), INVALID_FILE_SIZE);
  if (high) *high = static_cast<DWORD>(size >> 32);
  return static_cast<DWORD>(size);
}

BOOL FlushFileBuffers(HANDLE handle) { return Find<File>(handle) != nullptr; }

BOOL DeviceIoControl(HANDLE, DWORD, const void*, DWORD, void*, DWORD, DWORD*, void*) {
  return Fail(ERROR_INVALID_HANDLE);
}
