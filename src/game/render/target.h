// Where the driver draws, and flat things drawn in front of the scene. Coordinates are pixels and
// colours 0xAARRGGBB. Game thread, or under FELOCK.
#pragma once

#include <cstdint>

#include "braxd/driver.h"

struct DTEX_Texture;
struct SHAPE;
struct WINDOW;

// Selects one of the driver's pages, a braxel::Page.
void RENDER_SelectWindow(int page);

// Has the software driver draw into a window of ours instead, until null is given.
void RENDER_SetTarget(WINDOW* window);
WINDOW* RENDER_Target();

void RENDER_ClearScreen();

// Shows the back page.
void Draw_Flip();

// A vertex that passes every depth test.
constexpr BRAXELVERTEX RENDER_FlatVertex(float x, float y, uint32_t colour, float u = 0,
                                         float v = 0) {
  return {x, y, 0.000001f, 0.98f, colour, 0, u, v};
}

// Draws a shape into the current window, top left at (x, y). A 5-6-5 shape drawn on a 5-5-5
// screen also sets bit 15 of each pixel of the window under a pixel of its own, within the clip,
// so that the window's picture keeps them opaque as a texture.
void RENDER_DrawShapeMasked(const SHAPE* shape, int x, int y);

void RENDER_DrawLine(float x0, float y0, float x1, float y1, uint32_t colour);
void RENDER_DrawRect(float x, float y, float width, float height, uint32_t colour);

// Gives the four vertices, clockwise from the top left, the colour and the whole texture.
void RENDER_DrawColourQuad(DTEX_Texture* texture, BRAXELVERTEX vertices[4], uint32_t colour);

// A negative width or height mirrors the texture.
void RENDER_DrawSprite(DTEX_Texture* texture, float x, float y, float width, float height,
                       uint32_t colour);
