// The match scene, drawn once for each viewport: the arena, the crowd and stands, the baskets and
// what moves on the court, in a fixed order. Game thread.
#pragma once

#include <cstdint>

struct ACTOR;

// Whether a scripted scene plays, as the scenes tell once they have started one: its figures
// carry no labels and cast their blobs.
inline int (*g_sceneRunning)() = nullptr;
inline bool RENDER_SceneRunning() { return g_sceneRunning && g_sceneRunning() != 0; }

// One viewport, through the current camera.
void RENDER_DrawScene();
void RENDER_DrawSceneBody();

// What moves on the court, when the state sort is not in force.
void RENDER_DrawActors();

// The items of the draw-order list, in one go.
void RENDER_DrawItemList();

// The software driver's background: the apron in place of a clear; true on the outdoor court,
// which has none.
bool RENDER_SoftClearWithApron();

// The players', the balls' and the racks' depths and matrices, and the baskets'.
void RENDER_PrepareCourt();

// Hides and shows the arena's optional pieces for the details, the camera and the court.
void RENDER_UpdatePieceVisibility();

// Sets a figure's animation rate: 78 is the normal one.
void RENDER_SetObjectAnimRate(ACTOR* player, int rate);

// Players standing within 16 units of another, a bit each; hardware only.
uint32_t RENDER_NearPlayersMask();

// While set, a frame drawn in stages leaves out the players, their markers and labels.
void RENDER_SetStagedFrame(bool staged);
bool RENDER_IsStagedFrame();

// The software driver draws the arena's apron in place of clearing the picture.
void RENDER_SetApronBackground(bool apron);
bool RENDER_WantsApron();
