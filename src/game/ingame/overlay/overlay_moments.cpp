#include "game/ingame/overlay/overlay_moments.h"

#include <cstdlib>

#include "game/ingame/overlay/overlay.h"
#include "game/state/match_globals.h"
#include "game/state/team_record.h"

namespace {

constexpr int kDroughtTicks = 5400;

bool OnRun(const TEAMREC& team) {
  return (team.run & kRunShown) == 0 && team.run >= OVERLAYSTATUS.runthreshold;
}

bool InDrought(const TEAMREC& team) {
  return (team.lastscore & kDroughtShown) == 0 &&
         static_cast<int64_t>(team.lastscore) - MATCHGLOBALS.gameclock >= kDroughtTicks;
}

}  // namespace

bool OVERLAY_IsCloseGame() { return std::abs(TEAMRECS[0].score - TEAMRECS[1].score) < 4; }

bool OVERLAY_IsRun() { return OnRun(TEAMRECS[0]) || OnRun(TEAMRECS[1]); }

bool OVERLAY_IsDrought() { return InDrought(TEAMRECS[0]) || InDrought(TEAMRECS[1]); }
