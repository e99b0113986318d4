// Puts a movie's pictures on the screen. One movie at a time, on whichever thread may draw.
#pragma once

#include <cstdint>
#include <span>

#include "vaun/core/memory/memory.h"

struct MovieOutput {
  bool braxel;    // as textured tiles that fill the screen, not pixel for pixel
  int size_mode;  // a PvlSizeMode
  bool software_only;
};

constexpr int kMostMovieBuffers = 16;
constexpr int kTiledMovieOutput = 3;

// Opens the output for pictures of this size; false after a report. Tiles ignore the place, and
// take the card's memory: release the other textures first, and upload them afterwards.
bool initrender(int x, int y, int width, int height, int buffer_count, const MovieOutput& output);
void closerender();

// The rest is for an open output.

// Room for one decoded picture each.
std::span<const MemPtr<uint8_t>> Movie_Buffers();

void Movie_ShowPicture(std::span<const uint8_t> picture);

// kTiledMovieOutput, or the decoder's PvlOutputMode.
int Movie_OutputKind();
