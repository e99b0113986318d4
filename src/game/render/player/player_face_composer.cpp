// A created player's face, put together from the part files of his face code, and the small shape
// and name operations that the looks use.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>

#include "game/base/vpath.h"
#include "game/render/player/player_looks.h"
#include "game/render/player/player_texture.h"
#include "game/render/startup/resources.h"
#include "game/state/felock.h"
#include "game/state/game_files.h"
#include "game/state/player.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/thread.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"

namespace {

constexpr int kPlainParts = 3;  // the parts drawn over the base: files 2, 1 and 0

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

struct Loaded {
  uint8_t* block = nullptr;
  const SHAPEFILE* file = nullptr;
};

Loaded LoadPart(const std::string& name, const char* archive, bool folders) {
  Loaded part;
  if (name.empty()) return part;
  part.block = static_cast<uint8_t*>(folders ? GFX_LoadFromFolders(name.c_str(), nullptr)
                                             : GFX_LoadFromFolders(name.c_str(), archive));
  if (part.block)
    part.file = SHAPE_parsefile({part.block, static_cast<size_t>(MEM_blocksize(part.block))});
  return part;
}

}  // namespace

std::array<std::string, 4> PLRFACE_PartNames(const char* code, bool base) {
  std::array<std::string, 4> names;
  if (!code || std::strlen(code) < 4) return names;
  for (int k = 0; k < kPlainParts; ++k) {
    std::string name = "ZZZZ";
    char c = static_cast<char>(Upper(code[k]) - 1);
    if (k == 2) c = std::min(c, 'Y');
    name[size_t(k)] = c;
    names[size_t(k)] = name + ".fsh";
  }
  if (base) return names;
  const char last = code[3];
  if (std::isdigit(static_cast<unsigned char>(last))) {
    names[3] = std::string("zzz") + last + ".fsh";
  } else if (std::strlen(code) > 4) {
    names[3] = std::string(code + 4) + ".fsh";
  } else {
    names[3] = std::string("ZZZ") + Upper(last) + ".fsh";
  }
  return names;
}

SHAPE* PLRFACE_Compose(const char* code, const PLRTEXENTRY& entry, const SHAPE* base) {
  const int width = entry.width, height = entry.height;
  if (!code || width <= 0 || height <= 0) return nullptr;
  const std::array<std::string, 4> names = PLRFACE_PartNames(code, base != nullptr);
  if (names[0].empty()) return nullptr;
  char archive[kPathSize];
  VPATH_MakePath(archive, gamefile::kPlayerArchive.folder, gamefile::kPlayerArchive.name);
  std::array<Loaded, 4> parts;
  {
    const ScopedLock lock(FELOCK);
    for (int k = 0; k < kPlainParts; ++k)
      parts[size_t(k)] = LoadPart(names[size_t(k)], archive, false);
    if (!base) {
      const bool longer =
          std::strlen(code) > 4 && !std::isdigit(static_cast<unsigned char>(code[3]));
      parts[3] = LoadPart(names[3], archive, longer);
      if (!parts[3].file && longer) {
        const char fallback = static_cast<char>(4 * Upper(code[3]) - 195);
        parts[3] = LoadPart(std::string("ZZZ") + fallback + ".FSH", archive, false);
      }
    }
  }
  const SHAPE* ground = base            ? base
                        : parts[3].file ? PLRTEX_Find(parts[3].file, entry.name)
                                        : nullptr;
  SHAPE* result = nullptr;
  if (ground && ground->width > 0 && ground->height > 0) {
    WINDOW* window = WINDOW_new(width, height, 16, MEM_defaultflags);
    if (window) {
      WINDOW_set(window);
      SHAPE_drawscaled(ground, 0, 0, width, height);
      // The parts are placed in the base's own size, and stretched with it.
      const int rw = ground->width, rh = ground->height;
      for (int k = kPlainParts - 1; k >= 0; --k) {
        const SHAPE* part =
            parts[size_t(k)].file ? PLRTEX_Find(parts[size_t(k)].file, entry.name) : nullptr;
        if (!part) continue;
        SHAPE_drawscaled(part, part->hotx * width / rw, part->hoty * height / rh,
                         part->width * width / rw, part->height * height / rh);
      }
      WINDOW_release();
      result = SHAPE_create(width, height, 16, MEM_defaultflags);
      if (result)
        std::memcpy(result->pixels(), window->pixels,
                    size_t(SHAPE_rowbytes(result)) * size_t(height));
      WINDOW_destroy(window);
    }
  }
  for (Loaded& part : parts) MEM_free(part.block);
  return result;
}

SHAPE* PLRFACE_ForPlayer(const SEPLAYER& player, const PLRTEXENTRY& entry,
                         const SHAPEFILE* facefile) {
  const std::string face(player.PLAYERPKG, strnlen(player.PLAYERPKG, sizeof player.PLAYERPKG));
  if (player.CUSTOMFACE) {
    const std::string code = face + "0" + std::to_string(player.PLAYERID);
    const SHAPE* base = player.ISCREATED ? nullptr : PLRTEX_Find(facefile, entry.name);
    return PLRFACE_Compose(code.c_str(), entry, base);
  }
  return player.ISCREATED ? PLRFACE_Compose(face.c_str(), entry, nullptr) : nullptr;
}

void SHAPE_SetOpaqueBit(SHAPE* shape) {
  if (!shape || SHAPE_bpp(shape) != 16) return;
  for (int y = 0; y < shape->height; ++y) {
    uint8_t* row = shape->pixels() + size_t(y) * size_t(SHAPE_rowbytes(shape));
    for (int x = 0; x < shape->width; ++x) {
      uint16_t pixel;
      std::memcpy(&pixel, row + 2 * x, 2);
      pixel |= 0x8000;
      std::memcpy(row + 2 * x, &pixel, 2);
    }
  }
}

namespace {

bool SetExtension(char* path, size_t size, const char* extension) {
  if (!path || size == 0) return false;
  const size_t stem = std::strcspn(path, ".");
  if (stem + std::strlen(extension) + 1 > size) return false;
  std::strcpy(path + stem, extension);
  return true;
}

}  // namespace

bool PATH_SetExtFsh(char* path, size_t size) { return SetExtension(path, size, ".fsh"); }
bool PATH_SetExtBin(char* path, size_t size) { return SetExtension(path, size, ".bin"); }
