#include "game/shell/arena_video.h"

#include <utility>

#include "game/base/vpath.h"
#include "game/state/details.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/file/loading/whole_file.h"
#include "vaun/video/video.h"

namespace {

constexpr int kSide = 256;
constexpr int kDepth = 16;
constexpr int kStreamSize = 256 * 1024;

VIDEO* g_video = nullptr;
char g_path[kPathSize];

}  // namespace

void ARENAVIDEO_Play(const char* name) {
  ARENAVIDEO_Stop();
  if (!FILE_exists(VPATH_MakePath(g_path, "movies", name))) return;
  g_video = VIDEO_create(kSide, kSide, kDepth, kStreamSize, MEM_defaultflags);
  if (!g_video) return;
  VIDEO_spoolfile(g_video, g_path);
  VIDEO_startplayback(g_video);
}

void ARENAVIDEO_Update() {
  if (!g_video || !DETAILSVARS.jumbotron) return;
  SYNCTASK_poll(0);
  switch (VIDEO_state(g_video)) {
    case kVideoIdle: return VIDEO_spoolfile(g_video, g_path);
    case kVideoReady: return VIDEO_startplayback(g_video);
    default: VIDEO_updateframe(g_video);
  }
}

void ARENAVIDEO_Stop() {
  if (g_video) VIDEO_destroy(std::exchange(g_video, nullptr));
}
