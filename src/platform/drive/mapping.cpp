#include "platform/mapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "platform/drive/host.h"
#include "platform/kernel/pages.h"
#include "platform/kernel/shared_block.h"

using namespace platform;

namespace {

struct Mapping : Object {
  Mapping(int descriptor, size_t size) : descriptor(descriptor), size(size) {}
  ~Mapping() override { close(descriptor); }

  int descriptor;
  size_t size;
};

// A process maps a block of named memory once, so that its views all have the same address.
struct SharedMemory : Object {
  explicit SharedMemory(size_t size)
      : pages(VirtualAlloc(nullptr, size, MEM_COMMIT, PAGE_READWRITE)), size(size) {}
  explicit SharedMemory(std::shared_ptr<SharedBlock> named)
      : pages(named->data()), size(named->size()), named(std::move(named)) {}
  ~SharedMemory() override {
    if (pages && !named) VirtualFree(pages, 0, MEM_RELEASE);
  }

  void* pages;
  size_t size;
  std::shared_ptr<SharedBlock> named;  // seen by the other processes too
};

struct SharedViews {
  std::mutex mutex;
  std::multimap<const void*, std::shared_ptr<SharedMemory>> memory_at;
};

HANDLE CreateSharedMemory(size_t size, const char* name) {
  if (!name) {
    const auto memory = std::make_shared<SharedMemory>(size);
    return memory->pages ? OpenHandle(memory) : nullptr;
  }
  return CreateShared<SharedMemory>(name, [&](bool* existed) {
    auto block = SharedBlock::Create(
        'm', name, size, [](void*) {}, existed);
    return block ? std::make_shared<SharedMemory>(std::move(block)) : nullptr;
  });
}

void* AddSharedView(const std::shared_ptr<SharedMemory>& memory, size_t size) {
  if (size > memory->size) return Fail(ERROR_INVALID_PARAMETER, nullptr);
  auto& views = Immortal<SharedViews>();
  std::scoped_lock lock(views.mutex);
  views.memory_at.emplace(memory->pages, memory);
  return memory->pages;
}

bool RemoveSharedView(const void* view) {
  auto& views = Immortal<SharedViews>();
  std::scoped_lock lock(views.mutex);
  return !views.memory_at.extract(view).empty();
}

}  // namespace

HANDLE CreateFileMappingA(HANDLE handle, void*, DWORD protection, DWORD, DWORD size,
                          const char* name) {
  if (handle == INVALID_HANDLE_VALUE) return CreateSharedMemory(size, name);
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

HANDLE OpenFileMappingA(DWORD, BOOL, const char* name) {
  if (!name) return Fail<HANDLE>(ERROR_FILE_NOT_FOUND);
  return OpenShared<SharedMemory>(name, [&] {
    auto block = SharedBlock::Open('m', name);
    return block ? std::make_shared<SharedMemory>(std::move(block)) : nullptr;
  });
}

void* MapViewOfFile(HANDLE handle, DWORD access, DWORD offset_high, DWORD offset, size_t size) {
  if (offset_high || offset) return Fail(ERROR_INVALID_PARAMETER, nullptr);
  if (const auto memory = Find<SharedMemory>(handle)) return AddSharedView(memory, size);
  const auto mapping = Find<Mapping>(handle);
  if (!mapping) return nullptr;
  if (size > mapping->size) return Fail(ERROR_INVALID_PARAMETER, nullptr);
  const int protection = access & FILE_MAP_WRITE ? PROT_READ | PROT_WRITE : PROT_READ;
  return MapPages(size ? size : mapping->size, protection, MAP_SHARED, mapping->descriptor);
}

BOOL UnmapViewOfFile(const void* view) { return RemoveSharedView(view) || UnmapPages(view); }
