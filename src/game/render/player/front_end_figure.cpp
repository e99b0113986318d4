// The player behind the front end's screens, drawn into the background's view.

#include "game/render/player/player_draw.h"
#include "game/render/player/player_pose.h"
#include "game/state/actor.h"
#include "vaun/texture/render_state.h"

void RENDER_DrawFrontEndFigure(int slot) {
  if (slot < 0 || slot >= plrmodel::kSlots) return;
  PlayerModel_Prepare(slot);
  const PLAYERSLOT& figure = g_playerSlots[slot];
  if (!figure.actor || !figure.skeleton || figure.actor->state >= kOffCourtState) return;
  // The software driver's front end keeps no depth from one frame to the next: the figure's
  // batches, drawn far to near, cover one another as they should without it.
  RENDER_SetZ(!g_bSoftDriver);
  draw3dplayerbraxd(slot);
  RENDER_SetZ(true);
  RENDER_BindTexture(nullptr);
}
