// The actors of a match: ten players, the referee and the balls, one record each, found by object
// id through ACTORTABLE. The simulation writes them each tick; animation poses them, the renderer
// draws them, the replay records and restores them.
#pragma once

#include <cstdint>

#include "game/state/player.h"

constexpr int kPlayersOnCourt = 10;  // object ids 0-4 home, 5-9 away
constexpr int kMaxBalls = 4;         // more than one only in the three-point shoot-out
constexpr int kFirstBallObject = 10;
constexpr int kRefereeObject = 14;
constexpr int kBones = 22;
constexpr int kUpperLayers = 8;
constexpr int kAnimQueueDepth = 4;

// ACTOR::kind.
enum ActorKind : uint8_t { kActorPlayer = 0, kActorReferee = 8, kActorBall = 10 };

// ACTOR::state at or above this is off the court (the bench, a front-end figure put away).
constexpr int kOffCourtState = 10;

// ACTOR::user.
constexpr int8_t kNotControllable = -1;
constexpr int8_t kComputerControlled = 0;  // 1 and above: the user's number plus one

// ACTOR::flags: turbo is held, by the user's button or by the computer's choice. It adds speed only
// while ACTOR::meter2 has some left.
constexpr uint16_t kActorTurbo = 1 << 4;
constexpr int16_t kMeterFull = 32767;  // ACTOR::meter2 of a player who has all his turbo

// ACTOR::shotstate of a player in the middle of his shot.
constexpr int16_t kShotReleased = 50;

constexpr int16_t kNoTracking = 512;  // the head-tracking angles of a player who looks ahead
// The facing of a player who looks along the court's +x, as the renderer turns his model; each
// quarter turn more turns him from +x towards +y.
constexpr int kFacingAlongCourt = 768;
// The way a facing looks on the court, in turns from +x towards +y.
inline double FacingTurns(int facing) { return ((facing - kFacingAlongCourt) & 1023) / 1024.0; }

struct ACTOR;
using AnimEndCallback = void (*)(ACTOR* actor, int channel);

// A clip playing on one of an actor's channels, the clip that it blends into, and what is queued.
// Keys are 16.16 frames; weights 0 to 65536 of the blend clip.
struct ANIMCHANNEL {
  int16_t clip;  // -1 none
  int16_t blendclip;
  int32_t key;
  int32_t blendkey;
  int32_t blendweight;
  int32_t blendlength;  // ticks of the blend, 0 when none runs
  int32_t blendtime;
  int32_t rate;  // 16.16 frames a tick; 0 takes the clip's own
  uint8_t done;  // the clip played to its end and nothing waits
  uint8_t looping;
  uint8_t queuelength;
  uint8_t reserved;
  int16_t queue[kAnimQueueDepth];
  int16_t queuekey[kAnimQueueDepth];  // the first key of each queued clip
  AnimEndCallback onend;
};

// A face clip's frame as the head is built from it: the frame, and the weight of the next frame.
struct FACELAYER {
  int16_t clip;  // of the face bank, -1 none
  int16_t frame;
  uint8_t weight;  // 0-255 of the next frame
  uint8_t reserved;
};

enum AnimChannelIndex { kChannelLower, kChannelUpper, kChannelFace, kAnimChannels };

struct ACTOR {
  int16_t id;  // object number: its draw slot
  uint8_t kind;
  uint8_t side;        // 0 home, 1 away
  int16_t state;       // assignment state; kOffCourtState and above off the court
  int16_t slot;        // court slot: 0-9 players, 10-13 balls, 14 referee, 11 and above not drawn
  int8_t user;         // kNotControllable, kComputerControlled, or the user's number plus one
  uint8_t movemode;    // PLAYER_SetMoveMode
  int16_t rosterslot;  // index in the side's roster, 0-11
  int16_t guardindex;  // the object id 0-9 of the opposing player whom he guards
  int16_t matchup;     // how he is defended: DoubleTeam in the low byte, Pressure in the high

  // Where he is and where he goes. Floor x along the court, y across, z up; 8 fraction bits.
  int32_t pos[3];
  int32_t vel[3];        // per tick
  int32_t renderpos[3];  // the position drawn this frame, after the pose
  int32_t target[2];     // where his behaviour sends him
  int16_t angle[3];      // 10-bit angles: facing, then two tilts
  uint8_t rotationorder;
  uint8_t mirror;      // mirror flags of the pose
  int16_t heading[4];  // the body's headings: hips, chest, head, the way he moves
  int16_t lift;        // 16-bit factor of the vertical lift
  int32_t liftbase;

  // The player behind him.
  SEPLAYER* player;  // nullptr for the referee and balls
  int16_t number;
  char name[20];
  int16_t team;           // TEAMNUM
  int16_t energy;         // 0-16383, as his box-score line
  int16_t meter2;         // the turbo meter, 0-kMeterFull
  int16_t streak[2];      // made and missed in a row
  int16_t rating[4];      // the match's own ratings: offence, defence, hot hand, momentum
  int16_t shotstate;      // kShotReleased at the release
  int32_t statsflag;      // non-zero: no statistic captions for him
  uint16_t heightfactor;  // 16-bit: inches << 16 / 78 in its low word
  int32_t sizefactor;     // 16.16; 0xFFFF in portraits
  int16_t weight;

  // Animation: lower body, upper body and face, and what they make.
  ANIMCHANNEL channel[kAnimChannels];
  int32_t cliprate;  // 208 + a random 0-127: clip speed in 256ths
  // The figure's animation rate as the renderer keeps it (RENDER_SetObjectAnimRate): 78 is the
  // normal rate, the step is in 16.16 frames a tick and the period in 256ths of the normal one.
  uint8_t animrate;
  int32_t animstep;
  int32_t animperiod;
  int32_t motion[3];     // root motion of this tick over the floor and up, before PLAYER_Integrate
  int16_t motionturn;    // how far the clips turned him this tick, 10-bit
  int16_t posevalue[6];  // extra pose inputs: two of a figure's table, three fixed, one cleared
  uint32_t joint[kBones];  // z, y and x rotations in 11, 11 and 10 bits
  uint32_t layer[kUpperLayers];
  int16_t layercount;
  int16_t sidemode;
  FACELAYER face[2];    // what the face channel shows: its clip, and the clip it blends into
  uint8_t facemix;      // 0-255 of face[1] over face[0]; 0 face[0] alone
  uint8_t blink;        // 0 open, 128 closed, above 128 opening again
  uint8_t handpose[2];  // left, right
  uint8_t blinkwait;    // ticks until the eyes close again of themselves
  int16_t trackyaw, trackpitch;  // kNoTracking when he looks ahead
  uint8_t trackon, tracklock;
  uint16_t flags;  // the simulation's own
};

// The actors by object id: 0-9 players, 10-13 balls, 14 referee; in the front end the figures 0-7.
// The roster's use: 0-11 the home side's players by roster index, 12-23 the away side's; the
// on-court records 24-33, the balls 34-37.
constexpr int kRosterActorSlots = 24;
constexpr int kCourtActorSlot = 24;
constexpr int kBallActorSlot = 34;
constexpr int kActorTableSize = 40;
inline ACTOR* ACTORTABLE[kActorTableSize];
// How many players each side has in the table's roster half.
inline int16_t ACTORROSTERCOUNT[2];

// The on-court actor of an object id: 0-9 players, 10-13 balls, 14 the referee.
inline ACTOR*& ACTOR_Object(int id) { return ACTORTABLE[kCourtActorSlot + id]; }
