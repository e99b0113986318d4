// The clip banks: feanim.bin and mtanim.bin from the clips of data/clips/, and fanimnul.bin from
// data/faces/faces.txt. Clips 0-108 are the front end's, the rest a match's.

#include <algorithm>
#include <cmath>
#include <map>

#include "game/animation/clip_bank.h"
#include "game/animation/clip_numbers.h"
#include "mkdata/bytes.h"
#include "mkdata/clip_source.h"
#include "mkdata/output.h"
#include "mkdata/source.h"

namespace mkdata {
namespace {

constexpr char kSkeleton[] = "skeletons/player.txt";

// Marks that say how the clip plays rather than a moment of it.
const std::map<std::string, uint16_t> kFlagMarks = {{"loop", kClipLoops},
                                                    {"arms", kClipArmsOnly},
                                                    {"leftarm", kClipArmsOnly | kClipLeftArm},
                                                    {"rightarm", kClipArmsOnly | kClipRightArm}};
const std::map<std::string, uint16_t> kMomentMarks = {
    {"ldown", kMarkLeftDown},  {"rdown", kMarkRightDown}, {"lup", kMarkLeftUp},
    {"rup", kMarkRightUp},     {"release", kMarkRelease}, {"catch", kMarkCatch},
    {"contact", kMarkContact}, {"bounce", kMarkBounce}};

// The value of keys at a frame: held before the first and after the last, straight between.
VECTOR3 ValueAt(const std::vector<Key>& keys, int frame) {
  if (keys.empty()) return {};
  if (frame <= keys.front().frame) return keys.front().value;
  if (frame >= keys.back().frame) return keys.back().value;
  const auto next =
      std::find_if(keys.begin(), keys.end(), [&](const Key& k) { return k.frame > frame; });
  const Key& a = *(next - 1);
  const Key& b = *next;
  const float t = static_cast<float>(frame - a.frame) / static_cast<float>(b.frame - a.frame);
  return {a.value.x + (b.value.x - a.value.x) * t, a.value.y + (b.value.y - a.value.y) * t,
          a.value.z + (b.value.z - a.value.z) * t};
}

struct Baked {
  uint16_t flags = 0;
  std::vector<CLIPMARK> marks;
  Bytes frames;
};

Baked Bake(const Clip& clip) {
  Baked baked;
  for (const Mark& mark : clip.marks) {
    if (const auto flag = kFlagMarks.find(mark.name); flag != kFlagMarks.end()) {
      baked.flags |= flag->second;
    } else if (const auto moment = kMomentMarks.find(mark.name); moment != kMomentMarks.end()) {
      baked.marks.push_back({static_cast<uint16_t>(mark.frame), moment->second});
    } else {
      throw Error("clip " + std::to_string(clip.number) + " has a mark '" + mark.name +
                  "' that the game does not know");
    }
  }
  for (int frame = 0; frame < clip.frames; ++frame) {
    for (const Channel& bone : clip.bones) {
      const VECTOR3 turn = ValueAt(bone.turns, frame);
      Put<uint32_t>(baked.frames, CLIP_JointWord(turn.x, turn.y, turn.z));
    }
    const VECTOR3 move = ValueAt(clip.root.moves, frame);
    for (float axis : {move.x, move.y, move.z})
      Put<int32_t>(baked.frames, static_cast<int32_t>(std::lrint(axis * clipbank::kActorUnits)));
    const float turn = ValueAt(clip.root.turns, frame).y;
    Put<uint16_t>(baked.frames, static_cast<uint16_t>(std::lrint(turn * 65536) & 0xFFFF));
    Put<uint16_t>(baked.frames, 0);
  }
  return baked;
}

Bytes WriteBodyBank(const std::vector<const Clip*>& clips) {
  Bytes bytes;
  Append(bytes, std::span(reinterpret_cast<const uint8_t*>(clipbank::kBodyMagic), 4));
  Put<uint16_t>(bytes, clipbank::kVersion);
  Put<uint16_t>(bytes, kBones);
  Put<uint16_t>(bytes, static_cast<uint16_t>(clips.size()));
  Put<uint16_t>(bytes, 0);
  const size_t directory = bytes.size();
  bytes.resize(directory + clips.size() * clipbank::kEntrySize);
  for (size_t i = 0; i < clips.size(); ++i) {
    const Baked baked = Bake(*clips[i]);
    const size_t entry = directory + i * clipbank::kEntrySize;
    PutAt<uint16_t>(bytes, entry, static_cast<uint16_t>(clips[i]->number));
    PutAt<uint16_t>(bytes, entry + 2, static_cast<uint16_t>(clips[i]->frames));
    PutAt<uint16_t>(bytes, entry + 4, static_cast<uint16_t>(clips[i]->rate));
    PutAt<uint16_t>(bytes, entry + 6, baked.flags);
    PutAt<uint16_t>(bytes, entry + 8, static_cast<uint16_t>(baked.marks.size()));
    PutAt<uint32_t>(bytes, entry + 12, static_cast<uint32_t>(bytes.size()));
    Append(bytes, baked.frames);
    PutAt<uint32_t>(bytes, entry + 16, static_cast<uint32_t>(bytes.size()));
    for (const CLIPMARK& mark : baked.marks) {
      Put<uint16_t>(bytes, mark.frame);
      Put<uint16_t>(bytes, mark.kind);
    }
  }
  return bytes;
}

void BuildBodyBanks() {
  const Skeleton skeleton = ReadSkeleton(kSkeleton);
  if (skeleton.bones.size() != static_cast<size_t>(kBones))
    throw Error(std::string(kSkeleton) + " must have " + std::to_string(kBones) + " bones");
  std::vector<ClipFile> files;
  for (const std::string& path : ListSources("clips")) files.push_back(ReadClips(path));
  std::map<int, const Clip*> frontend, match;
  for (const ClipFile& file : files) {
    if (file.skeleton != kSkeleton)
      throw Error("clips of " + file.skeleton + ": the players' is " + kSkeleton);
    for (const Clip& clip : file.clips) {
      auto& bank = clip.number <= clip::kFrontEndLast ? frontend : match;
      if (clip.number < 0 || clip.number > 0x7FFF || !bank.emplace(clip.number, &clip).second)
        throw Error("clip " + std::to_string(clip.number) + " is given twice or out of range");
    }
  }
  const auto values = [](const std::map<int, const Clip*>& bank) {
    std::vector<const Clip*> clips;
    for (const auto& [number, clip] : bank) clips.push_back(clip);
    return clips;
  };
  WriteData(gamefile::kFrontEndClips, WriteBodyBank(values(frontend)));
  WriteData(gamefile::kMatchClips, WriteBodyBank(values(match)));
}

// A face clip of faces.txt: its frames, and the keys of each point that moves.
struct FaceSource {
  int frames = 1;
  std::map<int, std::vector<Key>> points;
};

//   point NAME INDEX              names a face point 0-47
//   face NUMBER NAME FRAMES       a clip of the bank, 0-68
//   key FRAME POINT DX DY DZ      where a point lies from its rest, in units
std::vector<FaceSource> ReadFaces() {
  std::map<std::string, int> names;
  std::vector<FaceSource> faces(faceclip::kCount);
  std::vector<bool> given(faceclip::kCount);
  FaceSource* current = nullptr;
  for (const Row& row : ReadRows("faces/faces.txt", Split::kBlanksToComment)) {
    if (row[0] == "point") {
      row.ExpectSize(3);
      names[row[1]] = row.Int(2, 0, clipbank::kFacePoints - 1);
    } else if (row[0] == "face") {
      row.ExpectSize(4);
      const int number = row.Int(1, 0, faceclip::kCount - 1);
      if (given[number]) row.Fail("face clip " + row[1] + " is given twice");
      given[number] = true;
      current = &faces[number];
      current->frames = row.Int(3, 1, 255);
    } else if (row[0] == "key") {
      row.ExpectSize(6);
      if (!current) row.Fail("a key before its face");
      const auto point = names.find(row[2]);
      if (point == names.end()) row.Fail("no face point " + row[2]);
      const Key key{row.Int(1, 0, current->frames - 1),
                    {static_cast<float>(row.Real(3)), static_cast<float>(row.Real(4)),
                     static_cast<float>(row.Real(5))}};
      std::vector<Key>& keys = current->points[point->second];
      const auto at = std::lower_bound(keys.begin(), keys.end(), key.frame,
                                       [](const Key& k, int frame) { return k.frame < frame; });
      if (at != keys.end() && at->frame == key.frame) row.Fail("two keys of one point at a frame");
      keys.insert(at, key);
    } else {
      row.Fail("a line of faces.txt is point, face or key, not " + row[0]);
    }
  }
  for (int i = 0; i < faceclip::kCount; ++i)
    if (!given[i]) throw Error("faces/faces.txt has no face clip " + std::to_string(i));
  return faces;
}

int8_t FaceByte(float units) {
  return static_cast<int8_t>(
      std::clamp<long>(std::lrint(units / clipbank::kFaceUnitsAByte), -127, 127));
}

void BuildFaceBank() {
  const std::vector<FaceSource> faces = ReadFaces();
  Bytes bytes;
  Append(bytes, std::span(reinterpret_cast<const uint8_t*>(clipbank::kFaceMagic), 4));
  Put<uint16_t>(bytes, static_cast<uint16_t>(faces.size()));
  Put<uint16_t>(bytes, 0);
  const size_t offsets = bytes.size();
  bytes.resize(offsets + faces.size() * 4);
  for (size_t i = 0; i < faces.size(); ++i) {
    PutAt<uint32_t>(bytes, offsets + i * 4, static_cast<uint32_t>(bytes.size()));
    Put<uint8_t>(bytes, static_cast<uint8_t>(faces[i].frames));
    for (int frame = 0; frame < faces[i].frames; ++frame) {
      Bytes entries;
      for (const auto& [point, keys] : faces[i].points) {
        const VECTOR3 d = ValueAt(keys, frame);
        const int8_t x = FaceByte(d.x), y = FaceByte(d.y), z = FaceByte(d.z);
        if (!x && !y && !z) continue;
        for (int8_t b : {static_cast<int8_t>(point), x, y, z}) Put<int8_t>(entries, b);
      }
      Put<uint8_t>(bytes, static_cast<uint8_t>(entries.size() / 4));
      Append(bytes, entries);
    }
  }
  WriteData(gamefile::kFaceClips, bytes);
}

}  // namespace

void BuildClips() {
  BuildBodyBanks();
  BuildFaceBank();
}

}  // namespace mkdata
