#include "game/match/play_tables.h"

#include <cstring>

#include "game/base/vpath.h"
#include "game/state/play_tables.h"
#include "vaun/core/diagnostics/print.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/loading/whole_file.h"

namespace {

constexpr char kFolder[] = "miscgame";
constexpr char kFile[] = "plays.bin";

bool StepsAreSound(const PLAYSTEP (&steps)[kMaxPlaySteps]) {
  for (const PLAYSTEP& step : steps) {
    if (step.duration == kPlayEnd) return true;
    if (step.flags & ~kPlayHolderMask || (step.flags & kPlayHolderMask) >= kPlayers) return false;
  }
  return false;  // a play must end
}

bool TablesAreSound(const PlayTables& tables) {
  for (const OFFENSIVESET& set : tables.set)
    if (set.first < 0 || set.count < 1 || set.first + set.count > kOffensivePlays) return false;
  for (const OFFENSIVEPLAY& play : tables.play)
    if (!StepsAreSound(play.step)) return false;
  for (const DEFENSIVESET& set : tables.defence)
    if (!StepsAreSound(set.step)) return false;
  return true;
}

bool Refuse(const char* path) {
  DEBUG_printf("%s is damaged: the teams run no called plays.\n", path);
  return false;
}

}  // namespace

bool PLAYTABLES_Load() {
  char path[kPathSize];
  VPATH_MakePath(path, kFolder, kFile);
  const int size = FILE_sizeatomicq(path);
  if (size <= 0) return false;
  if (size != static_cast<int>(sizeof(PlayTables))) return Refuse(path);
  const MemPtr<uint8_t> file(static_cast<uint8_t*>(FILE_loadatomicq(path, kMemTop)));
  if (!file) return Refuse(path);
  static PlayTables loaded;
  std::memcpy(&loaded, file.get(), sizeof loaded);
  if (!TablesAreSound(loaded)) return Refuse(path);
  PLAYTABLES = loaded;
  return true;
}
