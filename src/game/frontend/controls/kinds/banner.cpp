// A screen's title, with a turning logo at its left end.

#include "game/frontend/controls/control.h"
#include "game/frontend/controls/kinds/kinds.h"

namespace voct {
namespace {

constexpr uintptr_t kAnimationTimer = 5;
constexpr UINT kAnimationMilliseconds = 60;
constexpr int kLogoWidth = 61;
constexpr int kHeadroom = 2;

class Banner : public ControlOf<KOVBANNERCONTROL> {
 public:
  explicit Banner(const KOVBANNERCONTROL& descriptor)
      : ControlOf(descriptor,
                  {VOBANNERSTATE_DIRTY, VOBANNERSTATE_VISIBLE, VOBANNERSTATE_ANIMATING}) {
    TakeNaturalSize(VOCT_Controls().GetBannerControlDimensions);
    y -= kHeadroom;
    height += kHeadroom;
    frame = 0;
  }

  LRESULT Handle(const Message& message) override {
    switch (message.id) {
      case WM_NCHITTEST: return HTNOWHERE;
      case WM_TIMER: Animate(); return 0;
      case kMsgGetStyle: return style;
      case kMsgSetStyle:
        style = static_cast<uint32_t>(message.lparam);
        RedrawNow();
        return 0;
      default: return ControlOf::Handle(message);
    }
  }

 private:
  void OnCreate() override { SetTimer(self, kAnimationTimer, kAnimationMilliseconds, nullptr); }
  void Render() override { VOCT_Controls().RenderBannerControl(this); }

  void Animate() {
    if (!VOCT_IsAppActive() || !IsUsable()) return;
    ++frame;
    const RECT logo = {0, 0, kLogoWidth, height};
    RedrawNow(&logo);
  }
};

}  // namespace

Control* MakeBanner(const char* tag, const void* descriptor) {
  return Make<Banner>(tag, descriptor);
}

}  // namespace voct
