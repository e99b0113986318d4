#include "game/frontend/controls/services.h"

#include <atomic>
#include <cstring>
#include <utility>

#include "game/base/vpath.h"
#include "game/frontend/controls/framework.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/file/devices/blocking_file.h"
#include "vaun/gfx/shapes/shape_file.h"

namespace {

constexpr int kFilePriority = 100;

constexpr VOCTSOUNDHOOKS kSilence = {[](int) {}, [] {}, [] {}};

std::atomic<const VOCTSOUNDHOOKS*> sound_hooks = &kSilence;
std::atomic<HWND> hint_window = nullptr;

}  // namespace

void VOCT_SetSoundHooks(const VOCTSOUNDHOOKS* hooks) { sound_hooks = hooks; }

void VOCT_SetHintWindow(HWND window) { hint_window = window; }
HWND VOCT_GetHintWindow() { return hint_window; }

namespace voct {

const VOCTSOUNDHOOKS& Sounds() { return *sound_hooks; }

void Play(Sound sound) { Sounds().play_effect(static_cast<int>(sound)); }

void ShowHint(const char* text) {
  SendMessageA(hint_window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

LRESULT CopyTextOut(const char* text, char* buffer, size_t capacity) {
  if (buffer && capacity > 0) platform::CopyText({buffer, capacity}, text ? text : "");
  return text ? static_cast<LRESULT>(std::strlen(text) + 1) : 0;
}

bool OpenArt(CONTROLART& art, const char* default_folder, int frame) {
  if (!art.folder) art.folder = default_folder;
  char path[kPathSize];
  VPATH_MakePath(path, art.folder, art.file ? art.file : "");

  art.contents = SHAPE_parsefile(VPATH_MapFile(path, &art.handle));
  if (!art.contents || SHAPE_count(art.contents) == 0) {
    const bool found = art.handle != 0;
    CloseArt(art);
    ERROR_report(found ? "File %s is damaged!\n" : "File %s not found!\n", path);
    return false;
  }
  art.shape =
      SHAPE_entry(art.contents, frame >= 0 && frame < SHAPE_count(art.contents) ? frame : 0);
  return true;
}

void CloseArt(CONTROLART& art) {
  art.contents = nullptr;
  art.shape = nullptr;
  if (art.handle) FILE_close(std::exchange(art.handle, 0), kFilePriority);
}

}  // namespace voct
