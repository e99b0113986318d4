// The scene player: one scene at a time takes the match's camera, its actors' clips, the lights,
// the crowd's cues and the commentary for its length, frame by frame. Game thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "game/animation/scenes/scene_file.h"

// SEQ_Start's anchor when the scene is measured from the centre of the court, looking along +x.
inline constexpr int kSceneAnchorCourt = -1;

// Starts the scene of that name (of the anims folder) for the lead actor (an object id 0-9),
// measured from where the anchor (an object id 0-14, or kSceneAnchorCourt) stands and faces now:
// the lights become the scene rig, and the camera is the scene's until it ends. A scene that is
// missing or damaged is skipped, and one that runs is not broken into. Non-zero when started.
int SEQ_Start(int anchor, const char* name, int actor);
// The same with the scene in hand.
int SEQ_StartScene(int anchor, const SCENE& scene, int actor);
// Why the last scene was not started.
const std::string& SEQ_LastError();

// Non-zero while a scene plays.
int SEQ_IsRunning();

// Plays the next frame: its events, the camera, every actor's clips and pose, the crowd and the
// commentary. When the scene has played out the lights, the camera and the overlay's
// captions are the match's again. Nothing while no scene runs.
void SEQ_PlayFrame();

// Ends a scene that runs, as though it had played out.
void SEQ_Stop();

// The frame that plays next, from 0.
int SEQ_Frame();
// The object id that a role of the running scene stands for, or -1.
int SEQ_RoleObject(int role);
