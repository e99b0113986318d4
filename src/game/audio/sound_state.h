// What the files of this folder share. Nothing outside it includes this.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>

#include "game/state/felock.h"
#include "sound/sound.h"

namespace audio {

// What SND_init answered.
inline std::atomic<int> g_status = kSoundFailed;

// Guards the state of the whole folder, and comes after FELOCK. The music timer and the shut-down
// take it alone: the one must not wait for a frame, and the other may follow a crash.
inline std::recursive_mutex g_lock;

// Holds both locks, and is true while there is sound.
class Access {
 public:
  explicit operator bool() const { return g_status >= 0; }

 private:
  ScopedLock front_end_{FELOCK};
  std::scoped_lock<std::recursive_mutex> state_{g_lock};
};

// A loaded file. It is held by hand, since the heap is gone before static objects are.
std::span<uint8_t> LoadFile(const char* path);
void FreeFile(std::span<uint8_t>& file);

// A file of the game's sound that its reader refused. A missing one is simply left out; one that
// is there (an empty one too) is named in the log, once for the run, and left out as well.
void NoteRefused(const char* path);

// A bank file and its place in the library.
class Bank {
 public:
  bool loaded() const { return handle_ >= 0; }
  int handle() const { return handle_; }

  // A file that is missing or that the library refuses leaves the bank absent; a refused one is
  // named, as `source` where `path` is a copy of it.
  void Load(const char* path, const char* source = nullptr);
  void Free();

  // A sound handle, or an error.
  int Play(int sample, int volume) const;

 private:
  int handle_ = -1;
  std::span<uint8_t> image_;
};

// The path of a file of a virtual folder. If that is not on the hard disk, it is the path of a copy
// in the temporary folder, which goes on the given list of files to delete.
char* LocalPath(std::span<char> out, const char* folder, const char* file, int temporary_list);

// Practice and the playground have no arena around them.
bool IsStreetCourt();
bool IsNightCourt();

// The steps of Sound_Shutdown, with g_lock held.
void CloseMusic();
void FreeCourtSound();

}  // namespace audio
