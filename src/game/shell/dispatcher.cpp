#include "game/shell/dispatcher.h"

#include <algorithm>

#include "game/audio/music.h"
#include "game/base/text_table.h"
#include "game/frontend/background.h"
#include "game/frontend/frame.h"
#include "game/frontend/screen_switch.h"
#include "game/shell/first_start.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "vaun/gfx/drawing/draw.h"

namespace {

struct IdRange {
  int first;
  int last;
};

constexpr IdRange kBlackScreens[] = {{0, 0}, {7, 7}, {41, 41}, {116, 116}};
constexpr IdRange kBlueScreens[] = {{5, 6},   {10, 10},  {12, 27},   {32, 32},  {34, 37},
                                    {47, 53}, {56, 57},  {61, 61},   {69, 70},  {79, 81},
                                    {84, 93}, {95, 104}, {106, 114}, {119, 119}};

// Screens that lead on by themselves, so that there is no going back to them.
constexpr IdRange kPassages[] = {{kScreenFirstStart, kScreenTitle},
                                 {kScreenQuit, kScreenQuit},
                                 {kScreenStartMatch, kScreenStartMatch},
                                 {kScreenResumeMatch, kScreenResumeMatch},
                                 {kScreenShowcase, kScreenShowcase}};

bool IsAmong(const auto& ranges, int id) {
  return std::ranges::any_of(ranges,
                             [id](IdRange ids) { return id >= ids.first && id <= ids.last; });
}

bool RunEntry(int id) {
  const ScreenEntry entry = SCREEN_GetEntry(id);
  if (entry) entry();
  return entry != nullptr;
}

void ShowLegal() {
  const ScopedLock lock(FELOCK);
  RunEntry(kScreenLegal);
}

void ClearPages() {
  const ScopedLock lock(FELOCK);
  GRAPH_clearpages(0);
}

void StartMusic() {
  Music_StartTimer();
  Music_PlaySong(nullptr);
}

// Attract mode passes the title over, and begins the song afresh.
void LeaveOpeningPictures() {
  if (GAMESETUP.attractstate == kAttractOff) {
    ClearPages();
    return SCREEN_Set(kScreenTitle);
  }
  Music_StopTimer();
  Music_Stop();
  ClearPages();
  StartMusic();
  SCREEN_Set(kScreenControllerSetup);
}

// An entry may have named the next screen itself.
void GoOn(int from, int to) {
  if (SCREEN_GetCurrent() == from) SCREEN_Set(to);
}

void Quit() {
  RunEntry(kScreenQuit);
  TEXT_PurgeGlobal();
  Sound_FreeStreamBuffer();
  feglobal.quit = true;
  SCREEN_SetRunning(false);
}

void TurnBack(int id) {
  const int previous = SCREEN_GetPrevious();
  if (SCREEN_IsOverlay(id)) {
    FE_UnfreezeScreen();
    return SCREEN_Set(previous);
  }
  // By way of game set-up, so that "back" from that screen does not lead here again.
  SCREEN_Set(kScreenGameSetup);
  if (id == kScreenStarters) return;  // as after the match that it would have led to
  const bool can_return = SCREEN_GetEntry(previous) && previous != kScreenGameSetup &&
                          !IsAmong(kPassages, previous) && !SCREEN_IsOverlay(previous);
  if (can_return) SCREEN_Set(previous);
}

}  // namespace

void SCREEN_SetBackgroundTint(int id) {
  if (IsAmong(kBlackScreens, id)) FEBG_SetScheme(kSchemeBlack);
  if (IsAmong(kBlueScreens, id)) FEBG_SetScheme(kSchemeBlue);
}

void SCREEN_Dispatch(int id) {
  SCREEN_SetBackgroundTint(id);
  switch (id) {
    case kScreenFirstStart: return APP_FirstStart();
    case kScreenLegal: ShowLegal(); return GoOn(id, kScreenLogo);
    case kScreenLogo: RunEntry(id); return GoOn(id, kScreenBeforeTitle);
    case kScreenBeforeTitle: return LeaveOpeningPictures();
    case kScreenTitle: RunEntry(id); return GoOn(id, kScreenGameSetup);
    case kScreenGameSetup: RunEntry(id); return StartMusic();
    case kScreenQuit: return Quit();
    case kScreenStartMatch:
    case kScreenResumeMatch: return SCREEN_SetRunning(false);
    default:
      if (!RunEntry(id)) TurnBack(id);
  }
}
