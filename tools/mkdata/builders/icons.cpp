// The cursor, and the small pictures that layouts place.

#include <cmath>
#include <numbers>

#include "game/state/game_files.h"
#include "mkdata/draw/arena.h"
#include "mkdata/draw/brand.h"
#include "mkdata/draw/devices.h"
#include "mkdata/formats/shape_file.h"
#include "mkdata/output.h"
#include "mkdata/theme.h"

namespace mkdata {
namespace {

void WriteIcon(const std::string& name, const Canvas& picture) {
  WriteData("miscfe", name + ".fsh", PictureFile(picture, Format::kIndexed));
}

// Its tip is the top left pixel.
Canvas Cursor() {
  Canvas cursor(16, 24);
  cursor
      .Polygon(
          {{1.2, 1.4}, {14, 14.2}, {8.6, 14.6}, {11.4, 21}, {8.6, 22.2}, {5.8, 15.8}, {1.2, 19.6}})
      .FillOutlined(Linear({0, 2}, {9, 20}, {kWhite, Themed("gold"), Themed("amber")}),
                    Themed("night"), 1.2);
  return cursor;
}

// Shapes 0-2 are the gamepad at rest, under the pointer and greyed; 3-5 the keyboard.
Bytes ControllerIcons(Colour colour, double scale) {
  const std::pair<Colour, Colour> looks[] = {{colour, Themed("night")},
                                             {colour.Lighter(0.25), Themed("gold")},
                                             {Themed("disabled"), Themed("night")}};
  ShapeFile file;
  int number = 0;
  for (const auto draw : {DrawGamepad, DrawKeyboard}) {
    for (const auto& [body, outline] : looks) {
      Canvas icon(kDeviceWidth * scale, kDeviceHeight * scale);
      draw(icon.Scale(scale, scale), body, outline);
      file.Add("000" + std::to_string(number++), icon);
    }
  }
  return file.Finish();
}

// Stands between the two teams.
Canvas Versus() {
  Canvas badge(48, 32);
  Slant(badge, 1, 2, 40, 28)
      .Fill(Vertical(2, 30, {Themed("gold"), Themed("amber"), Themed("ember")}));
  badge.Text("VS", 23, 24, {.face = "display", .size = 23, .align = kCentre}).Fill(Themed("ink"));
  return badge;
}

// A court from above, for the button that chooses where to play.
Canvas Court(Colour surround, Colour floor, Colour paint, Colour frame) {
  Canvas court(224, 136);
  court.Cover(frame).Rect(2, 2, 220, 132).Clip().Cover(surround);
  court.Save().Translate(112, 68).Scale(2.1, 2.1);
  for (int board = 0; board < 25; ++board)
    court.Rect(-47, 2 * board - 25, 94, 50 - 2 * board).Fill(floor.Darker(board * 7 % 5 * 0.025));
  court.Rect(-47, -8, 19, 16).Rect(28, -8, 19, 16).Circle(0, 0, 6).Fill(paint);
  CourtLines(court).Stroke(Themed("paper"), 0.6).Restore();
  court.Cover(Radial({112, 56}, 150, {kWhite.Alpha(0.12), kBlack.Alpha(0), kBlack.Alpha(0.45)}));
  return court;
}

// The shot chart's court: the whole floor from above, 336 x 240 with its centre at (168, 145), the
// baskets 120 pixels to each side and the arc 76 pixels round them, as the chart places its marks.
Canvas ShotChartCourt() {
  constexpr double kCentreX = 168, kCentreY = 145, kHalfLength = 146, kHalfWidth = 76;
  constexpr double kBasket = 120, kArc = 76, kCorner = 74, kKey = 22, kKeyLength = 58;
  Canvas court(336, 240);
  court.Cover(Vertical(0, 240, {Themed("navy"), Themed("night")}));
  court.Save().Translate(kCentreX, kCentreY);
  court.Rect(-kHalfLength, -kHalfWidth, 2 * kHalfLength, 2 * kHalfWidth)
      .Fill(Linear({0, -kHalfWidth}, {0, kHalfWidth},
                   {Themed("maple"), Themed("maple").Darker(0.12)}));
  for (double side : {-1.0, 1.0}) {
    court.Save().Scale(side, 1);
    court.Rect(kHalfLength - kKeyLength, -kKey, kKeyLength, 2 * kKey).Fill(Themed("royal"));
    court.Restore();
  }
  court.Rect(-kHalfLength, -kHalfWidth, 2 * kHalfLength, 2 * kHalfWidth)
      .Line({{0, -kHalfWidth}, {0, kHalfWidth}})
      .Circle(0, 0, 18);
  for (double side : {-1.0, 1.0}) {
    court.Save().Scale(side, 1);
    const double corner = std::asin(kCorner / kArc) / (2 * std::numbers::pi);
    court
        .Line({{kHalfLength, kCorner},
               {kBasket - std::sqrt(kArc * kArc - kCorner * kCorner), kCorner}})
        .Arc(kBasket, 0, kArc, 0.5 - corner, 0.5 + corner)
        .LineTo(kHalfLength, -kCorner)
        .Rect(kHalfLength - kKeyLength, -kKey, kKeyLength, 2 * kKey)
        .Circle(kHalfLength - kKeyLength, 0, 18);
    court.Restore();
  }
  court.Stroke(Themed("paper"), 1.4);
  for (double side : {-1.0, 1.0}) court.Circle(side * kBasket, 0, 4).Stroke(Themed("ember"), 1.6);
  court.Restore();
  return court;
}

// A basket and a miss on the chart: a ring and a cross, 11 pixels across.
Canvas MadeMark() {
  Canvas mark(11, 11);
  mark.Circle(5.5, 5.5, 4).FillOutlined(Themed("green").Alpha(0.35), Themed("paper"), 1.8);
  return mark;
}

Canvas MissedMark() {
  Canvas mark(11, 11);
  mark.Line({{2, 2}, {9, 9}}).Line({{9, 2}, {2, 9}}).Stroke(Themed("night"), 3.4);
  mark.Line({{2, 2}, {9, 9}}).Line({{9, 2}, {2, 9}}).Stroke(Themed("red"), 1.8);
  return mark;
}

}  // namespace

void BuildIcons() {
  WriteData(gamefile::kCursor, ShapeFile().Add("curs", Cursor()).Finish());
  constexpr const char* kControllerColours[] = {"red", "blue", "green", "purple"};
  static_assert(std::size(kControllerColours) == std::size(gamefile::kSmallControllerIcons));
  for (size_t controller = 0; controller < std::size(kControllerColours); ++controller) {
    const Colour colour = Themed(kControllerColours[controller]);
    WriteData(gamefile::kLargeControllerIcons[controller], ControllerIcons(colour, 1));
    WriteData(gamefile::kSmallControllerIcons[controller], ControllerIcons(colour, 0.5));
  }
  for (auto [ending, frame] : {std::pair{"", Themed("slate")}, {"hl", Themed("gold")}}) {
    WriteIcon(std::string("court1") + ending,
              Court(Themed("dusk"), Themed("maple"), Themed("royal"), frame));
    WriteIcon(std::string("court2") + ending,
              Court(Themed("green").Darker(0.6), Themed("disabled").Darker(0.45),
                    Themed("red").Darker(0.25), frame));
  }
  WriteIcon("versus", Versus());
  const auto write_shape = [](const char* file, const char* name, const Canvas& picture,
                              Format format) {
    WriteData("miscfe", std::string(file) + ".fsh",
              ShapeFile().Add(name, picture, format).Finish());
  };
  write_shape("courthnew", "Laye", ShotChartCourt(), Format::kIndexed);
  write_shape("1smallO", "0000", MadeMark(), Format::kIndexedBlended);
  write_shape("1smallX", "0000", MissedMark(), Format::kIndexedBlended);
}

}  // namespace mkdata
