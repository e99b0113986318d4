// The player behind the front end's screens: a league player in 3D on the stage that the
// background's camera looks at, who stands in the screen's poses and every few seconds fades,
// flickers or shatters out for another one, or cross-fades in place into another. Two figures
// are kept, in draw slots 8 and 9 (actors 32 and 33): 8 is the one on show, 9 is made ready for
// the cross-fade. The credits show one player going through his showcase, and the champions'
// screen the winning team's players one after another. Game thread, under FELOCK.
#pragma once

#include <cstdint>

#include "braxd/driver.h"
#include "game/state/player.h"
#include "game/state/team.h"

namespace feplayer {

constexpr int kFirstSlot = 8;
constexpr int kSlots = 2;
constexpr int kTemplates = 25;
constexpr int kControlPaused = 1;

// FE_Plyr_Transition: how the figure is changing.
enum Transition : int {
  kHold,
  kCrossFade,
  kFadeOut,
  kShatterOut,
  kFlickerOut,
  kShatterOut2,
  kFadeIn,
  kShatterIn,
  kFlickerIn,
  kShatterIn2,
};

}  // namespace feplayer

struct ACTOR;

struct FEPLAYER {
  SEPLAYER info;  // the player shown, as the renderer draws him
  SETEAM team;
  int state;   // feplayer::Transition
  float fade;  // 1 fully shown
  int nextstate;
  int pendingstate, pendingnext;
  int hold;  // double ticks (1/60 s) left at the position
  int position;
  int variant, previousvariant;
  int texturestep;  // -1 when the textures are as the player needs them
  int texturetimer;
  bool dressed;  // his textures and head are in the slot
};

// The renderer's front-end start and stop call these through the renderer's figure table, which
// FEPLAYER_Register fills.
void FEPLAYER_Register();
void FEPLAYER_Init();
void FEPLAYER_FreeAll();
void FEPLAYER_RebuildTextures();

// Chooses a new random player of the 25 templates for slot 8 or 9 and reads his team.
void FEPLAYER_Load(int slot);
// Dresses the slot's figure for the player loaded into it. A player whom nothing can dress gives
// way to another, a few times at most.
void FEPLAYER_Build(int slot);
// Once a front-end frame: the transitions and the pose. The draw slot to be drawn, or -1.
int Process_FEPlayer();
// The set-up pose of the current screen, and the credits' showcase started again.
void FEPLAYER_PoseForScreen();
void FEPLAYER_PoseShowcase();
// A match's actor stands as the player of the game over the paused match: in the presenting clip
// at its first key, turned to the screen's camera.
void FEPLAYER_PoseActor(ACTOR* actor);
// Slot 8 shows this player of this team, dressed for him, and keeps him while the screen stays:
// nobody when nothing dresses him.
void FEPLAYER_ShowPlayer(const SEPLAYER& player, const SETEAM& team);
// A screen is entered: the figure stands at the first position; back from the player creation
// (`fromcreation`) he cross-fades in place.
void FEPLAYER_OnScreenSet(bool fromcreation);

// Slots 8 and 9 only: any other reads 0 (a fade of 1) and ignores writes.
int FEPLAYER_GetState(int slot);
void FEPLAYER_SetState(int slot, int state);
float FEPLAYER_GetAlpha(int slot);
void FEPLAYER_SetFade(int slot, float fade);
int FEPLAYER_GetPosition(int slot);
void FEPLAYER_SetPosition(int slot, int position);
int FEPLAYER_GetNextPosition(int slot);
int FEPLAYER_GetPrevPosition(int slot);
int FEPLAYER_GetVariant(int slot);
void FEPLAYER_SetVariant(int slot, int variant);
int FEPLAYER_GetPrevVariant(int slot);
void FEPLAYER_SetHold(int slot, int hold);
void FEPLAYER_SetTextureStep(int slot, int step);
void FEPLAYER_SetFlags(int flags);
int FEPLAYER_GetFlags();
void FEPLAYER_SetCrossFadePending(bool pending);
// The whole record of slot 8 or 9, for the tests; null for another.
const FEPLAYER* FEPLAYER_Slot(int slot);
// The champions' player on show.
const SEPLAYER* FEPLAYER_ShowcasePlayer();

// The 25 players that the figures are chosen from. Filled from the league when it is empty.
void FEPLAYER_SetTemplates(const SEPLAYER* players, int count);

// While the renderer draws a figure: its fade on the vertices' colours, and the shattering and
// cross-fading of its triangles.
void FEPLAYER_SetAlpha(int count, BRAXELVERTEX* vertices, int slot);
bool FEPLAYER_IsTranslucent(int slot);
// Whether the ball that the figure holds is drawn: never on the credits, the creation and editing
// screens, the victory and the player of the game, nor while a clip that puts it away plays.
bool FEPLAYER_BallVisible();
// Of `kind` triangles (three indices each) or quads (four, drawn as the triangles 0 1 3 and 3 1 2).
bool FEPLAYER_DrawEffect(int count, const BRAXELVERTEX* vertices, const int32_t* indices, int slot,
                         int kind);
// The texture of the slots' sets (0 or 1) that the batches drawn next wear.
void FEPLAYER_SetPart(int part);
// One batch of the cross-fade: its triangles in the part's texture of slot 9 (the incoming
// player), then again over them in that of slot 8 (the outgoing one) with the vertices' alpha
// ANDed with slot 8's fade. Clipped through `clipdata` when `clipped` is set.
void FEPLAYER_DrawCrossFade(int count, const BRAXELVERTEX* vertices, const int32_t* indices,
                            bool clipped, const uint8_t* clipdata);
// The point that a shattering triangle shrinks toward, for the slot's transition; false, with
// (0, 0), for a state that does not shatter.
bool Calculate_Effect_FEPlayer(const BRAXELVERTEX vertices[3], int state, float* cx, float* cy);

// The build class of a player's height (inches) and weight (pounds): 1 to 7; and the model scale
// it gives, across and up.
int FEPLAYER_BuildClass(double height, double weight);
float FEPLAYER_ScaleAcross(int buildclass);
float FEPLAYER_ScaleUp(int buildclass);
// 16.16, 78 inches being 1.0: over 1.0 for a taller man, so it outgrows the actor's 16-bit word.
int32_t FEPLAYER_HeightFactor(int height);
