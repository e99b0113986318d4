#include "game/input/joystick_polling.h"

#include <algorithm>
#include <utility>

#include "game/base/network_game.h"
#include "game/base/screen.h"
#include "game/frontend/frame.h"
#include "game/input/input_state.h"
#include "game/state/messages.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/message_queue.h"
#include "platform/player_input.h"
#include "vaun/core/threads/event.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/timer.h"
#include "vaun/display/main_window.h"
#include "vaun/input/joystick.h"

namespace input {
namespace {

constexpr unsigned kTicksPerPoll = 8;
constexpr DWORD kProbeInterval = 1000;  // milliseconds between looks for new joysticks

// The actions that work the front end, and the keys that they stand for.
constexpr std::pair<InputAction, VirtualKey> kMenuKeys[] = {{kActionShoot, VK_RETURN},
                                                            {kActionPass, VK_ESCAPE}};

static_assert(sizeof INPUTDEVICE::name == kJoyNameCapacity);

HANDLE poll_due;
THREADREC thread;
unsigned ticks;                                       // the timer's
uint32_t menu_actions[USERINPUT_MAXLOCALUSERS] = {};  // the polling thread's

void OnTick() {
  if (++ticks % kTicksPerPoll == 0) EVENT_set(poll_due);
}

void Announce(int slot, InputChange change) {
  PostMessageA(GRAPH_gethwnd(), kMsgInputChanged, MAKEWPARAM(slot, change),
               reinterpret_cast<LPARAM>(&devices[slot]));
}

uint16_t DirectionsOf(uint32_t x, uint32_t y) {
  return (y < kJoyLowThreshold ? INPUTDEVICE::kUp : 0) |
         (y > kJoyHighThreshold ? INPUTDEVICE::kDown : 0) |
         (x < kJoyLowThreshold ? INPUTDEVICE::kLeft : 0) |
         (x > kJoyHighThreshold ? INPUTDEVICE::kRight : 0);
}

// Presses and releases the keys of the actions that changed.
void WorkMenus(int slot, uint32_t actions) {
  const uint32_t changed = std::exchange(menu_actions[slot], actions) ^ actions;
  for (const auto& [action, key] : kMenuKeys) {
    if (!(changed >> action & 1)) continue;
    keybd_event(key, platform::KeyOf(key), actions >> action & 1 ? 0 : KEYEVENTF_KEYUP, 0);
  }
}

void NoteMovement(int slot) {
  INPUTDEVICE& joystick = devices[slot];
  const bool buttons_changed = joystick.buttons != joystick.lastbuttons;
  if (!buttons_changed && joystick.directions == joystick.lastdirections) return;

  Announce(slot, kInputJoystick);
  if (buttons_changed) {
    // Where the joystick does not work the menus it still lets go of a key that it holds.
    const bool in_menus = FE_IsActive() && SCREEN_GetCurrent() != kScreenControllerConfig;
    WorkMenus(slot, USERINPUT_GetUserActions(slot) & (in_menus ? ~0u : menu_actions[slot]));
  }
  joystick.lastbuttons = joystick.buttons;
  joystick.lastdirections = joystick.directions;
  if (!MP_IsActive()) key_pressed = true;
}

void NotePresence(int slot) {
  INPUTDEVICE& joystick = devices[slot];
  if (joystick.present == std::exchange(joystick.lastpresent, joystick.present)) return;
  if (joystick.present)
    USERINPUT_LoadDeviceConfig(slot, false);
  else
    WorkMenus(slot, 0);
  devices_changed = true;
  Announce(slot, joystick.present ? kInputConnected : kInputDisconnected);
}

void Poll(int slot, bool probe) {
  ScopedLock lock(USERINPUT_Lock());
  INPUTDEVICE& joystick = devices[slot];
  if (probe) {
    joystick.present = JOY_caps(slot, joystick.name, &joystick.buttoncount, &joystick.axes);
    joystick.buttoncount = std::min(joystick.buttoncount, INPUTDEVICE::kMaxButtons);
  }
  if (joystick.present && JOY_getpos(slot, &joystick.buttons, &joystick.x, &joystick.y)) {
    joystick.directions = DirectionsOf(joystick.x, joystick.y);
    NoteMovement(slot);
  } else {
    joystick = {.lastpresent = joystick.lastpresent};
  }
  NotePresence(slot);
}

void Run() {
  std::ranges::fill(menu_actions, 0);
  DWORD last_probe = GetTickCount();
  for (bool probe = true; active; probe = GetTickCount() - last_probe > kProbeInterval) {
    if (probe) last_probe = GetTickCount();
    for (int slot = 0; slot < USERINPUT_MAXLOCALUSERS; ++slot) Poll(slot, probe);
    EVENT_wait(poll_due);
  }
}

}  // namespace

bool StartJoystickPolling() {
  poll_due = EVENT_create();
  if (!THREAD_create(Run, 0, kPriorityAboveNormal, &thread)) {
    EVENT_destroy(poll_due);
    return false;
  }
  TIMER2_add(OnTick);
  return true;
}

void StopJoystickPolling() {
  TIMER2_remove(OnTick);
  EVENT_set(poll_due);
  THREAD_wait(&thread, 0);
  EVENT_destroy(poll_due);
}

}  // namespace input
