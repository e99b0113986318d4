#include "platform/kernel/object.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace {

struct HandleTable {
  std::mutex mutex;
  std::unordered_map<HANDLE, std::shared_ptr<platform::Object>> open;
  std::unordered_map<std::string, std::weak_ptr<platform::Object>> named;
  uintptr_t last = 0;  // handles are never reused
};

thread_local DWORD t_last_error = ERROR_SUCCESS;

}  // namespace

namespace platform {

HANDLE OpenHandle(std::shared_ptr<Object> object) {
  auto& table = Immortal<HandleTable>();
  std::scoped_lock lock(table.mutex);
  const auto handle = reinterpret_cast<HANDLE>(table.last += 4);
  table.open.emplace(handle, std::move(object));
  return handle;
}

std::shared_ptr<Object> FindObject(HANDLE handle) {
  auto& table = Immortal<HandleTable>();
  std::scoped_lock lock(table.mutex);
  const auto found = table.open.find(handle);
  return found == table.open.end() ? nullptr : found->second;
}

std::shared_ptr<Object> Publish(const char* name, std::shared_ptr<Object> fresh) {
  SetLastError(ERROR_SUCCESS);
  if (!name) return fresh;
  auto& table = Immortal<HandleTable>();
  std::scoped_lock lock(table.mutex);
  auto& entry = table.named[name];
  if (auto existing = entry.lock()) return Fail(ERROR_ALREADY_EXISTS, existing);
  entry = fresh;
  return fresh;
}

std::shared_ptr<Object> FindNamed(const char* name) {
  auto& table = Immortal<HandleTable>();
  std::scoped_lock lock(table.mutex);
  const auto found = table.named.find(name ? name : "");
  return found == table.named.end() ? nullptr : found->second.lock();
}

}  // namespace platform

BOOL CloseHandle(HANDLE handle) {
  auto& table = platform::Immortal<HandleTable>();
  std::unique_lock lock(table.mutex);
  const auto entry = table.open.extract(handle);
  lock.unlock();  // the object's destructor may take locks of its own
  return entry ? TRUE : platform::Fail(ERROR_INVALID_HANDLE);
}

DWORD GetLastError() { return t_last_error; }
void SetLastError(DWORD code) { t_last_error = code; }
