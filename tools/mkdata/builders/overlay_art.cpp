// The pictures of the broadcast overlay over a match: the product's and the maker's logos, the
// header and body bars of the captions, the marks of calls and hints, the versus mark, and the
// shoot-out's score meter, and the aiming meter.

#include "mkdata/builders/overlay_art.h"

#include <string>

#include "mkdata/draw/canvas.h"
#include "mkdata/formats/shape_file.h"
#include "mkdata/output.h"
#include "mkdata/theme.h"

namespace mkdata {
namespace {

constexpr char kFolder[] = "miscgame";
constexpr int kLogoSide = 48;
constexpr int kHeaderWidth = 128, kHeaderHeight = 24;
constexpr int kCapWidth = 58;  // the captions' titles start here
constexpr int kBodyWidth = 128, kBodyHeight = 19;
constexpr int kMarkSide = 17;

const TextStyle kDisplay = {.face = "display", .size = 17, .align = kCentre, .tracking = 0.3};

// A disc with a ring, the house mark of both logos.
Canvas Logo(const std::string& top, const std::string& bottom, Colour rim, Colour field) {
  Canvas logo(kLogoSide, kLogoSide);
  const double middle = kLogoSide / 2.0;
  logo.Circle(middle, middle, middle - 1.5)
      .FillOutlined(
          Radial({middle, middle * 0.7}, middle, {field.Lighter(0.25), field.Darker(0.4)}), rim, 4);
  logo.Circle(middle, middle, middle - 14).Stroke(rim.Darker(0.2), 1.5);
  logo.Text(top, middle, middle + 2, kDisplay).FillOutlined(kWhite, Themed("night"), 2);
  // The name along the bottom of the disc, inside the ring.
  logo.Text(bottom, middle, middle + 15, {.face = "bold", .size = 7, .align = kCentre}).Fill(rim);
  return logo;
}

// The caption's head: a bright cap where the logo sits, then the bar that carries the title.
Canvas HeaderBar() {
  Canvas bar(kHeaderWidth, kHeaderHeight);
  bar.Rect(0, 0, kHeaderWidth, kHeaderHeight)
      .Fill(Vertical(0, kHeaderHeight, {Themed("royal"), Themed("dusk"), Themed("navy")}));
  bar.Polygon({{0, 0}, {kCapWidth - 6, 0}, {kCapWidth, kHeaderHeight}, {0, kHeaderHeight}})
      .Fill(Vertical(0, kHeaderHeight, {Themed("amber"), Themed("ember")}));
  bar.Rect(0, 0, kHeaderWidth, 1).Fill(Themed("sky"));
  return bar;
}

// The light rows under a caption's head, on which its lines are written in near-black.
Canvas BodyBar() {
  Canvas bar(kBodyWidth, kBodyHeight);
  bar.Rect(0, 0, kBodyWidth, kBodyHeight)
      .Fill(Vertical(0, kBodyHeight, {Themed("paper"), Themed("silver"), Themed("mist")}));
  bar.Rect(0, kBodyHeight - 1, kBodyWidth, 1).Fill(Themed("slate"));
  return bar;
}

Canvas Mark(const std::string& sign, Colour ground) {
  Canvas mark(kMarkSide, kMarkSide);
  const double middle = kMarkSide / 2.0;
  mark.Circle(middle, middle, middle - 1).FillOutlined(ground, kWhite, 1.5);
  mark.Text(sign, middle, kMarkSide - 4, {.face = "bold", .size = 13, .align = kCentre})
      .Fill(kWhite);
  return mark;
}

Canvas Versus() {
  Canvas mark(40, 28);
  mark.Polygon({{6, 0}, {40, 0}, {34, 28}, {0, 28}})
      .FillOutlined(Vertical(0, 28, {Themed("amber"), Themed("ember")}), Themed("night"), 1.5);
  mark.Text("VS", 20, 21, {.face = "display", .size = 20, .align = kCentre}).Fill(kWhite);
  return mark;
}

// The shoot-out's meter: a column of fifteen points, and the bar that fills one.
Canvas Meter() {
  Canvas meter(40, 232);
  meter.RoundRect(1, 1, 38, 230, 5).FillOutlined(Themed("navy"), Themed("slate"), 1.5);
  for (int point = 0; point < 30; ++point) meter.Rect(8, 206 - 7 * point, 24, 5);
  meter.Fill(Themed("dusk"));
  return meter;
}

Canvas MeterBar() {
  Canvas bar(24, 5);
  bar.Rect(0, 0, 24, 5).Fill(Horizontal(0, 24, {Themed("gold"), Themed("amber")}));
  return bar;
}

// The aiming meter. The game puts a marker at 6 + aim x 103 / 55 for aims 0-55, so both grooves
// run from 6 to 109 and cross at the field's middle.
constexpr int kAimSide = 116;
constexpr double kAimMiddle = 58;
constexpr int kMarkerSide = 11;

Canvas AimField() {
  Canvas field(kAimSide, kAimSide);
  field.RoundRect(0.75, 0.75, kAimSide - 1.5, kAimSide - 1.5, 6)
      .FillOutlined(Vertical(0, kAimSide, {Themed("dusk"), Themed("navy")}), Themed("slate"), 1.5);
  field.RoundRect(3, kAimMiddle - 4, kAimSide - 6, 8, 4)
      .RoundRect(kAimMiddle - 4, 3, 8, kAimSide - 6, 4)
      .Fill(Themed("night"));
  field.Circle(kAimMiddle, kAimMiddle, 9).Stroke(Themed("amber"), 1.5);
  return field;
}

Canvas AimMarker() {
  Canvas marker(kMarkerSide, kMarkerSide);
  const double middle = kMarkerSide / 2.0;
  marker.Circle(middle, middle, middle - 1)
      .FillOutlined(Radial({middle - 1, middle - 1}, middle, {kWhite, Themed("gold")}),
                    Themed("night"), 1.2);
  return marker;
}

// A white bar as long as the field's grooves, found with the meter's shapes.
Canvas WhiteBar() {
  Canvas bar(kAimSide - 12, 4);
  bar.RoundRect(0.5, 0.5, kAimSide - 13, 3, 1.5).Fill(kWhite);
  return bar;
}

}  // namespace

void AddAimShapes(ShapeFile& common) {
  common.Add("wbar", WhiteBar(), Format::kTrueColour);
  common.Add("HiCr", AimField(), Format::kTrueColour);
  common.Add("HiBl", AimMarker(), Format::kTrueColour, {kMarkerSide / 2, kMarkerSide / 2});
}

void BuildOverlayArt() {
  const auto one = [](const char* file, const char* name, const Canvas& picture) {
    WriteData(kFolder, std::string(file) + ".fsh",
              ShapeFile().Add(name, picture, Format::kTrueColour).Finish());
  };
  one("zunologo", "zu2k", Logo("KZ", "2000", Themed("amber"), Themed("royal")));
  one("vologo", "vo2k", Logo("RV", "ROVEDUVA", Themed("sky"), Themed("purple")));
  one("topblue", "topb", HeaderBar());
  one("barsoft", "sbar", BodyBar());
  one("exclam", "excl", Mark("!", Themed("red")));
  one("ques", "ques", Mark("?", Themed("blue")));
  one("vs", "vs00", Versus());
  WriteData(kFolder, "3point00.fsh",
            ShapeFile()
                .Add("metr", Meter(), Format::kTrueColour)
                .Add("tbar", MeterBar(), Format::kTrueColour)
                .Finish());
}

}  // namespace mkdata
