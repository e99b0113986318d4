// The credits' pictures: a portrait of each maker, and the twelve slides with their backdrop.

#include <string>
#include <vector>

#include "game/screens/credits/credits_table.h"
#include "mkdata/draw/arena.h"
#include "mkdata/draw/brand.h"
#include "mkdata/draw/devices.h"
#include "mkdata/formats/archive.h"
#include "mkdata/formats/shape_file.h"
#include "mkdata/output.h"
#include "mkdata/pictures/crest.h"
#include "mkdata/pictures/portrait.h"
#include "mkdata/theme.h"

namespace mkdata {
namespace {

constexpr int kPortraitSide = 60;
// The slides fill the panel between its two bands.
constexpr int kSlideWidth = 240;
constexpr int kSlideHeight = 208;
constexpr int kBand = 12;

// A maker's colour, the same for the same name.
Colour ColourOf(const credits::Maker& maker) {
  const char* const colours[] = {"royal", "ember", "green", "purple", "red", "blue", "maple"};
  unsigned sum = 0;
  for (const char* text : {maker.first, maker.last})
    for (; *text; ++text) sum = sum * 31 + static_cast<unsigned char>(*text);
  return Themed(colours[sum % std::size(colours)]);
}

std::string Initials(const credits::Maker& maker) {
  std::string initials;
  for (const char* name : {maker.first, maker.last})
    if (*name) initials += *name;
  return initials;
}

// A disc with the maker's initials; lit, with an amber ring, while the pointer is on the row.
Canvas MakerPicture(const credits::Maker& maker, bool lit) {
  Canvas picture(kPortraitSide, kPortraitSide);
  const Colour colour = lit ? ColourOf(maker).Lighter(0.25) : ColourOf(maker);
  const double middle = kPortraitSide / 2.0;
  picture.Circle(middle, middle, middle - 3)
      .FillOutlined(Radial({middle - 8, middle - 10}, middle + 6,
                           {colour.Lighter(0.35), colour, colour.Darker(0.45)}),
                    lit ? Themed("amber") : Themed("night"), lit ? 3 : 1.5);
  picture
      .Text(Initials(maker), middle, middle + 8, {.face = "display", .size = 24, .align = kCentre})
      .Fill(Themed("paper"));
  return picture;
}

Bytes MakerFile(const credits::Maker& maker) {
  ShapeFile file;
  file.Add("port", MakerPicture(maker, false), Format::kIndexedBlended);
  file.Add("lite", MakerPicture(maker, true), Format::kIndexedBlended);
  return file.Finish();
}

// The slides

Canvas Stage() {
  Canvas slide(kSlideWidth, kSlideHeight);
  slide.Rect(0, 0, kSlideWidth, kSlideHeight)
      .Fill(Radial({kSlideWidth / 2.0, kSlideHeight * 0.45}, kSlideWidth * 0.7,
                   {Themed("dusk"), Themed("navy"), Themed("night")}));
  return slide;
}

void Centred(Canvas& slide, const Canvas& picture) {
  slide.Draw(picture, (kSlideWidth - picture.width()) / 2.0,
             (kSlideHeight - picture.height()) / 2.0);
}

Canvas CrestSlide(const CrestPainter& crests, const std::vector<Team>& teams, int first,
                  int count) {
  Canvas slide = Stage();
  const double side = count == 1 ? 150 : 96;
  for (int place = 0; place < count; ++place) {
    const Team& team = teams[(first + place) % teams.size()];
    const double x = count == 1 ? kSlideWidth / 2.0 : kSlideWidth / 4.0 * (1 + 2 * place);
    crests.DrawCrest(slide, team, {x, kSlideHeight / 2.0}, side);
  }
  return slide;
}

Canvas PortraitSlide(const std::vector<Player>& players, const std::vector<Team>& teams,
                     int first) {
  Canvas slide = Stage();
  for (int place = 0; place < 2; ++place) {
    const Player& player = players[(first + 37 * place) % players.size()];
    const Canvas portrait = Portrait(player, teams[player.row.TEAM]);
    slide.Draw(portrait, 8 + place * (kSlideWidth - 16 - portrait.width()),
               kSlideHeight - portrait.height());
  }
  return slide;
}

Canvas BallSlide() {
  Canvas slide = Stage();
  Centred(slide, Basketball(150));
  return slide;
}

// A court seen from above, in feet.
Canvas CourtSlide() {
  Canvas slide(kSlideWidth, kSlideHeight);
  slide.Rect(0, 0, kSlideWidth, kSlideHeight)
      .Fill(Vertical(0, kSlideHeight, {Themed("maple").Lighter(0.15), Themed("maple")}));
  slide.Save().Translate(kSlideWidth / 2.0, kSlideHeight / 2.0).Scale(2.4, 2.4);
  CourtLines(slide).Stroke(Themed("paper"), 0.6).Restore();
  return slide;
}

// The middle of an arena at night.
Canvas ArenaSlide() {
  Canvas slide(kSlideWidth, kSlideHeight);
  slide.Draw(Arena(kSlideWidth / 2.0 + 200), -200, -180);
  return slide;
}

// A device some 64 units wide, drawn across most of the slide.
Canvas DeviceSlide(bool pad) {
  constexpr double kScale = 3.2;
  Canvas slide = Stage();
  slide.Save().Translate(18, pad ? 36 : 44).Scale(kScale, kScale);
  if (pad)
    DrawGamepad(slide, Themed("red"), Themed("night"));
  else
    DrawKeyboard(slide, Themed("blue"), Themed("night"));
  slide.Restore();
  return slide;
}

Canvas EmblemSlide() {
  Canvas slide = Stage();
  DrawEmblem(slide, {kSlideWidth / 2.0, kSlideHeight / 2.0}, 72, Themed("amber"), Themed("night"));
  return slide;
}

Canvas TrophySlide() {
  Canvas slide = Stage();
  const Colour gold = Themed("gold");
  const Paint metal = Horizontal(70, 170, {gold.Darker(0.3), gold.Lighter(0.6), gold});
  slide.MoveTo(80, 40).LineTo(160, 40).CurveTo({160, 110}, {140, 130}, {128, 136});
  slide.LineTo(128, 160).LineTo(112, 160).LineTo(112, 136).CurveTo({100, 130}, {80, 110}, {80, 40});
  slide.Fill(metal);
  slide.RoundRect(88, 160, 64, 22, 3).Fill(Themed("navy").Lighter(0.2));
  DrawEmblem(slide, {120, 84}, 20, Themed("amber").Darker(0.4), gold);
  return slide;
}

Canvas WordmarkSlide() {
  Canvas slide = Stage();
  DrawWordmark(slide, kSlideWidth / 2.0, kSlideHeight / 2.0 + 10, 26, kCentre);
  return slide;
}

// The panel's frame: an amber band above and below the slide.
Canvas PanelBackdrop() {
  Canvas backdrop(kSlideWidth, kSlideHeight + 2 * kBand);
  backdrop.Rect(0, 0, kSlideWidth, kSlideHeight + 2 * kBand).Fill(Themed("night"));
  for (const double top : {0.0, double{kSlideHeight + kBand}})
    backdrop.Rect(0, top, kSlideWidth, kBand)
        .Fill(Vertical(top, top + kBand, {Themed("gold"), Themed("amber"), Themed("ember")}));
  return backdrop;
}

void BuildSlides(std::vector<ArchiveEntry>& entries) {
  const std::vector<Team> teams = ReadTeams();
  const std::vector<Player> players = ReadPlayers(teams);
  const CrestPainter crests;
  // In the order of the captions' texts.
  const Canvas slides[] = {BallSlide(),
                           CrestSlide(crests, teams, 0, 2),
                           PortraitSlide(players, teams, 3),
                           CourtSlide(),
                           DeviceSlide(true),
                           DeviceSlide(false),
                           ArenaSlide(),
                           EmblemSlide(),
                           CrestSlide(crests, teams, 5, 2),
                           PortraitSlide(players, teams, 11),
                           TrophySlide(),
                           WordmarkSlide()};
  for (int slide = 0; slide < std::ssize(slides); ++slide) {
    // The first six are named in lower case and the rest in upper, and either is found.
    const std::string name = "SLIDE" + std::to_string(slide + 1) + (slide < 6 ? ".fsh" : ".FSH");
    entries.push_back({name, Pack(PictureFile(slides[slide], Format::kHighColour))});
  }
}

}  // namespace

void BuildCredits() {
  std::vector<ArchiveEntry> portraits;
  for (const credits::Maker& maker : credits::kMakers)
    if (*maker.portrait) portraits.push_back({maker.portrait, Pack(MakerFile(maker))});
  WriteData("credits", "credits.viv", Archive(portraits));

  std::vector<ArchiveEntry> slides;
  BuildSlides(slides);
  WriteData("credits", "slides.viv", Archive(slides));
  WriteData("credits", "slidebkgd.fsh",
            ShapeFile().Add("slid", PanelBackdrop(), Format::kHighColour).Finish());
}

}  // namespace mkdata
