// The still picture and progress bar that show while a match loads. Game thread.
#pragma once

#include <atomic>

// While this is set, every file that VPATH_LoadShape loads is a step of the bar.
extern std::atomic<bool> g_bLoadingActive;
// While this is clear, steps are counted and nothing is drawn. Start-up sets it.
extern bool g_bFirstLoad;

// Keeps a copy of the screen, to be shown behind the bar in place of the title picture.
void LOADSCRN_GrabBackground();
void LOADSCRN_DrawBackground();  // into the current window
void LOADSCRN_ShowBackground();  // on the screen
void LOADSCRN_FreeBackground();

// What the number of files that a match loads depends on.
struct MatchLoad {
  bool practice = false;
  bool one_on_one = false;
  bool shoot_out = false;
  int players = 0;  // both rosters, or the shooters
  int speech_volume = 0;
  int arena_speech_volume = 0;
  int active_speech_volume = 0;
  int speech_language = 0;
  int speech_banks = 0;
};

int LOADSCRN_EstimateSteps(const MatchLoad& match);

// Shows the background, and creates a bar of as many steps as the match is expected to take.
void LOADSCRN_Begin(const MatchLoad& match);
void LOADSCRN_Step();
// Fills the bar.
void LOADSCRN_Complete();
// Lets the front end's background move again, and frees the copy of the screen.
void LOADSCRN_End();

// There is one bar at most.
void LOADSCRN_CreateBar(int total);
void LOADSCRN_DestroyBar();

// The title picture with "Loading..." on it, for the way back from a match.
void LOADSCRN_ShowLoading();
