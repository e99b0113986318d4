#include <gmock/gmock.h>

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/window.h"
#include "support/main_window.h"
#include "support/scratch_drive.h"
#include "vaun/input/cursor.h"
#include "vaun/input/device.h"
#include "vaun/input/joystick.h"
#include "vaun/input/key_events.h"
#include "vaun/input/key_hook.h"
#include "vaun/input/keyboard.h"
#include "vaun/input/mouse.h"
#include "vaun/input/scan_codes.h"

using namespace platform;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::Pair;

namespace {

class Input : public MainWindowTest {
 protected:
  Input() { EXPECT_TRUE(KEY_init() && MOUSE_init()); }

  static MOUSESTATE Mouse() {
    Settle();
    return *reinterpret_cast<const MOUSESTATE*>(MOUSE_getstate(MOUSE_STATE));
  }
};

TEST_F(Input, TypedKeysReachTheRingOnce) {
  TapKey(KeyOf(VK_LEFT));
  TypeText("A");
  LOCKKEY_numlockon();
  TapKey(0x4B);  // the keypad's 4 types no digit
  TapKey(KeyOf(VK_F11));
  Settle();
  EXPECT_EQ(KEYRING_peek(), 0x4B4B00);
  for (int code : {0x4B00, int{'A'}, 0x4B00, 0x8700, 0}) EXPECT_EQ(KEY_get(), code);
  EXPECT_EQ(KEY_lastscancode(), kScanF11);
  EXPECT_EQ(LOCKKEY_numlockon(), 1);
  EXPECT_EQ(LOCKKEY_numlockoff(), 0);
  EXPECT_EQ(GetKeyState(VK_NUMLOCK), 0);
}

TEST_F(Input, TheRingKeepsTheNewestKeysAndTranslatesBareScanCodes) {
  for (int code = 1; code <= 40; ++code) KEYRING_put(code, 0, false);
  EXPECT_EQ(KEY_peek(), 9);
  KEY_flush();

  for (int scan_code : {int{kScanAlt}, 127, int{kScanCapsLock}, 0x10})
    KEYRING_put(0, scan_code, false);
  EXPECT_EQ(KEY_peek(), 'Q');
  EXPECT_EQ(KEYRING_get(), 0x100000 | 'Q');

  KEY_setstate(KEY_RINGSIZE, -3);
  KEYRING_put('a', 0, false);
  KEYRING_put('b', 0, false);
  EXPECT_EQ(KEY_get(), 'b');
  EXPECT_EQ(KEY_get(), 0);
}

TEST_F(Input, KeysAreDownUntilReleasedOrThePlayerLeaves) {
  for (int key : {int{kScanLeftShift}, int{kScanRightShift}, KeyOf(VK_UP)}) PressKey(key);
  ReleaseKey(kScanLeftShift);
  Settle();
  EXPECT_FALSE(KEY_isdown(kScanRightShift));
  EXPECT_TRUE(KEY_isdown(0x48));
  EXPECT_EQ(KEY_translate(0x10), 'Q');

  FocusMainWindow(false);
  FocusMainWindow(true);
  Settle();
  EXPECT_FALSE(KEY_isdown(0x48));
  EXPECT_EQ(KEY_translate(0x10), 'q');  // the lost device is acquired again
}

TEST_F(Input, ModifiersChooseTheTranslation) {
  const struct {
    int modifier, scan_code, code;
  } cases[] = {{0, 0x10, 'q'},
               {0, 0x35, '/'},
               {0, 0x53, 0x5300},
               {0, kScanF1, 0x3B00},
               {0, 91, 0},
               {kScanRightShift, kScanF1, 0x5400},
               {kScanLeftShift, kScanTab, 0x8F00},
               {kScanLeftShift, 0x37, 0},
               {kScanControl, 0x10, 0x11},
               {kScanControl, 0x03, 0},
               {kScanRightControl, 0x0D, 0x3300},
               {kScanAlt, 0x10, 0x1000},
               {kScanRightAlt, kScanF1, 0x7800},
               {kScanAlt, kScanF1 + 8, 0x8000}};
  for (const auto& [modifier, scan_code, code] : cases) {
    PressKey(modifier);
    EXPECT_EQ(KEY_translate(scan_code), code) << modifier << " " << scan_code;
    ReleaseKey(modifier);
  }
  EXPECT_EQ(KEY_scancodeof('Q'), 0x10);
  EXPECT_EQ(KEY_scancodeof(0x4B00), 0x4B);
}

TEST_F(Input, TheHookSwallowsWhatItsCallbackWants) {
  static std::vector<std::pair<int, int>> asked;
  KEY_sethook(true, [](int modifier, int key) {
    asked.emplace_back(modifier, key);
    return key == kScanTab;
  });
  FocusMainWindow(false);
  FocusMainWindow(true);
  for (int key : {KeyOf(VK_LWIN), int{kScanAlt}, int{kScanTab}, int{kScanEscape}}) PressKey(key);
  Settle();
  EXPECT_THAT(asked,
              ElementsAre(Pair(0, VK_LWIN), Pair(kScanAlt, kScanTab), Pair(kScanAlt, kScanEscape)));
  EXPECT_FALSE(KEY_isdown(kScanTab));
  EXPECT_TRUE(KEY_isdown(kScanEscape));
  FocusMainWindow(false);
}

int last_called;

template <int kNumber>
void Substitute() {
  last_called = kNumber;
}

TEST_F(Input, SubstitutionsTakeKeysUpToSixtyFourFunctions) {
  []<int... kNumbers>(std::integer_sequence<int, kNumbers...>) {
    (interpretsub(kNumbers + 1, Substitute<kNumbers + 1>), ...);
  }
  (std::make_integer_sequence<int, 65>());
  EXPECT_THAT(errors.Take(), ElementsAre("interpretsub -- MAXIMUM 64 KEYSUBS"));
  EXPECT_EQ(KEY_interpret(65), 65);

  interpretsub(0x3B00, Substitute<7>);
  interpretunsub(0x3B);
  KEYRING_put(0x3B00, 0, false);
  EXPECT_EQ(KEY_getinterpreted(), 0);
  EXPECT_EQ(last_called, 7);
  for (int key : {0x3B, 0x13B00}) EXPECT_EQ(KEY_interpret(key), key);
}

TEST_F(Input, PollingEndsWithAnAnswerOrWithTime) {
  EXPECT_EQ(KEY_waitpoll(2), 0);
  KEY_setstate(KEY_POLLCALLBACK, reinterpret_cast<intptr_t>(KEY_get));
  TypeText("x");
  EXPECT_EQ(KEY_waitpoll(0), 'x');

  EXPECT_FALSE(KEY_setstate(1, 0));
  EXPECT_EQ(KEY_getstate(3), nullptr);
  EXPECT_THAT(errors.Take(),
              ElementsAre("[KEY] - Invalid setstate\n", "[KEY] - Invalid getstate (3)\n"));
}

TEST_F(Input, TheMouseFollowsTheCursorWithinItsLimits) {
  MOUSE_setlimits(10, 10, 0, 300, 200, 5);
  MoveMouse(400, 50);
  PressMouseButton(MouseButton::kRight);
  TurnMouseWheel(7);
  EXPECT_THAT(Mouse(), FieldsAre(2, 300, 50, 5, ElementsAre(0, 112, 0, 0)));
  POINT pointer;
  GetCursorPos(&pointer);
  ScreenToClient(GRAPH_gethwnd(), &pointer);
  EXPECT_EQ(pointer, (POINT{300, 50}));

  ReleaseMouseButton(MouseButton::kRight);
  MOUSE_setstate(MOUSE_Y, 70);
  EXPECT_THAT(Mouse(), FieldsAre(2, 300, 70, 5, ElementsAre(0, 0, 0, 0)));
}

TEST_F(Input, TheMouseDeviceGivesMotion) {
  MoveMouse(100, 100);
  ASSERT_TRUE(MOUSE_setstate(MOUSE_INPUTMODE, MOUSE_SHARED));
  MOUSE_setstate(MOUSE_X, 2);
  Mouse();
  MoveMouse(95, 130);
  TurnMouseWheel(2);
  EXPECT_THAT(Mouse(), FieldsAre(2, 0, 30, 2, testing::_));

  ASSERT_TRUE(MOUSE_setstate(MOUSE_INPUTMODE, MOUSE_EXCLUSIVE));  // at the second attempt
  MOUSE_setstate(MOUSE_MOTIONMODE, MOUSE_RELATIVE);
  MoveMouse(90, 130);
  EXPECT_THAT(Mouse(), FieldsAre(2, -5, 0, 0, testing::_));
}

TEST_F(Input, DevicesDescribeThemselves) {
  const auto* mouse = reinterpret_cast<const DIDEVINFO*>(MOUSE_getstate(MOUSE_DEVICEINFO));
  EXPECT_THAT(*mouse, FieldsAre(DIDEVTYPE_MOUSE, 1, 7, 7, 0, testing::StrEq("Mouse"), testing::_));
  EXPECT_EQ(static_cast<const DIDEVINFO*>(KEY_getstate(KEY_DEVICEINFO))->buttons, ~0u);

  const auto device = DirectInputCreateDevice(DIDEVTYPE_MOUSE);
  DIMOUSESTATE state;
  EXPECT_EQ(DIDEV_getstate(device.get(), &state, sizeof state), DI_OK);
  EXPECT_EQ(DIDEV_setbuffersize(device.get(), 8), DIERR_ACQUIRED);
  EXPECT_EQ(DIDEV_setaxismode(device.get(), MOUSE_ABSOLUTE), DI_OK);
  EXPECT_EQ(DIDEV_getaxismode(device.get()), MOUSE_ABSOLUTE);
  FocusMainWindow(false);
  Settle();
  EXPECT_EQ(DIDEV_getstate(device.get(), &state, sizeof state), DIERR_OTHERAPPHASPRIO);
  EXPECT_EQ(DIDEV_getgranularity(nullptr, 8), 1);
}

TEST(Joysticks, ComeAndGoAndAreReadDigitally) {
  JOY_init();
  EXPECT_FALSE(JOY_caps(0, nullptr, nullptr, nullptr));
  Joystick pad = {.name = "Pad", .axis_count = 3, .button_count = 12, .has_hat = true};
  PlugJoystick();
  ASSERT_EQ(PlugJoystick(pad), 1);
  UnplugJoystick(0);

  char name[kJoyNameCapacity];
  int buttons, axes;
  ASSERT_TRUE(JOY_caps(1, name, &buttons, &axes));
  EXPECT_STREQ(name, "Pad");
  EXPECT_EQ(buttons, 12);
  EXPECT_EQ(axes, JOY_HASX | JOY_HASY | JOY_HASZ | JOY_HASPOV);
  WriteScratchFile("registry.ini", R"(
[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\MediaResources\Joystick\joystick\CurrentJoystickSettings]
Joystick2OEMName=vendor7
[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\MediaProperties\PrivateProperties\Joystick\OEM\vendor7]
OEMName=Court Commander
)");
  JOY_caps(1, name, nullptr, nullptr);
  EXPECT_STREQ(name, "Court Commander");

  const struct {
    uint16_t x, y;
    uint32_t buttons, reading;
  } cases[] = {{24576, 40960, 0, 0},
               {24575, 40961, 0x080, JOY_LEFT | JOY_DOWN | 0x100},
               {40961, 24575, 0x602, JOY_RIGHT | JOY_UP | 0x10040}};
  for (const auto& [x, y, held, reading] : cases) {
    pad.axes = {x, y};
    pad.buttons = held;
    UpdateJoystick(1, pad);
    EXPECT_EQ(JOY_readdigital(1), reading);
  }
  EXPECT_EQ(JOY_readpair(), 0xC08u);
  EXPECT_EQ(JOY_readdigital(-1), 0u);
  UnplugJoystick(1);
}

}  // namespace
