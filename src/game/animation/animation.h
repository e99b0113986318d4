// An actor's clips: the lower body, the upper body and the face, each a channel with a clip that
// plays, a clip that it blends into and four clips queued after it; the pose they make; and the
// move over the floor that the lower body's clip carries. All on the game thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "game/animation/clip_bank.h"
#include "game/state/actor.h"

// The banks. The body bank of the front end (1) or of a match (0), then the face bank; a bank
// that is missing or broken is refused by its name and the one loaded before stays. False then,
// with the reason in MOCAP_LastError.
bool MOCAP_Load(int frontend);
bool MOCAP_LoadBodyBank(std::span<const uint8_t> bytes, const char* name);
bool MOCAP_LoadFaceBank(std::span<const uint8_t> bytes, const char* name);
const std::string& MOCAP_LastError();
// The clip of that number in the body bank, or nullptr.
const CLIP* MOCAP_Clip(int number);
const FACECLIP* MOCAP_FaceClip(int number);

// Clears the channels: no clip, nothing queued, no callbacks, a still face.
void ANIM_Reset(ACTOR* actor);

// Starts the clip on the lower and then the upper channel, emptying their queues; with force 0
// nothing happens when both already play it. Non-zero when started; 0 for a clip not in the bank.
int ANIM_SetBody(ACTOR* actor, int clip, int force);
// Queues the clip, to begin at `startkey`, on both body channels: 1, or 0 and nothing queued when
// either queue is full.
int ANIM_QueueBody(ACTOR* actor, int clip, int startkey);
int ANIM_QueueLenBody(const ACTOR* actor);
// Non-zero when both body channels have played their clips to the end with nothing queued.
int ANIM_BodyDone(const ACTOR* actor);

// Starts a face clip; with flag 0 the face's queue and end callback are cleared first.
void ANIM_SetFace(ACTOR* actor, int clip, int flag);
int ANIM_QueueFace(ACTOR* actor, int clip, int startkey);
int ANIM_QueueLenFace(const ACTOR* actor);
int ANIM_FaceDone(const ACTOR* actor);
// Makes the clip the face's blend target over `length` ticks, clearing its end callback.
void ANIM_BlendFace(ACTOR* actor, int clip, int length);
// Blends a body channel into a clip over `length` ticks (kChannelLower or kChannelUpper).
void ANIM_BlendBody(ACTOR* actor, int channel, int clip, int length);

// Moves every channel on by one tick (`ticks` more with a non-zero second argument): clip times,
// blends, the queues as clips end (calling a channel's end callback), the face layers, and the root
// motion of the lower body into ACTOR::motion and motionturn.
void ANIM_Advance(ACTOR* actor, int ticks);
// Closes and opens the eyes once over the next 16 ticks: ACTOR::blink climbs through 128, closed,
// and falls back to 0 as ANIM_Advance steps it. A player or referee also blinks of himself, every
// 1.5 to 4 seconds (ACTOR::blinkwait counts the ticks down), each at his own moments.
void ANIM_Blink(ACTOR* actor);
inline constexpr int kBlinkStep = 16;
inline constexpr int kShortestBlinkWait = 90;
inline constexpr int kLongestBlinkWait = 250;

// Starts what is queued on channels that have finished, unless a scene plays, then advances one
// tick.
void ANIM_UpdateIdle(ACTOR* actor);
// The joint words of the 22 bones, the layer words of bones 14-21, the layer count and side mode
// from the channels: bones 0-9 from the lower body's clip, 10-21 from the upper body's; an upper
// clip that moves only the arms becomes the layer over the lower clip's whole body.
void ANIM_BuildPose(ACTOR* actor);

// Moves the actor by the motion that his clips made this tick, turned by his facing, and clears
// it: ahead is (cos, sin) of the facing over the floor's x and y, his right a quarter turn less.
void PLAYER_Integrate(ACTOR* actor);

// The dunk that a player throws down: one of the dunk clips that his package (SEPLAYER::DUNKPACK,
// 0 the plainest only, 4 all five) holds, half the time the one he prefers (PREFDUNK), otherwise
// any of the package by `variety`, which tells one dunk of his from the next. The one-handed dunk
// without a player.
int16_t ANIM_DunkClip(const SEPLAYER* player, uint32_t variety);

// Makes the ball record of the actor current: the first ball, or in the three-point shoot-out the
// second. Returns 0, or 2 for the shoot-out's.
int BALL_SelectForActor(const ACTOR* actor);

// Plays an expression on the face of on-court player 0-9: the clip of the expression's row, back
// to the resting face after. Rows that the match does not use do nothing.
void FACE_PlayExpression(int player, int row);

// The front end's figures: the clip of each pose (by FEBGInfo.bin's column 6 + p), and the
// sequences of a team's player on show, in threes.
extern const std::array<int16_t, 62> FE_POSECLIPS;
extern const std::array<int16_t, 18> FE_SHOWCASEBODY;
extern const std::array<int16_t, 18> FE_SHOWCASEFACE;
extern const std::array<int16_t, 4> FE_SHOWCASECLIPS;
