#include "platform/mapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/drive/host.h"
#include "platform/kernel/pages.h"

using namespace platform;

namespace {

struct Mapping : Object {
  Mapping(int descriptor, size_t size) : descriptor(descriptor), size(size) {}
  ~Mapping() override { close(descriptor); }

  int descriptor;
  size_t size;
};

}  // namespace

HANDLE CreateFileMappingA(HANDLE handle, void*, DWORD protection, DWORD, DWORD size,
                          const char* name) {
  const auto file = Find<File>(handle);
  if (!file || FaultInjected(FileOperation::kMap, file->host_path)) return nullptr;
  if (protection & PAGE_READWRITE && !(file->access & GENERIC_WRITE))
    return Fail(ERROR_ACCESS_DENIED, nullptr);
  const DWORD file_size = GetFileSize(handle, nullptr);
  if (file_size == 0 || file_size == INVALID_FILE_SIZE || size > file_size)
    return Fail(ERROR_INVALID_PARAMETER, nullptr);

  const int descriptor = fcntl(file->descriptor, F_DUPFD_CLOEXEC, 0);
  if (descriptor < 0) return Fail(ErrorFromHost(file->host_path), nullptr);
  return OpenHandle(Publish(name, std::make_shared<Mapping>(descriptor, size ? size : file_size)));
}

void* MapViewOfFile(HANDLE handle, DWORD access, DWORD offset_high, DWORD offset, size_t size) {
  const auto mapping = Find<Mapping>(handle);
  if (!mapping) return nullptr;
  if (offset_high || offset || size > mapping->size) return Fail(ERROR_INVALID_PARAMETER, nullptr);
  const int protection = access & FILE_MAP_WRITE ? PROT_READ | PROT_WRITE : PROT_READ;
  return MapPages(size ? size : mapping->size, protection, MAP_SHARED, mapping->descriptor);
}

BOOL UnmapViewOfFile(const void* view) { return UnmapPages(view); }
