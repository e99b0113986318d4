// The advertising boards along the court: each quad of the board piece shows one panel of the
// board art, and after a minute rolls the next one into view. Game thread.
#pragma once

struct MODELPIECE;

// At the renderer's start, once the arena is set up: a board a quad of the board piece, each with
// a program of panels and a place in it drawn by lot.
void ARENA_SetupAdBoards();
void ARENA_FreeAdBoards();

// Once a frame before the viewports: the boards' rolls, and their texture coordinates.
void ARENA_AnimateAdBoards();
// Takes the tick reference anew at the next frame, as after the frame driver caught up.
void ARENA_RestartAdBoards();
// Whether the frame driver is catching up: no board starts to roll, and a roll snaps to its end.
void ARENA_SetCatchingUp(bool catching_up);

// Writes the coordinates of one board's panel into its four vertices and their reflection.
void ARENA_SetBoardCoords(int board, const int* vertices);

// For tests and the pictures.
struct ADBOARD {
  int program;  // 0: it shows panels 0-3; 1 its own, 4-15
  int panel;
  float scroll;  // texels
  int elapsed;   // ticks
  int showtime;
};
int ARENA_BoardCount();
const ADBOARD& ARENA_Board(int board);
void ARENA_AnimateAdBoardsBy(int ticks);
