// A square texture that the game paints into: a window of its own holds the picture, and the
// texture takes a copy of it after each paint. The scoreboard's panels and the shot clocks. Game
// thread.
#pragma once

#include <cstdint>

struct DTEX_Texture;
struct SHAPE;
struct WINDOW;

struct PAINTEDTEXTURE {
  DTEX_Texture* texture = nullptr;
  WINDOW* window = nullptr;
  int side = 0;
};

// In 1-5-5-5, with three mip levels at texture detail 2 and above; empty when either cannot be
// made. The picture, when there is one, is its first content.
PAINTEDTEXTURE PAINTED_Make(int side, const char* name, const SHAPE* picture);
void PAINTED_Free(PAINTEDTEXTURE& painted);

// Makes the window current, with the fonts drawing into it, until PAINTED_End, which hands the
// picture to the texture.
bool PAINTED_Begin(PAINTEDTEXTURE& painted);
void PAINTED_End(PAINTEDTEXTURE& painted);

// A pixel as last painted; 0 outside.
uint16_t PAINTED_Pixel(const PAINTEDTEXTURE& painted, int x, int y);
