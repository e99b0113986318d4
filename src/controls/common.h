// The steps that every kind of control is drawn, measured and hit-tested with.
#pragma once

#include <cstdint>

#include "controls/records.h"
#include "platform/window_messages.h"
#include "vaun/gfx/shapes/shape.h"

namespace controls {

constexpr uint32_t kCaptionColour = 0xFF070724;
constexpr uint32_t kGreyCaptionColour = 0xFF423F53;

// Makes all of the control's surface the drawing target.
void Target(const CONTROLHEAD& control);
void ClearToTransparent();

// Targets and clears the surface, and answers whether there is anything to draw on it.
bool BeginRender(const CONTROLHEAD& control, uint32_t visible_bit);

// SHAPE_draw, of a shape that may be missing.
void Draw(const SHAPE* shape, int x, int y);

// Shapes hold premultiplied colours, and filtering yields them. While this lives they are blended
// as such; then the surface is brought to the alpha mode asked for, so that edges get no dark rim.
// What was drawn before must be opaque.
class PremultipliedScope {
 public:
  PremultipliedScope();
  ~PremultipliedScope();
  PremultipliedScope(const PremultipliedScope&) = delete;
  PremultipliedScope& operator=(const PremultipliedScope&) = delete;

 private:
  const bool straight_;
};

// Gives a shape's size, and leaves the outputs alone when there is no shape.
void TakeSize(const SHAPE* shape, int* width, int* height);

// A text in the current font. Its height is that of a capital, so all texts sit on one line.
struct TextBox {
  explicit TextBox(const char* text);

  int CentredIn(int span) const { return span / 2 - width / 2; }
  int MiddleOf(int line_height) const { return (line_height - height) / 2 - top; }

  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

void Print(int x, int y, uint32_t colour, const char* text);

// The parameters of a mouse message. A point left of or above the control reads as far outside.
struct Pointer {
  Pointer(uint32_t keys, uint32_t point)
      : x(point & 0xFFFF), y(point >> 16), down(keys & MK_LBUTTON) {}

  int x;
  int y;
  bool down;
};

constexpr uint32_t BitIf(bool condition, uint32_t bit) { return condition ? bit : 0; }

// Replaces the state bits of `mask`, and answers whether any of them changed.
bool UpdateState(CONTROLHEAD& control, uint32_t mask, uint32_t bits);

}  // namespace controls
