// Drawing a player or the referee from his draw slot: the level of detail, his head and hands in
// the shared body, the order of the body's batches, and their triangles with his textures; his
// reflection in the floor and his shadow. Game thread.
#pragma once

#include <cstdint>
#include <vector>

#include "game/render/player/player_pose.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/texture/dtex.h"

namespace plrdraw {

constexpr float kUsedKey = -10000000.0f;
// The primitives of a figure's effect draw: triangles of three indices, or quads of four.
constexpr int kEffectTriangles = 1, kEffectQuads = 2;

}  // namespace plrdraw

// The batch order of the player being drawn: batch indices, far to near with the head group, the
// shorts and the ball placed by their rules.
inline std::vector<int32_t> g_batchOrder;

void draw3dplayerbraxd(int slot);

// What the front end does to its figures while they are drawn (fading, flickering, shattering),
// filled by the front end's player viewer; an empty entry leaves the figure as it is.
struct FIGUREEFFECTS {
  // Sets the colours and alpha of the figure's lit vertices.
  void (*setalpha)(int count, BRAXELVERTEX* vertices, int slot);
  // Draws one batch's primitives (`kind` kEffectTriangles or kEffectQuads) its own way; false
  // leaves them to the usual draw.
  bool (*draw)(int count, const BRAXELVERTEX* vertices, const int32_t* indices, int slot, int kind);
  // Whether the figure is seen through, and so drawn blended by its alpha.
  bool (*translucent)(int slot);
  // The viewer's transition state of the figure, 0 to 9; 1 cross-fades it into another player,
  // whose head it takes on as its fade, 1 to 0, falls.
  int (*state)(int slot);
  float (*fade)(int slot);
  // Which of the slot's textures (0 or 1) the batch about to be drawn is bound with.
  void (*setpart)(int part);
  // Draws one batch of a cross-fading figure, the incoming player under the outgoing one; clipped
  // through `codes` when `clip` is set.
  void (*crossfade)(int count, const BRAXELVERTEX* vertices, const int32_t* indices, bool clip,
                    const uint8_t* codes);
  // Whether the ball in a front-end figure's hands is drawn.
  bool (*ballvisible)();
};
inline FIGUREEFFECTS g_figureEffects{};

// The figure of a front-end draw slot, posed, lit and drawn in the current view.
void RENDER_DrawFrontEndFigure(int slot);

// The level of detail and near flag for a distance class and object id.
void PLRDRAW_ChooseLevel(int* level, int* near, int distanceclass, int object);
// 0 near, 1, 2 far, from the actor's depth; the slot that draws him.
int PLRDRAW_DistanceClass(const ACTOR& actor, int* slot);
// The hand poses of the actor into the model, when they differ from those it holds.
void PLRDRAW_SwapHands(PLAYERMODEL* model, const ACTOR& actor, HANDS* hands);

// Fill g_batchOrder; the number of batches farther than the ball (0 without one). The batch
// centres must be in the camera's space. False, with the order left as it stands, for a model
// whose head group or shorts break their rules.
int PLRDRAW_OrderBatches(PLAYERMODEL* model, const BRAXELVERTEX* screen, int ball);
int PLRDRAW_OrderBatchesMirrored(PLAYERMODEL* model, const BRAXELVERTEX* screen, int ball);

// One figure's batches as the draw hands them on, in the order of g_batchOrder.
struct PLRBATCHES {
  PLAYERMODEL* model;
  const BRAXELVERTEX* screen;  // the array of the texture-coordinate set, transformed
  const PLAYERSLOT* slot;      // whose textures are bound
  int set;                     // the texture-coordinate set, 0-5
  int ball;                    // the object of the ball that he holds, or -1
  int ballat;                  // its place in the order: the batches drawn before it
  int figure;                  // the draw slot, for the front end's effects
  bool clip;                   // the triangles need clipping
  bool seethrough;             // the body writes no depth either
  bool pick;                   // drawn untextured, in the picker's colour
};
// Draws them with the states of a figure: the body with depth writes, the head group without and
// with the slot's second texture where it has one, the ball at its place; depth writes on after.
void PLRDRAW_DrawBatches(const PLRBATCHES& batches);

// The triangles of one batch; clipped when `clip` is set. A front-end figure that cross-fades
// has the viewer draw them.
void PLRDRAW_DrawTriangles(int count, const BRAXELVERTEX* screen, const int32_t* indices, bool clip,
                           const uint8_t* codes);

// The reflection pass over the scene's draw list, one player's reflection, and the shadows.
void PLRREFL_DrawPass();
void PLRREFL_DrawPlayer(int object);
void PLRREFL_JointRange(const SKELETON& skeleton, float* low, float* high);

// The software driver's picture of every player in the floor: faint floor colours that fade with
// the height above it, which the reflection model's coordinates pick by skin. Made at a match's
// start from the first shape of the reflection shape file, or left null when there is none.
inline DTEX_Texture* g_playerReflection;
void PLRREFL_CreateTexture(const SHAPEFILE* shapes);
void PLRSHADOW_DrawPass();
// Whether a card's shadow leaves out a triangle of these screen corners, as one that lies between
// two rows or two columns of pixel centres and so covers none of them. Any thread.
bool PLRSHADOW_LeavesOut(const BRAXELVERTEX& a, const BRAXELVERTEX& b, const BRAXELVERTEX& c);
