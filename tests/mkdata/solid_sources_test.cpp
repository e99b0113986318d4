#include <algorithm>

#include <gmock/gmock.h>

#include "mkdata/clip_source.h"
#include "mkdata/mesh_source.h"
#include "mkdata/skeleton_source.h"
#include "mkdata/source.h"
#include "support/scratch_drive.h"

namespace mkdata {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

constexpr char kSkeleton[] =
    "bone hips  root 0 96 0\n"
    "bone thigh hips 8 -6 0  # the left one\n"
    "bone shin  thigh 0 -40 0\n";

class MkdataSolids : public testing::Test {
 protected:
  void SetUp() override {
    SetSourceFolder(ScratchFolder());
    WriteScratchFile("bones.txt", kSkeleton);
  }

  // Each mistake in turn, on the line after `head`: every one is reported at its first line.
  template <typename Read>
  void ExpectMistakes(Read read, const std::string& head,
                      std::initializer_list<std::pair<const char*, const char*>> mistakes) {
    const std::string place =
        "source.txt:" + std::to_string(std::ranges::count(head, '\n') + 1) + ": error: ";
    for (const auto& [line, message] : mistakes) {
      WriteScratchFile("source.txt", head + line + "\n");
      EXPECT_THAT([&] { read("source.txt"); }, ThrowsMessage<Error>(HasSubstr(place + message)))
          << line;
    }
  }
};

TEST_F(MkdataSolids, SkeletonNumbersBonesInOrderWithTheirParents) {
  const Skeleton skeleton = ReadSkeleton("bones.txt");
  ASSERT_EQ(skeleton.bones.size(), 3u);
  EXPECT_EQ(skeleton.bones[0].parent, -1);
  EXPECT_EQ(skeleton.bones[2].parent, 1);
  EXPECT_EQ(skeleton.bones[1].offset, (VECTOR3{8, -6, 0}));
  EXPECT_EQ(skeleton.Find("shin"), 2);
  EXPECT_EQ(skeleton.Find("root"), -1);
  EXPECT_EQ(skeleton.Find("foot"), -2);
}

TEST_F(MkdataSolids, SkeletonMistakesNameTheirLine) {
  ExpectMistakes(ReadSkeleton, "bone hips root 0 96 0\nbone thigh hips 8 -6 0\n",
                 {{"bone shin foot 0 -40 0", "the parent 'foot' is no bone above this one"},
                  {"bone hips root 0 0 0", "bone 'hips' is named twice"},
                  {"bone shin thigh 0 -40", "expected 6 fields, found 5"},
                  {"bone shin thigh 0 nan 0", "'nan' is no finite number"},
                  {"joint shin thigh 0 0 0", "'joint' is no line of a skeleton"}});
  WriteScratchFile("empty.txt", "# nothing yet\n");
  EXPECT_THAT([] { ReadSkeleton("empty.txt"); },
              ThrowsMessage<Error>(HasSubstr("empty.txt: error: a skeleton needs a bone")));
}

TEST_F(MkdataSolids, MeshHasPiecesWithVerticesPartsAndASecondLook) {
  WriteScratchFile("board.txt",
                   "skeleton bones.txt\n"
                   "piece board sorted reflects\n"
                   "vertex 0 0 0   0 0 -1  0 0  FF8000\n"
                   "vertex 0 1 0   0 0 -1  0 1  80FF8000  hips\n"
                   "vertex 1 1 0   0 0 -1  1 1  FFFFFF    thigh:0.25 shin:0.75\n"
                   "vertex 1 0 0   0 0 -1  1 0  FFFFFF\n"
                   "part obbc glass\n"
                   "triangle 0 2 1\n"
                   "quad 0 3 2 1\n"
                   "triangle 0 3 2\n"
                   "part orim\n"
                   "quad 3 2 1 0\n"
                   "second\n" +
                       std::string(4, ' ') + "vertex 0 0 0 0 0 -1 0 0 FFFFFF\n" +
                       "vertex 0 1 0 0 0 -1 0 0 FFFFFF\n"
                       "vertex 1 1 0 0 0 -1 0 0 FFFFFF\n"
                       "vertex 1 0 0 0 0 -1 0 0 FFFFFF\n"
                       "piece light\n"
                       "vertex 0 9 0 0 1 0 0 0 FFFFFF\n");
  const Mesh mesh = ReadMesh("board.txt");
  EXPECT_EQ(mesh.skeleton, "bones.txt");
  ASSERT_EQ(mesh.pieces.size(), 2u);
  const Piece& board = *mesh.Find("board");
  EXPECT_THAT(board.tags, ElementsAre("sorted", "reflects"));
  EXPECT_TRUE(board.HasTag("reflects"));
  ASSERT_EQ(board.vertices.size(), 4u);
  EXPECT_EQ(board.second.size(), 4u);
  const Vertex& corner = board.vertices[2];
  EXPECT_EQ(corner.position, (VECTOR3{1, 1, 0}));
  EXPECT_EQ(corner.normal, (VECTOR3{0, 0, -1}));
  EXPECT_EQ(corner.u, 1);
  EXPECT_EQ(board.vertices[0].colour, 0xFFFF8000u);
  EXPECT_EQ(board.vertices[1].colour, 0x80FF8000u);
  ASSERT_EQ(corner.influences.size(), 2u);
  EXPECT_EQ(corner.influences[1].bone, 2);
  EXPECT_EQ(corner.influences[1].weight, 0.75f);
  EXPECT_EQ(board.vertices[1].influences[0].weight, 1);
  ASSERT_EQ(board.parts.size(), 2u);
  EXPECT_EQ(board.parts[0].material, "obbc");
  EXPECT_THAT(board.parts[0].tags, ElementsAre("glass"));
  EXPECT_THAT(board.parts[0].triangles, ElementsAre(Triangle{0, 2, 1}, Triangle{0, 3, 2}));
  EXPECT_THAT(board.parts[1].quads, ElementsAre(Quad{3, 2, 1, 0}));
  EXPECT_TRUE(mesh.Find("light")->parts.empty());
  EXPECT_EQ(mesh.Find("net"), nullptr);
}

TEST_F(MkdataSolids, MeshMistakesNameTheirLine) {
  const std::string piece = "piece board\nvertex 0 0 0 0 1 0 0 0 FFFFFF\n";
  const auto read = [](const std::string& path) { return ReadMesh(path); };
  ExpectMistakes(
      read, piece,
      {{"vertex 0 0 0 0 1 0 0 0", "a vertex is X Y Z, NX NY NZ, U V and COLOUR: found 8 fields"},
       {"vertex 0 0 0 0 2 0 0 0 FFFFFF", "the normal 0 2 0 is not of length 1"},
       {"vertex 0 0 0 0 1 0 0 0 FFFFF", "'FFFFF' is no colour"},
       {"vertex 0 0 0 0 1 0 0 0 FFFFFF hips",
        "a vertex follows bones only with a skeleton line first"},
       {"triangle 0 1 2", "a face belongs to a part"},
       {"piece board", "piece 'board' is named twice"},
       {"skeleton bones.txt", "the skeleton comes once, before the pieces"},
       {"lamp 0 0 0", "'lamp' is no line of a mesh"},
       // Found only once the piece is over, but still at the line at fault.
       {"second\nvertex 0 0 0 0 1 0 0 0 FFFFFF\nvertex 0 0 0 0 1 0 0 0 FFFFFF",
        "the second look has 2 vertices and the first 1"},
       {"part obbc\npiece next", "part 'obbc' has no faces"}});
  ExpectMistakes(read, "# an empty piece\n",
                 {{"piece board\npiece next", "piece 'board' has no vertices"}});
  ExpectMistakes(
      read, "piece board\npart obbc\n",
      {{"triangle 0 1 2\nvertex 0 0 0 0 1 0 0 0 FFFFFF", "piece 'board' has no vertex 2"},
       {"quad 0 1 1 2", "vertex 1 is two corners of one face"},
       {"quad 0 1 2", "expected 5 fields, found 4"}});
  ExpectMistakes(
      read, "skeleton bones.txt\npiece body\n",
      {{"vertex 0 0 0 0 1 0 0 0 FFFFFF toe", "the skeleton has no bone 'toe'"},
       {"vertex 0 0 0 0 1 0 0 0 FFFFFF hips:0.5 shin:0.4", "the weights add up to 0.9, not 1"},
       {"vertex 0 0 0 0 1 0 0 0 FFFFFF hips:0.5 hips:0.5", "bone 'hips' is named twice"},
       {"vertex 0 0 0 0 1 0 0 0 FFFFFF hips:2", "the weight of 'hips' is not above 0 and up to 1"},
       {"vertex 0 0 0 0 1 0 0 0 FFFFFF hips:x", "'x' is not a number"}});
}

TEST_F(MkdataSolids, ClipsHoldSortedKeysOfEveryBoneAndTheirMarks) {
  WriteScratchFile("clips.txt",
                   "skeleton bones.txt\n"
                   "clip 500 jumpshot 48 30\n"
                   "turn 24 thigh 90 0 -45\n"
                   "turn 0 thigh 0 0 0\n"
                   "move 0 root 0 0 16\n"
                   "mark 30 release\n"
                   "mark 2 footdown\n"
                   "clip 109 stand 1 60\n"
                   "turn 0 hips 0 180 0\n");
  const ClipFile file = ReadClips("clips.txt");
  EXPECT_EQ(file.skeleton, "bones.txt");
  ASSERT_EQ(file.clips.size(), 2u);
  const Clip& shot = file.clips[0];
  EXPECT_EQ(shot.number, 500);
  EXPECT_EQ(shot.name, "jumpshot");
  EXPECT_EQ(shot.frames, 48);
  EXPECT_EQ(shot.rate, 30);
  ASSERT_EQ(shot.bones.size(), 3u);
  const std::vector<Key>& thigh = shot.bones[1].turns;
  ASSERT_EQ(thigh.size(), 2u);
  EXPECT_EQ(thigh[0].frame, 0);
  EXPECT_EQ(thigh[1].frame, 24);
  EXPECT_EQ(thigh[1].value, (VECTOR3{0.25f, 0, -0.125f}));
  EXPECT_TRUE(shot.bones[0].turns.empty());
  ASSERT_EQ(shot.root.moves.size(), 1u);
  EXPECT_EQ(shot.root.moves[0].value, (VECTOR3{0, 0, 16}));
  ASSERT_EQ(shot.marks.size(), 2u);
  EXPECT_EQ(shot.marks[0].name, "footdown");
  EXPECT_EQ(shot.marks[1].frame, 30);
  EXPECT_EQ(file.clips[1].bones[0].turns[0].value.y, 0.5f);
}

TEST_F(MkdataSolids, ClipMistakesNameTheirLine) {
  const auto read = [](const std::string& path) { return ReadClips(path); };
  ExpectMistakes(
      read, "skeleton bones.txt\nclip 500 jumpshot 48 30\nmark 2 footdown\nturn 0 hips 0 0 0\n",
      {{"turn 48 hips 0 0 0", "48 is outside 0..47"},
       {"turn 0 toe 0 0 0", "the skeleton has no bone 'toe'"},
       {"turn 0 hips 0 0", "expected 6 fields, found 5"},
       {"mark -1 release", "-1 is outside 0..47"},
       {"clip 500 dunk 20 30", "clip 500 comes twice"},
       {"clip 501 jumpshot 20 30", "clip 'jumpshot' is named twice"},
       {"clip 501 dunk 20 500", "500 is outside 1..120"},
       {"skeleton bones.txt", "the skeleton comes once, before the clips"},
       {"spin 0 hips 0 0 0", "'spin' is no line of a clip"}});
  ExpectMistakes(
      read, "skeleton bones.txt\nclip 500 jumpshot 48 30\nturn 4 hips 0 0 0\nmove 4 hips 0 0 0\n",
      {{"turn 4 hips 1 0 0", "bone 'hips' has a turn at frame 4 already"}});
  ExpectMistakes(read, "# clips\n\n",
                 {{"clip 500 jumpshot 48 30", "a clip needs a skeleton line first"}});
  ExpectMistakes(read, "skeleton bones.txt\n# none\n",
                 {{"clip 500 jumpshot 48 30\nclip 501 dunk 9 30\nturn 0 hips 0 0 0",
                   "clip 'jumpshot' has no keys"},
                  {"turn 0 hips 0 0 0", "a turn belongs to a clip"}});
}

}  // namespace
}  // namespace mkdata
