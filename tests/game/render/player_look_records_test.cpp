// The look records of the figures seen close: their head textures, faces, uniforms and cards, and
// the measures of a shaped head.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/base/vpath.h"
#include "game/render/effects/shape_texels.h"
#include "game/render/player/head_shapes.h"
#include "game/render/player/player_look_records.h"
#include "game/render/player/player_model.h"
#include "game/state/game_files.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "game/state/player.h"
#include "game/state/team.h"
#include "mkdata/draw/canvas.h"
#include "mkdata/formats/shape_file.h"
#include "support/driver_test.h"
#include "support/game_fixture.h"
#include "support/png.h"
#include "support/runtime.h"
#include "support/scratch_drive.h"
#include "vaun/file/devices/blocking_file.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/render_state.h"

namespace {

using namespace plrlook;

TEST(HeadMeasures, TheFrontTheHeightAndTheThirdComeFromTheBodysFivePoints) {
  const std::vector<VECTOR3> positions = {
      {0, 10, 30}, {0, 12, -20}, {0, 60, -5}, {0, 0, 5}, {0, 58, 5}};
  float measures[3] = {7, 7, 7};
  ASSERT_TRUE(PLRHEAD_Measures(positions, {0, 1, 2, 3, 4}, measures));
  EXPECT_FLOAT_EQ(measures[0], 30 * 0.060074493f);
  EXPECT_FLOAT_EQ(measures[1], 60 * 0.019867286f) << "the higher crown point, the back one";
  EXPECT_FLOAT_EQ(measures[2], (2 - measures[1]) * 60 - 31.272f);
  ASSERT_TRUE(PLRHEAD_Measures(positions, {0, 1, 4, 3, 2}, measures));
  EXPECT_FLOAT_EQ(measures[1], 60 * 0.019867286f) << "a tie of order takes the fifth point";

  float untouched[3] = {7, 7, 7};
  EXPECT_FALSE(PLRHEAD_Measures(positions, {-1, -1, -1, -1, -1}, untouched)) << "no points";
  EXPECT_FALSE(PLRHEAD_Measures(positions, {0, 1, 2, 3, 5}, untouched)) << "past the head";
  EXPECT_EQ(untouched[0], 7);
}

class TurnedShapeTest : public RuntimeTest {};

TEST_F(TurnedShapeTest, RowsBecomeColumnsAtTheGivenCorner) {
  SHAPE* shape = SHAPE_create(3, 2, 16, MEM_defaultflags);
  WINDOW* window = WINDOW_new(4, 4, 16, MEM_defaultflags);
  ASSERT_NE(shape, nullptr);
  ASSERT_NE(window, nullptr);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const uint16_t pixel = static_cast<uint16_t>(0x100 * (y + 1) + x + 1);
      std::memcpy(shape->pixels() + y * SHAPE_rowbytes(shape) + 2 * x, &pixel, 2);
    }
  std::memset(window->pixels, 0, size_t(window->pitch) * 4);
  WINDOW_set(window);
  SHAPE_DrawTurned(shape, 1, 0);
  WINDOW_release();
  const auto at = [&](int x, int y) {
    uint16_t pixel;
    std::memcpy(&pixel, window->address(x, y), 2);
    return pixel;
  };
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(at(1 + y, x), 0x100 * (y + 1) + x + 1) << x << "," << y;
  EXPECT_EQ(at(0, 0), 0) << "left of the corner";
  EXPECT_EQ(at(1, 3), 0) << "below the turned shape";
  WINDOW_destroy(window);
  MEM_free(shape);
}

// The records on the staged game, through each driver, with the front end's bodies and heads and
// a team of the shipped uniforms in the match's home side.
class LookRecordsTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    StartGameModules();
    OpenGameArchives({GameFile{"miscgame", "common.viv"}, GameFile{"teamdata", "teamdata.viv"},
                      gamefile::kPlayerArchive, gamefile::kDefaultHeads},
                     &archives_);
    PLRMODEL_LoadAll(/*frontend=*/1);
    g_TextureLevel = 3;
    MATCHSETUP = {};
    SETEAM& team = MATCHSETUP.home_team;
    team.TEAMNUM = 1;
    std::strcpy(team.TEAMABR2, "ll");
    team.TOP = 0xFF102030;
    team.BOTTOM = 0xFF405060;
    team.BORDER = 0xFF708090;
    team.RIM = 0xFFA0B0C0;
    MATCHSETUP.away_team.TEAMNUM = 2;
    player_.TEAM = 1;
    player_.COLOR = 2;
    std::strcpy(player_.PLAYERPKG, "plr001");
  }
  void TearDown() override {
    PLRLOOK_FreeAll();
    PLRMODEL_FreeAll();
    CloseGameArchives(&archives_);
    StopGameModules();
    g_TextureLevel = 0;
    GAMESETUP = {};
    MATCHSETUP = {};
    DriverTest::TearDown();
  }

  static const SHAPE* Head(int index) {
    DTEX_LockInfo info;
    if (!DTEX_lock(PLRLOOK_Get(index)->headtexture, &info)) return nullptr;
    DTEX_unlock(PLRLOOK_Get(index)->headtexture);
    return info.shape;
  }
  // A texel of the head texture by shares of its side, without its alpha.
  static uint32_t At(int index, double x, double y) {
    const SHAPE* head = Head(index);
    return SHAPE_Texel(head, int(x * head->width), int(y * head->width)) & 0xFFFFFF;
  }
  // KOV_SHOTS names a folder to keep the head texture in.
  static void Keep(int index, const std::string& name) {
    const char* folder = std::getenv("KOV_SHOTS");
    const SHAPE* head = Head(index);
    if (!folder || !head) return;
    std::vector<uint32_t> argb;
    for (int y = 0; y < head->height; ++y)
      for (int x = 0; x < head->width; ++x) argb.push_back(SHAPE_Texel(head, x, y) | 0xFF000000u);
    SavePngArgb(std::string(folder) + "/" + name + "_" + GetParam() + ".png", argb.data(),
                head->width, head->height);
  }
  static std::vector<uint8_t> Pixels(int index) {
    const SHAPE* head = Head(index);
    const uint8_t* pixels = head->pixels();
    return {pixels, pixels + size_t(SHAPE_rowbytes(head)) * size_t(head->height)};
  }

  SEPLAYER player_{};
  std::vector<int> archives_;
};

TEST_P(LookRecordsTest, HeadTexturesFollowTheDetailAndAMatchGivesOnlyTheFirstTwo) {
  for (const int level : {1, 3}) {
    g_TextureLevel = level;
    PLRLOOK_Init(/*frontend=*/true);
    for (int i = 0; i < kLooks; ++i) {
      ASSERT_NE(Head(i), nullptr) << i;
      EXPECT_EQ(Head(i)->width, level < 2 ? 128 : 256) << level;
      EXPECT_NE(At(i, 0.94, 0.87), 0u) << "the mouth in its cell";
      EXPECT_EQ(At(i, 0.5, 0.3), 0u) << "no face yet";
    }
    PLRLOOK_FreeAll();
  }
  PLRLOOK_Init(/*frontend=*/false);
  for (int i = 0; i < kLooks; ++i) EXPECT_EQ(PLRLOOK_Get(i)->headtexture != nullptr, i < 2) << i;
  PLRLOOK_FreeAll();
  GAMESETUP.threepoint = 1;
  PLRLOOK_Init(/*frontend=*/false);
  for (int i = 0; i < kLooks; ++i) EXPECT_NE(PLRLOOK_Get(i)->headtexture, nullptr) << i;
}

TEST_P(LookRecordsTest, APlayerShowsHisFaceCollarJerseyArmAndHisTeamsCard) {
  PLRLOOK_Init(/*frontend=*/true);
  PLRLOOK_SetPlayer(player_, /*away=*/1, 3);
  Keep(3, "head_texture");
  const PLAYERLOOK& look = *PLRLOOK_Get(3);
  EXPECT_STREQ(look.face, "plr001");
  EXPECT_EQ(look.team, 1);
  EXPECT_EQ(look.away, 1);
  EXPECT_EQ(look.skin, 2);
  EXPECT_EQ(look.top, 0xFF102030u);
  EXPECT_EQ(look.bottom, 0xFF405060u);
  EXPECT_EQ(look.border, 0xFF708090u);
  EXPECT_EQ(look.rim, 0xFFA0B0C0u);
  EXPECT_NE(At(3, 0.5, 0.3), 0u) << "his face";
  EXPECT_NE(At(3, 0.3, 0.9), 0u) << "his jersey";
  EXPECT_NE(At(3, 0.7, 0.9), 0u) << "his arm";
  EXPECT_NE(At(3, 0.94, 0.87), 0u) << "the mouth stays";
  ASSERT_NE(look.head, nullptr);
  for (const BRAXELVERTEX& v : look.head->runs[0]) {
    ASSERT_GE(v.u, 0.f);
    ASSERT_LE(v.u, 1.f);
    ASSERT_GE(v.v, 0.f);
    ASSERT_LE(v.v, 1.f);
  }
  EXPECT_EQ(look.head->runs[2].size(), look.head->runs[0].size());
  EXPECT_EQ(look.head->runs[2][0].u, look.head->runs[0][0].u) << "every level on the one texture";

  // His home side is another jersey on the same face.
  const std::vector<uint8_t> away = Pixels(3);
  const uint32_t face = At(3, 0.5, 0.3);
  PLRLOOK_SetPlayer(player_, /*away=*/0, 3);
  EXPECT_EQ(PLRLOOK_Get(3)->away, 0);
  EXPECT_NE(Pixels(3), away);
  EXPECT_EQ(At(3, 0.5, 0.3), face);
}

TEST_P(LookRecordsTest, TwoRecordsOfOneFaceShareNothingButCopies) {
  PLRLOOK_Init(/*frontend=*/true);
  PLRLOOK_SetPlayer(player_, 1, 0);
  PLRLOOK_SetPlayer(player_, 1, 1);
  EXPECT_EQ(Pixels(1), Pixels(0));
  ASSERT_NE(PLRLOOK_Get(1)->head, nullptr);
  EXPECT_NE(PLRLOOK_Get(1)->head.get(), PLRLOOK_Get(0)->head.get());
  EXPECT_EQ(PLRLOOK_Get(1)->head->positions, PLRLOOK_Get(0)->head->positions);
  const std::vector<uint8_t> first = Pixels(0);
  SEPLAYER other = player_;
  std::strcpy(other.PLAYERPKG, "plr002");
  other.COLOR = 5;
  PLRLOOK_SetPlayer(other, 1, 1);
  EXPECT_NE(Pixels(1), first);
  EXPECT_EQ(Pixels(0), first) << "the first record keeps its own";

  PLRLOOK_Empty();
  for (int i : {0, 1}) {
    EXPECT_STREQ(PLRLOOK_Get(i)->face, "") << i;
    EXPECT_EQ(PLRLOOK_Get(i)->head, nullptr) << i;
    EXPECT_EQ(PLRLOOK_Get(i)->team, kUnknown) << i;
    EXPECT_NE(PLRLOOK_Get(i)->headtexture, nullptr) << i;
  }
}

TEST_P(LookRecordsTest, ATeamWithoutAUniformWearsTheGenericOneInItsColours) {
  SETEAM& team = MATCHSETUP.home_team;
  std::strcpy(team.TEAMABR2, "q9");
  team.PCOLORR = 200;
  team.PCOLORG = 30;
  team.PCOLORB = 40;
  team.SCOLORR = team.SCOLORG = team.SCOLORB = 250;
  PLRLOOK_Init(/*frontend=*/true);
  PLRLOOK_SetPlayer(player_, /*away=*/1, 0);
  const SHAPE* jersey = PLRLOOK_Get(0)->jersey;
  ASSERT_NE(jersey, nullptr);
  // The body of the generic away jersey, filtered into the record's shape, is the first colour.
  const uint32_t body = SHAPE_Texel(jersey, 30, 40);
  for (const auto& [shift, channel] : {std::pair{16, 200}, {8, 30}, {0, 40}})
    EXPECT_NEAR(int(body >> shift & 0xFF), channel, 2) << std::hex << body;
  EXPECT_GE(body >> 24, 0xF0u) << "and covers the collar";
}

TEST_P(LookRecordsTest, ANewDetailRemakesTheTexturesAndTheNextShowPaintsAgain) {
  g_TextureLevel = 1;
  PLRLOOK_Init(/*frontend=*/true);
  PLRLOOK_SetPlayer(player_, 1, 0);
  ASSERT_EQ(Head(0)->width, 128);
  g_TextureLevel = 3;
  PLRLOOK_ResizeHeads();
  EXPECT_EQ(Head(0)->width, 256);
  EXPECT_EQ(At(0, 0.5, 0.3), 0u) << "only the mouth";
  EXPECT_NE(At(0, 0.94, 0.87), 0u);
  EXPECT_STREQ(PLRLOOK_Get(0)->face, kRebuild);
  EXPECT_EQ(PLRLOOK_Get(0)->team, kUnknown);
  PLRLOOK_SetPlayer(player_, 1, 0);
  EXPECT_NE(At(0, 0.5, 0.3), 0u) << "the same player is painted again";
}

// A created player's face code names the part files of his face: his headband, his whiskers and
// his hair over the bald face that his code's fourth letter picks.
TEST_P(LookRecordsTest, ACreatedPlayersFaceIsPutTogetherFromThePartsThatHisLooksName) {
  PLRLOOK_Init(/*frontend=*/true);
  const auto show = [&](int index, const char* code, int custom = 0) {
    SEPLAYER made = player_;
    made.ISCREATED = 1;
    made.CUSTOMFACE = custom;
    made.PLAYERID = 77;
    std::strcpy(made.PLAYERPKG, code);
    PLRLOOK_SetPlayer(made, 1, index);
    Keep(index, std::string("created_") + code);
  };
  show(0, "AAAA");                // bald, no whiskers, no band: the first face of the lightest skin
  show(1, "AAFA");                // hair style 5
  show(2, "CDAA");                // a black band and whiskers 3
  show(3, "AAAU");                // the first face of the darkest skin
  show(4, "AAAZ");                // no such face: the default face stands in
  show(5, "AAFB", /*custom=*/1);  // his own picture is not there: the base of his skin

  const auto differs = [&](int a, int b, double x, double y) { return At(a, x, y) != At(b, x, y); };
  EXPECT_NE(At(0, 0.5, 0.3), 0u) << "a bald face has skin";
  EXPECT_TRUE(differs(0, 1, 0.5, 0.05)) << "the hair";
  EXPECT_FALSE(differs(0, 1, 0.5, 0.55)) << "over the same chin";
  EXPECT_TRUE(differs(0, 2, 0.5, 0.18)) << "the band over the forehead";
  EXPECT_TRUE(differs(0, 3, 0.3, 0.4)) << "another skin";
  EXPECT_NE(At(4, 0.3, 0.4), 0u) << "a face, not the bare texture";
  EXPECT_TRUE(differs(5, 1, 0.5, 0.05) || differs(5, 1, 0.3, 0.4)) << "the skin of face 4";
}

// A created player with a face of his own wears the picture "0<PLAYERID>.fsh" that the custom
// textures' folder holds, under his hair.
TEST_P(LookRecordsTest, ACustomFaceIsThePictureInTheUpdateFolderUnderHisHair) {
  mkdata::ShapeFile own;
  for (const auto& [name, width, height] :
       {std::tuple{"face", 320, 192}, {"fac3", 160, 96}, {"fac2", 256, 224}}) {
    mkdata::Canvas canvas(width, height);
    canvas.Rect(0, 0, width, height).Fill(mkdata::Rgb(0x3060C0));
    own.Add(name, canvas, mkdata::Format::kIndexedBlended);
  }
  WriteScratchFile("updateplrdata/077.fsh", own.Finish());
  PLRLOOK_Init(/*frontend=*/true);
  for (const int id : {77, 78}) {
    SEPLAYER made = player_;
    made.ISCREATED = made.CUSTOMFACE = 1;
    made.PLAYERID = static_cast<int16_t>(id);
    std::strcpy(made.PLAYERPKG, "AAFB");
    PLRLOOK_SetPlayer(made, 1, id - 77);
  }
  const uint32_t face = At(0, 0.5, 0.4);
  EXPECT_GT(face & 0xFF, (face >> 16 & 0xFF) + 80) << std::hex << face << ": his own picture";
  EXPECT_NE(At(0, 0.5, 0.05), At(0, 0.5, 0.4)) << "his hair over it";
  const uint32_t other = At(1, 0.5, 0.4);
  EXPECT_GT(other >> 16 & 0xFF, other & 0xFF) << std::hex << other << ": without one, skin";
}

RUN_WITH_EACH_DRIVER(LookRecordsTest);

}  // namespace
