// The broadcast overlay's captions: the list of current messages, their queues by slide group,
// and their slide in, hold and slide out, one step a drawn frame. Everything runs on the game
// thread, and does nothing while the overlay is not started or while the front end runs.
#pragma once

#include <cstdint>

struct WINDOW;

constexpr int kOverlayTextSize = 80;  // 79 characters and a terminator

enum OverlayState : int32_t {
  kOverlayFinished = 0,
  kOverlaySlidingIn = 2,
  kOverlayHolding = 3,
  kOverlaySlidingOut = 4,
  kOverlaySlidingInToLeave = 5,  // dismissed while sliding in
  kOverlayLeaving = 6,           // dismissed: vanishes without sliding when its hold runs out
};

// One current message.
struct Overlay {
  int32_t id;                // its row of OverlayMessageTable
  int32_t value;             // the caller's; -1 none
  int32_t hold;              // ticks left
  int32_t x, y;              // the anchor; y moves while the message slides
  int32_t originx, originy;  // the anchor inside the measured box
  int32_t left, top, right, bottom;
  int32_t group;
  int32_t offset;     // pixels left to slide
  int32_t state;      // OverlayState
  int32_t transient;  // 0 for the permanent messages made at the start
  int32_t values[4];  // the handlers'; the substitution keeps incoming, outgoing and side here
  char texts[3][kOverlayTextSize];
  int32_t building;  // while the init handler runs
  int32_t visible;   // a hidden transient message is freed by the next update
  char text[kOverlayTextSize];
  WINDOW* window;
  Overlay* next;
};

// A request that waits for its slide group.
struct OverlayQueueEntry {
  int32_t id, value;
  int32_t incoming, outgoing, side;
  char text[kOverlayTextSize];
  OverlayQueueEntry* next;
};

struct OVERLAYSTATE {
  int32_t active;
  Overlay* head;                 // the newest first; the permanent messages at the tail
  OverlayQueueEntry* queues[3];  // groups 1, 2 and 3
  int32_t windowdepth;           // of the windows that the clocks make themselves
  int32_t runthreshold;          // the points that make a scoring run worth a caption
  int32_t pendingside, pendingincoming, pendingoutgoing;  // for the next substitution message
};

inline OVERLAYSTATE OVERLAYSTATUS;

// Starts the overlay for a match and makes its permanent messages.
void OVERLAY_Init();
// Makes the shoot-out's permanent messages.
void OVERLAY_InitShootout();
void OVERLAY_AddPermanent(int id);
// Asks for message `id` with a value and a text (null for none).
void OVERLAY_Show(int id, int value, const char* text);
// Shows the substitution of `incoming` for `outgoing` on a side (non-zero: away).
void OVERLAY_ShowSubstitution(int side, int incoming, int outgoing);
// The first message of a slide group leaves early. Whether there was one.
int OVERLAY_Dismiss(int group);
// The first message with the id is hidden and freed by the next update. Whether there was one.
int OVERLAY_Cancel(int id);
// The same for the play-call card (42-45) of a value; its id, or 0.
int OVERLAY_CancelByValue(int value);
// The first message with the id takes a value and a text (null keeps its text); message 47 shows
// for 1 and hides for 0.
void OVERLAY_SetValue(int id, int value, const char* text);
// Gives the first message with the id a ready-made window, centred at the bottom; null detaches.
void OVERLAY_AttachWindow(int id, WINDOW* window);
// Frees every transient message and every waiting request.
void OVERLAY_Purge();
// Frees every message and every waiting request.
void OVERLAY_Clear();
// Moves, draws and frees the messages once a drawn frame, and starts those that waited.
void OVERLAY_Update();
void OVERLAY_Shutdown();
