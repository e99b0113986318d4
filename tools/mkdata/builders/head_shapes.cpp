#include "mkdata/builders/head_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

#include "game/render/player/head_shapes.h"
#include "mkdata/formats/player_model_file.h"
#include "mkdata/source.h"

namespace mkdata {
namespace {

using namespace plrhead;

constexpr char kSource[] = "players/head_shapes.txt";
constexpr const char* kTableNames[kTables] = {"heads", "hair", "noses", "eyes", "headwear"};
// Moves smaller than this are no moves.
constexpr float kLeast = 1e-4f;

struct Box {
  VECTOR3 low, high;
  VECTOR3 Middle() const { return (low + high) * 0.5f; }
};

Box BoxOf(const std::vector<VECTOR3>& positions) {
  Box box{positions.front(), positions.front()};
  for (const VECTOR3& p : positions) {
    box.low = {std::min(box.low.x, p.x), std::min(box.low.y, p.y), std::min(box.low.z, p.z)};
    box.high = {std::max(box.high.x, p.x), std::max(box.high.y, p.y), std::max(box.high.z, p.z)};
  }
  return box;
}

// One line of the source: where it acts and what it does there.
struct Region {
  float above = 0, below = 1, front = 0, within = 1;
};

bool Inside(const Region& region, const Box& box, const VECTOR3& p) {
  const auto share = [](float value, float low, float high) {
    return high > low ? (value - low) / (high - low) : 0.f;
  };
  const float height = share(p.y, box.low.y, box.high.y);
  const float depth = share(p.z, box.low.z, box.high.z);
  const float half = (box.high.x - box.low.x) / 2;
  const float across = half > 0 ? std::fabs(p.x - box.Middle().x) / half : 0.f;
  return height >= region.above && height <= region.below && depth >= region.front &&
         across <= region.within;
}

// Adds the line's moves, of the head at rest, to the row's.
void AddLine(const Row& row, const HEADMODEL& head, const Box& box, std::vector<VECTOR3>* moves) {
  Region region;
  size_t i = 3;
  for (; i + 1 < row.size(); i += 2) {
    const std::string& what = row[i];
    float* bound = what == "above"    ? &region.above
                   : what == "below"  ? &region.below
                   : what == "front"  ? &region.front
                   : what == "within" ? &region.within
                                      : nullptr;
    if (!bound) break;
    *bound = static_cast<float>(row.Real(i + 1));
  }
  if (row.size() != i + 4 || (row[i] != "scale" && row[i] != "move"))
    row.Fail("shape TABLE ROW [above H] [below H] [front F] [within W] scale|move X Y Z");
  const VECTOR3 by{float(row.Real(i + 1)), float(row.Real(i + 2)), float(row.Real(i + 3))};
  const bool scale = row[i] == "scale";
  const VECTOR3 middle = box.Middle();
  for (size_t v = 0; v < head.positions.size(); ++v) {
    const VECTOR3& p = head.positions[v];
    if (!Inside(region, box, p)) continue;
    const VECTOR3 d = p - middle;
    const VECTOR3 move = scale ? VECTOR3{d.x * (by.x - 1), d.y * (by.y - 1), d.z * (by.z - 1)} : by;
    (*moves)[v] = (*moves)[v] + move;
  }
}

}  // namespace

std::vector<ArchiveEntry> HeadShapeFiles(int level, const HEADMODEL& head) {
  std::vector<Row> rows = ReadRows(kSource, Split::kBlanksToComment);
  DropComments(rows);
  const Box box = BoxOf(head.positions);
  std::array<std::map<int, std::vector<VECTOR3>>, kTables> tables;
  for (const Row& row : rows) {
    if (row[0] != "shape") row.Fail("'" + row[0] + "' is not shape");
    if (row.size() < 3) row.Fail("shape TABLE ROW ...");
    const auto* table = std::find(std::begin(kTableNames), std::end(kTableNames), row[1]);
    if (table == std::end(kTableNames)) row.Fail("'" + row[1] + "' is not a table of heads");
    auto& rowsof = tables[size_t(table - std::begin(kTableNames))];
    const int index = row.Int(2, 0, kMostRows - 1);
    if (index > 0 && !rowsof.contains(index) && !rowsof.contains(index - 1))
      row.Fail("row " + row[2] + " of " + row[1] + " leaves a gap");
    auto [at, added] = rowsof.try_emplace(index, head.positions.size(), VECTOR3{});
    AddLine(row, head, box, &at->second);
  }
  std::vector<ArchiveEntry> files;
  const auto names = PLRHEAD_TableNames(level);
  for (int t = 0; t < kTables; ++t) {
    if (tables[size_t(t)].empty())
      throw Error(std::string(kSource) + ": no rows of " + kTableNames[t]);
    HEADSHAPETABLE table;
    for (const auto& [index, moves] : tables[size_t(t)]) {
      HEADSHAPEROW& out = table.emplace_back();
      for (size_t v = 0; v < moves.size(); ++v) {
        const VECTOR3& m = moves[v];
        if (std::fabs(m.x) + std::fabs(m.y) + std::fabs(m.z) > kLeast)
          out.push_back({static_cast<int32_t>(v), m});
      }
    }
    files.push_back({names[size_t(t)], WriteHeadShapes(table)});
  }
  return files;
}

}  // namespace mkdata
