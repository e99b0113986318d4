#include "game/render/player/player_look_records.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "game/base/vpath.h"
#include "game/render/player/head_shapes.h"
#include "game/render/player/player_looks.h"
#include "game/render/player/player_model.h"
#include "game/render/player/player_pose.h"
#include "game/render/player/player_slots.h"
#include "game/render/player/player_texture.h"
#include "game/render/startup/head_names.h"
#include "game/render/startup/resources.h"
#include "game/render/textures/texture_table.h"
#include "game/state/game_setup.h"
#include "game/state/player.h"
#include "game/state/team.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/loading/whole_file.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/render_state.h"

using namespace plrlook;

namespace {

// The mouth is first made this size, then turned.
constexpr int kMouthWidth = 64, kMouthHeight = 32;
constexpr int kMatchLooksWithHeads = 2;
constexpr int kFineHeadLevel = 2;  // of texture detail: the larger head texture, the finer face
constexpr int kJerseyDrawnHeight =
    112;  // the uniform's jersey is drawn this tall; rows below 64 fall off
constexpr int kSkins = 6;
// Card units: a strip of the head texture is W x (shape size) / 256.
constexpr int kSideUnits = 256;
constexpr int kColourKey = 0x10000;  // of a texture's mip word

struct LOOKS {
  std::array<PLAYERLOOK, kLooks> records;
  std::array<uint32_t, kLooks> generation{};  // of each head texture
  // Heap blocks, freed by hand: "plbuild.fsh", "armslegs.fsh" and "mout.fsh".
  uint8_t* build = nullptr;
  uint8_t* armslegs = nullptr;
  uint8_t* mouths = nullptr;
  SHAPE* mouth = nullptr;  // turned, 32 x 64, 16-bit
  bool frontend = true;
};
LOOKS g_looks;

const SHAPEFILE* Shapes(const uint8_t* block) {
  return block ? SHAPE_parsefile({block, static_cast<size_t>(MEM_blocksize(block))}) : nullptr;
}

uint8_t* LoadCommon(const char* name) {
  char archive[kPathSize];
  VPATH_MakePath(archive, "miscgame", "common.viv");
  return static_cast<uint8_t*>(FILE_loadandunpack((std::string(archive) + "|" + name).c_str(), 0));
}

// Draws into a shape through a window of its own, and puts the current window back.
template <typename Paint>
void PaintInto(SHAPE* shape, Paint paint) {
  if (!shape) return;
  DRAWSTATE state;
  GRAPH_savestate(&state);
  if (WINDOW* window = WINDOW_fromshape(shape, MEM_defaultflags)) {
    WINDOW_set(window);
    paint();
    GRAPH_restorestate(&state);
    WINDOW_destroy(window);
    return;
  }
  GRAPH_restorestate(&state);
}

// The same into a head texture; its side is passed to `paint`. A hardware driver's texture takes
// the opaque bit after.
template <typename Paint>
void PaintHead(DTEX_Texture* texture, Paint paint) {
  DTEX_LockInfo info;
  if (!texture || !DTEX_lock(texture, &info)) return;
  PaintInto(info.shape, [&] { paint(info.shape->width); });
  if (info.format == TEXTURE_ARGB_1555) SHAPE_SetOpaqueBit(info.shape);
  DTEX_unlock(texture);
}

SHAPE* NewShape(int width, int height, int depth) {
  SHAPE* shape = SHAPE_create(width, height, depth, MEM_defaultflags);
  if (shape) std::memset(shape->pixels(), 0, size_t(SHAPE_rowbytes(shape)) * size_t(height));
  return shape;
}

void FreeShape(SHAPE*& shape) { MEM_free(std::exchange(shape, nullptr)); }

// The "mout" of the mouth file, 64 x 32, turned into a 32 x 64 shape.
void TurnMouth() {
  FreeShape(g_looks.mouth);
  const SHAPE* mouth = PLRTEX_Find(Shapes(g_looks.mouths), "mout");
  if (!mouth) return;
  SHAPE* flat = NewShape(kMouthWidth, kMouthHeight, 16);
  PaintInto(flat, [&] { SHAPE_drawscaled(mouth, 0, 0, kMouthWidth, kMouthHeight); });
  g_looks.mouth = NewShape(kMouthHeight, kMouthWidth, 16);
  PaintInto(g_looks.mouth, [&] { SHAPE_DrawTurned(flat, 0, 0); });
  FreeShape(flat);
}

void DrawMouth(int side) {
  if (g_looks.mouth)
    SHAPE_drawscaled(g_looks.mouth, side * 7 / 8, side * 3 / 4, side / 8, side / 4);
}

DTEX_Texture* MakeHeadTexture(int index) {
  const int side = PLRLOOK_HeadSide(g_TextureLevel);
  char name[8];
  std::snprintf(name, sizeof name, "rhd%d", index);
  // A card with two texture units keys the head's texture as it keys the body's.
  const int key = g_textureUnits.two ? kColourKey : 0;
  DTEX_Texture* texture = DTEX_create(
      side, side, g_bSoftDriver ? TEXTURE_RGB_565 : TEXTURE_ARGB_1555, PALETTE_NONE, key, name);
  PaintHead(texture, [](int width) {
    WINDOW_clear(0);
    DrawMouth(width);
  });
  g_looks.generation[size_t(index)] = DTEX_generation;
  return texture;
}

const SHAPE* TextureShape(DTEX_Texture* texture) {
  DTEX_LockInfo info;
  if (!texture || !DTEX_lock(texture, &info)) return nullptr;
  DTEX_unlock(texture);
  return info.shape;
}

// The record's own texture, still there: a reset of the textures takes every one away.
DTEX_Texture* LiveTexture(int index) {
  PLAYERLOOK& look = g_looks.records[size_t(index)];
  if (look.headtexture && g_looks.generation[size_t(index)] != DTEX_generation)
    look.headtexture = nullptr;
  return look.headtexture;
}

// The uniform's part of a record: the jersey, the skin's shapes and the ids they were made for.
void Forget(PLAYERLOOK* look) {
  FreeShape(look->jersey);
  FreeShape(look->collar);
  FreeShape(look->arm);
  look->team = look->away = look->skin = kUnknown;
}

std::string FaceName(const SEPLAYER& player) {
  return {player.PLAYERPKG, strnlen(player.PLAYERPKG, kFaceNameLength)};
}

int OwnerOf(const SEPLAYER& player) { return player.CUSTOMFACE ? player.PLAYERID : kUnknown; }

bool Shows(const PLAYERLOOK& look, const SEPLAYER& player) {
  const std::string face = FaceName(player);
  return !face.empty() && strncasecmp(look.face, face.c_str(), kFaceNameLength) == 0 &&
         std::strlen(look.face) == face.size() && look.owner == OwnerOf(player);
}

// The pixels of one head texture copied into another of the same size and format.
void CopyHeadPixels(DTEX_Texture* from, DTEX_Texture* to) {
  DTEX_LockInfo source, target;
  if (!from || !to || !DTEX_lock(from, &source)) return;
  if (DTEX_lock(to, &target)) {
    const SHAPE* a = source.shape;
    SHAPE* b = target.shape;
    if (a->width == b->width && a->height == b->height && source.format == target.format)
      std::memcpy(b->pixels(), a->pixels(), size_t(SHAPE_rowbytes(b)) * size_t(b->height));
    DTEX_unlock(to);
  }
  DTEX_unlock(from);
}

// The face of his record: the entry "face" at the finer texture detail, else "fac3".
const PLRTEXENTRY& FaceEntry() {
  return PLRTEX_Layout(false)[plrtex::kFace][g_TextureLevel >= kFineHeadLevel ? 0 : 1];
}

void PaintFace(const PLAYERLOOK& look, const SEPLAYER& player, const SHAPEFILE* facefile) {
  const PLRTEXENTRY& entry = FaceEntry();
  MemPtr<SHAPE> composed(PLRFACE_ForPlayer(player, entry, facefile));
  const SHAPE* face = composed ? composed.get() : PLRTEX_Find(facefile, entry.name);
  if (!face) face = PLRTEX_Find(facefile, "fac3");
  if (!face) return;
  PaintHead(look.headtexture, [&](int side) { SHAPE_drawscaled(face, 0, 0, side, side * 3 / 4); });
}

// The team whose uniform he wears: his own, or the one he came from while on an all-star side.
int TeamIdOf(const SEPLAYER& player) {
  const SETEAM* row = PLRSLOT_TeamRow(player.TEAM);
  const bool allstar =
      row && (row->TEAMCODE == kFirstAllStarTeam || row->TEAMCODE == kSecondAllStarTeam);
  return allstar ? player.ORIGTEAM : player.TEAM;
}

bool WearsOriginalUniform(const SETEAM& team) {
  switch (team.TEAMCODE) {
    case kFirstAllStarTeam:
    case kSecondAllStarTeam:
    case kRetiredTeam:
    case kLegendsPoolTeam: return true;
    default: return false;
  }
}

std::string TeamArchive() {
  char archive[kPathSize];
  VPATH_MakePath(archive, "teamdata", "teamdata.viv");
  return archive;
}

MemPtr<uint8_t> LoadUniform(const std::string& code, bool away) {
  if (!RENDINIT_IsPlainFileName(code) || code.empty()) return nullptr;
  const std::string path = TeamArchive() + "|" + code + (away ? "awy.fsh" : "hom.fsh");
  return MemPtr<uint8_t>(static_cast<uint8_t*>(FILE_loadandunpack(path.c_str(), 0)));
}

// The jersey of the team's uniform: its own, the other side's when that is all it has, or the
// generic one in its colours. The side worn goes to the record.
SHAPE* MakeJersey(PLAYERLOOK* look, const SETEAM& team, const std::string& code, int away) {
  MemPtr<uint8_t> uniform = LoadUniform(code, away != 0);
  if (!uniform) {
    look->away = away = !away;
    uniform = LoadUniform(code, away != 0);
  }
  if (!uniform) {
    look->away = away = !away;
    uniform = LoadUniform("xx", away != 0);
    const uint32_t primary = PLRTEX_TeamColour(team.PCOLORR, team.PCOLORG, team.PCOLORB);
    const uint32_t secondary = PLRTEX_TeamColour(team.SCOLORR, team.SCOLORG, team.SCOLORB);
    if (uniform) {
      SHAPEFILE* file = const_cast<SHAPEFILE*>(Shapes(uniform.get()));
      if (away) {
        SHAPE_Recolour(file, secondary, primary);
      } else {
        SHAPE_Recolour(file, primary, secondary);
      }
    }
  }
  const SHAPE* jers = PLRTEX_Find(Shapes(uniform.get()), "jers");
  SHAPE* jersey = NewShape(kStripWidth, kStripHeight, 32);
  if (jers)
    PaintInto(jersey, [&] { SHAPE_drawscaled(jers, 0, 0, kStripWidth, kJerseyDrawnHeight); });
  return jersey;
}

SHAPE* CopyShape(const SHAPE* shape) {
  if (!shape) return nullptr;
  const size_t bytes = static_cast<size_t>(MEM_blocksize(shape));
  auto* copy = static_cast<SHAPE*>(MEM_alloc("UniqueJersey", static_cast<ptrdiff_t>(bytes), 0));
  if (copy) std::memcpy(copy, shape, bytes);
  return copy;
}

// Another record's jersey of the same team and side, with its card.
bool ShareJersey(PLAYERLOOK* look, int team, int away) {
  for (const PLAYERLOOK& other : g_looks.records) {
    if (&other == look || !other.jersey || other.team != team || other.away != away) continue;
    FreeShape(look->jersey);
    look->jersey = CopyShape(other.jersey);
    look->top = other.top;
    look->bottom = other.bottom;
    look->border = other.border;
    look->rim = other.rim;
    look->team = team;
    look->away = away;
    return look->jersey != nullptr;
  }
  return false;
}

void TakeCard(PLAYERLOOK* look, const SETEAM& team) {
  look->top = team.TOP;
  look->bottom = team.BOTTOM;
  look->border = team.BORDER;
  look->rim = team.RIM;
}

void MakeSkin(PLAYERLOOK* look, int skin) {
  FreeShape(look->collar);
  FreeShape(look->arm);
  char name[8];
  std::snprintf(name, sizeof name, "JER%d", skin);
  const SHAPE* collar = PLRTEX_Find(Shapes(g_looks.build), name);
  std::snprintf(name, sizeof name, "arm%d", skin);
  const SHAPE* arm = PLRTEX_Find(Shapes(g_looks.armslegs), name);
  look->collar = NewShape(kStripWidth, kStripHeight, 16);
  look->arm = NewShape(kArmSide, kArmSide, 16);
  if (collar)
    PaintInto(look->collar,
              [&] { SHAPE_drawscaled(collar, 0, 0, kStripWidth, kJerseyDrawnHeight); });
  if (arm) PaintInto(look->arm, [&] { SHAPE_draw(arm, 0, 0); });
  look->skin = skin;
}

void DrawStrip(const SHAPE* shape, int x, int y, int side) {
  if (shape)
    SHAPE_drawscaled(shape, x, y, side * shape->width / kSideUnits,
                     side * shape->height / kSideUnits);
}

}  // namespace

PLAYERLOOK* PLRLOOK_Get(int index) {
  return index >= 0 && index < kLooks ? &g_looks.records[size_t(index)] : nullptr;
}

int PLRLOOK_HeadSide(int texturelevel) { return texturelevel < kFineHeadLevel ? 128 : 256; }

void PLRLOOK_Init(bool frontend) {
  PLRLOOK_FreeAll();
  g_looks.frontend = frontend;
  g_looks.build = LoadCommon("plbuild.fsh");
  g_looks.armslegs = LoadCommon("armslegs.fsh");
  g_looks.mouths = LoadCommon("mout.fsh");
  TurnMouth();
  const int withheads = frontend || GAMESETUP.threepoint ? kLooks : kMatchLooksWithHeads;
  for (int i = 0; i < kLooks; ++i) {
    PLAYERLOOK& look = g_looks.records[size_t(i)];
    look.headtexture = i < withheads ? MakeHeadTexture(i) : nullptr;
    if (const SHAPE* shape = TextureShape(look.headtexture)) TexTable_Add(shape, look.headtexture);
  }
  PlayerModel_BindSlots();
  if (!frontend) MEM_free(std::exchange(g_looks.mouths, nullptr));
}

void PLRLOOK_ResizeHeads() {
  if (!g_looks.frontend) return;
  TurnMouth();
  for (int i = 0; i < kLooks; ++i) {
    PLAYERLOOK& look = g_looks.records[size_t(i)];
    DTEX_Texture* old = LiveTexture(i);
    if (!old) continue;
    const SHAPE* oldshape = TextureShape(old);
    DTEX_destroy(old);
    look.headtexture = MakeHeadTexture(i);
    if (const SHAPE* shape = TextureShape(look.headtexture))
      TexTable_Replace(oldshape, shape, look.headtexture);
    Forget(&look);
    look.head.reset();
    look.owner = kUnknown;
    std::snprintf(look.face, sizeof look.face, "%s", kRebuild);
  }
}

void PLRLOOK_FreeAll() {
  for (int i = 0; i < kLooks; ++i) {
    PLAYERLOOK& look = g_looks.records[size_t(i)];
    if (DTEX_Texture* texture = LiveTexture(i)) {
      if (const SHAPE* shape = TextureShape(texture)) TexTable_Forget(shape);
      DTEX_destroy(texture);
    }
    Forget(&look);
    look = {};  // the head too
  }
  for (uint8_t** block : {&g_looks.build, &g_looks.armslegs, &g_looks.mouths})
    MEM_free(std::exchange(*block, nullptr));
  FreeShape(g_looks.mouth);
}

void PLRLOOK_Empty() {
  for (PLAYERLOOK& look : g_looks.records) {
    Forget(&look);
    look.head.reset();
    look.face[0] = '\0';
    look.owner = kUnknown;
  }
}

void PLRLOOK_SetUniform(PLAYERLOOK* look, const SEPLAYER& player, int away, bool keep,
                        const SETEAM* given) {
  if (!look) return;
  std::snprintf(look->face, sizeof look->face, "%s", FaceName(player).c_str());
  if (!keep) Forget(look);
  int team = TeamIdOf(player);
  const bool kept = keep && look->jersey && look->team == team && look->away == away;
  if (!kept && !ShareJersey(look, team, away)) {
    static const SETEAM kNoTeam{};
    const SETEAM* row =
        given && given->TEAMNUM == player.TEAM ? given : PLRSLOT_TeamRow(player.TEAM);
    std::string code = "fr";
    if (!row) row = &kNoTeam;
    TakeCard(look, *row);
    if (row != &kNoTeam) {
      if (WearsOriginalUniform(*row)) {
        const SETEAM* original = PLRSLOT_TeamRow(player.ORIGTEAM);
        if (!original) {
          ERROR_report("Player %s has invalid origteam\n", look->face);
        } else {
          row = original;
          team = player.ORIGTEAM;
        }
      }
      code.assign(row->TEAMABR2, strnlen(row->TEAMABR2, sizeof row->TEAMABR2));
    }
    FreeShape(look->jersey);
    look->away = away;
    look->jersey = MakeJersey(look, *row, code, away);
    look->team = team;
  }
  const int skin = std::clamp<int>(player.COLOR, 0, kSkins - 1);
  const bool newskin = look->skin != skin;
  if (newskin) MakeSkin(look, skin);
  PaintHead(look->headtexture, [&](int side) {
    const int x = -side / 8, y = side * 3 / 4;
    DrawStrip(look->collar, x, y, side);
    DrawStrip(look->jersey, x, y, side);
    if (newskin) DrawStrip(look->arm, side * 5 / 8, y, side);
  });
}

void PLRLOOK_SetPlayer(const SEPLAYER& player, int away, int index, const SETEAM* team) {
  PLAYERLOOK* look = PLRLOOK_Get(index);
  if (!look) return;
  LiveTexture(index);
  if (Shows(*look, player)) return PLRLOOK_SetUniform(look, player, away, true, team);
  look->owner = OwnerOf(player);
  for (int other = 0; other < kLooks; ++other) {
    const PLAYERLOOK& shown = g_looks.records[size_t(other)];
    if (other == index || !Shows(shown, player)) continue;
    CopyHeadPixels(LiveTexture(other), look->headtexture);
    look->head = shown.head ? std::make_unique<HEADMODEL>(*shown.head) : nullptr;
    return PLRLOOK_SetUniform(look, player, away, false, team);
  }
  look->head.reset();
  if (FaceName(player).empty()) {
    look->face[0] = '\0';
    look->team = kUnknown;
    return PLRLOOK_SetUniform(look, player, away, false, team);
  }
  const MemPtr<uint8_t> facefile(PLRMODEL_LoadFaceFile(player));
  look->head = PLRMODEL_LoadFinestHead(player);
  if (look->head) PLRMODEL_RelocateHeadModel(look->head.get(), plrlook::kHeadTexture);
  PaintFace(*look, player, Shapes(facefile.get()));
  PLRLOOK_SetUniform(look, player, away, true, team);
}

void SHAPE_DrawTurned(const SHAPE* shape, int x, int y) {
  WINDOW* window = WINDOW_current();
  if (!shape || !window || !window->pixels || SHAPE_bpp(shape) != 16 || window->storagebits != 16)
    return;
  const uint8_t* pixels = shape->pixels();
  const int rowbytes = SHAPE_rowbytes(shape);
  for (int sy = 0; sy < shape->height; ++sy)
    for (int sx = 0; sx < shape->width; ++sx) {
      const int tx = x + sy, ty = y + sx;
      if (tx < 0 || ty < 0 || tx >= window->width || ty >= window->height) continue;
      std::memcpy(window->address(tx, ty), pixels + size_t(sy) * size_t(rowbytes) + 2 * size_t(sx),
                  2);
    }
}
