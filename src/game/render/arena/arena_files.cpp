// The arena's files: the generated files of the scratch folder, the colours that the benches
// take from the uniforms, and the apron's orientation pieces.

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "game/base/tempdir.h"
#include "game/render/arena/arena.h"
#include "game/render/model/model.h"
#include "game/render/scene/arena_models.h"
#include "game/render/startup/resources.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/devices/file_system.h"
#include "vaun/file/loading/whole_file.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/gfx/shapes/shape_file.h"

namespace {

constexpr int kScratchFileList = 1;
constexpr int kBenchEntries = 4;
constexpr int kHomeBenchEntry = 1, kAwayBenchEntry = 5;
constexpr int kPaletteEntries = 256;
constexpr int kPaletteBytes = 1024;

// The entries of a palette record and the bytes of each; 0 when it has none.
int EntryBytes(const SHAPE* palette) {
  if (!palette || palette->width <= 0) return 0;
  const size_t bytes = SHAPE_recordsize(palette);
  if (bytes <= sizeof(SHAPE)) return 0;
  return static_cast<int>((bytes - sizeof(SHAPE)) / static_cast<size_t>(palette->width));
}

// Copies `count` entries from the start of one palette to `at` of another of the same kind.
void CopyEntries(const SHAPE* from, SHAPE* to, int at, int count) {
  const int bytes = EntryBytes(from);
  if (!to || bytes == 0 || bytes != EntryBytes(to) || (from->type & 0x7F) != (to->type & 0x7F))
    return;
  count = std::min({count, static_cast<int>(from->width), to->width - at});
  if (count <= 0) return;
  std::memmove(to->pixels() + static_cast<ptrdiff_t>(at) * bytes, from->pixels(),
               static_cast<size_t>(count) * bytes);
}

SHAPE* Find(const SHAPEFILE* file, const char* name) {
  return file ? SHAPE_findentry(file, name) : nullptr;
}

// The palette of a shape of the file; null when either is missing.
SHAPE* PaletteOf(const SHAPEFILE* file, const char* name) {
  SHAPE* shape = Find(file, name);
  return shape ? SHAPE_clut(shape) : nullptr;
}

}  // namespace

bool ARENA_SaveTempFile(const char* name, void* data, std::span<char> path) {
  if (path.empty()) return false;
  if (!*tempdir_path(path, name)) return false;
  if (!FILE_exists(path.data())) tempdir_addfile(path.data(), kScratchFileList);
  const size_t size = data ? static_cast<size_t>(MEM_blocksize(data)) : 0;
  if (!FILE_saveatomicq(path.data(), {static_cast<const uint8_t*>(data), size})) {
    ERROR_abort("Unable to create file \"%s\"\n", path.data());
    return false;
  }
  return true;
}

void ARENA_CopyBenchColours(SHAPEFILE* court, const SHAPEFILE* home, const SHAPEFILE* away) {
  for (const char* bench : {"tpba", "tpbb"}) {
    SHAPE* target = PaletteOf(court, bench);
    if (!target) continue;
    if (const SHAPE* from = PaletteOf(home, "!BEN"))
      CopyEntries(from, target, kHomeBenchEntry, kBenchEntries);
    if (const SHAPE* from = PaletteOf(away, "!BEN"))
      CopyEntries(from, target, kAwayBenchEntry, kBenchEntries);
  }
}

void ARENA_CopyCluts(const SHAPEFILE* first, SHAPEFILE* second) {
  if (!first || !second) return;
  for (int i = 0; i < SHAPE_count(first); ++i) {
    char name[5] = {};
    SHAPE_entryname(first, i, name);
    const SHAPE* from = SHAPE_entry(first, i);
    SHAPE* to = Find(second, name);
    if (!from || !to || from->width != to->width || from->height != to->height) continue;
    const size_t pixels = static_cast<size_t>(from->width) * from->height;
    if (SHAPE_recordsize(from) < sizeof(SHAPE) + pixels ||
        SHAPE_recordsize(to) < sizeof(SHAPE) + pixels)
      continue;
    std::memcpy(to->pixels(), from->pixels(), pixels);
    const SHAPE* from_palette = SHAPE_clut(const_cast<SHAPE*>(from));
    SHAPE* to_palette = SHAPE_clut(to);
    if (from_palette && to_palette && from_palette->width == kPaletteEntries &&
        to_palette->width == kPaletteEntries &&
        EntryBytes(from_palette) * kPaletteEntries == kPaletteBytes &&
        EntryBytes(to_palette) * kPaletteEntries == kPaletteBytes)
      std::memcpy(to_palette->pixels(), from_palette->pixels(), kPaletteBytes);
  }
}

void ARENA_SetupOrientation() {
  MODEL* apron = RENDINIT_Model(kSlotApron);
  g_arena.apron = apron ? apron->First() : nullptr;
  if (!apron) return;
  for (MODELPIECE& piece : apron->pieces)
    for (const char* side : {"nort", "sout", "east", "west"})
      if (strncasecmp(piece.name, side, 4) == 0) piece.flags |= model::kHidden;
}
