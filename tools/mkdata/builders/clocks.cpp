// The faces and digits of the clocks that the match shows over the picture.

#include <string>

#include "mkdata/draw/canvas.h"
#include "mkdata/formats/shape_file.h"
#include "mkdata/output.h"
#include "mkdata/theme.h"

namespace mkdata {
namespace {

constexpr int kDigitWidth = 15, kDigitHeight = 22;
constexpr int kFaceHeight = 30;
const TextStyle kDigitStyle = {.face = "bold", .size = 28, .align = kCentre};

// A dark panel with a rim in the clock's colour, lit from above.
Canvas Face(int width, Colour rim) {
  Canvas face(width, kFaceHeight);
  face.RoundRect(0.5, 0.5, width - 1, kFaceHeight - 1, 4)
      .FillOutlined(Vertical(0, kFaceHeight, {Themed("dusk"), Themed("night")}), rim, 1.6);
  face.RoundRect(3, 3, width - 6, kFaceHeight - 6, 2)
      .Fill(Vertical(3, kFaceHeight - 3, {Themed("ink"), Themed("navy")}));
  return face;
}

// The game moves a "1" three pixels right, so it is drawn that much left of the middle.
Canvas Digit(char digit) {
  Canvas picture(kDigitWidth, kDigitHeight);
  const double middle = kDigitWidth / 2.0 - (digit == '1' ? 3 : 0);
  picture.Text(std::string(1, digit), middle, kDigitHeight - 1, kDigitStyle)
      .Fill(Vertical(0, kDigitHeight, {Themed("gold"), Themed("amber")}));
  return picture;
}

Canvas Colon() {
  Canvas colon(6, 16);
  colon.Circle(3, 3, 2.2).Circle(3, 12, 2.2).Fill(Themed("amber"));
  return colon;
}

Canvas DecimalPoint() {
  Canvas point(6, 6);
  point.Circle(3, 3, 2.2).Fill(Themed("amber"));
  return point;
}

}  // namespace

void BuildClocks() {
  WriteData("anims", "gameclk00.fsh", ShapeFile().Add("clok", Face(78, Themed("amber"))).Finish());
  WriteData("anims", "shotclk00.fsh", ShapeFile().Add("shot", Face(40, Themed("red"))).Finish());
  ShapeFile digits;
  for (char digit = '0'; digit <= '9'; ++digit)
    digits.Add(std::string("000") + digit, Digit(digit));
  digits.Add("....", DecimalPoint()).Add("::::", Colon());
  WriteData("anims", "digi00.fsh", digits.Finish());
}

}  // namespace mkdata
