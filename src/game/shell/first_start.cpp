#include "game/shell/first_start.h"

#include <algorithm>

#include "game/frontend/frame.h"
#include "game/render/camera.h"
#include "game/shell/pcutil.h"
#include "game/shell/screen.h"
#include "game/shell/switches.h"
#include "game/shell/vpath.h"
#include "game/state/feglobal.h"
#include "game/state/game_setup.h"
#include "vaun/core/error.h"

namespace {

constexpr int kFinalsRound = 3;

void RestoreTable(const char* stored, const char* working) {
  char from[kPathSize];
  char to[kPathSize];
  VPATH_MakePath(from, "origdb", stored);
  VPATH_MakePath(to, "dbdata", working);
  if (!PCUTIL_CopyFile(from, to, /*overwrite=*/true))
    ERROR_report("Unable to copy %s to %s\n", from, to);
}

void SetLeagueDefaults() {
  feglobal.seasonyear = kFirstSeasonYear;
  feglobal.seasonindex = 0;
  feglobal.seasonlength = kSeasonLong;
  feglobal.freeagentoption = feglobal.cpuacceptance = feglobal.cputrades = true;
  feglobal.keephistory = feglobal.offseason = feglobal.editcputeams = true;
  feglobal.lastplayoffround = kFinalsRound;
}

void ChooseFirstScreen() {
  if (!g_switches.connect && !g_switches.host && !g_switches.matchmaker)
    return SCREEN_Set(kScreenLegal);
  FE_Init();
  SCREEN_Set(g_switches.matchmaker ? kScreenMatchmaker : kScreenInternetConnect);
}

}  // namespace

void APP_FirstStart() {
  RestoreTable("playstat.dbf", "playstat.dbf");
  RestoreTable("seasonl.dbf", "schedule.dbf");
  std::ranges::fill(GAMESETUP.ctrlpos, -1);
  CAM_LoadSettings();
  SetLeagueDefaults();
  ChooseFirstScreen();
}
