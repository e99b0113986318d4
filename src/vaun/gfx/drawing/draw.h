// Pixels, lines and rectangles in the current window. Colours are in the window's own format (see
// COLOUR_pack), and nothing is drawn outside its clip rectangle.
#pragma once

#include <cstdint>

void GRAPH_plot(int x, int y, uint32_t colour);

// The raw pixel; 0 outside the clip rectangle.
uint32_t GRAPH_getpixel(int x, int y);

// Blends a colour 0xAARRGGBB into a pixel. It is premultiplied unless UnattenuatedFlag is set.
void GRAPH_plotalpha(int x, int y, uint32_t colour);

void WINDOW_fillrect(int x, int y, int width, int height, uint32_t colour);

// Fills the clip rectangle.
void WINDOW_clear(uint32_t colour);

// Fills the front display page, then the back one.
void GRAPH_clearpages(uint32_t colour);

// The outline between two corners, both included. On an unlocked driver page this and GRAPH_line go
// through the driver, whose colours are 0xAARRGGBB.
void GRAPH_framerect(int x0, int y0, int x1, int y1, uint32_t colour);

// A line without its end point.
void GRAPH_line(int x0, int y0, int x1, int y1, uint32_t colour);

// Cuts a line to the clip rectangle, perhaps exchanging its ends. False when nothing remains.
bool GRAPH_lineclip(int* x0, int* y0, int* x1, int* y1);

// The same shapes as primitives of the 3D driver, in its present state. Colours are 0xAARRGGBB.
void DRV_rect(float x, float y, float width, float height, uint32_t colour);
void DRV_frame(float x0, float y0, float x1, float y1, uint32_t colour);
void DRV_pixel(float x, float y, uint32_t colour);
void DRV_line(float x0, float y0, float x1, float y1, uint32_t colour);
