// The cursor, and the small pictures that layouts place.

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
}

}  // namespace mkdata
