// The panel, its title strip, and the banners with their spinning ball.

#include "mkdata/builders/controls/control_art.h"
#include "mkdata/draw/brand.h"
#include "mkdata/theme.h"

namespace mkdata {
namespace {

enum ArtId { kTitleStrip = 101, kPanel, kFirstBanner, kBannerBall = 109, kLastBannerBall };

constexpr std::array kBannerAccents = {"amber", "blue", "green", "purple", "red", "gold"};
constexpr int kBannerWidth = 606;
constexpr int kBannerHeight = 61;
// The renderer prints a dark caption from x 110, centred between this line and the bottom.
constexpr int kCaptionTop = 38;

Canvas TitleStrip(int width) {
  // The 3D drivers draw this strip themselves, in these colours.
  Canvas strip(width, 22);
  strip.Cover(Vertical(0, 22, {Rgb(0x433C5B), Rgb(0x817C93), Rgb(0x494163)}));
  return strip;
}

// Lists are printed on it in dark text and in light, so it is a middle tone; and the 3D drivers
// keep only its left and right colours, so it is flat.
Canvas Panel() {
  Canvas panel(640, 480);
  panel.Cover(Themed("slate"));
  return panel;
}

void DrawBannerBand(Canvas& banner, Colour accent) {
  const Colour ground = Themed("matte");
  banner.Save().Rect(0, 0, kBannerWidth, kCaptionTop).Clip();
  // Flat tones, since a slow gradient would break into stripes in 16 bits.
  banner.Cover(ground);
  Slant(banner, 0, 0, 330, kCaptionTop).Fill(Themed("dusk"));
  Slant(banner, 334, 0, 6, kCaptionTop).Fill(Themed("dusk"));
  for (double radius : {22, 66})
    banner.Circle(440, kCaptionTop, radius).Stroke(accent.Alpha(0.2), 1.5);
  banner.Rect(439.25, 0, 1.5, kCaptionTop).Fill(accent.Alpha(0.2));
  banner.Rect(0, 0, kBannerWidth, 1).Fill(Themed("slate").Alpha(0.55));
  banner.Restore();
  DrawWordmark(banner, 112, 28, 24);
}

Canvas Banner(Colour accent) {
  constexpr int kStripHeight = kBannerHeight - kCaptionTop;
  const Colour silver = Themed("silver");
  Canvas banner(kBannerWidth, kBannerHeight);
  DrawBannerBand(banner, accent);
  banner.Rect(0, kCaptionTop, kBannerWidth, kStripHeight)
      .Fill(Vertical(kCaptionTop, kBannerHeight, {Themed("paper"), silver}));
  banner.Rect(0, kBannerHeight - 1, kBannerWidth, 1).Fill(Themed("slate"));
  for (int stripe = 0; stripe < 3; ++stripe)
    Slant(banner, 560 + 13 * stripe, kCaptionTop, 7, kStripHeight)
        .Fill(silver.Mix(accent, 0.4 + 0.3 * stripe));

  Slant(banner, 80, 0, 9, kBannerHeight).Fill(Themed("night"));
  Slant(banner, 83, 0, 4, kBannerHeight).Fill(accent);
  const Paint block =
      Vertical(0, kBannerHeight, {accent.Lighter(0.25), accent, accent.Darker(0.2)});
  Slant(banner, -20, 0, 100, kBannerHeight).Fill(block);
  DrawEmblem(banner, {43, 30.5}, 22, Themed("ink"), block);
  return banner;
}

void DrawSpinningBall(ShapeFile& file, const char* name, int frames, Format format) {
  for (int frame = 0; frame < frames; ++frame) {
    Canvas picture(61, 46);
    picture.Draw(Basketball(32, 1.0 * frame / frames), 22, 3);
    file.Add(name, picture, format);
  }
}

}  // namespace

void DrawPanelArt(ControlArt& art) {
  art[kTitleStrip]
      .Add("left", TitleStrip(1))
      .Add("hori", TitleStrip(640))
      .Add("rite", TitleStrip(1));
  art[kPanel].Add("0000", Panel());
  int id = kFirstBanner;
  for (const char* accent : kBannerAccents)
    art[id++].Add("bann", Banner(Themed(accent)), Format::kIndexed16);
  DrawSpinningBall(art[kBannerBall], "log7", 79, Format::kIndexed24);
  DrawSpinningBall(art[kLastBannerBall], "logo", 80, Format::kIndexed);
}

}  // namespace mkdata
