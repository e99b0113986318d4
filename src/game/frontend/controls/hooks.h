// What the controls need from the modules above them. Each fills its table once, from any thread,
// with a record that lives for good; until then the controls do without.
#pragma once

#include "platform/types.h"

// Filled by the layout manager. All run on the window thread, all but the last two under FELOCK.
struct VOCTLAYOUTHOOKS {
  HWND (*screen_frame)();
  HWND (*toolbar_window)();  // null without a toolbar
  void (*enable_toolbar)(bool enable);
  bool (*is_dialog_open)();
  HWND (*list_window)();  // the panel of the open pop-up list or drop-down, or null

  // The player clicked outside that list: forget its selection callback, close it.
  void (*dismiss_list)();
  // A list's panel is being destroyed: run its selection callback, then its closing callback.
  void (*list_closed)();
};
void VOCT_SetLayoutHooks(const VOCTLAYOUTHOOKS* hooks);

// Filled by the sound manager.
struct VOCTSOUNDHOOKS {
  void (*play_effect)(int sample);  // of the front end's bank
  void (*start_loop)();             // while a slider repeats
  void (*stop_loop)();
};
void VOCT_SetSoundHooks(const VOCTSOUNDHOOKS* hooks);

// When the main window has been closed, `close` runs on the game thread just before the program
// exits: the place to close the league's tables and the network.
void VOCT_SetQuitHook(void (*close)());
