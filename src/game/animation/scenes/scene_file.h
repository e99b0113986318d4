// A scene: a few seconds of the match told as a broadcast tells them, in timed tracks of camera
// moves, actors' clips, light changes, crowd reactions and commentary, in a ".seb" file.
//
// A scene file, little-endian:
//   0   "KZSE"
//   4   u16 version (1), u16 length in frames (60 a second), u16 events N, u16 0
//   12  N events of 20 bytes, their frames never falling:
//       u16 frame (below the length), u8 track (SceneTrack), u8 op (of the track), i8 role
//       (SceneRole, or -1), u8 index (a light, or kSceneCut for a camera key), u16 0, then three
//       i32 arguments
// Distances are 16.16 feet, measured from the scene's anchor: ahead of it, to its left and up.
// Turns are 16.16 turns to the left, a colour or brightness 16.16 from 0 to 1, a zoom 16.16 (1 a
// 45-degree field of view), clips and rows whole numbers.
//
// A file that breaks a rule is refused whole, by its name.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace scenefile {
inline constexpr char kMagic[4] = {'K', 'Z', 'S', 'E'};
inline constexpr uint16_t kVersion = 1;
inline constexpr size_t kHeaderSize = 12;
inline constexpr size_t kEventSize = 20;
inline constexpr int kFramesASecond = 60;
inline constexpr int kLongest = 60 * kFramesASecond;
}  // namespace scenefile

enum SceneTrack : uint8_t {
  kTrackCamera,
  kTrackActor,
  kTrackLight,
  kTrackCrowd,
  kTrackSpeech,
  kSceneTracks
};

// The camera's keys glide one into the next; a key marked kSceneCut is taken at once.
enum SceneCameraOp : uint8_t {
  kCameraEye,   // where it stands; from the role's place when a role is given
  kCameraLook,  // what it looks at, the same way
  kCameraZoom,  // argument 0
  kSceneCameraOps
};
inline constexpr uint8_t kSceneCut = 1;

enum SceneActorOp : uint8_t {
  kActorPlace,  // stands him at (ahead, left) facing argument 2 turns from the anchor's way
  kActorClip,   // starts body clip argument 0 afresh
  kActorQueue,  // queues body clip argument 0
  kActorBlend,  // blends into body clip argument 0 over argument 1 frames
  kActorFace,   // starts face clip argument 0
  kSceneActorOps
};

enum SceneLightOp : uint8_t {
  kLightSwitch,     // on when argument 0 is not 0
  kLightColour,     // red, green, blue
  kLightIntensity,  // a grey
  kLightPlace,      // where it hangs, as a distance from the anchor
  kLightAim,        // at the role
  kLightCone,       // inner and outer, 16.16 degrees
  kLightScale,      // of the whole rig, argument 0
  kSceneLightOps
};

enum SceneCrowdOp : uint8_t {
  kCrowdReact,  // the crowd's scene cue, argument 0: 0 an ovation, else the side reacted to
  kSceneCrowdOps
};

enum SceneSpeechOp : uint8_t {
  kSpeechMatchup,   // the commentator names the two teams and the place
  kSpeechStarter,   // one of the five starters of a side, the role
  kSpeechTeamNote,  // the series' state in the playoffs
  kSceneSpeechOps
};

// Who an event is about. The lead is the actor that the scene is started with; his mates are the
// others of his side on court in object order after him, the rivals the other side's from the
// same place on; the sides' players by their object order too.
enum SceneRole : int8_t {
  kRoleNone = -1,
  kRoleLead = 0,
  kRoleMate1,       // to kRoleMate1 + 3
  kRoleRival0 = 5,  // to kRoleRival0 + 4
  kRoleReferee = 10,
  kRoleHome0 = 11,  // to kRoleHome0 + 4
  kRoleAway0 = 16,  // to kRoleAway0 + 4
  kSceneRoles = 21
};

struct SCENEEVENT {
  uint16_t frame;
  uint8_t track;
  uint8_t op;
  int8_t role;
  uint8_t index;
  int32_t arg[3];
};

struct SCENE {
  int length = 0;  // frames
  std::vector<SCENEEVENT> events;
};

// Parses a scene; false, with the rule that it breaks in `error`, when the bytes break one.
bool SCENE_Parse(std::span<const uint8_t> bytes, SCENE& scene, std::string& error);
