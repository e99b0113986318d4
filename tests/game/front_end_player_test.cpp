// The player behind the front end's screens: dressed as a league player, drawn in 3D, and changed
// for another after his hold. KOV_SHOTS=DIR keeps a sequence of the screen's frames.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "game/driver/game_run.h"
#include "game/frontend/background.h"
#include "game/render/player/player_looks.h"
#include "game/render/player/player_pose.h"
#include "game/render/renderer.h"
#include "game/screens/after/after_entries.h"
#include "game/screens/viewer/fe_player.h"
#include "game/state/actor.h"
#include "platform/clock.h"
#include "vaun/core/timing/timer.h"
#include "vaun/texture/render_state.h"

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
  // At the clock's own pace: the viewer drops a frame that comes over a second of the clock late,
  // and a faster clock makes a slow frame of a loaded machine that late.
  Play({.driver = GetParam(), .screen = kScreenVictory, .clock_speed = 1.0}, [&] {
    int champions = -1;
    bool ball = true;
    OnGameThread([&] {
      champions = VICTORY_Champion().TEAMNUM;
      ball = FEPLAYER_BallVisible();
    });
    EXPECT_FALSE(ball) << "the champions stand without the ball";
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

// The red, green and blue of a 565 pixel, each 0-255.
struct Rgb {
  int r, g, b;
};
Rgb Channels(uint16_t p) { return {(p >> 11) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3}; }

// A cross-fade from the champion on show (slot 8) into a player of another team (slot 9), shown
// at a given fade: twice, so that what moves on its own can be told apart.
struct Shots {
  platform::Frame first, second;
};
Shots CrossFadeAt(float fade, const std::string& name) {
  OnGameThread([&] {
    FEPLAYER_SetState(feplayer::kFirstSlot, fade < 1 ? feplayer::kCrossFade : feplayer::kHold);
    FEPLAYER_SetFade(feplayer::kFirstSlot, fade);
  });
  WaitForFrames(3);
  Shots shots{Shot(name), {}};
  WaitForFrames(2);
  shots.second = Shot(name + "_again");
  return shots;
}

// The figure holds still: his clips barely move, and the champions' turns wait. The lights that
// sweep the background of a hardware driver are taken away.
void HoldStill() {
  ACTOR* actor = g_frontEndFigures[0];
  for (ANIMCHANNEL& channel : actor->channel) channel.rate = 1;
  FEPLAYER_SetHold(feplayer::kFirstSlot, 1 << 20);
  if (!g_bSoftDriver) FEBG_Free();
}

TEST_P(FrontEndPlayer, ACrossFadeBlendsTheOutgoingPlayerIntoTheIncomingOne) {
  Play({.driver = GetParam(), .screen = kScreenVictory, .clock_speed = 1.0}, [&] {
    WaitUntil("the champion to be dressed", [] { return Look().dressed && Look().textured; });
    bool incoming_dressed = false;
    OnGameThread([&] {
      HoldStill();
      const int team = FEPLAYER_Slot(feplayer::kFirstSlot)->info.TEAM;
      for (int i = 0; i < 50 && FEPLAYER_Slot(feplayer::kFirstSlot + 1)->info.TEAM == team; ++i)
        FEPLAYER_Load(feplayer::kFirstSlot + 1);
      FEPLAYER_Build(feplayer::kFirstSlot + 1);
      incoming_dressed = FEPLAYER_Slot(feplayer::kFirstSlot + 1)->dressed;
    });
    ASSERT_TRUE(incoming_dressed);
    // The fade moves on by the ticks between frames, which a loaded machine makes many: with the
    // clock this slow it stays where each shot sets it, however long a frame takes.
    platform::SetClockSpeed(0.05);
    const Shots out = CrossFadeAt(1, "crossfade_out");
    const Shots mid = CrossFadeAt(0.5f, "crossfade_mid");
    // Past its last step the fade's alpha is 0: the incoming player alone.
    const Shots in = CrossFadeAt(0.001f, "crossfade_in");
    // The end of the cross-fade gives slot 8 what slot 9 wore.
    OnGameThread([] { PLRMODEL_SwapFigures(feplayer::kFirstSlot, feplayer::kFirstSlot + 1); });
    const Shots end = CrossFadeAt(1, "crossfade_end");
    // The figure's pixels: those in which the two players differ clearly, and which hold from one
    // frame to the next.
    const auto far = [](uint16_t p, uint16_t q) {
      const Rgb x = Channels(p), y = Channels(q);
      return std::abs(x.r - y.r) > 32 || std::abs(x.g - y.g) > 32 || std::abs(x.b - y.b) > 32;
    };
    // How far a pixel of the mid-fade has gone from the outgoing player's toward the incoming
    // one's, on the channel in which they differ most.
    const auto share = [](const Rgb& from, const Rgb& to, const Rgb& at) {
      const int channels[3][3] = {{from.r, to.r, at.r}, {from.g, to.g, at.g}, {from.b, to.b, at.b}};
      const auto* c = std::max_element(std::begin(channels), std::end(channels),
                                       [](const auto& p, const auto& q) {
                                         return std::abs(p[1] - p[0]) < std::abs(q[1] - q[0]);
                                       });
      return double((*c)[2] - (*c)[0]) / double((*c)[1] - (*c)[0]);
    };
    const std::vector<uint16_t>& a = out.first.pixels;
    const std::vector<uint16_t>& b = in.first.pixels;
    const std::vector<uint16_t>& m = mid.first.pixels;
    ASSERT_EQ(a.size(), m.size());
    int differing = 0, between = 0, unlike_in = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      if (!far(a[i], b[i]) || far(a[i], out.second.pixels[i]) || far(b[i], in.second.pixels[i]) ||
          far(m[i], mid.second.pixels[i]))
        continue;
      ++differing;
      const double t = share(Channels(a[i]), Channels(b[i]), Channels(m[i]));
      between += t > 0.3 && t < 0.7;
      unlike_in += far(end.first.pixels[i], b[i]);
    }
    std::printf("differing %d between %d unlike_in %d\n", differing, between, unlike_in);
    EXPECT_GT(differing, 2000) << "the two players' uniforms differ";
    EXPECT_GT(between, differing * 19 / 20) << "in mid-fade each lies half way between the two";
    EXPECT_LT(unlike_in, differing / 50) << "at its end only the incoming player shows";
  });
}

// The music screen leaves room right of its list of songs, and a player stands in it: he is drawn
// there and nowhere else, and after the hold of his place he changes into another at the next.
TEST_P(FrontEndPlayer, APlayerStandsInTheRoomOfTheMusicScreenAndChangesAfterHisHold) {
  Play({.driver = GetParam(), .screen = kScreenMusicSelect, .clock_speed = 1.0}, [&] {
    WaitUntil("the player to be dressed", [] { return Look().dressed && Look().textured; });
    OnGameThread([] {
      FEPLAYER_SetHold(feplayer::kFirstSlot, 1 << 20);
      if (!g_bSoftDriver) FEBG_Free();
    });
    WaitForFrames(3);
    const platform::Frame shown = Shot("music_player");
    OnGameThread([] { RENDER_ShowFrontEndPlayer(false); });
    WaitForFrames(3);
    const platform::Frame empty = Shot("music_without_player");
    OnGameThread([] { RENDER_ShowFrontEndPlayer(true); });
    // The room: right of the list and of its note, over the toolbar. The title's ball turns on
    // its own.
    const auto in_room = [](int x, int y) { return x >= 546 && y < 436; };
    int inside = 0, outside = 0;
    for (int y = 80; y < shown.height; ++y)
      for (int x = 0; x < shown.width; ++x)
        if (shown.at(x, y) != empty.at(x, y)) ++(in_room(x, y) ? inside : outside);
    EXPECT_GT(inside, 4000) << "he stands in the room";
    EXPECT_EQ(outside, 0) << "and nowhere else";

    // Let him go on: each place is held for its seconds, then he changes for the next place.
    const auto where = [] {
      int position = -1;
      OnGameThread([&] { position = FEPLAYER_GetPosition(feplayer::kFirstSlot); });
      return position;
    };
    OnGameThread([] { FEPLAYER_SetHold(feplayer::kFirstSlot, 0); });
    WaitUntil("the second place", [&] { return where() == 1 && Look().state == feplayer::kHold; });
    const uint32_t arrived = TIMER_ticks();
    std::set<int> states;
    while (where() == 1 && TIMER_ticks() - arrived < 40 * 120) {
      states.insert(Look().state);
      LetTimePass(100);
    }
    const double held = (TIMER_ticks() - arrived) / 120.0;
    EXPECT_EQ(where(), 2);
    // The second place is held six seconds, twice when he cross-fades in place at its end. A
    // frame over a second late is dropped from the count, so on a loaded machine he stays longer.
    EXPECT_GE(held, 6.0);
    EXPECT_LT(held, 30.0);
    states.erase(feplayer::kHold);
    EXPECT_FALSE(states.empty()) << "he fades, flickers or shatters out";
  });
}

PLAY_WITH_EACH_DRIVER(FrontEndPlayer);

}  // namespace
