// A filled or outlined box, or a line.

#include <utility>

#include "game/frontend/controls/control.h"
#include "game/frontend/controls/kinds/kinds.h"

namespace voct {
namespace {

class Rectangle : public ControlOf<KOVRECTDATA> {
 public:
  explicit Rectangle(const KOVRECTDATA& descriptor) : ControlOf(descriptor, kPlainBits) {
    TakeNaturalSize(VOCT_Controls().GetRectangleControlDimensions);
  }

  LRESULT Handle(const Message& message) override {
    if (message.id != kMsgSetColour) return ControlOf::Handle(message);
    if (message.wparam > kRectangleBorder) return fill_colour;
    uint32_t& chosen = message.wparam == kRectangleFill ? fill_colour : border_colour;
    const uint32_t previous = std::exchange(chosen, static_cast<uint32_t>(message.lparam));
    RedrawNow();
    return previous;
  }

 private:
  FEDRAWTYPE DrawType() const override { return kDrawOpaque; }
  void Render() override { VOCT_Controls().RenderRectangleControl(this); }
};

}  // namespace

Control* MakeRectangle(const char* tag, const void* descriptor) {
  return Make<Rectangle>(tag, descriptor);
}

}  // namespace voct
