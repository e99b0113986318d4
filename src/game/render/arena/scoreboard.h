// The arena's hanging scoreboard: a model whose three panels (the game, the home five, the away
// five) are painted again whenever a value that they show changes, and whose screen pieces are
// shown or hidden in groups. Historic arenas hang a simpler board with one panel. Game thread.
#pragma once

#include <cstdint>

#include "vaun/core/diagnostics/error.h"

struct MODELPIECE;
struct SHAPE;
struct WINDOW;

// At the renderer's start for a match or the front end's 3D views, after the arena's set-up.
void SCOREBOARD_Setup();
// Forgets the model, the fonts and the panels' textures; at the renderer's stop.
void SCOREBOARD_Shutdown();

// Once a drawn match frame: paints the panels whose values changed, and draws the board when it
// can be seen.
void SCOREBOARD_Update();

// Shows the screen groups of the match (1) or of the front end's 3D views (0).
void SCOREBOARD_SetScreens(int mode);

// Prints a formatted text of at most 256 characters in the digit glyphs into the current window:
// align 0 from x, 1 centred on x, 2 ending at x.
void SCOREBOARD_DrawText(int x, int y, int align, const char* format, ...) VAUN_PRINTF(4);
// The width that SCOREBOARD_DrawText gives a text.
int SCOREBOARD_TextWidth(const char* text);

// Makes the next frame paint every panel and the shot clock, as at a match's start.
void SCOREBOARD_RepaintAll();

// While the match handles a change of period the board keeps showing the period before it; -1
// shows the match's own.
void SCOREBOARD_HoldPeriod(int period);

// What the main panel shows, as its change detection keeps it.
struct SCOREBOARDMAIN {
  int period;
  int clock;      // seconds from a minute up, else tenths
  int shotclock;  // seconds, -2 when the shot clock is off
  int score[2];   // home, away
  int fouls[2];
  int tofoul[2];  // fouls to give
  int timeouts[2];
  int bonus[2];
  bool operator==(const SCOREBOARDMAIN&) const = default;
};
SCOREBOARDMAIN SCOREBOARD_MainValues();

// What a player panel shows of one player.
struct SCOREBOARDROW {
  int number;  // -1 for "00"
  int value;   // the player's roster place
  int points, assists, fouls;
  bool operator==(const SCOREBOARDROW&) const = default;
};
constexpr int kScoreboardRows = 5;
SCOREBOARDROW SCOREBOARD_PlayerValues(int side, int row);

// How many times each panel was painted since the set-up: main, home, away; for the tests.
struct SCOREBOARDPAINTS {
  int main, home, away;
};
SCOREBOARDPAINTS SCOREBOARD_Paints();

// A pixel of a panel as last painted, in 1-5-5-5; 0 outside it or without the panel.
enum ScoreboardPanel : int { kPanelMain, kPanelHome, kPanelAway };
uint16_t SCOREBOARD_PanelPixel(int panel, int x, int y);

// The board's body and the screen pieces, for the scene and the tests; null without a board.
MODELPIECE* SCOREBOARD_Body();
MODELPIECE* SCOREBOARD_Screen(int index);
int SCOREBOARD_ScreenCount();

// Tools for pictures on the screens' textures: each takes FELOCK. A locked texture is the current
// window until it is unlocked; null when the board has no texture of that name.
WINDOW* SCOREBOARD_LockTexture(const char* name);
void SCOREBOARD_UnlockTexture();
int SCOREBOARD_TextureWidth(const char* name);
int SCOREBOARD_TextureHeight(const char* name);
int SCOREBOARD_TextureDepth(const char* name);
// The shape at its own position.
void SCOREBOARD_DrawShape(const char* name, const SHAPE* shape);
// The shape as wide as the texture, centred in the panel's aspect over a dark ground.
void SCOREBOARD_DrawShapeFitted(const char* name, const SHAPE* shape);
// The picture of one texture in another, over the same ground.
void SCOREBOARD_CopyTexture(const char* from, const char* to);
