// The lens flares of the roof lights, and the glow sprites of lights that models carry, added to
// the picture after the arena. Game thread, inside a match frame.
#pragma once

#include "vaun/geom/vector.h"

// The flares of six of the roof's lights, away from the playground, where the card adds colour.
void RENDER_DrawRoofFlares();
// One light's flare: a chain of coloured rings along the line from it through the screen's centre.
void RENDER_DrawFlare(const VECTOR3& light, float scale);
// One glow sprite round a light.
void RENDER_DrawLightGlow(const VECTOR3& light);

// The roof light of a row (0-17) and place in it (0-15), and the flares' axis through the screen's
// centre for a light projected at (x, y) of a screen of that size: (1, 0) exactly at the centre.
VECTOR3 RENDER_RoofLight(int row, int place);
struct FLAREAXIS {
  float x, y;
  int dim;  // how much each rim channel is dimmed, 64 at most
};
FLAREAXIS RENDER_FlareAxis(float x, float y, float width, float height);
