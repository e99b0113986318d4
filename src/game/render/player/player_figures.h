// The figures that the front end's screens show over a paused match: the portraits' players stand
// in the match's draw slots 0-7 and the player of the game in slot 8, each lent the screen's
// player for as long as the screen stays, and given his own back after. While such a screen is up
// the match's finest body is the front end's own. Game thread, under FELOCK.
#pragma once

#include <cstdint>

struct ACTOR;
struct SEPLAYER;
struct SETEAM;

// The actor stands on the floor where a portrait's camera, or the player of the game's, looks,
// facing it, wherever he was on the court.
void PLRMODEL_PlaceAtStage(ACTOR* actor);

// The screens that show players over a match load the front end's finest body into the first
// level, which their figures are drawn with up close, and empty the three after it; nothing when
// the renderer has no bodies (a match without a picture). Loaded once until freed.
void PLRMODEL_LoadCommon();
void PLRMODEL_FreeCommon();
bool PLRMODEL_CommonLoaded();

// Over a match on the screens that lend the match's actors to their portraits (29, 36, 45, 49,
// 80, 81): keeps the actor of `object` as it stands, once until the release.
void PLRMODEL_SaveFigure(int object);
// Gives the kept actors and player rows back, forgets what the slots were dressed for, and dresses
// them again.
void PLRMODEL_Release();
// Figure `object` shows the player: in the front end and on the shoot-out's round the figure takes
// him and starts again; over a match on the lending screens the match's actor of that object takes
// him, dressed from his atlas of the match's start; the portrait's own figure then stands idle.
void PLRMODEL_ChooseIdle(SEPLAYER* player, int object);
// The figure that the portrait of `index` shows from within a match scene, which keeps its idle
// from one draw to the next; null outside 0-7.
ACTOR* PLRMODEL_PortraitFigure(int index);

// A portrait over a match shows this player of this team: the row is kept here and lent to the
// figure, and look record `index` takes him and his team's card.
void PLRMODEL_ShowOverMatch(int index, const SEPLAYER& player, const SETEAM& team);

// The portrait of `index` over a match shows nobody: nothing is drawn in its place.
bool PLRMODEL_PortraitEmpty(int index);

// The screen over the match draws its portraits' figures up close: its body of the first level,
// his finest head.
bool PLRMODEL_NearOverMatch();

// The player of the game over a match: actor 32 (the figure of draw slot 8) stands in the screen's
// pose as this player of that side (0 home, 1 away), dressed from his atlas of the match's start;
// the lend is given back by PLRMODEL_GiveBackPresented.
void PLRMODEL_PresentPlayer(const SEPLAYER& player, int side);
void PLRMODEL_GiveBackPresented();
bool PLRMODEL_Presenting();
// The front end gives the match back: whatever its screens left lent, and the front end's body,
// go back before the match plays on.
void PLRMODEL_EndOverMatch();
// The side whose atlas dresses draw slot `slot` when it shows a lent player: -1 when none is lent.
int PLRMODEL_LentSide(int slot);
