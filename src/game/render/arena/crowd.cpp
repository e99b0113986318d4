#include "game/render/arena/crowd.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "game/base/vpath.h"
#include "game/render/effects/crowd_random.h"
#include "game/render/effects/shape_texels.h"
#include "game/render/effects/uvanim.h"
#include "game/render/model/model.h"
#include "game/render/renderer.h"
#include "game/render/scene/arena_models.h"
#include "game/render/scene/scene_tree.h"
#include "game/render/scene/state_sort.h"
#include "game/render/startup/resources.h"
#include "game/render/textures/texture_table.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/replay.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/timing/timer.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/prepare.h"
#include "vaun/texture/render_state.h"

namespace {

constexpr int kSheetSide = 256;
constexpr int kCellWidth = 32, kCellHeight = 64;
constexpr int kColumns = kSheetSide / kCellWidth;
constexpr int kFramesAPerson = kCrowdStates * kCrowdFrames;  // 45
constexpr int kFrameTexels = kCellWidth * kCellHeight;
constexpr int kMipLevels = 3;  // below the top
constexpr int kMostParts = 128;
constexpr uint32_t kHoldTicks = 90;
constexpr int kTicksAStep = 4;
constexpr int kLowCrowd = 55, kHighCrowd = 117;
constexpr int kFullHouse = 100;
constexpr int kPlayoffMode = 2;

void NoUpdate() {}
void NoTick() {}
int NoExcitement(int) { return 0; }
constexpr CRDANIMHOOKS kNoHooks = {NoUpdate, NoTick, NoExcitement, false};

struct CrowdState {
  bool started = false;
  // Flat: the three moods' textures and the parts that show them.
  int state = -1, previous = -1;
  uint32_t lastchange = 0;
  std::array<DTEX_Texture*, kCrowdStates> seat{}, floor{};
  std::vector<DTEX_Texture**> seatparts, floorparts;
  // Both: the steps shown by the detail.
  std::vector<MODELPIECE*> texsteps, colsteps;
  // Animated: the sheets, their pictures as written, the backgrounds and the people.
  DTEX_Texture* tset = nullptr;
  DTEX_Texture* tfld = nullptr;
  std::vector<uint16_t> seatsheet, floorsheet;
  std::vector<uint16_t> seatbackground, floorbackground;
  bool floorownbackground = false;
  std::array<std::vector<uint16_t>, 2 * kCrowdPeople> people;
  std::array<CROWDCELL, kCrowdCells> seats{}, floors{};
  std::array<bool, kCrowdPeople> used{};
  int attendance = 0;
  int ticks = 0;
  int era = 5;
};
CrowdState g_crowd;
int g_crowdMips = 0;  // 4 once a start-up found a fine texture level; never 0 again

bool Outdoor() { return GAMESETUP.courtflag != 0; }
bool MipsInUse() { return g_crowdMips != 0; }
int ChainTexels() { return TEXTURES_MipCount(kCellWidth, kCellHeight, kMipLevels); }

int Excitement() { return MATCHGLOBALS.crowdlevel; }

std::string CrowdFile(const char* name) {
  char archive[kPathSize];
  VPATH_MakePath(archive, "miscgame", "crdanim.viv");
  return std::string(archive) + "|" + name;
}

// ---- Pictures, as 1555 texels ----

// The top-left cell of a base sheet: what stands behind each person.
std::vector<uint16_t> Background(const SHAPE* base) {
  std::vector<uint16_t> cell(kFrameTexels);
  const int width = base ? base->width / kColumns : 0, height = base ? base->height / 4 : 0;
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x)
      if (x < width && y < height) cell[y * kCellWidth + x] = ARGB_To1555(SHAPE_Texel(base, x, y));
  return cell;
}

// A 1555 picture as a shape, for the mip chains.
SHAPE* PictureShape(std::span<const uint16_t> texels, int width, int height) {
  SHAPE* shape = SHAPE_create(width, height, 15, MEM_defaultflags);
  if (shape) std::memcpy(shape->pixels(), texels.data(), texels.size_bytes());
  return shape;
}

// Bleeds the edge of a person into the transparent texels round it, so that filtering does not
// darken the outline: the neighbours' colours without alpha, under the picture itself.
std::vector<uint16_t> Bled(const std::vector<uint16_t>& picture) {
  static constexpr int kOffsets[8][2] = {{1, 1},   {1, 0},  {1, -1}, {0, -1},
                                         {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}};
  std::vector<uint16_t> out(kFrameTexels, 0);
  for (const auto& [dx, dy] : kOffsets)
    for (int y = 0; y < kCellHeight; ++y)
      for (int x = 0; x < kCellWidth; ++x) {
        const int sx = x - dx, sy = y - dy;
        if (sx < 0 || sy < 0 || sx >= kCellWidth || sy >= kCellHeight) continue;
        const uint16_t t = picture[sy * kCellWidth + sx];
        if (t & 0x8000) out[y * kCellWidth + x] = t;
      }
  for (uint16_t& t : out) t &= 0x7FFF;
  for (int i = 0; i < kFrameTexels; ++i)
    if (picture[i] & 0x8000) out[i] = picture[i];
  return out;
}

std::vector<uint16_t> Chain(const std::vector<uint16_t>& picture, int width, int height) {
  SHAPE* shape = PictureShape(picture, width, height);
  const int texels = TEXTURES_MipCount(width, height, kMipLevels);
  std::vector<uint16_t> chain(texels, 0);
  if (shape) {
    if (uint16_t* made = SHAPE_mipmap(shape, width, height, 15, kMipLevels, 1)) {
      std::copy_n(made, texels, chain.begin());
      MEM_free(made);
    }
    MEM_free(shape);
  }
  return chain;
}

// ---- The cells ----

int ThresholdOf(int r, int low_base, int mid_base, int high_base) {
  if (r < 15) return 2 * r + low_base;
  if (r < 86) return (r - 50) / 4 + mid_base;
  return 2 * r - high_base;
}

void StartCell(CROWDCELL& cell) {
  cell.frame = static_cast<int>(RAND_Range(15, 15));
  cell.direction = 1;
  cell.state = 1;
  cell.low = ThresholdOf(static_cast<int>(RAND_Range(100, 127)), 25, 55, 115);
  cell.high = ThresholdOf(static_cast<int>(RAND_Range(100, 127)), 88, 118, 52);
  cell.changed = 0;
}

bool RowHolds(const int* row, int person) {
  for (int i = 0; i < kColumns; ++i)
    if (row[i] == person || row[i] == person + kCrowdPeople) return true;
  return false;
}

std::array<int, kColumns> RowPersons(const std::array<CROWDCELL, kCrowdCells>& cells, int row) {
  std::array<int, kColumns> persons;
  for (int i = 0; i < kColumns; ++i) persons[i] = cells[row * kColumns + i].person;
  return persons;
}

// ---- Flat ----

int FlatExcitement(int value) {
  if (value == 0 && g_crowd.state != -1) return 0;
  g_crowd.previous = g_crowd.state;
  const int target = value < kLowCrowd ? 0 : value > kHighCrowd ? 2 : 1;
  const uint32_t now = TIMER_ticks();
  if (target <= g_crowd.state && now - g_crowd.lastchange < kHoldTicks) return 0;
  if (target == g_crowd.state) return 0;
  g_crowd.state = target;
  g_crowd.lastchange = now;
  return 1;
}

void Retexture(std::vector<DTEX_Texture**>& parts, DTEX_Texture* texture, bool sort_block) {
  ASSERT(std::ssize(parts) < kMostParts);
  if (parts.empty()) return;
  DTEX_Texture* const before = *parts[0];
  for (DTEX_Texture** part : parts) *part = texture;
  if (sort_block && before) StateSort_SetBlockTexture(before, texture);
}

void FlatUpdate() {
  CRDANIM_Hooks.excitement(Excitement());
  if (g_crowd.state == g_crowd.previous || Outdoor() || RENDER_IsFrontEnd() ||
      DETAILSVARS.crowddetail != 2 || g_crowd.state < 0)
    return;
  const int state = g_crowd.state;
  Retexture(g_crowd.seatparts, g_crowd.seat[state], true);
  const bool own_floor = g_TextureLevel > 0;
  Retexture(g_crowd.floorparts, own_floor ? g_crowd.floor[state] : g_crowd.seat[state], own_floor);
  g_crowd.previous = state;
}

bool TagFrom(const MODELPART& part, int at, const char* text) {
  return std::strncmp(part.tag + at, text, std::strlen(text)) == 0;
}

void CollectSteps(MODELPIECE* piece) {
  const std::string_view name(piece->name, strnlen(piece->name, model::kNameBytes));
  if (name.find("crowdcol") != std::string_view::npos) {
    ASSERT(std::ssize(g_crowd.colsteps) < MAX_FLAT_CROWD_MODELS);
    if (std::ssize(g_crowd.colsteps) < MAX_FLAT_CROWD_MODELS) g_crowd.colsteps.push_back(piece);
  } else if (name.find("crowdtex") != std::string_view::npos) {
    ASSERT(std::ssize(g_crowd.texsteps) < MAX_FLAT_CROWD_MODELS);
    if (std::ssize(g_crowd.texsteps) < MAX_FLAT_CROWD_MODELS) g_crowd.texsteps.push_back(piece);
  }
}

DTEX_Texture* MoodTexture(const SHAPEFILE* file, const char* name) {
  SHAPE* shape = file ? SHAPE_findentry(file, name) : nullptr;
  if (!shape) return nullptr;
  if (g_TextureLevel < 2) return TEXTURES_Create(shape, name);
  return DownloadMipMap(shape, shape->width, kMipLevels, TEXTURE_ARGB_1555, name);
}

void FlatSetup() {
  for (MODELPIECE* piece = g_arena.stands; piece; piece = piece->next) {
    if (piece->Class() == '3') {
      for (MODELPART& part : piece->parts) {
        const bool seat = TagFrom(part, 1, "set"), floor = TagFrom(part, 1, "fld");
        if (!seat && !floor) continue;
        part.tag[0] = 't';
        auto& list = seat ? g_crowd.seatparts : g_crowd.floorparts;
        if (std::ssize(list) < kMostParts) list.push_back(&part.texture);
      }
    } else if (piece->Class() == '2') {
      CollectSteps(piece);
    }
  }
  ASSERT(std::ssize(g_crowd.seatparts) <= kMostParts &&
         std::ssize(g_crowd.floorparts) <= kMostParts);
  const std::string file =
      GAMESETUP.historicarena && MATCHSETUP.arena_code[0] >= '5' &&
              MATCHSETUP.arena_code[0] <= '9' && MATCHSETUP.arena_code[1] == '0'
          ? CrowdFile((std::string(MATCHSETUP.arena_code, 2) + "lohist.fsh").c_str())
          : CrowdFile("lowcrowd.fsh");
  SHAPEFILE* shapes = SHAPE_loadquiet(file.c_str(), MEM_defaultflags);
  static constexpr const char* kSeats[] = {"tsea", "tseb", "tsec"};
  static constexpr const char* kFloors[] = {"tfla", "tflb", "tflc"};
  for (int state = 0; state < kCrowdStates; ++state) {
    g_crowd.seat[state] = MoodTexture(shapes, kSeats[state]);
    if (g_TextureLevel > 0) g_crowd.floor[state] = MoodTexture(shapes, kFloors[state]);
  }
  if (shapes) {
    for (int i = 0; i < SHAPE_count(shapes); ++i) TexTable_Forget(SHAPE_entry(shapes, i));
    MEM_free(shapes);
  }
}

// ---- Animated ----

int AnimatedExcitement(int value) {
  const uint32_t now = TIMER_ticks();
  int changed = 0;
  for (auto* cells : {&g_crowd.seats, &g_crowd.floors})
    for (CROWDCELL& cell : *cells) {
      const int target = value < cell.low ? 0 : value >= cell.high ? 2 : 1;
      if (target > cell.state || (now - cell.changed >= kHoldTicks && target != cell.state)) {
        cell.state = target;
        cell.changed = now;
        changed = 1;
      }
    }
  return changed;
}

// Copies each person's frame into their cell, at every level of the sheet.
void DrawCells(const std::array<CROWDCELL, kCrowdCells>& cells, std::vector<uint16_t>& sheet,
               DTEX_Texture* texture) {
  if (!texture || sheet.empty()) return;
  const int levels = MipsInUse() ? kMipLevels + 1 : 1;
  for (int i = 0; i < kCrowdCells; ++i) {
    const CROWDCELL& cell = cells[i];
    if (cell.person < 0 || g_crowd.people[cell.person].empty()) continue;
    const int frame = cell.state * kCrowdFrames + cell.frame;
    const size_t stride = MipsInUse() ? ChainTexels() : kFrameTexels;
    const uint16_t* source = g_crowd.people[cell.person].data() + frame * stride;
    int sheet_at = 0;
    for (int m = 0; m < levels; ++m) {
      const int w = kCellWidth >> m, h = kCellHeight >> m, side = kSheetSide >> m;
      const int x0 = (i % kColumns) * w, y0 = (i / kColumns) * h;
      for (int y = 0; y < h; ++y)
        std::copy_n(source + y * w, w, sheet.begin() + sheet_at + (y0 + y) * side + x0);
      source += w * h;
      sheet_at += side * side;
    }
  }
  DTEX_update(texture, sheet.data(), nullptr);
}

void AnimatedUpdate() {
  if (!std::exchange(CRDANIM_Hooks.refresh, false)) return;
  DrawCells(g_crowd.seats, g_crowd.seatsheet, g_crowd.tset);
  if (g_TextureLevel > 0) DrawCells(g_crowd.floors, g_crowd.floorsheet, g_crowd.tfld);
}

void StepCells(std::array<CROWDCELL, kCrowdCells>& cells, bool turn) {
  for (CROWDCELL& cell : cells) {
    if (cell.person < 0) continue;
    cell.frame += cell.direction;
    if (cell.frame > kCrowdFrames - 1 || cell.frame < 0) {
      cell.frame = 0;
      if (turn) cell.direction = 1;
    }
  }
}

void AnimatedTick() {
  if (++g_crowd.ticks < kTicksAStep) return;
  g_crowd.ticks = 0;
  if (Outdoor() || RENDER_IsFrontEnd() || DETAILSVARS.crowddetail != 2) return;
  CRDANIM_Hooks.refresh = true;
  CRDANIM_Hooks.excitement(Excitement());
  StepCells(g_crowd.seats, true);
  if (g_TextureLevel > 0) StepCells(g_crowd.floors, false);
}

// A sheet of the base picture: the background in every cell, at every level.
std::vector<uint16_t> BaseSheet(const SHAPE* base) {
  std::vector<uint16_t> top(kSheetSide * kSheetSide, 0);
  for (int y = 0; y < kSheetSide; ++y)
    for (int x = 0; x < kSheetSide; ++x)
      top[y * kSheetSide + x] = ARGB_To1555(
          base ? SHAPE_Texel(base, x * base->width / kSheetSide, y * base->height / kSheetSide)
               : 0);
  return MipsInUse() ? Chain(top, kSheetSide, kSheetSide) : top;
}

const SHAPE* BaseShape(const char* tag) {
  for (int slot : {kSlotCourtShapes})
    if (const auto* file = static_cast<const SHAPEFILE*>(RENDINIT_Block(slot)))
      if (SHAPE* shape = SHAPE_findentry(file, tag)) return shape;
  return nullptr;
}

void AnimatedSetup() {
  bool found_seat = false, found_floor = false;
  const int levels = MipsInUse() ? kMipLevels : 0;
  g_crowd.tset =
      DTEX_create(kSheetSide, kSheetSide, TEXTURE_ARGB_1555, PALETTE_NONE, levels, "tset");
  if (g_TextureLevel > 0)
    g_crowd.tfld =
        DTEX_create(kSheetSide, kSheetSide, TEXTURE_ARGB_1555, PALETTE_NONE, levels, "tfld");
  for (MODELPIECE* piece = g_arena.stands; piece; piece = piece->next) {
    if (piece->Class() == '2') CollectSteps(piece);
    if (piece->Class() != '3') continue;
    for (MODELPART& part : piece->parts) {
      const bool seat = std::strncmp(part.tag, "tset", 4) == 0;
      const bool floor = std::strncmp(part.tag, "tfld", 4) == 0;
      if (!seat && !floor) continue;
      (seat ? found_seat : found_floor) = true;
      DTEX_Texture* sheet = seat || g_TextureLevel == 0 ? g_crowd.tset : g_crowd.tfld;
      const DTEX_Texture* before = part.texture;
      part.texture = sheet;
      if (before) StateSort_SetBlockTexture(before, sheet);
      break;
    }
  }
  const SHAPE* seat_base = BaseShape("tset");
  const SHAPE* floor_base = g_TextureLevel == 0 ? seat_base : BaseShape("tfld");
  if (!found_seat || !seat_base)
    ERROR_abort("CRDANIM_Init: ERROR! Didn't find crowd base texture in cmnstadmodel");
  g_crowd.seatbackground = Background(seat_base);
  g_crowd.seatsheet = BaseSheet(seat_base);
  g_crowd.floorownbackground = g_TextureLevel > 0 && floor_base;
  g_crowd.floorbackground =
      g_crowd.floorownbackground ? Background(floor_base) : g_crowd.seatbackground;
  if (g_TextureLevel > 0) g_crowd.floorsheet = BaseSheet(floor_base);
  (void)found_floor;
}

// The era's people, by the first two characters of the arena's name.
constexpr const char* kPeople[6][kCrowdPeople] = {
    {"AUD00.FSH", "AUD01.FSH", "AUD02.FSH", "AUD03.FSH", "AUD04.FSH", "AUD05.FSH", "AUD06.FSH",
     "AUD07.FSH", "AUD08.FSH", "AUD09.FSH", "AUD10.FSH", "AUD11.FSH", "AUD12.FSH", "AUD13.FSH",
     "AUD14.FSH", "AUD15.FSH"},
    {"AUD16.FSH", "AUD17.FSH", "AUD18.FSH", "AUD50.FSH", "AUD20.FSH", "AUD21.FSH", "AUD22.FSH",
     "AUD23.FSH", "AUD24.FSH", "AUD25.FSH", "AUD26.FSH", "AUD27.FSH", "AUD28.FSH", "AUD29.FSH",
     "AUD30.FSH", "AUD31.FSH"},
    {"AUD49.FSH", "AUD18.FSH", "AUD20.FSH", "AUD22.FSH", "AUD24.FSH", "AUD25.FSH", "AUD26.FSH",
     "AUD27.FSH", "AUD28.FSH", "AUD29.FSH", "AUD30.FSH", "AUD31.FSH", "AUD32.FSH", "AUD33.FSH",
     "AUD34.FSH", "AUD35.FSH"},
    {"AUD19.FSH", "AUD29.FSH", "AUD31.FSH", "AUD32.FSH", "AUD33.FSH", "AUD34.FSH", "AUD35.FSH",
     "AUD36.FSH", "AUD37.FSH", "AUD38.FSH", "AUD41.FSH", "AUD43.FSH", "AUD44.FSH", "AUD45.FSH",
     "AUD46.FSH", "AUD47.FSH"},
    {"AUD31.FSH", "AUD32.FSH", "AUD33.FSH", "AUD34.FSH", "AUD35.FSH", "AUD36.FSH", "AUD38.FSH",
     "AUD40.FSH", "AUD41.FSH", "AUD42.FSH", "AUD43.FSH", "AUD44.FSH", "AUD45.FSH", "AUD46.FSH",
     "AUD47.FSH", "AUD48.FSH"},
    {"AUD31.FSH", "AUD32.FSH", "AUD33.FSH", "AUD34.FSH", "AUD35.FSH", "AUD36.FSH", "AUD38.FSH",
     "AUD40.FSH", "AUD41.FSH", "AUD42.FSH", "AUD43.FSH", "AUD44.FSH", "AUD45.FSH", "AUD46.FSH",
     "AUD47.FSH", "AUD48.FSH"},
};

int EraOf(const char* arena) {
  static constexpr const char* kEras[] = {"50", "60", "70", "80", "90"};
  for (int era = 0; era < std::ssize(kEras); ++era)
    if (arena && std::strncmp(arena, kEras[era], 2) == 0) return era;
  return 5;
}

void LoadPeople() {
  for (const CROWDCELL& cell : g_crowd.seats)
    if (cell.person >= 0 && g_crowd.people[cell.person].empty())
      CRDANIM_LoadAnims(cell.person, 0, kPeople[g_crowd.era][cell.person]);
  if (!g_crowd.floorownbackground) return;
  for (const CROWDCELL& cell : g_crowd.floors)
    if (cell.person >= kCrowdPeople && g_crowd.people[cell.person].empty())
      CRDANIM_LoadAnims(cell.person, 1, kPeople[g_crowd.era][cell.person - kCrowdPeople]);
}

void EmptyCells() {
  for (auto* cells : {&g_crowd.seats, &g_crowd.floors})
    for (CROWDCELL& cell : *cells) cell = {.person = -1, .frame = 0, .direction = 1, .state = 1};
}

}  // namespace

CRDANIMHOOKS CRDANIM_Hooks = kNoHooks;

int CRDANIM_PickPerson(const int* row) {
  const auto acceptable = [&](int p) { return !g_crowd.used[p] && !RowHolds(row, p); };
  const auto take = [&](int p) {
    g_crowd.used[p] = true;
    return p;
  };
  for (int tries = 0; tries < kCrowdPeople; ++tries) {
    const int p = static_cast<int>(RAND_Range(16, 31));
    if (acceptable(p)) return take(p);
  }
  const int start = static_cast<int>(RAND_Range(16, 31));
  for (int p = start; p < kCrowdPeople; ++p)
    if (acceptable(p)) return take(p);
  for (int p = 0; p < kCrowdPeople; ++p)
    if (acceptable(p)) return take(p);
  g_crowd.used.fill(false);
  // Every person a row has room for differs from its other seven.
  for (;;) {
    const int p = static_cast<int>(RAND_Range(16, 31));
    if (!RowHolds(row, p)) return take(p);
  }
}

int CRDANIM_Attendance() {
  if (GAMESETUP.threepoint || GAMESETUP.mode == kPlayoffMode) return kFullHouse;
  const SETEAM& home = MATCHSETUP.home_team;
  const SETEAM& away = MATCHSETUP.away_team;
  const int h = home.OVERALL, a_rank = away.OVERALL;
  const int sh = home.WINSTREAK, sa = away.WINSTREAK;
  int a = home.EXCITEDCRD ? 100 : 95;
  a = a + sh - h;
  if (sh < -1 && (sa < 0 || h <= a_rank)) {
    a = a + a_rank - h;
    if (sa < 0) a += sa;
    a += -2 * sh;
  } else {
    a = a + sa / 2 - (a_rank - 20) / 2;
  }
  return std::clamp(a - 5 + static_cast<int>(RAND_Range(10, 15)), 55, kFullHouse);
}

void CRDANIM_FillCells(int attendance) {
  EmptyCells();
  for (int i = 0; i < kCrowdCells; ++i) {
    CROWDCELL& cell = g_crowd.seats[i];
    if (static_cast<int>(RAND_Range(100, 127)) < attendance) {
      const auto row = RowPersons(g_crowd.seats, i / kColumns);
      cell.person = CRDANIM_PickPerson(row.data());
    }
    StartCell(cell);
  }
  for (int i = 0; i < kCrowdCells; ++i) {
    CROWDCELL& cell = g_crowd.floors[i];
    if (static_cast<double>(RAND_Range(100, 127)) < 1.2 * attendance) {
      const auto row = RowPersons(g_crowd.floors, i / kColumns);
      cell.person = CRDANIM_PickPerson(row.data()) + kCrowdPeople;
    }
    StartCell(cell);
  }
  g_crowd.attendance = attendance;
}

void CRDANIM_LoadAnims(int person, int set, const char* name) {
  if (person < 0 || person >= 2 * kCrowdPeople) return;
  SHAPEFILE* file = SHAPE_loadquiet(CrowdFile(name).c_str(), MEM_defaultflags);
  const int count = file ? SHAPE_count(file) : 0;
  if (count != kFramesAPerson) {
    MEM_free(file);
    ERROR_abort("CRDANIM_LoadAnims: ERROR Loading %s.fsh. Expected %i shapes. Found %i.\n", name,
                kFramesAPerson, count);
    return;
  }
  const std::vector<uint16_t>& background =
      set == 0 ? g_crowd.seatbackground : g_crowd.floorbackground;
  std::vector<uint16_t>& buffer = g_crowd.people[person];
  const int stride = MipsInUse() ? ChainTexels() : kFrameTexels;
  buffer.assign(static_cast<size_t>(kFramesAPerson) * stride, 0);
  for (int n = 0; n < kFramesAPerson; ++n) {
    char entry[8];
    std::snprintf(entry, sizeof entry, "t%.3i", n);
    const SHAPE* shape = SHAPE_findentry(file, entry);
    if (!shape) {
      MEM_free(file);
      ERROR_abort("CRDANIM_LoadAnims: Couldn't find Person: %i, State: %i Frame: %i!", person,
                  n / kCrowdFrames, n % kCrowdFrames);
      return;
    }
    std::vector<uint16_t> picture = background;
    picture.resize(kFrameTexels, 0);
    for (int y = 0; y < kCellHeight; ++y)
      for (int x = 0; x < kCellWidth; ++x)
        if (const uint16_t t = ARGB_To1555(SHAPE_Texel(shape, x - shape->x(), y - shape->y())))
          picture[y * kCellWidth + x] = t;
    const std::vector<uint16_t> frame =
        MipsInUse() ? Chain(picture, kCellWidth, kCellHeight) : Bled(picture);
    std::copy(frame.begin(), frame.end(), buffer.begin() + static_cast<ptrdiff_t>(n) * stride);
  }
  MEM_free(file);
}

void CRDANIM_Init(const char* arena) {
  // The renderer starts for the match before the match is under way.
  if (!g_arena.stands || Outdoor() || RENDER_IsFrontEnd()) return;
  CRDANIM_Shutdown();
  g_crowd.state = g_crowd.previous = -1;
  if (g_TextureLevel > 1) g_crowdMips = 4;
  if (g_bSoftDriver) DETAILSVARS.crowdanim = 0;
  switch (DETAILSVARS.crowdanim) {
    case 0:
      FlatSetup();
      CRDANIM_Hooks = {FlatUpdate, NoTick, FlatExcitement, false};
      break;
    case 1:
      AnimatedSetup();
      CRDANIM_Hooks = {AnimatedUpdate, AnimatedTick, AnimatedExcitement, false};
      break;
    default: ERROR_abort("CRDANIM_Init: CrowdDetail not set"); return;
  }
  g_crowd.started = true;
  g_crowd.used.fill(false);
  CRDANIM_FillCells(CRDANIM_Attendance());
  if (DETAILSVARS.crowdanim == 1) {
    g_crowd.era = EraOf(arena);
    LoadPeople();
  }
  CRDANIM_ScatterCells();
  CRDANIM_Hooks.refresh = true;
  const uint8_t detail = std::exchange(DETAILSVARS.crowddetail, uint8_t{2});
  CRDANIM_Hooks.update();
  DETAILSVARS.crowddetail = detail;
  if (DETAILSVARS.crowdanim == 0) {
    UVANIM_SetParams({.frames = 4,
                      .randomdirection = true,
                      .speed = 4,
                      .startdelay = 11,
                      .stepu = 0,
                      .stepv = 0.25f,
                      .backup = true});
    const UVANIMFILTER filter = {.kind = '3'};
    UVANIM_SetFilter(&filter);
    UVANIM_RegisterChain(g_arena.stands);
    UVANIM_SetFilter(nullptr);
  }
}

void CRDANIM_Shutdown() {
  g_crowd.seatbackground.clear();
  g_crowd.floorbackground.clear();
  for (std::vector<uint16_t>& person : g_crowd.people) person.clear();
  g_crowd.seat.fill(nullptr);
  g_crowd.floor.fill(nullptr);
  g_crowd.seatparts.clear();
  g_crowd.floorparts.clear();
  g_crowd.texsteps.clear();
  g_crowd.colsteps.clear();
  g_crowd.seatsheet.clear();
  g_crowd.floorsheet.clear();
  g_crowd.tset = g_crowd.tfld = nullptr;
  g_crowd.started = false;
  g_crowd.ticks = 0;
  CRDANIM_Hooks = kNoHooks;
}

void CRDANIM_UpdatePieces() {
  if (Outdoor() || DETAILSVARS.crowddetail == 0) return;
  const bool plain = DETAILSVARS.crowddetail == 2 && (g_TextureLevel == 0 || g_bSoftDriver);
  for (MODELPIECE* piece : g_crowd.texsteps)
    piece->flags = plain ? piece->flags | model::kHidden : piece->flags & ~model::kHidden;
  for (MODELPIECE* piece : g_crowd.colsteps)
    piece->flags = plain ? piece->flags & ~model::kHidden : piece->flags | model::kHidden;
  CRDANIM_FadeEdgeOn(RENDER_CameraEye());
}

const CROWDCELL& CRDANIM_Cell(int set, int cell) {
  static const CROWDCELL kNone = {.person = -1, .frame = 0, .direction = 1, .state = 0};
  if (cell < 0 || cell >= kCrowdCells) return kNone;
  return set == 0 ? g_crowd.seats[cell] : g_crowd.floors[cell];
}

int CRDANIM_FlatState() { return g_crowd.state; }
