// The captions that slide in from the foot of the screen or stand in its middle: the teams'
// statistics, the players' captions, substitutions, the arena, the score, scoring runs and
// droughts, and the calls of the referee. Each row of the message table points its init and draw
// handlers here.
#pragma once

#include <span>

struct Overlay;

// A side's name as the captions give it: in one-on-one the player's, as a possessive in English.
void OVERLAY_TeamName(int kind, bool away, std::span<char> out);

void OVERLAY_InitTeamStat(Overlay* message);  // rows 10-24
void OVERLAY_DrawTeamStat(Overlay* message);
void OVERLAY_InitPlayerCaption(Overlay* message);  // rows 25-29
void OVERLAY_DrawPlayerCaption(Overlay* message);
// The foul caption's second line: a side's team fouls, the fouls it has to give once it has a
// mark late in the period, or that it is in the penalty.
void OVERLAY_PenaltyLine(int fouls, int mark, std::span<char> out);
void OVERLAY_DrawSubstitution(Overlay* message);  // row 30
void OVERLAY_InitArena(Overlay* message);         // row 31
void OVERLAY_InitScorePanel(Overlay* message);    // rows 32, 33
void OVERLAY_DrawScorePanel(Overlay* message);
void OVERLAY_InitRun(Overlay* message);      // row 34
void OVERLAY_InitDrought(Overlay* message);  // row 35
// Rows 31, 34 and 35: a head with the first handler text, one row with the text, a strip.
void OVERLAY_DrawStrip(Overlay* message);
void OVERLAY_InitCall(Overlay* message);  // rows 37-41
void OVERLAY_DrawCall(Overlay* message);
