#include "game/base/screen.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <utility>

#include "game/base/network_game.h"
#include "game/state/feglobal.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"

namespace {

constexpr int kHistoryDepth = 15;

constexpr int kOverlays[] = {8,  9,  11, 14, 16, 22, 23, 31, 38,  39,
                             40, 51, 52, 53, 67, 81, 94, 95, 113, 118};

constexpr int kScreensWithoutPlayer[] = {kScreenVictory, kScreenGameIntro, kScreenStartMatch,
                                         kScreenShowcase};

// By the phase of the season, from 0.
constexpr int kSeasonScreens[] = {kScreenSchedule,    kScreenReSignPlayer, kScreenDraft,
                                  kScreenRookieDraft, kScreenRookieDraft,  kScreenFreeAgents};

// The lock is a leaf.
struct SCREENSTATE {
  std::mutex mutex;
  int current = kScreenFirstStart;
  std::array<int, kHistoryDepth> history = {};
  int depth = 0;
  bool changed = true;  // so that the first screen is entered
};

SCREENSTATE g_state;
std::atomic<int> g_pendingNext = kScreenGameSetup;
std::atomic<bool> g_running = false;
ScreenEntry g_entries[kScreenCount];
ScreenEntry g_networkEntries[kScreenCount];

bool IsAmong(const auto& ids, int id) { return std::ranges::count(ids, id) != 0; }

int SeasonScreen() {
  const size_t phase = feglobal.seasonphase;
  return phase < std::size(kSeasonScreens) ? kSeasonScreens[phase] : kScreenSchedule;
}

}  // namespace

int SCREEN_Record(int id) {
  const std::scoped_lock lock(g_state.mutex);
  const bool leaves_match =
      g_state.current == kScreenStartMatch || g_state.current == kScreenResumeMatch;
  if (GAMESETUP.attractstate == kAttractEnding && !leaves_match) id = kScreenGameSetup;
  g_state.history[g_state.depth] = std::exchange(g_state.current, id);
  g_state.changed = true;
  return id;
}

bool SCREEN_ShowsPlayer(int id) { return !IsAmong(kScreensWithoutPlayer, id); }

int SCREEN_GetCurrent() {
  const std::scoped_lock lock(g_state.mutex);
  return g_state.current;
}

int SCREEN_GetPrevious() {
  const std::scoped_lock lock(g_state.mutex);
  return g_state.history[g_state.depth];
}

bool SCREEN_IsOverlay(int id) { return IsAmong(kOverlays, id); }

void SCREEN_PushHistory() {
  const std::scoped_lock lock(g_state.mutex);
  g_state.depth = std::min(g_state.depth + 1, kHistoryDepth - 1);
  g_state.history[g_state.depth] = g_state.current;
}

void SCREEN_PopHistory() {
  const std::scoped_lock lock(g_state.mutex);
  g_state.depth = std::max(g_state.depth - 1, 0);
}

int SCREEN_SetPendingNext(int id) { return g_pendingNext = id; }
int SCREEN_TakePendingNext() { return g_pendingNext.exchange(kScreenGameSetup); }

void SCREEN_SetRunning(bool running) { g_running = running; }
bool SCREEN_IsRunning() { return g_running; }

namespace {

// Over a suspended match: the pause menu that was opened, else the screen of the stop.
int ScreenOverMatch() {
  if (g_bPauseMenu) return kScreenPause;
  switch (MATCHGLOBALS.matchstop) {
    case kStopHalfTime: return kScreenHalftime;
    case kStopEndOfGame: return kScreenEndGame;
    default: return kScreenPause;
  }
}

}  // namespace

int SCREEN_AfterGame() {
  if (g_bInMatch) return ScreenOverMatch();
  switch (GAMESETUP.mode) {
    case kModeSeason:
    case kModeFranchise: return SeasonScreen();
    case kModePlayoffs: return kScreenPlayoffTree;
    case kModePractice: return kScreenPracticeSetup;
    case kModeOneOnOne: return kScreenOneOnOneSetup;
    case kModeMultiplayer: return kScreenMultiplayerSetup;
    case kModeScenario: return kScreenScenario;
    default: return kScreenGameSetup;
  }
}

bool SCREEN_IsChanging() {
  const std::scoped_lock lock(g_state.mutex);
  return g_state.changed;
}

bool SCREEN_TakeChange(int* id) {
  const std::scoped_lock lock(g_state.mutex);
  *id = g_state.current;
  return std::exchange(g_state.changed, false);
}

ScreenEntry SCREEN_SetEntry(int id, ScreenEntry entry) {
  return id >= 0 && id < kScreenCount ? std::exchange(g_entries[id], entry) : nullptr;
}

ScreenEntry SCREEN_GetEntry(int id) {
  if (id < 0 || id >= kScreenCount) return nullptr;
  if (g_entries[id]) return g_entries[id];
  return MP_IsReached() ? g_networkEntries[id] : nullptr;
}

void SCREEN_SetNetworkEntry(int id, ScreenEntry entry) {
  if (id >= 0 && id < kScreenCount) g_networkEntries[id] = entry;
}
