// A team's logo, whose upper piece can be clicked.

#include "controls/league_records.h"
#include "game/frontend/controls/control.h"
#include "game/frontend/controls/kinds/kinds.h"

namespace voct {
namespace {

constexpr uint32_t kUnderPointer =
    VOLOGOSTATE_INSIDE | VOLOGOSTATE_ONUPPER | VOLOGOSTATE_ONLOWER | VOLOGOSTATE_ONCREST;

class Logo : public ControlOf<KOVLOGOCONTROL> {
 public:
  explicit Logo(const KOVLOGOCONTROL& descriptor)
      : ControlOf(descriptor, {VOLOGOSTATE_DIRTY, VOLOGOSTATE_VISIBLE, VOLOGOSTATE_ENABLED}) {
    Clear(VOLOGOSTATE_MOUSEDOWN | VOLOGOSTATE_INSIDE);
    TakeNaturalSize(VOCT_Controls().GetLogoControlDimensions);
  }

  LRESULT Handle(const Message& message) override {
    auto* const test = VOCT_Controls().SetLogoControlHitFlags;
    switch (message.id) {
      case WM_MOUSEMOVE: HitTest(test, message); return 0;
      case WM_LBUTTONDOWN:
        HitTest(test, message);
        if (Has(VOLOGOSTATE_ONUPPER)) Play(Sound::kSelect);
        return 0;
      case WM_LBUTTONUP:
        if (EndsPress(test, message, VOLOGOSTATE_MOUSEDOWN)) Send(BM_CLICK);
        return 0;
      case BM_CLICK:
        if (Has(VOLOGOSTATE_ONUPPER)) Tell(notify, kMsgLogoClicked);
        return 0;
      case kMsgPointerLeft:
        HitTest(test, message);
        Clear(kUnderPointer);
        Redraw();
        [[fallthrough]];
      case kMsgPointerEntered:
        AnnounceHover(message);
        FE_RequestRedraw();
        return 0;
      case kMsgSetLogo:
        team = message.lparam ? *reinterpret_cast<const SETEAM*>(message.lparam) : SETEAM{};
        Redraw();
        return 0;
      default: return ControlOf::Handle(message);
    }
  }

 private:
  void Render() override { VOCT_Controls().RenderLogoControl(this); }
};

}  // namespace

Control* MakeLogo(const char* tag, const void* descriptor) { return Make<Logo>(tag, descriptor); }

}  // namespace voct
