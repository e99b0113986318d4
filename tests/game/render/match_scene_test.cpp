// A whole match scene through each driver: a team's arena from the files that the game ships, with
// its baskets, stands and crowd, ten players and the referee in poses of the match's clips, and
// the ball in the air among them, at full detail.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "game/animation/cameras/cameras.h"
#include "game/match/made_up_teams.h"
#include "game/match/simulation.h"
#include "game/render/arena/ad_boards.h"
#include "game/render/arena/basket.h"
#include "game/render/arena/scoreboard.h"
#include "game/render/camera.h"
#include "game/render/effects/crowd_random.h"
#include "game/render/effects/flash.h"
#include "game/render/frame/game_frame.h"
#include "game/render/player/player_marks.h"
#include "game/render/renderer.h"
#include "game/render/scene/arena_models.h"
#include "game/render/scene/pick.h"
#include "game/render/scene/scene_tree.h"
#include "game/render/scene/state_sort.h"
#include "game/render/shipped_arena.h"
#include "game/render/startup/resources.h"
#include "game/render/texture_budget.h"
#include "game/render/view.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/camera.h"
#include "game/state/court.h"
#include "game/state/details.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/stat_line.h"
#include "game/state/user_record.h"
#include "support/archive_entry.h"
#include "support/court_players.h"
#include "support/driver_test.h"
#include "support/game_fixture.h"
#include "support/scratch_drive.h"
#include "vaun/file/devices/blocking_file.h"
#include "vaun/file/devices/file_system.h"
#include "vaun/font/game_font.h"
#include "vaun/texture/dtex.h"

namespace {

constexpr int32_t kOne = 256;  // a court unit in an actor's position
constexpr int kObjects = kPickableObjects;

// Up behind the players, looking down the court at them and the far basket.
constexpr CAMPOSE kBehind = {-1000 << 13, 0, 900 << 13, 16384 << 16, -2500 << 16, 65536};

class MatchSceneTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    StageShippedArena();
    DISPLAYINFO.screen_width = 640;
    DISPLAYINFO.screen_height = 480;
    DETAILSVARS = {};
    DETAILSVARS.resolution = kResolutionFull;
    DETAILSVARS.BB_stands = 1;
    DETAILSVARS.crowddetail = 2;
    DETAILSVARS.reflections = 1;
    DETAILSVARS.shadows = 2;
    DETAILSVARS.polycount = 2;
    DETAILSVARS.additiveblending = 1;
    DETAILSVARS.blending = 1;
    DETAILSVARS.format565 = 1;  // as the display's start finds it
    GAMESETUP = {};
    GAMESETUP.referee = 1;
    MATCHGLOBALS = {};
    OpenShippedArena(&archives_);
  }
  void TearDown() override {
    if (g_bInMatch) StopMatch();
    g_pickSelect = nullptr;
    for (int handle : archives_) FILE_closearchive(handle, kFileDefaultPriority);
    FILESYS_shutdown();
    g_arena = {};
    DETAILSVARS = {};
    GAMESETUP = {};
    DriverTest::TearDown();
  }

  // As the match's start does: the renderer, its textures uploaded, then the players and the ball
  // on the court, and only then is the match under way.
  void StartMatch() {
    char code[3] = "LL";
    RENDER_Init(false, code, "xx", "xx");
    TexMem_RegisterSlotTypes();
    ASSERT_TRUE(table_.Load());
    table_.Place();  // which uploads the textures
    ball_ = {};
    ball_.kind = kActorBall;
    ball_.id = ball_.slot = kFirstBallObject;
    ball_.pos[0] = 225 * kOne;  // along the court, across it, up
    ball_.pos[1] = 40 * kOne;
    ball_.pos[2] = 60 * kOne;
    ACTORTABLE[kBallActorSlot] = &ball_;
    BALLS[0] = {};
    BALLS[0].actor = &ball_;
    BALLS[0].holder = kNobody;
    for (CAMREC& camera : g_cameras) {
      camera = {};
      camera.pose = kBehind;
    }
    g_currentCamera = &g_cameras[0];
    MATCHGLOBALS.drawflag = 1;
    g_bInMatch = true;
  }
  void StopMatch() {
    g_bInMatch = false;
    RENDER_Shutdown();
    ACTORTABLE[kBallActorSlot] = nullptr;
    BALLS[0] = {};
  }

  platform::Frame Frame(const std::string& name) {
    Draw_GameFrame();
    return Shown(name);
  }

  // A frame with every pickable object drawn flat in its code, as the replay flashes its target.
  platform::Frame CodedFrame(const std::string& name) {
    for (int object = 0; object < kObjects; ++object)
      g_pickColours[object] = PICK_ColourFor(object);
    platform::Frame frame = Frame(name);
    std::fill(std::begin(g_pickColours), std::end(g_pickColours), 0);
    return frame;
  }

  static int Decode(uint16_t pixel) { return PICK_DecodePixel(pixel); }

  // The object whose code a pixel of the coded frame shows, where the textured frame differs: the
  // arena's own colours may read as codes too.
  static int CodedAt(const platform::Frame& coded, const platform::Frame& plain, int x, int y) {
    const size_t at = static_cast<size_t>(y * coded.width + x);
    if (coded.pixels[at] == plain.pixels[at]) return -1;
    return Decode(static_cast<uint16_t>(coded.pixels[at]));
  }

  // How many pixels of each object's code lie in the columns from `left` to `right`.
  static std::array<int, kObjects> CodedPixels(const platform::Frame& coded,
                                               const platform::Frame& plain, int left = 0,
                                               int right = 640) {
    std::array<int, kObjects> counts{};
    for (int y = 0; y < coded.height; ++y)
      for (int x = left; x < right; ++x)
        if (const int object = CodedAt(coded, plain, x, y); object >= 0) ++counts[object];
    return counts;
  }

  // The pixel of an object's code that has most of its code round it, where a pick should find it.
  struct Spot {
    int x, y;
  };
  static Spot Inside(const platform::Frame& coded, const platform::Frame& plain, int object) {
    Spot best = {-1, -1};
    int most = 0;
    for (int y = 3; y < coded.height - 3; ++y)
      for (int x = 3; x < coded.width - 3; ++x) {
        int around = 0;
        for (int dy = -3; dy <= 3; ++dy)
          for (int dx = -3; dx <= 3; ++dx)
            around += CodedAt(coded, plain, x + dx, y + dy) == object;
        if (around > most) {
          most = around;
          best = {x, y};
        }
      }
    return best;
  }

  static int Differences(const platform::Frame& a, const platform::Frame& b) {
    int count = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
      count += a.pixels[i] != b.pixels[i];
    return count;
  }

  static int Brightness(uint32_t pixel) {
    return (pixel >> 11 & 31) * 2 + (pixel >> 5 & 63) + (pixel & 31) * 2;
  }

  // Pixels that `with` shows darker than `without`.
  static int Darkened(const platform::Frame& with, const platform::Frame& without) {
    int count = 0;
    for (size_t i = 0; i < with.pixels.size(); ++i)
      count += Brightness(with.pixels[i]) + 6 < Brightness(without.pixels[i]);
    return count;
  }

  courtplayers::Table table_;
  ACTOR ball_{};
  std::vector<int> archives_;
};

TEST_P(MatchSceneTest, TheCourtBasketsPlayersBallShadowsAndReflectionsAreAllInTheFrame) {
  StartMatch();
  const platform::Frame whole = Frame("scene");
  const std::array<int, kObjects> coded = CodedPixels(CodedFrame("scene_coded"), whole);
  for (int object = 0; object < kObjects; ++object)
    EXPECT_GE(coded[object], 20) << "object " << object << " is in the picture";
  DETAILSVARS.shadows = 0;
  const platform::Frame unshadowed = Frame("scene_no_shadows");
  EXPECT_GE(Darkened(whole, unshadowed), 300) << "the shadows darken the floor";
  DETAILSVARS.shadows = 2;
  DETAILSVARS.reflections = 0;
  const platform::Frame unreflected = Frame("scene_no_reflections");
  EXPECT_GE(Differences(whole, unreflected), 300) << "the floor mirrors what stands on it";
  DETAILSVARS.reflections = 1;
  const std::array<MODELPIECE*, std::size(g_basketSlots)> baskets = std::to_array(g_basketSlots);
  std::fill(std::begin(g_basketSlots), std::end(g_basketSlots), nullptr);
  const platform::Frame basketless = Frame("scene_no_baskets");
  std::copy(baskets.begin(), baskets.end(), std::begin(g_basketSlots));
  EXPECT_GE(Differences(whole, basketless), 300) << "the far basket is in the picture";
  EXPECT_EQ(Frame("scene_again").pixels, whole.pixels) << "the same scene, the same picture";
}

// The Skycam follows the first minutes of a played match from behind the play. Its cables cross
// centre court under the hanging scoreboard: its eye never enters the board's box, and in the
// frames drawn while the ball is near half court the board takes up little of the picture.
// With lighting every frame, as the card's details offer it, the arena's lights shade the players
// and the ball where they stand (the ball's own lighting among them), and each is still drawn
// whole.
TEST_P(MatchSceneTest, LightingEachFrameShadesThePlayersAndTheBallAndDrawsThemWhole) {
  if (g_bSoftDriver) GTEST_SKIP() << "the software driver lights nothing each frame";
  StartMatch();
  const platform::Frame unlit = Frame("unlit");
  DETAILSVARS.rtplayerlighting = 1;
  const platform::Frame lit = Frame("lit");
  const platform::Frame coded = CodedFrame("lit_coded");
  std::array<int, kObjects> drawn{}, shaded{};
  for (int y = 0; y < lit.height; ++y)
    for (int x = 0; x < lit.width; ++x) {
      const int object = CodedAt(coded, lit, x, y);
      if (object < 0) continue;
      ++drawn[object];
      const size_t at = static_cast<size_t>(y * lit.width + x);
      shaded[object] += lit.pixels[at] != unlit.pixels[at];
    }
  for (int object = 0; object <= kFirstBallObject; ++object) {
    EXPECT_GE(drawn[object], 20) << "object " << object << " is in the picture";
    EXPECT_GE(shaded[object], drawn[object] / 4) << "object " << object << " is lit";
  }
  EXPECT_EQ(Frame("lit_again").pixels, lit.pixels) << "the same light, the same picture";
}

TEST_P(MatchSceneTest, TheSkycamStaysOutOfTheHangingScoreboardOverAPlayedMatch) {
  StartMatch();
  DETAILSVARS.jumbotron = 1;
  ASSERT_NE(SCOREBOARD_Body(), nullptr);
  VECTOR3 low = SCOREBOARD_Body()->box[0], high = low;
  for (const VECTOR3& corner : SCOREBOARD_Body()->box) {
    low = {std::min(low.x, corner.x), std::min(low.y, corner.y), std::min(low.z, corner.z)};
    high = {std::max(high.x, corner.x), std::max(high.y, corner.y), std::max(high.z, corner.z)};
  }
  const auto inside = [&](const VECTOR3& p) {
    return p.x > low.x && p.x < high.x && p.y > low.y && p.y < high.y && p.z > low.z &&
           p.z < high.z;
  };
  SetUpMatch(0, 0, 77);
  GAMESETUP.referee = 1;
  GAMESETUP.quarter = 1;
  MATCH_Setup();
  MATCHGLOBALS.drawflag = 1;
  GAMESETUP.currentcamera = kCameraWire;
  CAM_ResetAll(0);
  const MatchInput idle[kMatchUsers] = {};
  int near_half = 0, drawn = 0, entered = 0;
  for (int tick = 0; tick < 60 * 60 * 4 && !MATCH_IsOver(); ++tick) {
    MATCH_Tick(idle);
    CAM_UpdateAll(0, 0);
    CAM_Advance(2, 0);
    const VECTOR3 eye = RENDER_CameraEye();
    if (inside(eye)) ++entered;
    const bool half_court = std::abs(CURRENTBALL->actor->pos[0]) < 12 * 8 * kOne;
    near_half += half_court;
    if (!half_court || tick % 240 != 0) continue;
    const std::string name = "skycam_" + std::to_string(drawn++);
    const platform::Frame with = Frame(name);
    DETAILSVARS.jumbotron = 0;
    const platform::Frame without = Frame(name + "_no_board");
    DETAILSVARS.jumbotron = 1;
    EXPECT_LT(Differences(with, without), 640 * 480 / 20)
        << "the board covers " << name << ", eye at " << eye.x << " " << eye.y << " " << eye.z;
  }
  EXPECT_GT(near_half, 600) << "the play crosses half court";
  EXPECT_GT(drawn, 2);
  EXPECT_EQ(entered, 0) << "ticks with the eye inside the board's box";
}

// A damaged shape file of the match's own is left out as it loads, and the match draws on.
TEST_P(MatchSceneTest, ADamagedShapeFileIsLeftOutAndTheMatchDrawsOn) {
  for (int handle : archives_) FILE_closearchive(handle, kFileDefaultPriority);
  archives_.clear();
  FILESYS_shutdown();
  ReplaceArchiveEntry("common.viv", "polyball.fsh", kShapesOutsideTheirBytes);
  OpenShippedArena(&archives_);
  StartMatch();
  EXPECT_EQ(RENDINIT_Block(kSlotBallShapes), nullptr);
  const platform::Frame frame = Frame("without_ball_shapes");
  const std::array<int, kObjects> coded = CodedPixels(CodedFrame("without_coded"), frame);
  EXPECT_GE(coded[0], 20) << "the first player is in the picture";
}

// A player's image in the floor is a faint one: on a card each pixel of it adds his nearest
// surface once, a few tenths of his colours at most, however his body's parts overlap in the
// mirror.
TEST_P(MatchSceneTest, APlayersImageInTheFloorLightensItByOneFaintLayer) {
  if (g_bSoftDriver) GTEST_SKIP() << "the software driver takes the image from its own picture";
  StartMatch();
  for (int mode : {1, 2}) {
    DETAILSVARS.reflections = static_cast<uint8_t>(mode);
    const platform::Frame mirrored = Frame("mirrored" + std::to_string(mode));
    DETAILSVARS.reflections = 0;
    const platform::Frame plain = Frame("unmirrored" + std::to_string(mode));
    // Colours of the floor's lightening, by the most that a channel gained.
    int images = 0, bright = 0;
    for (size_t i = 0; i < plain.pixels.size(); ++i) {
      const uint16_t a = mirrored.pixels[i], b = plain.pixels[i];
      if (a == b) continue;
      ++images;
      const int gain =
          std::max({((a >> 11) - (b >> 11)) << 3, (((a >> 5) & 63) - ((b >> 5) & 63)) << 2,
                    ((a & 31) - (b & 31)) << 3});
      bright += gain > 72;
    }
    EXPECT_GT(images, 1000) << "mode " << mode;
    EXPECT_LT(bright, images / 200) << "mode " << mode << ", of " << images;
  }
}

// The match resumes after a screen over it, behind which it was drawn in stages without its
// players: its next whole frame shows them as any other does.
TEST_P(MatchSceneTest, AWholeFrameAfterAStagedOneShowsThePlayers) {
  StartMatch();
  int stage = 0;
  while ((stage = RENDER_GameFrame(stage)) != 0) {
  }
  const platform::Frame after_staged = Frame("after_staged");
  const platform::Frame after_whole = Frame("after_whole");
  EXPECT_EQ(Differences(after_staged, after_whole), 0);
}

// The shoot-out's two views each show the scene through their own camera, here both the same.
TEST_P(MatchSceneTest, EachOfTwoViewsShowsThePlayersAndTheBall) {
  StartMatch();
  GAMESETUP.threepoint = 1;
  GAMESETUP.viewports = 2;
  BALLS[1] = BALLS[0];
  const platform::Frame plain = Frame("two_views");
  const platform::Frame frame = CodedFrame("two_views_coded");
  GAMESETUP.threepoint = 0;
  GAMESETUP.viewports = 0;
  const auto seen = [](const std::array<int, kObjects>& counts) {
    std::vector<int> objects;
    for (int object = 0; object < kObjects; ++object)
      if (counts[object] >= 5) objects.push_back(object);
    return objects;
  };
  const std::vector<int> left = seen(CodedPixels(frame, plain, 0, 317));
  EXPECT_EQ(seen(CodedPixels(frame, plain, 323, 640)), left);
  EXPECT_GE(left.size(), 6u) << "most of the players";
  EXPECT_EQ(left.back(), kFirstBallObject) << "and the ball";
}

// A pick finds each player and the ball where the picture shows them, nothing on the bare floor,
// and leaves the next frame as it was.
TEST_P(MatchSceneTest, APickFindsEachPlayerAndTheBallAndNothingOnTheFloor) {
  StartMatch();
  const platform::Frame before = Frame("pick_before");
  const platform::Frame coded = CodedFrame("pick_coded");
  static std::vector<int> selected;
  selected.clear();
  g_pickSelect = [](int object) { selected.push_back(object); };
  for (int object = 0; object < kObjects; ++object) {
    const Spot at = Inside(coded, before, object);
    ASSERT_GE(at.x, 0) << "object " << object;
    selected.clear();
    EXPECT_EQ(PICK_ObjectAt(at.x, at.y), 1);
    EXPECT_EQ(selected, std::vector<int>{object}) << "at " << at.x << ", " << at.y;
  }
  selected.clear();
  // The floor in the middle of the court, between the players and the near sideline.
  PICK_ObjectAt(320, 440);
  EXPECT_EQ(coded.pixels[440 * coded.width + 320], before.pixels[440 * coded.width + 320]);
  EXPECT_TRUE(selected.empty()) << "the bare floor holds nothing";
  for (const uint32_t colour : g_pickColours) EXPECT_EQ(colour, 0u);
  EXPECT_EQ(Frame("pick_after").pixels, before.pixels) << "textured again";
}

// The renderer starts for the front end and for a match in turn, and the second match looks as
// the first did. Each start draws the people in the stands and the boards' programme by lot: the
// stands show their painted crowd here, and the boards draw again from one seed.
TEST_P(MatchSceneTest, FrontEndMatchFrontEndMatchDrawsTheSameMatch) {
  DETAILSVARS.crowddetail = 1;
  const auto match = [this](const std::string& name) {
    StartMatch();
    RAND_SeedWith(1);
    ARENA_SetupAdBoards();
    const platform::Frame frame = Frame(name);
    StopMatch();
    return frame;
  };
  char no_arena[1] = "";
  RENDER_Init(/*frontend=*/true, no_arena, no_arena, no_arena);
  RENDER_Shutdown();
  const platform::Frame first = match("first_match");
  RENDER_Init(/*frontend=*/true, no_arena, no_arena, no_arena);
  RENDER_Shutdown();
  const platform::Frame second = match("second_match");
  EXPECT_EQ(Differences(first, second), 0);
}

// The renderer's end frees every texture of the match, the players' marks and shadows among them,
// while the players may still stand in the actor table: a scene drawn after it, as the benchmarks
// draw one, shows the players with their own new textures and reaches for none of the dead ones.
TEST_P(MatchSceneTest, AFrameAfterTheMatchsRendererStoppedUsesNoTextureThatItFreed) {
  DETAILSVARS.iddisplay = 2;  // every player's mark under him
  StartMatch();
  const platform::Frame during = Frame("marks_during");
  g_bInMatch = false;
  RENDER_Shutdown();
  ASSERT_TRUE(table_.Load());
  table_.Place();
  SceneTree_Build();
  g_bInMatch = true;
  const platform::Frame after = Frame("marks_after");
  int lit = 0;
  for (const uint16_t pixel : after.pixels) lit += pixel != 0;
  EXPECT_GE(lit, 2000) << "the players stand on the empty screen";
  EXPECT_NE(after.pixels, during.pixels);
}

// The stands drawn after the players, as a card draws the crowd grouped by its states, leave
// every player his whole figure, head and all: the rows that each player's code takes are those
// of the ungrouped draw.
TEST_P(MatchSceneTest, TheGroupedStandsLeaveEveryPlayerHisHead) {
  StartMatch();
  const auto tops = [this](const std::string& name) {
    const platform::Frame plain = Frame(name);
    const platform::Frame coded = CodedFrame(name + "_coded");
    std::array<int, kPlayersOnCourt> top;
    top.fill(coded.height);
    for (int y = coded.height - 1; y >= 0; --y)
      for (int x = 0; x < coded.width; ++x)
        if (const int object = CodedAt(coded, plain, x, y); object >= 0 && object < kPlayersOnCourt)
          top[object] = y;
    return top;
  };
  const std::array<int, kPlayersOnCourt> grouped = tops("grouped");
  StateSort_Choose(false);
  const std::array<int, kPlayersOnCourt> ungrouped = tops("ungrouped");
  for (int player = 0; player < kPlayersOnCourt; ++player) {
    EXPECT_LT(ungrouped[player], 300) << "player " << player << " is in the picture";
    EXPECT_LE(grouped[player], ungrouped[player] + 1) << "player " << player;
  }
}

// A camera flash in the stands is a glow: brightest at its middle and fading into the picture
// round it, never a patch of plain white.
TEST_P(MatchSceneTest, ACameraFlashGlowsAndFadesIntoTheStands) {
  if (g_bSoftDriver) GTEST_SKIP() << "the software driver's flash is a small star of a few pixels";
  StartMatch();
  const platform::Frame without = Frame("unflashed");
  FLASH_Start(10, 10);
  std::vector<int> gains;
  for (int frame = 0; frame < 30 && FLASH_IsRunning(); ++frame) {
    const platform::Frame with = Frame("flashed" + std::to_string(frame));
    for (size_t i = 0; i < with.pixels.size(); ++i)
      if (const int gain = Brightness(with.pixels[i]) - Brightness(without.pixels[i]); gain > 6)
        gains.push_back(gain);
  }
  FLASH_Stop();
  ASSERT_GE(gains.size(), 40u) << "flashes in the picture";
  const int brightest = *std::max_element(gains.begin(), gains.end());
  EXPECT_GE(brightest, 100) << "a flash is bright at its middle";
  const auto bright =
      std::count_if(gains.begin(), gains.end(), [&](int gain) { return 2 * gain > brightest; });
  EXPECT_LT(bright * 2, std::ssize(gains)) << "most of a flash is its fading edge";
}

RUN_WITH_EACH_DRIVER(MatchSceneTest);

// The players bunched at the top of the key with their labels and fatigue bars on: a user plays
// the home side's centre, and his teammates' labels name the button that passes to them.
class PlayerTagsTest : public MatchSceneTest {
 protected:
  void SetUp() override {
    MatchSceneTest::SetUp();
    for (const char* file : {"quillet.dll", "Controls.dll", "demo/csv/global.csv"})
      CopyFromStage(file);
    WriteScratchFile("global.csv", ReadScratchBytes("demo/csv/global.csv"));
    TEXT_LoadGlobal("global.csv");
    FONT_LoadFontDll();
  }
  void TearDown() override {
    PLRMARK_HoldLabels(false);
    USERS[0] = {};
    MatchSceneTest::TearDown();
    FONT_FreeFontDll();
    if (TEXT_IsGlobalLoaded()) TEXT_PurgeGlobal();
  }
  void StartTaggedMatch() {
    StartMatch();
    PLRMARK_LoadButtonTexts();
    FONT_Use3D();  // as a match draws its labels on either driver
    constexpr const char* kNames[10] = {"Dalery",  "Vantorre", "Okonkwe", "Brasswell", "Lindqvar",
                                        "Moravec", "Tuilagi",  "Ferrand", "Quesnell",  "Abernath"};
    for (int i = 0; i < 10; ++i) {
      ACTOR& actor = table_.actors[i];
      actor.slot = static_cast<int16_t>(i % 5);
      actor.number = static_cast<int16_t>(10 + i);
      actor.energy = kEnergyFull;
      std::strcpy(table_.players[i].NAME, kNames[i]);
    }
    table_.actors[kUser].user = 1;
    USERS[0].side = 0;
    USERS[0].controlled = kUser;
    DETAILSVARS.iddisplay = 2;
    DETAILSVARS.star_ids = 2;
    DETAILSVARS.fatigueind = 1;
  }

  // The pixels that the labels change, against the same frame without them.
  std::vector<bool> LabelPixels(const std::string& name) {
    PLRMARK_HoldLabels(true);
    const platform::Frame bare = Frame(name + "_bare");
    PLRMARK_HoldLabels(false);
    const platform::Frame tagged = Frame(name);
    std::vector<bool> changed(tagged.pixels.size());
    for (size_t i = 0; i < changed.size(); ++i) changed[i] = tagged.pixels[i] != bare.pixels[i];
    return changed;
  }

  static bool Inside(const SCREENBOX& box, int x, int y) {
    return !box.Empty() && x + 1 > box.left && x < box.right && y + 1 > box.top && y < box.bottom;
  }

  static constexpr int kUser = 0;
};

// Where the players bunch, no label covers another or the disc under the user's own player, and
// each label keeps within the box the frame reports for it: from up behind them, and from near
// enough that the user's disc is larger than his label.
TEST_P(PlayerTagsTest, LabelsOfBunchedPlayersNeitherPileNorCoverTheUsersDisc) {
  StartTaggedMatch();
  constexpr CAMPOSE kNear = {800 << 13, 0, 420 << 13, 16384 << 16, -3500 << 16, 65536};
  for (const CAMPOSE& pose : {kBehind, kNear}) {
    g_cameras[0].pose = pose;
    const std::string name = "tags" + std::to_string(pose.x >> 13);
    SCOPED_TRACE(name);
    const std::vector<bool> changed = LabelPixels(name);
    const SCREENBOX& disc = g_playerMarks[kUser].disc;
    ASSERT_FALSE(disc.Empty()) << "the user's player has his disc";
    ASSERT_FALSE(g_playerMarks[kUser].label.Empty()) << "and his label";
    int shown = 0;
    for (int a = 0; a < 10; ++a) {
      const SCREENBOX& box = g_playerMarks[a].label;
      if (box.Empty()) continue;
      ++shown;
      EXPECT_FALSE(box.Overlaps(disc)) << "player " << a << "'s label covers the user's disc";
      for (int b = a + 1; b < 10; ++b)
        EXPECT_FALSE(box.Overlaps(g_playerMarks[b].label)) << "players " << a << " and " << b;
    }
    EXPECT_GE(shown, 6) << "most of the ten keep a label";
    int outside = 0, ondisc = 0, lit = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        if (!changed[size_t(y * 640 + x)]) continue;
        ++lit;
        ondisc += Inside(disc, x, y);
        outside += std::ranges::none_of(g_playerMarks,
                                        [&](const PLAYERMARK& m) { return Inside(m.label, x, y); });
      }
    EXPECT_GE(lit, 1000) << "the labels are in the picture";
    EXPECT_EQ(ondisc, 0) << "label pixels on the user's disc";
    EXPECT_EQ(outside, 0) << "label pixels outside every label's box";
  }
}

// Where the players stand, in feet along and across the court, and who has the ball.
struct Lineup {
  const char* name;
  int spots[10][2];
  int holder;
};

// Standing in a row across the court and along it, and the ball with the computer's man near his
// basket while the user's stands up the court, and far up it.
constexpr Lineup kLineups[] = {
    {"across",
     {{20, -2},
      {20, 2},
      {20, -6},
      {20, 6},
      {20, -10},
      {20, 10},
      {20, -14},
      {20, 14},
      {20, -18},
      {20, 18}},
     7},
    {"along",
     {{6, -8},
      {10, -8},
      {14, -8},
      {18, -8},
      {22, -8},
      {26, -8},
      {30, -8},
      {34, -8},
      {38, -8},
      {2, -8}},
     5},
    {"apart",
     {{-8, -14},
      {20, 12},
      {24, -6},
      {14, 2},
      {30, 14},
      {34, 4},
      {28, -10},
      {22, 8},
      {36, -4},
      {26, 0}},
     5},
    {"far",
     {{-22, 8},
      {12, 12},
      {24, -6},
      {14, 2},
      {30, 14},
      {36, -2},
      {28, -10},
      {22, 8},
      {32, -6},
      {18, -2}},
     5},
};

// The cameras that the function keys choose during a match, F1 to F7.
constexpr int kKeyCameras[] = {kCameraPress,  kCameraWire,     kCameraClassic, kCameraSideline,
                               kCameraFollow, kCameraOverhead, kCameraBehind};

// The players in a row or apart, seen by every camera of the function keys as it frames the play:
// no two labels touch, each keeps within the box that the frame reports for it, and the user's
// player and his label are inside the picture.
TEST_P(PlayerTagsTest, NoTwoLabelsTouchAndTheUsersPlayerStaysInThePictureOnEveryCamera) {
  StartTaggedMatch();
  const auto inside = [](const SCREENBOX& box) {
    return !box.Empty() && box.left >= 0 && box.top >= 0 && box.right <= 640 && box.bottom <= 480;
  };
  for (const Lineup& lineup : kLineups) {
    for (int i = 0; i < 10; ++i) {
      ACTOR& actor = table_.actors[i];
      actor.renderpos[0] = actor.pos[0] = lineup.spots[i][0] * kCourtUnitsPerFoot * kOne;
      actor.renderpos[1] = actor.pos[1] = lineup.spots[i][1] * kCourtUnitsPerFoot * kOne;
    }
    BALLS[0].holder = static_cast<int16_t>(lineup.holder);
    for (int c = 0; c < 3; ++c) ball_.pos[c] = table_.actors[lineup.holder].pos[c];
    ball_.pos[2] = 40 * kOne;
    for (const int camera : kKeyCameras) {
      const std::string name = std::string("tags_") + lineup.name + "_" + CAM_GetNameText(camera);
      SCOPED_TRACE(name);
      g_cameras[0] = {};
      g_currentCamera = &g_cameras[0];
      CAM_SetFocusActor(kFocusBall);
      CAM_Set(camera, kCameraCut, nullptr);
      CAM_UpdateAll(0, 0);
      // The user's figure as the pick's code draws it: in the picture, and short of its edges.
      const platform::Frame plain = Frame(name + "_plain");
      const platform::Frame coded = CodedFrame(name + "_coded");
      int figure = 0, on_edge = 0;
      for (int y = 0; y < coded.height; ++y)
        for (int x = 0; x < coded.width; ++x)
          if (CodedAt(coded, plain, x, y) == kUser) {
            ++figure;
            on_edge += x == 0 || y == 0 || x == coded.width - 1 || y == coded.height - 1;
          }
      EXPECT_GT(figure, 100) << "the user's player is in the picture";
      EXPECT_EQ(on_edge, 0) << "pixels of the user's player on the picture's edge";
      const std::vector<bool> changed = LabelPixels(name);
      EXPECT_TRUE(inside(g_playerMarks[kUser].disc)) << "the user's disc is in the picture";
      EXPECT_TRUE(inside(g_playerMarks[kUser].label)) << "and his label";
      // Side by side, more than a space apart, so that two names never read as one.
      for (int a = 0; a < 10; ++a) {
        const SCREENBOX& box = g_playerMarks[a].label;
        const SCREENBOX around = {box.left - 6, box.top - 1, box.right + 6, box.bottom + 1};
        for (int b = a + 1; b < 10; ++b)
          EXPECT_FALSE(!box.Empty() && around.Overlaps(g_playerMarks[b].label))
              << "the labels of players " << a << " and " << b << " touch";
      }
      int outside = 0;
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
          outside += changed[size_t(y * 640 + x)] &&
                     std::ranges::none_of(
                         g_playerMarks, [&](const PLAYERMARK& m) { return Inside(m.label, x, y); });
      EXPECT_EQ(outside, 0) << "label pixels outside every label's box";
    }
  }
}

// The energy bar is full for a rested player and a short red one at a third of his energy; the
// second meter's bar is on the same scale, and all white while he holds turbo.
TEST_P(PlayerTagsTest, AFatigueBarIsFullForARestedPlayerAndShortAndRedForATiredOne) {
  StartTaggedMatch();
  DETAILSVARS.iddisplay = 0;  // the user's side alone
  struct Case {
    int player, energy, meter;
    int energywidth;
    uint32_t energycolour;
    int meterwidth;
    uint32_t metercolour;
    bool turbo = false;
  };
  constexpr uint32_t kGreen = 0x00C800, kYellow = 0xFFF000, kRed = 0xFF0000;
  constexpr uint32_t kBlue = 0x0000C8, kViolet = 0x8000FF, kMagenta = 0xFF00FF, kWhite = 0xFFFFFF;
  const Case cases[] = {{0, kEnergyFull, plrmarks::kBarFull, 40, kGreen, 40, kBlue},
                        {1, kEnergyFull / 2, 11000, 20, kYellow, 13, kMagenta},
                        {2, kEnergyFull, 20000, 40, kGreen, 24, kWhite, true},
                        {3, 5500, 0, 13, kRed, 0, 0}};
  for (const Case& c : cases) {
    table_.actors[c.player].energy = static_cast<int16_t>(c.energy);
    table_.actors[c.player].meter2 = static_cast<int16_t>(c.meter);
    table_.actors[c.player].flags = c.turbo ? kActorTurbo : 0;
  }
  const platform::Frame frame = Frame("fatigue");
  const auto widest = [&](const SCREENBOX& box, uint32_t rgb) {
    const uint16_t pixel =
        static_cast<uint16_t>((rgb >> 19 & 31) << 11 | (rgb >> 10 & 63) << 5 | (rgb >> 3 & 31));
    int most = 0;
    for (int y = std::max(0, int(box.top)); y < std::min(480, int(box.bottom) + 1); ++y) {
      int run = 0;
      for (int x = std::max(0, int(box.left) - 1); x < std::min(640, int(box.right) + 1); ++x) {
        run = frame.at(x, y) == pixel ? run + 1 : 0;
        most = std::max(most, run);
      }
    }
    return most;
  };
  for (const Case& c : cases) {
    const SCREENBOX& box = g_playerMarks[c.player].label;
    ASSERT_FALSE(box.Empty()) << c.player;
    EXPECT_EQ(widest(box, c.energycolour), c.energywidth) << "energy " << c.energy;
    if (c.meterwidth) {
      EXPECT_EQ(widest(box, c.metercolour), c.meterwidth) << "meter " << c.meter;
    }
    if (c.turbo) {
      for (const uint32_t colour : {kBlue, kViolet, kMagenta})
        EXPECT_EQ(widest(box, colour), 0) << "a turbo in use draws its bar in white alone";
    }
  }
}

RUN_WITH_EACH_DRIVER(PlayerTagsTest);

}  // namespace
