// The hall round a match, from every camera of the match: stands, walls and roof wherever a camera
// looks, at the ends behind the baskets as along the sides, and no flat dark void between them.

#include <string>

#include "game/base/screen.h"
#include "game/driver/game_run.h"
#include "game/driver/plain_screen.h"
#include "game/frontend/screen_switch.h"
#include "game/league/match/match_teams.h"
#include "game/match/loop/match_loop.h"
#include "game/state/court.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "platform/player_input.h"
#include "platform/window_messages.h"
#include "support/flat_dark.h"

namespace {

using namespace player;

// A match of the shipped league's first two teams, which the computer plays on both sides.
TEST(HallEnds, NoCameraOfTheMatchLooksIntoAFlatVoid) {
  InstallGame();
  plain::WriteLayout();
  Play({.driver = "rastd6z",
        .clock_speed = 1,
        .prepare = [] { SCREEN_SetEntry(kScreenGameSetup, plain::Enter); }},
       [] {
         OnGameThread([] {
           const ScopedLock lock(FELOCK);
           se_load_match_teams(MATCHSETUP.exhibhome, MATCHSETUP.exhibaway);
         });
         plain::target = kScreenStartMatch;
         const RECT rect = RectOf(plain::kButton);
         WaitUntil("the button", [] { return CanClick(plain::kButton); });
         platform::ClickMouse((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
         WaitUntil("play", [] { return GAME_TicksPlayed() > 12 * kMatchTicksPerSecond; });
         for (int camera = 0; camera < kCameraCount; ++camera) {
           platform::TapKey(platform::KeyOf(VK_F1 + camera));
           for (int look = 0; look < 3; ++look) {
             const uint32_t ticks = GAME_TicksPlayed();
             WaitUntil("the camera to move",
                       [ticks] { return GAME_TicksPlayed() > ticks + 3 * kMatchTicksPerSecond; });
             const platform::Frame frame =
                 Shot("hall_camera" + std::to_string(camera) + "_" + std::to_string(look));
             EXPECT_LT(FlatDarkShare(frame), 0.02) << "camera " << camera << ", look " << look;
           }
         }
       });
}

}  // namespace
