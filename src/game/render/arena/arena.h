// The arena's set-up for a match: its models sorted into roles by their pieces' names, and the
// pieces switched on and off by the graphics details. Game thread, at the renderer's start.
#pragma once

#include <span>

struct MODELPIECE;

// Fills g_arena from the loaded court and stands models; `indoor` when the match is not on the
// outdoor court.
void ARENA_Setup(bool indoor);

// Applies the naming rules to one piece. `previous` is the piece before it in its chain, through
// which a rule may unlink it; null where nothing may be unlinked.
void ARENA_ClassifyPiece(MODELPIECE* piece, MODELPIECE* previous);

// Copies each shared position into the vertex records that use it.
void ARENA_ExpandPositions(MODELPIECE* piece);

// The height up to which reflections show: 900 with the far reflections of the details, else 200.
void ARENA_SetFadeHeight();
// The same by another reflection detail: the baskets' and nets' follow the boards'.
void ARENA_SetFadeHeight(int detail);
// Any other height.
void ARENA_SetFadeHeightTo(float height);
float ARENA_FadeHeight();
// Fills the reflected colours of every piece of the chain that has a reflected copy, darker the
// higher the vertex; the software driver draws the copy half seen through, in flat colours.
void ARENA_FadeReflections(MODELPIECE* chain);
// With a card, after a change of the details over a match: the reflections of the shot clocks'
// stands, the baskets, the nets, the shoot-out's cart, the court, the stands and the courtside
// cameras faded again to the heights that the details give now. Nothing in the front end.
void MODEL_ApplyReflectionSettings();
// Marks the lamps and stands that lie inside the court-floor piece's box.
void ARENA_ContainInCourt(MODELPIECE* chain);
// The single quad of the floor under everything, from the chain's first floor piece; null in the
// front end, on the outdoor court or without one. Freed at the renderer's stop.
MODELPIECE* ARENA_MakeFloorPiece(MODELPIECE* chain);
void ARENA_FreeFloorPiece();

// For sizing the renderer's buffers.
struct ARENASTATISTICS {
  int largestvertices, largestprimitives;  // of one piece
  int vertices, primitives;                // of the chain
};
ARENASTATISTICS ARENA_Statistics(const MODELPIECE* chain);

// Writes a whole memory block into the scratch folder, its path into `path`; a new file goes on the
// list that the next match deletes. A failed write is reported by name, and gives false.
bool ARENA_SaveTempFile(const char* name, void* data, std::span<char> path);

struct SHAPEFILE;
// The benches take the uniforms' colours: the first four of each "!BEN" palette, home at 1-4 and
// away at 5-8 of the court's "tpba" and "tpbb".
void ARENA_CopyBenchColours(SHAPEFILE* court, const SHAPEFILE* home, const SHAPEFILE* away);
// Each shape of the first file gives its pixels and palette to its namesake of the same size.
void ARENA_CopyCluts(const SHAPEFILE* first, SHAPEFILE* second);
// Hides the apron's compass pieces.
void ARENA_SetupOrientation();
