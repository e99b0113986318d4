#include "game/base/pcutil.h"

#include <algorithm>
#include <string>

#include "platform/file.h"
#include "platform/folder.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "platform/window.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/pixels/palette.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/input/cursor.h"

namespace {

constexpr int kDriveCount = 26;
constexpr int kSurfacePool = 1;
constexpr int kReservedPaletteEntries = 2;

WINDOW* save_window;

std::string RootOf(int drive) { return {static_cast<char>('A' + drive), ':', '\\'}; }

HANDLE OpenExisting(const char* path, DWORD access) {
  return CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

bool PCUTIL_CopyFile(const char* source, const char* destination, bool overwrite) {
  return CopyFileA(source, destination, !overwrite);
}

int PCUTIL_DeleteIfWritable(const char* path) {
  const HANDLE file = OpenExisting(path, GENERIC_WRITE);
  if (file == INVALID_HANDLE_VALUE) return 1;
  CloseHandle(file);
  return DeleteFileA(path) ? 0 : 1;
}

bool PCUTIL_FileExists(const char* path) {
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA(path, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

int PCUTIL_FileSize(const char* path) {
  const HANDLE file = OpenExisting(path, GENERIC_READ);
  if (file == INVALID_HANDLE_VALUE) return 0;
  const DWORD size = GetFileSize(file, nullptr);
  CloseHandle(file);
  return size == INVALID_FILE_SIZE ? 0 : static_cast<int>(size);
}

bool PCUTIL_DriveExists(int drive) {
  return drive >= 0 && drive < kDriveCount && (GetLogicalDrives() >> drive & 1);
}

int PCUTIL_GetDrive() {
  char folder[MAX_PATH] = "";
  GetCurrentDirectoryA(sizeof folder, folder);
  return platform::ToUpper(folder[0]) - 'A';
}

bool PCUTIL_SetDrive(int drive) { return SetCurrentDirectoryA(RootOf(drive).c_str()); }

int64_t PCUTIL_DiskFree(int drive) {
  DWORD free_clusters, sectors_per_cluster, bytes_per_sector, total_clusters;
  if (PCUTIL_DiskFreeInfo(drive, &free_clusters, &sectors_per_cluster, &bytes_per_sector,
                          &total_clusters))
    return int64_t{free_clusters} * sectors_per_cluster * bytes_per_sector;

  char text[64];
  std::snprintf(text, sizeof text, "getdiskfree: GetDiskFreeSpace failed (%ld).",
                long{GetLastError()});
  PCUTIL_ErrorBox(text);
  return 0;
}

bool PCUTIL_DiskFreeInfo(int drive, DWORD* free_clusters, DWORD* sectors_per_cluster,
                         DWORD* bytes_per_sector, DWORD* total_clusters) {
  return GetDiskFreeSpaceA(RootOf(drive).c_str(), sectors_per_cluster, bytes_per_sector,
                           free_clusters, total_clusters);
}

void PCUTIL_ErrorBox(const char* text) { MessageBoxA(nullptr, text, "", MB_OK | MB_ICONHAND); }

void PCUTIL_GetMouse(int* buttons, int* x, int* y) { CURSOR_getpos(buttons, x, y); }

int PCUTIL_CountMouseButtons() { return GetSystemMetrics(SM_CMOUSEBUTTONS); }

void PCUTIL_SelectBackBuffer() { WINDOW_setback(); }

void PCUTIL_Flip() { WINDOW_flip(); }

void PCUTIL_SelectSaveWindow() {
  if (!save_window) {
    save_window =
        WINDOW_newdefault(DISPLAYINFO.screen_width, DISPLAYINFO.screen_height, kSurfacePool);
  }
  WINDOW_set(save_window);
}

void PCUTIL_RestoreScreen() {
  WINDOW_setscreen();
  if (save_window) SHAPE_drawopaque(save_window->shape, 0, 0);
  PCUTIL_SelectSaveWindow();
}

void PCUTIL_FreeSaveWindow() {
  if (save_window) WINDOW_destroy(save_window);
  save_window = nullptr;
}

void GFX_DrawShape(const SHAPE* shape, int x, int y) { SHAPE_drawhot(shape, x, y); }

void SHAPE_SetNextOffset(SHAPE* shape, const void* target) {
  shape->next = static_cast<const uint8_t*>(target) - reinterpret_cast<const uint8_t*>(shape);
}

void GFX_ExcludePaletteRange(int position, int length) {
  const std::span usable = PALETTE_usable();
  for (int entry = 0; entry < kPaletteSize; ++entry) {
    if (length == 0)
      usable[entry] = entry < kPaletteSize - kReservedPaletteEntries;
    else if (entry >= position && entry < int64_t{position} + length)
      usable[entry] = false;
  }
}
