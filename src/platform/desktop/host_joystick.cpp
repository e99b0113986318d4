#include <algorithm>
#include <map>

#include "platform/desktop/host_input.h"
#include "platform/player_input.h"
#include "platform/text.h"

namespace platform::host {
namespace {

constexpr int kButtonLimit = 32;
constexpr int kReadingIntervalMs = 8;  // once in each of the game's ticks
constexpr int kHotPlugIntervalMs = 1000;

// Our ids by SDL's.
auto& plugged = *new std::map<SDL_JoystickID, int>;

// Many pads have a cross where others have a stick, and the game steers by the first two axes.
void SteerByHat(Uint8 hat, Joystick& joystick) {
  if (hat & (SDL_HAT_LEFT | SDL_HAT_RIGHT)) joystick.axes[0] = hat & SDL_HAT_LEFT ? 0 : 0xFFFF;
  if (hat & (SDL_HAT_UP | SDL_HAT_DOWN)) joystick.axes[1] = hat & SDL_HAT_UP ? 0 : 0xFFFF;
}

Joystick Read(SDL_Joystick* device) {
  constexpr Uint8 kClockwise[] = {SDL_HAT_UP,   SDL_HAT_RIGHTUP,  SDL_HAT_RIGHT, SDL_HAT_RIGHTDOWN,
                                  SDL_HAT_DOWN, SDL_HAT_LEFTDOWN, SDL_HAT_LEFT,  SDL_HAT_LEFTUP};
  constexpr int kEighthTurn = 4500;

  Joystick joystick;
  if (const char* name = SDL_JoystickName(device)) joystick.name = FromUtf8(name);
  joystick.axis_count = std::clamp<int>(SDL_JoystickNumAxes(device), 0, joystick.axes.size());
  joystick.button_count = std::clamp(SDL_JoystickNumButtons(device), 0, kButtonLimit);
  joystick.has_hat = SDL_JoystickNumHats(device) > 0;

  for (int axis = 0; axis < joystick.axis_count; ++axis)
    joystick.axes[axis] = static_cast<uint16_t>(SDL_JoystickGetAxis(device, axis) + 0x8000);
  for (int button = 0; button < joystick.button_count; ++button)
    joystick.buttons |= uint32_t{SDL_JoystickGetButton(device, button)} << button;

  const Uint8 hat = joystick.has_hat ? SDL_JoystickGetHat(device, 0) : SDL_HAT_CENTERED;
  for (int i = 0; i < 8; ++i)
    if (hat == kClockwise[i]) joystick.hat = static_cast<uint16_t>(i * kEighthTurn);
  SteerByHat(hat, joystick);
  return joystick;
}

void Add(int device_index) {
  if (plugged.contains(SDL_JoystickGetDeviceInstanceID(device_index))) return;
  if (SDL_Joystick* device = SDL_JoystickOpen(device_index))
    plugged[SDL_JoystickInstanceID(device)] = PlugJoystick(Read(device));
}

void Remove(SDL_JoystickID instance) {
  if (const auto removed = plugged.extract(instance)) {
    UnplugJoystick(removed.mapped());
    SDL_JoystickClose(SDL_JoystickFromInstanceID(instance));
  }
}

void Update(SDL_JoystickID instance) {
  if (plugged.contains(instance))
    UpdateJoystick(plugged[instance], Read(SDL_JoystickFromInstanceID(instance)));
}

}  // namespace

int JoystickPollInterval() { return plugged.empty() ? kHotPlugIntervalMs : kReadingIntervalMs; }

void HandleJoystickEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_JOYDEVICEADDED: return Add(event.jdevice.which);
    case SDL_JOYDEVICEREMOVED: return Remove(event.jdevice.which);
    case SDL_JOYAXISMOTION: return Update(event.jaxis.which);
    case SDL_JOYHATMOTION: return Update(event.jhat.which);
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: return Update(event.jbutton.which);
  }
}

}  // namespace platform::host
