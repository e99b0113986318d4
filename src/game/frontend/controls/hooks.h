// What the controls need from the modules above them. Each is set once, from any thread, to
// something that lives for good; until then the controls do without.
#pragma once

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
