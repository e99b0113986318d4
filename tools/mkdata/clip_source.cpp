#include "mkdata/clip_source.h"

#include <algorithm>

#include "mkdata/mesh/fields.h"
#include "mkdata/source.h"

namespace mkdata {
namespace {

constexpr int kMostFrames = 100000;
constexpr int kFastestRate = 120;
constexpr float kDegreesATurn = 360;

void AddKey(const Row& row, std::vector<Key>& keys, Key key) {
  const auto place = std::lower_bound(keys.begin(), keys.end(), key.frame,
                                      [](const Key& k, int frame) { return k.frame < frame; });
  if (place != keys.end() && place->frame == key.frame)
    row.Fail("bone '" + row[2] + "' has a " + row[0] + " at frame " + row[1] + " already");
  keys.insert(place, key);
}

class ClipReader {
 public:
  void Take(const Row& row);
  ClipFile Finish(const std::string& path);

 private:
  void BeginClip(const Row& row);
  void EndClip();
  Clip& CurrentClip(const Row& row);
  int Frame(const Row& row);
  void ReadKey(const Row& row);

  ClipFile file_;
  Skeleton skeleton_;
  const Row* clip_row_ = nullptr;
};

void ClipReader::Take(const Row& row) {
  const std::string& word = row[0];
  if (word == "skeleton") {
    row.ExpectSize(2);
    if (!file_.skeleton.empty() || !file_.clips.empty())
      row.Fail("the skeleton comes once, before the clips");
    skeleton_ = ReadSkeleton(row[1]);
    file_.skeleton = row[1];
  } else if (word == "clip") {
    BeginClip(row);
  } else if (word == "turn" || word == "move") {
    ReadKey(row);
  } else if (word == "mark") {
    row.ExpectSize(3);
    Clip& clip = CurrentClip(row);
    const Mark mark{Frame(row), row[2]};
    clip.marks.insert(std::upper_bound(clip.marks.begin(), clip.marks.end(), mark.frame,
                                       [](int frame, const Mark& m) { return frame < m.frame; }),
                      mark);
  } else {
    row.Fail("'" + word + "' is no line of a clip");
  }
}

void ClipReader::BeginClip(const Row& row) {
  if (file_.skeleton.empty()) row.Fail("a clip needs a skeleton line first");
  row.ExpectSize(5);
  if (clip_row_) EndClip();
  Clip clip{row.Int(1, 0, 0xFFFF),
            row[2],
            row.Int(3, 1, kMostFrames),
            row.Int(4, 1, kFastestRate),
            {},
            std::vector<Channel>(skeleton_.bones.size()),
            {}};
  for (const Clip& before : file_.clips) {
    if (before.number == clip.number) row.Fail("clip " + row[1] + " comes twice");
    if (before.name == clip.name) row.Fail("clip '" + clip.name + "' is named twice");
  }
  file_.clips.push_back(std::move(clip));
  clip_row_ = &row;
}

void ClipReader::EndClip() {
  const Clip& clip = file_.clips.back();
  const auto has_keys = [](const Channel& channel) {
    return !channel.turns.empty() || !channel.moves.empty();
  };
  if (!has_keys(clip.root) && std::none_of(clip.bones.begin(), clip.bones.end(), has_keys))
    clip_row_->Fail("clip '" + clip.name + "' has no keys");
}

Clip& ClipReader::CurrentClip(const Row& row) {
  if (file_.clips.empty()) row.Fail("a " + row[0] + " belongs to a clip: begin one with 'clip'");
  return file_.clips.back();
}

int ClipReader::Frame(const Row& row) { return row.Int(1, 0, CurrentClip(row).frames - 1); }

void ClipReader::ReadKey(const Row& row) {
  row.ExpectSize(6);
  Clip& clip = CurrentClip(row);
  const int bone = skeleton_.Find(row[2]);
  if (bone == -2) row.Fail("the skeleton has no bone '" + row[2] + "'");
  Channel& channel = bone < 0 ? clip.root : clip.bones[bone];
  Key key{Frame(row), Point(row, 3)};
  if (row[0] == "turn") {
    const VECTOR3 degrees = key.value;
    key.value = {degrees.x / kDegreesATurn, degrees.y / kDegreesATurn, degrees.z / kDegreesATurn};
    AddKey(row, channel.turns, key);
  } else {
    AddKey(row, channel.moves, key);
  }
}

ClipFile ClipReader::Finish(const std::string& path) {
  if (file_.clips.empty()) throw Error(SourceFile(path) + ": error: the file has no clip");
  EndClip();
  return std::move(file_);
}

}  // namespace

ClipFile ReadClips(const std::string& path) {
  const std::vector<Row> rows = ReadRows(path, Split::kBlanksToComment);
  ClipReader reader;
  for (const Row& row : rows) reader.Take(row);
  return reader.Finish(path);
}

}  // namespace mkdata
