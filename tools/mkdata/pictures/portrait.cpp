// Everything is drawn with x = 0 down the middle of the face, and lit from the left. The crown is
// at y 20, the eyes at 60, the mouth at 85 and the chin at 101.

#include "mkdata/pictures/portrait.h"

#include "mkdata/draw/outline.h"
#include "mkdata/league/looks.h"
#include "mkdata/theme.h"

namespace mkdata {
namespace {

constexpr Colour kSkins[kSkinTones] = {Rgb(0xF2C6A6), Rgb(0xE4AE86), Rgb(0xCB9366),
                                       Rgb(0xAC7249), Rgb(0x8D5838), Rgb(0x6F442C)};
constexpr Colour kDyes[] = {Rgb(0x1F1719), Rgb(0x553621), Rgb(0xCFA354), Rgb(0xA64E22),
                            Rgb(0x8D8B90)};
constexpr Colour kIrises[] = {Rgb(0x3A2214), Rgb(0x3F6E9E), Rgb(0x4D6B42)};
constexpr Colour kShadow = Rgb(0x3A1214);
constexpr Colour kInk = Rgb(0x1C0E10);
constexpr Colour kIvory = Rgb(0xF4EEE6);

const Outline& Head(int shape) {
  static const Outline heads[kFeatureShapes] = {
      Outline("M 0 20 C 19 20 28 32 28 50 C 28 62 28 72 25 81 C 22 91 12 101 0 101").Whole(),
      Outline("M 0 20 C 20 20 28 31 28 50 L 27.5 72 Q 27 84 23 89 L 12 99 Q 8 101 0 101").Whole(),
      Outline("M 0 20 C 19 20 28 32 28 50 Q 29 66 25 78 Q 21 90 10 100 Q 6 103 0 103").Whole(),
      Outline("M 0 20 C 19 20 28 32 28 50 C 29 62 30 74 27 83 C 23 95 12 101 0 101").Whole(),
      Outline("M 0 20 C 19 20 28 32 28 50 L 27 70 24.5 87 Q 20 95 11 102 Q 7 104 0 104").Whole()};
  return heads[shape];
}

const Outline& Shoulders() {
  static const Outline shoulders =
      Outline("M 0 70 L 19 70 Q 19 92 22 101 Q 30 109 46 113 C 62 116 69 126 70 146 L 0 146")
          .Whole();
  return shoulders;
}

struct Haircut {
  const char* behind;  // a right half, or null
  const char* top;     // a right half too, unless it is lopsided
  const char* strands;
  double density = 1;
  bool lopsided = false;
};

// By Cut.
constexpr Haircut kHaircuts[] = {
    {nullptr, nullptr, nullptr},
    {nullptr, "M 0 19.3 C 20 19.3 29 32 28.4 52 L 27 62 25 50 21 45 21 36 Q 12 33 0 33.5", nullptr,
     0.5},
    {nullptr, "M 0 15 C 22 15 31 29 29.5 52 L 26.5 63 25 50 21 45 21 36 Q 12 34 0 34",
     "M 6 20 Q 16 21 22 28"},
    {nullptr, "M 0 11 C 16 11 27 15 28.5 30 L 28.6 46 25 45 21.5 42 21.5 35 0 34.5",
     "M 4 16 Q 15 16 21 21"},
    {nullptr, "M 0 7 L 23 7 Q 27 7 27.5 12 L 29 48 26.5 58 25 47 21.5 43 21.5 35 0 35",
     "M 5 11 L 5 19 M 13 11 L 13 20 M 21 11 L 21 22"},
    {"M 0 4 Q 10 2 17 7 Q 28 7 32 16 Q 41 22 40 33 Q 44 43 38 52 Q 37 62 26 66 L 0 66",
     "M 0 12 C 24 12 33 29 30 52 L 26.5 62 25 49 Q 22 44 21 38 Q 12 33 0 34",
     "M 8 11 Q 13 10 16 14 M 23 17 Q 28 18 29 23 M 32 31 Q 36 34 34 39 M 9 22 Q 14 21 17 25"},
    {"M 0 60 L 26 60 27 92 23 95 21 88 0 88",
     "M 0 16.5 C 21 16.5 30 30 29 52 L 26.5 60 25 48 21 43 20 36 Q 12 33 0 33",
     "M 3.5 32 L 3 18 M 10.5 33 Q 11 25 8.5 19 M 17.5 34 Q 19 27 15 21 M 23.5 41 Q 26 33 21 25"},
    {"M 0 12 C 26 11 37 28 38 52 L 41 84 36 87 34 78 33 94 28 95 27 84 24 96 0 90",
     "M 0 13 C 24 12 34 29 33 56 L 29 66 25 48 22 51 19 37 15 41 11 34 6 37 0 32",
     "M 3 17 Q 15 20 18 33 M 12 16 Q 25 24 27 44 M 32 40 Q 36 60 37 80 M 31 72 L 30.5 90"},
    {nullptr,
     "M 0 19 C 20 18 30 31 29.3 52 L 26.5 63 24.5 50 Q 22 42 23 34 Q 20 26 12 26 Q 6 29 0 28",
     nullptr, 0.85},
    {nullptr,
     "M -26.5 63 L -30 50 C -33 30 -26 19 -17 18 C -8 8 20 10 27 24 Q 33 34 30 50 L 26.5 63 24.5 "
     "49 "
     "Q 22 44 21 38 Q 2 42 -15 31 Q -22 36 -22 43 L -24.5 50 Z",
     "M -14 26 Q 2 35 20 32 M -12 21 Q 6 24 22 27 M -8 17 Q 6 15 17 19 M -19 24 Q -26 30 -26 40", 1,
     true},
    {nullptr,
     "M 0 8 L 5 15 11 8 14 16 22 12 22 21 29 20 27 28 32 32 29.5 52 26.5 63 24.5 49 21 43 20 35 13 "
     "37 "
     "9 33 4 37 0 34",
     "M 4 29 L 6 20 M 12 29 L 16 21 M 20 30 L 24 26"},
    {"M 0 14 C 26 12 35 30 35 54 Q 35 76 40 88 Q 30 96 18 92 L 0 90",
     "M 0 16 C 22 10 34 28 33 54 L 30 72 25.5 56 Q 22 38 8 33 Q 3 32 0 28",
     "M 4 22 Q 24 24 28 50 M 12 18 Q 27 22 31 42 M 32 66 Q 32 80 35 87"},
};

class Sitting {
 public:
  Sitting(Canvas& canvas, const Player& player, const Team& team)
      : canvas_(canvas),
        looks_(player.row),
        age_(player.age),
        team_(team),
        cut_(kHaircuts[static_cast<int>(kHairStyles[looks_.HAIRSTYLE].cut)]),
        skin_(kSkins[looks_.COLOR]),
        hair_(kDyes[static_cast<int>(kHairStyles[looks_.HAIRSTYLE].dye)]),
        line_(skin_.Mix(kInk, 0.72)),
        tilt_(player.DiceFor("pose").Spread(0.016)) {}

  void Draw() {
    PoseHead();
    if (cut_.behind)
      Outline(cut_.behind).Whole().On(canvas_).FillOutlined(hair_.Darker(0.12), kInk, 1);
    canvas_.Restore();

    canvas_.Save().Scale(0.92 + looks_.BODYTYPE / 1400.0, 1);
    DrawBody();
    DrawJersey();
    canvas_.Restore();

    PoseHead();
    DrawHead();
    DrawWhiskers();
    DrawMouth();
    DrawNose();
    for (int side : {-1, 1}) DrawEye(side);
    DrawHair();
    DrawGear();
    canvas_.Restore();
  }

 private:
  void PoseHead() {
    const double width = 0.93 + 0.02 * looks_.FACE + looks_.BODYTYPE / 4000.0;
    canvas_.Save().Translate(0, 95).Rotate(tilt_).Scale(width, 0.985).Translate(0, -94);
  }
  void Fill(const Outline& shape, Colour colour) { shape.On(canvas_).Fill(colour); }
  void Line(const Outline& shape, Colour colour, double width) {
    shape.On(canvas_).Stroke(colour, width);
  }
  Colour Shine(double strength) const { return skin_.Mix(Rgb(0xFFEBD2), 0.6).Alpha(strength); }

  void DrawBody() {
    Shoulders().On(canvas_).FillOutlined(skin_, line_, 1.1);
    Shoulders().On(canvas_.Save()).Clip();
    Fill(
        "M -22 70 L -20 94 Q -8 112 6 110 Q 14 110 13 122 L 30 122 46 118 Q 60 124 58 146 L 80 146 "
        "80 70 Z",
        kShadow.Alpha(0.3));
    Line("M -50 117 Q -62 120 -65 133", Shine(0.45), 2.5);
    Line(Outline("M 14 101 Q 10 112 4 117 M 7 120 Q 14 116 24 117").Pair(), kShadow.Alpha(0.25),
         1.2);
    canvas_.Restore();
  }

  void DrawJersey() {
    const Outline jersey =
        Outline("M 0 130 C 14 130 24 120 26 104 L 43 111 Q 42 132 51 146 L 0 146").Whole();
    const Outline trim = Outline("M 0 130 C 14 130 24 120 26 104 M 43 111 Q 42 132 51 146").Pair();
    jersey.On(canvas_).FillOutlined(team_.primary, kInk, 1);
    jersey.On(canvas_.Save()).Clip();
    Line(trim, kWhite, 9);
    Line(trim, team_.secondary, 6.5);
    Fill("M 22 100 Q 30 126 20 146 L 60 146 60 100 Z", kInk.Alpha(0.22));
    canvas_.Restore();
  }

  void DrawHead() {
    Outline("M 26 58 C 31 51 35 56 33.5 64 Q 32 74 26 75 Z")
        .Pair()
        .On(canvas_)
        .FillOutlined(skin_.Mix(kShadow, 0.12), line_, 1);
    Line(Outline("M 29.5 60 Q 32 59 30.5 68").Pair(), kShadow.Alpha(0.4), 1.3);
    const Outline& head = Head(looks_.HEADGEO);
    head.On(canvas_).FillOutlined(skin_, line_, 1.1);
    head.On(canvas_.Save()).Clip();
    Fill("M 8 18 C 22 28 22 44 20 54 Q 24 64 20 72 Q 14 78 15 86 Q 12 98 -2 106 L 34 106 34 18 Z",
         kShadow.Alpha(0.22));
    Fill("M -30 66 Q -23 72 -20 80 Q -19 92 -10 104 L -30 104 Z", kShadow.Alpha(0.1));
    canvas_.Ellipse(-8, 36, 17, 15).Fill(Radial({-8, 36}, 15, {Shine(0.5), Shine(0)}));
    canvas_.Circle(-15, 70, 9).Fill(Radial({-15, 70}, 9, {Shine(0.35), Shine(0)}));
    Line("M 25 30 Q 29 44 27.6 70", Rgb(0x9CC8FF).Alpha(0.35), 2);
    const Colour crease = kShadow.Alpha(age_ > 30 ? 0.3 : 0.14);
    Line(Outline("M 9.5 74 Q 14 78 14.5 85").Pair(), crease, 1);
    if (age_ > 31) Line("M -12 42 Q 0 40 12 42 M -9 45.5 Q 0 44 9 45.5", kShadow.Alpha(0.18), 0.9);
    canvas_.Restore();
  }

  void DrawWhiskers() {
    const int whiskers = kFacialHair[looks_.FACIALHAIR];
    const Outline jaw =
        Outline("M 0 93 Q 10 94 13 86 Q 22 82 25.5 62 L 33 62 33 110 0 110").Whole();
    const Colour colour = hair_.Darker(0.1).Alpha(0.92);
    Head(looks_.HEADGEO).On(canvas_.Save()).Clip();
    if (whiskers & kStubble)
      Fill(Outline("M 0 78.5 Q 10 77 14 81 Q 23 78 26 62 L 33 62 33 110 0 110").Whole(),
           colour.Alpha(0.26));
    if (whiskers & kJaw) Fill(jaw, colour);
    if (whiskers & kSideburns) Fill(Outline("M 25 54 L 30 54 30 78 22.5 76 Z").Pair(), colour);
    if (whiskers & kChin)
      Fill(Outline("M 0 94.5 Q 7 95 10 91 L 12.5 93 Q 12 102 7 106 L 0 106").Whole(), colour);
    if (whiskers & kTuft) Fill(Outline("M 0 91 L 3.5 91 1.5 96 0 96.5").Whole(), colour);
    if (whiskers & kMoustache)
      Fill(Outline("M 0 79.3 Q 5 77.5 10 80 Q 13 82 13 86 Q 8 82 0 82.3").Whole(), colour);
    if (whiskers & kMoustache && whiskers & (kChin | kJaw))
      Line(Outline("M 11.8 83 Q 13.6 88 11 95").Pair(), colour, 2.4);
    canvas_.Restore();
  }

  void DrawMouth() {
    const Colour lips = skin_.Mix(Rgb(0x8C2F34), 0.36);
    const double fullness = 0.8 + 0.07 * looks_.COLOR;
    canvas_.Save().Translate(0, 85).Scale(0.92 + 0.04 * looks_.FACE, fullness);
    if (looks_.FACIALCTRL == kSmiling) {
      const Outline grin = Outline("M 0 -0.8 Q 6 -0.8 11 -2.4 Q 8 4.8 0 4.8").Whole();
      Fill(Outline("M 0 -2.4 Q 5 -3.2 12 -2.8 Q 9 7.6 0 7.6").Whole(), lips);
      grin.On(canvas_).FillOutlined(kIvory, line_, 0.6);
    } else {
      const bool calm = looks_.FACIALCTRL == kCalm;
      Fill(Outline("M 0 0 L 9.5 0 Q 6 5 0 5").Whole(), lips);
      Fill(Outline("M 0 -2 Q 3 -3.6 10 0 L 0 0.8").Whole(), lips.Darker(0.2));
      Line(calm ? "M -10.5 -0.8 Q 0 2 11 -1.4" : "M -10 1 Q 0 -0.6 10 1", line_, 1.2);
      Line("M -4 2.8 L 1 3", Shine(0.35), 1.1);
      Line("M -4 7.4 Q 0 8.2 5 7.2", kShadow.Alpha(0.25), 1.5);
    }
    canvas_.Restore();
  }

  void DrawNose() {
    const double width = 0.74 + 0.06 * looks_.NOSEGEO + 0.055 * looks_.COLOR;
    canvas_.Save().Translate(0, 58).Scale(width,
                                          0.94 + 0.03 * (looks_.NOSEGEO * 2 % kFeatureShapes));
    Fill("M 3.5 -1 Q 3 8 7.5 14 Q 8 18 0 20 Q -5 19 -6 17 Q 2 17 3 13 Q 1.5 6 3.5 -1 Z",
         kShadow.Alpha(0.26));
    Line("M -1 3 L -1.6 12.5", Shine(0.5), 2);
    Line(Outline("M 6.6 12.5 Q 9 16 6.4 17.4").Pair(), line_.Alpha(0.6), 1);
    Line(Outline("M 5 16.8 Q 3.4 16 2 17.6").Pair(), line_, 1.3);
    canvas_.Restore();
  }

  void DrawEye(int side) {
    const int shape = looks_.EYESGEO;
    const double opening = 0.82 + 0.07 * shape - (looks_.FACIALCTRL == kCalm ? 0 : 0.1);
    const Colour iris = kIrises[looks_.COLOR < 2 ? (shape + looks_.FACE) % std::size(kIrises) : 0];
    canvas_.Save().Scale(side, 1).Translate(11.6 + 0.4 * (shape * 3 % kFeatureShapes), 60);
    Fill("M -8 -4 Q 0 -7 8 -3 L 7 1 Q 0 6.5 -6 2 Z", kShadow.Alpha(0.16));

    canvas_.Save().Scale(1, opening);
    const Outline eye("M -5.8 0.8 C -3 -4 3 -4 6 0.2 C 3 3.2 -2 3.2 -5.8 0.8 Z");
    eye.On(canvas_).Restore().Save().Clip().Cover(kIvory);
    canvas_.Circle(-0.2, -0.2, 2.9).Fill(iris).Circle(-0.2, -0.2, 1.4).Fill(kInk);
    canvas_.Circle(-0.2 - side, -1, 0.7).Fill(kWhite).Restore();
    canvas_.Save().Scale(1, opening);
    Line("M -5.8 0.8 C -3 -4 3 -4 6.4 0.2", kInk, 1.4);
    canvas_.Restore();

    const double frown = looks_.FACIALCTRL == kFierce ? -0.03
                         : looks_.FACIALCTRL == kCalm ? -0.008
                                                      : 0.004;
    canvas_.Translate(0, looks_.FACIALCTRL == kFierce ? -6.4 : -7.6).Rotate(frown);
    canvas_.Scale(1, 0.85 + 0.12 * ((looks_.FACE + shape) % kFeatureShapes));
    Fill("M -7.6 1.8 L -7 -1 Q 0 -2.6 4.5 -2 L 9 1.8 4 0.3 Q -1 0.3 -7.6 1.8 Z", hair_.Darker(0.3));
    canvas_.Restore();
  }

  void DrawHair() {
    if (!cut_.top) return Line("M -17 30 Q -13 25 -6 24", Shine(0.7), 2.5);
    if (kHairStyles[looks_.HAIRSTYLE].cut == Cut::kFade)
      Outline("M 28.6 40 L 27.4 62 25 52 22 42 Z")
          .Pair()
          .On(canvas_)
          .Fill(Vertical(42, 64, {hair_, hair_.Alpha(0.15)}));
    const Outline top = cut_.lopsided ? Outline(cut_.top) : Outline(cut_.top).Whole();
    const Paint lit = Horizontal(-30, 30,
                                 {hair_.Lighter(0.1).Alpha(cut_.density), hair_.Alpha(cut_.density),
                                  hair_.Darker(0.25).Alpha(cut_.density)});
    if (cut_.density == 1 && !cut_.behind)
      top.On(canvas_).FillOutlined(lit, hair_.Mix(kInk, 0.7), 0.8);
    else
      top.On(canvas_).Fill(lit);
    if (!cut_.strands) return;
    const bool parts = kHairStyles[looks_.HAIRSTYLE].cut == Cut::kBraids;
    Line(cut_.lopsided ? Outline(cut_.strands) : Outline(cut_.strands).Pair(),
         parts ? skin_.Darker(0.2) : hair_.Lighter(0.3).Alpha(0.45), 1.2);
  }

  void DrawGear() {
    if (looks_.HEADWEAR != kNoHeadwear) {
      const Colour cloths[] = {kIvory, Rgb(0x26262E), team_.primary, team_.secondary};
      const Colour cloth = cloths[looks_.HEADWEAR - kWhiteBand];
      Outline("M 0 33 Q 16 33 28 38 L 30 48 Q 16 43 0 43")
          .Whole()
          .On(canvas_)
          .FillOutlined(Horizontal(-10, 30, {cloth, cloth.Darker(0.3)}), kInk, 0.8);
    }
    if (looks_.EYEWEAR == kGoggles) {
      const Outline lenses = Outline("M 3 56 Q 12 51 23 55 Q 25 66 16 68 Q 5 69 3 60 Z").Pair();
      Fill(lenses, Rgb(0xBFE3FF).Alpha(0.28));
      Line(lenses, kIvory, 1.7);
      Line(Outline("M 0 57 L 3 57.5 M 24 57 L 29 56").Pair(), kIvory, 2.4);
    }
  }

  Canvas& canvas_;
  const SEPLAYER& looks_;
  int age_;
  const Team& team_;
  const Haircut& cut_;
  Colour skin_;
  Colour hair_;
  Colour line_;
  double tilt_;  // in turns
};

}  // namespace

Canvas Portrait(const Player& player, const Team& team) {
  Canvas canvas(kPortraitSide, kPortraitSide);
  Sitting(canvas.Translate(kPortraitSide / 2, 0), player, team).Draw();
  return canvas;
}

Canvas Silhouette() {
  Canvas canvas(kPortraitSide, kPortraitSide);
  Head(0).On(canvas.Translate(kPortraitSide / 2, 0));
  Shoulders().On(canvas).FillOutlined(
      Vertical(20, kPortraitSide, {Themed("dusk"), Themed("night")}), Themed("slate"), 1.2);
  return canvas;
}

}  // namespace mkdata
