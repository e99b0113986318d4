// For the targets that play on the league: a drive of the data build's install, as a headless
// match plays on, its files linked and its league's tables copied, and the game started on it.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "fuzz/fuzz.h"
#include "game/league/tables/teams.h"
#include "game/match/play_tables.h"
#include "game/match/simulation.h"
#include "game/shell/headless.h"
#include "game/state/user_record.h"
#include "kovmatch/private_drive.h"
#include "platform/drive.h"

// The drive's folder; the game starts once, and ends the program when the install has no league.
inline const std::filesystem::path& FUZZ_StartLeague() {
  static const PrivateDrive drive(KOV_STAGE_DIR);
  static const bool started = [] {
    if (!drive.Ready()) return false;
    platform::MountDrive(drive.Folder());
    if (!HEADLESS_Start() || !PLAYTABLES_Load()) return false;
    se_teams_recalc();
    return true;
  }();
  if (!started) std::abort();
  return drive.Folder();
}

// Writes a file of the drive by its game path: in place of the install's link of that name, never
// through it.
inline void FUZZ_WriteLeagueFile(const std::string& game_path, FuzzBytes bytes) {
  FUZZ_StartLeague();
  const std::optional<std::string> host = platform::HostPath(game_path);
  if (!host) std::abort();
  const std::filesystem::path path = *host;
  std::filesystem::create_directories(path.parent_path());
  std::filesystem::remove(path);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
}

// Sets up the match that was loaded and plays it, computer against computer, for so many ticks or
// to its end.
inline void FUZZ_PlayMatch(int ticks) {
  MATCH_Setup();
  const MatchInput idle[kMatchUsers] = {};
  for (int tick = 0; tick < ticks && !MATCH_IsOver(); ++tick) MATCH_Tick(idle);
}
