#include "game/render/player/player_looks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "game/base/screen.h"
#include "game/base/tempdir.h"
#include "game/base/vpath.h"
#include "game/render/player/head_shapes.h"
#include "game/render/player/player_figures.h"
#include "game/render/player/player_pose.h"
#include "game/render/player/player_slots.h"
#include "game/render/player/player_texture.h"
#include "game/render/renderer.h"
#include "game/render/startup/head_names.h"
#include "game/render/startup/resources.h"
#include "game/render/textures/texture_table.h"
#include "game/state/actor.h"
#include "game/state/felock.h"
#include "game/state/game_files.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "game/state/player.h"
#include "game/state/screen_id.h"
#include "game/state/team.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/file/loading/whole_file.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/pixels/pixel_format.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/render_state.h"

using namespace plrmodel;

namespace {

constexpr int kNameSize = 16;
constexpr int kFirstFrontEndSlot = 8;
constexpr int kHeadFirstLevel = 2;

struct SLOTLOOK {
  char cached[kNameSize];  // the texture name, its first character the side digit
  // The atlas file, a block of the runtime's heap: freed by hand, since the heap may be gone when
  // the program's statics are.
  uint8_t* block;
  SHAPEFILE* atlas;
  std::unique_ptr<HEADMODEL> heads[kHeadRuns];
};
std::array<SLOTLOOK, kSlots> g_looks;

const SEPLAYER* PlayerOf(int slot) {
  const ACTOR* actor = g_playerSlots[slot].actor;
  if (actor && actor->player) return actor->player;
  return slot == kRefereeSlot && !RENDER_IsFrontEnd() ? &MATCHSETUP.extra_player : nullptr;
}

int SideDigit(int slot) {
  if (slot == kRefereeSlot) return 5;
  // A slot lent to a screen's player over the match wears the atlas of his own side.
  if (const int lent = PLRMODEL_LentSide(slot); lent >= 0) return lent;
  return slot < 5 ? 0 : 1;
}

std::string FaceName(const SEPLAYER& player) {
  return {player.PLAYERPKG, strnlen(player.PLAYERPKG, sizeof player.PLAYERPKG)};
}

// The name with its extension, everything from the first dot, replaced.
std::string WithExtension(const std::string& name, const char* extension) {
  return name.substr(0, name.find('.')) + extension;
}

MemPtr<uint8_t> LoadScratch(const std::string& name) {
  char path[kPathSize];
  if (name.empty() || !*tempdir_path(path, name.c_str())) return nullptr;
  return MemPtr<uint8_t>(static_cast<uint8_t*>(FILE_loadandunpack(path, 0)));
}

std::span<const uint8_t> Bytes(const MemPtr<uint8_t>& block) {
  return {block.get(), block ? static_cast<size_t>(MEM_blocksize(block.get())) : 0};
}

void ForgetAtlas(SLOTLOOK* look) {
  if (look->atlas)
    for (int i = 0; i < SHAPE_count(look->atlas); ++i) TexTable_Forget(SHAPE_entry(look->atlas, i));
  look->atlas = nullptr;
  MEM_free(std::exchange(look->block, nullptr));
}

void LoadHeads(int slot, SLOTLOOK* look, const std::string& headname, int kind) {
  for (int i = 0; i < kHeadRuns; ++i) {
    look->heads[i].reset();
    g_playerSlots[slot].heads[i] = nullptr;
    const int level = kHeadFirstLevel + i;
    const PLAYERMODEL* body = g_playerModels.body[level].get();
    if (!body || headname.empty()) continue;
    std::string name = headname;
    name[0] = static_cast<char>('0' + level);
    const MemPtr<uint8_t> block = LoadScratch(name);
    if (!block) continue;
    look->heads[i] = PLRMODEL_ReadHead(Bytes(block), name.c_str(), *body, g_playerModels.necks[i]);
    if (!look->heads[i]) continue;
    PLRMODEL_RelocateHeadModel(look->heads[i].get(), kind);
    g_playerSlots[slot].heads[i] = look->heads[i].get();
  }
}

void Rebuild(int slot) {
  PLAYERSLOT& player = g_playerSlots[slot];
  SLOTLOOK& look = g_looks[size_t(slot)];
  const SEPLAYER* row = PlayerOf(slot);
  // A bench actor lent to a portrait over the match is dressed for it; the court does not show
  // him.
  const bool shown =
      player.actor && (player.actor->state < kOffCourtState || PLRMODEL_LentSide(slot) >= 0);
  if (!shown || !row) return;
  PlayerModel_SetBuild(slot);
  const int side = SideDigit(slot);
  char texture[kNameSize];
  const std::string face = FaceName(*row);
  if (row->ISCREATED) {
    std::snprintf(texture, sizeof texture, "0%d.fsh", row->PLAYERID);
  } else {
    std::snprintf(texture, sizeof texture, "%s", face.c_str());
  }
  if (!texture[0]) return;
  if (look.cached[0] == '0' + side && strcasecmp(look.cached + 1, texture + 1) == 0 &&
      !GAMESETUP.threepoint)
    return;
  if (g_bSoftDriver) PLRSLOT_SetUniformStyle(slot);
  PLRSLOT_SetTeamEra(slot);
  texture[0] = static_cast<char>('0' + side);
  std::memcpy(look.cached, texture, sizeof texture);
  char head[kNameSize];
  if (row->ISCREATED) {
    std::snprintf(head, sizeof head, "A%d.bin", row->PLAYERID);
  } else {
    std::snprintf(head, sizeof head, "%s", WithExtension(face, ".bin").c_str());
  }
  ForgetAtlas(&look);
  look.block = LoadScratch(texture).release();
  if (look.block)
    look.atlas = const_cast<SHAPEFILE*>(
        SHAPE_parsefile({look.block, static_cast<size_t>(MEM_blocksize(look.block))}));
  const bool second = look.atlas && PLRTEX_Find(look.atlas, "m2p1");
  LoadHeads(slot, &look, head, second ? plrlook::kSecondAtlas : plrlook::kBodyAtlas);
  if (!look.atlas) return;
  if (!player.textures[0]) PLRTEX_CreateTextures(look.atlas, player.textures);
  PLRTEX_Upload(look.atlas, player.textures);
}

}  // namespace

void PLRMODEL_RelocateHeadModel(HEADMODEL* head, int kind) {
  if (!head) return;
  std::vector<BRAXELVERTEX>* runs = head->runs;
  if (kind == plrlook::kHeadTexture) {
    for (size_t v = 0; v < runs[0].size() && v < runs[1].size(); ++v) {
      BRAXELVERTEX& to = runs[0][v];
      const float a = runs[1][v].u, b = runs[1][v].v;
      if (to.v > 0.75f || to.v < 0.375f) {
        to.u = b;
        to.v = (a - 0.625f) * 4.f / 3.f + 0.75f;
      } else {
        to.u = std::clamp(a * 1.6f, 1.f / 256, 255.f / 256);
        to.v = std::clamp((b - 0.375f) * 2.f, 1.f / 192, 191.f / 192);
      }
    }
    runs[1] = runs[2] = runs[0];
  } else if (kind == plrlook::kSecondAtlas) {
    for (int r = 0; r < kHeadRuns; ++r)
      for (BRAXELVERTEX& to : runs[r]) {
        float u = 256 * to.u, v = 256 * to.v;
        if (to.v > 0.875f) {
          u = (u - 160) * 16.f / 3.f;
        } else {
          v -= 96;
          if (u == 0.5f) u = 0;
          if (u == 159.5f) u = 160;
          if (v == 0.5f) v = 0;
          if (v == 95.5f) v = 96;
          u = std::clamp(u * 1.6f, 0.5f, 255.5f);
          v = std::clamp(v * 7.f / 3.f, 0.5f, 223.5f);
        }
        to.u = u / 256;
        to.v = v / 256;
      }
    return;
  }
  if (!RENDER_IsFrontEnd() && (g_TextureLevel == 1 || g_TextureLevel == 3)) {
    // Exact single-precision compares, as in the body's own repair.
    static constexpr float kFrom[2] = {193.f / 512, 97.f / 256};
    for (int r = 0; r < 2; ++r)
      for (BRAXELVERTEX& to : runs[r])
        if (to.v == kFrom[r]) to.v = 49.f / 128;
  }
}

void PLRMODEL_RebuildTextures() {
  // Only while the renderer runs for a match: the match also plays without a picture.
  const bool match = !RENDER_IsFrontEnd();
  if (match && !RENDINIT_Block(kSlotPlayerTemplate)) return;
  // Over the match the player of the game's screen dresses only his figure, slot 8.
  const bool presenting = match && g_bInMatch && SCREEN_GetCurrent() == kScreenPlayerOfGame;
  const int first = match && !presenting ? 0 : kFirstFrontEndSlot;
  const int last = match && !presenting ? kSlots - 1 : kFirstFrontEndSlot + (match ? 0 : 1);
  for (int slot = first; slot <= last; ++slot) Rebuild(slot);
}

void PLRMODEL_ForgetSlotNames() {
  for (SLOTLOOK& look : g_looks) look.cached[0] = '\0';
}

void PLRMODEL_FreeSlotLooks() {
  for (int slot = 0; slot < kSlots; ++slot) {
    SLOTLOOK& look = g_looks[size_t(slot)];
    ForgetAtlas(&look);
    look.cached[0] = '\0';
    for (int i = 0; i < kHeadRuns; ++i) {
      look.heads[i].reset();
      g_playerSlots[slot].heads[i] = nullptr;
    }
    PLRTEX_FreeTextures(g_playerSlots[slot].textures);
  }
}

const SHAPE* PLRMODEL_SlotPortrait(int slot) {
  const SHAPEFILE* atlas = slot >= 0 && slot < kRefereeSlot ? g_looks[size_t(slot)].atlas : nullptr;
  return atlas ? PLRTEX_Find(atlas, "port") : nullptr;
}

const SHAPEFILE* PLRMODEL_SlotAtlas(int slot) {
  return slot >= 0 && slot < kSlots ? g_looks[size_t(slot)].atlas : nullptr;
}

namespace {

constexpr int kPlayerFileList = 1;  // the scratch files that the next match deletes
constexpr char kUpdateFolder[] = "updateplrdata";

MemPtr<uint8_t> LoadFace(HeadName name, bool update, LoadFault* fault = nullptr) {
  if (!name[0]) return nullptr;
  char archive[kPathSize];
  VPATH_MakePath(archive, gamefile::kPlayerArchive.folder, gamefile::kPlayerArchive.name);
  if (update)
    return MemPtr<uint8_t>(
        static_cast<uint8_t*>(GFX_LoadWithDefault(name.data(), nullptr, nullptr, fault)));
  MemPtr<uint8_t> block(static_cast<uint8_t*>(GFX_LoadFromFolders(name.data(), archive, fault)));
  if (block) return block;
  // A finer face (".fs_") that is not there falls back to the usual one.
  const size_t length = std::strlen(name.data());
  name[length - 1] = 'h';
  return MemPtr<uint8_t>(
      static_cast<uint8_t*>(GFX_LoadWithDefault(name.data(), archive, nullptr, fault)));
}

// What a load that gave `block` comes to: nothing wrong, or why it gave none.
LoadFault Outcome(const void* block, LoadFault met) {
  if (block) return LoadFault::kNone;
  return met == LoadFault::kNotUnpacked ? met : LoadFault::kNotRetrieved;
}

constexpr HeadName kDefaultFace = {'0', 'd', 'e', 'f', 'f', 'a', 'c', 'e', '.', 'f', 's', 'h'};

bool InUpdateFolder(const char* name) {
  return FILE_fexists((std::string(kUpdateFolder) + "\\" + name).c_str()) != 0;
}

const SHAPEFILE* AsShapes(const MemPtr<uint8_t>& block) {
  return block ? SHAPE_parsefile(Bytes(block)) : nullptr;
}

const SHAPEFILE* Loaded(int slot) {
  void* block = RENDINIT_Block(slot);
  return block ? SHAPE_parsefile(
                     {static_cast<uint8_t*>(block), static_cast<size_t>(MEM_blocksize(block))})
               : nullptr;
}

void SaveScratch(const char* name, std::span<const uint8_t> bytes) {
  char path[kPathSize];
  if (!*tempdir_path(path, name)) return;
  if (FILE_saveatomicq(path, bytes)) tempdir_addfile(path, kPlayerFileList);
}

// What a player's atlas is painted with besides his own files.
struct PAINTSHAPES {
  const SHAPEFILE* build;
  const SHAPEFILE* armslegs;
  const SHAPEFILE* mouth;
  const SHAPEFILE* fonts[4];
};

PAINTSHAPES MatchShapes() {
  PAINTSHAPES shapes{Loaded(kSlotPlayerBuild), Loaded(kSlotArmsAndLegs), Loaded(kSlotMouth), {}};
  constexpr int kFonts[4] = {kSlotLargeJerseys, kSlotSmallJerseys, kSlotLargeJerseys2,
                             kSlotSmallJerseys2};
  for (int i = 0; i < 4; ++i) shapes.fonts[i] = Loaded(kFonts[i]);
  return shapes;
}

// A copy of the template painted for the player: side 0 home, any other away. Null without a
// template or a plain name. `face`, when given, tells what came of a league player's face.
MemPtr<uint8_t> PaintAtlas(const SEPLAYER& player, int side, const SHAPEFILE* uniform,
                           const char* code, const void* templ, const PAINTSHAPES& shapes,
                           const SHAPEFILE* logo = nullptr, LoadFault* face = nullptr) {
  const HEADNAMES names = RENDINIT_HeadNames(player, g_TextureLevel);
  if (!names.alttexture[0] || !templ) return nullptr;
  const auto size = static_cast<size_t>(MEM_blocksize(templ));
  MemPtr<uint8_t> copy(static_cast<uint8_t*>(MEM_alloc("temp", static_cast<ptrdiff_t>(size), 0)));
  if (!copy) return nullptr;
  std::memcpy(copy.get(), templ, size);
  MemPtr<uint8_t> textures[2];
  if (player.ISCREATED) {
    textures[0].reset(PLRMODEL_LoadFaceFile(player));
  } else {
    LoadFault met = LoadFault::kNone;
    for (int i = 0; i < 2; ++i)
      textures[i] = LoadFace(names.texture[i], InUpdateFolder(names.texture[i].data()),
                             i == 0 ? &met : nullptr);
    if (face) *face = Outcome(textures[0].get(), met);
  }
  PLRTEXCONTEXT context;
  context.player = &player;
  context.atlas = const_cast<SHAPEFILE*>(SHAPE_parsefile({copy.get(), size}));
  context.uniform = uniform;
  context.build = shapes.build;
  context.armslegs = shapes.armslegs;
  context.mouth = shapes.mouth;
  context.face = AsShapes(textures[0]);
  context.portrait = AsShapes(textures[1]);
  context.logo = logo;
  for (int i = 0; i < 4; ++i) context.fonts[i] = shapes.fonts[i];
  std::snprintf(context.team, sizeof context.team, "%c%.2s", side == 0 ? 'H' : 'A', code);
  PLRTEX_Build(&context);
  return copy;
}

void WritePlayer(const SEPLAYER& player, int side, const SHAPEFILE* uniform, const char* code) {
  const HEADNAMES names = RENDINIT_HeadNames(player, g_TextureLevel);
  void* templ = RENDINIT_Block(kSlotPlayerTemplate);
  const MemPtr<uint8_t> copy = PaintAtlas(player, side, uniform, code, templ, MatchShapes());
  if (!copy) return;
  const auto size = static_cast<size_t>(MEM_blocksize(templ));
  HeadName name = names.alttexture;
  name[0] = static_cast<char>('0' + side);
  SaveScratch(name.data(), {copy.get(), size});
  if (GAMESETUP.threepoint) {
    ++name[0];
    SaveScratch(name.data(), {copy.get(), size});
  }
}

}  // namespace

void RENDINIT_WritePlayerTextures(const char* home, const char* away) {
  const auto uniform = [](int file) {
    void* block = RENDINIT_SideBlock(file);
    return block ? SHAPE_parsefile(
                       {static_cast<uint8_t*>(block), static_cast<size_t>(MEM_blocksize(block))})
                 : nullptr;
  };
  if (GAMESETUP.threepoint) {
    const int count = std::clamp<int>(MATCHSETUP.shootout_contestant_count, 0, kMatchRosterSize);
    for (int i = 0; i < count; ++i)
      WritePlayer(MATCHSETUP.home.players[i], 0, uniform(kSideHomeUniform), home);
    WritePlayer(MATCHSETUP.extra_player, 1, uniform(kSideAwayUniform), away);
    return;
  }
  for (int i = 0; i < std::clamp<int>(MATCHSETUP.home.player_count, 0, kMatchRosterSize); ++i)
    WritePlayer(MATCHSETUP.home.players[i], 0, uniform(kSideHomeUniform), home);
  for (int i = 0; i < std::clamp<int>(MATCHSETUP.away.player_count, 0, kMatchRosterSize); ++i)
    WritePlayer(MATCHSETUP.away.players[i], 1, uniform(kSideAwayUniform), away);
  WritePlayer(MATCHSETUP.extra_player, 5, nullptr, "");
}

namespace {

// What the front end's figures are painted from: the template, the build files, the mouths and
// the four name fonts of the common archive, loaded with the first figure. Heap blocks, freed by
// hand.
enum FigureFile : int {
  kFigureTemplate,
  kFigureBuild,
  kFigureArmsAndLegs,
  kFigureMouth,
  kFigureFonts,
  kFigureFiles = kFigureFonts + 4
};
std::array<uint8_t*, kFigureFiles> g_figureFiles{};

const SHAPEFILE* FigureShapes(int file) {
  uint8_t* block = g_figureFiles[size_t(file)];
  return block ? SHAPE_parsefile({block, static_cast<size_t>(MEM_blocksize(block))}) : nullptr;
}

void LoadFigureFiles() {
  if (g_figureFiles[kFigureTemplate]) return;
  char common[kPathSize];
  VPATH_MakePath(common, "miscgame", "common.viv");
  const SlotNames names = RENDINIT_SlotNames();
  constexpr int kSlotsOfFiles[kFigureFiles] = {
      kSlotPlayerTemplate, kSlotPlayerBuild,  kSlotArmsAndLegs,   kSlotMouth,
      kSlotLargeJerseys,   kSlotSmallJerseys, kSlotLargeJerseys2, kSlotSmallJerseys2};
  for (int file = 0; file < kFigureFiles; ++file) {
    const std::string path = std::string(common) + "|" + names[size_t(kSlotsOfFiles[file])];
    g_figureFiles[size_t(file)] = static_cast<uint8_t*>(FILE_loadandunpack(path.c_str(), 0));
  }
}

constexpr HeadName kFinestDefaultHead = {'4', 'd', 'e', 'f', 'a', 'u',
                                         'l', 't', '.', 'b', 'i', 'n'};

std::string TeamArchive() {
  char archive[kPathSize];
  VPATH_MakePath(archive, "teamdata", "teamdata.viv");
  return archive;
}

// The team's away uniform, or, with `generic` set, the generic one in its colours; `fault` tells
// what came of it.
MemPtr<uint8_t> LoadFigureUniform(const SETEAM& team, bool* generic, LoadFault* fault) {
  const std::string archive = TeamArchive();
  const std::string code(team.TEAMABR2, strnlen(team.TEAMABR2, sizeof team.TEAMABR2));
  const bool own = RENDINIT_IsPlainFileName(code) && !code.empty();
  LoadFault met = LoadFault::kNone;
  MemPtr<uint8_t> block;
  if (own)
    block.reset(static_cast<uint8_t*>(RENDINIT_LoadBlock(archive + "|" + code + "awy.fsh", &met)));
  *generic = !block;
  if (!block) block.reset(static_cast<uint8_t*>(RENDINIT_LoadBlock(archive + "|xxawy.fsh", &met)));
  *fault = Outcome(block.get(), met);
  if (!*generic || !block) return block;
  const uint32_t primary = PLRTEX_TeamColour(team.PCOLORR, team.PCOLORG, team.PCOLORB);
  const uint32_t secondary = PLRTEX_TeamColour(team.SCOLORR, team.SCOLORG, team.SCOLORB);
  SHAPE_Recolour(const_cast<SHAPEFILE*>(SHAPE_parsefile(Bytes(block))), secondary, primary);
  return block;
}

// The code that the figure's uniform is lettered for: the generic one's for a team in the
// generic uniform, and for the free agents, whose "FA" is lettered as "XX".
std::string FigureTeamCode(const SETEAM& team, bool generic) {
  const std::string code(team.TEAMABR2, strnlen(team.TEAMABR2, sizeof team.TEAMABR2));
  return generic || strcasecmp(code.c_str(), "FA") == 0 ? "XX" : code;
}

// The logo on the uniform of a side whose code is a "Y" and a digit; null for any other.
MemPtr<uint8_t> LoadFigureLogo(const std::string& code) {
  const bool lettered =
      code.size() == 2 && std::toupper(static_cast<unsigned char>(code[0])) == 'Y';
  if (!lettered || !RENDINIT_IsPlainFileName(code)) return nullptr;
  return MemPtr<uint8_t>(static_cast<uint8_t*>(
      FILE_loadandunpack((TeamArchive() + "|" + code + "logo.fsh").c_str(), 0)));
}

}  // namespace

uint8_t* PLRMODEL_LoadFaceFile(const SEPLAYER& player) {
  if (player.ISCREATED) return LoadFace(kDefaultFace, false).release();
  const HEADNAMES names = RENDINIT_HeadNames(player, g_TextureLevel);
  return LoadFace(names.texture[0], InUpdateFolder(names.texture[0].data())).release();
}

std::unique_ptr<HEADMODEL> PLRMODEL_LoadFinestHead(const SEPLAYER& player, LoadFault* fault) {
  const HEADNAMES names = RENDINIT_HeadNames(player, g_TextureLevel);
  const PLAYERMODEL* body = g_playerModels.body[kLevels - 1].get();
  if (!body) return nullptr;
  LoadFault met = LoadFault::kNone;
  MemPtr<uint8_t> block(static_cast<uint8_t*>(RENDINIT_LoadHead(names.model[kHeadRuns - 1], &met)));
  // A head that is not there is the default one, which the player's looks then shape, as they
  // shape every created player's head.
  const bool defaulted = !block;
  if (defaulted) block.reset(static_cast<uint8_t*>(RENDINIT_LoadHead(kFinestDefaultHead, &met)));
  if (fault) *fault = Outcome(block.get(), met);
  if (!block) return nullptr;
  std::unique_ptr<HEADMODEL> head = PLRMODEL_ReadHead(
      Bytes(block), names.model[kHeadRuns - 1].data(), *body, g_playerModels.necks[kNecks - 1]);
  // A file that is there and reads as no head is as good as one that would not unpack.
  if (!head && fault) *fault = LoadFault::kNotUnpacked;
  const HEADSHAPES* shapes = PLRHEAD_Tables(kLevels - 1);
  if (head && (player.ISCREATED || defaulted) && shapes)
    PLRHEAD_Shape(kLevels - 1, head->positions, *shapes, player, head->measures);
  return head;
}

bool PLRMODEL_PaintFigure(int slot, const SEPLAYER& player, const SETEAM& team,
                          FIGURELOADS* loads) {
  if (slot < 0 || slot >= kSlots) return false;
  LoadFigureFiles();
  uint8_t* templ = g_figureFiles[kFigureTemplate];
  if (!templ) return false;
  bool generic = false;
  FIGURELOADS met;
  if (!loads) loads = &met;
  const MemPtr<uint8_t> uniform = LoadFigureUniform(team, &generic, &loads->team);
  PAINTSHAPES shapes{
      FigureShapes(kFigureBuild), FigureShapes(kFigureArmsAndLegs), FigureShapes(kFigureMouth), {}};
  for (int i = 0; i < 4; ++i) shapes.fonts[i] = FigureShapes(kFigureFonts + i);
  const std::string code = FigureTeamCode(team, generic);
  const MemPtr<uint8_t> logo = LoadFigureLogo(code);
  MemPtr<uint8_t> atlas = PaintAtlas(player, 1, uniform ? SHAPE_parsefile(Bytes(uniform)) : nullptr,
                                     code.c_str(), templ, shapes, AsShapes(logo), &loads->face);
  if (!atlas) return false;
  SLOTLOOK& look = g_looks[size_t(slot)];
  PLAYERSLOT& figure = g_playerSlots[slot];
  const ScopedLock lock(FELOCK);
  ForgetAtlas(&look);
  look.block = atlas.release();
  look.atlas = const_cast<SHAPEFILE*>(
      SHAPE_parsefile({look.block, static_cast<size_t>(MEM_blocksize(look.block))}));
  std::snprintf(look.cached, sizeof look.cached, "%.15s", FaceName(player).c_str());
  if (!look.atlas) return false;
  if (!figure.textures[0]) PLRTEX_CreateTextures(look.atlas, figure.textures);
  PLRTEX_Upload(look.atlas, figure.textures);
  return true;
}

bool PLRMODEL_LoadFigureHead(int slot, const SEPLAYER& player, LoadFault* fault) {
  if (slot < 0 || slot >= kSlots) return false;
  LoadFigureFiles();
  // The figures' atlases are painted from one template, whose layout the head's coordinates
  // follow, whether or not the slot has been painted yet.
  const SHAPEFILE* templ = FigureShapes(kFigureTemplate);
  const bool second = templ && PLRTEX_Find(templ, "m2p1");
  SLOTLOOK& look = g_looks[size_t(slot)];
  PLAYERSLOT& figure = g_playerSlots[slot];
  const ScopedLock lock(FELOCK);
  // The front end draws every figure with the finest body, and so with the head of level 4.
  for (int i = 0; i < kHeadRuns; ++i) {
    look.heads[i].reset();
    figure.heads[i] = nullptr;
  }
  look.heads[0] = PLRMODEL_LoadFinestHead(player, fault);
  if (!look.heads[0]) return false;
  PLRMODEL_RelocateHeadModel(look.heads[0].get(),
                             second ? plrlook::kSecondAtlas : plrlook::kBodyAtlas);
  figure.heads[0] = look.heads[0].get();
  return true;
}

bool PLRMODEL_DressFigure(int slot, const SEPLAYER& player, const SETEAM& team,
                          FIGURELOADS* loads) {
  if (!PLRMODEL_PaintFigure(slot, player, team, loads)) return false;
  PLRMODEL_LoadFigureHead(slot, player, loads ? &loads->head : nullptr);
  return true;
}

bool PLRMODEL_PaintFigureMouth(int slot) {
  if (slot < 0 || slot >= kSlots || !g_looks[size_t(slot)].atlas) return false;
  LoadFigureFiles();
  SHAPEFILE* atlas = g_looks[size_t(slot)].atlas;
  const bool second = PLRTEX_Find(atlas, "m2p1") != nullptr;
  SHAPE* level = PLRTEX_Find(atlas, second ? "m2p1" : "mip1");
  const SHAPE* mouth = PLRTEX_Find(FigureShapes(kFigureMouth), "mout");
  if (!level || !mouth) return false;
  const PLRTEXENTRY& entry = PLRTEX_Layout(second)[plrtex::kMouth][1];
  const ScopedLock lock(FELOCK);
  DRAWSTATE state;
  GRAPH_savestate(&state);
  if (WINDOW* window = WINDOW_fromshape(level, MEM_defaultflags)) {
    WINDOW_set(window);
    SHAPE_drawscaled(mouth, entry.x, entry.y, entry.width, entry.height);
    GRAPH_restorestate(&state);
    WINDOW_destroy(window);
  } else {
    GRAPH_restorestate(&state);
  }
  if (level->type == kShape1555) SHAPE_SetOpaqueBit(level);
  PLRTEX_Upload(atlas, g_playerSlots[slot].textures);
  return true;
}

void PLRMODEL_SwapFigures(int a, int b) {
  if (a < 0 || b < 0 || a >= kSlots || b >= kSlots) return;
  std::swap(g_looks[size_t(a)], g_looks[size_t(b)]);
  std::swap(g_playerSlots[a].textures, g_playerSlots[b].textures);
  std::swap(g_playerSlots[a].heads, g_playerSlots[b].heads);
}

void PLRMODEL_FreeFigures() {
  PLRMODEL_FreeSlotLooks();
  for (uint8_t*& block : g_figureFiles) MEM_free(std::exchange(block, nullptr));
}
