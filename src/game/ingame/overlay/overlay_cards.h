// The overlay's cards for the players and the users: the plays on the play-call buttons, the help
// hints and rulings of one-on-one, and the players' and the users' statistic panels.
#pragma once

struct Overlay;

// A help hint of one-on-one (message 48) for a player, once a match unless a scene plays.
void OVERLAY_ShowHint(int bit, int player);

void OVERLAY_DrawPlayCard(Overlay* message);  // rows 42-45
void OVERLAY_InitHint(Overlay* message);      // row 48
void OVERLAY_DrawHint(Overlay* message);
void OVERLAY_InitRuling(Overlay* message);  // row 49
void OVERLAY_DrawRuling(Overlay* message);
void OVERLAY_InitLineHeader(Overlay* message);  // row 50
void OVERLAY_DrawLineHeader(Overlay* message);
void OVERLAY_InitPlayerStat(Overlay* message);  // rows 51-59
void OVERLAY_DrawPlayerStat(Overlay* message);
