// A box that a click ticks or clears.

#include "game/frontend/controls/control.h"
#include "game/frontend/controls/kinds/kinds.h"

namespace voct {
namespace {

class CheckBox : public ControlOf<KOVCHECKBOXDATA> {
 public:
  explicit CheckBox(const KOVCHECKBOXDATA& descriptor)
      : ControlOf(descriptor, {VOCHECKSTATE_DIRTY, VOCHECKSTATE_VISIBLE, VOCHECKSTATE_ENABLED}) {
    Clear(VOCHECKSTATE_INSIDE);
    TakeNaturalSize(VOCT_Controls().GetCheckBoxDimensions);
  }

  LRESULT Handle(const Message& message) override {
    switch (message.id) {
      case WM_MOUSEMOVE: HitTest(VOCT_Controls().SetCheckBoxHitFlags, message); return 0;
      case WM_LBUTTONDOWN: Toggle(); return 0;
      case kMsgGetChecked: return checked;
      case kMsgSetChecked:
        checked = static_cast<int>(message.wparam);
        Redraw();
        return 0;
      case kMsgPointerLeft:
        Clear(VOCHECKSTATE_INSIDE);
        Redraw();
        return 0;
      default: return ControlOf::Handle(message);
    }
  }

 private:
  FEDRAWTYPE DrawType() const override { return kDrawOpaque; }
  void Render() override { VOCT_Controls().RenderCheckBoxControl(this); }

  void Toggle() {
    if (!HasAll(VOCHECKSTATE_ENABLED | VOCHECKSTATE_VISIBLE)) return;
    checked = !checked;
    Redraw();
    if (IsUsable()) Tell(notify, WM_LBUTTONDOWN);
  }
};

}  // namespace

Control* MakeCheckBox(const char* tag, const void* descriptor) {
  return Make<CheckBox>(tag, descriptor);
}

}  // namespace voct
