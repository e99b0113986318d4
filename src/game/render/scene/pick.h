// Finding the player or the ball under a point of the picture: the pickable objects are drawn
// again, each in a flat colour that codes its number, and one pixel is read back. Game thread.
#pragma once

#include <cstdint>

constexpr int kPickableObjects = 11;  // the ten players, and object 10

// While a pick runs, the colour in which each object is drawn, without a texture; all 0 otherwise.
inline uint32_t g_pickColours[kPickableObjects];

// Picks at a point of the 640 x 480 picture, under FELOCK; always 1. The object found, 0-10, goes
// to the selection that the replay viewer fills while its screen is up.
int PICK_ObjectAt(int x, int y);
inline void (*g_pickSelect)(int object);

// The code of object n: n + 1 in base 3 as the red, green and blue digits, 127 a step.
uint32_t PICK_ColourFor(int object);

// The object of a 16-bit pixel, or -1 for black or a colour that codes none.
int PICK_DecodePixel(uint16_t pixel);
