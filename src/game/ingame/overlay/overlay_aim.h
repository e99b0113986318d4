// The aiming meter of the inbounds, the check ball, the aimed shots and the free throws.
#pragma once

struct Overlay;
struct SHAPE;
struct SHAPEFILE;

struct OVERLAYAIM {
  SHAPE *bar, *field, *marker;  // "wbar", "HiCr", "HiBl"
};

inline OVERLAYAIM OVERLAYAIMSHAPES;

// Finds the meter's shapes in the match's in-game shape file; null forgets them.
void OVERLAY_FindAimShapes(const SHAPEFILE* file);
// The markers that the present situation shows while a user sets the aim: 0, 1 (across) or 2
// (across and up).
int OVERLAY_AimMarkers();

void OVERLAY_InitAimMeter(Overlay* message);
void OVERLAY_DrawAimMeter(Overlay* message);
