// Scroll bars and value sliders.

#include <algorithm>
#include <cstdlib>

#include "game/frontend/controls/control.h"
#include "game/frontend/controls/key_reflectors.h"
#include "game/frontend/controls/kinds/kinds.h"
#include "platform/keyboard.h"

namespace voct {
namespace {

constexpr uintptr_t kDelayTimer = 2;
constexpr uintptr_t kRepeatTimer = 3;
constexpr UINT kDelayMilliseconds = 600;
constexpr UINT kRepeatMilliseconds = 30;

constexpr double kLeastThumb = 0.2;  // of the track
constexpr double kMostThumb = 0.9;

constexpr uint32_t kGridBars = VOSLIDERSTYLE_GRIDBAR | VOSLIDERSTYLE_GRIDBAR2;
constexpr uint32_t kFixedThumb = kGridBars | VOSLIDERSTYLE_KNOB;
constexpr uint32_t kInsetTrack = kGridBars | VOSLIDERSTYLE_SCROLLBAR;
constexpr uint32_t kDragging = VOSLIDERSTATE_MOUSEDOWN | VOSLIDERSTATE_ONTHUMB;

// A part that steps the slider. The first arrow is the top one or the right one, so it decreases a
// vertical slider and increases a horizontal one.
struct Stepper {
  uint32_t state_bit;
  bool first;
  bool pages;
  int vertical_key;
  int horizontal_key;
};
constexpr Stepper kSteppers[] = {
    {VOSLIDERSTATE_ONFIRSTARROW, true, false, VK_UP, VK_RIGHT},
    {VOSLIDERSTATE_ONSECONDARROW, false, false, VK_DOWN, VK_LEFT},
    {VOSLIDERSTATE_ONFIRSTTRACK, true, true, VK_PRIOR, 0},
    {VOSLIDERSTATE_ONSECONDTRACK, false, true, VK_NEXT, 0},
};

class Slider : public ControlOf<KOVSLIDERDATA> {
 public:
  explicit Slider(const KOVSLIDERDATA& descriptor)
      : ControlOf(descriptor, {VOSLIDERSTATE_DIRTY, VOSLIDERSTATE_VISIBLE, VOSLIDERSTATE_ENABLED}) {
    TakeNaturalSize(VOCT_Controls().GetSliderDimensions);
    VOCT_Controls().GetSliderPieceDimensions(this, &first_arrow_width, &first_arrow_height,
                                             &second_arrow_width, &second_arrow_height,
                                             &thumb_length);
    if (line == 0) line = 1;
    LayOutThumb();
  }

  LRESULT Handle(const Message& message) override {
    const int value = static_cast<int>(message.wparam);
    switch (message.id) {
      case SBM_GETPOS: return position;
      case SBM_GETRANGE: GetRange(message); return 0;
      case SBM_SETPOS: SetPosition(value, message.lparam); break;
      case SBM_SETRANGE: SetRange(value, static_cast<int>(message.lparam)); break;
      case SBM_SETSCROLLINFO:
        SetInfo(*reinterpret_cast<const SCROLLINFO*>(message.lparam), message.wparam);
        break;
      case kMsgAttachPartner: Attach(reinterpret_cast<HWND>(message.lparam), value); break;
      case WM_MOUSEMOVE: OnMove(message); break;
      case WM_LBUTTONDOWN: OnPress(message); break;
      case WM_LBUTTONUP: OnRelease(message); break;
      case WM_TIMER: OnTimer(message.wparam); break;
      case WM_KEYDOWN:
      case WM_KEYUP: OnKey(value, message.id == WM_KEYDOWN); break;
      case kMsgPointerLeft: Clear(VOSLIDERSTATE_POINTER); [[fallthrough]];
      case kMsgPointerEntered: AnnounceHover(message); break;
      default: return ControlOf::Handle(message);
    }
    Redraw();
    return 0;
  }

 private:
  DWORD WindowStyle() const override { return StyleWaitingForPanel(); }
  void Render() override { VOCT_Controls().RenderSlider(this); }

  void OnDestroy() override {
    Sounds().stop_loop();
    VOCT_UnreflectKeys(self);
  }

  void Paint(const RECT& area) override {
    if (Styled(VOSLIDERSTYLE_KNOB)) VOCT_EraseControl(self, nullptr);
    Control::Paint(area);
  }

  // The thumb

  bool IsVertical() const { return Styled(VOSLIDERSTYLE_VERTICAL); }
  int Along(POINT point) const { return IsVertical() ? point.y : point.x; }
  int NearArrow() const { return IsVertical() ? first_arrow_height : second_arrow_width; }
  int FarArrow() const { return IsVertical() ? second_arrow_height : first_arrow_width; }
  int Track() const { return length - NearArrow() - FarArrow(); }
  int Inset() const { return Styled(kInsetTrack) ? 1 : 0; }
  int ThumbStart() const { return NearArrow() + Inset(); }
  int ThumbTravel() const { return Track() - thumb_length - 2 * Inset(); }
  double Range() const { return static_cast<double>(maximum) - minimum; }

  int Clamped(double wanted) const {
    return static_cast<int>(std::max<double>(std::min<double>(wanted, maximum), minimum));
  }

  void LayOutThumb() {
    position = Clamped(position);
    if (!Styled(kFixedThumb)) {
      const int track = Track() - (Styled(VOSLIDERSTYLE_SCROLLBAR) ? 2 : 0);
      const double share = Range() == 0 ? 0 : page / std::abs(Range());
      thumb_length = static_cast<int>(track * std::clamp(share, kLeastThumb, kMostThumb));
    }
    const double beyond = static_cast<double>(position) - minimum;
    thumb_offset =
        ThumbStart() + (Range() > 0 ? static_cast<int>(ThumbTravel() * beyond / Range()) : 0);
  }

  void DragThumb(int pointer) {
    const int travel = ThumbTravel();
    const int moved = std::clamp(pointer - grab_offset - ThumbStart(), 0, std::max(travel, 0));
    thumb_offset = ThumbStart() + moved;
    const int reached = Clamped(minimum + (travel > 0 ? Range() * moved / travel : 0));
    if (reached == position) return;
    position = reached;
    Announce(SB_THUMBTRACK, SendMessageA);
  }

  // The position

  template <typename Deliver>
  void TellPartner(int code, Deliver deliver) const {
    const HWND partner = IsVertical() ? vertical_partner : horizontal_partner;
    if (partner && IsAlive())
      deliver(partner, IsVertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, position),
              reinterpret_cast<LPARAM>(self));
  }

  template <typename Deliver>
  void Announce(int code, Deliver deliver) {
    Tell(notify, code);
    if (FE_IsInteractive()) TellPartner(code, deliver);
  }

  void Step(const Stepper& stepper) {
    if (minimum == maximum) return;
    if (Has(VOSLIDERSTATE_REPEATING))
      Sounds().start_loop();
    else
      Play(Sound::kSliderStep);

    const bool decreases = stepper.first == IsVertical();
    const double distance = stepper.pages ? page : line;
    const int before = position;
    position = Clamped(position + (decreases ? -distance : distance));
    LayOutThumb();
    if (position == before) return;
    if (stepper.pages)
      Announce(decreases ? SB_PAGEUP : SB_PAGEDOWN, PostMessageA);
    else
      Announce(decreases ? SB_LINEUP : SB_LINEDOWN, PostMessageA);
  }

  void SetPosition(int wanted, bool tell_screen) {
    position = wanted;
    LayOutThumb();
    TellPartner(SB_THUMBPOSITION, PostMessageA);
    if (tell_screen) Tell(notify, SB_THUMBPOSITION);
  }

  void SetRange(int low, int high) {
    minimum = low;
    maximum = high;
    LayOutThumb();
  }

  void GetRange(const Message& message) const {
    if (message.wparam) *reinterpret_cast<int*>(message.wparam) = minimum;
    if (message.lparam) *reinterpret_cast<int*>(message.lparam) = maximum;
  }

  // The range comes first, or the position would be held to the old one.
  void SetInfo(const SCROLLINFO& info, bool tell_screen) {
    if (info.fMask & SIF_PAGE) page = info.nPage;
    if (info.fMask & SIF_RANGE) SetRange(info.nMin, info.nMax);
    if (info.fMask & SIF_POS) SetPosition(info.nPos, tell_screen);
    LayOutThumb();
  }

  // The partner links back before this returns, so that the caller's next call finds both linked.
  void Attach(HWND partner, bool vertical) {
    vertical_partner = vertical ? partner : nullptr;
    horizontal_partner = vertical ? nullptr : partner;
    if (!Find<Slider>(partner))
      SendMessageA(partner, kMsgAttachPartner, vertical, reinterpret_cast<LPARAM>(self));
  }

  // Input

  void Locate(const Message& message) { HitTest(VOCT_Controls().SetSliderHitFlags, message); }

  const Stepper* PressedStepper() const {
    for (const Stepper& stepper : kSteppers)
      if (Has(stepper.state_bit)) return &stepper;
    return nullptr;
  }

  void OnMove(const Message& message) {
    if (GetCapture() != self)
      Locate(message);
    else if (HasAll(kDragging))
      DragThumb(Along(message.point()));
  }

  void OnPress(const Message& message) {
    Locate(message);
    SetCapture(self);
    if (Has(VOSLIDERSTATE_ONTHUMB)) {
      grab_offset = Along(message.point()) - thumb_offset;
    } else if (const Stepper* stepper = PressedStepper()) {
      SetTimer(self, kDelayTimer, kDelayMilliseconds, nullptr);
      Step(*stepper);
    }
    RedrawNow();
  }

  void StopRepeating() {
    Clear(VOSLIDERSTATE_REPEATING);
    Sounds().stop_loop();
    KillTimer(self, kDelayTimer);
    KillTimer(self, kRepeatTimer);
  }

  void OnRelease(const Message& message) {
    StopRepeating();
    const bool dropped = HasAll(kDragging) && GetCapture() == self;
    ReleaseOwnCapture();
    if (dropped) Announce(SB_THUMBPOSITION, SendMessageA);
    Locate(message);
    RedrawNow();
  }

  void OnTimer(uintptr_t timer) {
    // A slider that was hidden or disabled under the pointer never hears of the release.
    const Stepper* stepper = PressedStepper();
    if (!stepper || GetCapture() != self) return StopRepeating();
    if (!VOCT_IsAppActive()) return;

    if (timer == kDelayTimer) {
      KillTimer(self, kDelayTimer);
      SetTimer(self, kRepeatTimer, kRepeatMilliseconds, nullptr);
    } else {
      Set(VOSLIDERSTATE_REPEATING);
      Step(*stepper);
    }
  }

  void OnKey(int key, bool pressed) {
    if (!IsUsable() || key == 0) return;
    for (const Stepper& stepper : kSteppers) {
      if (key != (IsVertical() ? stepper.vertical_key : stepper.horizontal_key)) continue;
      if (pressed) Step(stepper);
      Set(stepper.state_bit, pressed);
    }
    if (pressed && IsVertical() && (key == VK_HOME || key == VK_END))
      SetPosition(key == VK_HOME ? minimum : maximum, true);
  }
};

}  // namespace

Control* MakeSlider(const char* tag, const void* descriptor) {
  return Make<Slider>(tag, descriptor);
}

}  // namespace voct

void VOCT_AttachSlider(HWND slider, HWND partner, bool vertical) {
  SendMessageA(slider, kMsgAttachPartner, vertical, reinterpret_cast<LPARAM>(partner));
}

void VOCT_ReflectSliderKeys(HWND slider) { USERINPUT_AddKeyReflector(slider, VK_PRIOR, VK_DOWN); }

void VOCT_UnreflectSliderKeys(HWND slider) {
  USERINPUT_RemoveKeyReflectors(slider, VK_PRIOR, VK_DOWN);
}
