// The crowd's camera flashes: a burst of white pops around the court at big moments, at random
// places in four regions by the court and at the stands' own points. Game thread.
#pragma once

#include "vaun/geom/vector.h"

constexpr int kFlashStandPoints = 6;
constexpr int kFlashRandomPoints = 10;

// The points of the stands, from the arena's flashes piece; none until they are given.
void FLASH_SetStandPoints(const VECTOR3* points, int count);

// Starts a burst of `least` to `most` flashes, unless one runs or the match is on the playground.
void FLASH_Start(int least, int most);
void FLASH_Stop();
bool FLASH_IsRunning();

// Once a drawn scene: fires some of the burst's flashes and draws them. A burst ends after 60
// frames or once every flash has fired.
void FLASH_Draw();
