// The state sort: the parts of the arena's crowd-and-stands model grouped once a match into blocks
// of one texture and meshes of one set of render states, drawn each frame in three passes with few
// changes of either. Game thread.
#pragma once

#include <cstdint>

struct DTEX_Texture;
struct MODELPIECE;

// Chooses it, at the renderer's start: for a match with a hardware driver.
void StateSort_Choose(bool on);

// Whether it is in force: chosen, not over the front end's frames of a suspended match that is not
// replaying, and not in the pre-game introduction. The render-state cache asks this.
bool StateSort_IsOn();

// The renderer says when it draws the match behind a front-end screen.
void StateSort_SetBehindFrontEnd(bool behind);

// Sorts every part of the model's pieces, but for the court floor on the outdoor court.
void StateSort_Build(MODELPIECE* model, const MODELPIECE* courtfloor);
void StateSort_Clear();

enum StateSortPass : int { kPassFloor = 1, kPassNormal = 2, kPassAdded = 3 };

// Draws one pass; the floor pass begins a frame, in which each piece is transformed once.
void StateSort_DrawPass(int pass);

// Gives the normal block of one texture another.
void StateSort_SetBlockTexture(const DTEX_Texture* key, DTEX_Texture* texture);

// For tests: blocks in a pool, meshes in them, and the pairs in a mesh.
int StateSort_BlockCount(int pass);
int StateSort_MeshCount(int pass, int block);
