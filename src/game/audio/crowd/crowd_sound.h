// The arena's crowd: two layers of voices that follow an excitement level, two muffled beds that
// breathe by themselves, and cheers and boos laid on top. Match events raise or lower the level,
// which then decays; the loops follow it with volume ramps, and a very excited crowd rises in
// pitch. Game thread.
#pragma once

#include <cstdint>

// The kinds of reaction. Larger numbers are themselves the change of level.
enum CrowdReaction {
  kCrowdBasket = 0,
  kCrowdGroan = 1,
  kCrowdCheer = 2,
  kCrowdMutter = 3,
  kCrowdPeriodStart = 4,
  kCrowdStir = 5,
  kCrowdOvation = 7,
  kCrowdNoReaction = -1,
};

// Side 0 for an event of the home side, else of the visitors (callers pass 5).
void CROWDSND_Start();
void CROWDSND_Stop();
void CROWDSND_StartPeriod(int period);
void CROWDSND_React(int kind, int side);
// A scene's cue: a reaction of kind 1 for the side, or an ovation for 0.
void CROWDSND_SceneReact(int value);
// Up to 20 a stir, up to 40 a period-start rise, more a cheer. Zero or less calms the crowd.
void CROWDSND_AddExcitement(int amount);
// Holds the loops at a volume, faded over `ticks`; `on` 0 lets them go again. Unless `exact`, the
// beds keep to 60-65 and the layers to at least 3.
void CROWDSND_Override(int on, int volume, int ticks, int exact);
// Once a match tick.
void CROWDSND_Update();
void CROWDSND_Settle();
void CROWDSND_Jump(int ticks, int volume);

// A shout forced on the next reaction: negative none, 0 chosen by the reaction.
void CROWDSND_SetPendingShout(int shout);
// Set by the free-throw logic: the beds quieten while it is above 0.
void CROWDSND_SetFreeThrow(int value);
// The kind of the basket just scored, for the decay.
void CROWDSND_SetScoredKind(int kind);
// Set when a boo or groan starts outside a special situation; the shout cues share it.
bool CROWDSND_ShoutFlag();
void CROWDSND_SetShoutFlag(bool set);

// The first layer's volume, 0-127: how loud the arena is.
int CROWDSND_Level();

// The loudness of a loop (0-3): its volume unscaled by the crowd volume option.
int CROWDSND_GetVolume(int loop, int layer);
int CROWDSND_ScaleVolume(int volume);
int CROWDSND_LevelToVolume(int level, int layer);
int CROWDSND_VolumeToLevel(int volume);
int CROWDSND_RampTime(int change, int layer);
int CROWDSND_DecayStep(int layer);
// The change of level of a reaction kind in the period's table.
int CROWDSND_TableChange(int kind, int side);

// One sound of the match's own, with its bank.
void MATCHAUDIO_Reset();
void MATCHAUDIO_Release();
int MATCHAUDIO_FaceClipHook();
// Where a point of the court falls on the screen: its pan weight, -1.0 to +1.0 in 16.16, and its
// depth; false behind the camera. The cameras stand above the sound, so the match fills it.
using SoundPositionFn = bool (*)(const int32_t point[3], int32_t* pan, int32_t* depth);
void MATCHAUDIO_SetPointSource(SoundPositionFn source);
// The pan of a point of the court, -127 at the screen's left edge to 127 at its right; 0 while no
// camera gives one.
void MATCHAUDIO_PointPan(const int32_t point[3], int* out);
