#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <cstring>

#include "game/render/camera.h"
#include "game/render/frame/game_frame.h"
#include "game/render/model/model.h"
#include "game/render/renderer.h"
#include "game/render/scene/arena_models.h"
#include "game/render/scene/scene_tree.h"
#include "game/render/view.h"
#include "game/state/details.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "mkdata/formats/archive.h"
#include "mkdata/formats/model_file.h"
#include "platform/clock.h"
#include "support/driver_test.h"
#include "support/match_frame.h"
#include "support/scratch_drive.h"
#include "vaun/file/devices/blocking_file.h"
#include "vaun/file/devices/file_system.h"
#include "vaun/geom/geom.h"

namespace {

constexpr uint32_t kFloorColour = 0xFFC08040;

class GameFrameTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    StartMatchFrame();
    floor_ = FloorQuad("crt_4", -1600, -3008, 1600, 3008, 0, kFloorColour);
    g_arena = {};
    g_arena.background = &floor_;
    SceneTree_Build();
    for (CAMREC& camera : g_cameras) {
      camera = {};
      // Behind one baseline, up in the stands, looking down the court.
      camera.pose = {-4600 << 13, 0, 1400 << 13, 16384 << 16, -3000 << 16, 65536};
    }
    g_currentCamera = &g_cameras[0];
  }
  void TearDown() override {
    g_arena = {};
    SceneTree_Clear();
    g_bInMatch = false;
    DriverTest::TearDown();
  }

  // What the frame showed; it has flipped the pages itself.
  static platform::Frame Shown(const std::string& name) {
    platform::Frame frame = platform::ShownFrame();
    if (const char* folder = std::getenv("KOV_SHOTS"))
      SavePng565(std::string(folder) + "/" + name + "_" + GetParam() + ".png", frame.pixels.data(),
                 frame.width, frame.height);
    return frame;
  }

  static uint32_t Pixel(const platform::Frame& frame, int x, int y) {
    return frame.pixels[y * frame.width + x];
  }

  MODELPIECE floor_;
};

TEST_P(GameFrameTest, OneViewShowsTheCourt) {
  Draw_GameFrame();
  const platform::Frame frame = Shown("one_view");
  EXPECT_EQ(Pixel(frame, 320, 300), 0xC408u) << "the floor, in 5-6-5";
  EXPECT_EQ(Pixel(frame, 320, 40), 0u) << "above the far baseline";
}

TEST_P(GameFrameTest, TwoViewsInTheShootoutAreDividedByABarInTheMiddle) {
  GAMESETUP.threepoint = 1;
  GAMESETUP.viewports = 2;
  Draw_GameFrame();
  const platform::Frame frame = Shown("two_views");
  EXPECT_EQ(Pixel(frame, 160, 300), 0xC408u);
  EXPECT_EQ(Pixel(frame, 480, 300), 0xC408u);
  EXPECT_EQ(Pixel(frame, 320, 300), 0xFFFFu);
  EXPECT_EQ(Pixel(frame, 317, 300), 0x0000u);
}

RUN_WITH_EACH_DRIVER(GameFrameTest);

// A match started by the renderer itself, from an archive that holds the court.
class MatchStartTest : public GameFrameTest {
 protected:
  void SetUp() override {
    GameFrameTest::SetUp();
    g_arena = {};
    if (!FELOCK) FELOCK = CRITSECT_create();
    FILESYS_init(0, 0, 128);
    MODEL court;
    court.pieces.push_back(floor_);
    court.pieces[0].vertices.assign(4, BRAXELVERTEX{0, 0, 0, 0, kFloorColour, 0, 0, 0});
    // The arena's court, which a side without a court of its own takes.
    WriteScratchFile("common.viv", mkdata::Archive({}));
    WriteScratchFile("teamdata.viv", mkdata::Archive({{"xxcrt.bin", mkdata::WriteModel(court)}}));
    ASSERT_TRUE(FILE_openarchive("C:\\GAME\\common.viv", 0, kFileDefaultPriority, &archive_));
    ASSERT_TRUE(FILE_openarchive("C:\\GAME\\teamdata.viv", 0, kFileDefaultPriority, &teams_));
    MATCHSETUP = {};
    feglobal = {};
    std::strcpy(feglobal.basefolder, "C:\\GAME");
    std::strcpy(MATCHSETUP.court_code, "rd");
    std::strcpy(MATCHSETUP.home_team.location.model, "staa");
  }
  void TearDown() override {
    FILE_closearchive(teams_, kFileDefaultPriority);
    FILE_closearchive(archive_, kFileDefaultPriority);
    FILESYS_shutdown();
    GameFrameTest::TearDown();
  }

  platform::Frame PlayOneFrame(const std::string& name) {
    char arena[3] = "XX";
    g_bInMatch = false;
    RENDER_Init(false, arena, "xx", "xx");
    g_bInMatch = true;
    MATCHGLOBALS.drawflag = 1;
    Draw_GameFrame();
    platform::Frame frame = Shown(name);
    g_bInMatch = false;
    RENDER_Shutdown();
    return frame;
  }

  int archive_ = 0;
  int teams_ = 0;
};

TEST_P(MatchStartTest, AMatchDrawsTheCourtItLoadedAndTheNextMatchTheSame) {
  const platform::Frame first = PlayOneFrame("first_match");
  EXPECT_EQ(Pixel(first, 320, 300), 0xC408u);
  EXPECT_FALSE(GAMESETUP.courtflag);
  const platform::Frame second = PlayOneFrame("second_match");
  EXPECT_EQ(first.pixels, second.pixels);
}

TEST_P(MatchStartTest, APlayersHeadModelsAreCopiedUnderPlainNamesOnly) {
  WriteScratchFile("plrdata.viv", mkdata::Archive({{"2jones.bin", mkdata::ToBytes("two")},
                                                   {"3jones.bin", mkdata::ToBytes("three")},
                                                   {"4jones.bin", mkdata::ToBytes("four")}}));
  int players = 0;
  ASSERT_TRUE(FILE_openarchive("C:\\GAME\\plrdata.viv", 0, kFileDefaultPriority, &players));
  MATCHSETUP.home.player_count = 2;
  std::strcpy(MATCHSETUP.home.players[0].PLAYERPKG, "xjones.fsh");
  std::strcpy(MATCHSETUP.home.players[1].PLAYERPKG, "x..\\..\\evil");
  PlayOneFrame("heads");
  FILE_closearchive(players, kFileDefaultPriority);
  EXPECT_EQ(ReadScratchText("kovtemp/3jones.bin"), "three");
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(ScratchFolder()))
    if (entry.is_regular_file()) written.push_back(entry.path().filename().string());
  std::sort(written.begin(), written.end());
  EXPECT_THAT(written, testing::IsSupersetOf({"2jones.bin", "3jones.bin", "4jones.bin"}));
  for (const std::string& name : written) EXPECT_EQ(name.find("evil"), std::string::npos) << name;
}

RUN_WITH_EACH_DRIVER(MatchStartTest);

}  // namespace

namespace {

// Every list of indices that reached the driver, in order; each one a stage.
std::vector<const int*> g_lists;
bool g_slowDraws;

void RecordList(int, const BRAXELVERTEX*, const int* indices) {
  g_lists.push_back(indices);
  if (g_slowDraws) platform::StepClock(40);
}

class StagedFrameTest : public GameFrameTest {
 protected:
  void SetUp() override {
    GameFrameTest::SetUp();
    pieces_.clear();
    for (int i = 0; i < 3; ++i) {
      MODELPIECE piece = FloorQuad("crt_4", -60, -90 + 60 * i, 60, -40 + 60 * i, 0, kFloorColour);
      for (int part = 0; part < 2; ++part) piece.parts.push_back(piece.parts[0]);
      pieces_.push_back(piece);
    }
    for (size_t i = 0; i + 1 < pieces_.size(); ++i) pieces_[i].next = &pieces_[i + 1];
    g_arena.background = &pieces_[0];
    // Straight down from high above, so that every piece lies well inside the view.
    g_cameras[0].pose = {0, 0, 4000 << 13, 16384 << 16, -16384 << 16, 65536};
    g_lists.clear();
    g_slowDraws = false;
    GEOM_setdrawhooks({.drawquadmesh = RecordList});
    platform::SetClockSpeed(0);
  }
  void TearDown() override {
    platform::SetClockSpeed(1);
    GEOM_setdrawhooks({});
    GameFrameTest::TearDown();
  }

  // Calls until the frame is done; how many calls it took.
  int DrawInSlices(int stage) {
    int calls = 1;
    while ((stage = RENDER_GameFrame(stage)) != 0) ++calls;
    return calls;
  }

  std::vector<MODELPIECE> pieces_;
};

TEST_P(StagedFrameTest, ASlowFrameGoesOnWhereItStoppedAndDrawsEachPartOnce) {
  EXPECT_EQ(DrawInSlices(0), 1) << "a quick frame is done in one call";
  const std::vector<const int*> whole = g_lists;
  ASSERT_EQ(whole.size(), 9u);
  g_lists.clear();
  g_slowDraws = true;
  const int calls = DrawInSlices(0);
  EXPECT_EQ(g_lists, whole);
  EXPECT_EQ(calls > 1, g_bSoftDriver) << "a card's frame is never cut short";
}

// A walk of more pieces than any stage number of the items goes on to its last piece when it is
// resumed, and draws each of them once.
TEST_P(StagedFrameTest, ALongWalkResumedGoesOnToItsLastPiece) {
  constexpr int kPieces = 260;
  pieces_.assign(kPieces, FloorQuad("crt_4", -60, -60, 60, 60, 0, kFloorColour));
  for (int i = 0; i + 1 < kPieces; ++i) pieces_[i].next = &pieces_[i + 1];
  g_arena.background = &pieces_[0];
  DrawInSlices(0);
  const std::vector<const int*> whole = g_lists;
  ASSERT_EQ(whole.size(), size_t{kPieces});
  g_lists.clear();
  g_slowDraws = true;
  const int calls = DrawInSlices(0);
  EXPECT_EQ(g_lists, whole);
  // The stages handed back run far past the numbers that the items' stages take.
  if (g_bSoftDriver) {
    EXPECT_GT(calls, kPieces / 2);
  }
}

TEST_P(StagedFrameTest, AStageOfMinusOneBeginsTheFrameAgain) {
  if (!g_bSoftDriver) GTEST_SKIP() << "a card's frame is never cut short";
  g_slowDraws = true;
  const int stage = RENDER_GameFrame(0);
  ASSERT_NE(stage, 0);
  g_lists.clear();
  g_slowDraws = false;
  DrawInSlices(-1);
  ASSERT_EQ(g_lists.size(), 9u);
  EXPECT_EQ(g_lists.front(), pieces_[0].parts[0].quads.data());
}

RUN_WITH_EACH_DRIVER(StagedFrameTest);

}  // namespace
