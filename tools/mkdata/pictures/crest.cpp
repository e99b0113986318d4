#include "mkdata/pictures/crest.h"

#include "mkdata/league/fields.h"
#include "mkdata/theme.h"

namespace mkdata {
namespace {

enum Ink { kMain, kLight, kDark, kShade };
constexpr std::string_view kInks[] = {"main", "light", "dark", "shade"};
constexpr double kKeyline = 3.6;

struct Badge {
  const char* right_half;
  double emblem_side;
  double emblem_y;
};

constexpr std::string_view kBadgeNames[] = {"round", "shield", "diamond", "hexagon", "pennant"};
constexpr Badge kBadges[] = {
    {"M 0 -48 C 26.5 -48 48 -26.5 48 0 C 48 26.5 26.5 48 0 48", 72, 0},
    {"M 0 -48 Q 20 -39 43 -41 C 46 6 36 32 0 48.5", 69, -1},
    {"M 0 -48.5 Q 4 -48.5 8 -45 Q 30 -30 45 -8 Q 51 0 45 8 Q 30 30 8 45 Q 4 48.5 0 48.5", 70, -1},
    {"M 0 -48.5 L 44 -25 44 25 0 48.5", 70, 0},
    {"M 0 -46 L 35 -46 43 -38 43 23 0 48.5", 72, -3},
};

double Brightness(Colour colour) {
  return 0.3 * colour.red + 0.6 * colour.green + 0.1 * colour.blue;
}

void DrawBadge(Canvas& canvas, const Team& team, const Outline& badge) {
  const auto inset = [&](double share) -> Canvas& {
    return badge.On(canvas.Save().Scale(share, share)).Restore();
  };
  const Colour rim = BrightOf(team);
  inset(1).FillOutlined(Vertical(-48, 48, {rim.Lighter(0.55), rim, rim.Darker(0.3)}), DarkOf(team),
                        1.4);
  inset(0.915).Fill(DarkOf(team));
  canvas.Save();
  inset(0.865).Clip().Cover(
      Vertical(-42, 46, {team.primary.Lighter(0.12), team.primary, team.primary.Darker(0.35)}));
  constexpr int kRays = 12;
  for (int ray = 0; ray < kRays; ++ray)
    canvas.Rotate(1.0 / kRays).Polygon({{0, 0}, {-8, -60}, {8, -60}});
  canvas.Fill(kWhite.Alpha(0.07)).Restore();
}

}  // namespace

Colour DarkOf(const Team& team) { return team.primary.Darker(0.6).Mix(Themed("night"), 0.6); }

Colour BrightOf(const Team& team) {
  return Brightness(team.secondary) > Brightness(team.primary) ? team.secondary : team.primary;
}

CrestPainter::CrestPainter() {
  std::vector<Layer>* layers = nullptr;
  for (const Row& row : ReadRows("league/emblems.txt")) {
    if (row[0] == "emblem")
      layers = &emblems_[row[1]];
    else if (layers)
      layers->push_back(ReadLayer(row));
    else
      row.Fail("a shape needs an emblem line above it");
  }
}

CrestPainter::Layer CrestPainter::ReadLayer(const Row& row) {
  size_t at = 1;
  const auto takes = [&](const char* word) { return row[at] == word && ++at; };
  const bool whole = takes("whole");
  const bool pair = takes("pair");
  const int turns = takes("turn") ? row.Int(at++, 2, 36) : 1;
  const double line_width = takes("line") ? row.Real(at++) : 0;
  const Outline outline(row, at);
  return {Choice(row, 0, kInks, "an ink"), turns, line_width,
          whole  ? outline.Whole()
          : pair ? outline.Pair()
                 : outline};
}

void CrestPainter::Trace(Canvas& canvas, const Layer& layer) {
  for (int turn = 0; turn < layer.turns; ++turn)
    layer.outline.On(canvas.Save().Rotate(1.0 * turn / layer.turns)).Restore();
}

void CrestPainter::DrawEmblem(Canvas& canvas, const Team& team, Point centre, double side) const {
  const auto emblem = emblems_.find(team.emblem);
  if (emblem == emblems_.end()) team.source.Fail("'" + team.emblem + "' is not an emblem");
  const Colour main = team.secondary;
  const Colour dark = DarkOf(team);
  const Paint inks[] = {Vertical(-45, 45, {main.Lighter(0.25), main, main.Darker(0.08)}),
                        kWhite.Mix(main, 0.06), dark, team.primary.Mix(dark, 0.5).Alpha(0.26)};

  canvas.Save().Translate(centre.x, centre.y).Scale(side / 100, side / 100);
  // One keyline around the whole keeps the emblem apart from its ground at any size.
  for (const Layer& layer : emblem->second) {
    if (layer.ink == kShade || layer.ink == kDark) continue;
    Trace(canvas, layer);
    canvas.Stroke(dark, layer.line_width + 2 * kKeyline);
  }
  for (const Layer& layer : emblem->second) {
    Trace(canvas, layer);
    if (layer.line_width > 0)
      canvas.Stroke(inks[layer.ink], layer.line_width);
    else
      canvas.Fill(inks[layer.ink]);
  }
  if (team.row.TEAMCODE == kHistoricalTeam)
    canvas.Text(team.row.ABBREV, -2, 28, {.face = "display", .size = 58, .align = kCentre})
        .FillOutlined(inks[kMain], dark, kKeyline);
  canvas.Restore();
}

void CrestPainter::DrawCrest(Canvas& canvas, const Team& team, Point centre, double side) const {
  const Row name{team.source.file, team.source.line, {team.badge}};
  const Badge& badge = kBadges[Choice(name, 0, kBadgeNames, "a badge")];
  canvas.Save().Translate(centre.x, centre.y).Scale(side / 100, side / 100);
  DrawBadge(canvas, team, Outline(badge.right_half).Whole());
  DrawEmblem(canvas, team, {0, badge.emblem_y}, badge.emblem_side);
  canvas.Restore();
}

}  // namespace mkdata
