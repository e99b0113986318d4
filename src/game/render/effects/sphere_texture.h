// A shaded dome for lit highlights: a 32 x 32 texture "sphere" in 5-6-5 grey, brightest at its
// middle and black beyond a radius of 14. Game thread.
#pragma once

#include <cstdint>

struct DTEX_Texture;

DTEX_Texture* RENDER_MakeSphereTexture();

// The dome's texel at (x, y) of 0-31, as the texture holds it.
uint16_t RENDER_SphereTexel(int x, int y);
