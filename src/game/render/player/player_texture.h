// The players' own textures: each player's body is painted into one or two atlas images from a
// template, his team's uniform, the build files (skin-coloured arms, legs and collars), his face
// file and portrait, and the lettering of his number and name; the smaller levels are filtered
// down, and the upload turns the atlas into the draw slot's textures. Game thread.
//
// The atlas is a shape file: its levels are the 16-bit shapes "mip0" to "mip3" (512, 256, 128 and
// 64 square; it may start at "mip1"), with the face and mouth on "m2p0" to "m2p3" in layout B, and
// "port", the portrait that the overlay shows. Only the top level is painted; the others are
// filtered from it.
//
// A uniform file holds for each atlas level the jersey, shorts and shoes, the front and back
// number digits (the entry name and the digit character), "!FNT" (its first pixel the colour of
// the lettering) and, attached to its "jers" shape, the points list: a data record whose data is
// "PNTS", a u16 count and that many (i16 x, i16 y) in pixels of atlas level 1: the front number,
// the back number and name, and the logo.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct DTEX_Texture;
struct SEPLAYER;
struct SHAPE;
struct SHAPEFILE;

namespace plrtex {

constexpr int kItems = 19;
enum Item : int {
  kShoes,
  kJersey,
  kShorts,
  kFrontDigits,
  kBackDigits,
  kFace,
  kMouth,
  kLeftArm,
  kRightArm,
  kElbowPads,
  kWristBands,
  kLeftLeg,
  kRightLeg,
  kKneePads,
  kSocks,
  kCollarSkin,
  kJerseyShading,
  kShortsShading,
  kLogo,
};
constexpr int kPlaced = -1;  // x and y of an item placed relative to its parent
constexpr int kLevels = 4;   // atlas levels, 512 to 64 square
constexpr int kStages = 9;   // of the front end's rebuild

}  // namespace plrtex

struct PLRTEXENTRY {
  char name[5];
  int x, y, width, height;
};
// Each item's entry for atlas level 0 and level 1.
using PLRTEXLAYOUT = std::array<std::array<PLRTEXENTRY, 2>, plrtex::kItems>;
// A: one atlas (texture detail 0, 1 and 3); B: the face and mouth on a second atlas (2 and 4).
inline constexpr PLRTEXLAYOUT kPlrTexLayoutA = {{
    {{{"shod", 416, 448, 96, 64}, {"shoe", 208, 224, 48, 32}}},
    {{{"ljer", 0, 0, 384, 192}, {"jers", 0, 0, 192, 96}}},
    {{{"lsho", 0, 384, 320, 128}, {"shor", 0, 192, 160, 64}}},
    {{{"fls", plrtex::kPlaced, plrtex::kPlaced, 0, 0},
      {"fts", plrtex::kPlaced, plrtex::kPlaced, 0, 0}}},
    {{{"fll", plrtex::kPlaced, plrtex::kPlaced, 0, 0},
      {"ftl", plrtex::kPlaced, plrtex::kPlaced, 0, 0}}},
    {{{"face", 0, 192, 320, 192}, {"fac3", 0, 96, 160, 96}}},
    {{{"mout", 320, 448, 96, 64}, {"mout", 160, 224, 48, 32}}},
    {{{"arm", 320, 192, 96, 256}, {"arm", 160, 96, 48, 128}}},
    {{{"arm", 416, 192, 96, 256}, {"arm", 208, 96, 48, 128}}},
    {{{"elb", plrtex::kPlaced, plrtex::kPlaced, 0, 0},
      {"elb", plrtex::kPlaced, plrtex::kPlaced, 0, 0}}},
    {{{"wri", plrtex::kPlaced, plrtex::kPlaced, 0, 0},
      {"wri", plrtex::kPlaced, plrtex::kPlaced, 0, 0}}},
    {{{"leg", 384, 0, 128, 96}, {"leg", 192, 0, 64, 48}}},
    {{{"leg", 384, 96, 128, 96}, {"leg", 192, 48, 64, 48}}},
    {{{"kne", plrtex::kPlaced, plrtex::kPlaced, 0, 0},
      {"kne", plrtex::kPlaced, plrtex::kPlaced, 0, 0}}},
    {{{"soc", plrtex::kPlaced, plrtex::kPlaced, 0, 0},
      {"soc", plrtex::kPlaced, plrtex::kPlaced, 0, 0}}},
    {{{"JER", plrtex::kPlaced, plrtex::kPlaced, 0, 0},
      {"JER", plrtex::kPlaced, plrtex::kPlaced, 0, 0}}},
    {{{"lshj", plrtex::kPlaced, plrtex::kPlaced, 0, 0},
      {"shaj", plrtex::kPlaced, plrtex::kPlaced, 0, 0}}},
    {{{"lshs", plrtex::kPlaced, plrtex::kPlaced, 0, 0},
      {"shas", plrtex::kPlaced, plrtex::kPlaced, 0, 0}}},
    {{{"log2", plrtex::kPlaced, plrtex::kPlaced, 87, 61},
      {"logo", plrtex::kPlaced, plrtex::kPlaced, 44, 31}}},
}};

constexpr PLRTEXLAYOUT PLRTEX_MakeLayoutB() {
  PLRTEXLAYOUT layout = kPlrTexLayoutA;
  layout[plrtex::kShoes] = {{{"shod", 384, 448, 128, 64}, {"shoe", 192, 224, 64, 32}}};
  layout[plrtex::kJersey] = {{{"ljer", 0, 320, 384, 192}, {"jers", 0, 160, 192, 96}}};
  layout[plrtex::kShorts] = {{{"lsho", 0, 192, 384, 128}, {"shor", 0, 96, 192, 64}}};
  layout[plrtex::kFace] = {{{"fac2", 0, 0, 512, 448}, {"fac2", 0, 0, 256, 224}}};
  layout[plrtex::kMouth] = {{{"moul", 0, 448, 512, 64}, {"moul", 0, 224, 256, 32}}};
  layout[plrtex::kLeftArm] = {{{"ard", 0, 0, 192, 192}, {"ard", 0, 0, 96, 96}}};
  layout[plrtex::kRightArm] = {{{"ard", 192, 0, 192, 192}, {"ard", 96, 0, 96, 96}}};
  layout[plrtex::kElbowPads] = {{{"eld", plrtex::kPlaced, plrtex::kPlaced, 0, 0},
                                 {"eld", plrtex::kPlaced, plrtex::kPlaced, 0, 0}}};
  layout[plrtex::kWristBands] = {{{"wrd", plrtex::kPlaced, plrtex::kPlaced, 0, 0},
                                  {"wrd", plrtex::kPlaced, plrtex::kPlaced, 0, 0}}};
  layout[plrtex::kLeftLeg] = {{{"led", 384, 0, 128, 224}, {"led", 192, 0, 64, 112}}};
  layout[plrtex::kRightLeg] = {{{"led", 384, 224, 128, 224}, {"led", 192, 112, 64, 112}}};
  layout[plrtex::kKneePads] = {{{"knd", plrtex::kPlaced, plrtex::kPlaced, 0, 0},
                                {"knd", plrtex::kPlaced, plrtex::kPlaced, 0, 0}}};
  layout[plrtex::kSocks] = {{{"sod", plrtex::kPlaced, plrtex::kPlaced, 0, 0},
                             {"sod", plrtex::kPlaced, plrtex::kPlaced, 0, 0}}};
  return layout;
}
inline constexpr PLRTEXLAYOUT kPlrTexLayoutB = PLRTEX_MakeLayoutB();
constexpr const PLRTEXLAYOUT& PLRTEX_Layout(bool second) {
  return second ? kPlrTexLayoutB : kPlrTexLayoutA;
}

// A picture being painted: premultiplied 0xAARRGGBB, rows from the top.
struct PLRTEXIMAGE {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t* at(int x, int y) {
    return &pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
  }
};

struct PLRTEXCONTEXT {
  const SEPLAYER* player = nullptr;
  SHAPEFILE* atlas = nullptr;  // the player's copy of the template; null paints into `window`
  const SHAPEFILE* uniform = nullptr;
  const SHAPEFILE* build = nullptr;     // "plbuild.fsh": collars and shading
  const SHAPEFILE* armslegs = nullptr;  // "armslegs.fsh": arms, legs and their accessories
  const SHAPEFILE* face = nullptr;
  const SHAPEFILE* portrait = nullptr;
  const SHAPEFILE* mouth = nullptr;
  const SHAPEFILE* logo = nullptr;
  char team[4] = {};  // 'H' for home or another letter for away, then the two-letter team code
  char cachedteam[4] = {};
  // The large and small name fonts of atlas level 0, then of level 1.
  const SHAPEFILE* fonts[4] = {};
  // The two colours of a generic uniform, 0xFFRRGGBB, for a team without one of its own.
  uint32_t colours[2] = {};
  bool second = false;
  const PLRTEXLAYOUT* layout = nullptr;
  PLRTEXIMAGE window;  // the front end's picture when there is no atlas
  // While building: the painted levels of the two atlases, and which entry they take (0 or 1).
  PLRTEXIMAGE top[2];
  int level = 0;
  int stage = 0;
};

// Builds the atlas of one player: every item and the mip chains.
void PLRTEX_Build(PLRTEXCONTEXT* context);
// The same work in nine stages for the front end's player viewer, one stage a call unless
// `allatonce`; a restart of 0 or below starts over. The next stage, or -1 when done.
int PLRTEX_RebuildAll(PLRTEXCONTEXT* context, int restart, bool allatonce, int viewer);

// The textures of a draw slot for an atlas: one or two mip-chained ones (the third handle 0), or
// three single levels by distance class.
void PLRTEX_CreateTextures(const SHAPEFILE* atlas, DTEX_Texture* set[3]);
void PLRTEX_Upload(const SHAPEFILE* atlas, DTEX_Texture* const set[3]);
void PLRTEX_FreeTextures(DTEX_Texture* set[3]);

// The item painters. Each paints into the top level of the atlas, or into the window.
void PLRTEX_DrawShoes(PLRTEXCONTEXT* context);
void PLRTEX_DrawArm(PLRTEXCONTEXT* context, int side);  // 0 left, 1 right
void PLRTEX_DrawLeg(PLRTEXCONTEXT* context, int side);
void PLRTEX_DrawArmsAndLegs(PLRTEXCONTEXT* context);
void PLRTEX_DrawFace(PLRTEXCONTEXT* context);
void PLRTEX_DrawMouth(PLRTEXCONTEXT* context);
void PLRTEX_DrawJersey(PLRTEXCONTEXT* context);
void PLRTEX_DrawShorts(PLRTEXCONTEXT* context);
void PLRTEX_SetPortrait(PLRTEXCONTEXT* context);

// The points list of a uniform's "jers" shape, in pixels of atlas level 1.
struct PLRTEXPOINT {
  int x, y;
};
std::vector<PLRTEXPOINT> PLRTEX_Points(const SHAPE* jersey);

// The jersey number as it is printed: "00" for -1 (and any other negative number).
void PLRTEX_NumberText(int number, char out[4]);
// The lettering of a name: upper case, accented Latin-1 letters as their base letter, digits left
// out.
std::vector<uint8_t> PLRTEX_Lettering(const char* name);

// A generic uniform in a team's colours: every palette entry whose blue is 0, or below 5 while
// green or red is above 5, becomes first x red/255 + second x green/255 (0xFFRRGGBB colours).
void SHAPE_Recolour(SHAPEFILE* file, uint32_t first, uint32_t second);
// A team's colours from its 16-bit fields, as 0xFFRRGGBB.
uint32_t PLRTEX_TeamColour(int red, int green, int blue);

// The shape of an entry name of up to four characters (shorter ones padded with blanks); null for
// none.
SHAPE* PLRTEX_Find(const SHAPEFILE* file, const char* name);
