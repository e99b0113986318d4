// Scroll bars, sliders and the progress bar. Each bar is drawn whole and then cut into its parts.

#include "mkdata/builders/controls/control_art.h"
#include "mkdata/theme.h"

namespace mkdata {
namespace {

enum ArtId { kScrollBar = 132, kArrowBar, kSlider, kGridBar, kProgressBar };

// Middles are longer than any control; the renderer clips them.
constexpr int kLongestRow = 640;
constexpr int kLongestColumn = 480;
// Bars are drawn this much longer, to have ends that the middle leaves out.
constexpr int kEnds = 32;

Canvas Cut(const Canvas& whole, int x, int y, int width, int height) {
  Canvas part(width, height);
  part.Draw(whole, -x, -y);
  return part;
}

Canvas LeftEnd(const Canvas& bar, int width) { return Cut(bar, 0, 0, width, bar.height()); }

Canvas RightEnd(const Canvas& bar, int width) {
  return Cut(bar, bar.width() - width, 0, width, bar.height());
}

Canvas Middle(const Canvas& bar) { return Cut(bar, kEnds / 2, 0, kLongestRow, bar.height()); }

// The sunken channel that a thumb runs in.
Canvas Track(int width, int height, Look look) {
  const Colour floor =
      look == kGrey ? Themed("navy").Mix(Themed("disabled"), 0.15) : Themed("navy");
  Canvas track(width, height);
  track.Cover(
      Themed("dusk").Mix(Themed(look == kHot ? "amber" : "slate"), look == kGrey ? 0.2 : 0.45));
  track.Rect(1, 1, width - 2, height - 2).Fill(floor.Darker(0.45));
  track.Rect(2, 2, width - 3, height - 3).Fill(floor);
  return track;
}

Canvas Thumb(int width, int height, Look look) {
  const Colour face = Shade(Themed("silver"), look);
  const double relief = look == kGrey ? 0.4 : 1;
  Canvas thumb(width, height);
  thumb.Cover(face.Mix(Themed("night"), 0.38 * relief));
  thumb.Rect(0, 0, width - 1, height - 1).Fill(face.Lighter(0.75 * relief));
  const std::vector<Colour> sheen = {face.Lighter(0.25 * relief), face.Mix(Themed("slate"), 0.2)};
  thumb.Rect(1, 1, width - 2, height - 2)
      .Fill(width < height ? Horizontal(0, width, sheen) : Vertical(0, height, sheen));
  return thumb;
}

// It bears no text, so when it cannot be moved it may sink back into its track.
Canvas ScrollThumb(int width, int height, Look look) {
  if (look != kGrey) return Thumb(width, height, look);
  Canvas thumb(width, height);
  thumb.Cover(Themed("dusk").Mix(Themed("disabled"), 0.25));
  return thumb;
}

// The part of a track that the value has covered.
Canvas Level(int width, int height, Look look) {
  const Colour grey = Themed("disabled").Darker(0.3);
  Canvas level(width, height);
  if (look == kGrey)
    level.Cover(grey);
  else
    level.Cover(Vertical(0, height, {Themed("gold"), Themed("amber"), Themed("ember")}));
  return level;
}

void DrawScrollBar(ShapeFile& file) {
  for (auto [look, mark] : {std::pair{kUp, " "}, {kHot, "h"}, {kGrey, "g"}}) {
    file.Add(std::string("hbm") + mark, Track(kLongestRow, 15, look));
    file.Add(std::string("vbm") + mark, Track(17, kLongestColumn, look));
  }
  for (Look look : kLooks) {
    for (auto [name, heading] :
         {std::pair{"hl", kWest}, {"hr", kEast}, {"vt", kNorth}, {"vb", kSouth}})
      file.Add(name + LookName(look), ArrowKey(15, 13, heading, look));

    const std::string mark = LookName(look).substr(0, 1);
    const Canvas row = ScrollThumb(kLongestRow + kEnds, 13, look);
    file.Add("htm" + mark, Middle(row))
        .Add("htl" + mark, LeftEnd(row, 4))
        .Add("htr" + mark, RightEnd(row, 4));
    const Canvas column = ScrollThumb(15, kLongestColumn + kEnds, look);
    file.Add("vtm" + mark, Cut(column, 0, kEnds / 2, 15, kLongestColumn))
        .Add("vtt" + mark, Cut(column, 0, 0, 15, 4))
        .Add("vtb" + mark, Cut(column, 0, column.height() - 4, 15, 4));
  }
}

void AddArrows(ShapeFile& file, int width, int height, Look look) {
  file.Add("l" + LookName(look), ArrowKey(width, height, kWest, look));
  file.Add("r" + LookName(look), ArrowKey(width, height, kEast, look));
}

void AddThumb(ShapeFile& file, int cap_width, int height, Look look) {
  const Canvas thumb = Thumb(kLongestRow + kEnds, height, look);
  file.Add("tl" + LookName(look), LeftEnd(thumb, cap_width))
      .Add("tr" + LookName(look), RightEnd(thumb, cap_width))
      .Add("tm" + LookName(look), Middle(thumb));
}

// `names` are those of the middle, the left end, the right end and the fill. The grey form of each
// ends in a g.
void AddFilledTrack(ShapeFile& file, int height, const std::array<std::string, 4>& names) {
  for (Look look : {kUp, kGrey}) {
    const auto name = [&](int part) {
      return look == kUp ? names[part] : names[part].substr(0, 3) + "g";
    };
    const Canvas track = Track(kLongestRow + kEnds, height, look);
    file.Add(name(0), Middle(track))
        .Add(name(1), LeftEnd(track, 8))
        .Add(name(2), RightEnd(track, 8))
        .Add(name(3), Level(kLongestRow, height - 2, look));
  }
}

void DrawArrowBar(ShapeFile& file) {
  for (Look look : {kUp, kHot, kDown}) AddArrows(file, 33, 14, look);
  for (Look look : {kUp, kHot}) AddThumb(file, 11, 14, look);
  file.Add("hori", Middle(Track(kLongestRow + kEnds, 14, kUp)));
}

void DrawSlider(ShapeFile& file) {
  AddFilledTrack(file, 8, {"hori", "left", "rite", "fill"});
  for (Look look : {kUp, kGrey}) {
    Canvas knob(20, 12);
    knob.Rect(0, 0, 20, 11).Fill(Themed("night")).Draw(Thumb(18, 10, look), 1, 0);
    for (int x : {6, 9, 12}) knob.Rect(x + 0.5, 2, 1.5, 6).Fill(Themed("dusk").Alpha(0.6));
    file.Add(look == kUp ? "thum" : "thmg", knob);
  }
}

void DrawGridBar(ShapeFile& file) {
  AddFilledTrack(file, 15, {"hmid", "hlft", "hrit", "fill"});
  for (Look look : kLooks) AddArrows(file, 15, 13, look);
  for (Look look : {kUp, kHot, kGrey}) AddThumb(file, 4, 13, look);
}

void DrawProgressBar(ShapeFile& file) {
  Canvas tip = Level(6, 7, kUp);
  tip.Cover(Horizontal(0, 6, {kWhite.Alpha(0), kWhite.Alpha(0.7)}));
  file.Add("slot", Track(144, 11, kUp))
      .Add("mid", Level(kLongestRow, 7, kUp))
      .Add("rite", tip)
      .Add("left", Level(6, 7, kUp));
}

}  // namespace

void DrawSliderArt(ControlArt& art) {
  DrawScrollBar(art[kScrollBar]);
  DrawArrowBar(art[kArrowBar]);
  DrawSlider(art[kSlider]);
  DrawGridBar(art[kGridBar]);
  DrawProgressBar(art[kProgressBar]);
}

}  // namespace mkdata
