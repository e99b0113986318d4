// The scenes of data/scenes/, each a .seb file of the anims folder.
//
// A source is a `scene NAME SECONDS` line and then its events, a line each, in the order of
// their times: `TIME WHAT ...`, the time in seconds from the start.
//   TIME eye WHO AHEAD LEFT UP [cut]    the camera stands there (feet)
//   TIME look WHO AHEAD LEFT UP [cut]   and looks there
//   TIME zoom ZOOM [cut]                1 a 45-degree field of view
//   TIME place WHO AHEAD LEFT TURNS     stands him there, turned from the anchor's way
//   TIME clip WHO CLIP                  a body clip afresh, by its name or number
//   TIME queue WHO CLIP                 after the one that plays
//   TIME blend WHO CLIP SECONDS         into a body clip
//   TIME face WHO FACECLIP              a face clip by its number
//   TIME light N on|off
//   TIME light N colour RED GREEN BLUE  0 to 1
//   TIME light N intensity GREY
//   TIME light N place WHO AHEAD LEFT UP
//   TIME light N aim WHO
//   TIME light N cone INNER OUTER       degrees
//   TIME scale SCALE                    of the whole rig
//   TIME crowd VALUE                    the crowd's cue: 0 an ovation, 5 a cheer for the visitors
//   TIME say matchup | say starter WHO | say teamnote
// WHO is anchor (the place the scene is measured from), lead, mate1-mate4, rival0-rival4,
// referee, home0-home4 or away0-away4.

#include <cctype>
#include <cmath>
#include <map>

#include "game/animation/scenes/scene_file.h"
#include "mkdata/bytes.h"
#include "mkdata/clip_source.h"
#include "mkdata/output.h"
#include "mkdata/source.h"

namespace mkdata {
namespace {

const std::map<std::string, int8_t> kRoles = [] {
  std::map<std::string, int8_t> roles = {
      {"anchor", kRoleNone}, {"lead", kRoleLead}, {"referee", kRoleReferee}};
  for (int k = 0; k < 5; ++k) {
    if (k > 0) roles["mate" + std::to_string(k)] = static_cast<int8_t>(kRoleMate1 + k - 1);
    roles["rival" + std::to_string(k)] = static_cast<int8_t>(kRoleRival0 + k);
    roles["home" + std::to_string(k)] = static_cast<int8_t>(kRoleHome0 + k);
    roles["away" + std::to_string(k)] = static_cast<int8_t>(kRoleAway0 + k);
  }
  return roles;
}();

const std::map<std::string, uint8_t> kLightOps = {
    {"on", kLightSwitch},     {"off", kLightSwitch},
    {"colour", kLightColour}, {"intensity", kLightIntensity},
    {"place", kLightPlace},   {"aim", kLightAim},
    {"cone", kLightCone}};

const std::map<std::string, uint8_t> kSpeechOps = {
    {"matchup", kSpeechMatchup}, {"starter", kSpeechStarter}, {"teamnote", kSpeechTeamNote}};

int32_t Fixed(double value) { return static_cast<int32_t>(std::lround(value * 65536)); }

// The body clips by name, for the scenes to name them; a name that two clips share is no name.
class ClipNames {
 public:
  ClipNames() {
    for (const std::string& path : ListSources("clips"))
      for (const Clip& clip : ReadClips(path).clips) {
        const auto [at, added] = names_.emplace(clip.name, clip.number);
        if (!added) at->second = -1;
      }
  }
  int Number(const Row& row, size_t index) const {
    const std::string& field = row[index];
    if (!field.empty() && (std::isdigit(static_cast<unsigned char>(field[0])) != 0))
      return row.Int(index, 0, 0x7FFF);
    const auto found = names_.find(field);
    if (found == names_.end() || found->second < 0) row.Fail("no clip of one name " + field);
    return found->second;
  }

 private:
  std::map<std::string, int> names_;
};

int8_t Role(const Row& row, size_t index) {
  const auto found = kRoles.find(row[index]);
  if (found == kRoles.end()) row.Fail("no one called " + row[index] + " acts in a scene");
  return found->second;
}

bool Cut(const Row& row, size_t index) {
  if (row.size() == index) return false;
  row.ExpectSize(index + 1);
  if (row[index] != "cut") row.Fail("a camera key ends with cut or nothing, not " + row[index]);
  return true;
}

SCENEEVENT Event(const Row& row, const ClipNames& clips) {
  const std::string& what = row[1];
  SCENEEVENT e{};
  e.role = kRoleNone;
  const auto distances = [&](size_t first) {
    for (int i = 0; i < 3; ++i) e.arg[i] = Fixed(row.Real(first + i));
  };
  const auto actor = [&](uint8_t op, size_t size) {
    row.ExpectSize(size);
    e.track = kTrackActor;
    e.op = op;
    e.role = Role(row, 2);
  };
  if (what == "eye" || what == "look") {
    if (row.size() < 6) row.ExpectSize(6);
    e.track = kTrackCamera;
    e.op = what == "eye" ? kCameraEye : kCameraLook;
    e.role = Role(row, 2);
    distances(3);
    e.index = Cut(row, 6) ? kSceneCut : 0;
  } else if (what == "zoom") {
    if (row.size() < 3) row.ExpectSize(3);
    e.track = kTrackCamera;
    e.op = kCameraZoom;
    e.arg[0] = Fixed(row.Real(2));
    e.index = Cut(row, 3) ? kSceneCut : 0;
  } else if (what == "place") {
    actor(kActorPlace, 6);
    distances(3);
  } else if (what == "clip" || what == "queue") {
    actor(what == "clip" ? kActorClip : kActorQueue, 4);
    e.arg[0] = clips.Number(row, 3);
  } else if (what == "blend") {
    actor(kActorBlend, 5);
    e.arg[0] = clips.Number(row, 3);
    e.arg[1] = static_cast<int32_t>(std::lround(row.Real(4) * scenefile::kFramesASecond));
  } else if (what == "face") {
    actor(kActorFace, 4);
    e.arg[0] = row.Int(3, 0, 68);
  } else if (what == "light") {
    if (row.size() < 4) row.ExpectSize(4);
    e.track = kTrackLight;
    e.index = static_cast<uint8_t>(row.Int(2, 0, 15));
    const auto op = kLightOps.find(row[3]);
    if (op == kLightOps.end()) row.Fail("a light does not " + row[3]);
    e.op = op->second;
    const std::string& how = row[3];
    if (how == "on" || how == "off") {
      row.ExpectSize(4);
      e.arg[0] = how == "on";
    } else if (how == "colour") {
      row.ExpectSize(7);
      for (int i = 0; i < 3; ++i) e.arg[i] = Fixed(row.Real(4 + i));
    } else if (how == "intensity") {
      row.ExpectSize(5);
      e.arg[0] = Fixed(row.Real(4));
    } else if (how == "place") {
      row.ExpectSize(8);
      e.role = Role(row, 4);
      distances(5);
    } else if (how == "aim") {
      row.ExpectSize(5);
      e.role = Role(row, 4);
    } else {
      row.ExpectSize(6);
      e.arg[0] = Fixed(row.Real(4));
      e.arg[1] = Fixed(row.Real(5));
    }
  } else if (what == "scale") {
    row.ExpectSize(3);
    e.track = kTrackLight;
    e.op = kLightScale;
    e.arg[0] = Fixed(row.Real(2));
  } else if (what == "crowd") {
    row.ExpectSize(3);
    e.track = kTrackCrowd;
    e.op = kCrowdReact;
    e.arg[0] = row.Int(2, 0, 255);
  } else if (what == "say") {
    if (row.size() < 3) row.ExpectSize(3);
    e.track = kTrackSpeech;
    const auto op = kSpeechOps.find(row[2]);
    if (op == kSpeechOps.end()) row.Fail("the commentator does not say " + row[2]);
    e.op = op->second;
    row.ExpectSize(e.op == kSpeechStarter ? 4 : 3);
    if (e.op == kSpeechStarter) e.role = Role(row, 3);
  } else {
    row.Fail("a scene has no event " + what);
  }
  return e;
}

void BuildScene(const std::string& path, const ClipNames& clips) {
  const std::vector<Row> rows = ReadRows(path, Split::kBlanksToComment);
  if (rows.empty() || rows[0][0] != "scene") throw Error(path + " must begin with its scene line");
  rows[0].ExpectSize(3);
  const std::string name = rows[0][1];
  const int length = static_cast<int>(std::lround(rows[0].Real(2) * scenefile::kFramesASecond));
  if (length <= 0 || length > scenefile::kLongest) rows[0].Fail("a scene of no length or too long");
  Bytes events;
  int last = 0;
  for (size_t i = 1; i < rows.size(); ++i) {
    const Row& row = rows[i];
    if (row.size() < 2) row.Fail("an event is its time and what happens");
    const double seconds = row.Real(0);
    const int frame = static_cast<int>(std::lround(seconds * scenefile::kFramesASecond));
    if (frame < last || frame >= length) row.Fail("an event out of time");
    last = frame;
    SCENEEVENT e = Event(row, clips);
    e.frame = static_cast<uint16_t>(frame);
    Put<uint16_t>(events, e.frame);
    Put<uint8_t>(events, e.track);
    Put<uint8_t>(events, e.op);
    Put<int8_t>(events, e.role);
    Put<uint8_t>(events, e.index);
    Put<uint16_t>(events, 0);
    for (int32_t arg : e.arg) Put<int32_t>(events, arg);
  }
  Bytes bytes;
  Append(bytes, std::span(reinterpret_cast<const uint8_t*>(scenefile::kMagic), 4));
  Put<uint16_t>(bytes, scenefile::kVersion);
  Put<uint16_t>(bytes, static_cast<uint16_t>(length));
  Put<uint16_t>(bytes, static_cast<uint16_t>(events.size() / scenefile::kEventSize));
  Put<uint16_t>(bytes, 0);
  Append(bytes, events);
  WriteData("anims", name, bytes);
}

}  // namespace

void BuildScenes() {
  const ClipNames clips;
  for (const std::string& path : ListSources("scenes")) BuildScene(path, clips);
}

}  // namespace mkdata
