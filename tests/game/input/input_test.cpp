// The input service, driven by injected keys and joysticks.

#include <gmock/gmock.h>

#include "game/base/screenshot.h"
#include "game/input/controller_slots.h"
#include "game/input/input_service.h"
#include "game/input/key_names.h"
#include "game/input/key_sequences.h"
#include "game/input/user_input.h"
#include "game/state/camera.h"
#include "game/state/match_setup.h"
#include "game/state/messages.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/player_input.h"
#include "platform/window_messages.h"
#include "support/game_fixture.h"
#include "vaun/display/main_window.h"
#include "vaun/display/message_table.h"
#include "vaun/input/scan_codes.h"

using namespace platform;
using testing::HasSubstr;

namespace {

constexpr int kScanJ = 0x24;
constexpr int kKeyboardUser = 2;

constexpr uint32_t Bit(int action) { return 1u << action; }
constexpr uint32_t Key(int scan_code) { return MakeBinding(kDeviceKeyboard, scan_code); }
constexpr uint32_t Button(int number) { return MakeBinding(kDeviceJoystick, 1u << (number - 1)); }

// The last wparam of kMsgInputChanged.
std::atomic<WPARAM> announced;

class Input : public GameTest {
 protected:
  Input() {
    EXPECT_NE(GRAPH_initwindow(640, 480, false), nullptr);
    WINMSG_sethandler(kMsgInputChanged, [](DISPLAY*, HWND, UINT, WPARAM wparam, LPARAM, LRESULT*) {
      announced = wparam;
      return true;
    });
    Settle();
    EXPECT_TRUE(USERINPUT_Init());
  }

  ~Input() override {
    USERINPUT_Shutdown();
    UnplugJoystick(0);
    GRAPH_closewindow();
  }

  static void Settle() { EXPECT_TRUE(WaitUntilMessagesHandled()); }

  static void AwaitAnnouncement(InputChange change) {
    EXPECT_TRUE(Eventually([&] { return announced == MAKEWPARAM(0, change); }));
  }

  static void Plug(const Joystick& joystick) {
    ASSERT_EQ(PlugJoystick(joystick), 0);
    AwaitAnnouncement(kInputConnected);
  }

  static void Type(std::initializer_list<int> keys) {
    for (int key : keys) TapKey(key);
    Settle();
  }
};

// Time stands still but for AdvanceTicks.
class SteppedInput : public Input {
 protected:
  SteppedInput() {
    SetClockSpeed(8);
    TIMER_addtickhook(CountDown);
    AwaitStop();
  }

  ~SteppedInput() override {
    TIMER_removetickhook(CountDown);
    TIMER_resumewake();
  }

  static void AdvanceTicks(int ticks) {
    ticks_left_ = ticks;
    TIMER_resumewake();
    AwaitStop();
  }

 private:
  static void CountDown() {
    const int left = ticks_left_ - 1;
    if (left == 0) TIMER_suspendwake();
    ticks_left_ = left;
  }

  static void AwaitStop() {
    EXPECT_TRUE(Eventually([] { return ticks_left_ == 0; }));
  }

  static inline std::atomic<int> ticks_left_ = 1;
};

TEST_F(Input, KeysPressTheActionsOfTheShippedDefaults) {
  EXPECT_EQ(USERINPUT_GetOption(0, kInputDeviceKind), kDeviceNone);
  EXPECT_EQ(USERINPUT_GetOption(kKeyboardUser, kInputMovement), 1);
  for (int user : {2, 3})
    for (int action = 0; action < kActionCount; ++action)
      EXPECT_EQ(BindingKind(USERINPUT_GetBinding(user, action)), kDeviceKeyboard) << action;

  PressKey(kScanJ);
  Settle();
  EXPECT_EQ(USERINPUT_GetUserActions(kKeyboardUser),
            0xFF000000 | Bit(kActionShoot) | Bit(kActionJump));
  EXPECT_EQ(USERINPUT_GetUserActions(3), 0u);
  EXPECT_EQ(announced, MAKEWPARAM(kKeyboardUser, kInputKeyboard));
  EXPECT_TRUE(USERINPUT_TakeKeyPress());
  EXPECT_FALSE(USERINPUT_TakeKeyPress());
  ReleaseKey(kScanJ);
  USERINPUT_WaitKeyUp(kScanJ);
  EXPECT_EQ(USERINPUT_GetUserActions(kKeyboardUser), 0u);
}

TEST_F(Input, EveryKeyHasANameAndAText) {
  for (int key = 1; key < 128; ++key) {
    EXPECT_EQ(USERINPUT_KeyCode(USERINPUT_KeyName(key)), key);
    EXPECT_THAT(USERINPUT_KeyText(key), testing::Not(HasSubstr("GLOBALTXT")));
  }
  EXPECT_STREQ(USERINPUT_KeyName(0x54), "SC_0054");
  EXPECT_STREQ(USERINPUT_KeyText(kScanBackspace), "Backspace");
  EXPECT_STREQ(USERINPUT_KeyText(0x56), "\\");  // beside the left Shift of European keyboards
  EXPECT_STREQ(USERINPUT_KeyText(0x5D), "Menu");
  EXPECT_STREQ(USERINPUT_KeyText(0x54), "?\?\?");
  EXPECT_EQ(USERINPUT_KeyCode("SC_F11"), kScanF11);
}

TEST_F(Input, OnlyOffenceAndDefenceOfOneUserShareABinding) {
  USERINPUT_SetBinding(kKeyboardUser, kActionPass, Key(kScanJ));
  EXPECT_EQ(USERINPUT_GetBinding(kKeyboardUser, kActionJump), Key(kScanJ));
  EXPECT_STREQ(USERINPUT_BindingName(kKeyboardUser, kActionShoot), "?\?\?");
  USERINPUT_SetBinding(3, kActionSteal, Key(kScanJ));
  EXPECT_EQ(USERINPUT_GetBinding(kKeyboardUser, kActionPass), 0u);
  EXPECT_EQ(USERINPUT_GetBinding(kKeyboardUser, kActionJump), 0u);

  USERINPUT_GetOption(0, 6);
  EXPECT_THAT(errors.Take(), testing::ElementsAre("Invalid USERINPUTOPTION\n"));
}

TEST_F(Input, AJoystickComesPlaysAndGoes) {
  DeleteFileA("inpdevs.ini");
  Joystick pad = {.button_count = 6};
  Plug(pad);
  EXPECT_TRUE(USERINPUT_TakeDevicesChanged());
  EXPECT_EQ(USERINPUT_GetBinding(0, kActionFaceUp), Button(6));
  EXPECT_EQ(USERINPUT_GetBinding(0, kActionTurbo), 0u);
  EXPECT_STREQ(USERINPUT_BindingName(0, kActionPivot), "Pad 1 Button 3");
  EXPECT_STREQ(USERINPUT_BindingName(0, kActionLeft), "Pad 1 Left");
  EXPECT_STREQ(USERINPUT_BindingLabel(0, kActionPivot), "B3");
  EXPECT_FALSE(USERINPUT_TakeKeyPress());

  pad.buttons = 0b10;
  pad.axes = {0, 40960 + 10000};
  UpdateJoystick(0, pad);
  AwaitAnnouncement(kInputJoystick);
  EXPECT_EQ(USERINPUT_GetUserActions(0), 0x7F000000 | Bit(kActionLeft) | Bit(kActionDown) |
                                             Bit(kActionPass) | Bit(kActionSwitch));
  EXPECT_TRUE(USERINPUT_TakeKeyPress());

  UnplugJoystick(0);
  AwaitAnnouncement(kInputDisconnected);
  EXPECT_EQ(USERINPUT_GetUserActions(0), 0u);
  EXPECT_EQ(USERINPUT_DeviceButtonCount(kDeviceJoystick), 0);
}

TEST_F(Input, SettingsAreCheckedSavedAndRestored) {
  WriteScratchFile("devcfgs.ini",
                   "[Game pad_10]\nnumbuttons=9999\nbutton04name=A very long button name\n"
                   "shoot=4\npass=33\npivot=-1\ndunk=SC_0041\nanalogmode=1\n");
  Plug({});
  EXPECT_STREQ(USERINPUT_BindingName(0, kActionShoot), "Pad 1 A very long bu");
  EXPECT_EQ(USERINPUT_GetBinding(0, kActionPass), 0u);
  EXPECT_EQ(USERINPUT_GetBinding(0, kActionPivot), 0u);

  USERINPUT_SetBinding(0, kActionPause, Button(9));
  USERINPUT_SetBinding(3, kActionUp, Key(kScanF11));
  EXPECT_EQ(USERINPUT_SetOption(3, kInputSkillLevel, 2), -1);
  ASSERT_TRUE(USERINPUT_SaveDeviceConfig(kAllUsers));

  const std::string saved = ReadScratchText("devcfgs.ini");
  static int writes_left = 5;
  SetFileFaultHook([](FileOperation operation, std::string_view) {
    return operation == FileOperation::kWrite && --writes_left < 0 ? ERROR_DISK_FULL
                                                                   : ERROR_SUCCESS;
  });
  EXPECT_FALSE(USERINPUT_SaveDeviceConfig(kAllUsers));
  SetFileFaultHook(nullptr);
  EXPECT_EQ(ReadScratchText("devcfgs.ini"), saved);

  USERINPUT_ClearUsers();
  USERINPUT_LoadDeviceConfig(kAllUsers, false);
  EXPECT_EQ(USERINPUT_GetBinding(0, kActionPause), Button(9));
  EXPECT_EQ(USERINPUT_GetBinding(0, kActionDunk), Key(0x41));
  EXPECT_EQ(USERINPUT_GetOption(0, kInputAnalogMode), 1);
  EXPECT_EQ(USERINPUT_GetBinding(3, kActionUp), Key(kScanF11));

  MATCHSETUP.slots[3].USERID = 7;
  CONTROLLER_RefreshSlots();
  EXPECT_EQ(MATCHSETUP.slots[3].SKILLLEVEL, 2);
  EXPECT_EQ(MATCHSETUP.slots[3].USERID, kNoUser);

  USERINPUT_LoadDeviceConfig(0, true);
  EXPECT_EQ(USERINPUT_GetBinding(0, kActionShoot), Button(1));
}

TEST_F(Input, FunctionKeysChooseTheCameraOfAMatch) {
  GAMESETUP.camzoom[6] = 90;
  GAMESETUP.practice = 1;
  Type({kScanF1 + 1});
  CAMERA_ApplyKey();
  EXPECT_EQ(GAMESETUP.currentcamera, 0);
  g_bInMatch = true;
  Type({kScanF1 + 1, kScanF1 + 4});  // a practice has no use for F5
  // The window's thread only notes the key: the camera is the game thread's to change.
  EXPECT_EQ(GAMESETUP.currentcamera, 0);
  EXPECT_EQ(g_currentCamera->id, kCameraPress);
  CAMERA_ApplyKey();
  EXPECT_EQ(g_currentCamera->id, kCameraWire);
  EXPECT_EQ(GAMESETUP.currentzoom, 90);
  EXPECT_THAT(ReadScratchText("kov2000.ini"), HasSubstr("currentcamera=6"));
  g_cameraKeysSceneRunning = [] { return 1; };  // a scene has the camera
  EXPECT_EQ(CAMERA_SelectByKey(2), 1);
  Type({kScanF1});
  CAMERA_ApplyKey();
  EXPECT_EQ(GAMESETUP.currentcamera, 6);
  g_cameraKeysSceneRunning = nullptr;
  EXPECT_EQ(CAMERA_SelectByKey(2), 1) << "saved";
  EXPECT_EQ(GAMESETUP.currentcamera, 2);
}

TEST_F(SteppedInput, SequencesCountOnlyAfterAPause) {
  Type({kScanJ, kScanF12});
  EXPECT_FALSE(SCREENSHOT_IsRequested(0));
  AdvanceTicks(201);
  Type({kScanF12});
  EXPECT_TRUE(SCREENSHOT_IsRequested(0));

  const auto type_secret = [](auto in_the_middle) {
    USERINPUT_ClearSequences();
    Type({0x2E, 0x12, 0x17, 0x24, 0x1F});
    in_the_middle();
    Type({0x14, 0x30, 0x25, 0x2C, 0x23});
    return GAMESETUP.secretflag.load();
  };
  EXPECT_EQ(type_secret([] { AdvanceTicks(201); }), 0);
  EXPECT_EQ(type_secret([] { Type({kScanBackspace}); }), 0);
  EXPECT_EQ(type_secret([] { AdvanceTicks(200); }), 1);
}

TEST_F(Input, ASequenceMayNeedControlOrAlt) {
  using input::KeySequence;
  const KeySequence sequences[] = {{KeySequence::kWithControl, {kScanJ}},
                                   {KeySequence::kWithAlt, {kScanJ}}};
  const auto type_holding = [&](int modifier) {
    PressKey(modifier);
    Settle();
    const KeySequence* match = input::KeyRecorder().Record(kScanJ, true, sequences);
    ReleaseKey(modifier);
    return match;
  };
  EXPECT_EQ(type_holding(kScanControl), &sequences[0]);
  EXPECT_EQ(type_holding(kScanAlt), &sequences[1]);
  EXPECT_EQ(type_holding(kScanLeftShift), nullptr);
}

TEST_F(SteppedInput, AHeldKeyRepeats) {
  PressKey(kScanLeftShift);
  PressKey(kScanJ);
  Settle();
  std::vector<int> times;
  for (int tick = 0; tick < 50; ++tick, AdvanceTicks(1))
    if (USERINPUT_KeyRepeat() == kScanJ) times.push_back(tick);
  EXPECT_THAT(times, testing::ElementsAre(0, 30, 37, 44));

  ReleaseKey(kScanJ);
  ReleaseKey(kScanLeftShift);
  Type({kScanSpace});
  EXPECT_EQ(USERINPUT_KeyRepeat(), kScanSpace);
  EXPECT_EQ(USERINPUT_KeyRepeat(), 0);
}

}  // namespace
