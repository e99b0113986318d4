// The player behind the front end's screens: dressed as a league player, drawn in 3D, and changed
// for another after his hold. KOV_SHOTS=DIR keeps a sequence of the screen's frames.

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "game/driver/game_run.h"
#include "game/render/player/player_pose.h"
#include "game/screens/after/after_entries.h"
#include "game/screens/viewer/fe_player.h"

namespace {

using namespace player;

std::string Numbered(const char* what, int n) {
  char name[64];
  std::snprintf(name, sizeof name, "%s_%03d", what, n);
  return name;
}

struct Shown {
  int id = -1;
  int team = -1;
  bool dressed = false;
  bool textured = false;
  int state = -1;
};

Shown Look() {
  Shown shown;
  OnGameThread([&] {
    const FEPLAYER* figure = FEPLAYER_Slot(feplayer::kFirstSlot);
    shown = {figure->info.PLAYERID, figure->info.TEAM, figure->dressed,
             g_playerSlots[feplayer::kFirstSlot].textures[0] != nullptr, figure->state};
  });
  return shown;
}

class FrontEndPlayer : public WithEachDriver {};

TEST_P(FrontEndPlayer, TheChampionsPlayersTakeTurnsOnTheirScreen) {
  const char* shots = std::getenv("KOV_SHOTS");
  Play({.driver = GetParam(), .screen = kScreenVictory, .clock_speed = shots ? 1.0 : 4.0}, [&] {
    int champions = -1;
    OnGameThread([&] { champions = VICTORY_Champion().TEAMNUM; });
    // The first is held eight seconds and each after him five, with a fade of under a second
    // out and in between: the third shows about 17 seconds in. The viewer drops the time of a
    // frame that comes over a second late, so on a loaded machine he comes later still.
    std::set<int> ids, states;
    for (int n = 0; n < 400 && ids.size() < 3; ++n) {
      if (shots && n % 2 == 0) Shot(Numbered("champions", n));
      const Shown now = Look();
      EXPECT_TRUE(now.dressed);
      EXPECT_TRUE(now.textured);
      EXPECT_EQ(now.team, champions);
      ids.insert(now.id);
      states.insert(now.state);
      LetTimePass(250);
    }
    EXPECT_GE(ids.size(), 3u);
    EXPECT_TRUE(states.contains(feplayer::kFadeOut) && states.contains(feplayer::kFadeIn));
  });
}

PLAY_WITH_EACH_DRIVER(FrontEndPlayer);

}  // namespace
