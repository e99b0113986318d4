#include "platform/direct_input.h"

#include <cstring>
#include <utility>

#include "platform/desktop/state.h"
#include "platform/keyboard.h"

using namespace platform::desktop;

namespace {

constexpr BYTE kDown = 0x80;

// What the two devices share. Their members are guarded by the desktop's lock.
class SystemDevice : public DirectInputDevice {
 public:
  DirectInputResult Acquire() override {
    Locked desktop;
    if (IsAcquired(*desktop)) return DI_NOEFFECT;
    if (!desktop->in_foreground) return DIERR_OTHERAPPHASPRIO;
    acquired_at_ = desktop->foreground_losses;
    Restart(*desktop);
    return DI_OK;
  }

  DirectInputResult Unacquire() override {
    Locked desktop;
    return std::exchange(acquired_at_, {}) ? DI_OK : DI_NOEFFECT;
  }

  DirectInputResult GetDeviceState(DWORD size, void* state) override {
    Locked desktop;
    if (!IsAcquired(*desktop))
      return std::exchange(acquired_at_, {}) ? DIERR_INPUTLOST : DIERR_NOTACQUIRED;
    return Read(*desktop, size, state) ? DI_OK : DIERR_INVALIDPARAM;
  }

  // Even exclusive use leaves the player's pointer free.
  DirectInputResult SetCooperativeLevel(HWND window, DWORD) override {
    Locked desktop;
    if (!desktop->find(window)) return DIERR_INVALIDPARAM;
    return IsAcquired(*desktop) ? DIERR_ACQUIRED : DI_OK;
  }

  DirectInputResult SetProperty(DirectInputProperty property, DWORD value) override {
    Locked desktop;
    if (IsAcquired(*desktop)) return DIERR_ACQUIRED;
    if (property == DIPROP_GRANULARITY) return DIERR_UNSUPPORTED;
    (property == DIPROP_AXISMODE ? axis_mode_ : buffer_size_) = value;
    return DI_OK;
  }

  DirectInputResult GetProperty(DirectInputProperty property, DWORD offset, DWORD* value) override {
    Locked desktop;
    switch (property) {
      case DIPROP_AXISMODE: *value = axis_mode_; break;
      case DIPROP_BUFFERSIZE: *value = buffer_size_; break;
      case DIPROP_GRANULARITY:
        *value = Granularity(offset);
        return *value ? DI_OK : DIERR_UNSUPPORTED;
    }
    return DI_OK;
  }

 protected:
  virtual void Restart(const Desktop&) {}
  virtual bool Read(const Desktop& desktop, DWORD size, void* state) = 0;
  virtual DWORD Granularity(DWORD /*offset*/) const { return 0; }

  DWORD axis_mode_ = DIPROPAXISMODE_REL;

 private:
  bool IsAcquired(const Desktop& desktop) const {
    return acquired_at_ == desktop.foreground_losses;
  }

  std::optional<unsigned> acquired_at_;
  DWORD buffer_size_ = 0;
};

class Keyboard : public SystemDevice {
  bool HasObject(DWORD offset) override { return offset < KeyStates().size(); }

  DirectInputResult GetDeviceInfo(DIDEVICEINSTANCEA* info) override {
    *info = {DIDEVTYPE_KEYBOARD, "Keyboard", "Keyboard"};
    return DI_OK;
  }

  DirectInputResult GetCapabilities(DIDEVCAPS* caps) override {
    *caps = {.attached = true, .dwButtons = 128};
    return DI_OK;
  }

  bool Read(const Desktop& desktop, DWORD size, void* state) override {
    if (size != desktop.keys_down.size()) return false;
    for (DWORD key = 0; key < size; ++key)
      static_cast<BYTE*>(state)[key] = desktop.keys_down[key] ? kDown : 0;
    return true;
  }
};

class Mouse : public SystemDevice {
  static constexpr DWORD kButtonCount = 3;
  static constexpr DWORD kButtonsOffset = offsetof(DIMOUSESTATE, rgbButtons);

  bool HasObject(DWORD offset) override {
    return Granularity(offset) || offset - kButtonsOffset < kButtonCount;
  }

  DirectInputResult GetDeviceInfo(DIDEVICEINSTANCEA* info) override {
    *info = {DIDEVTYPE_MOUSE, "Mouse", "Mouse"};
    return DI_OK;
  }

  DirectInputResult GetCapabilities(DIDEVCAPS* caps) override {
    *caps = {.attached = true, .dwAxes = 3, .dwButtons = kButtonCount};
    return DI_OK;
  }

  DWORD Granularity(DWORD offset) const override {
    if (offset == offsetof(DIMOUSESTATE, lZ)) return WHEEL_DELTA;
    return offset == offsetof(DIMOUSESTATE, lX) || offset == offsetof(DIMOUSESTATE, lY);
  }

  void Restart(const Desktop& desktop) override {
    start_ = desktop.total_motion;
    wheel_start_ = desktop.total_wheel;
  }

  bool Read(const Desktop& desktop, DWORD size, void* state) override {
    if (size != sizeof(DIMOUSESTATE)) return false;
    DIMOUSESTATE mouse = {desktop.total_motion.x - start_.x, desktop.total_motion.y - start_.y,
                          desktop.total_wheel - wheel_start_};
    BYTE* button = mouse.rgbButtons;
    for (int key : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON})
      *button++ = desktop.virtual_keys_down[key] ? kDown : 0;
    std::memcpy(state, &mouse, size);
    if (axis_mode_ == DIPROPAXISMODE_REL) Restart(desktop);
    return true;
  }

  POINT start_ = {};
  LONG wheel_start_ = 0;
};

}  // namespace

std::unique_ptr<DirectInputDevice> DirectInputCreateDevice(DWORD type) {
  if (type == DIDEVTYPE_KEYBOARD) return std::make_unique<Keyboard>();
  if (type == DIDEVTYPE_MOUSE) return std::make_unique<Mouse>();
  return nullptr;
}
