// Flat shapes drawn from points already in the camera's space, for the arena's effects: camera
// flashes, glows and pools of light. Game thread, inside a frame.
#pragma once

#include <cstdint>
#include <span>

#include "vaun/geom/vector.h"

// Untextured, both sides, added to the picture; and back to the normal states.
void EYE_BeginAdded();
void EYE_EndAdded();

// Projects the points, colours them and draws the triangles of the index list, cut at the edges
// of the view. Leaves the view matrix loaded again.
void EYE_DrawTriangles(std::span<const VECTOR3> points, uint32_t colour,
                       std::span<const int> indices);
// The same with a colour for each point, shaded between them.
void EYE_DrawTriangles(std::span<const VECTOR3> points, std::span<const uint32_t> colours,
                       std::span<const int> indices);
