#include "vaun/file/devices/mapped_file.h"

#include "platform/file.h"
#include "platform/mapping.h"

std::span<const uint8_t> CREDITS_MapFile(const char* path, HANDLE* file, HANDLE* mapping) {
  const HANDLE opened = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return {};
  const HANDLE made =
      CreateFileMappingA(opened, nullptr, PAGE_READONLY | SEC_COMMIT, 0, 0, nullptr);
  if (!made) {
    CloseHandle(opened);
    return {};
  }
  *file = opened;
  *mapping = made;
  const auto* view = static_cast<const uint8_t*>(MapViewOfFile(made, FILE_MAP_READ, 0, 0, 0));
  return {view, view ? GetFileSize(opened, nullptr) : 0};
}

void CREDITS_UnmapFile(const void* view, HANDLE file, HANDLE mapping) {
  if (view) UnmapViewOfFile(view);
  if (file) CloseHandle(file);
  if (mapping) CloseHandle(mapping);
}
