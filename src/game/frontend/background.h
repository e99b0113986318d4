// What lies behind the screens: a picture with the software driver, else a wave of shaded quads.
#pragma once

enum BackgroundScheme : int {
  kSchemeBlue = 0,
  kSchemeBrown = 1,
  kSchemeTeal = 2,
  kSchemeOlive = 3,
  kSchemePurple = 4,
  kSchemeBlack = 5,  // as is any other number
};

// For the renderer's start and stop.
void FEBG_Load();
void FEBG_Free();

// Starts a fade from the present colour. FEBG_GetFade goes from 0 to 1 with it. Any thread.
void FEBG_SetScheme(int scheme);
float FEBG_GetFade();

// Under FELOCK.
void FEBG_Draw();

// While this is on, the loading screen's picture stands in for the background. Switching it off
// puts back the moving-background option that FEBG_SaveOption saw.
void FEBG_SetLoadingScreen(bool on);
bool FEBG_IsLoadingScreen();
void FEBG_SaveOption();

// Enters the screen that shows only the background, until that has faded out before a match.
void FEBG_ShowcaseEnter();
