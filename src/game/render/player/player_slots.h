// What the draw slots take from their players' teams: the uniform era, the special-team flag and
// the uniform style; the actors behind the slots; and the light rig that a scripted scene starts
// from. Game thread.
#pragma once

#include <cstdint>

struct SETEAM;

struct PLAYERSLOTTEAM {
  int era;           // 0 now, 1 the eighties, 2 the fifties to the seventies
  bool special;      // a team of code 8
  int uniformstyle;  // 1-5
  bool extra;        // a slot after the first ten
};
inline PLAYERSLOTTEAM g_playerSlotTeams[11];

// The team rows beyond the two of the match, by team number; filled by the league.
inline const SETEAM* (*g_teamRowLookup)(int team) = nullptr;

// The row of a team: the match's two sides, or what the league gives; null for none.
const SETEAM* PLRSLOT_TeamRow(int team);

// The slot's era from its player's team, or from the team he came from when that is an all-star
// side; an unknown historic abbreviation is reported.
void PLRSLOT_SetTeamEra(int slot);
// The uniform style of slot 0-9, or of all ten for 10: the home or away field of his team.
void PLRSLOT_SetUniformStyle(int slot);
// The last playground uniform drawn at the match's start, 1-6, for practice.
inline int g_playgroundUniform = 1;
void PLRSLOT_LinkActors();

// Fourteen lights, every one off, for a scene's script to switch on.
void RENDER_SetupFrontEndLights();
void RENDINIT_Nop();
