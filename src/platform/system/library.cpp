#include "platform/library.h"

#include <dlfcn.h>
#include <elf.h>

#include <cstdio>
#include <map>
#include <mutex>

#include "platform/drive.h"
#include "platform/drive/host.h"
#include "platform/text.h"

using namespace platform;

namespace {

struct Module {
  std::string game_path;
  int loads;
};

// A module's handle is the one that the host's loader gives.
struct Modules {
  std::mutex mutex;
  std::map<HMODULE, Module> loaded;
};

HMODULE Program() {
  static const auto program = static_cast<HMODULE>(dlopen(nullptr, RTLD_NOW));
  return program;
}

std::string_view FileName(std::string_view path) {
  return path.substr(path.find_last_of("\\/:") + 1);
}

std::string WithExtension(std::string_view name) {
  const bool has_one = FileName(name).find('.') != std::string_view::npos;
  return std::string(name) + (has_one ? "" : ".dll");
}

std::string InGameFolder(std::string_view name) {
  return std::string(kGameFolder) + '\\' + std::string(name);
}

// What the host's loader takes for the module, or null for a handle that is not loaded.
void* HostHandle(HMODULE module) {
  if (!module || module == Program()) return Program();
  auto& modules = Immortal<Modules>();
  std::scoped_lock lock(modules.mutex);
  return modules.loaded.contains(module) ? module : nullptr;
}

void* FindSymbol(HMODULE module, const std::string& symbol) {
  void* const host = HostHandle(module);
  void* const address = host ? dlsym(host, symbol.c_str()) : nullptr;
  if (!address) SetLastError(ERROR_PROC_NOT_FOUND);
  return address;
}

bool HoldsItsSegments(std::FILE* file) {
  Elf64_Ehdr header;
  if (std::fread(&header, sizeof header, 1, file) != 1) return false;
  std::fseek(file, 0, SEEK_END);
  const uint64_t size = std::ftell(file);
  std::fseek(file, header.e_phoff, SEEK_SET);
  for (int i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment;
    if (std::fread(&segment, sizeof segment, 1, file) != 1) return false;
    if (segment.p_offset > size || segment.p_filesz > size - segment.p_offset) return false;
  }
  return true;
}

// The host's loader would map a file that was cut short, and fault on what is not there.
HMODULE OpenIfWhole(const std::string& host_path) {
  std::FILE* const file = std::fopen(host_path.c_str(), "rbe");
  if (!file) return nullptr;
  const bool whole = HoldsItsSegments(file);
  std::fclose(file);
  return whole ? static_cast<HMODULE>(dlopen(host_path.c_str(), RTLD_NOW)) : nullptr;
}

}  // namespace

HMODULE LoadLibraryA(const char* name) {
  std::string path = WithExtension(name);
  if (FileName(path) == path &&
      GetFileAttributesA(InGameFolder(path).c_str()) != INVALID_FILE_ATTRIBUTES)
    path = InGameFolder(path);
  const auto host = HostPath(path);
  const HMODULE module = host ? OpenIfWhole(*host) : nullptr;
  if (!module) return Fail(ERROR_MOD_NOT_FOUND, nullptr);

  auto& modules = Immortal<Modules>();
  std::scoped_lock lock(modules.mutex);
  ++modules.loaded.try_emplace(module, Module{*FullPath(path), 0}).first->second.loads;
  return module;
}

BOOL FreeLibrary(HMODULE module) {
  auto& modules = Immortal<Modules>();
  std::unique_lock lock(modules.mutex);
  const auto found = modules.loaded.find(module);
  if (found == modules.loaded.end()) return Fail(ERROR_INVALID_HANDLE);
  if (--found->second.loads == 0) modules.loaded.erase(found);
  lock.unlock();  // the module's destructors may call us
  return dlclose(module) == 0;
}

HMODULE GetModuleHandleA(const char* name) {
  if (!name) return Program();
  const std::string wanted = WithExtension(FileName(name));
  auto& modules = Immortal<Modules>();
  std::scoped_lock lock(modules.mutex);
  for (const auto& [handle, module] : modules.loaded)
    if (EqualNoCase(FileName(module.game_path), wanted)) return handle;
  return Fail(ERROR_MOD_NOT_FOUND, nullptr);
}

DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size) {
  if (!module || module == Program()) return CopyText({buffer, size}, InGameFolder("kovwin"));
  auto& modules = Immortal<Modules>();
  std::scoped_lock lock(modules.mutex);
  const auto found = modules.loaded.find(module);
  if (found == modules.loaded.end()) return Fail<DWORD>(ERROR_INVALID_HANDLE);
  return CopyText({buffer, size}, found->second.game_path);
}

void* GetProcAddress(HMODULE module, const char* name) {
  std::string symbol = name;
  if (const size_t at = symbol.find('@'); at != std::string::npos && symbol.starts_with('_'))
    symbol = symbol.substr(1, at - 1);
  return FindSymbol(module, symbol);
}

HRSRC FindResourceA(HMODULE module, const char* name, const char* type) {
  auto resource = static_cast<HRSRC>(FindSymbol(module, "kov_resources"));
  for (; resource && resource->name; ++resource)
    if (EqualNoCase(resource->name, name) && EqualNoCase(resource->type, type)) return resource;
  return Fail(ERROR_FILE_NOT_FOUND, nullptr);
}

// Resources are part of the module's image, so they are always loaded and never move.
const void* LoadResource(HMODULE, HRSRC resource) { return resource ? resource->begin : nullptr; }
const void* LockResource(const void* loaded) { return loaded; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
  return resource ? static_cast<DWORD>(resource->end - resource->begin) : 0;
}
