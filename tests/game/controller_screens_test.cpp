// Choosing sides, configuring a controller and logging in, as a player does them.

#include "game/driver/game_run.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/layout/toolbar.h"
#include "game/input/input_state.h"
#include "game/league/tables/users.h"
#include "game/screens/entries.h"
#include "game/screens/setup/controllers/local_controllers.h"
#include "game/settings/game_options.h"
#include "game/shell/dispatcher.h"
#include "game/state/felock.h"
#include "layouts/contcfg.h"
#include "layouts/contset.h"
#include "layouts/popup.h"
#include "layouts/userlog.h"
#include "platform/window.h"

namespace {

using namespace player;
using testing::ElementsAre;

// Without a gamepad, these two share the keyboard: the third and the fourth controller.
constexpr int kArrows = 2;
constexpr int kLetters = 3;

namespace sides = layouts::contset;
namespace config = layouts::contcfg;
namespace login = layouts::userlog;

Start AtSides(Start start = {}) {
  start.screen = kScreenControllerSetup;
  return start;
}

// With what the mode's own set-up screen would have chosen.
Start AtSidesFor(GAMEMODE mode) {
  static GAMEMODE chosen;
  chosen = mode;
  const ScreenEntry enter = [] {
    GAMESETUP.mode = chosen;
    GAMESETUP.practice = chosen == kModePractice;
    GAMESETUP.oneonone = chosen == kModeOneOnOne;
    MATCHSETUP.practiceplayer = GAMESETUP.oneononeplr2 = 350;
    GAMESETUP.oneononeplr1 = 765;
    CONTSET_Enter();
  };
  return AtSides({.prepare = [=] { SCREEN_SetEntry(kScreenControllerSetup, enter); }});
}

POINT Centre(const RECT& rect) {
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void DragIcon(int icon, int x) {
  const POINT from = Centre(RectOf(icon));
  Drag(from, {x, from.y});
}

void Hold(int virtual_key) {
  platform::PressKey(platform::KeyOf(virtual_key));
  WaitUntilIdle();
}

void LetGo(int virtual_key) {
  platform::ReleaseKey(platform::KeyOf(virtual_key));
  WaitUntilIdle();
}

void Nudge(int virtual_key) {
  Hold(virtual_key);
  LetGo(virtual_key);
}

void ClickTo(Object object, int screen) {
  Click(object);
  WaitForScreen(screen);
}

void Configure() { ClickTo(sides::kConfigureButton, kScreenControllerConfig); }
void OpenLogIn() { ClickTo(config::kLogInButton, kScreenUserLogin); }
void Accept() { ClickTo(Toolbar(kToolbarNext), kScreenControllerSetup); }

void Rebind(int value, int virtual_key) {
  Click(value);
  Press(virtual_key);
}

void TypeName(std::string_view name) {
  Click(login::kNameField);
  Type(name);
  Press(VK_RETURN);
}

void CreateProfile(std::string_view name) {
  OpenLogIn();
  TypeName(name);
  WaitForScreen(kScreenControllerConfig);
}

POINT ListRow(int row) {
  const RECT list = RectOf(login::kUserList);
  return {list.left + 40, list.top + 15 * row + 7};
}

std::vector<std::string> StoredUsers() {
  const ScopedLock lock(FELOCK);
  std::vector<std::string> names;
  for (int row = 0; row < se_users_count(); ++row) {
    SEUSER user{};
    se_users_goto(row);
    se_users_read(&user, 1);
    names.push_back(user.USERNAME);
  }
  return names;
}

void ExpectMessage(const char* words) {
  EXPECT_THAT(TextOf(layouts::popup::kLine1), testing::HasSubstr(words));
  Click(kPopupYes);
}

// Sets a pad's buttons, and waits until the game has polled them and the screen has heard.
void HoldButtons(int pad, uint32_t buttons) {
  platform::UpdateJoystick(pad, {.buttons = buttons});
  WaitUntil("the pad to be polled", [=] {
    const ScopedLock lock(USERINPUT_Lock());
    return input::devices[pad].buttons == buttons;
  });
  WaitUntilIdle();
}

class Sides : public WithEachDriver {};
PLAY_WITH_EACH_DRIVER(Sides);

TEST_P(Sides, FollowTheMouseAndTheKeys) {
  Play(AtSides({.driver = GetParam()}), [] {
    EXPECT_EQ(CONTROLLER_Side(kArrows), kSideHome);
    EXPECT_FALSE(CanClick(sides::kController1Icon)) << "controller 1 has no gamepad";
    EXPECT_EQ(MATCHSETUP.home_team.TEAMNUM, MATCHSETUP.exhibhome);
    EXPECT_GT(MATCHSETUP.home.player_count, 0);

    constexpr struct {
      int x;
      ControllerSide side;
      int icon;  // of the arrows
    } kDrops[] = {{237, kSideAway, sides::kController3AwayIcon},
                  {406, kSideNone, sides::kController3Icon},
                  {407, kSideHome, sides::kController3HomeIcon},
                  {238, kSideNone, sides::kController3Icon}};
    int icon = sides::kController3HomeIcon;
    for (const auto& [x, side, icon_there] : kDrops) {
      DragIcon(icon, x);
      EXPECT_EQ(CONTROLLER_Side(kArrows), side) << x;
      icon = icon_there;
    }
    MoveTo(Centre(RectOf(icon)));
    platform::PressMouseButton();
    MoveTo({370, 300});
    Shot("sides_dragging");
    EXPECT_FALSE(CanClick(icon));
    platform::ReleaseMouseButton();
    Click(icon);
    EXPECT_TRUE(CanClick(icon)) << "a click without a drag puts it back";

    Nudge('D');
    Nudge('D');
    EXPECT_EQ(CONTROLLER_Side(kLetters), kSideHome);
    Hold('A');
    Nudge('F');
    LetGo('A');
    EXPECT_EQ(CONTROLLER_Side(kLetters), kSideNone) << "one column for each press";
    Nudge('A');
    EXPECT_TRUE(CanClick(sides::kController4AwayIcon));

    Configure();
    Accept();
    EXPECT_EQ(CONTROLLER_Side(kLetters), kSideAway);
    ClickTo(Toolbar(kToolbarBack), kScreenGameSetup);
    EXPECT_THAT(GAMESETUP.ctrlside, testing::Each(kSideNone));
  });
}

TEST(Controllers, PracticeNeedsAPlayerAndHasNoAwaySide) {
  Play(AtSidesFor(kModePractice), [] {
    Shot("sides_practice");
    DragIcon(sides::kController3HomeIcon, 320);
    DragIcon(sides::kController3Icon, 100);
    EXPECT_TRUE(CanClick(sides::kController3Icon));
    EXPECT_FALSE(CanClick(Toolbar(kToolbarNext)));
    Nudge(VK_RIGHT);
    EXPECT_TRUE(CanClick(Toolbar(kToolbarNext)));
  });
}

TEST(Controllers, OneOnOneLoadsItsPlayers) {
  Play(AtSidesFor(kModeOneOnOne), [] {
    EXPECT_EQ(MATCHSETUP.home.player_count, 1);
    EXPECT_EQ(MATCHSETUP.away.player_count, 1);
    Nudge(VK_RIGHT);
    Shot("sides_one_on_one");
    Nudge('D');
    EXPECT_TRUE(CanClick(sides::kController3Icon)) << "one controller a side";
    ClickTo(Toolbar(kToolbarNext), kScreenStarters);
  });
}

TEST(Controllers, TheShootOutShowsOnlyWhatItUses) {
  Play(AtSidesFor(kModeThreePoint), [] {
    Configure();
    Shot("config_shootout");
    EXPECT_EQ(TextOf(config::kPassLabel), "Grab ball");
    EXPECT_TRUE(CanClick(config::kSkill));
    for (const int object : {config::kMovement, config::kPosition, config::kLogInButton})
      EXPECT_FALSE(CanClick(object)) << object;
  });
}

TEST(Controllers, KeepWhatWasAcceptedAndNothingElse) {
  Play(AtSides(), [] {
    Configure();
    Rebind(config::kShoot, VK_F5);
    EXPECT_EQ(TextOf(config::kShoot), "J");
    Click(config::kShoot);
    EXPECT_FALSE(CanClick(Toolbar(kToolbarNext)));
    Press('K');
    EXPECT_EQ(TextOf(config::kShoot), "K");
    EXPECT_EQ(TextOf(config::kPass), "???") << "it has lost its key";
    Click(config::kMovement);
    Accept();

    Configure();
    Rebind(config::kShoot, 'P');
    Click(config::kSkill);
    EXPECT_EQ(TextOf(config::kSkill), "Rookie");
    ClickNext(config::kPosition);
    EXPECT_EQ(GAMESETUP.ctrlpos[kArrows], 0);
    Click(Toolbar(kToolbarBack));
    Click(kPopupNo);
    EXPECT_EQ(TextOf(config::kShoot), "P");
    Click(Toolbar(kToolbarBack));
    ClickTo(kPopupYes, kScreenControllerSetup);
    EXPECT_STREQ(USERINPUT_BindingName(kArrows, kActionShoot), "K");
    EXPECT_EQ(USERINPUT_GetOption(kArrows, kInputSkillLevel), kAsGameSetting);
    EXPECT_EQ(GAMESETUP.ctrlpos[kArrows], -1);
    ClickTo(Toolbar(kToolbarNext), kScreenStarters);
  });
  Play(AtSides(), [] {
    Configure();
    EXPECT_EQ(TextOf(config::kShoot), "K");
    EXPECT_EQ(TextOf(config::kMovement), "By court");
    Click(config::kDefaultsButton);
    EXPECT_EQ(TextOf(config::kShoot), "J");
  });
}

TEST(Controllers, TeamMatesCannotShareAPosition) {
  Play(AtSides(), [] {
    Nudge('D');
    Configure();
    ClickNext(config::kPosition);
    Click(config::kController4Radio);
    EXPECT_EQ(TextOf(config::kShoot), "F");
    ClickNext(config::kPosition);
    EXPECT_EQ(TextOf(config::kPosition), "Power Forward");

    Click(config::kPosition);
    Shot("config_positions");
    const RECT button = RectOf(config::kPosition);
    const auto entry = [&](int row) {
      return POINT{Centre(button).x, button.bottom + 10 + 14 * row};
    };
    ClickAt(entry(1));
    ClickAt(entry(5));
    EXPECT_EQ(GAMESETUP.ctrlpos[kArrows], 0);
    EXPECT_EQ(GAMESETUP.ctrlpos[kLetters], 4);
  });
}

TEST(Controllers, AGamepadComesBindsAndGoes) {
  Play(AtSides(), [] {
    const int pad = platform::PlugJoystick();
    ASSERT_EQ(pad, 0) << "it is the first controller";
    WindowOf(sides::kController1Icon);
    platform::UpdateJoystick(pad, {.axes = {0, platform::Joystick::kCentre}});
    WindowOf(sides::kController1AwayIcon);
    HoldButtons(pad, 0);
    Shot("sides_gamepad");

    Configure();
    Click(config::kUp);
    EXPECT_TRUE(CanClick(Toolbar(kToolbarNext))) << "the stick's directions are fixed";
    HoldButtons(pad, 0b0001);
    Shot("config_gamepad");
    Click(config::kShoot);
    HoldButtons(pad, 0b0101);
    EXPECT_EQ(TextOf(config::kShoot), "Pad 1 Button 1");
    HoldButtons(pad, 0);
    HoldButtons(pad, 0b1000);
    EXPECT_EQ(TextOf(config::kShoot), "Pad 1 Button 4");
    HoldButtons(pad, 0);
    Accept();

    platform::UnplugJoystick(pad);
    WaitUntil("its side to be free", [] { return !CanClick(sides::kController1AwayIcon); });
    EXPECT_EQ(CONTROLLER_Side(pad), kSideNone);
  });
}

TEST(Profiles, AreCreatedRefusedAndFoundAgain) {
  Play(AtSides(), [] {
    Configure();
    CreateProfile("Zoé O'Neil.");
    EXPECT_EQ(TextOf(config::kUser), "Zoé O'Neil");
    CreateProfile("Ann");

    OpenLogIn();
    TypeName("  ");
    ExpectMessage("needs a name");
    Press(VK_ESCAPE);
    EXPECT_EQ(TextOf(login::kNameField), "Your name");
    TypeName("aNN ");
    ExpectMessage("already a profile");
    Type("B");
    EXPECT_EQ(TextOf(login::kNameField), "aNN B");
    Press(VK_ESCAPE);
    ClickAt(ListRow(0));
    ClickTo(login::kCancelButton, kScreenControllerConfig);
    EXPECT_EQ(TextOf(config::kUser), "Ann");

    Click(config::kSkill);
    Accept();
    EXPECT_EQ(TextOf(sides::kController3User), "Ann");
    ClickTo(Toolbar(kToolbarNext), kScreenStarters);
  });
  Play(AtSides(), [] {
    Configure();
    OpenLogIn();
    EXPECT_THAT(StoredUsers(), ElementsAre("Ann", "Zo\xE9 O'Neil"));
    DoubleClickAt(ListRow(1));
    WaitForScreen(kScreenControllerConfig);
    EXPECT_EQ(TextOf(config::kUser), "Ann");
    EXPECT_EQ(TextOf(config::kSkill), "Rookie");
  });
}

TEST(Profiles, InUseAreNeitherSharedNorDeleted) {
  Play(AtSides(), [] {
    Nudge('A');
    Configure();
    CreateProfile("Ann");
    Click(config::kController4Radio);
    OpenLogIn();
    EXPECT_FALSE(CanClick(login::kDeleteButton));
    ClickAt(ListRow(1));
    Click(login::kTakeButton);
    ExpectMessage("already in use");
    Click(login::kDeleteButton);
    ExpectMessage("cannot be deleted");
    TypeName("Ben");
    WaitForScreen(kScreenControllerConfig);
    Accept();

    DragIcon(sides::kController3HomeIcon, 320);
    Configure();
    OpenLogIn();
    ClickAt(ListRow(1));
    Click(login::kDeleteButton);
    Click(kPopupNo);
    EXPECT_THAT(StoredUsers(), ElementsAre("Ann", "Ben"));
    Click(login::kDeleteButton);
    Click(kPopupYes);
    EXPECT_THAT(StoredUsers(), ElementsAre("Ben"));
    EXPECT_EQ(CONTROLLER_Slot(kArrows).USERID, kNoUser);
    EXPECT_STREQ(CONTROLLER_UserName(kLetters), "Ben");

    ClickAt(ListRow(0));
    ClickTo(login::kTakeButton, kScreenControllerConfig);
    EXPECT_EQ(CONTROLLER_Slot(kLetters).USERID, kNoUser);
  });
}

// The rows' texts are looked up by the code, where the build cannot check their keys.
TEST(Controllers, ShowNoRawKeyInAnyLanguage) {
  for (const Language language : {kEnglish, kGerman, kFrench, kSpanish, kItalian}) {
    Play(AtSides({.driver = "rastsz", .language = language}), [=] {
      Configure();
      for (const int value :
           {config::kShotControl, config::kMovement, config::kSkill, config::kPosition})
        EXPECT_THAT(TextOf(value), testing::Not(testing::HasSubstr("TXT_")));
      CreateProfile("Marguerite " + std::to_string(language));
      ClickPrevious(config::kPosition);
      ClickPrevious(config::kPosition);
      Shot("config");
      OpenLogIn();
      Shot("login");
      Click(login::kDeleteButton);
      Shot("login_message");
      Click(kPopupYes);
      ClickTo(login::kCancelButton, kScreenControllerConfig);
      Accept();
      Shot("sides");
    });
  }
}

}  // namespace
