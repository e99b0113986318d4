// Starting and stopping the 3D renderer, and its frame. Game thread, under FELOCK.
#pragma once

struct WINDOW;

// Starts it for the front end, or for a match in the arena and with the sides' texture codes;
// a match on the playground writes the court's code over the arena's. Register the slot types
// and upload the textures afterwards.
void RENDER_Init(bool frontend, char* arena, const char* home, const char* away);
// Settles a match's arena as RENDER_Init does: the playground takes the court's code for the
// arena's, and the outdoor-court flag says whether it is the court. The match's sound, which
// starts before the renderer, asks it first.
void RENDER_ChooseArena(char* arena);
void RENDER_Shutdown();
bool RENDER_IsFrontEnd();

// What the renderer asks of the front end, which fills this table before it starts the renderer:
// its texture pages, made again after each reset of the textures, and the background with its
// camera and lights. Until then each does nothing.
struct RENDERFRONTEND {
  void (*create_pages)();
  void (*load_background)();
  void (*free_background)();
  void (*update_camera)();
  void (*update_lights)();
  void (*draw_background)();
};
void RENDER_SetFrontEnd(const RENDERFRONTEND* front_end);
const RENDERFRONTEND& RENDER_FrontEnd();

// The player viewer behind the front end's screens, which stands above the renderer: it fills this
// table before the renderer starts. `start` and `stop` follow the front end's renderer; `frame`
// moves the figures once a frame and answers the draw slot to be drawn behind the screen, or -1.
struct RENDERFIGURE {
  void (*start)();
  void (*stop)();
  int (*frame)();
};
void RENDER_SetFrontEndFigure(const RENDERFIGURE* figure);
const RENDERFIGURE& RENDER_FrontEndFigure();

void RENDER_SetupLights();

// For a card that has a second texture unit, whenever a display mode has been set.
void RENDER_SetUpSecondUnit();

// Hands the graphics details to the driver, and remakes the textures if their level changed.
void RENDER_ApplyDisplayOptions();

// With the software driver, the window that keeps the picture of a still scene; else null.
WINDOW* RENDER_3DWindow();

// Whether the player behind the screens may be drawn. Any thread.
void RENDER_ShowFrontEndPlayer(bool show);
bool RENDER_FrontEndPlayerIsShown();

// Draws a frame from `stage` on, and returns 0, or with the software driver the stage to go on from
// once its time is up. `still` says that the scene has not changed since the last frame.
int RENDER_Frame(int stage, bool still);
int RENDER_FrontEndFrame(int stage, bool still);
void RENDER_FinishFrame();

// Save the render target in the 3D window, and put one quarter of it back. Software driver only.
void RENDER_PresentWhole();
void RENDER_PresentBand(int band);
