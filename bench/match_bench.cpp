// One frame of the match scene at 640 x 480, through each driver, as the match loop draws it.
//
// StandsFrame's scene is the court's floor and the stands around it, as models of a few thousand
// textured quads, seen from the sideline camera's place; the stands go through the state sort on
// the card. With players, the ten of them and the referee stand at one end in poses of the match's
// clips, at the finest detail, with shadows. MatchFrame's scene is a match of the shipped league
// some seconds into play, in its arena with the baskets, boards, scoreboard and people in the
// stands, the players posed as the match loop poses them, seen from the match's own camera, every
// detail at its highest as the game's maximum preset gives it to each driver, labels lettered. CPU
// is what a frame costs on the game thread. The card draws it with the display's vertical sync
// off, as its player may choose, so that frames follow one another and a frame's CPU is what
// drawing it costs; card_vsync waits for the display's refresh after each frame, as the display's
// defaults do, and so each of its frames starts after a sleep of some 12 ms, in which the
// machine's other work may have taken much of its memory out of the caches. The software driver
// always waits. KOV_FRAMES names a folder to keep each scene's last frame in, as a PNG file, to
// compare the pictures of two builds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/animation/animation.h"
#include "game/animation/cameras/cameras.h"
#include "game/animation/clip_numbers.h"
#include "game/base/text_table.h"
#include "game/base/vpath.h"
#include "game/league/engine.h"
#include "game/league/match/match_teams.h"
#include "game/league/saves/saves.h"
#include "game/league/tables/teams.h"
#include "game/match/loop/actor_animation.h"
#include "game/match/play_tables.h"
#include "game/match/simulation.h"
#include "game/render/arena/ad_boards.h"
#include "game/render/arena/crowd.h"
#include "game/render/arena/net.h"
#include "game/render/camera.h"
#include "game/render/effects/uvanim.h"
#include "game/render/frame/game_frame.h"
#include "game/render/model/model.h"
#include "game/render/player/player_model.h"
#include "game/render/renderer.h"
#include "game/render/scene/arena_models.h"
#include "game/render/scene/scene_tree.h"
#include "game/render/scene/state_sort.h"
#include "game/render/texture_budget.h"
#include "game/render/textures/texture_table.h"
#include "game/render/view.h"
#include "game/settings/detail_settings.h"
#include "game/settings/game_settings.h"
#include "game/shell/application.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/court.h"
#include "game/state/details.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_files.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "support/court_players.h"
#include "support/png.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/core/timing/timer.h"
#include "vaun/file/devices/blocking_file.h"
#include "vaun/file/devices/file_system.h"
#include "vaun/font/game_font.h"
#include "vaun/geom/braxel.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/render_state.h"

namespace {

constexpr int kFrames = 120;
constexpr int kTicksPerSecond = 120;
// What the clock reads, in its milliseconds, which wrap, while the renderer starts and seeds its
// random numbers from it.
constexpr DWORD kRendererStart = 3'600'000;
constexpr float kHalfLength = 3008, kHalfWidth = 1600;

// A grid of quads between two corners, at a height or rising as a tier of seats.
MODELPIECE Grid(const char* name, const char* tag, VECTOR3 from, VECTOR3 across, VECTOR3 along,
                int columns, int rows, DTEX_Texture* texture) {
  MODELPIECE piece{};
  std::strncpy(piece.name, name, sizeof piece.name);
  piece.vertexsets = 1;
  for (int row = 0; row <= rows; ++row)
    for (int column = 0; column <= columns; ++column) {
      const float u = static_cast<float>(column) / columns, v = static_cast<float>(row) / rows;
      piece.positions.push_back(from + across * u + along * v);
      piece.vertices.push_back({0, 0, 0, 0, 0xFFFFFFFF, 0, u * columns, v * rows});
    }
  piece.vertexcount = static_cast<int>(piece.positions.size());
  piece.duplicates.assign(piece.vertexcount, 0);
  piece.clipflags.assign(piece.vertexcount, 0);
  const VECTOR3 corners[4] = {from, from + across, from + along, from + across + along};
  for (int i = 0; i < 8; ++i) piece.box[i] = corners[i % 4] + VECTOR3{0, i < 4 ? 0.f : 1.f, 0};
  MODELPART& part = piece.parts.emplace_back();
  std::memcpy(part.tag, tag, 4);
  part.texture = texture;
  part.flags = model::kNoDepthTest;  // both sides: the banks face every way
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      const int corner = row * (columns + 1) + column;
      part.quads.insert(part.quads.end(),
                        {corner, corner + 1, corner + columns + 2, corner + columns + 1});
    }
  return piece;
}

DTEX_Texture* Texture(const char* name, uint16_t first, uint16_t second) {
  SHAPE* shape = SHAPE_create(64, 64, 16, MEM_defaultflags);
  auto* texels = reinterpret_cast<uint16_t*>(shape->pixels());
  for (int i = 0; i < 64 * 64; ++i) texels[i] = ((i / 64) / 8 + (i % 64) / 8) % 2 ? first : second;
  DTEX_Texture* texture = TEXTURES_Create(shape, name);
  TexTable_Forget(shape);
  MEM_free(shape);
  return texture;
}

struct Scene {
  MODEL court, stands;
};

constexpr int kWidth = 640, kHeight = 480;

// Saves the drawn page as "<scene>_<driver>.png" in the folder that KOV_FRAMES names, if it names
// one.
void KeepFrame(const std::string& scene, bool software) {
  const char* folder = std::getenv("KOV_FRAMES");
  if (!folder) return;
  std::vector<uint16_t> pixels(kWidth * kHeight);
  if (!g_braxel.readrect(0, 0, kWidth, kHeight, pixels.data())) return;
  SavePng565(std::string(folder) + "/" + scene + (software ? "_software" : "_card") + ".png",
             pixels.data(), kWidth, kHeight);
}

void Build(Scene* scene) {
  DTEX_Texture* wood = Texture("oflr", 0xC408, 0xB3A6);
  DTEX_Texture* seats = Texture("ostd", 0x4A69, 0x2104);
  scene->court.pieces.push_back(Grid("flr_4", "oflr", {-kHalfWidth, 0, -kHalfLength},
                                     {2 * kHalfWidth, 0, 0}, {0, 0, 2 * kHalfLength}, 32, 48,
                                     wood));
  // Four banks of seats rising away from the court.
  const VECTOR3 rise = {0, 900, 0};
  struct Bank {
    VECTOR3 from, across, out;
  };
  const Bank banks[] = {
      {{-kHalfWidth - 400, 0, -kHalfLength}, {0, 0, 2 * kHalfLength}, {-1600, 0, 0}},
      {{kHalfWidth + 400, 0, -kHalfLength}, {0, 0, 2 * kHalfLength}, {1600, 0, 0}},
      {{-kHalfWidth, 0, -kHalfLength - 400}, {2 * kHalfWidth, 0, 0}, {0, 0, -1600}},
      {{-kHalfWidth, 0, kHalfLength + 400}, {2 * kHalfWidth, 0, 0}, {0, 0, 1600}},
  };
  for (const Bank& bank : banks)
    scene->stands.pieces.push_back(
        Grid("std_1", "ostd", bank.from, bank.across, bank.out + rise, 40, 20, seats));
  for (MODEL* model : {&scene->court, &scene->stands})
    for (size_t i = 0; i + 1 < model->pieces.size(); ++i)
      model->pieces[i].next = &model->pieces[i + 1];
}

bool Start(const char* driver, bool software) {
  if (MEM_totalfree() == 0) MEM_startup();
  if (!FELOCK) FELOCK = CRITSECT_create();
  if (!BRAXEL_setdriver(driver) || !BRAXEL_openwindow(1) || !g_braxel.setvideomode(1, 2, 1))
    return false;
  g_bSoftDriver = software;
  DISPLAYINFO.depth = 16;
  DISPLAYINFO.screen_width = kWidth;
  DISPLAYINFO.screen_height = kHeight;
  DETAILSVARS = {};
  DETAILSVARS.resolution = 2;
  DETAILSVARS.crowddetail = 2;
  DETAILSVARS.additiveblending = 1;
  DETAILSVARS.blending = 1;
  DETAILSVARS.texturedetail = 2;
  g_TextureLevel = 2;
  RENDER_ResetStateCache();
  APP_SetDriverStates();
  // The card probe and every frame of the front end leave a card filtering textures, and a match,
  // which the front end starts, draws so.
  if (!software) RENDER_SetState(braxel::kFilter, 1);
  TIMER_init(kTicksPerSecond);
  DTEX_setmode(software);
  if (!software) DTEX_init(32 << 20);
  return true;
}

void Stop() {
  StateSort_Clear();
  StateSort_Choose(false);
  SceneTree_Clear();
  g_arena = {};
  DTEX_reset();
  TIMER_shutdown();
  BRAXEL_closewindow(1);
  BRAXEL_setdriver(nullptr);
}

void StandsFrame(benchmark::State& state, const char* driver, bool software, bool players) {
  if (!Start(driver, software)) return state.SkipWithError("no driver");
  Scene scene;
  Build(&scene);
  courtplayers::Table table;
  if (players) {
    if (!table.Load()) return state.SkipWithError("no players' models in the stage");
    table.Place();
    DETAILSVARS.polycount = 2;
    DETAILSVARS.shadows = 2;
  }
  g_bInMatch = true;
  GAMESETUP = {};
  GAMESETUP.referee = 1;
  MATCHGLOBALS = {};
  MATCHGLOBALS.drawflag = 1;
  g_arena.background = scene.court.First();
  g_arena.stands = scene.stands.First();
  StateSort_Choose(!software);
  StateSort_Build(g_arena.stands, nullptr);
  SceneTree_Build();
  if (!players) DTEX_upload();  // placing the players uploads every texture made so far
  g_currentCamera = &g_cameras[0];
  // The sideline camera, high above the scorer's table.
  g_cameras[0].pose = {0, -4400 << 13, 2200 << 13, 0, -6000 << 16, 65536};
  for (auto _ : state) Draw_GameFrame();
  KeepFrame(players ? "StandsFrame_players" : "StandsFrame", software);
  g_bInMatch = false;
  Stop();
}

// The simulation style's rules, as the rules screen makes them by default.
void SetRules() {
  GameSetup& g = GAMESETUP;
  g = {};
  g.mode = kModeExhibition;
  GSETUP_SimulationRules(12);
  g.skill = kSkillStarter;
  g.seed = 1;
  g.seed2 = 2654435762u;
}

// The shipped league's first two teams in the home side's arena, started as a match starts them,
// played headless for some seconds as the match loop plays them, with the players posed and the
// cameras moved between frames as the loop does; the frame is then drawn from the camera of the
// match's camera option.
void MatchFrame(benchmark::State& state, const char* driver, bool software, bool vsync) {
  if (!Start(driver, software)) return state.SkipWithError("no driver");
  // Every detail at its highest: the game's maximum preset as the driver takes it, on the
  // display's defaults, with the finest textures that the driver draws in a match.
  DETAILS_InitPresets();
  DETAILSVARS = g_details.presets[kPresetMaximum];
  DETAILS_CopyDisplay(&DETAILSVARS, &kDefaultDisplay);
  DETAILSVARS.vsync = vsync;
  DETAILSVARS.antialias = false;
  if (software) DETAILSVARS.rtplayerlighting = DETAILSVARS.texturedkey = DETAILSVARS.crowdanim = 0;
  DETAILSVARS.texturedetail = software ? kSoftwareTextureLevel : kTextureLevelCount - 1;
  g_TextureLevel = DETAILSVARS.texturedetail;
  DETAILSVARS.additiveblending = DETAILSVARS.blending = 1;
  DETAILSVARS.format565 = 1;
  FILESYS_init(0, 0, 128);
  INSTALL_Load();
  // The players' labels and the score are lettered in the game's fonts.
  FONT_LoadFontDll();
  feglobal = {};
  std::strcpy(feglobal.basefolder, "C:\\GAME");
  std::strcpy(feglobal.programfolder, "C:\\GAME\\");
  // The archives that the game holds open from its start.
  std::vector<int> archives;
  for (const auto& [folder, file] :
       {std::pair{gamefile::kPlayerArchive.folder, gamefile::kPlayerArchive.name},
        {"teamdata", "teamdata.viv"},
        {"miscgame", "common.viv"},
        {gamefile::kDefaultHeads.folder, gamefile::kDefaultHeads.name},
        {gamefile::kLogoArchive.folder, gamefile::kLogoArchive.name},
        {"miscgame", "crdanim.viv"}}) {
    char path[kPathSize];
    int handle = 0;
    if (!FILE_openarchive(VPATH_MakePath(path, folder, file), 0, kFileDefaultPriority, &handle))
      return state.SkipWithError("no arena in the stage");
    archives.push_back(handle);
  }
  if (!TEXT_IsGlobalLoaded()) TEXT_LoadGlobal("global.csv");
  if (se_load_league(0, kSaveDefault) != 0) return state.SkipWithError("no league in the stage");
  se_teams_recalc();
  SetRules();
  MATCHSETUP.exhibhome = 0;
  MATCHSETUP.exhibaway = 1;
  se_load_match_teams(MATCHSETUP.exhibhome, MATCHSETUP.exhibaway);
  PLAYTABLES_Load();
  // As the program does: the renderer's start loads the clips.
  PLRMODEL_SetAnimBankLoader(MOCAP_Load);
  MATCH_Setup();
  // The crowd, the boards and the effects draw from numbers that the renderer seeds from the
  // clock, and they move by the timer's ticks. So that every run draws the same picture, the clock
  // stands at one time while the renderer starts, and the ticks stand still from then on; the
  // boards move on by the ticks of the play instead. The timer stops meanwhile, as a jump of the
  // clock would throw out its schedule.
  TIMER_shutdown();
  platform::SetClockSpeed(0);
  platform::StepClock(kRendererStart - GetTickCount());
  {
    const ScopedLock lock(FELOCK);
    char arena[sizeof MATCHSETUP.arena_code];
    std::memcpy(arena, MATCHSETUP.arena_code, sizeof arena);
    char home[sizeof MATCHSETUP.home_team.TEAMABR2 + 1] = {}, away[sizeof home] = {};
    std::memcpy(home, MATCHSETUP.home_team.TEAMABR2, sizeof MATCHSETUP.home_team.TEAMABR2);
    std::memcpy(away, MATCHSETUP.away_team.TEAMABR2, sizeof MATCHSETUP.away_team.TEAMABR2);
    RENDER_Init(false, arena, home, away);
    TexMem_RegisterSlotTypes();
    DTEX_upload();
  }
  platform::SetClockSpeed(1);
  TIMER_init(kTicksPerSecond);
  TIMER_suspendwake();
  TIMER_reset();
  RENDER_ApplyDisplayOptions();
  // Without clips the loop of frames does not run.
  if (!MOCAP_Clip(clip::kMatchStand)) state.SkipWithError("no clips in the stage");
  g_bInMatch = true;
  GAME_ResetAnimation();
  CAM_ResetAll(0);
  // Twenty seconds of play, a frame every second tick.
  constexpr MatchInput kNoInput[kMatchUsers] = {};
  for (int tick = 1; tick <= 20 * kMatchTicksPerSecond && !MATCH_IsOver(); ++tick) {
    MATCH_Tick(kNoInput);
    UVANIM_Update();
    CRDANIM_Hooks.tick();
    RENDER_AnimateNets(1);
    if (tick % 2) continue;
    ARENA_AnimateAdBoardsBy(2 * kTicksPerSecond / kMatchTicksPerSecond);
    GAME_AnimateActors(2);
    CAM_UpdateAll(0, 0);
    CAM_Advance(1, 0);
  }
  MATCHGLOBALS.drawflag = 1;
  for (auto _ : state) Draw_GameFrame();
  // The players' blinks go on from one scene of the run to the next, so each scene keeps its frame
  // under a name of its own.
  KeepFrame(vsync && !software ? "MatchFrame_vsync" : "MatchFrame", software);
  TIMER_resumewake();
  g_bInMatch = false;
  RENDER_Shutdown();
  // The match's figures leave the court, so that no later scene draws them.
  std::fill(std::begin(ACTORTABLE), std::end(ACTORTABLE), nullptr);
  se_exit();
  for (const int handle : archives) FILE_closearchive(handle, kFileDefaultPriority);
  FONT_FreeFontDll();
  INSTALL_Free();
  FILESYS_shutdown();
  Stop();
}

void MeasureFrames(benchmark::internal::Benchmark* benchmark) {
  benchmark->Iterations(kFrames)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(MatchFrame, software, "braxd\\rastsz.dll", true, true)->Apply(MeasureFrames);
BENCHMARK_CAPTURE(MatchFrame, card, "braxd\\rastd6z.dll", false, false)->Apply(MeasureFrames);
BENCHMARK_CAPTURE(MatchFrame, card_vsync, "braxd\\rastd6z.dll", false, true)->Apply(MeasureFrames);
BENCHMARK_CAPTURE(StandsFrame, software, "braxd\\rastsz.dll", true, false)->Apply(MeasureFrames);
BENCHMARK_CAPTURE(StandsFrame, card, "braxd\\rastd6z.dll", false, false)->Apply(MeasureFrames);
BENCHMARK_CAPTURE(StandsFrame, software_players, "braxd\\rastsz.dll", true, true)
    ->Apply(MeasureFrames);
BENCHMARK_CAPTURE(StandsFrame, card_players, "braxd\\rastd6z.dll", false, true)
    ->Apply(MeasureFrames);

}  // namespace
