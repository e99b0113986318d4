// A player's own moments in the real game: the turbo that his key holds and the bar under him that
// shows it, and games that play out anew each time he starts one.

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "game/base/screen.h"
#include "game/driver/game_run.h"
#include "game/driver/plain_screen.h"
#include "game/frontend/screen_switch.h"
#include "game/league/match/match_teams.h"
#include "game/match/loop/match_loop.h"
#include "game/match/simulation.h"
#include "game/render/player/player_marks.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/court.h"
#include "game/state/details.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/stat_line.h"
#include "game/state/team_record.h"
#include "game/state/user_record.h"
#include "platform/clock.h"
#include "platform/player_input.h"
#include "vaun/core/threads/critsect.h"

namespace {

using namespace player;

constexpr int kKeyboardController =
    2;  // the first keyboard player: the arrows, and space for turbo
constexpr int kScanSpace = 0x39;

// A game as it ended: the seeds it started from, and its line.
struct Game {
  uint32_t seed, seed2;
  int score[2], ticks, twos[2], rebounds;
};
constexpr int kGames = 2;
Game g_games[kGames];
std::atomic<int> g_started;

void Note(Game& game) {
  game.score[0] = TEAMRECS[0].score, game.score[1] = TEAMRECS[1].score;
  game.ticks = static_cast<int>(MATCHGLOBALS.tick);
  game.twos[0] = game.twos[1] = game.rebounds = 0;
  for (int line = kMatchRosterSize; line < 2 * kMatchRosterSize; ++line) {
    game.twos[0] += BOXSCORE[line].value[kBoxScoreGame][kStatTwosMade];
    game.twos[1] += BOXSCORE[line].value[kBoxScoreGame][kStatTwosAttempted];
    game.rebounds += BOXSCORE[line].value[kBoxScoreGame][kStatRebounds];
  }
}

// Game set-up, and the one-on-one set-up after a game: each starts the next game of one-on-one to
// 11, the keyboard player at home, until the games are played.
void StartAGame() {
  const int started = g_started;
  if (started > 0) Note(g_games[started - 1]);
  if (started == kGames) return plain::Enter();
  GAMESETUP.mode = kModeOneOnOne;
  GAMESETUP.oneonone = true;
  GAMESETUP.ptstowin = 11;
  GAMESETUP.oneononeplr2 = 765;
  GAMESETUP.oneononeplr1 = 350;
  GAMESETUP.ctrlside[kKeyboardController] = kSideHome;
  {
    const ScopedLock lock(FELOCK);
    se_load_match_teams(MATCHSETUP.exhibhome, MATCHSETUP.exhibaway);
  }
  g_games[started].seed = GAMESETUP.seed;
  g_games[started].seed2 = GAMESETUP.seed2;
  g_started = started + 1;
  SCREEN_Set(kScreenStartMatch);
}

Start GamesOfOneOnOne() {
  InstallGame();
  plain::WriteLayout();
  return {.driver = "rastsz", .clock_speed = 32, .prepare = [] {
            SCREEN_SetEntry(kScreenGameSetup, StartAGame);
            SCREEN_SetEntry(kScreenOneOnOneSetup, StartAGame);
            for (const int over : {kScreenKeyPlayers, kScreenPlayerOfGame, kScreenOneOnOneVictory,
                                   kScreenOneOnOneEnd})
              SCREEN_SetEntry(over, nullptr);
          }};
}

// Two games against a user who never moves, started one after the other as the window starts
// them, begin from numbers of their own and so play out differently.
TEST(MatchMoments, TwoGamesInOneProgramPlayOutDifferently) {
  Play(GamesOfOneOnOne(), [] {
    WaitUntil("both games", [] { return g_started == kGames && plain::entries > 0; });
    const Game& one = g_games[0];
    const Game& two = g_games[1];
    for (const Game& g : g_games)
      std::printf("seeds %u %u: %d-%d in %d ticks, twos %d/%d, rebounds %d\n", g.seed, g.seed2,
                  g.score[0], g.score[1], g.ticks, g.twos[0], g.twos[1], g.rebounds);
    EXPECT_TRUE(one.seed != two.seed || one.seed2 != two.seed2) << "the same numbers";
    for (const Game& game : g_games) EXPECT_EQ(std::max(game.score[0], game.score[1]), 11);
    EXPECT_TRUE(one.ticks != two.ticks || one.twos[0] != two.twos[0] ||
                one.twos[1] != two.twos[1] || one.rebounds != two.rebounds)
        << "both ended " << one.score[0] << "-" << one.score[1] << ", twos " << one.twos[0] << "/"
        << one.twos[1] << ", rebounds " << one.rebounds << ", after " << one.ticks << " ticks";
  });
}

Start AKeyboardPlayerAtHome() {
  InstallGame();
  plain::WriteLayout();
  return {.driver = "rastsz", .clock_speed = 4, .prepare = [] {
            // The bars under his man, as the graphics settings can show them.
            SCREEN_SetEntry(kScreenGameSetup, [] {
              DETAILSVARS.fatigueind = 1;
              DETAILSVARS.iddisplay = 0;
              plain::Enter();
            });
            for (const int over : {kScreenKeyPlayers, kScreenPlayerOfGame, kScreenOneOnOneVictory})
              SCREEN_SetEntry(over, nullptr);
          }};
}

// His man as a tick left him, noted on the game thread.
struct HisMan {
  bool controlled = false;
  bool turbo = false;
  int meter = 0;
  uint32_t tick = 0;  // of the ticks played
};

// A picture as it was shown, with his man as it was drawn in it and where the frame drew his
// label and its bars.
struct Look {
  platform::Frame frame;
  HisMan him;
  SCREENBOX label;
};
using Wanted = bool (*)(const HisMan&);

std::mutex g_him_lock;
HisMan g_him;
// A picture that the script waits for: taken after the first tick at which the frame shown drew
// his man as it wants him, with his label in it.
std::string g_look_name;
Wanted g_look_wanted = nullptr;
std::optional<Look> g_look;

HisMan NoteOf(uint32_t tick) {
  HisMan him{.tick = tick};
  const int man = USERS[kKeyboardController].controlled;
  if (const ACTOR* actor = man >= 0 ? ACTOR_Object(man) : nullptr) {
    him.controlled = true;
    him.turbo = actor->flags & kActorTurbo;
    him.meter = actor->meter2;
  }
  return him;
}

// Between ticks the frame shown is the last one drawn, from his man as the last tick before it
// left him.
void NoteHisMan() {
  static uint32_t frames = 0;
  static HisMan last, drawn;
  if (GAME_FramesDrawn() != frames) frames = GAME_FramesDrawn(), drawn = last;
  const HisMan him = last = NoteOf(GAME_TicksPlayed());
  const int man = USERS[kKeyboardController].controlled;
  const SCREENBOX label =
      man >= 0 && man < plrmarks::kPlayers ? g_playerMarks[man].label : SCREENBOX{};
  const std::scoped_lock lock(g_him_lock);
  g_him = him;
  if (g_look_wanted && g_look_wanted(drawn) && !label.Empty()) {
    g_look = Look{Shot(g_look_name), drawn, label};
    g_look_wanted = nullptr;
  }
}

HisMan Him() {
  const std::scoped_lock lock(g_him_lock);
  return g_him;
}

Look LookAtHim(const std::string& name, Wanted wanted) {
  {
    const std::scoped_lock lock(g_him_lock);
    g_look.reset();
    g_look_name = name;
    g_look_wanted = wanted;
  }
  WaitUntil("a picture of him: " + name, [] {
    const std::scoped_lock lock(g_him_lock);
    return g_look.has_value();
  });
  const std::scoped_lock lock(g_him_lock);
  return *g_look;
}

// The longest run of one colour about the foot of his label, where its bars are drawn.
int LongestRun(const Look& look, uint16_t colour) {
  constexpr int kMargin = 8;
  const SCREENBOX& box = look.label;
  const platform::Frame& frame = look.frame;
  int most = 0;
  for (int y = std::max(0, int(box.bottom) - kMargin);
       y < std::min(frame.height, int(box.bottom) + kMargin); ++y)
    for (int x = std::max(0, int(box.left) - kMargin), run = 0;
         x < std::min(frame.width, int(box.right) + kMargin); ++x) {
      run = frame.at(x, y) == colour ? run + 1 : 0;
      most = std::max(most, run);
    }
  return most;
}

std::ostream& operator<<(std::ostream& out, const Look& look) {
  const SCREENBOX& box = look.label;
  return out << ": his label at " << box.left << "," << box.top << " to " << box.right << ","
             << box.bottom << ", the meter at " << look.him.meter << (look.him.turbo ? " in" : "")
             << " turbo after tick " << look.him.tick;
}

constexpr uint16_t kWhite565 = 0xFFFF, kBlue565 = 0x0019;  // 0xFFFFFF and 0x0000C8

// His space bar holds turbo: the meter under him drains, its bar all white, and once he lets go it
// fills again, in its own colour.
TEST(MatchMoments, TheTurboKeyDrainsTheBarUnderHisManAndItFillsAgain) {
  Play(AKeyboardPlayerAtHome(), [] {
    OnGameThread([] {
      GAMESETUP.ctrlside[kKeyboardController] = kSideHome;
      const ScopedLock lock(FELOCK);
      se_load_match_teams(MATCHSETUP.exhibhome, MATCHSETUP.exhibaway);
    });
    AfterEachTick(NoteHisMan);
    plain::target = kScreenStartMatch;
    // A click that the match follows at once: the game is never idle while it plays.
    const RECT rect = RectOf(plain::kButton);
    WaitUntil("the click to be taken", [] { return CanClick(plain::kButton); });
    platform::ClickMouse((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    WaitUntil("play",
              [] { return Him().controlled && GAME_TicksPlayed() > 2 * kMatchTicksPerSecond; });
    platform::PressKey(kScanSpace);
    const Look held = LookAtHim("turbo_held", [](const HisMan& him) {
      return him.controlled && him.turbo && him.meter > 0 && him.meter < kMeterFull / 2;
    });
    WaitUntil("the meter dry", [] {
      const HisMan him = Him();
      return him.controlled && him.meter == 0;
    });
    platform::ReleaseKey(kScanSpace);
    const Look filling = LookAtHim("turbo_filling", [](const HisMan& him) {
      return him.controlled && !him.turbo && him.meter > kMeterFull * 3 / 4;
    });
    EXPECT_GE(LongestRun(held, kWhite565), 10) << "a white bar while turbo is held" << held;
    EXPECT_GE(LongestRun(filling, kBlue565), 25)
        << "a bar in its own colour, three quarters full" << filling;
    EXPECT_LT(LongestRun(filling, kWhite565), 25) << "and not white" << filling;
  });
}

}  // namespace
