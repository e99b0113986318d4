// A new player's first two runs, from the intro to the slides, with nothing skipped or stood in
// for.

#include "game/base/screen.h"
#include "game/driver/game_run.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/layout/toolbar.h"
#include "game/screens/setup/controllers/local_controllers.h"
#include "layouts/contcfg.h"
#include "layouts/contset.h"
#include "layouts/details.h"
#include "layouts/detailsd.h"
#include "layouts/gsetup.h"
#include "layouts/options.h"
#include "layouts/rules5.h"
#include "layouts/userlog.h"

namespace {

using namespace player;

namespace gsetup = layouts::gsetup;

constexpr int kKeyboard = 2;  // the third controller

void GoBy(Object object, int screen) {
  Click(object);
  WaitForScreen(screen);
}

void GoOn(int screen) { GoBy(Toolbar(kToolbarNext), screen); }

void ChangeTheSettings() {
  ClickNext(gsetup::kFirst);
  Click(gsetup::kRulesButton);
  Click(layouts::rules5::kShotClock);
  GoBy(layouts::rules5::kOkButton, kScreenGameSetup);

  Click(gsetup::kOptionsButton);
  Click(layouts::options::kMomentum);
  GoBy(layouts::options::kOkButton, kScreenGameSetup);

  GoBy(gsetup::kDetailsButton, kScreenDetails);
  ClickNext(layouts::details::kPage);
  ClickNext(Page(layouts::detailsd::kMode));
  WaitUntil("the display mode", [] { return platform::ShownFrame().width == 800; });
  GoBy(layouts::details::kOkButton, kScreenGameSetup);
}

void SetUpAController() {
  const RECT icon = RectOf(layouts::contset::kController3HomeIcon);
  Drag({icon.left + 8, icon.top + 8}, {100, icon.top + 8});
  EXPECT_EQ(CONTROLLER_Side(kKeyboard), kSideAway);

  GoBy(layouts::contset::kConfigureButton, kScreenControllerConfig);
  GoBy(layouts::contcfg::kLogInButton, kScreenUserLogin);
  Click(layouts::userlog::kNameField);
  Type("Robin");
  Press(VK_RETURN);
  WaitForScreen(kScreenControllerConfig);
  Click(layouts::contcfg::kShoot);
  Press('P');
  GoOn(kScreenControllerSetup);
}

TEST(NewPlayer, FindsEverythingAsHeLeftIt) {
  // Each set-up leads back to the game set-up, where the road into a match would go on to its
  // title card.
  const auto no_match = [] { SCREEN_SetEntry(kScreenGameIntro, nullptr); };
  Play({.screen = kScreenFirstStart, .prepare = no_match}, [] {
    WaitForScreen(kScreenGameSetup);
    ChangeTheSettings();
    GoOn(kScreenControllerSetup);
    SetUpAController();
    GoOn(kScreenStarters);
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
    GoBy(layouts::contset::kConfigureButton, kScreenControllerConfig);
    EXPECT_EQ(TextOf(layouts::contcfg::kShoot), "P");
    GoBy(layouts::contcfg::kLogInButton, kScreenUserLogin);
    const RECT list = RectOf(layouts::userlog::kUserList);
    DoubleClickAt({list.left + 40, list.top + 22});  // the second row
    WaitForScreen(kScreenControllerConfig);
    EXPECT_EQ(TextOf(layouts::contcfg::kUser), "Robin");
  });
}

}  // namespace
