// A bar that fills as a position moves through its range.

#include <algorithm>
#include <utility>

#include "game/frontend/controls/control.h"
#include "game/frontend/controls/kinds/kinds.h"

namespace voct {
namespace {

class ProgressBar : public ControlOf<KOVPROGRESSBAR> {
 public:
  explicit ProgressBar(const KOVPROGRESSBAR& descriptor) : ControlOf(descriptor, kPlainBits) {
    TakeNaturalSize(VOCT_Controls().GetProgressBarDimension);
  }

  LRESULT Handle(const Message& message) override {
    const int value = static_cast<int>(message.wparam);
    switch (message.id) {
      case PBM_SETRANGE: return SetRange(LOWORD(message.lparam), HIWORD(message.lparam));
      case PBM_SETPOS: return MoveTo(value);
      case PBM_DELTAPOS: return MoveTo(int64_t{position} + value);
      case PBM_SETSTEP: step = value; return 0;
      case PBM_STEPIT: MoveTo(int64_t{position} + step); return position;
      default: return ControlOf::Handle(message);
    }
  }

 private:
  FEDRAWTYPE DrawType() const override { return kDrawOpaque; }
  void Render() override { VOCT_Controls().RenderProgressBar(this); }

  // Both answer what was there before.
  int MoveTo(int64_t wanted) {
    Redraw();
    const int64_t allowed = std::max<int64_t>(std::min<int64_t>(wanted, maximum), minimum);
    return std::exchange(position, static_cast<int>(allowed));
  }

  LRESULT SetRange(int low, int high) {
    const LRESULT previous = MAKELPARAM(minimum, maximum);
    minimum = low;
    maximum = high;
    MoveTo(position);
    return previous;
  }
};

}  // namespace

Control* MakeProgressBar(const char* tag, const void* descriptor) {
  return Make<ProgressBar>(tag, descriptor);
}

}  // namespace voct
