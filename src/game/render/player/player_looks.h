// What a draw slot wears of his own: the atlas that the start of a match wrote for him to the
// scratch folder, uploaded into the slot's textures, and his heads of levels 2-4, their texture
// coordinates moved to the atlas they are drawn with. Game thread.
#pragma once

#include <cstdint>

struct HEADMODEL;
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
void PLRMODEL_RemapHead(HEADMODEL* head, int kind);

// Reloads the atlases and heads of the draw slots whose player or side changed, and uploads them.
void PLRMODEL_RebuildTextures();
// Forgets what the slots were shown with, and frees their atlases and heads.
void PLRMODEL_FreeSlotLooks();
// The atlas that a slot's textures were last uploaded from; null for none.
const SHAPEFILE* PLRMODEL_SlotAtlas(int slot);

// Paints each player's atlas, home side, away side, then the referee, from the match's template,
// uniforms, build files and his face and portrait files, and writes it to the scratch folder under
// his texture name with the side digit first (0 home, 1 away, 5 the referee).
void RENDINIT_WritePlayerTextures(const char* home, const char* away);

// The front end's figures. Paints the slot's atlas for the player in his team's away uniform (the
// generic one in its colours when the team has none), uploads it into the slot's textures, and
// loads his head for the front end's finest body. False when nothing could be painted.
bool PLRMODEL_DressFigure(int slot, const SEPLAYER& player, const SETEAM& team);
// Two slots trade what they wear: atlases, textures and heads.
void PLRMODEL_SwapFigures(int a, int b);
// Frees what the figures wear and the files they were painted from.
void PLRMODEL_FreeFigures();
