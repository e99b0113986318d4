// The arena's set-up for a match: its models sorted into roles by their pieces' names, and the
// pieces switched on and off by the graphics details. Game thread, at the renderer's start.
#pragma once

struct MODELPIECE;

// Fills g_arena from the loaded court and stands models; `indoor` when the match is not on the
// outdoor court.
void ARENA_Setup(bool indoor);

// Applies the naming rules to one piece. `previous` is the piece before it in its chain, through
// which a rule may unlink it; null where nothing may be unlinked.
void ARENA_ClassifyPiece(MODELPIECE* piece, MODELPIECE* previous);

// Copies each shared position into the vertex records that use it.
void ARENA_ExpandPositions(MODELPIECE* piece);
