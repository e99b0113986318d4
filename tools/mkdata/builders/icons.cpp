// The cursor, and the small pictures that layouts place.

#include <array>
#include <cmath>
#include <numbers>
#include <string>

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

// The play diagram's half court, 216 x 232: the basket at the top, the half-court line at the foot,
// with 20 pixels of margin round the floor that the plays' paths span.
Canvas PlayCourt() {
  constexpr double kWidth = 216, kHeight = 232, kMargin = 20;
  Canvas court(216, 232);
  court.Cover(Vertical(0, kHeight, {Themed("navy"), Themed("night")}));
  const double left = kMargin, top = kMargin, width = kWidth - 2 * kMargin;
  const double height = kHeight - 2 * kMargin;
  court.Rect(left, top, width, height)
      .Fill(Linear({0, top}, {0, top + height}, {Themed("maple"), Themed("maple").Darker(0.12)}));
  // Feet to pixels: 50 feet across the width, 47 along the height.
  const double across = width / 50, along = height / 47;
  const double centre = kWidth / 2;
  court.Rect(centre - 8 * across, top, 16 * across, 19 * along).Fill(Themed("royal"));
  court.Rect(left, top, width, height)
      .Rect(centre - 8 * across, top, 16 * across, 19 * along)
      .Ellipse(centre, top + 19 * along, 6 * across, 6 * along)
      .Ellipse(centre, top + height, 6 * across, 6 * along)
      .Line({{left + 3 * across, top}, {left + 3 * across, top + 14 * along}})
      .Line({{left + 47 * across, top}, {left + 47 * across, top + 14 * along}})
      .Save()
      .Translate(centre, top + 5.25 * along)
      .Scale(across, along)
      .Arc(0, 0, 23.75, 0.06, 0.44)
      .Restore()
      .Stroke(Themed("paper"), 1.2);
  court.Circle(centre, top + 5.25 * along, 0.75 * across).Stroke(Themed("ember"), 1.6);
  return court;
}

// A marker of the play diagram: a disc with a number or a position, or a ring for the ball, or a
// cross for an attacker; in white, or lit in gold for the man on the ball.
Canvas PlayMarker(const std::string& label, Colour fill) {
  Canvas marker(17, 17);
  marker.Circle(8.5, 8.5, 7.6).FillOutlined(fill, Themed("night"), 1.4);
  const double size = label.size() > 1 ? 7.5 : 11;
  marker.Text(label, 8.5, 8.5 + size * 0.36, {.face = "bold", .size = size, .align = kCentre})
      .Fill(Themed("ink"));
  return marker;
}

Canvas BallMarker(Colour colour) {
  Canvas ball(11, 11);
  ball.Circle(5.5, 5.5, 4.2).FillOutlined(colour, Themed("night"), 1.4);
  return ball;
}

Canvas AttackerMarker() {
  Canvas cross(13, 13);
  cross.Line({{2.5, 2.5}, {10.5, 10.5}})
      .Line({{10.5, 2.5}, {2.5, 10.5}})
      .Stroke(Themed("night"), 3.6);
  cross.Line({{2.5, 2.5}, {10.5, 10.5}}).Line({{10.5, 2.5}, {2.5, 10.5}}).Stroke(Themed("red"), 2);
  return cross;
}

// Shapes 5555 to 1111 are the centre to the point guard, as the plays' paths list them.
Bytes PlayMarkers(const std::array<std::string, 5>& labels, Colour fill, Colour ball) {
  constexpr const char* kNames[] = {"5555", "4444", "3333", "2222", "1111"};
  ShapeFile file;
  for (int player = 0; player < 5; ++player)
    file.Add(kNames[player], PlayMarker(labels[player], fill), Format::kIndexedBlended);
  file.Add("circ", BallMarker(ball), Format::kIndexedBlended);
  file.Add("xxxx", AttackerMarker(), Format::kIndexedBlended);
  return file.Finish();
}

// The computer's controller, small: shape 0001 is the one shown.
Canvas ComputerIcon() {
  Canvas icon(64, 40);
  icon.RoundRect(14, 6, 36, 24, 3).FillOutlined(Themed("slate"), Themed("night"), 1.4);
  icon.Rect(18, 10, 28, 16).Fill(Themed("sky").Darker(0.35));
  icon.Rect(26, 31, 12, 3).Fill(Themed("slate"));
  return icon;
}

// A person's head and shoulders, in a frame of the computer's size.
Canvas UserIcon() {
  Canvas icon(64, 40);
  icon.Circle(32, 13, 7).FillOutlined(Themed("gold"), Themed("night"), 1.4);
  icon.RoundRect(20, 22, 24, 14, 6).FillOutlined(Themed("gold"), Themed("night"), 1.4);
  return icon;
}

// The ground of the screens over a suspended match, which darkens the match behind their words.
Canvas MatchGround() {
  Canvas ground(640, 440);
  ground.Rect(0, 0, 640, 440).Fill(Themed("night").Alpha(0.6));
  return ground;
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
    // The two playgrounds of one-on-one, as the match draws them: a painted green court with its
    // red keys on the asphalt, by day (court 1) and under the lamps at night (court 2).
    WriteIcon(std::string("court1") + ending,
              Court(Themed("disabled").Darker(0.4), Themed("green").Darker(0.45),
                    Themed("red").Darker(0.3), frame));
    WriteIcon(std::string("court2") + ending, Court(Themed("night"), Themed("green").Darker(0.72),
                                                    Themed("red").Darker(0.6), frame));
  }
  WriteIcon("versus", Versus());
  const auto write_shape = [](const char* file, const char* name, const Canvas& picture,
                              Format format) {
    WriteData("miscfe", std::string(file) + ".fsh",
              ShapeFile().Add(name, picture, format).Finish());
  };
  write_shape("courthnew", "Laye", ShotChartCourt(), Format::kIndexed);
  write_shape("matchgnd", "0000", MatchGround(), Format::kTrueColour);
  write_shape("1smallO", "0000", MadeMark(), Format::kIndexedBlended);
  write_shape("1smallX", "0000", MissedMark(), Format::kIndexedBlended);
  write_shape("1court5", "0000", PlayCourt(), Format::kIndexed);
  const std::array<std::string, 5> numbers = {"5", "4", "3", "2", "1"};
  const std::array<std::string, 5> positions = {"C", "PF", "SF", "SG", "PG"};
  WriteData("miscfe", "a1to5wht.fsh", PlayMarkers(numbers, Themed("paper"), Themed("ember")));
  WriteData("miscfe", "a1to5yel.fsh", PlayMarkers(numbers, Themed("gold"), Themed("amber")));
  WriteData("textart", "aPoswht.fsh", PlayMarkers(positions, Themed("paper"), Themed("ember")));
  WriteData("textart", "aPosyel.fsh", PlayMarkers(positions, Themed("gold"), Themed("amber")));
  WriteData("miscfe", "cpusmall.fsh",
            ShapeFile().Add("0000", ComputerIcon()).Add("0001", ComputerIcon()).Finish());
  WriteData("miscfe", "user.fsh", ShapeFile().Add("0000", UserIcon()).Finish());
}

}  // namespace mkdata
