// The players' pose: the eleven draw slots (players 0-9 and the referee), the bones built from each
// actor's joint words, the view of each slot in its five modes, and the transform of a body model's
// vertices through the bones onto the screen. Game thread.
#pragma once

#include <cstdint>
#include <vector>

#include "game/render/player/player_model.h"
#include "vaun/geom/vector.h"

struct ACTOR;
struct DTEX_Texture;

namespace plrpose {

constexpr int kObjects = 15;  // scene object ids 0-14: players, balls, the referee
constexpr uint32_t kFlatShadowColour = 0x40000000;
// How strong a light's shadow may be before a card leaves it out.
constexpr int kStrongestShadow = 95;

enum ViewMode : int { kNormal = 0, kMirror = 1, kFlatShadow = 2, kPointShadow = 3, kSunShadow = 4 };

}  // namespace plrpose

struct PLAYERSLOT {
  float floor[2];      // the actor's other floor coordinates / 256
  float bodyscale[2];  // across, and up and through
  float handscale;
  DTEX_Texture* textures[3];  // the player's: one or two atlases, or three single levels
  SKELETON* skeleton;
  VECTOR3 joints[plrmodel::kParts];  // world positions, whole units
  ACTOR* actor;
  HEADMODEL* heads[plrmodel::kLevels];  // by head level; none wears the default
  int era;                              // uniform era: the part table
  bool referee;
};
inline PLAYERSLOT g_playerSlots[plrmodel::kSlots];

// An object's place in the camera's space: upright, mirrored in the floor, and its floor point.
struct OBJECTVIEW {
  VECTOR3 position, mirrored, floor;
  MATRIX3 rotation;
};
inline OBJECTVIEW g_objectViews[plrpose::kObjects];

// The transform that SetupView loaded: from a bone's space to the camera's, and the light shadow's.
struct PLAYERVIEW {
  MATRIX3 rotation;
  VECTOR3 position;
  uint32_t shadowcolour;
};
inline PLAYERVIEW g_playerView;

// While set, every figure is left out of the scene.
inline bool g_playersHidden = false;
// While set, figures are drawn for a portrait: whole, whatever the view says.
inline bool g_portraitMode = false;

// The front end's own figures for draw slots 8 and 9, which stand in for the actor table's there
// while set: the table keeps the last match's players for the screens after it.
constexpr int kFirstFigureSlot = 8;
inline ACTOR* g_frontEndFigures[2] = {};
// The front end's portrait figures, which stand in for the actor table's for draw slots 0-7
// outside a match while set.
constexpr int kPortraitFigures = 8;
inline ACTOR* g_portraitFigureActors[kPortraitFigures] = {};

// Binds the slots to their actors: players 0-9 and the referee, from the actor table.
void PlayerModel_BindSlots();

// Views and poses of player 0-9, or of all ten and the referee for -1.
void PlayerModel_Prepare(int player);
void PlayerModel_BuildPose(int slot);
void PlayerModel_SetBuild(int slot);
// Loads the camera transform for the mode; true when the figure can be seen. Modes 3 and 4 take
// the light position of PlayerModel_SetLight.
bool PlayerModel_SetupView(int slot, int mode);
void PlayerModel_SetLight(const VECTOR3& light);
bool PlayerModel_InView(const SKELETON& skeleton);

// Through the bones into `out` (positions in the camera's space) and screen vertices; 0 when
// nothing is to be drawn. `codes` gets the outcodes. The batch centres go to the camera's space
// too, in the model, unless `centres` is false: a draw that orders no batches leaves them.
int PlayerModel_TransformVerts(int slot, PLAYERMODEL* model, std::vector<VECTOR3>* out,
                               BRAXELVERTEX* screen, std::vector<uint8_t>* codes, int lighting,
                               bool centres = true);
int PlayerModel_TransformNormals(int slot, const PLAYERMODEL& model, std::vector<VECTOR3>* out,
                                 const std::vector<VECTOR3>* headnormals);

// The bone's matrix from its joint word: z first, then y, then x.
MATRIX3 PlayerModel_JointMatrix(uint32_t word);
