// A new player's first two runs, from the intro to the slides, with nothing skipped or stood in
// for.

#include "game/driver/game_run.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/layout/toolbar.h"
#include "game/screens/setup/local_controllers.h"
#include "layouts/gsetup.h"

namespace {

using namespace player;

// Objects of the layouts, in the order in which the player meets them.
namespace gsetup = layouts::gsetup;
enum { kShotClock = 33, kRulesOk = 15 };
enum { kMomentum = 15, kOptionsOk = 11 };
enum { kDetailsPage = 6, kDisplayMode = 8, kDetailsOk = 3 };
enum { kKeyboardAtHome = 15, kConfigure = 6 };
enum { kShoot = 30, kLogIn = 66, kUserName = 18 };
enum { kNewName = 4, kUserList = 2 };

constexpr int kKeyboard = 2;

void GoBy(Object object, int screen) {
  Click(object);
  WaitForScreen(screen);
}

void GoOn(int screen) { GoBy(Toolbar(kToolbarNext), screen); }

void ChangeTheSettings() {
  ClickNext(gsetup::kFirst);
  Click(gsetup::kRulesButton);
  Click(kShotClock);
  GoBy(kRulesOk, kScreenGameSetup);

  Click(gsetup::kOptionsButton);
  Click(kMomentum);
  GoBy(kOptionsOk, kScreenGameSetup);

  GoBy(gsetup::kDetailsButton, kScreenDetails);
  ClickNext(kDetailsPage);
  ClickNext(Page(kDisplayMode));
  WaitUntil("the display mode", [] { return platform::ShownFrame().width == 800; });
  GoBy(kDetailsOk, kScreenGameSetup);
}

void SetUpAController() {
  const RECT icon = RectOf(kKeyboardAtHome);
  Drag({icon.left + 8, icon.top + 8}, {100, icon.top + 8});
  EXPECT_EQ(CONTROLLER_Side(kKeyboard), kSideAway);

  GoBy(kConfigure, kScreenControllerConfig);
  GoBy(kLogIn, kScreenUserLogin);
  Click(kNewName);
  Type("Robin");
  Press(VK_RETURN);
  WaitForScreen(kScreenControllerConfig);
  Click(kShoot);
  Press('P');
  GoOn(kScreenControllerSetup);
}

TEST(NewPlayer, FindsEverythingAsHeLeftIt) {
  Play({.screen = kScreenFirstStart}, [] {
    WaitForScreen(kScreenGameSetup);
    ChangeTheSettings();
    GoOn(kScreenControllerSetup);
    SetUpAController();
    GoOn(kScreenGameSetup);

    ClickNext(gsetup::kMode);
    GoOn(kScreenOneOnOneSetup);
    GoOn(kScreenControllerSetup);
    GoOn(kScreenGameSetup);
    ClickPrevious(gsetup::kMode);

    Click(Toolbar(kToolbarBack));
    Click(kPopupYes);
    PressKeysUntilExit();
  });
  Play({.screen = kScreenFirstStart}, [] {
    WaitForScreen(kScreenGameSetup);
    EXPECT_EQ(platform::ShownFrame().width, 800);
    EXPECT_EQ(TextOf(gsetup::kFirst), "Arcade");
    EXPECT_FALSE(GAMESETUP.shotclock);
    EXPECT_FALSE(GAMESETUP.momentum);

    GoOn(kScreenControllerSetup);
    GoBy(kConfigure, kScreenControllerConfig);
    EXPECT_EQ(TextOf(kShoot), "P");
    GoBy(kLogIn, kScreenUserLogin);
    const RECT list = RectOf(kUserList);
    DoubleClickAt({list.left + 40, list.top + 22});  // the second row
    WaitForScreen(kScreenControllerConfig);
    EXPECT_EQ(TextOf(kUserName), "Robin");
  });
}

}  // namespace
