// The replay screen's cameras and target: the choice among the broadcast cameras and the highlight
// shots, the manual and free cameras driven with the mouse, and the player, ball or point that the
// camera looks at, flashed when it is chosen. Game thread, but where it says otherwise.
#pragma once

#include <cstdint>

// The cameras that the screen offers, in the chooser's order, and the highlight shots.
constexpr int kReplayCameraCount = 10;
constexpr int kReplayHighlightShots = 20;
int PCREPLAY_CameraAt(int position);
int PCREPLAY_HighlightShotAt(int row);
const char* PCREPLAY_HighlightShotName(int row);
// The position of a camera in the list, or of the running highlight shot; 0 when it is not there.
int PCREPLAY_CameraPosition(int id);
int PCREPLAY_HighlightPosition();

// Tells the cameras in which half of the court the ball is, for their cuts.
void PCREPLAY_TellCourtHalf();

// Selects a camera for the replay and for the match's camera option.
void PCREPLAY_SelectCamera(int id);
// The manual camera, unless the manual or the free one is on already.
void PCREPLAY_EnsureManual();
void PCREPLAY_BeginOrbit();

// Whether the reverse angle can be had with the camera option.
bool PCREPLAY_ReverseAllowed();

// The target: the ball, a player picked in the picture, or a point pushed by the target pad.
void PCREPLAY_TargetBall();
void PCREPLAY_SelectTarget(int index);
// One step of the target pad: 1 up the screen, 2 down, 3 left, 4 right.
void PCREPLAY_NudgeTarget(int direction);
void PCREPLAY_PickNearestTarget();
void PCREPLAY_ApplyTarget(bool store);

// A turn of the manual or free camera: 5 pitch up, 6 down, 7 yaw one way, 8 the other; any other
// value stops turning.
void PCREPLAY_TurnCamera(int turn);

// What the mouse began on the window thread: a grab of one of the three pads, at a point in it.
void PCREPLAY_Grab(int drag, int x, int y);
// A button of the camera panel or the transport held, stepped or let go; window thread.
void PCREPLAY_Hold(int mode, int message);

// In each step of the screen: grabs become drags, held buttons repeat, and the mouse moves what
// is dragged. The screen gives the windows of the three pads, to put the cursor back on.
void PCREPLAY_UpdateButtons();
void PCREPLAY_UpdateDrag();
void PCREPLAY_EndDrag();

// The screen's part in a drag: the pad under which the cursor goes back when it ends.
inline void (*g_replayDragEnded)(int drag, int x, int y);
