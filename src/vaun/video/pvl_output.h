// Shows decoded PVL pictures. These calls draw into the current window, so they belong to whichever
// thread may draw.
#pragma once

#include <cstdint>
#include <span>

enum PvlSizeMode {
  kPvlSameSize = 0,
  kPvlDoubleAlternateRows = 1,  // The odd rows are left as they are.
  kPvlDoubleSmoothRows = 2,
  kPvlDoubleSmooth = 3,
};

enum PvlConvertResult { kPvlConverted = 0, kPvlBadSizeMode = -1, kPvlBadDepth = -2 };

// Draws a picture with its corner at (x, y), clipped to whole pairs of its pixels. At 15 and 16
// bits x is rounded down to an even number; at 32 bits the picture cannot be doubled. A picture
// with fewer bytes than its size needs is not drawn.
PvlConvertResult PVL_ConvertFrame(int x, int y, std::span<const uint8_t> picture, int width,
                                  int height, int size_mode);

enum PvlOutputMode { kPvlOverlayOutput = 1, kPvlSoftwareOutput = 2 };

// Says where PVL_ShowFrame shows pictures until PVL_CloseOverlay. On a DirectDraw display they go
// to an overlay surface, unless `software_only`; on a 3D driver's pages, and once the overlay has
// failed, they are converted into the current window.
void PVL_OpenOverlay(int x, int y, int width, int height, int size_mode, bool software_only);
void PVL_ShowFrame(std::span<const uint8_t> picture);
void PVL_CloseOverlay();
PvlOutputMode PVL_OutputMode();
