#include "game/audio/sound_state.h"

#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "game/base/pcutil.h"
#include "game/base/tempdir.h"
#include "game/base/vpath.h"
#include "game/state/game_setup.h"
#include "platform/text.h"
#include "sound/bank.h"
#include "vaun/core/diagnostics/print.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/loading/whole_file.h"

namespace audio {

std::span<uint8_t> LoadFile(const char* path) {
  auto* const block = static_cast<uint8_t*>(FILE_loadatomicq(path, MEM_defaultflags));
  return {block, block ? static_cast<size_t>(MEM_blocksize(block)) : 0};
}

void FreeFile(std::span<uint8_t>& file) { MEM_free(std::exchange(file, {}).data()); }

void NoteRefused(const char* path) {
  static std::mutex lock;
  static std::set<std::string>& named = *new std::set<std::string>;  // outlives the exit
  if (!PCUTIL_FileExists(path)) return;
  const std::scoped_lock hold(lock);
  if (named.insert(platform::ToUpper(path)).second)
    DEBUG_printf("%s is damaged: the game goes on without its sounds.\n",
                 VPATH_AsFound(path).c_str());
}

void Bank::Load(const char* path, const char* source) {
  image_ = LoadFile(path);
  const int added = image_.empty() ? kSoundFailed : SNDbankadd(&handle_, image_);
  if (added >= 0) return;
  Free();
  if (added == kSoundFailed) NoteRefused(source ? source : path);
}

void Bank::Free() {
  if (loaded()) SNDBANK_remove(handle_);
  handle_ = -1;
  FreeFile(image_);
}

int Bank::Play(int sample, int volume) const {
  if (!loaded()) return kSoundBadHandle;
  SNDPLAYOPTS options;
  options.volume = volume;
  return SNDBANK_play(handle_, sample, &options);
}

char* LocalPath(std::span<char> out, const char* folder, const char* file, int temporary_list) {
  char source[kPathSize];
  VPATH_MakePath(source, folder, file);
  if (!VPATH_IsLocal(folder)) {
    tempdir_create();
    char* const copy = tempdir_path(out, file);
    if (PCUTIL_CopyFile(source, copy, /*overwrite=*/false)) tempdir_addfile(copy, temporary_list);
    if (PCUTIL_FileExists(copy)) return copy;
  }
  platform::CopyText(out, source);
  return out.data();
}

bool IsStreetCourt() { return GAMESETUP.practice || GAMESETUP.courtflag; }

bool IsNightCourt() { return GAMESETUP.oneononecourt == 2; }

}  // namespace audio
