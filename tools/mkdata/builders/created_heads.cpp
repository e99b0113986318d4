#include "mkdata/builders/created_heads.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "mkdata/formats/player_model_file.h"
#include "mkdata/mesh/normals.h"
#include "mkdata/source.h"

namespace mkdata {
namespace {

constexpr char kSource[] = "players/created_heads.txt";

// Where the head's regions lie, as shares of its height from the bottom of the jaw to the crown:
// the jaw up to the mouth, the cheekbones at the eyes, the brow, and the skull from the brow up.
constexpr float kMouth = 0.14f, kEyes = 0.40f, kBrow = 0.66f, kCrown = 0.86f;

struct HeadShape {
  float skull[3] = {1, 1, 1};
  float back = 0, brow = 0, cheeks = 1, jaw = 1;
  float chin[2] = {0, 0};
};

std::map<char, HeadShape> ReadShapes() {
  std::vector<Row> rows = ReadRows(kSource, Split::kBlanksToComment);
  DropComments(rows);
  std::map<char, HeadShape> shapes;
  for (const Row& row : rows) {
    if (row.size() < 2 || row[0] != "head" || row[1].size() != 1)
      row.Fail("head LETTER [skull W D H] [back B] [brow F] [cheeks W] [jaw W] [chin F D]");
    const char letter = row[1][0];
    if (letter < 'a' || letter >= 'a' + plrhead::kCreatedHeads)
      row.Fail(std::string("the letter of a head is 'a' to '") +
               char('a' + plrhead::kCreatedHeads - 1) + "'");
    HeadShape shape;
    const std::map<std::string, std::vector<float*>> fields = {
        {"skull", {&shape.skull[0], &shape.skull[1], &shape.skull[2]}},
        {"back", {&shape.back}},
        {"brow", {&shape.brow}},
        {"cheeks", {&shape.cheeks}},
        {"jaw", {&shape.jaw}},
        {"chin", {&shape.chin[0], &shape.chin[1]}}};
    for (size_t i = 2; i < row.size();) {
      const auto found = fields.find(row[i]);
      if (found == fields.end())
        row.Fail("'" + row[i] + "' is not skull, back, brow, cheeks, jaw or chin");
      if (i + found->second.size() >= row.size()) row.Fail(row[i] + " needs its values");
      for (float* value : found->second) *value = static_cast<float>(row.Real(++i));
      ++i;
    }
    for (float width : {shape.skull[0], shape.skull[1], shape.skull[2], shape.cheeks, shape.jaw})
      if (width < 0.5f || width > 1.5f) row.Fail("a head's proportions lie between 0.5 and 1.5");
    if (!shapes.emplace(letter, shape).second) row.Fail("head " + row[1] + " is given twice");
  }
  for (int h = 0; h < plrhead::kCreatedHeads; ++h)
    if (!shapes.contains(char('a' + h)))
      throw Error(std::string(kSource) + ": no head " + char('a' + h));
  return shapes;
}

// 0 at `from`, 1 at `to`, and flat beyond each.
float Ramp(float value, float from, float to) {
  return std::clamp((value - from) / (to - from), 0.f, 1.f);
}
// 1 at `peak`, falling to 0 at `low` and `high`.
float Tent(float value, float low, float peak, float high) {
  return value < peak ? Ramp(value, low, peak) : 1 - Ramp(value, peak, high);
}

std::vector<VECTOR3> Reshaped(const std::vector<VECTOR3>& rest, const HeadShape& shape) {
  VECTOR3 low = rest.front(), high = rest.front();
  for (const VECTOR3& p : rest) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  const VECTOR3 middle = (low + high) * 0.5f;
  const float eyes = low.y + (high.y - low.y) * kEyes;
  std::vector<VECTOR3> out;
  for (const VECTOR3& p : rest) {
    const float h = (p.y - low.y) / (high.y - low.y);
    const float front = Ramp(p.z, middle.z, high.z), back = Ramp(-p.z, -middle.z, -low.z);
    const float jaw = 1 - Ramp(h, kMouth, kEyes), cheeks = Tent(h, kMouth, kEyes, kBrow);
    const float brow = Tent(h, kEyes, kBrow, kCrown), skull = Ramp(h, kEyes, kBrow);
    const float across =
        1 + (shape.jaw - 1) * jaw + (shape.cheeks - 1) * cheeks + (shape.skull[0] - 1) * skull;
    // Each a change added to where the vertex lies, so that a head without changes is the
    // default head to the bit.
    VECTOR3 q = p;
    q.x += (p.x - middle.x) * (across - 1);
    q.z += (p.z - middle.z) * (shape.skull[1] - 1) * skull;
    q.z += front * (shape.brow * brow + shape.chin[0] * jaw) - back * skull * shape.back;
    if (p.y > eyes) q.y += (p.y - eyes) * (shape.skull[2] - 1);
    q.y -= front * jaw * shape.chin[1];
    out.push_back(q);
  }
  return out;
}

// The mean of the faces' normals around each place; corners in one place
// (the seam where a ring closes) share one normal.
std::vector<VECTOR3> Normals(const std::vector<VECTOR3>& positions,
                             const std::vector<Triangle>& faces) {
  const auto place = [&](int v) {
    const VECTOR3& p = positions[size_t(v)];
    return std::make_tuple(std::lround(p.x * 256), std::lround(p.y * 256), std::lround(p.z * 256));
  };
  std::map<std::tuple<long, long, long>, VECTOR3> sums;
  for (const Triangle& face : faces) {
    const VECTOR3 n = FaceNormal(positions[size_t(face[0])], positions[size_t(face[1])],
                                 positions[size_t(face[2])]);
    for (int v : face) sums[place(v)] = sums[place(v)] + n;
  }
  std::vector<VECTOR3> normals;
  for (int v = 0; v < static_cast<int>(positions.size()); ++v) {
    const VECTOR3 n = sums[place(v)];
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    normals.push_back(length > 0 ? n * (1 / length) : VECTOR3{0, 1, 0});
  }
  return normals;
}

}  // namespace

std::vector<ArchiveEntry> CreatedHeadFiles(
    int level, const HEADMODEL& head, const std::vector<Triangle>& faces,
    const std::array<int32_t, plrhead::kHeadPoints>& points) {
  std::vector<ArchiveEntry> files;
  for (const auto& [letter, shape] : ReadShapes()) {
    HEADMODEL created = head;
    created.positions = Reshaped(head.positions, shape);
    created.normals = Normals(created.positions, faces);
    PLRHEAD_Measures(created.positions, points, created.measures);
    files.push_back({std::to_string(level) + "cp" + letter + ".bin", WriteHead(created)});
  }
  return files;
}

}  // namespace mkdata
