// How the windows of the clocks and meters reach a frame drawn with textured quads: cut into tiles,
// each drawn into one of the few textures that the renderer keeps for the overlay, and drawn as a
// quad. Game thread, under FELOCK.
#pragma once

struct Overlay;

// The blit handler of the rows that own a window. In draw mode 1 the window pass blits their
// windows itself.
void OVERLAY_BlitTiles(Overlay* message);
// The ring of textures that may not change within a frame starts again with the frame.
void OVERLAY_RestartTiles();
