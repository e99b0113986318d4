#include <cstring>
#include <string_view>
#include <utility>

#include "game/animation/replay/replay.h"
#include "game/audio/court_sound.h"
#include "game/audio/crowd/crowd_sound.h"
#include "game/audio/match_effects.h"
#include "game/audio/music.h"
#include "game/audio/sound_manager.h"
#include "game/audio/speech/speech_banks.h"
#include "game/frontend/layout/loading_screen.h"
#include "game/input/controller_queues.h"
#include "game/match/events/match_events.h"
#include "game/match/loop/loop_calls.h"
#include "game/match/loop/match_loop.h"
#include "game/match/play_tables.h"
#include "game/match/simulation.h"
#include "game/render/renderer.h"
#include "game/render/texture_budget.h"
#include "game/settings/detail_settings.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "platform/text.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/net/connection/connection.h"
#include "vaun/texture/dtex.h"

namespace {

// A peer may wait this long, in ticks, while the other machine loads its match.
constexpr int kLoadingPacketTimeout = 5400;
constexpr int kMusicFadeTicks = 60;

int kept_packet_timeout;
int last_screen_width;

// The play-by-play, the colour and the game's own banks; one-on-one has a bank of its own, and
// practice has no commentary.
int SpeechBanks(bool practice, bool one_on_one) {
  if (practice) return 0;
  return one_on_one ? 1 : 3;
}

// The loading bar's length depends on what the match is going to load.
MatchLoad WhatTheMatchLoads() {
  const bool one_on_one = GAMESETUP.oneonone != 0;
  const bool practice = GAMESETUP.practice != 0;
  return {
      .practice = practice,
      .one_on_one = one_on_one,
      .shoot_out = GAMESETUP.threepoint != 0,
      .players = MATCHSETUP.home.player_count + MATCHSETUP.away.player_count,
      .speech_volume = GAMESETUP.speechvol,
      .arena_speech_volume = GAMESETUP.arenaspeechvol,
      .active_speech_volume = GAMESETUP.speechmixvol,
      .speech_language = feglobal.speechlanguage,
      .speech_banks = SpeechBanks(practice, one_on_one),
  };
}

void StopMusic() {
  Music_Fade(kMusicFadeTicks, /*wait=*/true);
  Music_Stop();
  Music_StopTimer();
}

void LoadSound() {
  Sound_LoadBanks(kCourtBank);
  Sound_ResetEffects();
  Sound_SetReverbSet();
  Sound_LoadCrowdBank();
  if (!GAMESETUP.threepoint) Sound_LoadFxBank();
  SPEECH_StartMatch();
  SPEECH_PrepareNames();
}

void StartSound() { CROWDSND_Start(); }

std::string_view TeamCode(const SETEAM& team) {
  return {team.TEAMABR2, strnlen(team.TEAMABR2, sizeof team.TEAMABR2)};
}

// Whether the match is on the playground decides its banks, its street music and what its
// first period starts with, all before the renderer starts.
void ChooseArena() {
  char arena[sizeof MATCHSETUP.arena_code];
  std::memcpy(arena, MATCHSETUP.arena_code, sizeof arena);
  RENDER_ChooseArena(arena);
}

// The arena, the court, the baskets and both sides' players, in the home arena and each side's
// colours.
void StartRenderer() {
  const ScopedLock lock(FELOCK);
  char arena[sizeof MATCHSETUP.arena_code];
  std::memcpy(arena, MATCHSETUP.arena_code, sizeof arena);
  char home[sizeof MATCHSETUP.home_team.TEAMABR2], away[sizeof home];
  platform::CopyText(home, TeamCode(MATCHSETUP.home_team));
  platform::CopyText(away, TeamCode(MATCHSETUP.away_team));
  RENDER_Init(/*frontend=*/false, arena, home, away);
  TexMem_RegisterSlotTypes();
  DTEX_upload();
}

void StopRenderer() {
  const ScopedLock lock(FELOCK);
  RENDER_Shutdown();
}

void StartOverlay() {
  if (const auto init = GAME_LoopCalls().overlay_init) init();
}

void StopOverlay() {
  if (const auto shutdown = GAME_LoopCalls().overlay_shutdown) shutdown();
}

// The crowd has gone with the match's teardown hook.
void FreeSound() {
  SPEECH_StopAll();
  Sound_FreeFxBank();
  Sound_FreeBanks(kCourtBank);
}

}  // namespace

void GAME_Enter() {
  kept_packet_timeout = CONNpackettimeout.exchange(kLoadingPacketTimeout);
  StopMusic();
  LOADSCRN_Begin(WhatTheMatchLoads());
  g_bLoadingActive = true;

  // A request to end the match belongs to the match it was made in: one that quit the last match
  // would end this one at its introduction.
  GAMESETUP.matchend = 0;
  // So are its recorded frames and the instant replay that its last dead ball asked for: the game
  // that ends on a basket is over before that replay is shown, and a match entered again (the
  // one-on-one rematch) would show it first and take the last game's clock and period from it.
  REPLAY_Reset();
  PLAYTABLES_Load();
  ChooseArena();
  LoadSound();
  MATCH_Setup();
  StartRenderer();
  GAME_ReloadDetail();
  StartOverlay();

  g_bLoadingActive = false;
  LOADSCRN_Complete();
  LOADSCRN_End();
  g_bInMatch = true;
  StartSound();
  ControllerInput_Flush();
  ControllerInput_SetEnabled(true);
  CONNpackettimeout = kept_packet_timeout;
}

void GAME_Exit() {
  ControllerInput_SetEnabled(false);
  ControllerInput_Flush();
  MATCHEVENT_Raise(kEventGameOverAudio);
  StopOverlay();
  StopRenderer();
  FreeSound();
  LOADSCRN_DestroyBar();
  g_bInMatch = false;
}

void GAME_PrepareDetail(bool check_width) {
  // The first match has no width to compare with.
  const int last = std::exchange(last_screen_width, DISPLAYINFO.screen_width);
  if (check_width && last != 0 && last != last_screen_width) DETAILS_LoadIni();
}

void GAME_ReloadDetail() { DETAILS_Apply(/*in_match=*/true); }

void GAME_ApplyDetail() { DETAILS_Apply(/*in_match=*/false); }

void GAME_RequestRestart() { GAMESETUP.restart = 1; }
bool GAME_RestartRequested() { return GAMESETUP.restart != 0; }
void GAME_ClearRestart() { GAMESETUP.restart = 0; }
