// The front end's frame. The game thread draws it; the controls, which live on the window thread,
// only hand their pictures to the draw list.
#pragma once

#include "game/state/front_end_size.h"

struct CRITSECT;
struct WINDOW;

// Guards the draw lists. Taken after FELOCK, and before the lock of the shape cache. Both exist
// from FE_Start on.
extern CRITSECT* FERENDERLOCK;
extern CRITSECT* FETEXLOCK;

// Around the whole top loop.
void FE_Start();
void FE_Stop();

// Around each front-end loop. The front end begins frozen, until a transition brings a screen in.
void FE_Init();
void FE_Shutdown();
bool FE_IsActive();

// Makes one frame, or sleeps a little while the game is in the background. It waits for the window
// thread, so call it on the game thread with no lock held.
void FE_Idle();

// The two halves of a frame. FE_StepScene works on the background and says whether a new picture of
// it is complete. FE_Render draws and shows the list, and says whether the drawing path changed.
bool FE_StepScene(bool reset);
bool FE_Render(bool resubmitted);

// Called at the end of each frame; may be null.
void FE_SetFrameHook(void (*hook)());

// A screen that draws a picture of its own behind its controls runs this once a frame, in place of
// the background's step and with no lock held; `force` asks for the whole picture. Null for none.
void FE_SetSceneStep(void (*step)(bool force));

// The suspended match below a screen shown over it, which the front end draws as the screen's
// background. The match's loop fills it for as long as it runs the front end; null outside, and an
// empty entry is skipped. Game thread, under FELOCK.
struct FEMATCHCALLS {
  // Steps the match's cameras; non-zero while one still moves.
  int (*update_cameras)();
  // Draws the match as it was left into the page drawn into; `full` asks for a new picture, and
  // without it nothing that has not changed is drawn again. Returns 0 when a new picture is
  // complete.
  int (*draw_paused_frame)(bool full);
};
void FE_SetMatchCalls(const FEMATCHCALLS* calls);

// Whether the screen is shown over the suspended match, which is then its background. The screens
// with a player of their own show him in the arena instead.
bool FE_IsOverMatch();

// Makes the next background be drawn afresh. Any thread, as is all that follows.
void FE_RequestRedraw();

// While the front end is not interactive it shows a frozen copy of the draw list, without the
// pictures that have a flag of `mask`.
void FE_SetInteractive(bool on, unsigned mask, bool keep_portraits);
void FE_SetInteractiveLocked(bool on, unsigned mask);
bool FE_IsInteractive();

// Freeze the screen as it stands and hide the cursor, and the reverse.
void FE_FreezeScreen();
void FE_UnfreezeScreen();

// With the software driver, the last complete picture of the background; else null. Under FELOCK.
WINDOW* FE_BackgroundWindow();

// With the software driver, where the frame is put together; else null. Under FELOCK.
WINDOW* FE_CompositionWindow();

constexpr int FE_FixMul(int a, int b) { return static_cast<long long>(a) * b >> 16; }
