#include "game/render/player/head_shapes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "game/base/vpath.h"
#include "game/render/player/player_model.h"
#include "game/state/game_files.h"
#include "game/state/player.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/loading/whole_file.h"

using namespace plrhead;

namespace {

// Where a head file keeps its positions and their count.
constexpr size_t kHeadHeaderBytes = 48;
constexpr size_t kPositionsAt = 0, kVertexCountAt = 32, kMeasuresAt = 36;
constexpr size_t kVectorBytes = 12;

std::array<std::optional<HEADSHAPES>, kLevels> g_shapes;

uint32_t Word(std::span<const uint8_t> file, size_t at) {
  uint32_t value;
  std::memcpy(&value, file.data() + at, sizeof value);
  return value;
}

void Report(const char* name, const char* problem) {
  ERROR_report("PLRMODEL - BAD PLAYER FILE %s (%s)\n", name, problem);
}

const char* ReadRows(std::span<const uint8_t> file, int vertexcount, HEADSHAPETABLE* table) {
  if (file.size() < 4) return "short";
  const uint32_t rows = Word(file, 0);
  if (rows < 1 || rows > kMostRows) return "row count";
  size_t at = 4 + 4 * size_t{rows};
  if (file.size() < at) return "short";
  table->assign(rows, {});
  for (uint32_t r = 0; r < rows; ++r) {
    const uint32_t moves = Word(file, 4 + 4 * size_t{r});
    if (moves > uint32_t(vertexcount) || file.size() - at < size_t{moves} * kMoveBytes)
      return "moves past the end";
    HEADSHAPEROW& row = (*table)[r];
    for (uint32_t m = 0; m < moves; ++m, at += kMoveBytes) {
      HEADMOVE move;
      std::memcpy(&move.vertex, file.data() + at, 4);
      std::memcpy(&move.by, file.data() + at + 4, kVectorBytes);
      if (move.vertex < 0 || move.vertex >= vertexcount) return "vertex past the head";
      if (!row.empty() && move.vertex <= row.back().vertex) return "vertices out of order";
      row.push_back(move);
    }
  }
  return at == file.size() ? nullptr : "bytes after the last row";
}

void AddRow(std::span<VECTOR3> positions, const HEADSHAPETABLE& table, int index) {
  if (table.empty()) return;
  const HEADSHAPEROW& row = table[size_t(std::clamp(index, 0, int(table.size()) - 1))];
  for (const HEADMOVE& move : row)
    if (size_t(move.vertex) < positions.size())
      positions[size_t(move.vertex)] = positions[size_t(move.vertex)] + move.by;
}

// A block of the default heads' archive, or null.
MemPtr<uint8_t> LoadFile(const std::string& name) {
  char archive[kPathSize];
  VPATH_MakePath(archive, gamefile::kDefaultHeads.folder, gamefile::kDefaultHeads.name);
  return MemPtr<uint8_t>(
      static_cast<uint8_t*>(FILE_loadandunpack((std::string(archive) + "|" + name).c_str(), 0)));
}

std::span<const uint8_t> Bytes(const MemPtr<uint8_t>& block) {
  return {block.get(), block ? static_cast<size_t>(MEM_blocksize(block.get())) : 0};
}

// The vertex count of the level's default head, which every head of the level shares.
int HeadVertices(int level) {
  const MemPtr<uint8_t> head = LoadFile(std::to_string(level) + "default.bin");
  const std::span<const uint8_t> bytes = Bytes(head);
  if (bytes.size() < kHeadHeaderBytes) return 0;
  return static_cast<int>(std::min<uint32_t>(Word(bytes, kVertexCountAt), 1u << 16));
}

}  // namespace

bool PLRHEAD_ReadTable(std::span<const uint8_t> file, const char* name, int vertexcount,
                       HEADSHAPETABLE* table) {
  HEADSHAPETABLE read;
  if (const char* problem = ReadRows(file, vertexcount, &read)) {
    Report(name, problem);
    return false;
  }
  *table = std::move(read);
  return true;
}

void RENDINIT_LoadCreatePlayerHeads() {
  for (int i = 0; i < kLevels; ++i) {
    const int level = kFirstLevel + i;
    std::optional<HEADSHAPES>& shapes = g_shapes[size_t(i)];
    shapes.reset();
    HEADSHAPES read{HeadVertices(level), {}};
    if (read.vertexcount == 0) continue;
    const auto names = PLRHEAD_TableNames(level);
    bool whole = true;
    for (int t = 0; whole && t < kTables; ++t) {
      const MemPtr<uint8_t> file = LoadFile(names[size_t(t)]);
      whole = file && PLRHEAD_ReadTable(Bytes(file), names[size_t(t)].c_str(), read.vertexcount,
                                        &read.tables[size_t(t)]);
    }
    if (whole) shapes = std::move(read);
  }
}

void RENDINIT_FreeCreatePlayerHeads() {
  for (std::optional<HEADSHAPES>& shapes : g_shapes) shapes.reset();
}

const HEADSHAPES* PLRHEAD_Tables(int level) {
  const int i = level - kFirstLevel;
  if (i < 0 || i >= kLevels || !g_shapes[size_t(i)]) return nullptr;
  return &*g_shapes[size_t(i)];
}

void PLRHEAD_Measure(float measures[3], std::span<const VECTOR3> positions, int level) {
  if (level < 0 || level >= plrmodel::kLevels) return;
  if (const PLAYERMODEL* body = g_playerModels.body[level].get())
    PLRHEAD_Measures(positions, body->headpoints, measures);
}

void PLRHEAD_Shape(int level, std::span<VECTOR3> positions, const HEADSHAPES& shapes,
                   const SEPLAYER& player, float measures[3]) {
  const auto& t = shapes.tables;
  AddRow(positions, t[kHeads], player.HEADGEO);
  AddRow(positions, t[kNoses], player.NOSEGEO);
  PLRHEAD_Measure(measures, positions, level);
  AddRow(positions, t[kHair], player.HAIRSTYLE);
  AddRow(positions, t[kHeadwear], player.HEADWEAR);
  AddRow(positions, t[kEyes], player.EYESGEO);
}

bool PLRHEAD_ShapeFile(int level, std::span<uint8_t> file, const HEADSHAPES& shapes,
                       const SEPLAYER& player) {
  if (file.size() < kHeadHeaderBytes) return false;
  const uint32_t count = Word(file, kVertexCountAt), at = Word(file, kPositionsAt);
  if (count != uint32_t(shapes.vertexcount) || at > file.size() ||
      (file.size() - at) / kVectorBytes < count)
    return false;
  std::vector<VECTOR3> positions(count);
  std::memcpy(positions.data(), file.data() + at, count * kVectorBytes);
  float measures[3];
  std::memcpy(measures, file.data() + kMeasuresAt, sizeof measures);
  PLRHEAD_Shape(level, positions, shapes, player, measures);
  std::memcpy(file.data() + at, positions.data(), count * kVectorBytes);
  std::memcpy(file.data() + kMeasuresAt, measures, sizeof measures);
  return true;
}
