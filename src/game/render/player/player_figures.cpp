#include "game/render/player/player_figures.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "game/base/screen.h"
#include "game/render/player/player_look_records.h"
#include "game/render/player/player_looks.h"
#include "game/render/player/player_model.h"
#include "game/render/player/player_portraits.h"
#include "game/render/renderer.h"
#include "game/state/actor.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "game/state/player.h"
#include "game/state/screen_id.h"
#include "game/state/team.h"

using namespace plrmodel;

namespace {

constexpr int kFigures = plrportrait::kPortraits;
constexpr int kPresentedSlot = 8;  // actor 32
constexpr int kCommonRows = 2;
constexpr char kFrontEndBody[] = "fehigh3r.bin";

// The screens that lend the match's actors to their portraits, and give them back as they go.
constexpr int kLendingScreens[] = {kScreenControllerSetup, kScreenComparePlayers,
                                   kScreenKeyPlayers,      kScreenViewPlayer,
                                   kScreenOneOnOneVictory, kScreenOneOnOneEnd};
// The screens whose portraits are drawn up close over a match.
constexpr int kNearScreens[] = {
    kScreenControllerSetup, kScreenComparePlayers,  kScreenKeyPlayers, kScreenViewPlayer,
    kScreenThreePointRound, kScreenOneOnOneVictory, kScreenOneOnOneEnd};

bool IsOneOf(int screen, std::span<const int> screens) {
  return std::ranges::find(screens, screen) != screens.end();
}

// The match's levels 0-3 while the front end's finest body stands in the first; the fifth stays.
struct COMMON {
  bool loaded = false;
  PlayerModelPtr saved[kLevels - 1];
  SEPLAYER* rows[kCommonRows] = {};
  // Slots dressed while the match's middle levels were away have no heads of theirs.
  bool redress = false;
};
COMMON g_common;

struct LENDS {
  uint32_t saved = 0;         // a bit an object: its actor is kept in `actors`
  uint32_t shootoutrows = 0;  // a bit an object: its row is kept in `rows`
  uint32_t empty = 0;         // a bit a portrait that shows nobody
  ACTOR actors[kFigures]{};
  SEPLAYER* shootout[kFigures] = {};
  SEPLAYER lent[kFigures]{};  // the portraits' players
  int side[kSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // The portraits' own figures, idling between the draws from within the match scene.
  ACTOR figures[kFigures]{};
  bool idle[kFigures] = {};
  // The player of the game.
  bool presenting = false;
  ACTOR kept{};
  SEPLAYER presented{};
};
LENDS g_lends;

ACTOR* ObjectActor(int object) {
  return object >= 0 && object < kFigures ? ACTOR_Object(object) : nullptr;
}

// 0 home, 1 away: the side whose roster holds him, else whose team he plays for.
int SideOf(const SEPLAYER& player) {
  for (int i = 0; i < kMatchRosterSize; ++i) {
    if (MATCHSETUP.home.players[i].PLAYERID == player.PLAYERID) return 0;
    if (MATCHSETUP.away.players[i].PLAYERID == player.PLAYERID) return 1;
  }
  return player.TEAM == MATCHSETUP.away_team.TEAMNUM ? 1 : 0;
}

// Dresses the slots again, or once the match's own levels are back.
void Redress() {
  if (g_common.loaded) g_common.redress = true;
  PLRMODEL_RebuildTextures();
}

// The portrait's figure takes the actor as it stands now, and begins an idle of its own.
void StartFigure(int object, const ACTOR& actor) {
  ACTOR& figure = g_lends.figures[object];
  figure = actor;
  PLRMODEL_PlaceAtStage(&figure);
  if (g_portraitFigures.reset) g_portraitFigures.reset(&figure);
  if (g_portraitFigures.startidle) g_portraitFigures.startidle(&figure);
  g_lends.idle[object] = true;
}

}  // namespace

void PLRMODEL_PlaceAtStage(ACTOR* actor) {
  for (int axis = 0; axis < 3; ++axis) actor->pos[axis] = actor->renderpos[axis] = 0;
  actor->lift = 0;
  actor->liftbase = 0;
  actor->angle[0] = actor->angle[1] = actor->angle[2] = 0;
  for (int16_t& heading : actor->heading) heading = 0;
}

void PLRMODEL_LoadCommon() {
  PLAYERMODELS& models = g_playerModels;
  if (g_common.loaded || RENDER_IsFrontEnd() || !models.body[kLevels - 1]) return;
  PlayerModelPtr body = PLRMODEL_LoadModel(kFrontEndBody);
  if (!body) return;
  for (int level = 0; level < kLevels - 1; ++level)
    g_common.saved[level] = std::move(models.body[level]);
  models.body[0] = std::move(body);
  PLRLOOK_Empty();
  for (int object = 0; object < kCommonRows; ++object) {
    const ACTOR* actor = ACTOR_Object(object);
    g_common.rows[object] = actor ? actor->player : nullptr;
  }
  g_common.loaded = true;
}

void PLRMODEL_FreeCommon() {
  if (!std::exchange(g_common.loaded, false)) return;
  for (int level = 0; level < kLevels - 1; ++level)
    g_playerModels.body[level] = std::move(g_common.saved[level]);
  if (std::exchange(g_common.redress, false)) {
    PLRMODEL_ForgetSlotNames();
    PLRMODEL_RebuildTextures();
  }
}

bool PLRMODEL_CommonLoaded() { return g_common.loaded; }

void PLRMODEL_SaveFigure(int object) {
  ACTOR* actor = ObjectActor(object);
  if (!g_bInMatch || !actor) return;
  const uint32_t bit = 1u << object;
  if (IsOneOf(SCREEN_GetCurrent(), kLendingScreens) && !(g_lends.saved & bit)) {
    g_lends.actors[object] = *actor;
    g_lends.saved |= bit;
  }
  if (GAMESETUP.threepoint && !(g_lends.shootoutrows & bit)) {
    g_lends.shootout[object] = actor->player;
    g_lends.shootoutrows |= bit;
  }
}

void PLRMODEL_Release() {
  if (!g_bInMatch) return;
  if (g_common.loaded)
    for (int object = 0; object < kCommonRows; ++object)
      if (ACTOR* actor = ACTOR_Object(object)) actor->player = g_common.rows[object];
  for (int object = 0; object < kFigures; ++object) {
    const uint32_t bit = 1u << object;
    ACTOR* actor = ObjectActor(object);
    if (!actor) continue;
    if (g_lends.shootoutrows & bit) actor->player = g_lends.shootout[object];
    if (g_lends.saved & bit) *actor = g_lends.actors[object];
  }
  g_lends.saved = g_lends.shootoutrows = g_lends.empty = 0;
  for (int object = 0; object < kFigures; ++object) {
    g_lends.side[object] = -1;
    g_lends.idle[object] = false;
  }
  PLRMODEL_ForgetSlotNames();
  Redress();
}

void PLRMODEL_ChooseIdle(SEPLAYER* player, int object) {
  if (!g_bInMatch) {
    if (g_portraitFigures.choose) g_portraitFigures.choose(object, player);
    return;
  }
  ACTOR* actor = ObjectActor(object);
  if (!actor) return;
  const int screen = SCREEN_GetCurrent();
  const bool lending = IsOneOf(screen, kLendingScreens) && (g_lends.saved & (1u << object));
  if (player && (lending || screen == kScreenThreePointRound)) {
    actor->player = player;
    actor->id = static_cast<int16_t>(object);
    g_lends.side[object] = SideOf(*player);
    // The reset stands a figure on the floor; a bench actor lent to a portrait stays on the
    // bench, so that the court shows only its own players while the screen is up.
    const int16_t state = actor->state;
    if (g_portraitFigures.reset) g_portraitFigures.reset(actor);
    if (lending) actor->state = state;
    Redress();
  } else if (GAMESETUP.threepoint) {
    Redress();
  }
  StartFigure(object, *actor);
}

ACTOR* PLRMODEL_PortraitFigure(int index) {
  return index >= 0 && index < kFigures && g_lends.idle[index] ? &g_lends.figures[index] : nullptr;
}

void PLRMODEL_ShowOverMatch(int index, const SEPLAYER& player, const SETEAM& team) {
  if (index < 0 || index >= kFigures) return;
  SEPLAYER& row = g_lends.lent[index];
  row = player;
  const bool shown = row.PLAYERPKG[0] != '\0';
  if (shown) {
    PLRMODEL_SaveFigure(index);
    PLRMODEL_ChooseIdle(&row, index);
  }
  // The card of his team, and his look in the kit of his side.
  if (shown) PLRLOOK_SetPlayer(row, SideOf(row), index, &team);
  g_lends.empty = shown ? g_lends.empty & ~(1u << index) : g_lends.empty | (1u << index);
}

bool PLRMODEL_PortraitEmpty(int index) {
  return g_bInMatch && index >= 0 && index < kFigures && (g_lends.empty & (1u << index));
}

bool PLRMODEL_NearOverMatch() {
  return g_bInMatch && g_common.loaded && IsOneOf(SCREEN_GetCurrent(), kNearScreens);
}

void PLRMODEL_PresentPlayer(const SEPLAYER& player, int side) {
  ACTOR* actor = g_bInMatch ? ACTOR_Object(kPresentedSlot) : nullptr;
  if (!actor) return;
  if (!std::exchange(g_lends.presenting, true)) g_lends.kept = *actor;
  g_lends.presented = player;
  actor->player = &g_lends.presented;
  actor->id = kPresentedSlot;
  actor->state = 0;
  PLRMODEL_PlaceAtStage(actor);
  g_lends.side[kPresentedSlot] = side;
  if (g_portraitFigures.present) g_portraitFigures.present(actor);
  PLRMODEL_RebuildTextures();
}

void PLRMODEL_GiveBackPresented() {
  if (!std::exchange(g_lends.presenting, false)) return;
  if (ACTOR* actor = ACTOR_Object(kPresentedSlot)) *actor = g_lends.kept;
  g_lends.side[kPresentedSlot] = -1;
  PLRMODEL_ForgetSlotNames();
  PLRMODEL_RebuildTextures();
}

bool PLRMODEL_Presenting() { return g_bInMatch && g_lends.presenting; }

int PLRMODEL_LentSide(int slot) {
  return slot >= 0 && slot < kSlots && g_bInMatch ? g_lends.side[slot] : -1;
}

void PLRMODEL_EndOverMatch() {
  PLRMODEL_GiveBackPresented();
  if (g_lends.saved || g_lends.shootoutrows) PLRMODEL_Release();
  PLRMODEL_FreeCommon();
}
