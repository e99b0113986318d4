// The rows of the overlay's messages: where each one stands, how long it holds, how it waits for
// its screen area and which handlers fill, draw and blit it.
#pragma once

#include <cstdint>

struct Overlay;

using OverlayHandler = void (*)(Overlay* message);

// How a request waits while its slide group is occupied.
enum OverlayQueueMode : int32_t {
  kOverlayQueueReplace = 0,    // it replaces everything that waits in its group
  kOverlayQueueAppend = 1,     // it joins the end of the queue
  kOverlayQueueKeepFirst = 2,  // it is dropped when anything already waits
};

// How a message enters and leaves the screen.
enum OverlayGroup : int32_t {
  kOverlayStatic = 0,  // shows and hides in place; any number at once
  kOverlayFromTop = 1,
  kOverlaySecondSlide = 2,  // a sliding group with a queue of its own
  kOverlayFromBottom = 3,
};

constexpr int kOverlayMessageCount = 60;
constexpr int kOverlaySlideGroups = 3;  // groups 1, 2 and 3 slide and queue

struct OVERLAYROW {
  int32_t x, y;   // the anchor in the 640 x 480 overlay space; -1: the init handler sets it
  int32_t hold;   // in match ticks
  int32_t queue;  // OverlayQueueMode
  int32_t group;  // OverlayGroup
  OverlayHandler init, draw, blit;
};

// Indexed by message id. The handler families fill their rows' handlers.
extern OVERLAYROW OverlayMessageTable[kOverlayMessageCount];

// The blit handler of the rows that draw only through their windows' shapes.
void OVERLAY_BlitNothing(Overlay* message);
