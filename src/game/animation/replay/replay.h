// The instant replay: a ring of the match's last frames, every actor's pose and place, the balls,
// the camera, the clocks and the effects played, and the transport that moves through it. Game
// thread.
#pragma once

#include <cstdint>

constexpr int kReplayRing = 640;   // frames kept, more than ten seconds of play
constexpr int kReplayBack = 301;   // how far the viewer starts back from the newest frame
constexpr int kReplaySpeed = 50;   // the slow motion's phase step; 100 moves a frame
constexpr int kReplayLeadIn = 60;  // ticks shown before a rated play in an automatic replay

// Empties the ring and the replay record.
void REPLAY_Reset();

// Adds the running match's frame as the newest, with the effects played since the last one.
// Nothing while playback runs; 1 when recorded.
int REPLAY_RecordFrame();

// 0 when there is nothing to replay; otherwise playback starts.
int REPLAY_Enter();
// Back to the newest frame, applied; the ring starts afresh from it.
void REPLAY_Leave();
// Positions playback: up to kReplayBack frames back, or in an automatic replay to the lead-in of
// the rated play. 1 when positioned, 0 when the recording is too short, -1 when it does not
// decode.
int REPLAY_Start();

// Puts the frame that lies a number of frames back from the newest into the match. 0, with the
// error flag set, when it does not decode; nothing is applied then.
int REPLAY_ApplyFrame(int frame);

// One frame towards the newest or the oldest; 0 at that end. In slow motion they move every
// second call and report 1 in between.
int REPLAY_StepForward();
int REPLAY_StepBack();

// The transport. Each sets its flag, clears the other direction's, steps (two frames for the fast
// ones, and the catch-up count for the continuous ones), applies the frame and moves the cameras
// on; 0 when the end in that direction is reached.
int REPLAY_Play();
int REPLAY_PlayBackwards();
int REPLAY_FastForward();
int REPLAY_FastRewind();
int REPLAY_StepForwardOnce();
int REPLAY_StepBackOnce();
// Keeps only the playback, steering and reverse bits.
void REPLAY_ClearTransport();

// 1 when a user presses a skip button; in an attract match any input ends the match.
int REPLAY_WaitSkip();

// The automatic replay's camera: taken at its start, cut as it plays, given back at its end.
void REPLAY_ApplyCamera();
void REPLAY_CutCamera();
void REPLAY_CamReset();
// Marks the current camera for the replay's use and an update; 1.
int REPLAY_FlagCamera();

// Frames recorded, and the newest frame's tick of the match.
int REPLAY_FrameCount();
