// Named memory that every process of this user on the machine finds under the same name: the
// body of named shared memory, semaphores and mutexes. Private to the platform layer.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/kernel/object.h"

namespace platform {

class SharedBlock {
 public:
  // A fresh block of `size` zeroed bytes, which `fill` sets up before any other process can open
  // it; or, when the name is taken by a living block of that kind, that block with `*existed`
  // set. A block whose every holder has gone (a crashed process) is taken away first. Null on
  // failure, with the thread's error set.
  static std::shared_ptr<SharedBlock> Create(char kind, const char* name, size_t size,
                                             const std::function<void(void*)>& fill, bool* existed);
  // The living block of that kind and name, or null with ERROR_FILE_NOT_FOUND.
  static std::shared_ptr<SharedBlock> Open(char kind, const char* name);

  // The creator takes the name away; other holders keep the memory until they go too.
  ~SharedBlock();
  SharedBlock(const SharedBlock&) = delete;

  void* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  SharedBlock(int descriptor, void* data, size_t size, std::string name, bool created);

  int descriptor_;  // held shared, so that a block nobody holds can be told from a living one
  void* data_;
  size_t size_;
  std::string name_;
  bool created_;
};

// Serves the names of this process's shared objects, so that two threads never make one twice.
std::mutex& SharedNamesLock();

// A handle of the object of that name in this process, or of the one that `make` answers (null on
// failure, with the error set), which is named from then on. ERROR_ALREADY_EXISTS tells that the
// name was there, in this process or another; an object of another type there fails.
template <typename T, typename Make>
HANDLE CreateShared(const char* name, Make make) {
  std::scoped_lock lock(SharedNamesLock());
  if (const auto found = FindNamed(name)) {
    const auto same = std::dynamic_pointer_cast<T>(found);
    return same ? Fail(ERROR_ALREADY_EXISTS, OpenHandle(same)) : Fail<HANDLE>(ERROR_INVALID_HANDLE);
  }
  bool existed = false;
  const std::shared_ptr<T> made = make(&existed);
  if (!made) return nullptr;
  Publish(name, made);
  const HANDLE handle = OpenHandle(made);
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

// A handle of the object of that name in this process, or of the one that `open` finds.
template <typename T, typename Open>
HANDLE OpenShared(const char* name, Open open) {
  std::scoped_lock lock(SharedNamesLock());
  if (const auto found = std::dynamic_pointer_cast<T>(FindNamed(name))) return OpenHandle(found);
  const std::shared_ptr<T> opened = open();
  if (!opened) return nullptr;
  Publish(name, opened);
  return OpenHandle(opened);
}

}  // namespace platform
