// How a screen arrives and leaves: its pictures slide, or with a 3D card zoom, swing and spin.
// Only pictures that have a flag of the transition's mask move.
#pragma once

#include <cstdint>

#include "platform/rect.h"
#include "vaun/geom/vector.h"

enum WipeType : int {
  kWipeInFromLeft = 0,
  kWipeInFromRight = 1,
  kWipeInFromTop = 2,
  kWipeInFromBottom = 3,
  kWipeInZoom = 4,
  kWipeInSwing = 5,
  kWipeInSpin = 6,
  kWipeInRoll = 7,
  kWipeOutToLeft = 8,
  kWipeOutToRight = 9,
  kWipeOutToTop = 10,
  kWipeOutToBottom = 11,
  kWipeOutZoom = 12,
  kWipeOutSwing = 13,
  kWipeOutSpin = 14,
  kWipeOutRoll = 15,
  kWipePushLeft = 16,  // as the slides out, but started as a transition in
  kWipePushRight = 17,
  kWipeRandomSlide = 18,
  kWipeRandom3D = 19,
  kWipeRandom = 20,
  kWipeCut = 21,
};

// The mask of a pop-up, which leaves the screen below it as it is.
constexpr uint32_t kPopupTransitionMask = 4;

// Runs once on the window thread, with no lock held, when its transition has ended.
using TransitionCallback = void (*)(intptr_t argument);

// Start a transition, from any thread. While one runs the request waits for its end, and takes the
// place of any that was waiting. The end of a transition out freezes the front end.
void FE_StartTransitionIn(TransitionCallback callback, intptr_t argument, int type, uint32_t mask);
void FE_StartTransitionOut(TransitionCallback callback, intptr_t argument, int type, uint32_t mask);

bool FE_InTransition();

// What a request becomes on the current screen, before any random choice.
int FE_MapTransitionType(int type);

// Calls the callback of the transition that has ended, if any. For the window thread's handler.
void FE_RunCompletion();

// The rest is for the frame and the draw list.

// `resubmitted` says that the controls' pictures are in this frame's list.
void FE_StepTransition(bool resubmitted);
bool FE_CompletionIsPending();
void FE_StartQueuedTransition();

// Takes the time off a running transition and forgets its 3D transform.
void FE_ResetTransition();

// Moves a picture with these flags, and its clip rectangle, by the current slide. Under FELOCK.
void FE_TransitionOffset(int* x, int* y, RECT* clip, uint32_t flags);

// The same for what cannot be turned in space: it slides during a 3D wipe too.
void FE_TransitionOffsetFlat(int* x, int* y, uint32_t flags);

// The corners of a picture get the offsets and the depth, then the rotation, then the translation.
struct TRANSITION3D {
  MATRIX3 rotation;
  float offsetx, offsety;
  float depth;
  VECTOR3 translation;
  uint32_t alphalimit;  // in the top byte; 0 hides the pictures
  bool active;
};

// Works out this frame's transform. Under FELOCK.
void FE_DrawTransition3D();

// The transform for a picture with these flags, or null when it lies flat.
const TRANSITION3D* FE_Transition3D(uint32_t flags);
