// The match's frame: the loop draws it whole and shows it, while a front-end screen over a
// suspended match draws it in slices. Game thread.
#pragma once

// Draws the viewports, the markers and the overlay, and shows the frame.
void Draw_GameFrame();
void Draw_Frame();
void Draw_Viewports();
// Draws and shows the frame again, for a paused match.
void Draw_Redraw();

// The match scene alone, into a rectangle of the page or window drawn into (edges in pixels), as
// the replay viewer shows it; each object that it flashes is drawn in its highlight colour. The
// whole screen is the view again afterwards. Under FELOCK.
void Draw_Picture(int left, int top, int right, int bottom);

// The cameras cut: the next slow frame may be left out while they settle.
void Draw_CameraCut();
// The match's cameras, which stand above the renderer: the loop fills this with their update,
// non-zero while one still moves. A pending cut is dropped once they have settled. Null: never.
using DrawCameraUpdate = int (*)();
void Draw_SetCameraUpdate(DrawCameraUpdate update);
// The frame must be drawn whole, whatever the cut.
bool Draw_NeedsFullDraw();

// One slice of the match scene behind a front-end screen, from `stage` (0 or -1 for a new frame);
// returns the stage to go on from, or 0 when the frame is complete.
int RENDER_GameFrame(int stage);

// The in-game interface's step of each drawn frame, which draws the captions over the scene; it
// fills this before the match's first frame. Null draws none.
using DrawOverlayStep = void (*)();
void Draw_SetOverlayStep(DrawOverlayStep step);

// Whether the frame is drawn behind a front-end screen.
bool RENDER_IsBehindFrontEnd();
