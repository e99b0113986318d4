// The intro: a ball drops into the dark arena, stripes wipe it away, and the name lands. Times are
// in seconds, and those of the bounces and the landing are also in data/sound/intro.txt.

#include "game/state/game_files.h"
#include "mkdata/draw/arena.h"
#include "mkdata/draw/brand.h"
#include "mkdata/formats/movie_file.h"
#include "mkdata/output.h"
#include "mkdata/synth/score.h"
#include "mkdata/theme.h"

namespace mkdata {
namespace {

constexpr int kFrameMilliseconds = 40;
constexpr double kShrink = 0.5;  // the player doubles the picture
constexpr double kMiddle = kScreenWidth / 2;

// The ball is above the picture at first, and is in the air again when the stripes come.
constexpr double kBounces[] = {-0.6, 0.4, 1.0, 1.4, 1.7};
constexpr double kWipeStart = 1.3;
constexpr double kLanding = 1.6;
constexpr double kWipeEnd = 1.8;
constexpr double kGlint = 2.1;
constexpr double kFadeOut = 2.85;
constexpr double kEnd = 3.2;

// From 0 at `from` to 1 at `to`.
double Progress(double time, double from, double to) {
  return std::clamp((time - from) / (to - from), 0.0, 1.0);
}

double Settling(double progress) { return 1 - std::pow(1 - progress, 3); }

// A frame that is drawn on in the screen's coordinates.
Canvas Frame() {
  Canvas frame(kScreenWidth * kShrink, kScreenHeight * kShrink);
  frame.Scale(kShrink, kShrink);
  return frame;
}

Canvas Shrunk(const Canvas& picture) {
  Canvas frame = Frame();
  frame.Draw(picture, 0, 0);
  return frame;
}

// For a picture that has the frame's own resolution.
void DrawShrunk(Canvas& frame, const Canvas& picture) {
  frame.Save().Scale(1 / kShrink, 1 / kShrink).Draw(picture, 0, 0).Restore();
}

double BallHeight(double time) {
  constexpr double kGravity = 5200;
  for (size_t next = 1; next < std::size(kBounces); ++next) {
    if (time < kBounces[next])
      return kGravity / 2 * (time - kBounces[next - 1]) * (kBounces[next] - time);
  }
  return 0;
}

void DrawBounce(Canvas& frame, double time) {
  constexpr double kFloor = 376;
  constexpr double kDiameter = 128;
  constexpr double kRippleTime = 0.55;
  for (const double bounce : kBounces) {
    const double spread = Settling(Progress(time, bounce, bounce + kRippleTime));
    if (spread > 0 && spread < 1) {
      frame.Ellipse(kMiddle, kFloor + 8 * spread, 40 + 260 * spread, 8 + 52 * spread)
          .Stroke(Themed("gold").Alpha(1 - spread), 6);
    }
  }

  const double height = BallHeight(time);
  const double nearness = 1 / (1 + height / 110);
  frame.Save().Translate(kMiddle, kFloor).Scale(60 + 30 * nearness, 10 + 7 * nearness);
  const Colour shade = Themed("night").Alpha(0.9 * nearness);
  frame.Circle(0, 0, 1).Fill(Radial({}, 1, {shade, shade, shade.Alpha(0)})).Restore();

  const double squash = 0.12 * (1 - Progress(height, 0, 20));
  frame.Save().Translate(kMiddle, kFloor + 3 - height).Scale(1 + squash, 1 - squash);
  frame.Draw(Basketball(kDiameter, 0.35 * time), -kDiameter / 2, -kDiameter);
  frame.Restore();
}

void DrawCourtScene(Canvas& frame, const Canvas& arena, double time) {
  DrawShrunk(frame, arena);
  DrawBounce(frame, time);
  // The lights come on with the first bounce.
  const double light = 0.3 * Progress(time, 0, 0.35) + 0.7 * Progress(time, 0.36, 0.5);
  if (light < 1) frame.Cover(kBlack.Alpha(1 - light));
}

// A gleam that runs along the line under the name.
void DrawGlint(Canvas& frame, double time) {
  const double progress = Progress(time, kGlint, kGlint + 0.6);
  if (progress == 0 || progress == 1) return;
  const double x = 120 + 400 * progress;
  const Colour gleam = kWhite.Alpha(4 * progress * (1 - progress));
  const Colour clear = kWhite.Alpha(0);
  frame.Rect(0, 344, kScreenWidth, 6).Fill(Horizontal(x - 90, x + 90, {clear, gleam, clear}));
}

void DrawNameScene(Canvas& frame, const Canvas& backdrop, double time) {
  constexpr double kDiameter = 136;
  const Colour amber = Themed("amber");
  const double settled = Settling(Progress(time, kLanding - 0.15, kLanding + 0.45));
  DrawShrunk(frame, backdrop);
  frame.Circle(kMiddle, 172, 170)
      .Fill(Radial({kMiddle, 172}, 170, {amber.Alpha(0.4), amber.Alpha(0.08), amber.Alpha(0)}));
  frame.Draw(Basketball(kDiameter, 0.5 * settled + 0.12 * time), kMiddle - kDiameter / 2, 104);

  const double zoom = 1.7 - 0.7 * settled;
  frame.Save().Translate(kMiddle, 300).Scale(zoom, zoom);
  DrawWordmark(frame, 0, 26, 80, kCentre);
  frame.Restore();

  const double reach = 1 + 270 * Settling(Progress(time, kLanding, kLanding + 0.7));
  frame.Rect(kMiddle - reach, 344, 2 * reach, 6)
      .Fill(Horizontal(kMiddle - reach, kMiddle + reach,
                       {amber.Alpha(0), amber, amber, amber.Alpha(0)}));
  DrawGlint(frame, time);
}

void DrawWipe(Canvas& frame, const Canvas& backdrop, double time) {
  const std::pair<const char*, double> stripes[] = {
      {"ember", 40}, {"amber", 150}, {"paper", 24}, {"royal", 70}};
  constexpr double kFirstX = -400;
  double x = kFirstX + (kScreenWidth - kFirstX) * Progress(time, kWipeStart, kWipeEnd);
  Slant(frame.Save(), x - 2 * kScreenWidth, 0, 2 * kScreenWidth + 1, kScreenHeight).Clip();
  DrawNameScene(frame, backdrop, time);
  frame.Restore();
  for (const auto& [colour, width] : stripes) {
    Slant(frame, x, 0, width + 1, kScreenHeight).Fill(Themed(colour));
    x += width;
  }
}

}  // namespace

void BuildIntro() {
  constexpr double kFrameTime = kFrameMilliseconds / 1000.0;
  const Canvas arena = Shrunk(Arena(kMiddle));
  const Canvas backdrop = Shrunk(Backdrop());
  MovieWriter movie(kFrameMilliseconds, PlayScore("sound/intro.txt"));
  for (int index = 0; index < std::lround(kEnd / kFrameTime); ++index) {
    const double time = index * kFrameTime;
    Canvas frame = Frame();
    if (time < kWipeEnd) DrawCourtScene(frame, arena, time);
    if (time > kWipeStart) DrawWipe(frame, backdrop, time);
    if (time > kFadeOut) frame.Cover(kBlack.Alpha(Progress(time, kFadeOut, kEnd - kFrameTime)));
    movie.AddFrame(frame);
  }
  WriteData(gamefile::kIntroMovie, movie.Finish());
}

}  // namespace mkdata
