#include "game/animation/file_bytes.h"

#include "game/base/vpath.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/loading/whole_file.h"

bool FILEBYTES_Use(const char* folder, const char* name, std::string& error,
                   bool (*use)(std::span<const uint8_t> bytes, const char* name, void* user),
                   void* user) {
  char path[kPathSize];
  VPATH_MakePath(path, folder, name);
  const int size = FILE_sizeatomicq(path);
  const MemPtr<uint8_t> bytes(size > 0 ? static_cast<uint8_t*>(FILE_loadatomicq(path, kMemTop))
                                       : nullptr);
  if (!bytes) {
    error = std::string(name) + ": missing";
    return false;
  }
  return use({bytes.get(), static_cast<size_t>(size)}, name, user);
}
