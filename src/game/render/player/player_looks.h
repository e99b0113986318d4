// What a draw slot wears of his own: the atlas that the start of a match wrote for him to the
// scratch folder, uploaded into the slot's textures, and his heads of levels 2-4, their texture
// coordinates moved to the atlas they are drawn with. Game thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "game/render/startup/load_fault.h"

struct HEADMODEL;
struct PLRTEXENTRY;
struct SHAPE;
struct SEPLAYER;
struct SETEAM;
struct SHAPEFILE;

namespace plrlook {

// How a head's texture coordinates are moved: as they stand (0), onto a head texture of its own
// (1), onto the second atlas (2).
enum HeadKind : int { kBodyAtlas = 0, kHeadTexture = 1, kSecondAtlas = 2 };

}  // namespace plrlook

// Moves the texture coordinates of a head's three runs for the texture it is drawn with; kinds 0
// and 1 then, in a match at texture detail 1 or 3, take the face's repair.
void PLRMODEL_RelocateHeadModel(HEADMODEL* head, int kind);

// Reloads the atlases and heads of the draw slots whose player or side changed, and uploads them.
void PLRMODEL_RebuildTextures();
// Forgets what the slots were shown with, and frees their atlases and heads.
void PLRMODEL_FreeSlotLooks();
// Forgets only whom the slots were dressed for: the next rebuild dresses each again.
void PLRMODEL_ForgetSlotNames();
// The atlas that a slot's textures were last uploaded from; null for none.
const SHAPEFILE* PLRMODEL_SlotAtlas(int slot);

// Paints each player's atlas, home side, away side, then the referee, from the match's template,
// uniforms, build files and his face and portrait files, and writes it to the scratch folder under
// his texture name with the side digit first (0 home, 1 away, 5 the referee).
void RENDINIT_WritePlayerTextures(const char* home, const char* away);

// What came of a front-end figure's files: for each, kNone when he got it (his own or the stand-in
// that the game has for it), else why he got none. A created player's face is composed, and always
// comes.
struct FIGURELOADS {
  LoadFault face = LoadFault::kNone;
  LoadFault head = LoadFault::kNone;
  LoadFault team = LoadFault::kNone;  // the uniform
};

// The front end's figures. Paints the slot's atlas for the player in his team's away uniform (the
// generic one in its colours when the team has none) and uploads it into the slot's textures, under
// FELOCK; false when nothing could be painted. `loads`, when given, tells of the face and uniform.
bool PLRMODEL_PaintFigure(int slot, const SEPLAYER& player, const SETEAM& team,
                          FIGURELOADS* loads = nullptr);
// Frees the slot's head and, under FELOCK, loads the player's for the front end's finest body (a
// created player's shaped by his looks), its coordinates moved to the layout of the figures'
// atlases; false when none could be read.
bool PLRMODEL_LoadFigureHead(int slot, const SEPLAYER& player, LoadFault* fault = nullptr);
// Both, the head only once the atlas is painted; false when nothing could be painted.
bool PLRMODEL_DressFigure(int slot, const SEPLAYER& player, const SETEAM& team,
                          FIGURELOADS* loads = nullptr);
// The face file of a league player: his '0' face (the finer one at texture detail 2 and above,
// falling back to the usual one) from the update folder, the player archive or the defaults; of a
// created player, whose face is composed, the default face that stands in when no parts are there.
// A heap block, the caller's to free; null when none could be loaded.
uint8_t* PLRMODEL_LoadFaceFile(const SEPLAYER& player);
// His head of level 4 for the finest body: his own, else the default one, which his looks then
// shape, as they shape every created player's. Its coordinates are those of the body's atlas; null
// when no body or head could be read.
std::unique_ptr<HEADMODEL> PLRMODEL_LoadFinestHead(const SEPLAYER& player,
                                                   LoadFault* fault = nullptr);
// Draws the mouth file's "mout" into the second mouth rectangle of the slot's atlas and uploads
// the atlas again, under FELOCK; false when the slot wears no atlas.
bool PLRMODEL_PaintFigureMouth(int slot);
// Two slots trade what they wear: atlases, textures and heads.
void PLRMODEL_SwapFigures(int a, int b);
// Frees what the figures wear and the files they were painted from.
void PLRMODEL_FreeFigures();

// The portrait that the atlas of draw slot 0-9 carries ("port"), for the overlay's player panels;
// null when the slot has none.
const SHAPE* PLRMODEL_SlotPortrait(int slot);

// A created player's face: the base (the given shape, or without one the entry's shape of his
// fourth part file) stretched to the layout entry's size, with the entry's shapes of part files 2,
// 1 and 0 over it, each placed by its hot spot in the base's own size. A 16-bit shape of the
// entry's size, the caller's to free; null without a base. The part files are read under FELOCK.
SHAPE* PLRFACE_Compose(const char* code, const PLRTEXENTRY& entry, const SHAPE* base);
// The face that his looks compose for the entry: a custom face from "<face name>0<PLAYERID>" over
// the face file's shape of the entry (none for a created player), a created player's from his face
// name. Null for anyone else, or when the parts make no face; the caller frees it.
SHAPE* PLRFACE_ForPlayer(const SEPLAYER& player, const PLRTEXENTRY& entry,
                         const SHAPEFILE* facefile);
// The four part files of a face code: position k of file k is the code's character upper-cased
// (less one for the first three, and at most 'Y' for the third), the others 'Z'. The fourth is
// left empty with a base.
std::array<std::string, 4> PLRFACE_PartNames(const char* code, bool base);

// Sets bit 15 of every pixel of a 16-bit shape, as a hardware driver's texture needs.
void SHAPE_SetOpaqueBit(SHAPE* shape);
// Replace everything from the first dot with ".fsh" or ".bin"; false, with the name unchanged,
// when the buffer of `size` bytes cannot hold the result.
bool PATH_SetExtFsh(char* path, size_t size);
bool PATH_SetExtBin(char* path, size_t size);
