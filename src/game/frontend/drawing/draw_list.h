// The list of pictures that make up a frame. It is emptied after each one, and the controls fill it
// again. Any thread.
#pragma once

#include <cstdint>

#include "platform/rect.h"
#include "platform/types.h"

struct SHAPE;

enum FEDRAWTYPE : int {
  kDrawBackground = 0,  // software only
  kDrawOpaque = 1,
  kDrawKeyed = 2,
  kDrawRemapped = 3,  // not in 3D
  kDrawBlended = 4,
  kDrawClippedBackground = 5,
  kDrawClippedOpaque = 6,
  kDrawClippedKeyed = 7,
  kDrawClippedRemapped = 8,
  kDrawClippedBlended = 9,

  // In 3D these take no texture, only the colours near the shape's left and right edges.
  kDrawGradient = 13,
  kDrawBevelledGradient = 14,
  kDrawTitledGradient = 15,

  kDrawRemoved = 16,
};

constexpr int FEDRAW_Unclipped(int type) {
  const bool clipped = type >= kDrawClippedBackground && type <= kDrawClippedBlended;
  return clipped ? type - kDrawClippedBackground : type;
}

// Layers are drawn from 0 upwards.
constexpr int kDrawLayers = 9;

// Owners of pictures that belong to no window. So is null, whose pictures never replace one
// another.
inline const HWND kFirstFreeOwner = reinterpret_cast<HWND>(-1);
inline const HWND kSecondFreeOwner = reinterpret_cast<HWND>(-2);

// Add a picture, with its hotspot at (x, y), in place of the owner's one with the same clip
// rectangle. It moves with a transition whose mask has one of `flags`. The shape must last until
// the frame is drawn or FE_RemoveOwner is called.
void FE_DrawShape(int x, int y, SHAPE* shape, int type, int layer, int left, int top, int right,
                  int bottom, uint32_t flags, HWND owner);
void FE_DrawShapeUnclipped(int x, int y, SHAPE* shape, int type, int layer, uint32_t flags,
                           HWND owner);
void FE_RemoveOwner(HWND owner);
void FE_ClearDrawList();

// With the software driver, have the background drawn again in a rectangle or under a shape.
void FE_RestoreBackgroundRect(int left, int top, int right, int bottom);
void FE_RestoreBackground(int x, int y, const SHAPE* shape, uint32_t flags);

// Draws at once, past the list.
void FE_DrawShapeNow(int x, int y, SHAPE* shape, int type);

// Fills a shape with what it would cover in the software frame.
void FE_GrabBackground(int x, int y, SHAPE* shape);

// What the calls above and the frame are made of.
void FEDRAW_Start();
void FEDRAW_Stop();
void FEDRAW_ClearList();
void FEDRAW_Add(int layer, int x, int y, SHAPE* shape, int type, uint32_t flags, HWND owner);
void FEDRAW_AddClipped(int layer, int x, int y, SHAPE* shape, int type, uint32_t flags,
                       const RECT& clip, HWND owner);

// Returns the length of the list, removed entries included.
int FEDRAW_RemoveOwner(HWND owner);

// Makes the frozen list, with copies of the shapes, from the pictures without a flag of `mask`.
void FEDRAW_Freeze(uint32_t mask);
void FEDRAW_FreeFrozen();

// Draws the list that is shown: in 3D through the driver, else into the current window.
void FEDRAW_DrawFrame();

// Functions, or null, that draw between layers 2 and 3. The second is left out when a hardware
// driver draws in 2D.
void FEDRAW_SetSceneHooks(void (*first)(), void (*second)());
