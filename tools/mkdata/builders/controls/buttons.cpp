// Buttons, multi-buttons, radio buttons and check boxes.

#include "mkdata/builders/controls/control_art.h"
#include "mkdata/theme.h"

namespace mkdata {
namespace {

enum ArtId {
  kFirstWideButton = 111,
  kAcceptIcon = 116,
  kCancelIcon = 117,
  kSmallAcceptIcon = 118,
  kSmallCancelIcon = 119,
  kFirstCaps = 120,
  kRadioButton = 125,
  kPlainCaps = 126,
  kFirstMultiButton = 127,
  kLargeCheckBox = 137,
  kSmallCheckBox = 138,
};

constexpr std::array kColourSets = {"silver", "amber", "sky", "mint", "lilac"};
constexpr int kCapHeight = 20;

// A button with rounded corners, in the top left corner of the canvas.
void DrawPlate(Canvas& canvas, int width, int height, Colour face, Look look) {
  const double relief = look == kGrey ? 0.3 : 1;
  const bool down = look == kDown;
  const Colour top = down ? face.Mix(Themed("ember"), 0.6) : face.Lighter(0.4 * relief);
  const Colour bottom = down ? face.Lighter(0.2) : face.Mix(Themed("dusk"), 0.14 * relief);
  canvas.RoundRect(0, 0, width, height, 3.5).Fill(Themed("night"));
  canvas.RoundRect(1, 1, width - 2, height - 2, 2.5)
      .Fill(Vertical(
          1, height - 1,
          {down ? top.Darker(0.3) : top.Lighter(0.6 * relief), bottom.Darker(0.25 * relief)}));
  canvas.RoundRect(2, 2, width - 4, height - 4, 1.5)
      .Fill(Vertical(2, height - 2, {top, face, bottom}));
}

Canvas WideButton(Colour face, Look look) {
  Canvas button(105, 24);
  DrawPlate(button, button.width(), button.height(), Shade(face, look), look);
  return button;
}

// Both caps have one face: a slow ramp between them would break into tinted stripes in 16 bits.
Canvas Cap(int width, int height, Heading side, Colour face, Look look) {
  Canvas cap(width, height);
  DrawBevel(cap, side == kWest ? 0 : -1, 0, width + 1, height, Shade(face, look), look);
  return cap;
}

// The renderer carries only the outline of these across, so they have no bevel inside it.
Canvas PlainCap(Heading side, Look look) {
  Canvas cap(20, 21);
  cap.Cover(Themed("night"));
  cap.Rect(side == kWest ? 1 : 0, 1, 19, 19).Fill(Shade(Themed("silver"), look));
  return cap;
}

Canvas MiddleCap(int width, Colour face, Look look) {
  Canvas cap(width, kCapHeight);
  DrawBevel(cap, -1, 0, width + 2, kCapHeight, Shade(face, look), look);
  return cap;
}

void DrawColourSet(ControlArt& art, int set) {
  const Colour face = Themed(kColourSets[set]);
  for (Look look : kLooks) {
    const std::string name = LookName(look);
    art[kFirstWideButton + set].Add(name, WideButton(face, look));
    art[kFirstCaps + set]
        .Add("l" + name, Cap(28, kCapHeight, kWest, face, look))
        .Add("r" + name, Cap(28, kCapHeight, kEast, face, look));
    art[kFirstMultiButton + set]
        .Add("l" + name, ArrowKey(32, kCapHeight, kWest, look))
        .Add("a" + name, MiddleCap(23, face, look))
        .Add("b" + name, MiddleCap(22, face, look))
        .Add("r" + name, ArrowKey(32, kCapHeight, kEast, look));
  }
  art[kFirstWideButton + set].Add("on", WideButton(Themed("amber"), kDown));
}

void DrawPlainCaps(ShapeFile& file) {
  for (Look look : {kUp, kDown, kGrey, kHot})
    file.Add(LookName(look) + "r", PlainCap(kEast, look))
        .Add(LookName(look) + "l", PlainCap(kWest, look));
}

// Marks add themselves to the path, centred, reaching `size` to either side.
void Tick(Canvas& canvas, Point centre, double size) {
  const auto [x, y] = centre;
  canvas.Line({{x - size, y + 0.05 * size},
               {x - 0.3 * size, y + 0.72 * size},
               {x + size, y - 0.72 * size}});
}

void Cross(Canvas& canvas, Point centre, double size) {
  const auto [x, y] = centre;
  const double reach = 0.72 * size;
  canvas.Line({{x - reach, y - reach}, {x + reach, y + reach}});
  canvas.Line({{x + reach, y - reach}, {x - reach, y + reach}});
}

struct IconPart {
  Look look;
  int width;
  int height;
};

struct Icon {
  ArtId id;
  void (*mark)(Canvas&, Point, double);
  const char* colour;
  IconPart parts[4];
};

constexpr Icon kIcons[] = {
    {kAcceptIcon, Tick, "amber", {{kUp, 34, 25}, {kHot, 36, 27}, {kDown, 36, 23}, {kGrey, 28, 21}}},
    {kCancelIcon,
     Cross,
     "silver",
     {{kUp, 26, 25}, {kHot, 26, 24}, {kDown, 26, 22}, {kGrey, 21, 21}}},
    {kSmallAcceptIcon,
     Tick,
     "amber",
     {{kUp, 29, 21}, {kGrey, 24, 18}, {kHot, 29, 21}, {kDown, 28, 21}}},
    {kSmallCancelIcon,
     Cross,
     "silver",
     {{kUp, 23, 21}, {kGrey, 23, 21}, {kDown, 22, 20}, {kHot, 23, 21}}},
};

void DrawIcon(ShapeFile& file, const Icon& icon) {
  for (const IconPart& part : icon.parts) {
    // The control's window has the size of the first part, and cuts off what is larger.
    const int width = std::min(part.width, icon.parts[0].width);
    const int height = std::min({part.height, icon.parts[0].height, 24});
    Canvas picture(part.width, part.height);
    DrawPlate(picture, width, height, Shade(Themed(icon.colour), part.look), part.look);
    icon.mark(picture, {width / 2.0, height / 2.0}, height * 0.27);
    picture.Stroke(Themed("ink").Alpha(part.look == kGrey ? 0.55 : 1), height / 8.0);
    file.Add(LookName(part.look), picture);
  }
}

void DrawRadioButton(ShapeFile& file) {
  // The renderer puts the dot at (8, 7), so that is where the ring's centre has to be.
  constexpr Point kMiddle = {12.5, 11.5};
  for (Look look : {kUp, kHot}) {
    const Colour face = Shade(Themed("silver"), look);
    Canvas ring(21, 20);
    ring.Circle(kMiddle.x, kMiddle.y, 7.5)
        .FillOutlined(Vertical(4, 19, {face.Darker(0.22), face, face.Lighter(0.7)}),
                      Themed("night"), 1);
    file.Add(look == kUp ? "back" : "hl", ring);
  }
  Canvas dot(9, 9);
  dot.Circle(4.5, 4.5, 4.2).Fill(Radial({3.5, 3}, 6, {Themed("royal"), Themed("ink")}));
  file.Add("ball", dot, Format::kIndexedBlended);
}

// Boxes are shown without transparency, so they fill their rectangle.
void DrawBoxes(ShapeFile& file, int width, int height) {
  for (Look look : {kHot, kUp, kGrey}) {
    Canvas box(width, height);
    DrawBevel(box, 0, 0, width, height, Shade(Themed("silver"), look),
              look == kGrey ? kGrey : kDown);
    file.Add(look == kHot ? "hl" : look == kUp ? "box" : "boxg", box);
  }
}

void DrawCheckMark(ShapeFile& file, Look look, int width, int height, Point centre) {
  Canvas mark(width, height);
  Tick(mark, centre, height * 0.8 - 5);
  mark.Stroke(Themed("ink").Alpha(look == kGrey ? 0.5 : 1), height * 0.21);
  file.Add(look == kGrey ? "chkg" : "chek", mark, Format::kIndexedBlended);
}

void DrawCheckBoxes(ControlArt& art) {
  // Each mark is drawn at an offset of its own; these centres put all of them mid-box.
  DrawBoxes(art[kLargeCheckBox], 21, 20);
  DrawCheckMark(art[kLargeCheckBox], kGrey, 17, 13, {7.5, 5.3});
  DrawCheckMark(art[kLargeCheckBox], kUp, 17, 13, {7.5, 6.3});
  DrawBoxes(art[kSmallCheckBox], 16, 15);
  DrawCheckMark(art[kSmallCheckBox], kUp, 14, 11, {7, 4.7});
  DrawCheckMark(art[kSmallCheckBox], kGrey, 13, 11, {6, 4.7});
}

}  // namespace

void DrawButtonArt(ControlArt& art) {
  for (int set = 0; set < std::ssize(kColourSets); ++set) DrawColourSet(art, set);
  DrawPlainCaps(art[kPlainCaps]);
  for (const Icon& icon : kIcons) DrawIcon(art[icon.id], icon);
  DrawRadioButton(art[kRadioButton]);
  DrawCheckBoxes(art);
}

}  // namespace mkdata
