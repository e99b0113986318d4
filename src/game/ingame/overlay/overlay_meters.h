// The shoot-out's score meters: a column of points for each of its two shooters, filled one bar a
// point scored, with the total under it, in the bottom corners of the screen.
#pragma once

struct Overlay;
struct SHAPE;
struct SHAPEFILE;

struct OVERLAYMETERS {
  SHAPEFILE* file;
  SHAPE *meter, *bar;  // "metr", "tbar"
};

inline OVERLAYMETERS OVERLAYMETERGRAPHICS;

// Loads the meter and its bar for a shoot-out; a missing file leaves the meters undrawn.
void OVERLAY_LoadMeters();
void OVERLAY_FreeMeters();

// The points of the shooter that a meter shows: row 7 the first of the two (the second when two
// shoot at once), row 8 the other; the sum of his racks.
int OVERLAY_ShooterTotal(int id);

void OVERLAY_InitScoreMeter(Overlay* message);  // rows 7 and 8
void OVERLAY_DrawScoreMeter(Overlay* message);
