// The scoreboard over centre court: a dark box hung from the roof, the game's panel facing each
// sideline and each side's five on the panels facing the baselines, with rings of screens above
// and below; and the old hall's simpler board with one panel. The game paints the figures into
// the panels; the pictures here are their grounds.
//
// Space is the renderer's: 64 units a foot, y up, z along the court.

#include "mkdata/builders/scoreboard.h"

#include <map>
#include <string>
#include <tuple>

#include "mkdata/draw/canvas.h"
#include "mkdata/formats/font_file.h"
#include "mkdata/formats/model_file.h"
#include "mkdata/mesh/fields.h"
#include "mkdata/mesh/shapes.h"
#include "mkdata/mesh/surface.h"
#include "mkdata/source.h"

namespace mkdata {
namespace {

constexpr float kFoot = 64;
constexpr float kHalf = 6.5f * kFoot;     // of the box, across and along the court
constexpr float kBottom = 26 * kFoot;     // above the floor
constexpr float kPanelHigh = 13 * kFoot;  // each face square, as its picture is
constexpr float kRoof = 70 * kFoot;
constexpr float kBandHigh = 1.5f * kFoot;
constexpr int kSide = 256;

struct Look {
  std::vector<Row> fonts;
  std::map<std::string, uint32_t> colours;

  struct Colour operator[](const std::string& name) const {
    return Rgb(Word(name) & 0xFFFFFF);
  }
  uint32_t Word(const std::string& name) const {
    const auto found = colours.find(name);
    if (found == colours.end()) throw std::runtime_error("arena/scoreboard.txt: no colour " + name);
    return found->second;
  }
};

Look ReadLook() {
  Look look;
  for (const Row& row : ReadRows("arena/scoreboard.txt", Split::kBlanksToComment)) {
    if (row[0] == "font") {
      row.ExpectSize(6);
      look.fonts.push_back(row);
    } else if (row[0] == "colour") {
      row.ExpectSize(3);
      look.colours[row[1]] = Colour(row, 2);
    } else {
      row.Fail("unknown kind of row '" + row[0] + "'");
    }
  }
  return look;
}

// ---- The model ----

Part& NewPart(Piece& piece, const char* material) {
  Part& part = piece.parts.emplace_back();
  part.material = material;
  return part;
}

// The four faces of a ring round the box between two heights, seen from outside; each face takes
// the material given for it: the sideline at -x, the one at +x, the baseline at -z, the one at +z.
void AddRing(Piece& piece, float half, float bottom, float high,
             const std::array<const char*, 4>& materials, uint32_t colour) {
  const std::array<std::pair<VECTOR3, VECTOR3>, 4> faces = {{
      {{-half, bottom, half}, {0, 0, -2 * half}},
      {{half, bottom, -half}, {0, 0, 2 * half}},
      {{-half, bottom, -half}, {2 * half, 0, 0}},
      {{half, bottom, half}, {-2 * half, 0, 0}},
  }};
  std::map<std::string, Part*> parts;
  for (int face = 0; face < 4; ++face) {
    Part*& part = parts[materials[face]];
    if (!part) part = &NewPart(piece, materials[face]);
    AddSurface(piece, *part,
               Painted(Panel(faces[face].first, faces[face].second, {0, high, 0}), colour));
  }
}

Piece Body(const Look& look) {
  Piece piece{.name = "jumbo"};
  AddRing(piece, kHalf, kBottom, kPanelHigh, {"scma", "scma", "scht", "scat"}, 0xFFFFFFFF);
  const uint32_t body = look.Word("body");
  Part& shell = NewPart(piece, "obod");
  const float top = kBottom + kPanelHigh;
  // The caps, a little wider than the panels, and the cables up to the roof.
  AddSurface(
      piece, shell,
      Painted(Box({-kHalf - 8, top, -kHalf - 8}, {kHalf + 8, top + kFoot, kHalf + 8}), body));
  AddSurface(
      piece, shell,
      Painted(Box({-kHalf - 8, kBottom - kFoot, -kHalf - 8}, {kHalf + 8, kBottom, kHalf + 8}),
              body));
  for (float x : {-kHalf + 24, kHalf - 24})
    for (float z : {-kHalf + 24, kHalf - 24})
      AddSurface(piece, shell,
                 Painted(Box({x - 3, top + kFoot, z - 3}, {x + 3, kRoof, z + 3}), body));
  return piece;
}

// The screens, in the board's order: 0 the front end's ring below, 1 and 2 the match's, 3 and 4
// the rings above.
std::vector<Piece> Screens() {
  struct Screen {
    const char* name;
    const char* material;
    float bottom;
  };
  const float below = kBottom - kFoot - kBandHigh, above = kBottom + kPanelHigh + kFoot;
  static const Screen kScreens[] = {{"aann2screen0", "zuno", 0},
                                    {"aann2screen1", "sbn1", 0},
                                    {"aann2screen2", "sbn2", 0},
                                    {"aann2screen3", "sbn3", 1},
                                    {"aann2screen4", "sbn4", 1}};
  std::vector<Piece> pieces;
  for (const Screen& screen : kScreens) {
    Piece piece{.name = screen.name};
    const char* m = screen.material;
    AddRing(piece, kHalf + 4, screen.bottom ? above : below, kBandHigh, {m, m, m, m}, 0xFFFFFFFF);
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

// The old hall's board: a smaller box hung lower, its one panel on all four faces, and a ring of
// lamps below that only a card with 4-4-4-4 textures shows.
constexpr float kOldHalf = 4.5f * kFoot, kOldBottom = 22 * kFoot, kOldPanelHigh = 9 * kFoot;

std::vector<Piece> OldBoard(const Look& look) {
  Piece body{.name = "aannscoreboard"};
  AddRing(body, kOldHalf, kOldBottom, kOldPanelHigh, {"scma", "scma", "scma", "scma"}, 0xFFFFFFFF);
  Part& shell = NewPart(body, "obod");
  const float top = kOldBottom + kOldPanelHigh, edge = kOldHalf + 6;
  AddSurface(body, shell,
             Painted(Box({-edge, top, -edge}, {edge, top + kFoot / 2, edge}), look.Word("body")));
  AddSurface(body, shell,
             Painted(Box({-edge, kOldBottom - kFoot / 2, -edge}, {edge, kOldBottom, edge}),
                     look.Word("body")));
  for (float x : {-kOldHalf + 16, kOldHalf - 16})
    for (float z : {-kOldHalf + 16, kOldHalf - 16})
      AddSurface(
          body, shell,
          Painted(Box({x - 3, top + kFoot / 2, z - 3}, {x + 3, kRoof, z + 3}), look.Word("body")));
  Piece lamps{.name = "aann2screen0"};
  AddRing(lamps, kOldHalf + 4, kOldBottom - kFoot / 2 - kBandHigh, kBandHigh,
          {"hbnd", "hbnd", "hbnd", "hbnd"}, 0xFFFFFFFF);
  std::vector<Piece> pieces;
  pieces.push_back(std::move(body));
  pieces.push_back(std::move(lamps));
  return pieces;
}

// ---- The pictures ----

void Framed(Canvas& canvas, double x, double y, double w, double h, const Look& look) {
  canvas.RoundRect(x - 2, y - 2, w + 4, h + 4, 3).Fill(look["frame"]);
  canvas.Rect(x, y, w, h).Fill(look["panel"]);
}

void Label(Canvas& canvas, const char* text, double x, double baseline, const Look& look,
           double size = 9) {
  canvas.Text(text, x, baseline, {.face = "bold", .size = size, .align = kCentre, .tracking = 0.5})
      .Fill(look["label"]);
}

Canvas Ground(const Look& look) {
  Canvas canvas(kSide, kSide);
  canvas.Rect(0, 0, kSide, kSide)
      .Fill(Vertical(0, kSide, {look["body"].Lighter(0.06), look["body"]}));
  canvas.Rect(1, 1, kSide - 2, kSide - 2).Stroke(look["frame"], 2);
  return canvas;
}

// The game's panel: the clock at the top between the logos, the period, the scores, the shot
// clock, the bonus lamps and the fouls and time-outs at the foot.
Canvas MainPanel(const Look& look) {
  Canvas canvas = Ground(look);
  Framed(canvas, 92, 14, 72, 26, look);
  Framed(canvas, 115, 83, 26, 26, look);
  Label(canvas, "PERIOD", 128, 78, look);
  Framed(canvas, 19, 114, 47, 26, look);
  Framed(canvas, 191, 114, 47, 26, look);
  Label(canvas, "GUEST", 41, 152, look);
  Label(canvas, "HOME", 213, 152, look);
  Framed(canvas, 103, 145, 51, 34, look);
  Label(canvas, "SHOT CLOCK", 128, 140, look, 8);
  Label(canvas, "BONUS", 38, 186, look, 8);
  Label(canvas, "BONUS", 218, 186, look, 8);
  Framed(canvas, 13, 196, 51, 45, look);
  Framed(canvas, 193, 196, 51, 45, look);
  canvas.Rect(24, 200, 207, 40).Fill(look["panel"]);
  return canvas;
}

// A side's five: its logo and name at the top, the rows below.
Canvas PlayerPanel(const Look& look) {
  Canvas canvas = Ground(look);
  Framed(canvas, 89, 32, 155, 22, look);
  Framed(canvas, 13, 94, 229, 146, look);
  for (int row = 0; row < 5; ++row) canvas.Rect(15, 119 + 22 * row, 225, 1).Fill(look["frame"]);
  return canvas;
}

// The old hall's panel: the hall's name, the scores either side of the period, each side's five
// numbers and fouls, and the clock at the foot; the game paints the figures into the dark boxes.
Canvas OldPanel(const Look& look) {
  Canvas canvas = Ground(look);
  Label(canvas, "OLD ARMORY HALL", 128, 30, look, 12);
  Framed(canvas, 47, 60, 48, 25, look);
  Framed(canvas, 158, 60, 48, 25, look);
  Framed(canvas, 114, 60, 22, 25, look);
  Label(canvas, "GUEST", 71, 54, look);
  Label(canvas, "HOME", 182, 54, look);
  Label(canvas, "PER", 125, 54, look, 8);
  for (const auto& [x, width, label] : {std::tuple{47, 31, "NO"}, std::tuple{86, 30, "FLS"},
                                        std::tuple{134, 32, "NO"}, std::tuple{174, 32, "FLS"}}) {
    Framed(canvas, x, 94, width, 106, look);
    Label(canvas, label, x + width / 2.0, 90, look, 7);
  }
  Framed(canvas, 48, 211, 158, 24, look);
  return canvas;
}

Canvas Band(const Look& look, const char* text) {
  Canvas canvas(kSide, kSide);
  canvas.Rect(0, 0, kSide, kSide)
      .Fill(Vertical(0, kSide, {look["band"].Lighter(0.2), look["band"]}));
  canvas.Text(text, kSide / 2.0, 170, {.face = "bold", .size = 120, .align = kCentre})
      .Fill(look["led"]);
  return canvas;
}

// ---- The glyphs ----

// Seven segments of a digit 14 wide and 20 high: a to g, clockwise from the top, g the middle.
constexpr int kGlyphWidth = 14, kGlyphHeight = 20;
constexpr const char* kSegments[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                       "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};

void Segment(Canvas& canvas, char segment, const struct Colour& colour) {
  constexpr double w = kGlyphWidth, h = kGlyphHeight, t = 3, m = h / 2;
  switch (segment) {
    case 'a': canvas.Rect(2, 0, w - 4, t); break;
    case 'b': canvas.Rect(w - t, 2, t, m - 3); break;
    case 'c': canvas.Rect(w - t, m + 1, t, m - 3); break;
    case 'd': canvas.Rect(2, h - t, w - 4, t); break;
    case 'e': canvas.Rect(0, m + 1, t, m - 3); break;
    case 'f': canvas.Rect(0, 2, t, m - 3); break;
    default: canvas.Rect(2, m - t / 2, w - 4, t); break;
  }
  canvas.Fill(colour);
}

Canvas Digit(int digit, const Look& look) {
  Canvas canvas(kGlyphWidth, kGlyphHeight);
  for (const char* s = "abcdefg"; *s; ++s) Segment(canvas, *s, look["unlit"]);
  for (const char* s = kSegments[digit]; *s; ++s) Segment(canvas, *s, look["led"]);
  return canvas;
}

Canvas Dots(bool colon, const Look& look) {
  Canvas canvas(4, kGlyphHeight);
  if (colon) canvas.Rect(0, 5, 3, 3).Fill(look["led"]);
  canvas.Rect(0, kGlyphHeight - (colon ? 8 : 3), 3, 3).Fill(look["led"]);
  return canvas;
}

Canvas Lamp(bool lit, const Look& look) {
  Canvas canvas(72, 12);
  const auto colour = lit ? look["lamp"] : look["unlit"];
  canvas.RoundRect(1, 1, 70, 10, 4).Fill(Vertical(1, 11, {colour.Lighter(0.3), colour}));
  return canvas;
}

}  // namespace

std::vector<ArchiveEntry> ScoreboardFiles() {
  const Look look = ReadLook();
  Mesh mesh;
  mesh.pieces.push_back(Body(look));
  for (Piece& screen : Screens()) mesh.pieces.push_back(std::move(screen));
  ShapeFile shapes;
  shapes.Add("scma", MainPanel(look), Format::kHighColour);
  shapes.Add("scht", PlayerPanel(look), Format::kHighColour);
  shapes.Add("scat", PlayerPanel(look), Format::kHighColour);
  shapes.Add("zuno", Band(look, "KOV ZUNO"), Format::kHighColour);
  shapes.Add("sbn1", Band(look, "ZUNO"), Format::kHighColour);
  shapes.Add("sbn2", Band(look, "GO!"), Format::kHighColour);
  shapes.Add("sbn3", Band(look, "2000"), Format::kHighColour);
  shapes.Add("sbn4", Band(look, "KOV"), Format::kHighColour);
  Canvas body(16, 16);
  body.Rect(0, 0, 16, 16).Fill(look["body"]);
  shapes.Add("obod", body, Format::kHighColour);
  Mesh old_mesh;
  old_mesh.pieces = OldBoard(look);
  ShapeFile old_shapes;
  old_shapes.Add("scma", OldPanel(look), Format::kHighColour);
  old_shapes.Add("hbnd", Band(look, "LEGENDS"), Format::kHighColour);
  old_shapes.Add("obod", body, Format::kHighColour);
  std::vector<ArchiveEntry> files = {{"scorbord.bin", WriteModel(ModelFromMesh(mesh))},
                                     {"scorbord.fsh", shapes.Finish()},
                                     {"hscbrd.bin", WriteModel(ModelFromMesh(old_mesh))},
                                     {"hscbrd.fsh", old_shapes.Finish()}};
  for (const Row& font : look.fonts) files.push_back({font[1], FontDescription(font)});
  return files;
}

void AddScoreboardGlyphs(ShapeFile& common) {
  const Look look = ReadLook();
  for (int digit = 0; digit < 10; ++digit)
    common.Add("med" + std::to_string(digit), Digit(digit, look));
  common.Add("med:", Dots(true, look));
  common.Add("med.", Dots(false, look));
  Canvas dash(kGlyphWidth, kGlyphHeight);
  Segment(dash, 'g', look["led"]);
  common.Add("med-", dash);
  common.Add("bpen", Lamp(true, look));
  common.Add("gpen", Lamp(false, look));
}

}  // namespace mkdata
