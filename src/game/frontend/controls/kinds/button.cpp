// Push buttons, radio buttons, and buttons with animated art of their own.

#include <cstdlib>
#include <utility>

#include "game/frontend/controls/key_reflectors.h"
#include "game/frontend/controls/kinds/kinds.h"
#include "game/frontend/controls/kinds/panel.h"
#include "game/state/felock.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "vaun/gfx/shapes/shape_file.h"

namespace voct {
namespace {

constexpr uintptr_t kAnimationTimer = 1;
constexpr UINT kAnimationMilliseconds = 100;

constexpr uint32_t kAnswersEnter = VOBUTTONSTYLE_ACCEPT | VOBUTTONSTYLE_SMALLACCEPT;
constexpr uint32_t kAnswersEscape = VOBUTTONSTYLE_CANCEL | VOBUTTONSTYLE_SMALLCANCEL;
constexpr uint32_t kLooksPressed = VOBUTTONSTATE_PRESSED | VOBUTTONSTATE_HOT;

// Answers whether the animation has come round.
bool Advance(BUTTONART& art) {
  if (++art.frame < art.frames) return false;
  art.frame = 0;
  return true;
}

class Button : public ControlOf<KOVBUTTONDATA> {
 public:
  explicit Button(const KOVBUTTONDATA& descriptor)
      : ControlOf(descriptor, {VOBUTTONSTATE_DIRTY, VOBUTTONSTATE_VISIBLE, VOBUTTONSTATE_ENABLED}) {
    Clear(kLooksPressed);
    for (CONTROLART* art : {&up, &down, &highlight}) *art = {art->folder, art->file};
  }

  ~Button() override {
    for (BUTTONART* art : {&up, &down, &highlight}) CloseArt(*art);
  }

  int Group() const { return (state & VOBUTTONSTATE_GROUP) >> kButtonGroupShift; }
  bool IsRadioOf(int group) const { return Styled(VOBUTTONSTYLE_RADIO) && Group() == group; }
  bool IsChecked() const { return Has(VOBUTTONSTATE_CHECKED); }

  LRESULT Handle(const Message& message) override {
    switch (message.id) {
      case WM_MOUSEMOVE: OnMove(message); return 0;
      case WM_LBUTTONDOWN: OnPress(message); return 0;
      case WM_LBUTTONUP: OnRelease(message); return 0;
      case kMsgPointerEntered: OnEnter(message); return 0;
      case kMsgPointerLeft: OnLeave(message); return 0;
      case WM_KEYDOWN: OnKeyDown(message.lparam & kKeyWasDown); return 0;
      case WM_KEYUP: OnKeyUp(); return 0;
      case WM_TIMER: Animate(); return 0;
      case BM_CLICK: Click(); return 0;
      case BM_GETSTATE: return IsChecked();
      case BM_SETSTATE: SetChecked(message.wparam); return 0;
      case kMsgSetInactiveLook:
        Set(VOBUTTONSTATE_INACTIVE, message.wparam);
        Redraw();
        return 0;
      case kMsgKeepLit: KeepLit(message.wparam); return 0;
      case kMsgSetClickInterval:
        last_click = 0;
        return std::exchange(click_interval, static_cast<int>(message.lparam));
      default: return ControlOf::Handle(message);
    }
  }

 private:
  bool Prepare() override {
    for (BUTTONART* art : {&up, &down, &highlight}) {
      if (Styled(VOBUTTONSTYLE_ANIMATED)) art->frames = 1;
      if (!art->file) continue;
      if (!OpenArt(*art, "buttons", art->frame)) return false;
      art->frames = SHAPE_count(art->contents);
      if (art->frame < 0 || art->frame >= art->frames) art->frame = 0;
      width = art->shape->width;
      height = art->shape->height;
    }
    int natural_width = width;
    int natural_height = height;
    VOCT_Controls().GetButtonControlDimensions(this, &natural_width, &natural_height);
    if (Styled(VOBUTTONSTYLE_FIXEDSIZE)) width = natural_width;
    if (Styled(VOBUTTONSTYLE_FIXEDSIZE | VOBUTTONSTYLE_COLOURS)) height = natural_height;
    return true;
  }

  const char* Title() const override { return caption; }

  void OnCreate() override {
    if (Styled(VOBUTTONSTYLE_ANIMATED))
      SetTimer(self, kAnimationTimer, kAnimationMilliseconds, nullptr);
    if (Styled(kAnswersEnter)) USERINPUT_AddKeyReflector(self, VK_RETURN, VK_RETURN);
    if (Styled(kAnswersEscape)) USERINPUT_AddKeyReflector(self, VK_ESCAPE, VK_ESCAPE);
  }

  void OnDestroy() override { VOCT_UnreflectKeys(self); }

  void Render() override { VOCT_Controls().RenderButton(this); }

  void Paint(const RECT& area) override {
    if (const Panel* panel = Find<Panel>(parent)) panel->SubmitLooseTexture(area);
    Control::Paint(area);
  }

  bool Track(const Message& message) { return HitTest(VOCT_Controls().SetButtonHitFlags, message); }
  bool IsHot() const { return Has(VOBUTTONSTATE_HOT); }
  bool IsHeld() const { return Has(VOBUTTONSTATE_HELD); }

  // Without its animation a delayed click would never come.
  bool DelaysClick() const {
    return Styled(VOBUTTONSTYLE_DELAYEDCLICK) && Styled(VOBUTTONSTYLE_ANIMATED);
  }

  bool MayClick() const {
    const HWND captor = GetCapture();
    return IsHot() && IsUsable() && FE_IsInteractive() && (!captor || captor == self);
  }

  bool TakesKeys() const {
    return IsUsable() && IsVisible() && FE_IsInteractive() && !GetCapture();
  }

  Sound PressSound() const {
    if (Styled(kAnswersEnter)) return Sound::kAccept;
    if (Styled(kAnswersEscape)) return Sound::kCancel;
    const bool own_art = Styled(VOBUTTONSTYLE_OWNART) && !Styled(VOBUTTONSTYLE_WIDE);
    return own_art ? Sound::kClick : Sound::kButton;
  }

  void Hold() {
    down.frame = 0;
    Set(VOBUTTONSTATE_HELD);
  }

  void OnMove(const Message& message) {
    const bool looked_pressed = HasAll(kLooksPressed);
    if (Track(message) && HasAll(kLooksPressed) != looked_pressed)
      Tell(notify, looked_pressed ? kMsgPressedLookOff : kMsgPressedLookOn);
    const HWND dragged = VOCT_GetDragWindow();
    if (dragged && dragged != self) Clear(VOBUTTONSTATE_HOT);
  }

  void OnPress(const Message& message) {
    Track(message);
    if (HasAll(kLooksPressed)) {
      Tell(notify, WM_LBUTTONDOWN);
      Tell(notify, kMsgPressedLookOn);
    }
    Redraw();
    if (IsHot() && IsAlive()) SetCapture(self);
    if (HasAll(kLooksPressed) && !IsHeld()) Play(PressSound());
  }

  void OnRelease(const Message& message) {
    if (DelaysClick() && !IsHeld() && MayClick())
      Hold();
    else
      ReleaseCapture();
    if (!IsHot()) return;

    const bool was_pressed = Has(VOBUTTONSTATE_PRESSED);
    if (!Track(message)) return;
    Tell(notify, WM_LBUTTONUP);
    Tell(notify, kMsgPressedLookOff);
    Send(WM_MOUSEMOVE, message.wparam, message.lparam);
    if (!was_pressed || Has(VOBUTTONSTATE_PRESSED)) return;

    const uint32_t now = GetTickCount();
    if (last_click && int64_t{now - last_click} < click_interval) return;
    last_click = now;
    if (Styled(VOBUTTONSTYLE_RADIO) && IsHot()) Send(BM_SETSTATE, 1);
    if (!IsHeld()) Send(BM_CLICK);
  }

  void OnEnter(const Message& message) {
    if (!FE_IsInteractive()) return;
    if (Styled(VOBUTTONSTYLE_ICONS)) Play(Sound::kIconHover);
    AnnounceHover(message);
    Redraw();
    FE_RequestRedraw();
  }

  void OnLeave(const Message& message) {
    Track(message);
    if (kept_lit)
      Set(VOBUTTONSTATE_HOT);
    else if (!IsHeld())
      Clear(VOBUTTONSTATE_HOT);
    Redraw();
    AnnounceHover(message);
    FE_RequestRedraw();
  }

  void OnKeyDown(bool repeat) {
    if (!TakesKeys()) return;
    if (!IsHeld() && !repeat) Play(PressSound());
    if (DelaysClick() && !IsHeld()) {
      Hold();
      SetCapture(self);
    }
    Set(kLooksPressed);
    Redraw();
  }

  void OnKeyUp() {
    if (!TakesKeys() || DelaysClick()) return;
    Send(BM_CLICK);
    Clear(kLooksPressed);
    Redraw();
  }

  void Click() {
    if (!notify || !MayClick()) return;
    Tell(notify, BM_CLICK);
    ReleaseOwnCapture();
  }

  // While its list is open the pointer is on the list, yet the button shows whose list it is.
  void KeepLit(bool lit) {
    kept_lit = lit;
    Set(VOBUTTONSTATE_HOT, lit || Has(VOBUTTONSTATE_INSIDE));
    Redraw();
    FE_RequestRedraw();
  }

  void SetChecked(WPARAM checked) {
    if (checked == 1 && Styled(VOBUTTONSTYLE_RADIO)) {
      for (HWND sibling : ChildrenOf(parent)) {
        const Button* other = Find<Button>(sibling);
        if (other && other != this && other->IsRadioOf(Group())) VOCT_SetButtonState(sibling, 0);
      }
    }
    if (checked <= 1) Set(VOBUTTONSTATE_CHECKED, checked);
    Redraw();
  }

  void EndHold() {
    if (IsHeld()) Redraw();
    Clear(VOBUTTONSTATE_HELD);
  }

  void FinishDelayedClick() {
    if (!IsHeld()) return;
    Send(BM_CLICK);
    EndHold();
    Set(VOBUTTONSTATE_HOT, Has(VOBUTTONSTATE_INSIDE));
    Set(VOBUTTONSTATE_PRESSED, Has(VOBUTTONSTATE_MOUSEDOWN));
    ReleaseOwnCapture();
  }

  void Animate() {
    if (!VOCT_IsAppActive() || !Has(VOBUTTONSTATE_ENABLED)) return;
    if (Advance(up) && Styled(VOBUTTONSTYLE_HOLDFORUP)) {
      EndHold();
      ReleaseOwnCapture();
    }
    if (Advance(down) && DelaysClick()) FinishDelayedClick();
    if (Advance(highlight) && Styled(VOBUTTONSTYLE_HOLDFORHIGHLIGHT)) EndHold();

    const BUTTONART& at_rest = IsHot() ? highlight : up;
    if (IsHeld() || at_rest.frames > 1 || (IsChecked() && down.frames > 1)) Redraw();
  }

  bool kept_lit = false;
};

}  // namespace

Control* MakeButton(const char* tag, const void* descriptor) {
  return Make<Button>(tag, descriptor);
}

}  // namespace voct

void VOCT_SetButtonState(HWND button, int state) { SendMessageA(button, BM_SETSTATE, state, 0); }

HWND VOCT_GetRadioSelection(HWND parent, int group) {
  const ScopedLock lock(FELOCK);
  for (HWND child : voct::ChildrenOf(parent)) {
    const auto* button = voct::Find<voct::Button>(child);
    if (button && button->IsRadioOf(group) && button->IsChecked()) return child;
  }
  return nullptr;
}
