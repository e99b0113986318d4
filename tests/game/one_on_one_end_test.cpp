// The end of a game of one-on-one in the real game: its celebration, the "Game Over" panel over
// the court, and the rematch that it offers.

#include <atomic>

#include "game/base/screen.h"
#include "game/driver/game_run.h"
#include "game/driver/plain_screen.h"
#include "game/frontend/layout/toolbar.h"
#include "game/frontend/screen_switch.h"
#include "game/league/match/match_teams.h"
#include "game/match/events/match_events.h"
#include "game/match/loop/match_loop.h"
#include "game/render/player/player_looks.h"
#include "game/state/actor.h"
#include "game/state/court.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/replay.h"
#include "game/state/team_record.h"
#include "layouts/end1on1.h"
#include "platform/clock.h"
#include "platform/player_input.h"
#include "vaun/gfx/shapes/shape_file.h"

namespace {

using namespace player;

constexpr int kScanEscape = 0x01;  // the first keyboard player's pause
constexpr int kKeyboardController = 2;
constexpr int kHomeBall = 0, kAwayBall = 5;

// The last basket ends the game and starts its celebration: from then on the clock runs at its own
// pace, so that the script finds the scene still playing.
std::atomic<bool> g_ended;
// Whether the last basket asks for its instant replay, as one that the automatic replays rate
// does at the dead ball that it makes. The game is over before that dead ball is played.
std::atomic<bool> g_replayAsked;

// What a player's figure wears: his slot's atlas, from his side's kit and his own face.
uint32_t Kit(int slot) {
  const SHAPEFILE* atlas = PLRMODEL_SlotAtlas(slot);
  if (!atlas) return 0;
  const auto* byte = reinterpret_cast<const uint8_t*>(atlas);
  uint32_t hash = 2166136261u;
  for (uint32_t i = 0; i < atlas->size; ++i) hash = (hash ^ byte[i]) * 16777619u;
  return hash;
}

// The two on the court: the home side's first actor and the away side's.
constexpr int kCourtSlots[2] = {0, 5};
struct Dress {
  int16_t player;
  uint32_t kit;
};
Dress g_atTheEnd[2];

Dress DressOf(int slot) {
  const ACTOR* actor = ACTOR_Object(slot);
  return {actor && actor->player ? actor->player->PLAYERID : int16_t{-1}, Kit(slot)};
}

// The games entered again, and what the last one entered with: the choice to play the game again
// and the side that was to have the ball. The tick that the game in play has reached, and the side
// with the ball as its first tick is played.
std::atomic<int> g_rematches = 0;
std::atomic<int> g_restartChoice = 0;
std::atomic<int> g_rematchBall = 0;
std::atomic<uint32_t> g_tick = 0;
std::atomic<int> g_firstBall = -1;

void NoteTheGame(MatchEvent event, int, int, int) {
  if (event == kEventMatchRestart) {
    g_restartChoice = MATCHSETUP.restartmatch;
    g_rematchBall = GAMESETUP.oneononeball;
    ++g_rematches;
  }
  if (event == kEventMatchStart || event == kEventMatchRestart) g_firstBall = -1;
  g_tick = MATCHGLOBALS.tick;
  if (MATCHGLOBALS.tick > 0 && g_firstBall < 0)
    g_firstBall = MATCHGLOBALS.team == &TEAMRECS[1] ? kAwayBall : kHomeBall;
  if (event != kEventEndOfGame || g_ended.exchange(true)) return;
  if (g_replayAsked) {
    REPLAYDATA.autoreplay = 1;
    REPLAYDATA.marktime = static_cast<int32_t>(MATCHGLOBALS.tick);
  }
  for (int side = 0; side < 2; ++side) g_atTheEnd[side] = DressOf(kCourtSlots[side]);
  platform::SetClockSpeed(1);
}

// Behind the panel each player on the court is dressed as he played, and each portrait wears the
// kit and face that its player wears on the court.
void EachKeepsHisKit() {
  OnGameThread([] {
    for (int side = 0; side < 2; ++side) {
      const Dress now = DressOf(kCourtSlots[side]);
      EXPECT_NE(g_atTheEnd[side].kit, 0u) << side;
      EXPECT_EQ(now.player, g_atTheEnd[side].player) << "on the court, side " << side;
      EXPECT_EQ(now.kit, g_atTheEnd[side].kit) << "on the court, side " << side;
    }
    int shown = 0;
    for (int portrait = 0; portrait < 2; ++portrait) {
      const ACTOR* figure = ACTOR_Object(portrait);
      ASSERT_TRUE(figure && figure->player);
      for (int side = 0; side < 2; ++side) {
        if (figure->player->PLAYERID != g_atTheEnd[side].player) continue;
        EXPECT_EQ(Kit(portrait), g_atTheEnd[side].kit) << "in the portrait, side " << side;
        shown |= 1 << side;
      }
    }
    EXPECT_EQ(shown, 3) << "both players have a portrait";
    // The court draws its two players and nobody else: no actor lent to a portrait stands on it.
    int oncourt = 0;
    for (int id = 0; id < kFirstBallObject; ++id)
      if (const ACTOR* actor = ACTOR_Object(id); actor && actor->state < kOffCourtState)
        oncourt |= 1 << id;
    EXPECT_EQ(oncourt, 1 << kCourtSlots[0] | 1 << kCourtSlots[1]) << "the actors on the court";
  });
}

Start OneOnOne() {
  InstallGame();
  plain::WriteLayout();
  return {.driver = "rastsz", .clock_speed = 16, .prepare = [] {
            SCREEN_SetEntry(kScreenGameSetup, plain::Enter);
            MATCHEVENT_SetListener(NoteTheGame);
          }};
}

// A click that the match follows at once: the game is never idle while it plays.
void ClickIntoTheMatch(Object object) {
  const RECT rect = RectOf(object);
  WaitUntil("the click to be taken", [object] { return CanClick(object); });
  platform::ClickMouse((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// One-on-one to 11 on the playground, 765 at home against 350, with the keyboard's player on
// `user_side`; a user who never moves loses.
void SetUpTheGame(int user_side) {
  OnGameThread([user_side] {
    GAMESETUP.mode = kModeOneOnOne;
    GAMESETUP.oneonone = true;
    GAMESETUP.ptstowin = 11;
    GAMESETUP.oneononeplr2 = 765;
    GAMESETUP.oneononeplr1 = 350;
    GAMESETUP.ctrlside[kKeyboardController] = static_cast<uint8_t>(user_side);
    const ScopedLock lock(FELOCK);
    se_load_match_teams(MATCHSETUP.exhibhome, MATCHSETUP.exhibaway);
  });
}

// Until the game is over; with `late_keys`, an Escape and a click go in while its celebration
// plays, as a player does who wants the panel at once.
void PlayToTheEnd(bool late_keys) {
  g_ended = false;
  WaitUntil("the end of the game", [] { return g_ended.load(); });
  if (late_keys) {
    LetTimePass(300);
    platform::TapKey(kScanEscape);
    platform::ClickMouse(320, 240);
  }
  WaitForScreen(kScreenOneOnOneVictory);
  platform::SetClockSpeed(16);
  WaitUntilIdle();
  Shot("vict1on1_court");
  EachKeepsHisKit();
}

int Winner() {
  int winner = -1;
  OnGameThread(
      [&winner] { winner = TEAMRECS[1].score < TEAMRECS[0].score ? kHomeBall : kAwayBall; });
  return winner;
}

// The winner's ball: the next game is entered as a game played again, and is played from a check
// by the side that won the last.
void RematchWithTheWinnersBall() {
  const int winner = Winner();
  Click(Toolbar(kToolbarNext));
  WaitForScreen(kScreenOneOnOneEnd);
  g_ended = false;
  ClickIntoTheMatch(layouts::end1on1::kWinnerButton);
  WaitUntil("the next game in play",
            [] { return g_ended || (g_rematches == 1 && g_tick > 20u * kMatchTicksPerSecond); });
  EXPECT_EQ(g_restartChoice, 1);
  EXPECT_EQ(g_rematchBall, winner);
  EXPECT_FALSE(g_ended) << "the next game ended at " << g_tick;
  EXPECT_EQ(g_firstBall, winner);
}

struct Ending {
  const char* name;
  int user_side;
  bool late_keys;
  bool replay_asked = false;
};

class Rematch : public testing::TestWithParam<Ending> {};

TEST_P(Rematch, EachKeepsHisKitBehindThePanelAndTheWinnersBallPlaysANewGame) {
  g_replayAsked = GetParam().replay_asked;
  Play(OneOnOne(), [] {
    SetUpTheGame(GetParam().user_side);
    plain::target = kScreenStartMatch;
    ClickIntoTheMatch(plain::kButton);
    PlayToTheEnd(GetParam().late_keys);
    RematchWithTheWinnersBall();
  });
}

INSTANTIATE_TEST_SUITE_P(Each, Rematch,
                         testing::Values(Ending{"UserAwayLost", kSideAway, false},
                                         Ending{"UserAwayLostAndPressedLate", kSideAway, true},
                                         Ending{"UserHomeLostAndPressedLate", kSideHome, true},
                                         Ending{"UserAwayLostOnAReplayedBasket", kSideAway, false,
                                                true}),
                         [](const auto& test) { return test.param.name; });

}  // namespace
