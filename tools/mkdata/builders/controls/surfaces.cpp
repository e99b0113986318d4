// What all controls are made of.

#include "mkdata/builders/controls/control_art.h"
#include "mkdata/theme.h"

namespace mkdata {

std::string LookName(Look look) { return std::array{"up", "hl", "dn", "gr"}[look]; }

Colour Shade(Colour resting, Look look) {
  switch (look) {
    case kHot: return Themed("gold").Lighter(0.12);
    case kDown: return Themed("amber").Mix(Themed("ember"), 0.35);
    case kGrey: return Themed("disabled");
    default: return resting;
  }
}

void DrawBevel(Canvas& canvas, int x, int y, int width, int height, Colour face, Look look) {
  const Colour outline = Themed("night");
  const Colour lit = face.Lighter(look == kGrey ? 0.15 : 0.7 * face.green);
  const Colour shaded = face.Mix(outline, look == kGrey ? 0.15 : 0.32);
  canvas.Rect(x, y, width, height).Fill(outline);
  canvas.Rect(x + 1, y + 1, width - 2, height - 2).Fill(face);
  canvas.Rect(x + 1, y + 1, width - 2, 1).Fill(look == kDown ? shaded : lit);
  canvas.Rect(x + 1, y + height - 2, width - 2, 1).Fill(look == kDown ? lit : shaded);
}

Canvas ArrowKey(int width, int height, Heading heading, Look look) {
  Canvas key(width, height);
  const Colour face = look == kUp     ? Themed("royal")
                      : look == kGrey ? Themed("dusk").Mix(Themed("disabled"), 0.35)
                                      : Shade(Themed("amber"), look);
  // The small keys sit in a track, whose outline serves for theirs.
  const int overhang = height < 14 ? 1 : 0;
  DrawBevel(key, -overhang, -overhang, width + 2 * overhang, height + 2 * overhang, face, look);

  const double reach = height * 0.21;
  key.Translate(width / 2.0, height / 2.0).Rotate(static_cast<int>(heading) / 4.0);
  key.Line({{-reach / 2, -reach}, {reach / 2, 0}, {-reach / 2, reach}})
      .Stroke(Themed(look == kUp     ? "paper"
                     : look == kGrey ? "disabled"
                                     : "ink"),
              1 + height / 15.0);
  return key;
}

}  // namespace mkdata
