// The people in the stands, one to a cell of 32 by 64 pixels: a seat's back, and over it someone
// in their own colours who sits, claps or stands up and cheers, in frames that loop.
#pragma once

#include "mkdata/draw/canvas.h"

namespace mkdata {

inline constexpr int kCellWidth = 32;
inline constexpr int kCellHeight = 64;
inline constexpr int kSpectatorFrames = 15;  // a state's loop
inline constexpr int kSpectatorStates = 3;   // seated, clapping, on their feet

// The back of an empty seat, in a cell whose top-left corner is at (x, y).
void DrawSeat(Canvas& canvas, double x, double y);

// Person `who` (any number; each looks their own), in a state and a frame of its loop. Floor
// people stand by the court: they have no seat and stand taller.
void DrawSpectator(Canvas& canvas, double x, double y, int who, int state, int frame,
                   bool floor = false);

}  // namespace mkdata
