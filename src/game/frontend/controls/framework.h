// The front end's controls are child windows. Controls.dll draws each into a surface of its own,
// which the control hands to the draw list.
//
// Their procedures and all callbacks run on the window thread. FELOCK guards every control's
// record, so no other thread may send to a control, or show, enable or move one, while it holds
// FELOCK. Callbacks run without the lock, except those that a control calls while it is drawn, and
// may destroy their control.
#pragma once

#include "platform/rect.h"
#include "platform/thread.h"
#include "platform/types.h"

struct CONTROLSEXPORTS;
struct SHAPE;
struct WINDOW;

// Loads Controls.dll and registers the classes, handlers and hooks. Needs the main window, FELOCK
// and the virtual folders. A failure ends the program.
void VOCT_InitControls();
void VOCT_ReleaseControls();

// The entry points of Controls.dll, between those two calls. Call them under FELOCK.
const CONTROLSEXPORTS& VOCT_Controls();

// Sees every posted message, timers and input included, before it is dispatched.
using GLOBALMSGCALLBACK = void (*)(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
GLOBALMSGCALLBACK VOCT_SetGlobalMsgCallback(GLOBALMSGCALLBACK callback);  // returns its argument
GLOBALMSGCALLBACK VOCT_GetGlobalMsgCallback();

// The text control that shows the hint of the control under the pointer.
void VOCT_SetHintWindow(HWND window);
HWND VOCT_GetHintWindow();

// Where the drag in progress started, or null.
HWND VOCT_GetDragWindow();

// Controls animate only while this is true.
bool VOCT_IsAppActive();

// For whatever notices that the player is there. The second says whether attract mode was on.
void VOCT_ResetIdleTimer();
bool VOCT_EndAttractMode();

// The time since the player was last noticed. Any thread.
DWORD VOCT_IdleMilliseconds();

// Hands every visible control's present picture to the draw list. Sends nothing, so any thread may
// call it, also under FELOCK. False when there is no panel.
bool VOCT_ResubmitAll();

// Waits for the window thread's answer to a posted kMsgResubmitAll.
enum class ResubmitAnswer { kResubmitted, kNothingToDraw, kTimedOut };
ResubmitAnswer VOCT_WaitForResubmit(DWORD milliseconds);

int VOCT_GetPanelCount();

// What a panel or control shows, or null. Valid until it changes size; use them under FELOCK.
SHAPE* VOCT_GetBackgroundShape(HWND window);
WINDOW* VOCT_GetControlWindow(HWND window);

// In the parent's client coordinates; any output may be null. False when there is no such window.
bool VOCT_GetWindowRect(HWND window, int* x, int* y, int* width, int* height);
void VOCT_MoveControl(HWND window, int x, int y);

void VOCT_ShowChildren(HWND parent, HWND except);
void VOCT_HideChildren(HWND parent, HWND except);
void VOCT_EnableChildren(HWND parent, HWND except);
void VOCT_DisableChildren(HWND parent, HWND except);

// Puts the panel's picture over an area of the main window, or with null over the whole control.
void VOCT_EraseControl(HWND window, const RECT* area);

// Makes the point of a WM_MOUSEMOVE the runtime's cursor position.
void VOCT_TrackCursor(HWND window, WPARAM wparam, LPARAM lparam);

// Starts a thread that nobody will wait for, and returns its id.
DWORD VOCT_StartThread(LPTHREAD_START_ROUTINE routine, void* parameter);
