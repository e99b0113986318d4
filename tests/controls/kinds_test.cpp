// The kinds that are drawn from the library's own art.

#include "controls/art_pixels.h"
#include "controls/fixture.h"
#include "platform/keyboard.h"
#include "vaun/gfx/drawing/draw.h"

namespace {

using controls::ART_IsMiss;
using controls::ART_PaletteColour;
using std::pair;
using testing::ElementsAre;

using Controls = StartedControlsTest;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kButtonOn = VOBUTTONSTATE_VISIBLE | VOBUTTONSTATE_ENABLED;
constexpr uint32_t kButtonPushed = VOBUTTONSTATE_HOT | VOBUTTONSTATE_PRESSED;
constexpr uint32_t kSliderOn = VOSLIDERSTATE_VISIBLE | VOSLIDERSTATE_ENABLED;
constexpr uint32_t kTextOn = VOTEXTSTATE_VISIBLE | VOTEXTSTATE_ENABLED;

// Whether the art's pixels, as far as they are inside the picture, are there.
bool Shows(const Picture& picture, const SHAPE* art, int left, int top) {
  for (int y = 0; y < art->height && top + y < picture.height; ++y)
    for (int x = 0; x < art->width && left + x < picture.width; ++x)
      if (!ART_IsMiss(art, x, y) && picture(left + x, top + y) != ART_PaletteColour(art, x, y))
        return false;
  return true;
}

// Frame n is 10 + n pixels wide and its top left corner is cut away.
mkdata::Bytes Frames(int count) {
  mkdata::ShapeFile file;
  for (int frame = 0; frame < count; ++frame) {
    mkdata::Canvas picture(10 + frame, 10);
    picture.Cover(mkdata::Rgb(0xFF0000)).pixels()[0] = 0;
    file.Add(std::to_string(frame), picture);
  }
  return file.Finish();
}

TEST_F(Controls, AnInvisibleControlIsWhollyTransparent) {
  const auto expect_blank = [&]<typename Record>(RenderFunction<Record>* render, uint32_t visible,
                                                 uint32_t style) {
    auto record = Make<Record>(40, 20, ~visible, style);
    EXPECT_TRUE(Render(render, record).Drawn().empty()) << typeid(Record).name();
  };
  expect_blank(controls.RenderBackground, VOPANELSTATE_VISIBLE, VOPANELSTYLE_STOCK);
  expect_blank(controls.RenderBannerControl, VOBANNERSTATE_VISIBLE, 1);
  expect_blank(controls.RenderButton, VOBUTTONSTATE_VISIBLE, VOBUTTONSTYLE_COLOUR1);
  expect_blank(controls.RenderCheckBoxControl, VOCHECKSTATE_VISIBLE, VOCHECKSTYLE_LARGE);
  expect_blank(controls.RenderDGridControl, VOGRIDSTATE_VISIBLE, 0);
  expect_blank(controls.RenderGenericArtControl, VOPLAINSTATE_VISIBLE, VOARTSTYLE_BORDER);
  expect_blank(controls.RenderLogoControl, VOLOGOSTATE_VISIBLE, 0);
  expect_blank(controls.RenderMovieControl, VOPLAINSTATE_VISIBLE, 0);
  expect_blank(controls.RenderMultiButton, VOMULTISTATE_VISIBLE, 0);
  expect_blank(controls.RenderPortraitControl, VOPORTSTATE_VISIBLE, 0);
  expect_blank(controls.RenderProgressBar, VOPLAINSTATE_VISIBLE, 0);
  expect_blank(controls.RenderRectangleControl, VOPLAINSTATE_VISIBLE, VORECTSTYLE_FILLED);
  expect_blank(controls.RenderSlider, VOSLIDERSTATE_VISIBLE, VOSLIDERSTYLE_KNOB);
  expect_blank(controls.RenderTextControl, VOTEXTSTATE_VISIBLE, VOTEXTSTYLE_EDIT);
}

TEST_F(ControlsTest, AnIndexedDisplayClearsToItsTransparentIndexAndStillShowsText) {
  settings.depth = 8;
  Start();
  auto label = Make<KOVTEXTCONTROL>(60, 20, kTextOn, VOTEXTSTYLE_CENTRE);
  label.text = "HILL";
  label.font = kRegularFont;
  label.colour = kRed;
  const Picture picture = Render(controls.RenderTextControl, label, 8);
  EXPECT_EQ(picture(0, 0), 255u);
  const Box ink = picture.Where([](uint32_t index) { return index != 255; });
  EXPECT_NEAR(ink.left + ink.right, 60, 3);
}

TEST_F(Controls, TheAlphaModeDecidesWhetherTextEdgesArePremultiplied) {
  auto label = Make<KOVTEXTCONTROL>(60, 20, kTextOn);
  label.text = "Sway";
  label.colour = 0xFFFFFFFF;
  for (bool straight : {false, true}) {
    controls.SetUnattenuatedMode(straight);
    int edges = 0;
    for (uint32_t pixel : Render(controls.RenderTextControl, label).pixels) {
      const int alpha = pixel >> 24;
      if (alpha == 0 || alpha == 255) continue;
      ++edges;
      ASSERT_NEAR(pixel & 0xFF, straight ? 255 : alpha, 2);
    }
    EXPECT_GT(edges, 20);
  }
}

TEST_F(Controls, ButtonsShowTheArtOfTheirStyleAndLook) {
  const struct {
    uint32_t style;
    int art;
    pair<int, int> size;
    const char* parts[4];  // up, hot, pressed, grey
  } cases[] = {
      {VOBUTTONSTYLE_WIDE | VOBUTTONSTYLE_COLOUR1,
       111,
       {105, 24},
       {"up  ", "hl  ", "dn  ", "gr  "}},
      {VOBUTTONSTYLE_WIDE | VOBUTTONSTYLE_COLOUR5,
       115,
       {105, 24},
       {"up  ", "hl  ", "dn  ", "gr  "}},
      {VOBUTTONSTYLE_ACCEPT, 116, {34, 25}, {"up  ", "hl  ", "gr  ", "gr  "}},
      {VOBUTTONSTYLE_CANCEL, 117, {26, 25}, {"up  ", "hl  ", "gr  ", "gr  "}},
      {VOBUTTONSTYLE_SMALLACCEPT, 118, {29, 21}, {"up  ", "hl  ", "gr  ", "gr  "}},
      {VOBUTTONSTYLE_SMALLCANCEL, 119, {23, 21}, {"up  ", "hl  ", "gr  ", "gr  "}},
      {VOBUTTONSTYLE_RADIO, 125, {21, 20}, {"back", "hl  ", "hl  ", "back"}},
      {VOBUTTONSTYLE_COLOUR3, 122, {200, 20}, {"lup ", "lhl ", "ldn ", "lgr "}},
      {VOBUTTONSTYLE_TAB, 126, {200, 21}, {"upl ", "hll ", "dnl ", "grl "}},
  };
  const uint32_t looks[] = {VOBUTTONSTATE_PRESSED, VOBUTTONSTATE_HOT, kButtonPushed,
                            kButtonPushed | VOBUTTONSTATE_INACTIVE};
  for (const auto& [style, art, size, parts] : cases) {
    auto button = Make<KOVBUTTONDATA>(200, 0, 0, style);
    ASSERT_EQ(SizeOf(controls.GetButtonControlDimensions, button), size) << art;
    std::tie(button.width, button.height) = size;
    for (int look = 0; look < 4; ++look) {
      button.state = kButtonOn | looks[look];
      const Picture picture = Render(controls.RenderButton, button);
      const SHAPE* expected = Art(art, parts[look]);
      EXPECT_EQ(picture(8, 10), ART_PaletteColour(expected, 8, 10)) << art << parts[look];
      if (size.first == 200) {
        EXPECT_EQ(std::ranges::count(picture.pixels, 0u), 0) << "a hole in " << art;
      } else {
        EXPECT_TRUE(Shows(picture, expected, 0, 0)) << art << parts[look];
      }
    }
  }
  EXPECT_EQ(SizeOf(controls.GetButtonControlDimensions, KOVBUTTONDATA{}), pair(-1, -1));
}

TEST_F(Controls, ButtonCaptionsAreCentredAndGreyWhenDisabled) {
  auto button = Make<KOVBUTTONDATA>(160, 20, kButtonOn, VOBUTTONSTYLE_COLOUR1);
  button.caption = "HELL HIGH";
  button.font = kRegularFont;
  const Box ink = Render(controls.RenderButton, button).Of(kInk);
  EXPECT_NEAR(ink.left + ink.right, 160, 3);
  EXPECT_NEAR(ink.top + ink.bottom, 20, 1);
  button.state = VOBUTTONSTATE_VISIBLE;
  EXPECT_EQ(Render(controls.RenderButton, button).Of(kGreyInk), ink);
  button.style = VOBUTTONSTYLE_RADIO;
  EXPECT_TRUE(Render(controls.RenderButton, button).Of(kGreyInk).empty());
}

TEST_F(Controls, AStockButtonFollowsThePointerUnlessItIsHeld) {
  auto button = Make<KOVBUTTONDATA>(100, 20, kButtonOn, VOBUTTONSTYLE_COLOUR2);
  const auto move = [&](uint32_t keys, int x, int y) {
    const int changed = controls.SetButtonHitFlags(&button, keys, At(x, y));
    return pair(changed, button.state & kButtonPushed);
  };
  EXPECT_EQ(move(0, 0, 5), pair(0, 0u));
  EXPECT_EQ(move(0, 100, 20), pair(1, uint32_t{VOBUTTONSTATE_HOT}));
  EXPECT_EQ(move(kLeftButton, -3, 5), pair(1, uint32_t{VOBUTTONSTATE_PRESSED}));
  EXPECT_EQ(move(kLeftButton, 1, 1), pair(1, kButtonPushed));
  button.state |= VOBUTTONSTATE_HELD;
  EXPECT_EQ(move(kLeftButton, 101, 1), pair(0, kButtonPushed));
  EXPECT_EQ(move(kLeftButton, 102, 1), pair(1, kButtonPushed));
  EXPECT_FALSE(button.state & VOBUTTONSTATE_INSIDE);
}

TEST_F(Controls, OwnArtIsCountedSizedAndHitByItsPixels) {
  const mkdata::Bytes frames = Frames(3);
  auto button = Make<KOVBUTTONDATA>(20, 10, VOBUTTONSTATE_VISIBLE, VOBUTTONSTYLE_OWNART);
  button.up.file = "own.fsh";
  button.up.contents = SHAPE_parsefile(frames);
  button.up.shape = SHAPE_entry(button.up.contents, 1);
  EXPECT_EQ(SizeOf(controls.GetButtonControlDimensions, button), pair(11, 10));
  for (auto [frame, width] : {pair{2, 12}, {3, 10}, {-1, 10}}) {
    button.up.frame = frame;
    EXPECT_EQ(Render(controls.RenderButton, button).Drawn().right, width);
  }
  EXPECT_EQ(button.up.frames, 3);
  for (auto [x, inside] : {pair{0, false}, {1, true}, {9, true}, {10, false}}) {
    controls.SetButtonHitFlags(&button, 0, At(x, 0));
    EXPECT_EQ(bool(button.state & VOBUTTONSTATE_HOT), inside) << x;
  }
}

TEST_F(Controls, CheckBoxesAndRadioButtonsShowTheirMarkInTheMiddle) {
  for (auto [style, size] : {pair{3u, pair{21, 20}}, {2u, {16, 15}}}) {
    auto box = Make<KOVCHECKBOXDATA>(size.first, size.second,
                                     VOCHECKSTATE_VISIBLE | VOCHECKSTATE_ENABLED, style);
    EXPECT_EQ(SizeOf(controls.GetCheckBoxDimensions, box), size);
    EXPECT_EQ(controls.SetCheckBoxHitFlags(&box, 0, At(box.width + 1, 0)), 0);
    EXPECT_EQ(controls.SetCheckBoxHitFlags(&box, 0, At(box.width, box.height)), 1);
    const SHAPE* hot = Art(style == 3 ? 137 : 138, "hl  ");
    EXPECT_TRUE(Shows(Render(controls.RenderCheckBoxControl, box), hot, 0, 0));
    box.checked = 1;
    EXPECT_FALSE(Shows(Render(controls.RenderCheckBoxControl, box), hot, 0, 0));
  }
  auto radio = Make<KOVBUTTONDATA>(21, 20, kButtonOn | VOBUTTONSTATE_CHECKED, VOBUTTONSTYLE_RADIO);
  EXPECT_EQ(Render(controls.RenderButton, radio)(12, 11),
            ART_PaletteColour(Art(125, "ball"), 4, 4));
}

TEST_F(Controls, AMultiButtonLightsTheSegmentUnderThePointer) {
  auto button = Make<KOVMLTIBUTDATA>(200, 20, VOMULTISTATE_VISIBLE | VOMULTISTATE_ENABLED, 0x0C);
  EXPECT_EQ(SizeOf(controls.GetMultiButtonControlDimensions, button), pair(200, 20));
  const struct {
    int x, y;
    uint32_t segment;
    const char *left, *cap, *right;
  } cases[] = {
      {31, 9, VOMULTISTATE_ONLEFT, "ldn ", "bup ", "rup "},
      {33, 1, VOMULTISTATE_ONMIDDLE, "lup ", "bdn ", "rup "},
      {32, 9, 0, "lup ", "bup ", "rup "},
      {168, 9, VOMULTISTATE_ONRIGHT, "lup ", "bup ", "rdn "},
      {90, 0, 0, "lup ", "bup ", "rup "},
  };
  for (const auto& [x, y, segment, left, cap, right] : cases) {
    EXPECT_EQ(controls.SetMultiButtonHitFlags(&button, kLeftButton, At(x, y)), 1);
    EXPECT_EQ(button.state & 0x3A, segment ? segment | VOMULTISTATE_INSIDE : 0) << x;
    const Picture picture = Render(controls.RenderMultiButton, button);
    EXPECT_TRUE(Shows(picture, Art(129, left), 0, 0) && Shows(picture, Art(129, cap), 32, 0) &&
                Shows(picture, Art(129, right), 168, 0));
    EXPECT_EQ(std::ranges::count(picture.pixels, 0u), 0);
  }
}

TEST_F(Controls, BannersWrapTheirFrameAndNeedNeitherPictureNorCaption) {
  auto banner = Make<KOVBANNERCONTROL>(606, 63, VOBANNERSTATE_VISIBLE);
  for (auto [style, frame, kept] : {std::tuple{0x21u, 79, 79}, {1u, 79, 0}, {0u, -1, 0}}) {
    banner.style = style;
    banner.frame = frame;
    const Box drawn = Render(controls.RenderBannerControl, banner).Drawn();
    EXPECT_EQ(banner.frame, kept);
    EXPECT_EQ(drawn == (Box{0, 2, 606, 63}), style != 0);
    EXPECT_EQ(SizeOf(controls.GetBannerControlDimensions, banner),
              style ? pair(606, 61) : pair(-1, -1));
  }
}

TEST_F(Controls, APanelsBevelLiesAtItsOpenOrPresentSize) {
  auto panel = Make<KOVBACKGROUND>(80, 40, VOPANELSTATE_VISIBLE);
  panel.target_width = 80;
  panel.target_height = 90;
  const auto render = [&](uint32_t style) {
    panel.style = style;
    return Render(controls.RenderBackground, panel);
  };
  EXPECT_EQ(render(VOPANELSTYLE_STOCK)(5, 39), 0xFF505050);
  EXPECT_EQ(render(VOPANELSTYLE_POPUPLIST).Of(0xFF505050).left, 79);
  EXPECT_TRUE(render(VOPANELSTYLE_STOCK | VOPANELSTYLE_NOBEVEL).Of(0xFFAAAAAA).empty());
  EXPECT_EQ(render(VOPANELSTYLE_BLANK | VOPANELSTYLE_TITLESTRIP).Drawn(), (Box{0, 0, 80, 22}));
  EXPECT_TRUE(render(0).Drawn().empty());
}

TEST_F(Controls, AProgressBarFillsItsShareOfTheSlot) {
  auto bar = Make<KOVPROGRESSBAR>(144, 11, VOPLAINSTATE_VISIBLE);
  EXPECT_EQ(SizeOf(controls.GetProgressBarDimension, bar), pair(144, 11));
  const Picture empty = Render(controls.RenderProgressBar, bar);
  EXPECT_TRUE(Shows(empty, Art(136, "slot"), 0, 0));
  bar.minimum = 10;
  bar.maximum = 20;
  for (auto [position, end] : {pair{5, 0}, {15, 72}, {20, 142}, {INT32_MAX, 144}}) {
    bar.position = position;
    Picture change = Render(controls.RenderProgressBar, bar);
    std::ranges::transform(change.pixels, empty.pixels, change.pixels.begin(), std::bit_xor());
    EXPECT_EQ(change.Drawn(), end ? (Box{2, 2, end, 9}) : Box{});
  }
}

TEST_F(Controls, RectanglesFrameFillAndTakeTheirThickness) {
  auto box = Make<KOVRECTDATA>(30, 20, VOPLAINSTATE_VISIBLE, VORECTSTYLE_FRAME);
  box.border_colour = kRed;
  box.fill_colour = kBlue;
  box.thickness = 3;
  EXPECT_EQ(Render(controls.RenderRectangleControl, box).Of(0), (Box{3, 3, 28, 18}));
  box.style |= VORECTSTYLE_HORIZONTALLINE;
  EXPECT_THAT(Render(controls.RenderRectangleControl, box).pixels, testing::Each(kBlue));
  EXPECT_EQ(SizeOf(controls.GetRectangleControlDimensions, box), pair(-1, 3));
  controls.GetRectangleControlDimensions(&box, nullptr, nullptr);
}

TEST_F(Controls, PicturesArePlacedCentredOrStretched) {
  const mkdata::Bytes frames = Frames(3);
  auto art = Make<KOVGENARTDATA>(40, 30, VOPLAINSTATE_VISIBLE);
  art.art.contents = SHAPE_parsefile(frames);
  art.art.shape = SHAPE_entry(art.art.contents, 1);
  art.border_colour = kBlue;
  const struct {
    uint32_t style;
    int frame;
    Box drawn;
  } cases[] = {
      {0, 2, {0, 0, 12, 10}},
      {0, 5, {0, 0, 11, 10}},
      {0, -1, {0, 0, 11, 10}},
      {VOARTSTYLE_CENTRE, 0, {15, 10, 25, 20}},
      {VOARTSTYLE_STRETCH, 0, {0, 0, 40, 30}},
      {VOARTSTYLE_BORDER, 0, {0, 0, 40, 30}},
  };
  for (const auto& [style, frame, drawn] : cases) {
    art.style = style;
    art.frame = frame;
    EXPECT_EQ(Render(controls.RenderGenericArtControl, art).Drawn(), drawn) << style;
  }
  auto movie = Make<KOVMOVIEDATA>(8, 6, VOPLAINSTATE_VISIBLE);
  EXPECT_EQ(SizeOf(controls.GetMovieDimensions, movie), pair(8, 6));
  EXPECT_THAT(Render(controls.RenderMovieControl, movie).pixels, testing::Each(0xFF00AA00));
}

class Sliders : public Controls {
 protected:
  // 200 pixels long, with its thumb from 80 to 100.
  KOVSLIDERDATA MakeSlider(uint32_t style) {
    auto slider = Make<KOVSLIDERDATA>(200, 200, kSliderOn, style);
    slider.length = 200;
    slider.maximum = 100;
    slider.position = 50;
    slider.thumb_offset = 80;
    slider.thumb_length = 20;
    controls.GetSliderDimensions(&slider, &slider.width, &slider.height);
    controls.GetSliderPieceDimensions(&slider, &slider.first_arrow_width,
                                      &slider.first_arrow_height, &slider.second_arrow_width,
                                      &slider.second_arrow_height, &slider.thumb_length);
    return slider;
  }

  // Each zone along the axis, as the coordinate where it starts and a letter.
  std::string Zones(KOVSLIDERDATA slider) {
    std::string zones;
    char previous = 0;
    for (int at = 0; at <= 201; ++at) {
      controls.SetSliderHitFlags(&slider, 0, slider.height == 200 ? At(3, at) : At(at, 3));
      const char zone = "-FSTfs"[std::bit_width(slider.state & 0x1F)];
      if (zone != std::exchange(previous, zone)) zones += std::to_string(at) + zone + ' ';
    }
    return zones;
  }
};

TEST_F(Sliders, ZonesAndArtLieAtTheSamePlaces) {
  const struct {
    uint32_t style;
    pair<int, int> size;
    const char* zones;
    int art;
    const char* far_arrow;
    pair<int, int> arrow_at;
    const char* thumb_end;
    pair<int, int> end_at;
  } cases[] = {
      {0x02,
       {17, 200},
       "0F 14f 80- 81T 100- 101s 187S 201- ",
       132,
       "vbup",
       {1, 186},
       "vtbu",
       {1, 96}},
      {0x05,
       {200, 15},
       "0S 16s 80- 81T 100- 101f 185F 201- ",
       132,
       "hrup",
       {184, 1},
       "htru",
       {96, 1}},
      {0x09,
       {200, 14},
       "0S 33s 80- 81T 100- 101f 168F 201- ",
       133,
       "rup ",
       {167, 0},
       "trup",
       {89, 0}},
      {0x11, {200, 12}, "0s 80- 81T 100- 101f 201- ", 134, "rite", {192, 1}, "thum", {80, 0}},
      {0x41,
       {200, 15},
       "0S 16s 80- 81T 100- 101f 185F 201- ",
       135,
       "rup ",
       {184, 1},
       "trup",
       {96, 1}},
  };
  for (const auto& [style, size, zones, art, far_arrow, arrow_at, thumb_end, end_at] : cases) {
    KOVSLIDERDATA slider = MakeSlider(style);
    EXPECT_EQ(pair(slider.width, slider.height), size);
    EXPECT_EQ(Zones(slider), zones);
    const Picture picture = Render(controls.RenderSlider, slider);
    EXPECT_TRUE(Shows(picture, Art(art, far_arrow), arrow_at.first, arrow_at.second)) << style;
    EXPECT_TRUE(Shows(picture, Art(art, thumb_end), end_at.first, end_at.second)) << style;
  }
}

TEST_F(Sliders, NothingIsGrabbedInAnEmptyRangeOrAFullTrack) {
  KOVSLIDERDATA slider = MakeSlider(VOSLIDERSTYLE_GRIDBAR);
  slider.thumb_offset = 16;
  slider.thumb_length = 500;
  Render(controls.RenderSlider, slider);
  EXPECT_EQ(slider.thumb_length, 170);
  EXPECT_EQ(Zones(slider), "0S 16- 185F 201- ");
  slider.maximum = 0;
  controls.SetSliderHitFlags(&slider, kLeftButton, At(3, 3));
  EXPECT_EQ(slider.state, kSliderOn | VOSLIDERSTATE_MOUSEDOWN | VOSLIDERSTATE_DIRTY);
}

TEST_F(Sliders, TheThumbReadsAsItsModeSays) {
  static const char* answer;
  static CONTROLSEXPORTS library;
  library = controls;
  KOVSLIDERDATA slider = MakeSlider(VOSLIDERSTYLE_GRIDBAR);
  slider.formatter = [](KOVSLIDERDATA*, int) {
    auto other = Make<KOVMOVIEDATA>(4, 4, 0);
    other.surface = WINDOW_new(4, 4, 32, 0);
    library.RenderMovieControl(&other);
    WINDOW_destroy(other.surface);
    return answer;
  };
  const auto render = [&](ThumbText mode, const char* text = nullptr) {
    slider.thumb_text = mode;
    answer = text;
    return Render(controls.RenderSlider, slider);
  };
  EXPECT_NE(render(ThumbText::kNumber), render(ThumbText::kNone));
  EXPECT_EQ(render(ThumbText::kNumber), render(ThumbText::kFormatter, "50"));
  EXPECT_EQ(render(ThumbText::kPercentage), render(ThumbText::kFormatter, "%50"));
  EXPECT_EQ(render(ThumbText::kNone), render(ThumbText::kFormatter));
  EXPECT_EQ(render(ThumbText::kFormatter, std::string(90, 'i').c_str()),
            render(ThumbText::kFormatter, std::string(49, 'i').c_str()));
  slider.maximum = 0;
  EXPECT_EQ(render(ThumbText::kPercentage), render(ThumbText::kFormatter, "%0"));
}

class Texts : public Controls {
 protected:
  Texts() {
    text.text = "HILL";
    text.font = kRegularFont;
    text.colour = kRed;
    text.hilite_colour = text.border_colour = kBlue;
  }
  Picture Show() { return Render(controls.RenderTextControl, text); }
  int WidthOf(int start, int count) {
    int width, height;
    controls.GetTextControlDimensions(&text, &width, &height, start, count);
    return width;
  }

  KOVTEXTCONTROL text = Make<KOVTEXTCONTROL>(100, 20, kTextOn);
};

TEST_F(Texts, AreAlignedAndColoured) {
  const int width = WidthOf(0, 0);
  const int bearing = Show().Drawn().left;
  EXPECT_NEAR(Show().Drawn().right - bearing, width, 1);
  for (auto [style, x] : {pair<uint32_t, int>{VOTEXTSTYLE_LEFT | VOTEXTSTYLE_MARGIN, 6},
                          {VOTEXTSTYLE_RIGHT, 100 - width},
                          {VOTEXTSTYLE_RIGHT | VOTEXTSTYLE_CENTRE, 50 - width / 2}}) {
    text.style = style;
    EXPECT_EQ(Show().Drawn().left, x + bearing);
  }
  for (auto [style, state, colour] :
       {std::tuple<uint32_t, uint32_t, uint32_t>{0, kTextOn, kRed},
        {VOTEXTSTYLE_HOVERCOLOUR, kTextOn, kBlue},
        {VOTEXTSTYLE_HOVERCOLOUR, VOTEXTSTATE_VISIBLE, kGreyInk},
        {VOTEXTSTYLE_LIGHTDISABLED, VOTEXTSTATE_VISIBLE, 0xFFAAAAAA}}) {
    text.style = style;
    text.state = state | VOTEXTSTATE_HOT;
    EXPECT_FALSE(Show().Of(colour).empty()) << std::hex << colour;
  }
}

TEST_F(Texts, HaveBordersAndSplitPicturesEvenWithoutText) {
  text.text = nullptr;
  EXPECT_EQ(WidthOf(3, 3), 0);
  text.style = VOTEXTSTYLE_BORDER;
  EXPECT_EQ(Show().Of(0), (Box{1, 1, 99, 19}));
  text.style = VOTEXTSTYLE_BOTTOMLINE | VOTEXTSTYLE_RIGHTLINE;
  EXPECT_EQ(Show().Of(0), (Box{0, 0, 99, 19}));

  const mkdata::Bytes frames = Frames(1);
  text.background.shape = SHAPE_entry(SHAPE_parsefile(frames), 0);
  for (auto [split, drawn] : {pair<uint32_t, Box>{0, {0, 0, 10, 10}},
                              {VOTEXTSTYLE_SPLITACROSS, {0, 0, 100, 10}},
                              {VOTEXTSTYLE_SPLITDOWN, {0, 0, 10, 20}},
                              {VOTEXTSTYLE_SPLITACROSS | VOTEXTSTYLE_SPLITDOWN, {0, 0, 100, 20}}}) {
    text.style = VOTEXTSTYLE_PICTURE | split;
    EXPECT_EQ(Show().Drawn(), drawn);
  }
}

TEST_F(Texts, AnEditFieldKeepsItsCaretInView) {
  text.style = VOTEXTSTYLE_EDIT;
  text.state |= VOTEXTSTATE_FOCUS | VOTEXTSTATE_BLINK;
  text.text = "a name far too long for its field";
  const auto caret_x = [&] {
    const Picture picture = Show();
    for (int x = 0; x < picture.width; ++x)
      if (picture(x, 2) == kRed && picture(x, 17) == kRed) return x;
    return -1;
  };
  for (text.caret = 33; text.caret > 20; --text.caret) {
    text.first_visible = 0;
    EXPECT_GT(caret_x(), 80) << text.caret;
    EXPECT_LE(WidthOf(text.first_visible, text.caret - text.first_visible), 94);
    EXPECT_GT(WidthOf(text.first_visible - 1, text.caret - text.first_visible + 1), 94);
  }
  text.caret = 2;
  EXPECT_EQ(caret_x(), 6);
  EXPECT_EQ(text.first_visible, 2);
  text.state &= ~VOTEXTSTATE_BLINK;
  EXPECT_EQ(caret_x(), -1);

  text.caret = text.first_visible = 900;
  Show();
  EXPECT_EQ(pair(text.first_visible, text.caret), pair(33, 33));
  text.style = VOTEXTSTYLE_SHOWEND;
  text.width = 4;
  text.caret = 0;
  Show();
  EXPECT_EQ(pair(text.first_visible, text.caret), pair(33, 33));
}

class Grids : public Controls {
 protected:
  Picture Show() {
    grid.asked.clear();
    return Render<KOVDGRIDDATA>(controls.RenderDGridControl, grid);
  }

  Grid grid{130, 45, 0, {40, 40, 40, 40, 40, 40}};
};

TEST_F(Grids, ShowTheFixedColumnsAndTheScrolledOnesThatFit) {
  grid.fixed_columns = 1;
  grid.first_column = 2;
  grid.column[1].hidden = 1;
  grid.top_row = 7;
  grid.column_gap = 2;
  Show();
  EXPECT_THAT(grid.asked, ElementsAre("A7", "D7", "E7", "A8", "D8", "E8"));
  EXPECT_EQ(controls.DGridGetActiveColumns(&grid), 2);

  const auto hit = [&](int x, int y) {
    controls.SetDGridControlHitFlags(&grid, 2, At(x, y));
    return pair(grid.hit_column, grid.hit_row);
  };
  EXPECT_EQ(hit(42, 15), pair(0, 0));
  EXPECT_EQ(hit(43, 16), pair(3, 1));
  EXPECT_EQ(grid.columns.selected, &grid.column[3]);
  EXPECT_EQ(grid.state, VOGRIDSTATE_VISIBLE | VOGRIDSTATE_INSIDE | VOGRIDSTATE_RIGHTDOWN);
  grid.header_gap = 4;
  EXPECT_EQ(hit(129, 19), pair(5, 0));
  EXPECT_EQ(hit(130, 5), pair(-1, -1));

  grid.first_column = 9;
  EXPECT_EQ(controls.DGridGetActiveColumns(&grid), 0);
}

TEST_F(Grids, HighlightGreyAndBandTheirRows) {
  constexpr uint32_t kHighlight = 0xFFFFB02E;
  grid.current_row = 1;
  grid.style = VOGRIDSTYLE_HIGHLIGHT;
  EXPECT_EQ(Show().Of(kHighlight), (Box{0, 30, 130, 45}));
  grid.style |= VOGRIDSTYLE_HOVERSELECTS | VOGRIDSTYLE_POPUPLIST;
  EXPECT_TRUE(Show().Of(kHighlight).empty());
  grid.state |= VOGRIDSTATE_INSIDE;
  EXPECT_FALSE(Show().Of(kHighlight).empty());
  grid.row_mask = 2;
  EXPECT_TRUE(Show().Of(kHighlight).empty());
  EXPECT_GE(Show().Of(0xFF505050).top, 30);

  grid.style = VOGRIDSTYLE_BANDS | VOGRIDSTYLE_SEPARATORS | VOGRIDSTYLE_SHADED;
  grid.column[0].cell_callback = [](KOVDGRIDDATA*, VODGRIDCOLUMN*, int) -> const char* {
    return {};
  };
  grid.column[2].header_background = kRed;
  grid.column[1].cell_background = kBlue;
  const Picture picture = Show();
  EXPECT_EQ(picture(20, 20), 0x80000000);
  EXPECT_EQ(picture.Of(kBlue), (Box{41, 15, 80, 45}));
  EXPECT_EQ(pair(picture(80, 44), picture(120, 44)), pair(kRed, kRed));
}

TEST_F(Grids, CentreATextOfTwoLinesInItsRowAsOneBlock) {
  Grid tall{130, 40, 0, {130}};
  tall.header_rows = 0;
  tall.line_height = 39;
  tall.visible_rows = tall.row_count = 1;
  tall.column[0].cell_callback = [](KOVDGRIDDATA*, VODGRIDCOLUMN*, int) -> const char* {
    return "Hob\nHob";
  };
  const Box ink = Render<KOVDGRIDDATA>(controls.RenderDGridControl, tall).Drawn();
  ASSERT_FALSE(ink.empty());
  EXPECT_GT(ink.bottom - ink.top, 20) << ink;  // both lines
  EXPECT_NEAR(ink.top, 40 - ink.bottom, 2) << ink;
}

TEST_F(Grids, MarkTheColumnThatIsResizedWhileControlIsHeld) {
  grid.state |= VOGRIDSTATE_DRAGGING;
  grid.dragged_column = &grid.column[2];
  EXPECT_TRUE(Show().Of(0xFFAA0000).empty());
  keybd_event(VK_CONTROL, 0x1D, 0, 0);
  EXPECT_EQ(Show().Of(0xFFAA0000), (Box{80, 15, 130, 45}));
  keybd_event(VK_CONTROL, 0x1D, KEYEVENTF_KEYUP, 0);
}

TEST_F(Grids, SurviveCallbacksThatUseTheLibrary) {
  static CONTROLSEXPORTS library;
  library = controls;
  static constexpr auto meddle = [](KOVDGRIDDATA* outer, int) {
    auto other = Make<KOVTEXTCONTROL>(9, 9, kTextOn);
    other.text = "other";
    other.surface = WINDOW_new(9, 9, 16, 0);
    library.RenderTextControl(&other);
    WINDOW_destroy(other.surface);
    library.DGridGetActiveColumns(outer);
  };
  const Picture undisturbed = Show();
  grid.row_callback = grid.prerender_callback = meddle;
  grid.column[1].cell_callback = [](KOVDGRIDDATA* outer, VODGRIDCOLUMN* column, int row) {
    meddle(outer, row);
    return Grid::CellName(outer, column, row);
  };
  EXPECT_EQ(Show(), undisturbed);
}

TEST_F(RuntimeTest, ArtIsHitOnlyWhereItShowsAndRampsNeverReachBlack) {
  struct [[gnu::packed]] {
    SHAPE shape = SHAPE_header(kShape8Bit, 4, 1);
    uint8_t pixels[4] = {200, 1, 200, 255};
    SHAPE clut = SHAPE_header(kClutArgb, 256, 1);
    uint32_t colours[256] = {0, 0x0FFFFFFF};
  } art;
  EXPECT_TRUE(ART_IsMiss(&art.shape, 3, 0) && !ART_IsMiss(&art.shape, 1, 0));
  art.shape.next = sizeof art.shape + sizeof art.pixels;
  art.colours[200] = 0x10000000;
  EXPECT_TRUE(ART_IsMiss(&art.shape, 1, 0) && !ART_IsMiss(&art.shape, 0, 0));
  EXPECT_TRUE(ART_IsMiss(&art.shape, 4, 0) && ART_IsMiss(&art.shape, 0, 1));
  controls::ART_ClearColourKey(&art.shape);
  EXPECT_THAT(art.pixels, ElementsAre(0, 1, 0, 255));

  WINDOW* window = WINDOW_new(2, 1, 32, 0);
  WINDOW_set(window);
  controls::ART_GradientFill(0, 0x00FF0300, 0, 0, 2, 1);
  EXPECT_EQ(pair(GRAPH_getpixel(0, 0), GRAPH_getpixel(1, 0)), pair(0xFF080808, 0xFF7F0808));
  WINDOW_destroy(window);
}

}  // namespace
