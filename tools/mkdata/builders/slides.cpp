// The five slides that close the game: words on the left, an exhibit in the spotlight.

#include "mkdata/draw/arena.h"
#include "mkdata/draw/brand.h"
#include "mkdata/draw/copy.h"
#include "mkdata/draw/devices.h"
#include "mkdata/formats/shape_file.h"
#include "mkdata/output.h"
#include "mkdata/theme.h"

namespace mkdata {
namespace {

constexpr double kSpot = 464;
constexpr double kMargin = 40;
constexpr int kExhibitSide = 272;

Paint Metal(Colour colour, double top, double bottom) {
  return Vertical(top, bottom, {colour.Lighter(0.35), colour, colour.Darker(0.3)});
}

void DrawTrophy(Canvas& exhibit) {
  const Colour amber = Themed("amber");
  const Paint gold = Horizontal(
      -62, 62, {amber.Darker(0.3), amber.Lighter(0.8), Themed("gold"), amber, amber.Darker(0.55)});
  exhibit.Translate(kExhibitSide / 2, 0);
  for (double side : {-1, 1}) {
    exhibit.Save()
        .Scale(side, 1)
        .MoveTo(58, 62)
        .CurveTo({112, 44}, {104, 128}, {36, 146})
        .Restore();
    exhibit.Stroke(Metal(amber, 50, 150), 9);
  }
  exhibit.MoveTo(-66, 44)
      .CurveTo({-66, 120}, {-44, 156}, {-11, 170})
      .CurveTo({-7, 200}, {-14, 216}, {-38, 226});
  exhibit.LineTo(38, 226)
      .CurveTo({14, 216}, {7, 200}, {11, 170})
      .CurveTo({44, 156}, {66, 120}, {66, 44})
      .Fill(gold);
  exhibit.RoundRect(-72, 36, 144, 11, 5)
      .RoundRect(-19, 168, 38, 9, 4)
      .FillOutlined(gold, amber.Darker(0.5), 0.6);
  DrawEmblem(exhibit, {0, 96}, 29, amber.Darker(0.5), gold);
  exhibit.RoundRect(-54, 226, 108, 36, 3)
      .RoundRect(-64, 258, 128, 12, 3)
      .Fill(Metal(Themed("navy"), 220, 270));
  exhibit.RoundRect(-30, 236, 60, 15, 2).Fill(gold);
}

void DrawSettings(Canvas& exhibit) {
  exhibit.RoundRect(12, 40, 248, 196, 10)
      .FillOutlined(Vertical(40, 236, {Themed("dusk"), Themed("navy")}), Themed("slate"), 2);
  double y = 72;
  for (double value : {150, 64, 176, 110}) {
    exhibit.RoundRect(36, y - 5, 200, 10, 5).Fill(Themed("night"));
    exhibit.RoundRect(36, y - 5, value, 10, 5).Fill(Metal(Themed("amber"), y - 5, y + 5));
    exhibit.Circle(36 + value, y, 12)
        .FillOutlined(Metal(Themed("silver"), y - 8, y + 14), Themed("night"), 2);
    y += 44;
  }
}

void DrawControllers(Canvas& exhibit) {
  exhibit.Save().Translate(62, 4).Rotate(0.02).Scale(3.2, 3.2);
  DrawKeyboard(exhibit, Themed("blue"), Themed("night"));
  exhibit.Restore().Translate(0, 134).Rotate(-0.025).Scale(3.5, 3.5);
  DrawGamepad(exhibit, Themed("red"), Themed("night"));
}

void DrawCheers(Canvas& exhibit) {
  const std::pair<const char*, const char*> cheers[] = {{"LET’S GO!", "amber"},
                                                        {"AUF GEHT’S!", "silver"},
                                                        {"ALLEZ !", "sky"},
                                                        {"¡VAMOS!", "mint"},
                                                        {"FORZA!", "lilac"}};
  const TextStyle style = {.face = "display", .size = 25, .align = kCentre};
  double top = 6;
  double side = -1;
  for (const auto& [cheer, colour] : cheers) {
    const double width = TextWidth(cheer, style) + 40;
    const double middle = kExhibitSide / 2 + 42 * side;
    const double tail = middle + side * (width / 2 - 22);
    exhibit.RoundRect(middle - width / 2, top, width, 40, 12)
        .Fill(Metal(Themed(colour), top, top + 60));
    exhibit.Polygon({{tail, top + 38}, {tail + 6 * side, top + 51}, {tail - 16 * side, top + 38}})
        .Fill(Metal(Themed(colour), top, top + 60));
    exhibit.Text(cheer, middle, top + 29, style).Fill(Themed("ink"));
    top += 50;
    side = -side;
  }
}

struct Slide {
  const char* name;
  void (*draw_exhibit)(Canvas&);  // none for the ball
};

constexpr Slide kSlides[] = {{"01league", DrawTrophy},
                             {"02rules", DrawSettings},
                             {"03controls", DrawControllers},
                             {"04languages", DrawCheers},
                             {"05thanks", nullptr}};

void DrawFooter(Canvas& picture, const Slide& shown, int language) {
  DrawWordmark(picture, kMargin, 452, 22);
  // A click does not turn a slide, and nothing else would tell the player so. The words end short
  // of the row of marks, however long a language makes them.
  picture
      .Text(CopyLine("anykey", language), 482, 453, {.face = "bold", .size = 14, .align = kRight})
      .Fill(Themed("mist"));
  double x = 496;
  for (const Slide& slide : kSlides) {
    Slant(picture, x, 445, 16, 6)
        .Fill(&slide == &shown ? Themed("amber") : Themed("slate").Alpha(0.6));
    x += 22;
  }
}

void BuildSlide(const Canvas& arena, const Slide& slide, int language) {
  Canvas picture(kScreenWidth, kScreenHeight);
  picture.Draw(arena, 0, 0);
  if (slide.draw_exhibit) {
    Canvas exhibit(kExhibitSide, kExhibitSide);
    slide.draw_exhibit(exhibit);
    DrawRaised(picture, exhibit, kSpot - kExhibitSide / 2, 108);
  } else {
    PlaceBall(picture, kSpot, 216);
  }
  DrawCopy(picture, slide.name, language, kMargin, 56, 288, kLeft);
  DrawFooter(picture, slide, language);
  WriteData("textart", LanguageFolder(language) + slide.name + ".fsh",
            PictureFile(picture, Format::kHighColour));
}

}  // namespace

void BuildSlides() {
  const Colour night = Themed("night");
  Canvas arena = Arena(kSpot);
  arena.Cover(Horizontal(0, 440, {night.Alpha(0.9), night.Alpha(0.8), night.Alpha(0)}));
  arena.Cover(Vertical(396, 450, {night.Alpha(0), night.Alpha(0.75)}));
  for (int language = 0; language < kCopyLanguages; ++language) {
    for (const Slide& slide : kSlides) BuildSlide(arena, slide, language);
  }
}

}  // namespace mkdata
