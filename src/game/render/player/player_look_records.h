// The look records: what a figure seen close shows of his own. Record i serves object i: its head
// texture "rhd<i>", his head with its texture coordinates moved onto that texture, and his team's
// four card colours, which the portraits read. The head texture is W x W (W = 128 below texture
// detail 2, else 256): his face over the top three quarters; along the bottom his collar strip
// (the skin, the jersey over it), an arm patch and the mouth, turned to stand upright. Records that
// show one face share their pixels by copy, and so do the jerseys of one team and side. Game
// thread; in the front end under FELOCK.
#pragma once

#include <cstdint>
#include <memory>

struct DTEX_Texture;
struct HEADMODEL;
struct SEPLAYER;
struct SETEAM;
struct SHAPE;

namespace plrlook {

constexpr int kLooks = 8;
constexpr int kFaceNameLength = 8;  // of the cached face name
constexpr int kStripWidth = 224;    // the jersey and collar shapes
constexpr int kStripHeight = 64;
constexpr int kArmSide = 64;
constexpr int kUnknown = -1;      // a cached id that no player gave yet
constexpr char kRebuild[] = "_";  // a cached face name that no face has: the next show rebuilds

}  // namespace plrlook

struct PLAYERLOOK {
  DTEX_Texture* headtexture = nullptr;  // null for a record that has none
  std::unique_ptr<HEADMODEL> head;      // his level-4 head, moved onto the head texture
  SHAPE* jersey = nullptr;              // 224 x 64, 32-bit, with the neck's opening clear
  SHAPE* collar = nullptr;              // 224 x 64, 16-bit: the skin under the jersey
  SHAPE* arm = nullptr;                 // 64 x 64, 16-bit
  int team = plrlook::kUnknown;
  int away = plrlook::kUnknown;
  int skin = plrlook::kUnknown;
  // The team's card: the panel's top and bottom, the outer frame and the inner rim, 0xAARRGGBB.
  uint32_t top = 0, bottom = 0, border = 0, rim = 0;
  char face[plrlook::kFaceNameLength + 1] = {};
  // For a face of his own, the PLAYERID whose picture it is: two created players of one face name
  // share it only when it is his.
  int owner = plrlook::kUnknown;
};

// Record 0-7; null for another index.
PLAYERLOOK* PLRLOOK_Get(int index);

// The renderer's start: loads the build shapes and the mouths, makes the records' head textures
// (in a match only records 0 and 1 have one, all eight in the three-point shoot-out), each with the
// mouth in its cell, and binds the draw slots to their actors. A match frees the mouths again.
void PLRLOOK_Init(bool frontend);
// After a change of texture detail, in the front end: each head texture again at the new size with
// only its mouth, and every record rebuilt at the next show.
void PLRLOOK_ResizeHeads();
// Frees what the records and the build shapes hold.
void PLRLOOK_FreeAll();
// Empties the records: each forgets its player, head and uniform; the head textures stay.
void PLRLOOK_Empty();

// Makes record `index` show the player: his head, his face and his uniform (home, or away when
// `away` is set). The team row is the one his TEAM names, or `team` when the caller has it. A
// record that shows his face already only refreshes the uniform.
void PLRLOOK_SetPlayer(const SEPLAYER& player, int away, int index, const SETEAM* team = nullptr);
// Paints the collar strip, the jersey and the arm patch of the head texture, and takes the team's
// card colours; `keep` keeps the jersey already made when the team and side are the same.
void PLRLOOK_SetUniform(PLAYERLOOK* look, const SEPLAYER& player, int away, bool keep,
                        const SETEAM* team = nullptr);

// The side of a head texture at a texture detail level: 128 or 256.
int PLRLOOK_HeadSide(int texturelevel);

// Draws a 16-bit shape into the current window of its own depth with its rows as columns, (x, y)
// the top left of the result: the mouth's cell stands a quarter turn from the atlas's.
void SHAPE_DrawTurned(const SHAPE* shape, int x, int y);
