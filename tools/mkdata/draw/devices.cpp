#include "mkdata/draw/devices.h"

#include "mkdata/theme.h"

namespace mkdata {
namespace {

Paint Casing(Colour body) { return Vertical(4, 36, {body.Lighter(0.35), body, body.Darker(0.35)}); }

}  // namespace

void DrawGamepad(Canvas& canvas, Colour body, Colour outline) {
  const Colour keys = Themed("paper");
  const Colour well = body.Darker(0.6);
  for (double x : {12, 41})
    canvas.RoundRect(x, 3, 11, 6, 2).FillOutlined(Themed("mist"), outline, 1.5);
  canvas.MoveTo(18, 6)
      .LineTo(46, 6)
      .CurveTo({55, 6}, {58, 11}, {60, 20})
      .CurveTo({62, 29}, {62, 37}, {55, 37})
      .CurveTo({49, 37}, {48, 29}, {42, 29})
      .LineTo(22, 29)
      .CurveTo({16, 29}, {15, 37}, {9, 37})
      .CurveTo({2, 37}, {2, 29}, {4, 20})
      .CurveTo({6, 11}, {9, 6}, {18, 6})
      .Close()
      .FillOutlined(Casing(body), outline, 2);
  canvas.Circle(17, 18, 8).Circle(47, 18, 8).Fill(well.Alpha(0.55));
  canvas.RoundRect(11, 16, 12, 4, 1).RoundRect(15, 12, 4, 12, 1).Fill(keys);
  for (Point button : {Point{47, 13.8}, {47, 22.2}, {42.8, 18}, {51.2, 18}})
    canvas.Circle(button.x, button.y, 2.2).Fill(keys);
  canvas.RoundRect(27, 17, 4, 2, 1).RoundRect(33, 17, 4, 2, 1).Fill(well);
}

void DrawKeyboard(Canvas& canvas, Colour body, Colour outline) {
  canvas.RoundRect(2, 4, 60, 32, 4).FillOutlined(Casing(body), outline, 2);
  canvas.RoundRect(4, 6, 56, 28, 2.5).Fill(body.Darker(0.6).Alpha(0.55));
  for (int row = 0; row < 3; ++row)
    for (int x = 6 + row % 2 * 2; x < 56; x += 6) canvas.RoundRect(x, 8 + 6 * row, 4, 4, 0.6);
  for (int x : {6, 12, 48, 54}) canvas.RoundRect(x, 26, 4, 4, 0.6);
  canvas.RoundRect(18, 26, 28, 4, 0.6).Fill(Themed("paper"));
}

}  // namespace mkdata
