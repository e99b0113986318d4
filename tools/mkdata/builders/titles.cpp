// The three pictures that open the game. The title is also the loading picture.

#include "game/state/game_files.h"
#include "mkdata/draw/arena.h"
#include "mkdata/draw/brand.h"
#include "mkdata/draw/copy.h"
#include "mkdata/formats/shape_file.h"
#include "mkdata/output.h"
#include "mkdata/theme.h"

namespace mkdata {
namespace {

constexpr double kMiddle = kScreenWidth / 2;
constexpr double kTextWidth = 576;

// A line that fades out towards both ends.
void DrawRule(Canvas& canvas, double y, double width) {
  const Colour amber = Themed("amber");
  const double left = kMiddle - width / 2;
  canvas.Rect(left, y, width, 2)
      .Fill(Horizontal(left, left + width, {amber.Alpha(0), amber, amber.Alpha(0)}));
}

Canvas Legal() {
  Canvas picture = Backdrop();
  DrawWordmark(picture, kMiddle, 112, 48, kCentre);
  DrawRule(picture, 136, 480);
  DrawCopy(picture, "legal", 0, kMiddle, 144, kTextWidth, kCentre);
  return picture;
}

// The maker's mark: a ball dropping into a V.
Canvas MakersMark() {
  const Colour paper = Themed("paper");
  Canvas mark(400, 208);
  mark.Polygon({{120, 16}, {152, 16}, {200, 98}, {248, 16}, {280, 16}, {200, 150}})
      .Fill(Vertical(16, 150, {kWhite, paper, Themed("slate")}));
  mark.Circle(200, 28, 26)
      .Fill(Radial({191, 17}, 40, {Themed("gold"), Themed("amber"), Themed("ember")}));
  mark.Text("VO RADORU", 200, 202, {.size = 46, .align = kCentre, .tracking = 9}).Fill(paper);
  return mark;
}

Canvas Logo(int language) {
  Canvas picture(kScreenWidth, kScreenHeight);
  picture.Cover(
      Radial({kMiddle, 180}, 380, {Themed("royal").Darker(0.3), Themed("navy"), Themed("night")}));
  DrawRaised(picture, MakersMark(), kMiddle - 200, 96);
  DrawRule(picture, 320, 360);
  DrawCopy(picture, "logo", language, kMiddle, 328, kTextWidth, kCentre);
  return picture;
}

Canvas TitleLettering() {
  const Colour amber = Themed("amber");
  Canvas lettering(kScreenWidth, 160);
  lettering.Text("KOV ZUNO", kMiddle - 4, 96, {.face = "display", .size = 118, .align = kCentre})
      .FillOutlined(Vertical(12, 96, {kWhite, kWhite, Themed("silver"), Themed("slate")}),
                    Themed("night"), 3);
  for (int stripe = 0; stripe < 3; ++stripe) {
    const double reach = 240 - 30 * stripe;
    const double y = 117 + 10 * stripe;
    lettering.Rect(kMiddle - reach, y, 2 * reach, 4)
        .Fill(Horizontal(kMiddle - reach, kMiddle + reach,
                         {amber.Alpha(0), amber, amber, amber.Alpha(0)}));
  }
  Slant(lettering, kMiddle - 80, 107, 150, 44)
      .FillOutlined(Vertical(107, 151, {Themed("gold"), amber, Themed("ember")}), Themed("night"),
                    3);
  lettering
      .Text("2000", kMiddle - 1, 145,
            {.face = "display", .size = 45, .align = kCentre, .tracking = 6})
      .Fill(Themed("ink"));
  return lettering;
}

// The foot of the picture stays dark, for the loading text and its bar.
Canvas Title() {
  Canvas picture = Arena(kMiddle);
  PlaceBall(picture, kMiddle, 172);
  picture.Cover(Vertical(396, 450, {Themed("night").Alpha(0), Themed("night").Alpha(0.75)}));
  DrawRaised(picture, TitleLettering(), 0, 32);
  return picture;
}

}  // namespace

void BuildTitles() {
  WriteData(gamefile::kLegalPicture, PictureFile(Legal(), Format::kHighColour));
  for (int language = 0; language < kCopyLanguages; ++language) {
    WriteData(gamefile::kLogoPicture.folder, LanguageFolder(language) + gamefile::kLogoPicture.name,
              PictureFile(Logo(language), Format::kHighColour));
  }
  WriteData(gamefile::kTitlePicture, PictureFile(Title(), Format::kHighColour));
}

}  // namespace mkdata
