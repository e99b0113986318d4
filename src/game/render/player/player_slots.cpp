#include "game/render/player/player_slots.h"

#include <algorithm>
#include <cstring>

#include "game/render/lights.h"
#include "game/render/player/player_pose.h"
#include "game/state/actor.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "game/state/player.h"
#include "game/state/team.h"
#include "vaun/core/diagnostics/error.h"

namespace {

constexpr int kSlots = 11;
constexpr int kFirstExtraSlot = 10;
constexpr int kDefaultStyle = 3;
// The uniform style of each playground uniform 1-5; the street player's sixth has none.
constexpr int kPlaygroundStyles[5] = {5, 3, 1, 4, 2};

const SEPLAYER* PlayerOf(int slot) {
  const ACTOR* actor = g_playerSlots[slot].actor;
  return actor ? actor->player : nullptr;
}

// His team, or the one he came from when he plays for an all-star side.
const SETEAM* TeamOf(const SEPLAYER& player) {
  const SETEAM* team = PLRSLOT_TeamRow(player.TEAM);
  if (team && (team->TEAMCODE == kFirstAllStarTeam || team->TEAMCODE == kSecondAllStarTeam))
    team = PLRSLOT_TeamRow(player.ORIGTEAM);
  return team;
}

void SetStyle(int slot) {
  PLAYERSLOTTEAM& out = g_playerSlotTeams[slot];
  if (GAMESETUP.practice) {
    // The sixth playground uniform has no style of its own: it takes the usual one.
    const int number = g_playgroundUniform;
    out.uniformstyle = number >= 1 && number <= 5 ? kPlaygroundStyles[number - 1] : kDefaultStyle;
    return;
  }
  const SEPLAYER* player = PlayerOf(slot);
  const SETEAM* team = player ? TeamOf(*player) : nullptr;
  if (!team) {
    out.uniformstyle = kDefaultStyle;
    return;
  }
  const bool home = slot < 5 && !GAMESETUP.threepoint;
  const int style = home ? team->HOMESHOE : team->AWAYSHOE;
  out.uniformstyle = style >= 1 && style <= 5 ? style : kDefaultStyle;
}

}  // namespace

const SETEAM* PLRSLOT_TeamRow(int team) {
  for (const SETEAM* row : {&MATCHSETUP.home_team, &MATCHSETUP.away_team})
    if (row->TEAMNUM == team) return row;
  return g_teamRowLookup ? g_teamRowLookup(team) : nullptr;
}

void PLRSLOT_SetTeamEra(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  PLAYERSLOTTEAM& out = g_playerSlotTeams[slot];
  out.era = 0;
  out.special = false;
  const SEPLAYER* player = PlayerOf(slot);
  const SETEAM* team = player ? TeamOf(*player) : nullptr;
  if (!team) return;
  out.special = team->TEAMCODE == kCode8Team;
  if (team->TEAMCODE == kHistoricalTeam) {
    char abbreviation[sizeof team->ABBREV + 1] = {};
    std::memcpy(abbreviation, team->ABBREV, sizeof team->ABBREV);
    static constexpr struct {
      const char* abbreviation;
      int era;
    } kEras[] = {{"50", 2}, {"60", 2}, {"70", 2}, {"80", 1}, {"90", 0}};
    const auto found = std::find_if(std::begin(kEras), std::end(kEras), [&](const auto& e) {
      return std::strcmp(e.abbreviation, abbreviation) == 0;
    });
    if (found == std::end(kEras)) {
      ERROR_report("Historical Team Abbreviation %s was not recognized\n", abbreviation);
    } else {
      out.era = found->era;
    }
  }
  g_playerSlots[slot].era = out.era;
}

void PLRSLOT_SetUniformStyle(int slot) {
  if (slot == kFirstExtraSlot) {
    for (int s = 0; s < kFirstExtraSlot; ++s) SetStyle(s);
  } else if (slot >= 0 && slot < kFirstExtraSlot) {
    SetStyle(slot);
  }
}

void PLRSLOT_LinkActors() {
  for (int slot = 0; slot < kSlots; ++slot) {
    g_playerSlots[slot].actor =
        ACTORTABLE[slot < kFirstExtraSlot ? kCourtActorSlot + slot : 28 + slot];
    g_playerSlotTeams[slot].extra = slot >= kFirstExtraSlot;
  }
}

void RENDER_SetupFrontEndLights() {
  struct Rig {
    int type;
    float colour[3];
    float direction[3];
    float position[3];
    float inner, outer;
    bool point;
  };
  constexpr float kWide = 90;
  static constexpr Rig kRig[] = {
      {KOVLIGHT_AMBIENT, {0.1f, 0.1f, 0.1f}, {}, {}, 0, 0, false},
      {KOVLIGHT_DIRECTIONAL, {1, 1, 1}, {0.643703f, 0.763938f, 0.045228f}, {}, 0, 0, false},
      {KOVLIGHT_DIRECTIONAL, {1, 1, 1}, {-0.318925f, 0.617425f, 0.719078f}, {}, 0, 0, false},
      {KOVLIGHT_DIRECTIONAL, {1, 1, 1}, {-0.604372f, 0.493514f, -0.625442f}, {}, 0, 0, false},
      {KOVLIGHT_DIRECTIONAL,
       {0.61f, 0.61f, 0.61f},
       {0.279365f, -0.960185f, -0.000014f},
       {},
       0,
       0,
       false},
      {KOVLIGHT_SPOTLIGHT, {0.5f, 0.5f, 0.49f}, {0, 1, 0}, {0, 0, 0}, kWide, kWide, false},
      {KOVLIGHT_SPOTLIGHT, {1, 1, 0.99f}, {0, 1, 0}, {0, 0, 0}, kWide, kWide, false},
      {KOVLIGHT_SPOTLIGHT, {0.64f, 0.67f, 1}, {0, 1, 0}, {0, 0, 0}, kWide, kWide, false},
      {KOVLIGHT_SPOTLIGHT, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, kWide, kWide, false},
      {KOVLIGHT_SPOTLIGHT, {0, 0, 0}, {0, 1, 0}, {0, 3000, 0}, 3, 8, false},
      {KOVLIGHT_POINT, {0, 0, 0}, {}, {0, 0, 0}, 0, 0, true},
      {KOVLIGHT_POINT, {0, 0, 0}, {}, {0, 0, 0}, 0, 0, true},
      {KOVLIGHT_POINT, {0, 0, 0}, {}, {0, 0, 0}, 0, 0, true},
      {KOVLIGHT_POINT, {0, 0, 0}, {}, {0, 0, 0}, 0, 0, true},
  };
  KovNumLights = 0;
  for (int light = 0; light < static_cast<int>(std::size(kRig)); ++light) {
    const Rig& rig = kRig[light];
    KOVLIGHT_Seti(light, KOVLP_TYPE, rig.type);
    KOVLIGHT_Setv(light, KOVLP_COLOUR, rig.colour[0], rig.colour[1], rig.colour[2]);
    if (rig.type != KOVLIGHT_AMBIENT && !rig.point)
      KOVLIGHT_Setv(light, KOVLP_DIRECTION, rig.direction[0], rig.direction[1], rig.direction[2]);
    if (rig.type == KOVLIGHT_SPOTLIGHT) {
      KOVLIGHT_Setv(light, KOVLP_POSITION, rig.position[0], rig.position[1], rig.position[2]);
      KOVLIGHT_Seti(light, KOVLP_SPOTTEXTURE, 1);
      KOVLIGHT_Setf(light, KOVLP_INNERCONE, rig.inner);
      KOVLIGHT_Setf(light, KOVLP_OUTERCONE, rig.outer);
    }
    if (rig.point) {
      KOVLIGHT_Setv(light, KOVLP_POSITION, 0, 0, 0);
      KOVLIGHT_Setf(light, KOVLP_CONST_ATTEN, 0);
      KOVLIGHT_Setf(light, KOVLP_LINEAR_ATTEN, 0.0001f);
      KOVLIGHT_Setf(light, KOVLP_QUADRATIC_ATTEN, 0);
    }
    KOVLIGHT_Seti(light, KOVLP_ACTIVESTATE, 0);
  }
  KovNumLights = static_cast<int>(std::size(kRig));
}

void RENDINIT_Nop() {}
