#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/render/arena/arena.h"
#include "game/render/arena/basket.h"
#include "game/render/arena/crowd.h"
#include "game/render/arena/scoreboard.h"
#include "game/render/camera.h"
#include "game/render/frame/game_frame.h"
#include "game/render/model/model.h"
#include "game/render/player/player_draw.h"
#include "game/render/player/player_model.h"
#include "game/render/player/player_texture.h"
#include "game/render/renderer.h"
#include "game/render/scene/arena_models.h"
#include "game/render/scene/scene_tree.h"
#include "game/render/scene/state_sort.h"
#include "game/render/shipped_arena.h"
#include "game/render/startup/resources.h"
#include "game/render/texture_budget.h"
#include "game/render/textures/texture_table.h"
#include "game/render/view.h"
#include "game/shell/display_setup.h"
#include "game/state/court.h"
#include "game/state/details.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/replay.h"
#include "game/state/shootout.h"
#include "game/state/switches.h"
#include "mkdata/league/teams.h"
#include "mkdata/source.h"
#include "support/driver_test.h"
#include "support/flat_dark.h"
#include "support/scratch_drive.h"
#include "vaun/file/devices/blocking_file.h"
#include "vaun/file/devices/file_system.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/render_state.h"

namespace {

// A match in a team's arena, from the arena files that the game ships.
class ArenaFrameTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    // Without an install.dat the game's folders are the drive's top.
    StageShippedArena();
    DISPLAYINFO.screen_width = 640;
    DISPLAYINFO.screen_height = 480;
    DETAILSVARS = {};
    DETAILSVARS.resolution = kResolutionFull;
    DETAILSVARS.BB_stands = 1;
    DETAILSVARS.crowddetail = 2;
    g_TextureLevel = 0;  // as the details above give it
    GAMESETUP = {};
    MATCHGLOBALS = {};
    REPLAYDATA = {};
    OpenShippedArena(&archives_);
    DETAILSVARS.crowdanim = std::string(GetParam()) == "rastd6z";
  }
  void TearDown() override {
    for (int handle : archives_) FILE_closearchive(handle, kFileDefaultPriority);
    FILESYS_shutdown();
    g_arena = {};
    DriverTest::TearDown();
  }

  void Start(const char* arena, const char* home = "xx", const char* away = "xx") {
    char code[3] = {arena[0], arena[1], 0};
    // As the match's start does: the renderer first, its textures uploaded, and only then is the
    // match under way.
    RENDER_Init(false, code, home, away);
    TexMem_RegisterSlotTypes();
    DTEX_upload();
    g_bInMatch = true;
  }
  // One-on-one on the outdoor court by day ("rd") or by night ("nt"), set up as the game's match
  // set-up does: the court's code is the arena's too, and the players wear street kits.
  void StartPlayground(const char* court) {
    GAMESETUP.oneonone = 1;
    GAMESETUP.oneononecourt = std::string(court) == "nt" ? 2 : 1;
    std::strcpy(MATCHSETUP.court_code, court);
    std::strcpy(MATCHSETUP.arena_code, court);
    std::snprintf(MATCHSETUP.court_model, sizeof MATCHSETUP.court_model, "%scrt.bin", court);
    std::snprintf(MATCHSETUP.court_shapes, sizeof MATCHSETUP.court_shapes, "%scrt.fsh", court);
    Start(court);
  }
  void Stop() {
    g_bInMatch = false;
    RENDER_Shutdown();
  }

  // The home bench seen from beside it, with the piece of its `kind` and without it.
  std::pair<platform::Frame, platform::Frame> DrawBenchWithAndWithout(int kind,
                                                                      const std::string& name) {
    constexpr CAMPOSE kAtTheBench = {-1000 << 13, -800 << 13, 150 << 13, 0, -1200 << 16, 65536};
    platform::Frame with = Draw(kAtTheBench, name);
    MODELPIECE* const home = std::exchange(g_arena.benches[0][kind], nullptr);
    platform::Frame without = Draw(kAtTheBench, name + "_without");
    g_arena.benches[0][kind] = home;
    return {std::move(with), std::move(without)};
  }
  platform::Frame Draw(const CAMPOSE& pose, const std::string& name) {
    for (CAMREC& camera : g_cameras) {
      camera = {};
      camera.pose = pose;
    }
    g_currentCamera = &g_cameras[0];
    MATCHGLOBALS.drawflag = 1;
    Draw_GameFrame();
    platform::Frame frame = platform::ShownFrame();
    if (const char* folder = std::getenv("KOV_SHOTS"))
      SavePng565(std::string(folder) + "/" + name + "_" + GetParam() + ".png", frame.pixels.data(),
                 frame.width, frame.height);
    return frame;
  }

  // From up in the stands behind one baseline, or from straight above centre court.
  platform::Frame Look(const char* arena, bool above, const std::string& name) {
    Start(arena);
    EXPECT_NE(g_arena.background, nullptr) << "the court of " << arena;
    EXPECT_NE(g_basketSlots[kBasketRing], nullptr) << "the basket";
    EXPECT_EQ(g_playerReflection != nullptr, g_bSoftDriver) << "the players' floor picture";
    const platform::Frame frame = Draw(above ? kAbove : kBehindBaseline, name);
    Stop();
    return frame;
  }

  // Keeps a picture of a panel of the board, as it was last painted, when KOV_SHOTS asks.
  void SavePanel(int panel, const std::string& name) {
    const char* folder = std::getenv("KOV_SHOTS");
    if (!folder) return;
    std::vector<uint16_t> pixels(256 * 256);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const uint16_t p = SCOREBOARD_PanelPixel(panel, x, y);
        pixels[y * 256 + x] = static_cast<uint16_t>((p & 0x7FE0) << 1 | (p & 0x1F));
      }
    SavePng565(std::string(folder) + "/" + name + "_" + GetParam() + ".png", pixels.data(), 256,
               256);
  }

  // The pixels that a detail of the glass or the floor changes in the LL arena, drawn without it
  // and with it.
  std::vector<bool> WhatTheReflectionAdds(uint8_t DETAILPRESET::*detail, int on,
                                          const CAMPOSE& pose, const std::string& name);
  // What the square painted on the playground's board at -z adds to the picture from a camera.
  std::vector<bool> WhatTheSquareAdds(const CAMPOSE& pose, const std::string& name);

  // On the court before the board at +z, looking at it.
  static constexpr CAMPOSE kBeforeTheBoard = {1800 << 13, 0, 700 << 13, 16384 << 16, 0, 65536};
  // Straight down on the basket at -z and the court before it.
  static constexpr CAMPOSE kOverTheBasket = {-2000 << 13, 0, 9000 << 13, 0, -16384 << 16, 16384};
  static constexpr CAMPOSE kAbove = {0, 0, 9000 << 13, 0, -16384 << 16, 65536};
  static constexpr CAMPOSE kBehindBaseline = {-4600 << 13, 0,           1400 << 13,
                                              16384 << 16, -3000 << 16, 65536};
  // Behind the baseline, looking up the court at the board over its middle.
  static constexpr CAMPOSE kUpTheCourt = {-4600 << 13, 0,           1400 << 13,
                                          16384 << 16, -1200 << 16, 65536};

  std::vector<int> archives_;
};

struct Rgb {
  int red, green, blue;  // 0-31, 0-63, 0-31
};
Rgb At(const platform::Frame& frame, int x, int y) {
  const uint32_t pixel = frame.pixels[y * frame.width + x];
  return {static_cast<int>(pixel >> 11 & 31), static_cast<int>(pixel >> 5 & 63),
          static_cast<int>(pixel & 31)};
}

// The pixels that differ between two frames.
std::vector<bool> Changed(const platform::Frame& a, const platform::Frame& b) {
  std::vector<bool> changed(a.pixels.size());
  for (size_t i = 0; i < changed.size(); ++i) changed[i] = a.pixels[i] != b.pixels[i];
  return changed;
}

// The far stands' nearly white pixels, seen from behind the baseline, of so many looked at.
constexpr int kFarStandsSamples = 55 * 140;
int WhiteInTheFarStands(const platform::Frame& frame) {
  int white = 0;
  for (int y = 10; y < 120; y += 2)
    for (int x = 180; x < 460; x += 2) {
      const Rgb pixel = At(frame, x, y);
      white += pixel.red > 26 && pixel.green > 52 && pixel.blue > 26;
    }
  return white;
}

TEST_P(ArenaFrameTest, AHomeArenaShowsItsCourtTheFarBasketAndNotTheFrameRightBeforeTheCamera) {
  const platform::Frame frame = Look("LL", false, "arena_ll");
  const Rgb wood = At(frame, 120, 300), key = At(frame, 320, 440), padding = At(frame, 320, 135);
  EXPECT_GT(wood.red * 2, wood.blue * 2 + 20) << "hardwood";
  EXPECT_GT(key.blue, key.red) << "the key in the home side's teal";
  EXPECT_GT(padding.blue, padding.red + 8) << "the far stanchion's padding";
  const Rgb under_near_board = At(frame, 320, 400);
  EXPECT_GT(under_near_board.blue, under_near_board.red)
      << "the near stanchion, low behind the camera's baseline, is not drawn";
  // A card lays its floor quad round the court, the software driver the surround.
  const Rgb apron = At(frame, 600, 250);
  EXPECT_GT(apron.red, apron.blue + 4) << "the floor beside the court";
}

// A place on the floor's plane: the extent of some of it across and along the court.
struct Range {
  float x0 = 1e9f, z0 = 1e9f, x1 = -1e9f, z1 = -1e9f;
  void Add(float x, float z) {
    x0 = std::min(x0, x), z0 = std::min(z0, z), x1 = std::max(x1, x), z1 = std::max(z1, z);
  }
  bool Holds(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
  bool Holds(const Range& other) const {
    return Holds(other.x0, other.z0) && Holds(other.x1, other.z1);
  }
};

// The extent of each quad of a piece's parts of a material, or of all its parts.
std::vector<Range> QuadRanges(MODELPIECE* piece, const char* material = nullptr) {
  ARENA_ExpandPositions(piece);
  std::vector<Range> ranges;
  for (const MODELPART& part : piece->parts) {
    if (material && std::strncmp(part.tag, material, 4) != 0) continue;
    for (size_t q = 0; q + 3 < part.quads.size(); q += 4) {
      Range& quad = ranges.emplace_back();
      for (int i = 0; i < 4; ++i) {
        const BRAXELVERTEX& v = piece->vertices[size_t(part.quads[q + i])];
        quad.Add(v.x, v.z);
      }
    }
  }
  return ranges;
}

// The background's piece of a class.
MODELPIECE* Background(char kind) {
  for (MODELPIECE* piece = g_arena.background; piece; piece = piece->next)
    if (piece->Class() == kind) return piece;
  return nullptr;
}

// Whether every place of a range, sampled every 16 units, lies in one of some ranges, or in
// another that `skip` names.
template <typename Skip>
bool Covers(const Range& area, const std::vector<Range>& ranges, Skip skip) {
  for (float x = area.x0 + 8; x < area.x1; x += 16)
    for (float z = area.z0 + 8; z < area.z1; z += 16)
      if (!skip(x, z) &&
          std::none_of(ranges.begin(), ranges.end(), [&](const Range& r) { return r.Holds(x, z); }))
        return false;
  return true;
}

// The floor round the court draws what the court leaves uncovered, and nothing that lies wholly
// on the court, which is drawn over it.
TEST_P(ArenaFrameTest, TheFloorRoundTheCourtDrawsOnlyWhatTheCourtLeavesUncovered) {
  Start("LL");
  MODELPIECE *surround = Background('8'), *court = Background('6');
  ASSERT_NE(surround, nullptr);
  ASSERT_NE(court, nullptr);
  Range floor, under;
  for (const VECTOR3& corner : court->box) floor.Add(corner.x, corner.z);
  for (const VECTOR3& corner : surround->box) under.Add(corner.x, corner.z);
  const std::vector<Range> drawn = QuadRanges(surround);
  for (const Range& quad : drawn)
    EXPECT_FALSE(floor.Holds(quad))
        << "a square from " << quad.x0 << ", " << quad.z0 << " lies wholly on the court";
  EXPECT_TRUE(Covers(under, drawn, [&](float x, float z) { return floor.Holds(x, z); }))
      << "places off the court where no floor is drawn";
  EXPECT_TRUE(std::none_of(drawn.begin(), drawn.end(), [](const Range& r) {
    return r.Holds(0, 0);
  })) << "the floor under centre court";
  Stop();
}

// The court's wood is laid wherever the keys' paint, drawn over it, leaves it to be seen, and
// nowhere wholly under a key.
TEST_P(ArenaFrameTest, TheWoodIsLaidWhereTheKeysLeaveItUncovered) {
  Start("LL");
  MODELPIECE* court = Background('6');
  ASSERT_NE(court, nullptr);
  Range floor;
  for (const VECTOR3& corner : court->box) floor.Add(corner.x, corner.z);
  // The keys are the paint's rectangles that reach a baseline.
  std::vector<Range> keys;
  for (const Range& paint : QuadRanges(court, "okey"))
    if (std::max(std::abs(paint.z0), std::abs(paint.z1)) == floor.z1) keys.push_back(paint);
  ASSERT_EQ(keys.size(), 2u);
  const std::vector<Range> wood = QuadRanges(court, "ocrt");
  for (const Range& key : keys)
    for (const Range& section : wood)
      EXPECT_FALSE(key.Holds(section))
          << "wood from " << section.x0 << ", " << section.z0 << " lies wholly in a key";
  EXPECT_TRUE(Covers(floor, wood, [&](float x, float z) {
    return std::any_of(keys.begin(), keys.end(), [&](const Range& key) { return key.Holds(x, z); });
  })) << "places on the court where neither wood nor a key is drawn";
  Stop();
}

// Below the highest crowd detail the steps wear the painted crowd, from the arena's pictures that
// each driver loads from a file of its own.
TEST_P(ArenaFrameTest, TheStepsWearThePaintedCrowdBelowTheHighestCrowdDetail) {
  DETAILSVARS.texturedetail = 1;
  DETAILSVARS.crowddetail = 1;
  g_TextureLevel = 1;
  const platform::Frame frame = Look("LL", false, "arena_ll_painted_crowd");
  g_TextureLevel = 0;
  EXPECT_LT(WhiteInTheFarStands(frame), kFarStandsSamples / 10)
      << "the far stands are painted, not bare white steps";
}

// The people in the stands change with the crowd's mood, seated to clapping to on their feet,
// and the stands stay full of them: the crowd starts with the renderer, before the match is under
// way.
TEST_P(ArenaFrameTest, TheStandsStayFullOfPeopleAsTheCrowdsMoodChanges) {
  // The software driver's crowd is flat: three sheets of people, one for each mood.
  DETAILSVARS.texturedetail = 1;
  g_TextureLevel = 1;
  MATCHGLOBALS.crowdlevel = 30;
  Start("LL");
  platform::Frame before;
  for (const auto& [level, mood] :
       {std::pair{30, "seated"}, std::pair{80, "clapping"}, std::pair{120, "standing"}}) {
    MATCHGLOBALS.crowdlevel = static_cast<int16_t>(level);
    for (int tick = 0; tick < 4; ++tick) CRDANIM_Hooks.tick();  // as the match's ticks do
    const platform::Frame frame = Draw(kBehindBaseline, std::string("crowd_") + mood);
    EXPECT_LT(WhiteInTheFarStands(frame), kFarStandsSamples / 10)
        << mood << ": the stands are full of people";
    if (!before.pixels.empty()) {
      EXPECT_TRUE(Changed(before, frame) != std::vector<bool>(frame.pixels.size())) << mood;
    }
    before = frame;
  }
  Stop();
  g_TextureLevel = 0;
}

// The people who stand by the court show the whole of their cells, from the top of the picture to
// its bottom, and not the single row of texels at the top of a cell that the bottom edge of a cell
// stands for when it is taken for the next row's top.
TEST_P(ArenaFrameTest, ThePeopleByTheCourtShowTheirWholeCells) {
  DETAILSVARS.texturedetail = 1;
  g_TextureLevel = 1;
  Start("LL");
  int quads = 0;
  for (const MODELPIECE* piece = g_arena.stands; piece; piece = piece->next) {
    if (piece->Class() != '3' || std::strncmp(piece->name + 5, "floor", 5) != 0) continue;
    const MODELPART& part = piece->parts[0];
    for (int quad = 0; quad < part.QuadCount(); ++quad, ++quads) {
      float top = 1, bottom = 0;
      for (int corner = 0; corner < 4; ++corner) {
        const float v = piece->vertices[part.quads[4 * quad + corner]].v;
        top = std::min(top, v);
        bottom = std::max(bottom, v);
      }
      EXPECT_FLOAT_EQ(bottom - top, 0.25f - 2 * 3.0f / 512) << piece->name << " quad " << quad;
    }
  }
  EXPECT_GT(quads, 0) << "people stand by the court";
  Stop();
  g_TextureLevel = 0;
}

// A person in the crowd is a card standing up. The people by the court, seen from straight above,
// would show as streaks of their pictures, and are left out; seen from behind a baseline they
// stand by the court as the people in the stands fill them.
TEST_P(ArenaFrameTest, ThePeoplesCardsSeenEdgeOnFromAboveLeaveNoStreaks) {
  DETAILSVARS.texturedetail = 1;
  g_TextureLevel = 1;
  Start("LL");
  const auto shown = [&](bool floor, const CAMPOSE& pose, const std::string& name) {
    std::vector<MODELPIECE*> people;
    for (MODELPIECE* piece = g_arena.stands; piece; piece = piece->next)
      if (piece->Class() == '3' && (std::strncmp(piece->name + 5, "floor", 5) == 0) == floor)
        people.push_back(piece);
    EXPECT_FALSE(people.empty());
    const platform::Frame with = Draw(pose, name);
    for (MODELPIECE* piece : people) piece->name[model::kClassChar] = model::kNeverDrawn;
    const platform::Frame without = Draw(pose, name + "_without");
    for (MODELPIECE* piece : people) piece->name[model::kClassChar] = '3';
    const std::vector<bool> changed = Changed(with, without);
    return std::count(changed.begin(), changed.end(), true);
  };
  EXPECT_LT(shown(true, kAbove, "floor_people_above"), 20);
  EXPECT_GT(shown(true, kBehindBaseline, "floor_people_behind"), 250);
  EXPECT_GT(shown(false, kBehindBaseline, "people_behind"), 20000);
  Stop();
  g_TextureLevel = 0;
}

// The hall is closed round its stands: a camera by a sideline that looks past a basket into a
// corner, at either end, sees people, the walls and the floor there, and nowhere the nothing
// behind them.
TEST_P(ArenaFrameTest, TheCornersBehindTheBasketsHoldTheHall) {
  Start("LL");
  constexpr int32_t kAlong = 800 << 13, kAcross = 2000 << 13, kHigh = 600 << 13;
  constexpr int32_t kPitch = -1500 << 16;
  const CAMPOSE poses[] = {
      {kAlong, -kAcross, kHigh, 22000 << 16, kPitch, 65536},
      {kAlong, -kAcross, kHigh, 10000 << 16, kPitch, 65536},
      {kAlong, kAcross, kHigh, 22000 << 16, kPitch, 65536},
      {kAlong, kAcross, kHigh, 10000 << 16, kPitch, 65536},
      {-kAlong, -kAcross, kHigh, -22000 << 16, kPitch, 65536},
      {-kAlong, kAcross, kHigh, -10000 << 16, kPitch, 65536},
  };
  for (size_t i = 0; i < std::size(poses); ++i) {
    const platform::Frame frame = Draw(poses[i], "corner" + std::to_string(i));
    const auto empty = std::count_if(frame.pixels.begin(), frame.pixels.end(),
                                     [](uint32_t pixel) { return (pixel & 0xFFFF) == 0; });
    EXPECT_LT(empty, 50) << "view " << i;
  }
  Stop();
}

// Above the stands the hall goes on to its roof: a replay's camera low on the court that looks up
// past either basket, or into a corner, sees the upper rows, the wall and the roof, and none of the
// flat dark of a bare wall, nor the nothing behind it.
TEST_P(ArenaFrameTest, TheEndsRiseThroughTheUpperRowsAndTheWallToTheRoof) {
  Start("LL");
  constexpr int32_t kLow = 300 << 13, kAcross = 1200 << 13;
  const CAMPOSE poses[] = {
      {0, 0, kLow, 16384 << 16, 5000 << 16, 65536},
      {0, 0, kLow, -16384 << 16, 5000 << 16, 65536},
      {0, kAcross, kLow, 10000 << 16, 6000 << 16, 65536},
      {0, -kAcross, kLow, -22000 << 16, 6000 << 16, 65536},
      {0, 0, kLow, 0, 9000 << 16, 65536},
  };
  for (size_t i = 0; i < std::size(poses); ++i) {
    const platform::Frame frame = Draw(poses[i], "hall_up" + std::to_string(i));
    const auto empty = std::count_if(frame.pixels.begin(), frame.pixels.end(),
                                     [](uint32_t pixel) { return (pixel & 0xFFFF) == 0; });
    EXPECT_LT(empty, 50) << "view " << i;
    EXPECT_LT(FlatDarkShare(frame), 0.01) << "view " << i;
  }
  Stop();
}

// Every board reads the right way round where it is seen: the boards behind the baselines as those
// along the sideline do from the court, and the sideline's from the cameras behind it too. Each
// board's art is painted red on its left half and blue on its right, so that a board that
// reads right turns from red to blue going right across the screen, and a mirrored one the other
// way. At the lowest texture detail a board shows the art's whole width.
TEST_P(ArenaFrameTest, EveryBoardReadsTheRightWayRoundFromWhereItIsSeen) {
  Start("LL");
  ASSERT_NE(g_arena.boards, nullptr);
  DTEX_Texture* halves = DTEX_create(256, 256, TEXTURE_ARGB_1555, PALETTE_NONE, 0, "halves");
  ASSERT_NE(halves, nullptr);
  std::vector<uint16_t> texels(256 * 256);
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = i % 256 < 128 ? 0xFC00 : 0x801F;
  DTEX_update(halves, texels.data(), nullptr);
  DTEX_Texture* const art = std::exchange(g_arena.boards->parts[0].texture, halves);
  // Drawn in the models' order, the boards take their part's texture as it now is.
  StateSort_Choose(false);
  struct View {
    const char* name;
    CAMPOSE pose;
  };
  static constexpr View kViews[] = {
      {"boards_cameras_side", {0, -2900 << 13, 600 << 13, 0, -1500 << 16, 65536}},
      {"boards_from_the_court", {0, 1000 << 13, 150 << 13, 32768 << 16, 0, 65536}},
      {"boards_behind_the_baseline", {1500 << 13, 0, 200 << 13, -16384 << 16, 0, 65536}},
  };
  for (const View& view : kViews) {
    const platform::Frame frame = Draw(view.pose, view.name);
    const auto kind = [](uint16_t p) {
      const int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
      if (r > 28 && g < 8 && b < 4) return 1;  // red
      if (b > 28 && g < 8 && r < 4) return 2;  // blue
      return 0;
    };
    int right = 0, mirrored = 0;
    for (int y = 0; y < frame.height; ++y) {
      int last = 0, since = 0;
      for (int x = 0; x < frame.width; ++x) {
        const int k = kind(frame.pixels[size_t(y * frame.width + x)]);
        ++since;
        if (k == 0) continue;
        if (last != 0 && last != k && since == 1) (k == 2 ? right : mirrored) += 1;
        last = k;
        since = 0;
      }
    }
    EXPECT_GT(right, 20) << view.name;
    EXPECT_LT(mirrored, right / 10) << view.name << ": " << mirrored << " rows read mirrored";
  }
  g_arena.boards->parts[0].texture = art;
  DTEX_destroy(halves);
  Stop();
}

TEST_P(ArenaFrameTest, TheCourtSeenFromAbove) {
  const platform::Frame frame = Look("LL", true, "arena_ll_above");
  const Rgb centre = At(frame, 320, 240);
  EXPECT_GT(centre.red, centre.blue) << "the logo's inner circle in the home side's gold";
}

// How many of a panel's pixels in a box are lit by the board's amber figures.
int LitPixels(int panel, int x0, int y0, int x1, int y1) {
  int lit = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint16_t pixel = SCOREBOARD_PanelPixel(panel, x, y);
      if ((pixel >> 10 & 31) > 20 && (pixel >> 5 & 31) > 6) ++lit;
    }
  return lit;
}

TEST_P(ArenaFrameTest, TheScoreboardPaintsTheScoresAtTheirPlacesAndOnlyWhatChanged) {
  DETAILSVARS.jumbotron = 1;
  GAMESETUP.shotclock = 1;
  Start("LL");
  ASSERT_NE(SCOREBOARD_Body(), nullptr);
  GAMESETUP.playhalted = 1;  // seen whatever the camera
  MATCHGLOBALS.gameclock = 5 * 3600;
  MATCHGLOBALS.shotclock = 20 * 60;
  TEAMRECS[0] = {};
  TEAMRECS[1] = {};
  TEAMRECS[0].score = 102;
  TEAMRECS[1].score = 7;
  SCOREBOARD_Update();
  EXPECT_EQ(SCOREBOARD_Paints().main, 1);
  EXPECT_EQ(SCOREBOARD_Paints().home, 1);
  EXPECT_EQ(SCOREBOARD_Paints().away, 1);
  SavePanel(kPanelMain, "panel");
  // The away side is on the left, its one figure against the right edge of its box.
  EXPECT_GT(LitPixels(kPanelMain, 46, 114, 66, 140), 10);
  EXPECT_EQ(LitPixels(kPanelMain, 19, 114, 40, 140), 0);
  EXPECT_GT(LitPixels(kPanelMain, 191, 114, 212, 140), 10) << "three figures of the home score";
  EXPECT_GT(LitPixels(kPanelMain, 103, 145, 154, 179), 10) << "the shot clock";

  MATCHGLOBALS.gameclock -= 20;  // a third of a second: the clock still shows 5:00
  SCOREBOARD_Update();
  EXPECT_EQ(SCOREBOARD_Paints().main, 1);
  EXPECT_EQ(SCOREBOARD_Paints().away, 1);

  // Ten seconds left on the game clock, twenty on the shot clock: the shot clock goes blank.
  MATCHGLOBALS.gameclock = 10 * 60;
  SCOREBOARD_Update();
  EXPECT_EQ(SCOREBOARD_Paints().main, 2);
  EXPECT_EQ(LitPixels(kPanelMain, 103, 145, 154, 179), 0);
  EXPECT_EQ(SCOREBOARD_Paints().home, 1) << "no player's figures changed";
  Stop();
}

int LitShotClock() {
  int lit = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const uint16_t pixel = BASKET_ShotClockPixel(x, y);
      if ((pixel >> 10 & 31) > 26 && (pixel & 31) < 12) ++lit;
    }
  return lit;
}

std::vector<bool> ArenaFrameTest::WhatTheReflectionAdds(uint8_t DETAILPRESET::*detail, int on,
                                                        const CAMPOSE& pose,
                                                        const std::string& name) {
  Start("LL");
  DETAILSVARS.*detail = 0;
  const platform::Frame plain = Draw(pose, name + "_unreflected");
  DETAILSVARS.*detail = static_cast<uint8_t>(on);
  const platform::Frame reflected = Draw(pose, name + "_reflected");
  Stop();
  return Changed(plain, reflected);
}

// With the far reflections the advertising boards stand in the floor too.
TEST_P(ArenaFrameTest, TheBoardsAreMirroredInTheFloorWithTheFarReflections) {
  DETAILSVARS.crowddetail = 1;
  DETAILSVARS.reflections = 1;
  DETAILSVARS.additiveblending = 1;
  const std::vector<bool> changed =
      WhatTheReflectionAdds(&DETAILPRESET::refother, 1, kBehindBaseline, "boards");
  EXPECT_GT(std::count(changed.begin(), changed.end(), true), 200);
}

// The glass glints where the card can blend: the glare over the board. The software driver
// draws the glass itself opaque, over its glint.
TEST_P(ArenaFrameTest, TheGlassGlintsWithItsDetailOn) {
  if (std::string(GetParam()) == "rastsz") GTEST_SKIP() << "the glass hides its glint";
  DETAILSVARS.crowddetail = 0;
  DETAILSVARS.blending = 1;
  DETAILSVARS.additiveblending = 1;
  const std::vector<bool> changed =
      WhatTheReflectionAdds(&DETAILPRESET::glassreflect, 1, kBeforeTheBoard, "glint");
  EXPECT_GT(std::count(changed.begin(), changed.end(), true), 100);
}

// The display set-up finds that the card blends, one way or the other, and leaves the blending
// switch on, so that the glass's glint is laid out for the camera: without the switch it keeps
// whatever it had. The software driver blends in its own way, and draws its glass over the glint.
TEST_P(ArenaFrameTest, AsTheCardProbeLeavesTheSwitchesTheGlassGlintsForTheCamera) {
  DETAILSVARS.crowddetail = 0;
  DETAILSVARS.glassreflect = 1;
  APP_NoteWhatTheCardCanDo();
  EXPECT_EQ(DETAILSVARS.blending, 1);
  if (g_bSoftDriver) return;
  Start("LL");
  const platform::Frame found = Draw(kUpTheCourt, "blending_found");
  DETAILSVARS.blending = 0;
  const platform::Frame cleared = Draw(kUpTheCourt, "blending_cleared");
  Stop();
  const std::vector<bool> lost = Changed(found, cleared);
  EXPECT_GT(std::count(lost.begin(), lost.end(), true), 100);
}

// With the fullest reflections, the one card that keeps a keyed copy of the net's cord draws the
// cord with it and gives the cord its own texture back; with less, the net is as on any card.
TEST_P(ArenaFrameTest, TheRivaCardDrawsTheNetsCordKeyedWithTheFullestReflections) {
  DETAILSVARS.crowddetail = 0;
  const STARTSWITCHES kept = g_switches;
  struct Case {
    CARDKIND card;
    int refboard;
  };
  std::vector<platform::Frame> frames;
  for (const Case& one : {Case{kCardUnknown, 2}, Case{kCardRiva128, 2}, Case{kCardRiva128, 1}}) {
    g_switches.cardkind = one.card;
    DETAILSVARS.refboard = static_cast<uint8_t>(one.refboard);
    Start("LL");
    EXPECT_EQ(g_indicatorTextures.amsr != nullptr, one.card == kCardRiva128);
    const std::string name =
        "net_card" + std::to_string(one.card) + "_ref" + std::to_string(one.refboard);
    frames.push_back(Draw(kBeforeTheBoard, name));
    int cords = 0;
    for (const MODELPIECE& piece : RENDINIT_Model(kSlotHoop)->pieces)
      for (const MODELPART& part : piece.parts)
        if (!std::strncmp(part.tag, "amsh", 4)) {
          ++cords;
          EXPECT_NE(part.texture, nullptr) << name;
          EXPECT_NE(part.texture, g_indicatorTextures.amsr) << name << ": the cord's own back";
        }
    EXPECT_GT(cords, 0);
    Stop();
  }
  g_switches = kept;
  const std::vector<bool> keyed = Changed(frames[0], frames[1]);
  EXPECT_GT(std::count(keyed.begin(), keyed.end(), true), 50) << "the keyed cord";
  EXPECT_EQ(frames[2].pixels, frames[0].pixels) << "below the fullest reflections";
}

// A rack of the shoot-out stands on its cart, the five balls on the cart's rail.
TEST_P(ArenaFrameTest, AShootoutRackShowsItsCartWithItsBallsOnIt) {
  GAMESETUP.threepoint = 1;
  DETAILSVARS.crowddetail = 0;
  Start("LL");
  for (SHOOTOUTRACK& rack : SHOOTOUTRACKS) {
    rack = {};
    rack.pos[0] = CourtPosition(200);  // far off the court
  }
  constexpr CAMPOSE kLowAtCentre = {-600 << 13, 0, 200 << 13, 16384 << 16, -2000 << 16, 65536};
  const platform::Frame empty = Draw(kLowAtCentre, "rack_none");
  SHOOTOUTRACKS[0].pos[0] = 0;
  SHOOTOUTRACKS[0].angle = 0;  // along the court, towards +z
  const platform::Frame rack = Draw(kLowAtCentre, "rack");
  Stop();
  GAMESETUP.threepoint = 0;
  const std::vector<bool> changed = Changed(empty, rack);
  EXPECT_GT(std::count(changed.begin(), changed.end(), true), 500);
}

// The stand's padding is made pure blue and the frame light grey; the arena's palette paints the
// padding in its own colour, and only an arena whose code begins "ll" paints the frame too.
TEST_P(ArenaFrameTest, TheArenaPaintsTheBasketsPaddingAndOnlyTheLlArenaItsFrame) {
  const auto colours = [&](const char* arena) {
    Start(arena);
    const uint32_t padding = g_basketSlots[kBasketBase]->VertexSet(0)[0].colour & 0xFFFFFF;
    const uint32_t frame = g_basketSlots[kBasketFrame]->VertexSet(0)[0].colour & 0xFFFFFF;
    Stop();
    return std::pair{padding, frame};
  };
  const auto [ll_padding, ll_frame] = colours("LL");
  const auto [lc_padding, lc_frame] = colours("LC");
  EXPECT_NE(ll_padding, 0x0000FFu);
  EXPECT_NE(lc_padding, 0x0000FFu);
  EXPECT_NE(ll_padding, lc_padding) << "each arena its own";
  EXPECT_NE(ll_frame, 0xE8E8E8u);
  EXPECT_EQ(lc_frame, 0xE8E8E8u);
}

// The board shows each side's crest beside its score and over its players; a side without a
// file of its own shows none.
TEST_P(ArenaFrameTest, TheScoreboardShowsTheHomeSidesCrestAndNoneForTheGenericSide) {
  DETAILSVARS.jumbotron = 1;
  const auto painted = [&](const char* home) {
    Start("LL", home);
    GAMESETUP.playhalted = 1;  // painted whatever the camera
    SCOREBOARD_Update();
    std::vector<uint16_t> pixels;
    for (int panel : {kPanelMain, kPanelHome})
      for (int y = 14; y < 78; ++y)
        for (int x = 14; x < 256; ++x) pixels.push_back(SCOREBOARD_PanelPixel(panel, x, y));
    SavePanel(kPanelMain, std::string("panel_main_") + home);
    SavePanel(kPanelHome, std::string("panel_home_") + home);
    Stop();
    return pixels;
  };
  const std::vector<uint16_t> crest = painted("ll"), none = painted("xx");
  const auto differing = [&](int panel, int x0, int x1) {
    int count = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = x0; x < x1; ++x) {
        const size_t at = size_t(panel) * 64 * 242 + size_t(y) * 242 + size_t(x - 14);
        count += crest[at] != none[at];
      }
    return count;
  };
  EXPECT_GT(differing(0, 185, 249), 1000) << "the home crest right of the board's clock";
  EXPECT_EQ(differing(0, 14, 78), 0) << "the generic away side has none";
  EXPECT_GT(differing(1, 14, 78), 1000) << "the home crest over its players";
}

TEST_P(ArenaFrameTest, TheShotClocksShowTheirSecondsAndGoBlankUnderTheGameClock) {
  GAMESETUP.shotclock = 1;
  Start("LL");
  MATCHGLOBALS.gameclock = 5 * 3600;
  MATCHGLOBALS.shotclock = 20 * 60 - 30;
  BASKET_UpdateShotClock();
  EXPECT_EQ(BASKET_ShotClockValue(), 20);
  EXPECT_GT(LitShotClock(), 20);
  MATCHGLOBALS.gameclock = 10 * 60;
  BASKET_UpdateShotClock();
  EXPECT_EQ(BASKET_ShotClockValue(), kShotClockBlank);
  EXPECT_EQ(LitShotClock(), 0);
  GAMESETUP.shotclock = 0;
  GAMESETUP.threepoint = 1;  // the shoot-out's clocks count its time
  MATCHGLOBALS.gameclock = 45 * 60;
  BASKET_UpdateShotClock();
  EXPECT_EQ(BASKET_ShotClockValue(), 45);
  EXPECT_GT(LitShotClock(), 20);
  GAMESETUP.threepoint = 0;
  Stop();
}

TEST_P(ArenaFrameTest, ACameraUpTheCourtSeesTheScoreboardOverItsMiddle) {
  DETAILSVARS.jumbotron = 1;
  Start("LL");
  TEAMRECS[0].score = 54;
  TEAMRECS[1].score = 49;
  MATCHGLOBALS.gameclock = 3 * 3600 + 25 * 60;
  const platform::Frame frame = Draw(kUpTheCourt, "scoreboard_ll");
  Stop();
  int amber = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 160; x < 480; ++x) {
      const Rgb pixel = At(frame, x, y);
      if (pixel.red > 20 && pixel.green > 20 && pixel.blue < 10) ++amber;
    }
  EXPECT_GT(amber, 30) << "the board's figures, high over centre court";
}

// Seen from behind either baseline, the far basket's clock must read the same: the ends are one
// model turned half round, and a mirror in either would turn its digits back to front.
TEST_P(ArenaFrameTest, BothEndsShotClocksReadTheRightWayRound) {
  GAMESETUP.shotclock = 1;
  DETAILSVARS.crowddetail = 0;
  Start("LL");
  MATCHGLOBALS.gameclock = 5 * 3600;
  // Near each board, facing it.
  constexpr CAMPOSE kFacing = {2300 << 13, 0, 875 << 13, 16384 << 16, 0, 65536};
  constexpr CAMPOSE kFacingOther = {-2300 << 13, 0, 875 << 13, -16384 << 16, 0, 65536};
  std::vector<bool> digits[2];
  int index = 0;
  for (const CAMPOSE& pose : {kFacing, kFacingOther}) {
    MATCHGLOBALS.shotclock = 6 * 3600;  // over the game clock: blank
    const platform::Frame blank = Draw(pose, "clock_blank_" + std::to_string(index));
    MATCHGLOBALS.shotclock = 17 * 60;
    const platform::Frame shown = Draw(pose, "clock_17_" + std::to_string(index));
    digits[index++] = Changed(blank, shown);
  }
  Stop();
  int lit = 0, apart = 0;
  for (size_t i = 0; i < digits[0].size(); ++i) {
    lit += digits[0][i];
    apart += digits[0][i] != digits[1][i];
  }
  EXPECT_GT(lit, 12) << "the far clock's 17 is seen";
  EXPECT_LT(apart * 5, lit) << "both ends show the same 17, neither of them mirrored";
}

// A historic team plays at home in the old hall, dressed in its decade: stands, board and baskets
// of its own, and the shot clocks on posts by the court's corners.
TEST_P(ArenaFrameTest, TheOldHallHangsItsOwnBoardAndStandsItsShotClocksOnTheFloor) {
  DETAILSVARS.jumbotron = 1;
  GAMESETUP.shotclock = 1;
  std::strcpy(MATCHSETUP.home_team.location.model, "HSTAD");
  Start("70");
  EXPECT_TRUE(GAMESETUP.historicarena);
  EXPECT_NE(g_arena.background, nullptr) << "the hall's court";
  EXPECT_NE(g_arena.stands, nullptr) << "its stands, in the decade's pictures";
  EXPECT_NE(g_basketSlots[kBasketRing], nullptr) << "its basket";
  for (const MODELPIECE* stand : g_shotClockStands) EXPECT_NE(stand, nullptr);
  ASSERT_NE(SCOREBOARD_Body(), nullptr);
  EXPECT_STREQ(SCOREBOARD_Body()->name, "aannscoreboard");

  GAMESETUP.playhalted = 1;  // the board is seen whatever the camera
  MATCHGLOBALS.gameclock = 5 * 3600;
  TEAMRECS[0] = {};
  TEAMRECS[1] = {};
  TEAMRECS[0].score = 88;
  TEAMRECS[1].score = 7;
  SCOREBOARD_Update();
  SavePanel(kPanelMain, "old_hall_panel");
  EXPECT_EQ(SCOREBOARD_Paints().main, 1);
  EXPECT_GT(LitPixels(kPanelMain, 180, 62, 206, 85), 10) << "the home score, right-aligned";
  EXPECT_EQ(LitPixels(kPanelMain, 158, 62, 170, 85), 0);
  EXPECT_GT(LitPixels(kPanelMain, 78, 62, 95, 85), 10) << "the away score";

  // From half court the two clocks of the far end, on either side of its basket.
  constexpr CAMPOSE kUpToTheClocks = {-1000 << 13, 0, 520 << 13, 16384 << 16, 0, 65536};
  MATCHGLOBALS.shotclock = 6 * 3600;  // over the game clock: blank
  const platform::Frame blank = Draw(kUpToTheClocks, "old_hall_clocks_blank");
  MATCHGLOBALS.shotclock = 17 * 60;
  const platform::Frame shown = Draw(kUpToTheClocks, "old_hall_clocks_17");
  Draw(kBehindBaseline, "old_hall");
  Draw(kAbove, "old_hall_above");
  Stop();
  const std::vector<bool> digits = Changed(blank, shown);
  int left = 0, right = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (digits[y * 640 + x]) ++(x < 320 ? left : right);
  EXPECT_GT(left, 12) << "one clock shows the 17";
  EXPECT_GT(right, 12) << "and so does the other";
}

// With the boards' full reflections the baskets stand in the floor too.
TEST_P(ArenaFrameTest, TheBasketsAreMirroredInTheFloorWithTheBoardsReflections) {
  DETAILSVARS.crowddetail = 0;
  DETAILSVARS.reflections = 1;
  DETAILSVARS.additiveblending = 1;  // the floor's images are added to it
  DETAILSVARS.refboard = 2;
  const std::vector<bool> changed =
      WhatTheReflectionAdds(&DETAILPRESET::refboard, 2, kUpTheCourt, "basket");
  // The far basket stands in the upper third of the picture; its image lies on the floor below.
  int below = 0;
  for (int y = 480 / 3; y < 480; ++y)
    for (int x = 0; x < 640; ++x) below += changed[size_t(y) * 640 + x];
  EXPECT_GT(below, 50) << "the far basket's image in the floor";
}

// With a card the floor's image of a reflected piece takes its first set's colours at a share of
// (H - y) / (k H) below the fade height H, k 2 for the boards, 8 for a basket stand, else 4.
// Checks every vertex of the piece; the number of vertices below H with some colour to show.
int ExpectFadedTo(MODELPIECE& piece, float height, const std::string& what) {
  if ((piece.name[3] | 0x20) != 'a' || piece.vertexsets < 2) return 0;
  const float k = !std::strncmp(piece.name + 4, "1drn", 4)   ? 2
                  : !std::strncmp(piece.name + 4, "hoop", 4) ? 8
                                                             : 4;
  const BRAXELVERTEX* first = piece.VertexSet(0);
  const BRAXELVERTEX* copy = piece.VertexSet(1);
  int shown = 0;
  for (int i = 0; i < piece.VertexTotal(); ++i) {
    const float y = first[i].y;
    const float share = y < height ? (height - y) / (k * height) : 0;
    uint32_t faded = copy[i].colour & 0xFF000000u;
    for (int shift : {0, 8, 16}) {
      const long channel = std::lround(static_cast<float>(first[i].colour >> shift & 0xFF) * share);
      faded |= static_cast<uint32_t>(std::clamp(channel, 0L, 255L)) << shift;
    }
    EXPECT_EQ(copy[i].colour, faded) << what << " " << piece.name << " vertex " << i;
    shown += y < height && (first[i].colour & 0xFFFFFF) != 0;
  }
  return shown;
}

// The options over a match change the reflection details: applying them fades the floor's images
// again, the stands by the far reflections' height, the baskets by the boards', the net below that.
TEST_P(ArenaFrameTest, TheDisplayOptionsFadeTheFloorsImagesAgainToTheHeightsOfTheDetails) {
  DETAILSVARS.refother = 2;
  DETAILSVARS.refboard = 0;
  Start("LL");
  std::vector<uint32_t> before;
  for (const MODELPIECE& piece : RENDINIT_Model(kSlotCourt)->pieces)
    for (const BRAXELVERTEX& vertex : piece.vertices) before.push_back(vertex.colour);
  DETAILSVARS.refother = 0;
  DETAILSVARS.refboard = 2;
  RENDER_ApplyDisplayOptions();
  if (g_bSoftDriver) {
    std::vector<uint32_t> after;
    for (const MODELPIECE& piece : RENDINIT_Model(kSlotCourt)->pieces)
      for (const BRAXELVERTEX& vertex : piece.vertices) after.push_back(vertex.colour);
    EXPECT_EQ(after, before) << "the software driver's images stay as the set-up made them";
    return Stop();
  }
  int stands = 0, baskets = 0;
  for (MODELPIECE& piece : RENDINIT_Model(kSlotCourt)->pieces)
    stands += ExpectFadedTo(piece, 200, "stands");
  for (int slot = 0; slot < kBasketSlotsAnEnd; ++slot)
    if (g_basketSlots[slot]) baskets += ExpectFadedTo(*g_basketSlots[slot], 900, "basket");
  for (MODELPIECE& piece : RENDINIT_Model(kSlotHoop)->pieces)
    ExpectFadedTo(piece, (900 - 640) * 2, "net");
  EXPECT_GT(stands, 0);
  EXPECT_GT(baskets, 0);
  DETAILSVARS.refboard = 1;
  RENDER_ApplyDisplayOptions();
  for (MODELPIECE& piece : RENDINIT_Model(kSlotHoop)->pieces)
    EXPECT_EQ(ExpectFadedTo(piece, (200 - 640) * 2, "net"), 0) << "no net below the floor";
  Stop();
}

// The clip banks stand above the renderer, whose start for a match loads the match's through the
// loader that the program gives it.
TEST_P(ArenaFrameTest, TheRenderersStartLoadsTheClipBanksOfAMatch) {
  static std::vector<int> uses;
  uses.clear();
  PLRMODEL_SetAnimBankLoader([](int frontend) {
    uses.push_back(frontend);
    return true;
  });
  Start("LL");
  EXPECT_EQ(uses, std::vector<int>{0});
  PLRMODEL_SetAnimBankLoader(nullptr);
  EXPECT_FALSE(PLRMODEL_LoadAnimBanks()) << "no loader, no banks";
  Stop();
}

// Even at the lowest crowd detail the court and its baskets stand on the asphalt.
TEST_P(ArenaFrameTest, TheOutdoorCourtShowsItsFloorAndBasketsFromBehindTheBaselineAndFromAbove) {
  for (const auto& [court, crowd] : {std::pair{"rd", 2}, std::pair{"nt", 0}}) {
    DETAILSVARS.crowddetail = static_cast<uint8_t>(crowd);
    StartPlayground(court);
    EXPECT_NE(g_arena.playground, nullptr) << court;
    // The first and last of the sides' files: the two players' street kits.
    EXPECT_NE(RENDINIT_SideBlock(0), nullptr) << court << ": the home player's kit";
    EXPECT_NE(RENDINIT_SideBlock(kSideFiles - 1), nullptr) << court << ": the away player's";
    const platform::Frame behind = Draw(kBehindBaseline, std::string("outdoor_") + court);
    const platform::Frame above = Draw(kAbove, std::string("outdoor_above_") + court);
    Stop();
    for (const platform::Frame* frame : {&behind, &above}) {
      int dark = 0, all = 0;
      for (int y = 240; y < 480; y += 4)
        for (int x = 0; x < 640; x += 4, ++all) {
          const Rgb pixel = At(*frame, x, y);
          dark += pixel.red < 3 && pixel.green < 6 && pixel.blue < 3;
        }
      EXPECT_LT(dark, all / 10) << court << ": the court fills the lower half";
    }
    int board = 0;
    for (int y = 70; y < 100; ++y)
      for (int x = 290; x < 350; ++x) {
        const Rgb pixel = At(behind, x, y);
        board += pixel.red > 18 && pixel.green > 36 && pixel.blue > 18;
      }
    EXPECT_GT(board, 100) << court << ": the far basket's board over its pole";
  }
}

// The boards stand before the stands: seen low from centre court, the far sideline's boards hide
// the first rows of people behind them, who change as the crowd rises.
std::vector<bool> ArenaFrameTest::WhatTheSquareAdds(const CAMPOSE& pose, const std::string& name) {
  MODELPIECE* board = g_basketSlots[kOutdoorSlotsAnEnd + kOutdoorBoard];
  if (!board || board->parts.size() < 2) return {};
  const platform::Frame painted = Draw(pose, name);
  MODELPART& lines = board->parts[1];
  const MODELPART kept = lines;
  lines.triangles.clear();
  lines.quads.clear();
  const platform::Frame bare = Draw(pose, name + "_bare");
  lines = kept;
  return Changed(painted, bare);
}

// Seen from behind, a playground's board hides the square painted on its front. A camera low
// behind an end, close to the middle line, has that basket in its way and sees through it, the
// more the nearer it comes to the line.
TEST_P(ArenaFrameTest, APlaygroundsBoardHidesItsFrontFromBehindAndFadesBeforeALowCamera) {
  DETAILSVARS.BB_stands = 1;
  StartPlayground("rd");
  // High behind the end at -z, and on the court before it, both looking along +z.
  constexpr CAMPOSE kHighBehind = {-4200 << 13, 0, 2100 << 13, 16384 << 16, -7600 << 16, 65536};
  constexpr CAMPOSE kBefore = {-1600 << 13, 0, 700 << 13, -16384 << 16, 0, 65536};
  const std::vector<bool> behind = WhatTheSquareAdds(kHighBehind, "playground_behind");
  const std::vector<bool> before = WhatTheSquareAdds(kBefore, "playground_before");
  ASSERT_FALSE(behind.empty()) << "the board at -z with its square";
  EXPECT_EQ(std::count(behind.begin(), behind.end(), true), 0) << "from behind";
  EXPECT_GT(std::count(before.begin(), before.end(), true), 200) << "from the court";

  MODELPIECE* board = g_basketSlots[kOutdoorSlotsAnEnd + kOutdoorBoard];
  const auto alpha = [&] { return board->VertexSet(0)[0].colour >> 24; };
  Draw(kBehindBaseline, "playground_low_behind");  // low behind -z, on the middle line
  EXPECT_EQ(alpha(), 128u) << "seen through";
  constexpr CAMPOSE kLowAside = {-4600 << 13, -500 << 13,  1400 << 13,
                                 16384 << 16, -3000 << 16, 65536};
  Draw(kLowAside, "playground_low_aside");
  EXPECT_EQ(alpha(), 128u + 500 * 127 / 640) << "less, further from the line";
  Draw(kHighBehind, "playground_behind");
  EXPECT_EQ(alpha(), 255u) << "out of the way";
  Stop();
}

// The playgrounds' baskets throw shadows on the court when the shadows detail asks for them: from
// the sun by day, from the two lamps at night.
TEST_P(ArenaFrameTest, ThePlaygroundsBasketsThrowShadowsFromTheSunAndFromTheLamps) {
  DETAILSVARS.BB_stands = 1;
  for (const char* court : {"rd", "nt"}) {
    StartPlayground(court);
    EXPECT_EQ(g_arena.sunon, std::string(court) == "rd") << court;
    EXPECT_EQ(g_arena.lampon[0] && g_arena.lampon[1], std::string(court) == "nt") << court;
    DETAILSVARS.shadows = 0;
    const platform::Frame plain = Draw(kAbove, std::string("playground_unshadowed_") + court);
    DETAILSVARS.shadows = 2;
    const platform::Frame shadowed = Draw(kAbove, std::string("playground_shadows_") + court);
    Stop();
    int darker = 0;
    for (size_t i = 0; i < plain.pixels.size(); ++i) {
      const Rgb a = At(plain, static_cast<int>(i % 640), static_cast<int>(i / 640));
      const Rgb b = At(shadowed, static_cast<int>(i % 640), static_cast<int>(i / 640));
      darker += b.green + 1 < a.green;
    }
    EXPECT_GT(darker, 300) << court << ": the baskets' shadows darken the court";
  }
}

// With the software driver a basket's bars and a playground's chain net lay pictures of shade on
// the court, which leave the court showing round a bar's middle and through the chain's links;
// the card draws the shadows in their colour alone.
TEST_P(ArenaFrameTest, TheSoftwareDriverShadesThePlaygroundsBarsAndChainThroughTheirPictures) {
  DETAILSVARS.BB_stands = 1;
  StartPlayground("rd");
  const INDICATORTEXTURES kept = g_indicatorTextures;
  EXPECT_EQ(kept.achs != nullptr, g_bSoftDriver);
  EXPECT_EQ(kept.tbrs != nullptr, g_bSoftDriver);
  DETAILSVARS.shadows = 0;
  const platform::Frame plain = Draw(kOverTheBasket, "shade_none");
  DETAILSVARS.shadows = 2;
  const platform::Frame shaded = Draw(kOverTheBasket, "shade_pictured");
  g_indicatorTextures.achs = g_indicatorTextures.tbrs = nullptr;
  const platform::Frame solid = Draw(kOverTheBasket, "shade_solid");
  g_indicatorTextures = kept;
  Stop();
  const auto darkened = [&plain](const platform::Frame& frame) {
    int count = 0;
    for (size_t i = 0; i < frame.pixels.size(); ++i)
      count += At(frame, static_cast<int>(i % 640), static_cast<int>(i / 640)).green + 1 <
               At(plain, static_cast<int>(i % 640), static_cast<int>(i / 640)).green;
    return count;
  };
  const int pictured = darkened(shaded), whole = darkened(solid);
  EXPECT_GT(pictured, 100) << "the shadows are there";
  if (g_bSoftDriver)
    EXPECT_LT(pictured, whole * 9 / 10) << "the court shows through the pictured shade";
  else
    EXPECT_EQ(shaded.pixels, solid.pixels);
}

TEST_P(ArenaFrameTest, TheBoardsHideThePeopleBehindThem) {
  DETAILSVARS.texturedetail = 1;
  g_TextureLevel = 1;
  MATCHGLOBALS.crowdlevel = 30;
  Start("LL");
  constexpr CAMPOSE kLowAtCentre = {0, 0, 100 << 13, 32768 << 16, 0, 65536};
  const platform::Frame seated = Draw(kLowAtCentre, "boards_seated");
  MATCHGLOBALS.crowdlevel = 120;
  for (int tick = 0; tick < 4; ++tick) CRDANIM_Hooks.tick();
  const platform::Frame standing = Draw(kLowAtCentre, "boards_standing");
  Stop();
  g_TextureLevel = 0;
  const std::vector<bool> changed = Changed(seated, standing);
  const auto count = [&](int y0, int y1) {
    return std::count(changed.begin() + y0 * 640, changed.begin() + y1 * 640, true);
  };
  EXPECT_GT(count(0, 230), 1000) << "the people rose";
  // But for the narrow gaps between the boards, an eightieth of their row; who sits behind a gap
  // is drawn by lot from the clock.
  EXPECT_LT(count(246, 280), 34 * 640 / 80) << "the boards before them stay as they were";
}

// The first `count` palette entries of a shape from `first` on.
std::vector<uint32_t> Entries(const void* file, const char* shape, int first, int count) {
  const SHAPE* found = file ? SHAPE_findentry(static_cast<const SHAPEFILE*>(file), shape) : nullptr;
  const SHAPE* palette = found ? SHAPE_clut(found) : nullptr;
  if (!palette) return {};
  const auto* colours = reinterpret_cast<const uint32_t*>(palette->pixels());
  return {colours + first, colours + first + count};
}

// The benches across from the cameras: with the players' bench detail the home side's players sit
// on theirs in the home uniform's bench colours, the away side's in the away uniform's; without
// it the benches stand empty.
TEST_P(ArenaFrameTest, EachSidesPlayersSitOnItsBenchInItsColours) {
  DETAILSVARS.playerbench = 1;
  Start("LL", "ll", "lc");
  const void* court = RENDINIT_Block(kSlotCourtShapes);
  const std::vector<uint32_t> home = Entries(RENDINIT_SideBlock(0), "!BEN", 0, 4);
  const std::vector<uint32_t> away = Entries(RENDINIT_SideBlock(kSideFiles - 1), "!BEN", 0, 4);
  ASSERT_EQ(home.size(), 4u) << "the home uniform's bench colours";
  EXPECT_NE(home, away);
  for (const char* bench : {"tpba", "tpbb"}) {
    EXPECT_EQ(Entries(court, bench, 1, 4), home) << bench;
    EXPECT_EQ(Entries(court, bench, 5, 4), away) << bench;
  }
  // Before the home bench, at -z.
  constexpr CAMPOSE kAtTheBench = {-1000 << 13, -800 << 13, 150 << 13, 0, -1200 << 16, 65536};
  const platform::Frame players = Draw(kAtTheBench, "bench_players");
  DETAILSVARS.playerbench = 0;
  const platform::Frame empty = Draw(kAtTheBench, "bench_empty");
  Stop();
  const std::vector<bool> changed = Changed(players, empty);
  EXPECT_GT(std::count(changed.begin(), changed.end(), true), 3000) << "the players on the bench";
}

// The seated players stand before the bench, and its kit shows round them: the home side's
// jerseys over the back and shorts on the seat, painted another colour in the bench's picture,
// change the frame with the players on the bench about as they do on the empty bench. (At the
// lowest texture level the software driver draws the players' picture without its clear ground.)
TEST_P(ArenaFrameTest, TheBenchKitShowsBetweenTheSeatedPlayers) {
  DETAILSVARS.playerbench = 1;
  DETAILSVARS.texturedetail = 1;
  g_TextureLevel = 1;
  Start("LL", "ll", "lc");
  DTEX_Texture* texture = MODEL_FindPartTexture(g_arena.stands, "oben");
  ASSERT_NE(texture, nullptr) << "the stands' bench picture";
  constexpr CAMPOSE kAtTheBench = {-1000 << 13, -800 << 13, 150 << 13, 0, -1200 << 16, 65536};
  const auto kit_change = [&](const char* name) {
    const platform::Frame before = Draw(kAtTheBench, name);
    DTEX_LockInfo info{};
    EXPECT_TRUE(DTEX_lock(texture, &info));
    std::vector<uint16_t> kept;
    if (info.pixels) {
      // The home side's jersey box and shorts box, the top 71 rows of a picture 256 square.
      const int side = info.shape->width, rows = 71 * side / 256;
      auto* pixels = static_cast<uint16_t*>(info.pixels);
      kept.assign(pixels, pixels + rows * side);
      const uint16_t blue = info.format == TEXTURE_RGB_565 ? 0x001F : 0x801F;
      std::fill(pixels, pixels + rows * side, blue);
      DTEX_unlock(texture);
    }
    const platform::Frame after = Draw(kAtTheBench, std::string(name) + "_blue_kit");
    if (DTEX_lock(texture, &info)) {
      std::copy(kept.begin(), kept.end(), static_cast<uint16_t*>(info.pixels));
      DTEX_unlock(texture);
    }
    const std::vector<bool> changed = Changed(before, after);
    return std::count(changed.begin(), changed.end(), true);
  };
  const auto seated = kit_change("bench_kit_seated");
  DETAILSVARS.playerbench = 0;
  const auto empty = kit_change("bench_kit_empty");
  Stop();
  g_TextureLevel = 0;
  ASSERT_GT(empty, 1000) << "the kit on the empty bench";
  EXPECT_GT(seated, empty / 3) << "the kit round the seated players";
}

// After the set-up the bench's picture wears each side's jersey in that side's box of it, the home
// jersey's at the top and the away jersey's below it, and each bench shows its own side's boxes.
TEST_P(ArenaFrameTest, TheBenchPictureWearsEachSidesJerseyInItsOwnBox) {
  Start("LL", "ll", "lc");
  // A point of a jersey's body, clear of its trim, as shares of its picture.
  constexpr double kAcross = 0.4, kDown = 0.8;
  // The colour there in the side's uniform, in five bits a channel.
  const auto jersey = [&](const void* file) -> std::array<int, 3> {
    const SHAPE* found =
        file ? SHAPE_findentry(static_cast<const SHAPEFILE*>(file), "jers") : nullptr;
    const SHAPE* palette = found ? SHAPE_clut(found) : nullptr;
    if (!palette || SHAPE_bpp(found) != 8) return {-1, -1, -1};
    const int x = static_cast<int>(found->width * kAcross),
              y = static_cast<int>(found->height * kDown);
    const uint32_t colour = reinterpret_cast<const uint32_t*>(
        palette->pixels())[found->pixels()[y * SHAPE_rowbytes(found) + x]];
    return {int(colour >> 19 & 31), int(colour >> 11 & 31), int(colour >> 3 & 31)};
  };
  const std::array<int, 3> home = jersey(RENDINIT_SideBlock(0));
  const std::array<int, 3> away = jersey(RENDINIT_SideBlock(kSideFiles - 1));
  ASSERT_NE(home[0], -1) << "the home uniform's jersey";
  ASSERT_NE(away[0], -1) << "the away uniform's jersey";
  ASSERT_NE(home, away);
  DTEX_Texture* texture = MODEL_FindPartTexture(g_arena.stands, "oben");
  ASSERT_NE(texture, nullptr) << "the stands' bench picture";
  DTEX_LockInfo info{};
  ASSERT_TRUE(DTEX_lock(texture, &info));
  DTEX_unlock(texture);
  // The jerseys' boxes in a picture 256 square, 127 by 71 from the left edge, one under the other.
  const int side = info.shape->width;
  const auto texel = [&](int top) -> std::array<int, 3> {
    const int x = static_cast<int>(127 * kAcross) * side / 256;
    const int y = static_cast<int>(top + 71 * kDown) * side / 256;
    const uint16_t p = static_cast<const uint16_t*>(info.pixels)[y * side + x];
    if (info.format == TEXTURE_RGB_565) return {p >> 11, (p >> 5 & 63) >> 1, p & 31};
    return {p >> 10 & 31, p >> 5 & 31, p & 31};
  };
  const std::array<int, 3> at_home = texel(0), at_away = texel(71);
  // Each side's bench wears its own side's kit and none of the other's: the jersey and shorts
  // boxes of the home side, then of the away side, in pixels.
  struct Box {
    float x, y, width, height;
  };
  constexpr Box kKit[2][2] = {{{0, 0, 127, 71}, {127, 0, 129, 48}},
                              {{0, 71, 127, 71}, {127, 48, 129, 48}}};
  for (int bench = 0; bench < 2; ++bench) {
    MODELPIECE* piece = g_arena.benches[bench][kBenchEmpty];
    ASSERT_NE(piece, nullptr);
    bool own = false, other = false;
    // By the middles of the triangles, which lie inside the boxes that their corners bound.
    const std::vector<int32_t>& corners = piece->parts.at(0).triangles;
    for (size_t t = 0; t + 2 < corners.size(); t += 3) {
      float u = 0, v = 0;
      for (size_t c = t; c < t + 3; ++c) {
        u += piece->VertexSet(0)[corners[c]].u * 256 / 3;
        v += piece->VertexSet(0)[corners[c]].v * 256 / 3;
      }
      const auto in = [&](const Box& box) {
        return u > box.x && u < box.x + box.width && v > box.y && v < box.y + box.height;
      };
      own |= in(kKit[bench][0]);
      for (const Box& box : kKit[1 - bench]) other |= in(box);
    }
    EXPECT_TRUE(own) << "bench " << bench << " wears its side's jersey";
    EXPECT_FALSE(other) << "bench " << bench << " wears none of the other side's kit";
  }
  Stop();
  const auto near = [](const std::array<int, 3>& a, const std::array<int, 3>& b) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(a[i] - b[i]) > 1) return false;
    return true;
  };
  EXPECT_TRUE(near(at_home, home)) << "the home box holds the home jersey";
  EXPECT_TRUE(near(at_away, away)) << "the away box holds the away jersey";
}

// With the far reflections the floor before a bench shows its players' own image, a piece that the
// stands' chain does not draw upright.
TEST_P(ArenaFrameTest, TheFloorBeforeABenchMirrorsItsPlayersWithTheFarReflections) {
  DETAILSVARS.playerbench = 1;
  DETAILSVARS.reflections = 1;
  DETAILSVARS.refother = 2;
  DETAILSVARS.additiveblending = 1;  // the floor's images are added to it
  Start("LL", "ll", "lc");
  for (auto& side : g_arena.benches) {
    MODELPIECE* reflection = side[kBenchReflection];
    ASSERT_NE(reflection, nullptr);
    for (const MODELPIECE* piece = g_arena.stands; piece; piece = piece->next)
      EXPECT_NE(piece, reflection) << "out of the chain";
  }
  const auto [mirrored, without] = DrawBenchWithAndWithout(kBenchReflection, "bench_reflection");
  Stop();
  const std::vector<bool> changed = Changed(mirrored, without);
  const auto count = std::count(changed.begin(), changed.end(), true);
  if (g_bSoftDriver) {
    EXPECT_EQ(count, 0) << "the software driver mirrors no bench";
  } else {
    EXPECT_GT(count, 1500) << "the home players' image in the floor";
  }
}

// With the near reflections the floor mirrors the players' upright picture, and only lightens
// under it: where they sit it adds a faint image of them, round them nothing.
TEST_P(ArenaFrameTest, TheFloorBeforeABenchOnlyLightensUnderItsPlayersWithTheNearReflections) {
  if (g_bSoftDriver) GTEST_SKIP() << "the software driver mirrors no bench";
  DETAILSVARS.playerbench = 1;
  DETAILSVARS.reflections = 1;
  DETAILSVARS.refother = 1;
  DETAILSVARS.additiveblending = 1;
  Start("LL", "ll", "lc");
  const auto [mirrored, without] = DrawBenchWithAndWithout(kBenchPlayers, "bench_near_reflection");
  Stop();
  int lighter = 0, darker = 0;
  for (size_t i = 0; i < mirrored.pixels.size(); ++i) {
    const uint16_t a = mirrored.pixels[i], b = without.pixels[i];
    const int gain =
        (a >> 11) - (b >> 11) + ((a >> 5 & 63) - (b >> 5 & 63)) / 2 + (a & 31) - (b & 31);
    lighter += gain > 0;
    darker += gain < 0;
  }
  EXPECT_GT(lighter, 500) << "the home players' image in the floor";
  EXPECT_EQ(darker, 0) << "of " << lighter + darker << " pixels changed";
}

// A side whose code is the generic one wears the generic kit in its team's colours, as a side
// without a kit of its own does: the home side its primary colour first, the away side its
// secondary.
TEST_P(ArenaFrameTest, ASideOfTheGenericCodeWearsTheGenericKitInItsTeamsColours) {
  const auto colours = [](SETEAM& team, int primary, int secondary) {
    team.PCOLORR = static_cast<int16_t>(primary >> 16);
    team.PCOLORG = static_cast<int16_t>(primary >> 8 & 0xFF);
    team.PCOLORB = static_cast<int16_t>(primary & 0xFF);
    team.SCOLORR = static_cast<int16_t>(secondary >> 16);
    team.SCOLORG = static_cast<int16_t>(secondary >> 8 & 0xFF);
    team.SCOLORB = static_cast<int16_t>(secondary & 0xFF);
  };
  colours(MATCHSETUP.home_team, 0x20C040, 0xE0E0E0);
  colours(MATCHSETUP.away_team, 0x8020A0, 0xF0C020);
  Start("LL", "xx", "XX");
  const auto palette = [](const void* file) {
    std::set<uint32_t> entries;
    const auto* shapes = static_cast<const SHAPEFILE*>(file);
    for (int i = 0; shapes && i < SHAPE_count(shapes); ++i)
      if (const SHAPE* clut = SHAPE_clut(SHAPE_entry(shapes, i))) {
        const auto* colours = reinterpret_cast<const uint32_t*>(clut->pixels());
        entries.insert(colours, colours + clut->width);
      }
    return entries;
  };
  const std::set<uint32_t> home = palette(RENDINIT_SideBlock(0));
  const std::set<uint32_t> away = palette(RENDINIT_SideBlock(kSideFiles - 1));
  Stop();
  ASSERT_FALSE(home.empty());
  EXPECT_TRUE(home.contains(PLRTEX_TeamColour(0x20, 0xC0, 0x40))) << "the home side's primary";
  EXPECT_TRUE(away.contains(PLRTEX_TeamColour(0xF0, 0xC0, 0x20))) << "the away side's secondary";
  for (const std::set<uint32_t>* kit : {&home, &away})
    EXPECT_FALSE(kit->contains(0xFFFF0000u)) << "no mask colour is left";
}

// KOV_SHOTS=DIR keeps a sheet of every home arena, the neutral and the all-star one, the
// historic teams' old hall in each decade and both playgrounds, seen from up behind a baseline and
// from straight above, for looking at; without it there is nothing to see.
TEST_P(ArenaFrameTest, EveryArenaFromBehindABaselineAndFromAbove) {
  const char* folder = std::getenv("KOV_SHOTS");
  if (!folder) GTEST_SKIP() << "KOV_SHOTS is not set";
  struct Court {
    std::string code;
    bool historic, outdoor;
  };
  std::vector<Court> courts;
  mkdata::SetSourceFolder(KOV_DATA_DIR);
  for (const mkdata::Team& team : mkdata::ReadTeams()) {
    const bool historic = team.row.TEAMCODE == kHistoricalTeam;
    if (historic || team.row.location.STADIUM[0]) courts.push_back({team.row.TEAMABR2, historic});
  }
  courts.insert(courts.end(), {{"XX"}, {"X1"}, {"rd", false, true}, {"nt", false, true}});
  constexpr int kColumns = 6, kShrink = 4, kCellWidth = 640 / kShrink, kCellHeight = 480 / kShrink;
  const int rows = (static_cast<int>(courts.size()) + kColumns - 1) / kColumns;
  const int width = kColumns * kCellWidth, height = rows * kCellHeight;
  std::vector<uint16_t> sheets[2] = {std::vector<uint16_t>(size_t(width) * height),
                                     std::vector<uint16_t>(size_t(width) * height)};
  DETAILSVARS.jumbotron = 1;
  DETAILSVARS.playerbench = 1;
  for (size_t i = 0; i < courts.size(); ++i) {
    const Court& court = courts[i];
    std::strcpy(MATCHSETUP.home_team.location.model, court.historic ? "HSTAD" : "STAA");
    if (court.outdoor) {
      StartPlayground(court.code.c_str());
    } else {
      Start(court.code.c_str());
    }
    const platform::Frame frames[2] = {Draw(kBehindBaseline, "arena_" + court.code),
                                       Draw(kAbove, "arena_above_" + court.code)};
    Stop();
    const int left = static_cast<int>(i) % kColumns * kCellWidth;
    const int top = static_cast<int>(i) / kColumns * kCellHeight;
    for (int view = 0; view < 2; ++view)
      for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x)
          sheets[view][size_t(top + y) * width + left + x] =
              static_cast<uint16_t>(frames[view].pixels[size_t(y * kShrink) * 640 + x * kShrink]);
  }
  for (int view = 0; view < 2; ++view)
    SavePng565(std::string(folder) + (view ? "/arenas_above_" : "/arenas_") + GetParam() + ".png",
               sheets[view].data(), width, height);
}

RUN_WITH_EACH_DRIVER(ArenaFrameTest);

}  // namespace
