// What a HANDLE stands for. Private to the platform layer.
#pragma once

#include <memory>

#include "platform/error.h"
#include "platform/handle.h"

namespace platform {

struct Object {
  virtual ~Object() = default;
};

HANDLE OpenHandle(std::shared_ptr<Object> object);
std::shared_ptr<Object> FindObject(HANDLE handle);

// The object behind a handle if it is a T; otherwise null, with ERROR_INVALID_HANDLE.
template <typename T>
std::shared_ptr<T> Find(HANDLE handle) {
  auto object = std::dynamic_pointer_cast<T>(FindObject(handle));
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

// Gives `fresh` the name and answers it, unless a living object has that name: then answers that
// one, with ERROR_ALREADY_EXISTS. A null name names nothing.
std::shared_ptr<Object> Publish(const char* name, std::shared_ptr<Object> fresh);
std::shared_ptr<Object> FindNamed(const char* name);

// A new handle of the object with that name, or null.
template <typename T>
HANDLE OpenNamed(const char* name) {
  if (auto object = std::dynamic_pointer_cast<T>(FindNamed(name))) return OpenHandle(object);
  SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

// Sets the thread's error and answers the call's value for failure.
template <typename Result = BOOL>
Result Fail(DWORD error, Result result = {}) {
  SetLastError(error);
  return result;
}

// The one T of the process. It is never destroyed, because threads may run while the process ends.
template <typename T>
T& Immortal() {
  static T* const instance = new T;
  return *instance;
}

}  // namespace platform
