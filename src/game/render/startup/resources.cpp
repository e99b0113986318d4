#include "game/render/startup/resources.h"

#include <strings.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "game/base/tempdir.h"
#include "game/base/vpath.h"
#include "game/render/arena/arena.h"
#include "game/render/player/head_shapes.h"
#include "game/render/player/player_looks.h"
#include "game/render/player/player_marks.h"
#include "game/render/player/player_model.h"
#include "game/render/player/player_texture.h"
#include "game/render/renderer.h"
#include "game/render/scene/pick.h"
#include "game/render/startup/head_names.h"
#include "game/render/startup/overlay_textures.h"
#include "game/state/details.h"
#include "game/state/feglobal.h"
#include "game/state/game_files.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "game/state/random.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/diagnostics/print.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/loading/whole_file.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/render_state.h"

namespace {

constexpr const char* kNoFile = "glah";
constexpr const char* kUpdateFolder = "updateplrdata";
constexpr int kPlayerFileList = 1;
constexpr int kPathSize = 260;
constexpr int kFinalRound = 3;

struct Loaded {
  std::array<void*, kResourceSlots> blocks{};
  std::array<ModelPtr, kResourceSlots> models;
  std::array<void*, kSideFiles> sideblocks{};
  std::array<ModelPtr, kSideFiles> sidemodels;
  std::array<std::string, 2> sidecodes;
  bool loaded = false;
};
Loaded g_loaded;

bool Outdoor() { return GAMESETUP.courtflag != 0; }
bool Historic() { return GAMESETUP.historicarena != 0; }

bool IsModelName(const std::string& name) {
  return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".bin") == 0;
}

std::string ArchivePath(const char* folder, const char* file) {
  char path[kPathSize];
  VPATH_MakePath(path, folder, file);
  return path;
}

std::string EntryPath(const std::string& archive, const std::string& name) {
  return archive + "|" + name;
}

// By the driver and the arena: the software driver's own art, and the old arenas'.
const char* BackboardName(bool model) {
  static constexpr const char* kNames[2][2][2] = {
      {{"bbdhw.fsh", "bbdhw.bin"}, {"histbbd.fsh", "histbbd.bin"}},
      {{"bbd.fsh", "bbd.bin"}, {"hsftbbd.fsh", "hsftbbd.bin"}}};
  return kNames[g_bSoftDriver][Historic()][model];
}

const char* TemplateName() {
  switch (g_TextureLevel) {
    case 2: return "pltemp2.fsh";
    case 3: return "pltemp3.fsh";
    case 4: return "pltemp4.fsh";
    default: return "pltemp.fsh";
  }
}

const char* AdBoardName() {
  if (GAMESETUP.mode != kModePlayoffs) return "xboardr.fsh";
  return feglobal.playoffround == kFinalRound ? "zboardf.fsh" : "yboardp.fsh";
}

// The nets' animations are tables of positions, not models, for all their names.
bool IsFrameTable(int slot) {
  static constexpr int kNetSlots[] = {kSlotPlunkNet,     kSlotSwishNet, kSlotSideDunkNet,
                                      kSlotFrontDunkNet, kSlotCheckNet, kSlotBendNet,
                                      kSlotRimBendNet};
  return std::find(std::begin(kNetSlots), std::end(kNetSlots), slot) != std::end(kNetSlots);
}

bool IsShapeName(const std::string& name) {
  return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".fsh") == 0;
}

// A shape file is checked whole as it is loaded, so that no reader after it follows a directory out
// of its bytes. A damaged one is refused by its name, and the match goes on without it, as without
// a file that is not there.
void* CheckShapes(void* block, const std::string& name) {
  if (!block || !IsShapeName(name)) return block;
  if (SHAPE_parsefile({static_cast<uint8_t*>(block), static_cast<size_t>(MEM_blocksize(block))}))
    return block;
  DEBUG_printf("%s is damaged.\n", name.c_str());
  MEM_free(block);
  return nullptr;
}

void Keep(void* block, int slot, const std::string& name) {
  block = CheckShapes(block, name);
  if (!block) return;
  if (IsModelName(name) && !IsFrameTable(slot)) {
    g_loaded.models[slot] = MODEL_Relocate(
        {static_cast<uint8_t*>(block), static_cast<size_t>(MEM_blocksize(block))}, name.c_str());
    MEM_free(block);
  } else {
    g_loaded.blocks[slot] = block;
  }
}

bool IsValidBlock(void* block) { return block && MEM_blocksize(block) > 0; }

// A side without a uniform of its own wears the generic one in its team's colours: the home side
// its primary colour first, the away side its secondary.
void RecolourGeneric(void* block, bool home) {
  auto* file = const_cast<SHAPEFILE*>(
      SHAPE_parsefile({static_cast<uint8_t*>(block), static_cast<size_t>(MEM_blocksize(block))}));
  const SETEAM& team = home ? MATCHSETUP.home_team : MATCHSETUP.away_team;
  const uint32_t primary = PLRTEX_TeamColour(team.PCOLORR, team.PCOLORG, team.PCOLORB);
  const uint32_t secondary = PLRTEX_TeamColour(team.SCOLORR, team.SCOLORG, team.SCOLORB);
  SHAPE_Recolour(file, home ? primary : secondary, home ? secondary : primary);
}

// The benches wear both sides' colours: the arena's court pictures, and those of the court
// record, whichever has the benches' shapes, take them from the two uniforms.
void CopyBenchColours() {
  if (Outdoor()) return;
  auto* home = static_cast<const SHAPEFILE*>(g_loaded.sideblocks[kSideHomeUniform]);
  auto* away = static_cast<const SHAPEFILE*>(g_loaded.sideblocks[kSideAwayUniform]);
  for (void* court : {g_loaded.sideblocks[kSideCourtShapes], g_loaded.blocks[kSlotCourtShapes]})
    if (court) ARENA_CopyBenchColours(static_cast<SHAPEFILE*>(court), home, away);
}

}  // namespace

// The files that every match loads, whatever its arena and driver.
struct FixedSlot {
  ResourceSlot slot;
  const char* name;
};
constexpr FixedSlot kFixedSlots[] = {
    {kSlotCartShapes, "3ptcart.fsh"},
    {kSlotCart, "3ptcart.bin"},
    {kSlotApron, "apron.bin"},
    {kSlotArmsAndLegs, "armslegs.fsh"},
    {kSlotBumps, "bumps.bin"},
    {kSlotCheckNet, "check.bin"},
    {kSlotCommonShapes, "common.fsh"},
    {kSlotDecal, "decal.bin"},
    {kSlotDecal2, "decal2.bin"},
    {kSlotDecal3, "decal3.bin"},
    {kSlotDetail, "detail.fsh"},
    {kSlotFrontDunkNet, "fdunk.bin"},
    {kSlotBendNet, "gbend.bin"},
    {kSlotLargeJerseys, "largjers.fsh"},
    {kSlotMoneyBallShapes, "monyball.fsh"},
    {kSlotMouth, "mout.fsh"},
    {kSlotPlayerBuild, "plbuild.fsh"},
    {kSlotPlunkNet, "plunk.bin"},
    {kSlotBall2, "polybal2.bin"},
    {kSlotBall3, "polybal3.bin"},
    {kSlotBallShapes, "polyball.fsh"},
    {kSlotBall, "polyball.bin"},
    {kSlotRimBendNet, "rbend.bin"},
    {kSlotScoreFont, "score1.ffn"},
    {ResourceSlot(kSlotScoreFont + 1), "scormed.ffn"},
    {ResourceSlot(kSlotScoreFont + 2), "scorsmal.ffn"},
    {ResourceSlot(kSlotScoreFont + 3), "scorwht.ffn"},
    {kSlotSideDunkNet, "sdunk.bin"},
    {kSlotSmallJerseys, "smaljers.fsh"},
    {kSlotSwishNet, "swish.bin"},
    {kSlotLargeJerseys2, "largjers2.fsh"},
    {kSlotSmallJerseys2, "smaljers2.fsh"},
};

SlotNames RENDINIT_SlotNames() {
  SlotNames names;
  names.fill(kNoFile);
  for (const FixedSlot& fixed : kFixedSlots) names[fixed.slot] = fixed.name;
  const bool outdoor = Outdoor(), historic = Historic();
  if (!outdoor) {
    names[kSlotBackboardShapes] = BackboardName(false);
    names[kSlotBackboard] = BackboardName(true);
  }
  names[kSlotHoop] = outdoor ? "ohoop.bin" : "hoop.bin";
  if (outdoor) names[kSlotOutdoorBackboard] = "obbd.bin";
  names[kSlotPlayerTemplate] = TemplateName();
  if (g_bSoftDriver) names[kSlotReflection] = "reflect.fsh";
  names[kSlotScoreboard] = historic ? "hscbrd.bin" : "scorbord.bin";
  names[kSlotScoreboardShapes] = historic ? "hscbrd.fsh" : "scorbord.fsh";
  names[kSlotCourtShapes] = MATCHSETUP.court_shapes;
  names[kSlotCourt] = MATCHSETUP.court_model;
  names[kSlotAdBoards] = AdBoardName();
  if (!outdoor && !historic)
    names[kSlotCourtsideCameras] = DETAILSVARS.texturedetail > 0 ? "cameras.bin" : "locams.bin";
  if (historic && !outdoor) names[kSlotShotClocks] = "histshot.bin";
  return names;
}

void RENDINIT_ArenaFileNames(const char* arena) {
  char* const model = MATCHSETUP.court_model;
  char* const shapes = MATCHSETUP.court_shapes;
  const size_t model_size = sizeof MATCHSETUP.court_model,
               shapes_size = sizeof MATCHSETUP.court_shapes;
  const bool outdoor_court = strncasecmp(arena, "rd", 2) == 0 || strncasecmp(arena, "nt", 2) == 0;
  if (!outdoor_court) {
    const char* stadium = MATCHSETUP.home_team.location.model;
    std::snprintf(model, model_size, "%.6s.bin", stadium);
    char base[16];
    if (std::isdigit(static_cast<unsigned char>(arena[0]))) {
      std::snprintf(base, sizeof base, "%.2sstad", arena);
    } else {
      std::snprintf(base, sizeof base, "%.6s", stadium);
    }
    std::snprintf(shapes, shapes_size, g_bSoftDriver ? "sft%s.fsh" : "%s.fsh", base);
  } else if (g_bSoftDriver) {
    std::snprintf(model, model_size, "sft%.2scrt.bin", arena);
    std::snprintf(shapes, shapes_size, "sft%.2scrt.fsh", arena);
  }
}

namespace {

// The playground's own uniforms: the street player wears the sixth, the others one of five by
// lot, never the same twice running.
constexpr int kPlaygroundUniforms = 5;
constexpr int kStreetUniform = 6;
constexpr const char* kStreetFace = "xstreet";
int g_lastPlaygroundUniform = 1;

bool IsStreetPlayer(const SEPLAYER& player) {
  return strncasecmp(player.PLAYERPKG, kStreetFace, std::strlen(kStreetFace)) == 0;
}

std::string PlaygroundUniform(bool home) {
  if (!GAMESETUP.oneonone && !GAMESETUP.practice) return home ? "p1hom.fsh" : "p4hom.fsh";
  const MatchSide& side = home ? MATCHSETUP.home : MATCHSETUP.away;
  int number;
  if ((home || GAMESETUP.oneonone) && IsStreetPlayer(side.players[0])) {
    number = kStreetUniform;
  } else {
    do {
      number = 1 + static_cast<uint16_t>(RAND_Next()) % kPlaygroundUniforms;
    } while (number == g_lastPlaygroundUniform);
  }
  g_lastPlaygroundUniform = number;
  return "p" + std::to_string(number) + "hom.fsh";
}

}  // namespace

std::array<std::string, kSideFiles> RENDINIT_SideFileNames(const char* home, const char* away) {
  struct Entry {
    const char* name;
    bool home;
  };
  static constexpr Entry kEntries[kSideFiles] = {
      {"hom.fsh", true}, {"crt.fsh", true},  {"crt.bin", true}, {"bbd.fsh", true},
      {"cmn.fsh", true}, {"cmn.fsh", false}, {"awy.fsh", false}};
  std::array<std::string, kSideFiles> names;
  const bool outdoor = Outdoor();
  for (int i = 0; i < kSideFiles; ++i) {
    const std::string name = kEntries[i].name;
    const bool arena_file = name.starts_with("crt") || name.starts_with("bbd");
    if ((name == "hom.fsh" || name == "awy.fsh") && outdoor) {
      names[i] = PlaygroundUniform(name == "hom.fsh");
    } else if (arena_file) {
      names[i] = outdoor || RENDER_IsFrontEnd() ? "" : std::string(MATCHSETUP.arena_code, 2) + name;
    } else {
      names[i] = std::string(kEntries[i].home ? home : away) + name;
    }
  }
  return names;
}

void* RENDINIT_LoadBlock(const std::string& path, LoadFault* fault) {
  void* block = FILE_loadandunpack(path.c_str(), 0);
  if (IsValidBlock(block)) return block;
  MEM_free(block);
  if (fault && FILE_exists(path.c_str())) *fault = LoadFault::kNotUnpacked;
  return nullptr;
}

void* GFX_LoadFromFolders(const char* name, const char* archive, LoadFault* fault) {
  const std::string update = std::string(kUpdateFolder) + "\\" + name;
  for (const std::string& path :
       {update, archive ? EntryPath(archive, name) : std::string(), std::string(name)}) {
    if (path.empty()) continue;
    if (void* block = RENDINIT_LoadBlock(path, fault)) return block;
  }
  return nullptr;
}

void* GFX_LoadWithDefault(const char* name, const char* archive, bool* defaulted,
                          LoadFault* fault) {
  if (defaulted) *defaulted = false;
  if (name[0] == '|') ++name;
  if (void* block = GFX_LoadFromFolders(name, archive, fault)) return block;
  std::string retry = name;
  if (retry.size() == 7 && retry[3] > 'l' && retry[6] == 'n') {
    retry[3] = 'a';
    if (void* block = GFX_LoadFromFolders(retry.c_str(), archive, fault)) return block;
  }
  static constexpr const char* kDefaults[] = {"0defface.fsh", "1np1.fsh", "2default.bin",
                                              "3default.bin", "4default.bin"};
  const int digit = name[0] - '0';
  if (digit >= 0 && digit < std::ssize(kDefaults))
    if (void* block = GFX_LoadFromFolders(kDefaults[digit], archive, fault)) {
      if (defaulted) *defaulted = true;
      return block;
    }
  ERROR_report("Unable to load graphics file: %s\n", name);
  return nullptr;
}

void RENDINIT_LoadResources(bool frontend, const char* home, const char* away) {
  (void)frontend;
  if (g_loaded.loaded) return;
  std::fill(std::begin(g_pickColours), std::end(g_pickColours), 0);
  const std::string common = ArchivePath("miscgame", "common.viv");
  const SlotNames names = RENDINIT_SlotNames();
  for (int slot = 0; slot < kResourceSlots; ++slot) {
    if (names[slot].empty() || names[slot] == kNoFile) continue;
    Keep(FILE_loadandunpack(EntryPath(common, names[slot]).c_str(), 0), slot, names[slot]);
  }
  const std::string teams = ArchivePath("teamdata", "teamdata.viv");
  g_loaded.sidecodes = {home, away};
  const auto sides = RENDINIT_SideFileNames(home, away);
  for (int file = 0; file < kSideFiles; ++file) {
    if (sides[file].empty()) continue;
    void* block =
        CheckShapes(FILE_loadandunpack(EntryPath(teams, sides[file]).c_str(), 0), sides[file]);
    // Outside the playground a side without a file of its own takes the generic one; so does a
    // side whose own code is the generic one, and either wears it in its team's colours. The
    // playground's street kits are no generic one.
    const bool uniform = file == kSideHomeUniform || file == kSideAwayUniform;
    bool generic =
        uniform && !Outdoor() && strcasecmp(file == kSideHomeUniform ? home : away, "xx") == 0;
    if (!block && !Outdoor()) {
      const std::string generic_name = "xx" + sides[file].substr(2);
      block =
          CheckShapes(FILE_loadandunpack(EntryPath(teams, generic_name).c_str(), 0), generic_name);
      generic = generic || block != nullptr;
    }
    if (!block) continue;
    if (generic && uniform) RecolourGeneric(block, file == kSideHomeUniform);
    if (IsModelName(sides[file])) {
      g_loaded.sidemodels[file] =
          MODEL_Relocate({static_cast<uint8_t*>(block), static_cast<size_t>(MEM_blocksize(block))},
                         sides[file].c_str());
      MEM_free(block);
    } else {
      g_loaded.sideblocks[file] = block;
    }
  }
  if (!tempdir_create()) ERROR_report("Unable to create KOVTEMP directory.\n");
  tempdir_clear(kPlayerFileList);
  CopyBenchColours();
  RENDINIT_LoadCreatePlayerHeads();
  RENDINIT_WriteHeadModels();
  RENDINIT_FreeCreatePlayerHeads();
  WINDOW_release();
  RENDINIT_MakeOverlayTextures(static_cast<const SHAPEFILE*>(g_loaded.blocks[kSlotCommonShapes]));
  PLRMODEL_LoadAll(0);
  RENDINIT_WritePlayerTextures(home, away);
  PLRMARK_LoadButtonTexts();
  g_loaded.loaded = true;
}

void RENDINIT_LoadFrontEndResources() {
  std::fill(std::begin(g_pickColours), std::end(g_pickColours), 0);
  if (!g_loaded.loaded) {
    const std::string common = ArchivePath("miscgame", "common.viv");
    static constexpr ResourceSlot kBallSlots[] = {
        kSlotBallShapes, kSlotMoneyBallShapes, kSlotBall,   kSlotBall2, kSlotBall3,
        kSlotDecal,      kSlotDecal2,          kSlotDecal3, kSlotBumps};
    const SlotNames names = RENDINIT_SlotNames();
    for (ResourceSlot slot : kBallSlots)
      Keep(FILE_loadandunpack(EntryPath(common, names[slot]).c_str(), 0), slot, names[slot]);
    PLRMODEL_LoadAll(1);
    RENDINIT_LoadCreatePlayerHeads();
  }
  if (!tempdir_create()) ERROR_report("Unable to create KOVTEMP directory.\n");
  tempdir_clear(kPlayerFileList);
  WINDOW_release();
  g_loaded.loaded = true;
  RENDER_FrontEnd().load_background();
}

void RENDINIT_FreeResources() {
  RENDINIT_ForgetOverlayTextures();
  RENDINIT_FreeUnique(g_loaded.blocks.data(), kResourceSlots);
  RENDINIT_FreeUnique(g_loaded.sideblocks.data(), kSideFiles);
  for (ModelPtr& model : g_loaded.models) model.reset();
  for (ModelPtr& model : g_loaded.sidemodels) model.reset();
  g_loaded.sidecodes = {};
  PLRMODEL_FreeAll();
  RENDINIT_FreeCreatePlayerHeads();
  g_loaded.loaded = false;
}

void* RENDINIT_Block(int slot) {
  return slot >= 0 && slot < kResourceSlots ? g_loaded.blocks[slot] : nullptr;
}
void RENDINIT_FreeBlock(int slot) {
  if (slot < 0 || slot >= kResourceSlots) return;
  MEM_free(g_loaded.blocks[slot]);
  g_loaded.blocks[slot] = nullptr;
}
MODEL* RENDINIT_Model(int slot) {
  return slot >= 0 && slot < kResourceSlots ? g_loaded.models[slot].get() : nullptr;
}
void* RENDINIT_SideBlock(int file) {
  return file >= 0 && file < kSideFiles ? g_loaded.sideblocks[file] : nullptr;
}
const std::string& RENDINIT_SideCode(int side) { return g_loaded.sidecodes[side == 0 ? 0 : 1]; }
MODEL* RENDINIT_SideModel(int file) {
  return file >= 0 && file < kSideFiles ? g_loaded.sidemodels[file].get() : nullptr;
}

void* RENDINIT_LoadHead(const HeadName& name, LoadFault* fault) {
  if (!name[0]) return nullptr;
  const std::string players = ArchivePath("plrdata", "plrdata.viv");
  if (void* block = RENDINIT_LoadBlock(EntryPath(players, name.data()), fault)) return block;
  std::string retry = name.data();
  if (retry.size() == 7 && std::tolower(static_cast<unsigned char>(retry[3])) > 'x') retry[3] = 'a';
  return RENDINIT_LoadBlock(
      EntryPath(ArchivePath(gamefile::kDefaultHeads.folder, gamefile::kDefaultHeads.name), retry),
      fault);
}

namespace {

bool InUpdateFolder(const char* name) {
  return FILE_fexists((std::string(kUpdateFolder) + "\\" + name).c_str()) != 0;
}

// Into the scratch folder, on the list of files that the next match deletes.
void SaveScratch(const char* name, void* block) {
  char path[kPathSize];
  ARENA_SaveTempFile(name, block, path);
}

void WriteHeadModels(const SEPLAYER& player) {
  const HEADNAMES names = RENDINIT_HeadNames(player, g_TextureLevel);
  for (int level = 0; level < kHeadLevels; ++level) {
    if (!names.altmodel[level][0]) continue;
    void* block = RENDINIT_LoadHead(names.model[level]);
    if (block && InUpdateFolder(names.altmodel[level].data())) {
      MEM_free(block);
      block = GFX_LoadWithDefault(names.altmodel[level].data(), nullptr);
    }
    bool defaulted = false;
    if (!block) block = GFX_LoadWithDefault(names.model[level].data(), nullptr, &defaulted);
    if (!block) continue;
    // A created player's head, and the default head of a player without his own, take the shape
    // that his row picks: the players who have no head file do not all wear one head.
    const HEADSHAPES* shapes = PLRHEAD_Tables(kFirstHeadLevel + level);
    if ((player.ISCREATED || defaulted) && shapes)
      PLRHEAD_ShapeFile(kFirstHeadLevel + level,
                        {static_cast<uint8_t*>(block), static_cast<size_t>(MEM_blocksize(block))},
                        *shapes, player);
    SaveScratch(names.altmodel[level].data(), block);
    MEM_free(block);
  }
}

}  // namespace

void RENDINIT_WriteHeadModels() {
  const int home =
      GAMESETUP.threepoint ? MATCHSETUP.shootout_contestant_count : MATCHSETUP.home.player_count;
  const int away = GAMESETUP.threepoint ? 0 : MATCHSETUP.away.player_count;
  for (int i = 0; i < std::clamp(home, 0, kMatchRosterSize); ++i)
    WriteHeadModels(MATCHSETUP.home.players[i]);
  for (int i = 0; i < std::clamp(away, 0, kMatchRosterSize); ++i)
    WriteHeadModels(MATCHSETUP.away.players[i]);
  WriteHeadModels(MATCHSETUP.extra_player);
}

void RENDINIT_FreeUnique(void** blocks, int count) {
  for (int i = 0; i < count; ++i) {
    if (!blocks[i]) continue;
    for (int j = i + 1; j < count; ++j)
      if (blocks[j] == blocks[i]) blocks[j] = nullptr;
    MEM_free(blocks[i]);
    blocks[i] = nullptr;
  }
}
