// The players' clothes, skin and faces. Each picture is drawn at the size of the atlas level that
// it serves: k is 2 for level 0 (512 square) and 1 for level 1.

#include "mkdata/builders/looks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/render/player/player_texture.h"
#include "game/state/team.h"
#include "mkdata/draw/canvas.h"
#include "mkdata/formats/palette.h"
#include "mkdata/formats/shape_file.h"
#include "mkdata/league/looks.h"
#include "mkdata/league/players.h"
#include "mkdata/league/teams.h"
#include "mkdata/source.h"
#include "mkdata/theme.h"

namespace mkdata {
namespace {

constexpr int kSkins = 6;
constexpr int kSocks = 4;
constexpr int kPads = 3;
constexpr int kGlyphSteps = 15;
constexpr int kDyes = 5;
constexpr int kOfficialsTeam = kCode9Team;  // the referee's

struct Looks {
  Colour skin[kSkins];
  Colour white, sole, hair;
  Colour socks[kSocks];
  Colour pads[kPads];
  Colour stripe, trousers;
  Colour dyes[kDyes];
};

Colour ReadColour(const Row& row, size_t index) {
  const std::string& text = row[index];
  if (text.size() != 6 || text.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
    row.Fail("'" + text + "' is not a colour RRGGBB");
  return Rgb(std::stoul(text, nullptr, 16));
}

const Looks& ReadLooks() {
  static const Looks looks = [] {
    Looks out;
    std::map<std::string, int> seen;
    for (const Row& row : ReadRows("players/looks.txt", Split::kBlanksToComment)) {
      const std::string& what = row[0];
      ++seen[what];
      if (what == "skin") {
        row.ExpectSize(3);
        out.skin[row.Int(1, 0, kSkins - 1)] = ReadColour(row, 2);
      } else if (what == "socks") {
        row.ExpectSize(3);
        out.socks[row.Int(1, 0, kSocks - 1)] = ReadColour(row, 2);
      } else if (what == "dye") {
        row.ExpectSize(3);
        out.dyes[row.Int(1, 0, kDyes - 1)] = ReadColour(row, 2);
      } else if (what == "pads") {
        row.ExpectSize(3);
        out.pads[row.Int(1, 0, kPads - 1)] = ReadColour(row, 2);
      } else if (what == "white" || what == "sole" || what == "hair") {
        row.ExpectSize(2);
        (what == "white" ? out.white : what == "sole" ? out.sole : out.hair) = ReadColour(row, 1);
      } else if (what == "referee") {
        row.ExpectSize(3);
        out.stripe = ReadColour(row, 1);
        out.trousers = ReadColour(row, 2);
      } else {
        row.Fail("'" + what + "' is not skin, white, sole, hair, dye, socks, pads or referee");
      }
    }
    if (seen["skin"] != kSkins || seen["socks"] != kSocks || seen["pads"] != kPads ||
        seen["dye"] != kDyes)
      throw Error("error: players/looks.txt needs six skins, four socks, three pads and five dyes");
    return out;
  }();
  return looks;
}

// The colours a uniform is drawn in: its body, its trim, the digits and their outline, the
// lettering. A generic uniform is drawn in mask colours that the game turns into a team's.
struct Cloth {
  Colour body, trim, digits, outline, lettering;
  bool historic = false;
};

// Mask colours: red for the first team colour, green for the second, with blue 0.
constexpr Colour kFirst = {1, 0, 0};
constexpr Colour kSecond = {0, 1, 0};

Cloth HomeCloth(Colour first, Colour second) {
  const Colour white = ReadLooks().white;
  return {white, first, first, second, first};
}
Cloth AwayCloth(Colour first, Colour second) {
  const Colour white = ReadLooks().white;
  return {first, second, white, second, white};
}

Bytes PointsData(std::initializer_list<PLRTEXPOINT> points) {
  Bytes data = ToBytes("PNTS");
  Put<uint16_t>(data, static_cast<uint16_t>(points.size()));
  for (const PLRTEXPOINT& point : points) {
    Put<int16_t>(data, static_cast<int16_t>(point.x));
    Put<int16_t>(data, static_cast<int16_t>(point.y));
  }
  return data;
}

// Where the numbers go, in pixels of level 1: the chest, and the back at the wrap.
constexpr PLRTEXPOINT kFrontNumber = {96, 46};
constexpr PLRTEXPOINT kBackNumber = {192, 48};

Canvas Jersey(int k, const Cloth& cloth) {
  const double w = 192.0 * k, h = 96.0 * k, mid = w / 2;
  Canvas canvas(static_cast<int>(w), static_cast<int>(h));
  // The body, less the V of the neck at the front, where the collar's skin shows.
  canvas
      .Polygon(
          {{0, 0}, {mid - 15 * k, 0}, {mid, 20.0 * k}, {mid + 15 * k, 0}, {w, 0}, {w, h}, {0, h}})
      .Fill(cloth.body);
  canvas.Line({{mid - 16 * k, 0}, {mid, 21.0 * k}, {mid + 16 * k, 0}}).Stroke(cloth.trim, 3.0 * k);
  canvas.Rect(0, 0, w, 2.0 * k).Fill(cloth.trim);
  canvas.Rect(0, h - 4.0 * k, w, 4.0 * k).Fill(cloth.trim);
  for (const double side : {w / 4, 3 * w / 4}) {
    if (cloth.historic) {
      canvas.Rect(side - 5.0 * k, 0, 2.0 * k, h).Fill(cloth.trim);
      canvas.Rect(side + 3.0 * k, 0, 2.0 * k, h).Fill(cloth.trim);
    } else {
      canvas.Rect(side - 4.0 * k, 0, 8.0 * k, h).Fill(cloth.trim);
    }
  }
  return canvas;
}

Canvas Shorts(int k, const Cloth& cloth) {
  const double w = 160.0 * k, h = 64.0 * k;
  Canvas canvas(static_cast<int>(w), static_cast<int>(h));
  canvas.Rect(0, 0, w, h).Fill(cloth.body);
  // The waistband round the left half, the hems and outer stripes of the two legs on the right.
  canvas.Rect(0, 0, w / 2, 7.0 * k).Fill(cloth.trim);
  canvas.Rect(w / 2, h - 5.0 * k, w / 2, 5.0 * k).Fill(cloth.trim);
  for (const double leg : {w * 0.5, w * 0.75})
    canvas.Rect(leg + w * 0.125 - 3.0 * k, 0, 6.0 * k, h).Fill(cloth.trim);
  return canvas;
}

Canvas Shoes(int k, const Colour& stripe) {
  const Looks& looks = ReadLooks();
  const double w = 48.0 * k, h = 32.0 * k;
  Canvas canvas(static_cast<int>(w), static_cast<int>(h));
  canvas.Rect(0, 0, w, h).Fill(looks.white);
  canvas.Rect(0, 0, w, 3.0 * k).Fill(looks.sole);
  canvas.Rect(0, h * 0.42, w, h * 0.14).Fill(stripe);
  canvas.Rect(0, h * 0.84, w, h * 0.16).Fill(looks.sole);
  return canvas;
}

// A digit in its outline, the size of the number it belongs to.
Canvas Digit(char digit, double size, const Cloth& cloth) {
  const TextStyle style{.face = "bold", .size = size, .align = kCentre};
  const std::string text(1, digit);
  const double outline = std::max(1.0, size / 14);
  const int width = static_cast<int>(std::ceil(TextWidth(text, style) + 2 * outline));
  const int height = static_cast<int>(std::ceil(size * 0.74 + 2 * outline));
  Canvas canvas(width, height);
  canvas.Text(text, width / 2.0, size * 0.72 + outline, style)
      .FillOutlined(cloth.digits, cloth.outline, 2 * outline);
  return canvas;
}

Canvas Flat(int width, int height, const Colour& colour) {
  Canvas canvas(width, height);
  canvas.Rect(0, 0, width, height).Fill(colour);
  return canvas;
}

// The size of the digits at each level: front, back.
constexpr double kFrontDigit[2] = {40, 20};
constexpr double kBackDigit[2] = {54, 27};

Bytes Uniform(const Cloth& cloth) {
  ShapeFile file;
  for (int level = 0; level < 2; ++level) {
    const int k = 2 - level;
    const PLRTEXLAYOUT& layout = PLRTEX_Layout(false);
    const Canvas jersey = Jersey(k, cloth);
    if (level == 1) {
      const IndexedPixels indexed = Quantise(jersey.pixels());
      file.AddEncoded(
          "jers", IndexedShape(jersey.width(), jersey.height(), indexed.indices, indexed.palette,
                               {}, PointsData({kFrontNumber, kBackNumber})));
    } else {
      file.Add(layout[plrtex::kJersey][0].name, jersey, Format::kIndexedBlended);
    }
    file.Add(layout[plrtex::kShorts][size_t(level)].name, Shorts(k, cloth),
             Format::kIndexedBlended);
    file.Add(layout[plrtex::kShoes][size_t(level)].name, Shoes(k, cloth.trim),
             Format::kIndexedBlended);
    for (char digit = '0'; digit <= '9'; ++digit) {
      file.Add(std::string(layout[plrtex::kFrontDigits][size_t(level)].name) + digit,
               Digit(digit, kFrontDigit[level], cloth), Format::kIndexedBlended);
      file.Add(std::string(layout[plrtex::kBackDigits][size_t(level)].name) + digit,
               Digit(digit, kBackDigit[level], cloth), Format::kIndexedBlended);
    }
  }
  file.Add("!FNT", Flat(1, 1, cloth.lettering), Format::kIndexedBlended);
  // The colours that the side's players wear on their bench: body, trim, number and outline.
  const uint32_t bench[] = {cloth.body.Argb(), cloth.trim.Argb(), cloth.digits.Argb(),
                            cloth.outline.Argb()};
  const uint8_t entries[] = {0, 1, 2, 3};
  file.AddEncoded("!BEN", IndexedShape(4, 1, entries, bench));
  return file.Finish();
}

// Darker at the flanks, where the body turns away, and at the foot.
Canvas Shading(int width, int height, double strength) {
  Canvas canvas(width, height);
  const Colour dark = kBlack;
  canvas.Rect(0, 0, width, height)
      .Fill(Horizontal(0, width,
                       {dark.Alpha(0.10 * strength), dark.Alpha(0.40 * strength), dark.Alpha(0),
                        dark.Alpha(0.40 * strength), dark.Alpha(0.10 * strength)}));
  canvas.Rect(0, height * 0.7, width, height * 0.3)
      .Fill(Vertical(height * 0.7, height, {dark.Alpha(0), dark.Alpha(0.25 * strength)}));
  return canvas;
}

Canvas Limb(int width, int height, const Colour& skin, double hand) {
  Canvas canvas(width, height);
  canvas.Rect(0, 0, width, height)
      .Fill(Horizontal(0, width,
                       {skin.Darker(0.10), skin.Darker(0.28), skin.Lighter(0.06), skin.Darker(0.28),
                        skin.Darker(0.10)}));
  if (hand > 0) canvas.Rect(0, height * hand, width, height * (1 - hand)).Fill(skin.Darker(0.08));
  return canvas;
}

// An accessory: a band across the limb at its place, placed by its hotspot.
struct Band {
  const char* name;  // the entry's name
  int limbwidth, limbheight;
  double top, bottom;  // as shares of the limb's height
};

void AddBands(ShapeFile& file, const Band& band, const Colour* colours, int count) {
  const int top = static_cast<int>(band.limbheight * band.top);
  const int height = std::max(2, static_cast<int>(band.limbheight * (band.bottom - band.top)));
  for (int i = 0; i < count; ++i) {
    Canvas canvas(band.limbwidth, height);
    canvas.Rect(0, 0, band.limbwidth, height).Fill(colours[i]);
    canvas.Rect(0, 0, band.limbwidth, std::max(1, height / 8)).Fill(colours[i].Darker(0.25));
    file.Add(std::string(band.name) + std::to_string(i), canvas, Format::kIndexedBlended,
             {0, static_cast<double>(top)});
  }
}

Bytes ArmsAndLegs() {
  const Looks& looks = ReadLooks();
  ShapeFile file;
  for (int skin = 0; skin < kSkins; ++skin) {
    const std::string n = std::to_string(skin);
    file.Add("arm" + n, Limb(96, 256, looks.skin[skin], 0.86), Format::kIndexedBlended);
    file.Add("leg" + n, Limb(128, 96, looks.skin[skin], 0), Format::kIndexedBlended);
    file.Add("ard" + n, Limb(192, 192, looks.skin[skin], 0.86), Format::kIndexedBlended);
    file.Add("led" + n, Limb(128, 224, looks.skin[skin], 0), Format::kIndexedBlended);
  }
  // The arm's elbow lies at 0.5 of its height and its wrist at 0.85; the leg's knee at 0.4 and its
  // ankle at 0.95.
  AddBands(file, {"elb", 96, 256, 0.42, 0.58}, looks.pads, kPads);
  AddBands(file, {"wri", 96, 256, 0.76, 0.84}, looks.pads, kPads);
  AddBands(file, {"kne", 128, 96, 0.28, 0.52}, looks.pads, kPads);
  AddBands(file, {"soc", 128, 96, 0.70, 0.96}, looks.socks, kSocks);
  AddBands(file, {"eld", 192, 192, 0.42, 0.58}, looks.pads, kPads);
  AddBands(file, {"wrd", 192, 192, 0.76, 0.84}, looks.pads, kPads);
  AddBands(file, {"knd", 128, 224, 0.28, 0.52}, looks.pads, kPads);
  AddBands(file, {"sod", 128, 224, 0.70, 0.96}, looks.socks, kSocks);
  return file.Finish();
}

Bytes BuildShapes() {
  const Looks& looks = ReadLooks();
  ShapeFile file;
  for (int skin = 0; skin < kSkins; ++skin) {
    Canvas collar(192, 96);
    collar.Rect(0, 0, 192, 96)
        .Fill(Vertical(0, 96, {looks.skin[skin].Darker(0.05), looks.skin[skin].Darker(0.2)}));
    file.Add("JER" + std::to_string(skin), collar, Format::kIndexedBlended);
  }
  file.Add("lshj", Shading(384, 192, 1), Format::kTrueColour);
  file.Add("shaj", Shading(192, 96, 1), Format::kTrueColour);
  file.Add("lshs", Shading(320, 128, 0.8), Format::kTrueColour);
  file.Add("shas", Shading(160, 64, 0.8), Format::kTrueColour);
  return file.Finish();
}

Canvas Mouth(int width, int height) {
  Canvas canvas(width, height);
  const Colour lips = Rgb(0x8A3A34);
  canvas.Rect(0, 0, width, height).Fill(lips.Darker(0.4));
  canvas.Ellipse(width / 2.0, height / 2.0, width * 0.45, height * 0.3).Fill(lips);
  canvas.Rect(width * 0.1, height * 0.48, width * 0.8, height * 0.06).Fill(lips.Darker(0.6));
  return canvas;
}

Bytes MouthShapes() {
  ShapeFile file;
  file.Add("mout", Mouth(96, 64), Format::kIndexedBlended);
  file.Add("moul", Mouth(256, 32), Format::kIndexedBlended);
  return file.Finish();
}

// A template: grey levels from `first`, a second atlas when asked, and the portrait's room.
Bytes Template(int first, bool second) {
  ShapeFile file;
  const Colour grey = Rgb(0x808080);
  for (int atlas = 0; atlas < (second ? 2 : 1); ++atlas)
    for (int level = first; level < plrtex::kLevels; ++level) {
      const int side = 512 >> level;
      file.Add((atlas ? "m2p" : "mip") + std::to_string(level), Flat(side, side, grey),
               Format::kHighColour);
    }
  file.Add("port", Flat(64, 64, grey), Format::kHighColour);
  return file.Finish();
}

// A font of capitals for the names on the backs: each glyph's pixels are 0-15, its coverage.
Bytes NameFont(double size) {
  ShapeFile file;
  const TextStyle style{.face = "bold", .size = size};
  const int height = static_cast<int>(std::ceil(size * 0.76));
  std::vector<uint32_t> ramp;
  for (int step = 0; step <= kGlyphSteps; ++step) {
    const uint32_t level = static_cast<uint32_t>(step * 255 / kGlyphSteps);
    ramp.push_back(level << 24 | level << 16 | level << 8 | level);
  }
  std::string letters = " '-.";
  for (char c = 'A'; c <= 'Z'; ++c) letters += c;
  for (char letter : letters) {
    const std::string text(1, letter);
    const int width = std::max(1, static_cast<int>(std::ceil(TextWidth(text, style))));
    Canvas canvas(width, height);
    canvas.Text(text, 0, size * 0.74, style).Fill(kWhite);
    Bytes indices;
    for (uint32_t pixel : canvas.pixels())
      indices.push_back(static_cast<uint8_t>(((pixel >> 24) * kGlyphSteps + 127) / 255));
    char name[8];
    std::snprintf(name, sizeof name, "%04x", static_cast<unsigned char>(letter));
    file.AddEncoded(name, IndexedShape(width, height, indices, ramp));
  }
  return file.Finish();
}

// What a face shows of a player's looks.
struct FaceLooks {
  Colour skin, hair;
  Cut cut = Cut::kShort;
  int whiskers = 0;
  bool band = false;
  Colour bandcolour;
  bool goggles = false;
};

// How far the hair comes down at the front and at the back, as shares of the height.
struct Hairline {
  double front, back;
  double thickness;  // how much of the colour covers the skin
};
Hairline HairlineOf(Cut cut) {
  switch (cut) {
    case Cut::kBald: return {0, 0, 0};
    case Cut::kShaved: return {0.27, 0.56, 0.45};
    case Cut::kFade: return {0.23, 0.46, 0.85};
    case Cut::kFlatTop: return {0.26, 0.55, 1};
    case Cut::kAfro: return {0.29, 0.68, 1};
    case Cut::kBraids: return {0.25, 0.62, 1};
    case Cut::kLocks: return {0.27, 0.92, 1};
    case Cut::kReceding: return {0.17, 0.58, 0.9};
    case Cut::kLong: return {0.25, 0.96, 1};
    default: return {0.24, 0.58, 1};
  }
}

// A face round the head: its front at the middle, the ears a quarter round each way, the crown at
// the top, the chin at the bottom. It is drawn in layers, so that a created player's face can be
// put together from a bald base and his hair, whiskers and headband, each a file of its own.

// The bare head: the skin and the ears.
void DrawSkin(Canvas& canvas, const Colour& skin) {
  const double w = canvas.width(), h = canvas.height();
  canvas.Rect(0, 0, w, h).Fill(skin);
  for (const double ear : {w / 4, 3 * w / 4})
    canvas.Ellipse(ear, h * 0.52, w * 0.025, h * 0.08).Fill(skin.Darker(0.18));
}

void DrawHair(Canvas& canvas, Cut cut, const Colour& hair, const Colour& skin) {
  const double w = canvas.width(), h = canvas.height(), mid = w / 2;
  // Round the head from the front (0) to the back (1).
  const auto around = [&](double u) { return std::min(1.0, std::abs(u / w - 0.5) * 2); };
  const Hairline line = HairlineOf(cut);
  if (line.thickness <= 0) return;
  std::vector<Point> outline = {{0, 0}};
  for (int step = 0; step <= 64; ++step) {
    const double u = w * step / 64, d = around(u);
    double y = line.front + (line.back - line.front) * d * d * (3 - 2 * d);
    if (cut == Cut::kReceding && d < 0.25) y = line.front * 0.6;
    if (cut == Cut::kSpiky && step % 2) y -= 0.04;
    outline.push_back({u, y * h});
  }
  outline.push_back({w, 0});
  canvas.Polygon(outline).Fill(hair.Alpha(line.thickness));
  if (cut == Cut::kBraids)
    for (int row = 1; row < 16; ++row)
      canvas.Line({{w * row / 16, 0}, {w * row / 16, h * line.front}})
          .Stroke(hair.Darker(0.5), std::max(1.0, w / 160));
  if (cut == Cut::kParted)
    canvas.Line({{mid - w * 0.04, 0}, {mid - w * 0.04, h * line.front}})
        .Stroke(skin.Mix(hair, 0.5), std::max(1.0, w / 200));
}

void DrawWhiskers(Canvas& canvas, int whiskers, const Colour& hair) {
  const double w = canvas.width(), h = canvas.height(), mid = w / 2;
  const auto band = [&](double top, double bottom, double from, double to, const Colour& colour) {
    for (const double side : {-1.0, 1.0})
      canvas
          .Rect(side < 0 ? mid - to * mid : mid + from * mid, top * h, (to - from) * mid,
                (bottom - top) * h)
          .Fill(colour);
  };
  const Colour whisker = hair.Alpha(0.9);
  if (whiskers & kStubble) band(0.62, 0.97, 0, 0.42, hair.Alpha(0.3));
  if (whiskers & kJaw) band(0.60, 0.97, 0.14, 0.46, whisker);
  if (whiskers & (kJaw | kChin)) band(0.84, 0.98, 0, 0.14, whisker);
  if (whiskers & kSideburns) band(0.36, 0.62, 0.40, 0.46, whisker);
  if (whiskers & kMoustache) band(0.655, 0.69, 0, 0.085, whisker);
  if (whiskers & kTuft) band(0.765, 0.80, 0, 0.025, whisker);
}

// How the features of a face differ: the four faces of each skin that a created player picks from.
struct Features {
  double browheight = 0.035;
  double eyewidth = 0.02;
  double nosewidth = 0.016;
  double lipwidth = 0.04;
  Colour iris = Rgb(0x2A1A10);
};
constexpr int kFaceVariants = 4;
Features FeaturesOf(int variant) {
  switch (variant) {
    case 1: return {.browheight = 0.045, .eyewidth = 0.018, .nosewidth = 0.022, .lipwidth = 0.046};
    case 2:
      return {.browheight = 0.028,
              .eyewidth = 0.023,
              .nosewidth = 0.014,
              .lipwidth = 0.036,
              .iris = Rgb(0x3A5A78)};
    case 3:
      return {.browheight = 0.05,
              .eyewidth = 0.02,
              .nosewidth = 0.026,
              .lipwidth = 0.05,
              .iris = Rgb(0x4A6A30)};
    default: return {};
  }
}

void DrawFeatures(Canvas& canvas, const Colour& skin, const Colour& brow, const Features& look) {
  const double w = canvas.width(), h = canvas.height(), mid = w / 2;
  for (const double eye : {mid - w * 0.042, mid + w * 0.042}) {
    canvas.Rect(eye - w * 0.022, h * 0.36, w * 0.044, h * look.browheight).Fill(brow);
    canvas.Ellipse(eye, h * 0.45, w * look.eyewidth, h * 0.035).Fill(kWhite.Darker(0.08));
    canvas.Circle(eye, h * 0.45, h * 0.024).Fill(look.iris);
  }
  canvas
      .Polygon({{mid, h * 0.44},
                {mid - w * look.nosewidth, h * 0.6},
                {mid + w * look.nosewidth, h * 0.6}})
      .Fill(skin.Darker(0.16));
  canvas.Ellipse(mid, h * 0.71, w * look.lipwidth, h * 0.03).Fill(Rgb(0x8A3A34).Mix(skin, 0.35));
  canvas.Rect(mid - w * look.lipwidth, h * 0.705, w * 2 * look.lipwidth, h * 0.01)
      .Fill(Rgb(0x4A1E1A));
}

void DrawBand(Canvas& canvas, const Colour& colour, bool striped = false) {
  const double w = canvas.width(), h = canvas.height();
  canvas.Rect(0, h * 0.2, w, h * 0.08).Fill(colour);
  if (striped) canvas.Rect(0, h * 0.23, w, h * 0.02).Fill(colour.Darker(0.6));
  canvas.Rect(0, h * 0.2, w, h * 0.012).Fill(colour.Darker(0.3));
}

void DrawGoggles(Canvas& canvas) {
  const double w = canvas.width(), h = canvas.height(), mid = w / 2;
  canvas.Rect(0, h * 0.43, w, h * 0.03).Fill(Rgb(0x18181C));
  for (const double eye : {mid - w * 0.042, mid + w * 0.042})
    canvas.Ellipse(eye, h * 0.45, w * 0.03, h * 0.05)
        .FillOutlined(Rgb(0x6A7A88).Alpha(0.6), Rgb(0x18181C), w / 160);
}

Canvas Face(int width, int height, const FaceLooks& looks) {
  Canvas canvas(width, height);
  DrawSkin(canvas, looks.skin);
  DrawHair(canvas, looks.cut, looks.hair, looks.skin);
  DrawWhiskers(canvas, looks.whiskers, looks.hair);
  DrawFeatures(canvas, looks.skin, looks.hair, {});
  if (looks.band) DrawBand(canvas, looks.bandcolour);
  if (looks.goggles) DrawGoggles(canvas);
  return canvas;
}

FaceLooks LooksOf(const SEPLAYER& player, const Team& team) {
  const Looks& looks = ReadLooks();
  FaceLooks face;
  face.skin = looks.skin[std::min<int>(player.COLOR, kSkins - 1)];
  const HairStyle& style =
      kHairStyles[std::min<size_t>(player.HAIRSTYLE, std::size(kHairStyles) - 1)];
  face.cut = style.cut;
  face.hair = looks.dyes[static_cast<int>(style.dye)];
  face.whiskers = kFacialHair[std::min<size_t>(player.FACIALHAIR, std::size(kFacialHair) - 1)];
  face.goggles = player.EYEWEAR == kGoggles;
  face.band = player.HEADWEAR != kNoHeadwear;
  switch (player.HEADWEAR) {
    case kWhiteBand: face.bandcolour = looks.white; break;
    case kBlackBand: face.bandcolour = looks.sole; break;
    case kTeamBand: face.bandcolour = team.primary; break;
    default: face.bandcolour = team.secondary;
  }
  return face;
}

void AddFace(ShapeFile& file, const FaceLooks& looks) {
  file.Add("face", Face(320, 192, looks), Format::kIndexedBlended);
  file.Add("fac3", Face(160, 96, looks), Format::kIndexedBlended);
  file.Add("fac2", Face(256, 224, looks), Format::kIndexedBlended);
}

// The referee's striped shirt and dark trousers.
Bytes RefereeFace(const SEPLAYER& referee, const Team& team) {
  const Looks& looks = ReadLooks();
  ShapeFile file;
  AddFace(file, LooksOf(referee, team));
  for (int level = 0; level < 2; ++level) {
    const int k = 2 - level;
    const PLRTEXLAYOUT& layout = PLRTEX_Layout(false);
    const int w = 192 * k, h = 96 * k;
    Canvas shirt(w, h);
    shirt
        .Polygon({{0, 0},
                  {w / 2.0 - 10 * k, 0},
                  {w / 2.0, 12.0 * k},
                  {w / 2.0 + 10 * k, 0},
                  {double(w), 0},
                  {double(w), double(h)},
                  {0, double(h)}})
        .Fill(looks.stripe);
    for (int stripe = 0; stripe < 24; stripe += 2)
      shirt.Rect(stripe * w / 24.0, 2.0 * k, w / 24.0, h).Fill(looks.trousers);
    shirt.Rect(0, 0, w, 2.0 * k).Fill(looks.trousers);
    file.Add(layout[plrtex::kJersey][size_t(level)].name, shirt, Format::kIndexedBlended);
    file.Add(layout[plrtex::kShorts][size_t(level)].name, Flat(160 * k, 64 * k, looks.trousers),
             Format::kIndexedBlended);
    file.Add(layout[plrtex::kShoes][size_t(level)].name, Flat(48 * k, 32 * k, looks.sole),
             Format::kIndexedBlended);
  }
  return file.Finish();
}

// The name of a face file as the game asks for it: the face name with '0' first and ".fsh".
std::string FaceFileName(const SEPLAYER& player) {
  std::string name = player.PLAYERPKG;
  name = name.substr(0, name.find('.'));
  if (!name.empty()) name[0] = '0';
  return name + ".fsh";
}

}  // namespace

namespace {

// An indicator: a ring round the player's feet, dashed for the controllers of the second four,
// with four arrowheads pointing in while he holds the ball.
Canvas Indicator(bool dashed, bool ball) {
  constexpr int kSide = 64;
  constexpr double kMiddle = kSide / 2.0;
  Canvas canvas(kSide, kSide);
  if (dashed) {
    for (int dash = 0; dash < 12; ++dash)
      canvas.Arc(kMiddle, kMiddle, 26, dash / 12.0, dash / 12.0 + 1 / 20.0).Stroke(kWhite, 5);
  } else {
    canvas.Circle(kMiddle, kMiddle, 26).Stroke(kWhite, 5);
  }
  if (ball)
    for (int side = 0; side < 4; ++side) {
      canvas.Save().Translate(kMiddle, kMiddle).Rotate(side / 4.0);
      canvas.Polygon({{31, -6}, {31, 6}, {20, 0}}).Fill(kWhite);
      canvas.Restore();
    }
  return canvas;
}

}  // namespace

// An arrow of the screen's edge, 16 pixels square, white with a dark rim: pointing down, down and
// to the left, or left. Its hot spot is its point.
Canvas EdgeArrow(int kind) {
  constexpr int kSide = 16;
  Canvas canvas(kSide, kSide);
  static const std::vector<Point> kShapes[3] = {
      {{3, 2}, {13, 2}, {13, 8}, {15, 8}, {8, 15}, {1, 8}, {3, 8}},    // down
      {{6, 1}, {14, 9}, {10, 11}, {12, 13}, {1, 15}, {3, 4}, {5, 6}},  // down and to the left
      {{14, 3}, {14, 13}, {8, 13}, {8, 15}, {1, 8}, {8, 1}, {8, 3}},   // left
  };
  canvas.Polygon(kShapes[kind]).FillOutlined(kWhite, Colour{0.09, 0.09, 0.12}, 1.5);
  return canvas;
}

// The replay's target on the floor: a soft white ring round a lighter middle.
Canvas TargetDisc() {
  constexpr int kSide = 64;
  constexpr double kMiddle = kSide / 2.0;
  Canvas canvas(kSide, kSide);
  canvas.Circle(kMiddle, kMiddle, 18).Fill(kWhite.Alpha(0.35));
  canvas.Circle(kMiddle, kMiddle, 26).Stroke(kWhite, 6);
  return canvas;
}

void AddPlayerMarkShapes(ShapeFile& common) {
  common.Add("adn2", EdgeArrow(0), Format::kIndexedBlended, {8, 15});
  common.Add("adl2", EdgeArrow(1), Format::kIndexedBlended, {1, 15});
  common.Add("alt2", EdgeArrow(2), Format::kIndexedBlended, {1, 8});
  common.Add("brce", TargetDisc(), Format::kIndexedBlended);
  // By shape number: the second four controllers' without and with the ball, then the first
  // four's and the computer's.
  common.Add("ind1", Indicator(true, false), Format::kIndexedBlended);
  common.Add("ind2", Indicator(true, true), Format::kIndexedBlended);
  common.Add("ind3", Indicator(false, false), Format::kIndexedBlended);
  common.Add("ind4", Indicator(false, true), Format::kIndexedBlended);
}

namespace {

// Faint and dark: the driver adds it to the floor, which it lightens a little in the floor's own
// colours, the skin showing through a touch, most at the feet and nothing from the chest up.
Bytes FloorImage() {
  using namespace floorimage;
  constexpr Colour kWood = {0.80, 0.56, 0.32};
  constexpr double kStrength = 0.2, kSkinShare = 0.35, kFadeHeight = 190;
  const Looks& looks = ReadLooks();
  Canvas canvas(kSide, kSide);
  constexpr int kWidth = kSide / kColumns;
  for (int column = 0; column < kColumns; ++column) {
    const int skin = std::clamp(column - kFirstSkin, 0, kSkins - 1);
    const Colour tint = column == kClothes ? kWood : kWood.Mix(looks.skin[skin], kSkinShare);
    for (int row = 0; row < kSide; ++row) {
      const double height = kCrown * row / (kSide - 1);
      const double fade = kStrength * std::max(0.0, 1 - height / kFadeHeight);
      const Colour colour = {tint.red * fade, tint.green * fade, tint.blue * fade};
      canvas.Rect(column * kWidth, row, kWidth, 1).Fill(colour);
    }
  }
  ShapeFile file;
  file.Add("refl", canvas, Format::kTrueColour);
  return file.Finish();
}

}  // namespace

std::vector<ArchiveEntry> PlayerLookFiles() {
  return {
      {"pltemp.fsh", Pack(Template(1, false))},  {"pltemp2.fsh", Pack(Template(1, true))},
      {"pltemp3.fsh", Pack(Template(0, false))}, {"pltemp4.fsh", Pack(Template(0, true))},
      {"plbuild.fsh", Pack(BuildShapes())},      {"armslegs.fsh", Pack(ArmsAndLegs())},
      {"mout.fsh", Pack(MouthShapes())},         {"largjers.fsh", Pack(NameFont(24))},
      {"smaljers.fsh", Pack(NameFont(18))},      {"largjers2.fsh", Pack(NameFont(12))},
      {"smaljers2.fsh", Pack(NameFont(9))},      {"reflect.fsh", Pack(FloorImage())},
  };
}

std::vector<ArchiveEntry> UniformFiles() {
  std::vector<ArchiveEntry> files;
  const auto add = [&](const std::string& code, Cloth home, Cloth away, bool historic) {
    home.historic = away.historic = historic;
    files.push_back({code + "hom.fsh", Pack(Uniform(home))});
    files.push_back({code + "awy.fsh", Pack(Uniform(away))});
  };
  for (const Team& team : ReadTeams())
    add(team.FileCode(), HomeCloth(team.primary, team.secondary),
        AwayCloth(team.primary, team.secondary), team.row.TEAMCODE == kHistoricalTeam);
  // The generic pair in mask colours: the home side's first colour is its primary, the away
  // side's its secondary, so that the away body takes the primary.
  add("xx", HomeCloth(kFirst, kSecond), AwayCloth(kSecond, kFirst), false);
  // The playground's own, "p1hom.fsh" to "p6hom.fsh": five street kits that one-on-one draws by
  // lot, and the sixth of the street player.
  static constexpr std::pair<Colour, Colour> kStreetKits[] = {
      {{0.80, 0.16, 0.12}, {0.98, 0.82, 0.20}}, {{0.10, 0.36, 0.70}, {0.95, 0.95, 0.95}},
      {{0.12, 0.52, 0.30}, {0.96, 0.90, 0.70}}, {{0.45, 0.18, 0.55}, {0.98, 0.70, 0.15}},
      {{0.92, 0.50, 0.10}, {0.12, 0.12, 0.14}}, {{0.10, 0.10, 0.12}, {0.90, 0.72, 0.22}}};
  int number = 1;
  for (const auto& [first, second] : kStreetKits)
    files.push_back(
        {"p" + std::to_string(number++) + "hom.fsh", Pack(Uniform(AwayCloth(first, second)))});
  return files;
}

// A created player's face is put together by the game from four part files named by his face
// code, 'A' plus his HEADWEAR, FACIALHAIR, HAIRSTYLE and FACE: the bald base "ZZZ<FACE>" under his
// hair "ZZ<H>Z", his whiskers "Z<W>ZZ" and his headband "<B>ZZZ", where each of H, W and B is the
// letter before his code's (so that 0, none, names no file) and H is at most 'Y'. Each file holds
// the face at the three sizes that the atlases take; a part is cut to what it covers, and its hot
// spot is where it lies on the base of the same size.
constexpr int kCreatedFaces = 24;  // FACE: four faces for each of the six skins
constexpr char kLastPartLetter = 'Y';

struct FaceSize {
  const char* name;
  int width, height;
};
constexpr FaceSize kFaceSizes[] = {{"face", 320, 192}, {"fac3", 160, 96}, {"fac2", 256, 224}};

template <typename Draw>
void AddPart(ShapeFile& file, const FaceSize& size, Draw draw) {
  Canvas whole(size.width, size.height);
  draw(whole);
  int left = size.width, top = size.height, right = -1, bottom = -1;
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x)
      if (whole.pixels()[size_t(y) * size_t(size.width) + size_t(x)] >> 24) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) left = top = right = bottom = 0;
  Canvas part(right - left + 1, bottom - top + 1);
  part.Draw(whole, -left, -top);
  file.Add(size.name, part, Format::kIndexedBlended, {double(left), double(top)});
}

template <typename Draw>
ArchiveEntry PartFile(std::string name, Draw draw) {
  ShapeFile file;
  for (const FaceSize& size : kFaceSizes) AddPart(file, size, draw);
  return {name + ".fsh", Pack(file.Finish())};
}

// The whiskers of FACIALHAIR 12-25: the cuts of the first eleven again in other colours.
struct DyedWhiskers {
  int whiskers;
  Dye dye;
};
constexpr DyedWhiskers kDyedWhiskers[] = {{kMoustache, Dye::kBlond},
                                          {kMoustache | kChin, Dye::kBlond},
                                          {kMoustache | kJaw, Dye::kBlond},
                                          {kSideburns, Dye::kBlond},
                                          {kMoustache, Dye::kRed},
                                          {kMoustache | kChin, Dye::kRed},
                                          {kMoustache | kJaw, Dye::kRed},
                                          {kSideburns, Dye::kRed},
                                          {kMoustache, Dye::kGrey},
                                          {kMoustache | kChin, Dye::kGrey},
                                          {kMoustache | kJaw, Dye::kGrey},
                                          {kSideburns, Dye::kGrey},
                                          {kChin, Dye::kBlond},
                                          {kChin, Dye::kGrey}};

DyedWhiskers WhiskersOf(int facialhair) {
  const int plain = static_cast<int>(std::size(kFacialHair));
  if (facialhair < plain) return {kFacialHair[facialhair], Dye::kBlack};
  return kDyedWhiskers[std::min<size_t>(size_t(facialhair - plain), std::size(kDyedWhiskers) - 1)];
}

// The headbands of HEADWEAR 1-7: white, black, the team's colour and its second, red, blue and
// striped. A part file knows no team, so the team's two are the theme's royal and amber.
struct Headband {
  Colour colour;
  bool striped;
};
std::vector<Headband> Headbands() {
  const Looks& looks = ReadLooks();
  return {{looks.white, false},     {looks.sole, false},    {Themed("royal"), false},
          {Themed("amber"), false}, {Themed("red"), false}, {Themed("blue"), false},
          {looks.white, true}};
}

std::vector<ArchiveEntry> CreatedFaceParts() {
  const Looks& looks = ReadLooks();
  std::vector<ArchiveEntry> files;
  for (int face = 0; face < kCreatedFaces; ++face) {
    const Colour skin = looks.skin[face / kFaceVariants];
    files.push_back(PartFile(std::string("ZZZ") + char('A' + face), [&](Canvas& canvas) {
      DrawSkin(canvas, skin);
      DrawFeatures(canvas, skin, looks.hair, FeaturesOf(face % kFaceVariants));
    }));
  }
  for (char letter = 'A'; letter <= kLastPartLetter; ++letter) {
    const int value = letter - 'A' + 1;
    const HairStyle& style =
        kHairStyles[std::min<size_t>(size_t(value), std::size(kHairStyles) - 1)];
    files.push_back(PartFile(std::string("ZZ") + letter + "Z", [&](Canvas& canvas) {
      DrawHair(canvas, style.cut, looks.dyes[static_cast<int>(style.dye)], looks.skin[2]);
    }));
    const DyedWhiskers whiskers = WhiskersOf(value);
    files.push_back(PartFile(std::string("Z") + letter + "ZZ", [&](Canvas& canvas) {
      DrawWhiskers(canvas, whiskers.whiskers, looks.dyes[static_cast<int>(whiskers.dye)]);
    }));
  }
  const std::vector<Headband> bands = Headbands();
  for (size_t band = 0; band < bands.size(); ++band)
    files.push_back(PartFile(std::string(1, char('A' + band)) + "ZZZ", [&](Canvas& canvas) {
      DrawBand(canvas, bands[band].colour, bands[band].striped);
    }));
  return files;
}

std::vector<ArchiveEntry> FaceFiles() {
  const Looks& looks = ReadLooks();
  std::vector<ArchiveEntry> files;
  ShapeFile face;
  AddFace(face, {.skin = looks.skin[2], .hair = looks.hair});
  files.push_back({"0defface.fsh", Pack(face.Finish())});
  for (ArchiveEntry& part : CreatedFaceParts()) files.push_back(std::move(part));
  const std::vector<Team> teams = ReadTeams();
  for (const Player& player : ReadPlayers(teams)) {
    const Team& team = teams[player.row.TEAM];
    if (team.row.TEAMCODE == kOfficialsTeam) {
      files.push_back({FaceFileName(player.row), Pack(RefereeFace(player.row, team))});
      continue;
    }
    // A league player's face in the size of the smaller atlas level; the larger levels stretch it.
    ShapeFile own;
    own.Add("fac3", Face(160, 96, LooksOf(player.row, team)), Format::kIndexedBlended);
    files.push_back({FaceFileName(player.row), Pack(own.Finish())});
  }
  return files;
}

}  // namespace mkdata
