// A captioned button between a left and a right arrow.

#include "game/frontend/controls/control.h"
#include "game/frontend/controls/kinds/kinds.h"

namespace voct {
namespace {

struct Segment {
  uint32_t state_bit;
  UINT click_code;
};
constexpr Segment kSegments[] = {{VOMULTISTATE_ONLEFT, kMsgLeftClicked},
                                 {VOMULTISTATE_ONMIDDLE, kMsgMiddleClicked},
                                 {VOMULTISTATE_ONRIGHT, kMsgRightClicked}};
constexpr uint32_t kOnSegment = VOMULTISTATE_ONLEFT | VOMULTISTATE_ONMIDDLE | VOMULTISTATE_ONRIGHT;

class MultiButton : public ControlOf<KOVMLTIBUTDATA> {
 public:
  explicit MultiButton(const KOVMLTIBUTDATA& descriptor)
      : ControlOf(descriptor, {VOMULTISTATE_DIRTY, VOMULTISTATE_VISIBLE, VOMULTISTATE_ENABLED}) {
    Clear(VOMULTISTATE_MOUSEDOWN | VOMULTISTATE_INSIDE);
    TakeNaturalSize(VOCT_Controls().GetMultiButtonControlDimensions);
  }

  LRESULT Handle(const Message& message) override {
    switch (message.id) {
      case WM_MOUSEMOVE: HitTest(Test(), message); return 0;
      case WM_LBUTTONDOWN: OnPress(message); return 0;
      case WM_LBUTTONUP: OnRelease(message); return 0;
      case BM_CLICK: Tell(notify, static_cast<int>(message.wparam)); return 0;
      case kMsgPointerEntered: AnnounceHover(message); return 0;
      case kMsgPointerLeft:
        HitTest(Test(), message);
        Clear(VOMULTISTATE_INSIDE | kOnSegment);
        Redraw();
        AnnounceHover(message);
        return 0;
      default: return ControlOf::Handle(message);
    }
  }

 private:
  static HitFunction<KOVMLTIBUTDATA>* Test() { return VOCT_Controls().SetMultiButtonHitFlags; }

  const char* Title() const override { return caption; }
  FEDRAWTYPE DrawType() const override { return kDrawOpaque; }
  void Render() override { VOCT_Controls().RenderMultiButton(this); }

  void OnPress(const Message& message) {
    HitTest(Test(), message);
    if (Has(kOnSegment)) Tell(notify, WM_LBUTTONDOWN);
    Redraw();
    if (Has(VOMULTISTATE_ONLEFT))
      Play(Sound::kPrevious);
    else
      Play(Has(VOMULTISTATE_ONRIGHT) ? Sound::kNext : Sound::kSelect);
  }

  void OnRelease(const Message& message) {
    Tell(notify, WM_LBUTTONUP);
    if (!EndsPress(Test(), message, VOMULTISTATE_MOUSEDOWN)) return;
    for (const Segment& segment : kSegments)
      if (Has(segment.state_bit)) Send(BM_CLICK, segment.click_code);
  }
};

}  // namespace

Control* MakeMultiButton(const char* tag, const void* descriptor) {
  return Make<MultiButton>(tag, descriptor);
}

}  // namespace voct
