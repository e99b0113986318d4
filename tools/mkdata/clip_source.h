// Animation clips from their sources under data/: keys of bones at frames, and marks.
//
//   skeleton skeletons/player.txt  # first: the bones that the keys name
//   clip 500 jumpshot 48 30        # NUMBER NAME FRAMES RATE: frames 0 to FRAMES - 1, RATE a second
//   turn 0 pelvis 0 15 0           # FRAME BONE X Y Z: degrees about x, y and z
//   move 0 root 0 0 16             # FRAME BONE X Y Z: how far the joint lies from its rest
//   mark 20 release                # FRAME NAME: a moment that the game waits for
//
// A bone turns about z first, then y, then x, as the game's joints do. `root` is the skeleton's own
// place, whose moves carry the body over the floor. Keys may come in any order; between two keys a
// writer makes the frames.
#pragma once

#include <string>
#include <vector>

#include "mkdata/skeleton_source.h"
#include "vaun/geom/vector.h"

namespace mkdata {

struct Key {
  int frame = 0;
  VECTOR3 value{};  // turns in turns (1 a whole turn), about x, y and z; moves in game units
};

struct Channel {
  std::vector<Key> turns;  // in frame order, one a frame at most
  std::vector<Key> moves;
};

struct Mark {
  int frame = 0;
  std::string name;
};

struct Clip {
  int number = 0;
  std::string name;
  int frames = 1;
  int rate = 60;
  Channel root;
  std::vector<Channel> bones;  // one for each bone of the skeleton, in its order
  std::vector<Mark> marks;     // in frame order
};

struct ClipFile {
  std::string skeleton;  // the source that the keys' bones come from
  std::vector<Clip> clips;
};

// Fails with the file and line of the first mistake.
ClipFile ReadClips(const std::string& path);

}  // namespace mkdata
