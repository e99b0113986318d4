#include "game/animation/scenes/scene_file.h"

#include <cstring>

#include "game/animation/file_bytes.h"

namespace {

template <typename T>
T Read(std::span<const uint8_t> bytes, size_t at) {
  return FILEBYTES_Read<T>(bytes, at);
}

constexpr uint8_t kOpsOfTrack[kSceneTracks] = {kSceneCameraOps, kSceneActorOps, kSceneLightOps,
                                               kSceneCrowdOps, kSceneSpeechOps};
constexpr int kLights = 16;

// Which events must name someone, and which must name a light.
bool NeedsRole(const SCENEEVENT& e) {
  return e.track == kTrackActor || (e.track == kTrackLight && e.op == kLightAim) ||
         (e.track == kTrackSpeech && e.op == kSpeechStarter);
}
bool NamesLight(const SCENEEVENT& e) { return e.track == kTrackLight && e.op != kLightScale; }

std::string CheckEvent(const SCENEEVENT& e, int length) {
  if (e.frame >= length) return "comes after the scene's end";
  if (e.track >= kSceneTracks || e.op >= kOpsOfTrack[e.track]) return "is of no track or op";
  if (e.role < kRoleNone || e.role >= kSceneRoles || (NeedsRole(e) && e.role == kRoleNone))
    return "has no one to act";
  if (NamesLight(e) && e.index >= kLights) return "names no light";
  if (e.track == kTrackCamera && e.index > kSceneCut) return "has a mark that is not a cut";
  return {};
}

}  // namespace

bool SCENE_Parse(std::span<const uint8_t> bytes, SCENE& scene, std::string& error) {
  using namespace scenefile;
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, 4) != 0)
    return error = "not a scene", false;
  if (Read<uint16_t>(bytes, 4) != kVersion) return error = "of another version", false;
  const int length = Read<uint16_t>(bytes, 6);
  const size_t count = Read<uint16_t>(bytes, 8);
  if (length == 0 || length > kLongest) return error = "of no length or too long", false;
  if (bytes.size() != kHeaderSize + count * kEventSize)
    return error = "not as long as its events", false;
  SCENE parsed;
  parsed.length = length;
  for (size_t i = 0; i < count; ++i) {
    const size_t at = kHeaderSize + i * kEventSize;
    SCENEEVENT e{Read<uint16_t>(bytes, at),
                 Read<uint8_t>(bytes, at + 2),
                 Read<uint8_t>(bytes, at + 3),
                 Read<int8_t>(bytes, at + 4),
                 Read<uint8_t>(bytes, at + 5),
                 {Read<int32_t>(bytes, at + 8), Read<int32_t>(bytes, at + 12),
                  Read<int32_t>(bytes, at + 16)}};
    if (!parsed.events.empty() && e.frame < parsed.events.back().frame)
      return error = "event " + std::to_string(i) + " goes back in time", false;
    if (const std::string wrong = CheckEvent(e, length); !wrong.empty())
      return error = "event " + std::to_string(i) + " " + wrong, false;
    parsed.events.push_back(e);
  }
  scene = std::move(parsed);
  return true;
}
