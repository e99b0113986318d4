#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/render/camera.h"
#include "game/render/effects/shape_texels.h"
#include "game/render/frame/game_frame.h"
#include "game/render/player/player_looks.h"
#include "game/render/player/player_texture.h"
#include "game/render/scene/arena_models.h"
#include "game/render/scene/scene_tree.h"
#include "game/render/textures/texture_table.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "support/court_players.h"
#include "support/driver_test.h"
#include "support/match_frame.h"
#include "support/png.h"
#include "vaun/file/packing/pack.h"
#include "vaun/gfx/pixels/pixel_format.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/render_state.h"

namespace {

using namespace plrtex;

// An entry of a staged archive, unpacked.
using courtplayers::StagedEntry;

SHAPEFILE* Shapes(std::vector<uint8_t>& bytes) {
  return const_cast<SHAPEFILE*>(SHAPE_parsefile(bytes));
}

// The staged files that a player's atlas is painted from.
struct LookFiles {
  std::vector<uint8_t> build = Common("plbuild.fsh"), armslegs = Common("armslegs.fsh"),
                       mouth = Common("mout.fsh"), face = Player("0defface.fsh");
  std::vector<uint8_t> fonts[4] = {Common("largjers.fsh"), Common("smaljers.fsh"),
                                   Common("largjers2.fsh"), Common("smaljers2.fsh")};

  static std::vector<uint8_t> Common(const std::string& name) {
    return StagedEntry("miscgame", "common.viv", name);
  }
  static std::vector<uint8_t> Team(const std::string& name) {
    return StagedEntry("teamdata", "teamdata.viv", name);
  }
  static std::vector<uint8_t> Player(const std::string& name) {
    return StagedEntry("plrdata", "plrdata.viv", name);
  }

  PLRTEXCONTEXT Context(const SEPLAYER& player, SHAPEFILE* atlas, std::vector<uint8_t>& uniform,
                        const char* team) {
    PLRTEXCONTEXT context;
    context.player = &player;
    context.atlas = atlas;
    context.uniform = Shapes(uniform);
    context.build = Shapes(build);
    context.armslegs = Shapes(armslegs);
    context.mouth = Shapes(mouth);
    context.face = Shapes(face);
    for (int i = 0; i < 4; ++i) context.fonts[i] = Shapes(fonts[i]);
    std::strncpy(context.team, team, 3);
    return context;
  }
};

uint32_t Texel(const SHAPEFILE* atlas, const char* level, int x, int y) {
  return SHAPE_Texel(PLRTEX_Find(atlas, level), x, y) & 0xFFFFFF;
}

class PlayerTextureTest : public testing::Test {
 protected:
  void SetUp() override {
    g_bSoftDriver = false;
    g_TextureLevel = 3;
    player_.COLOR = 4;
    player_.NUMBER = 23;
    std::strcpy(player_.NAME, "Halvorsen");
  }
  void TearDown() override { g_TextureLevel = 0; }

  SEPLAYER player_{};
  LookFiles files_;
};

TEST_F(PlayerTextureTest, AMaskEntryTakesTheFirstColourExactlyAndOthersKeepTheirs) {
  std::vector<uint8_t> uniform = LookFiles::Team("xxhom.fsh");
  ASSERT_FALSE(uniform.empty());
  SHAPEFILE* file = Shapes(uniform);
  // A small palette of its own: pure first, pure second, half of each, a dark blue, white.
  SHAPE* clut = SHAPE_clut(SHAPE_entry(file, 0));
  ASSERT_NE(clut, nullptr);
  const uint32_t entries[5] = {0xFFFF0000, 0xFF00FF00, 0xFF808000, 0xFF020240, 0xFFF4F4EE};
  std::memcpy(clut->pixels(), entries, sizeof entries);
  SHAPE_Recolour(file, 0xFF123456, 0xFFA0B0C0);
  uint32_t out[5];
  std::memcpy(out, clut->pixels(), sizeof out);
  EXPECT_EQ(out[0], 0xFF123456u);
  EXPECT_EQ(out[1], 0xFFA0B0C0u);
  EXPECT_EQ(out[2], 0xFF59728Cu) << "half of each, rounded and capped";
  EXPECT_EQ(out[3], 0xFF020240u) << "blue 0x40 is no mask";
  EXPECT_EQ(out[4], 0xFFF4F4EEu);
}

TEST_F(PlayerTextureTest, NumbersAndNamesArePrintedAsTheJerseyShowsThem) {
  char text[4];
  for (const auto& [number, shown] : std::vector<std::pair<int, std::string>>{
           {-1, "00"}, {-5, "00"}, {0, "0"}, {7, "7"}, {23, "23"}}) {
    PLRTEX_NumberText(number, text);
    EXPECT_EQ(text, shown) << number;
  }
  const std::vector<uint8_t> lettering = PLRTEX_Lettering("D\xC9sir\xE9 O'Ne1ll \xD0");
  EXPECT_EQ(std::string(lettering.begin(), lettering.end()), "DESIRE O'NELL \xD0");
}

TEST_F(PlayerTextureTest, ATemplateThatStartsAtLevelOneBuildsItsChainFromThere) {
  std::vector<uint8_t> atlas = LookFiles::Common("pltemp.fsh");
  std::vector<uint8_t> uniform = LookFiles::Team("llhom.fsh");
  ASSERT_FALSE(atlas.empty());
  SHAPEFILE* file = Shapes(atlas);
  ASSERT_EQ(PLRTEX_Find(file, "mip0"), nullptr);
  PLRTEXCONTEXT context = files_.Context(player_, file, uniform, "HLL");
  PLRTEX_Build(&context);
  EXPECT_EQ(context.level, 1);
  // The shoes of layout A at level 1 sit at (208, 224) 48 x 32: white, their sole dark.
  const uint32_t shoe = Texel(file, "mip1", 230, 232);
  EXPECT_GT(shoe & 0xFF, 0xC0u) << std::hex << shoe;
  EXPECT_EQ(Texel(file, "mip2", 115, 119), Texel(file, "mip2", 116, 119))
      << "the smaller levels are filtered from the painted one";
  EXPECT_NE(Texel(file, "mip3", 2, 2), 0x808080u) << "the jersey reaches level 3";
}

TEST_F(PlayerTextureTest, TheDetailLevelChoosesOneAtlasOrASecondForTheHead) {
  std::vector<uint8_t> uniform = LookFiles::Team("llawy.fsh");
  for (const auto& [name, second] :
       std::vector<std::pair<std::string, bool>>{{"pltemp.fsh", false},
                                                 {"pltemp2.fsh", true},
                                                 {"pltemp3.fsh", false},
                                                 {"pltemp4.fsh", true}}) {
    std::vector<uint8_t> atlas = LookFiles::Common(name);
    SHAPEFILE* file = Shapes(atlas);
    PLRTEXCONTEXT context = files_.Context(player_, file, uniform, "ALL");
    PLRTEX_Build(&context);
    EXPECT_EQ(context.second, second) << name;
    const char* facelevel = second ? (context.level ? "m2p1" : "m2p0") : "mip1";
    const PLRTEXENTRY& face = PLRTEX_Layout(second)[kFace][size_t(context.level)];
    // The skin between the eyes.
    const int x = face.x + face.width / 2, y = face.y + face.height * 40 / 100;
    const uint32_t skin = Texel(file, second ? facelevel : (context.level ? "mip1" : "mip0"), x, y);
    EXPECT_GT(skin >> 16 & 0xFF, skin & 0xFF) << name << " " << std::hex << skin;
  }
}

TEST_F(PlayerTextureTest, APadOfZeroIsNoneButASockOfZeroIsTheFirstSock) {
  std::vector<uint8_t> uniform = LookFiles::Team("llhom.fsh");
  std::vector<uint8_t> atlas = LookFiles::Common("pltemp3.fsh");
  const PLRTEXENTRY& leg = PLRTEX_Layout(false)[kLeftLeg][0];
  // Knee pads of colour 2 (red) on the left knee, 0 on the right; socks 1 (black).
  player_.LKNEEPADS = 3;
  player_.RKNEEPADS = 0;
  player_.SOCKS = 1;
  SHAPEFILE* file = Shapes(atlas);
  PLRTEXCONTEXT context = files_.Context(player_, file, uniform, "HLL");
  PLRTEX_Build(&context);
  const PLRTEXENTRY& right = PLRTEX_Layout(false)[kRightLeg][0];
  const uint32_t kneeleft = Texel(file, "mip0", leg.x + 64, leg.y + 40);
  const uint32_t kneeright = Texel(file, "mip0", right.x + 64, right.y + 40);
  EXPECT_GT(kneeleft >> 16 & 0xFF, 0x90u) << std::hex << kneeleft;
  EXPECT_LT(kneeleft & 0xFF, 0x60u);
  EXPECT_NE(kneeleft, kneeright);
  const uint32_t sock = Texel(file, "mip0", leg.x + 64, leg.y + 86);
  EXPECT_LT(sock & 0xFFFFFF, 0x303030u) << std::hex << sock;
  player_.SOCKS = 0;
  atlas = LookFiles::Common("pltemp3.fsh");
  file = Shapes(atlas);
  context = files_.Context(player_, file, uniform, "HLL");
  PLRTEX_Build(&context);
  EXPECT_GT(Texel(file, "mip0", leg.x + 64, leg.y + 86) & 0xFF, 0xD0u) << "sock 0 is white";
}

TEST_F(PlayerTextureTest, TheJerseyCarriesItsNumberFrontAndBackUnlessTheFaceBringsItsOwn) {
  std::vector<uint8_t> uniform = LookFiles::Team("llhom.fsh");
  std::vector<uint8_t> atlas;
  const auto build = [&](int number) {
    player_.NUMBER = static_cast<int8_t>(number);
    atlas = LookFiles::Common("pltemp3.fsh");
    PLRTEXCONTEXT context = files_.Context(player_, Shapes(atlas), uniform, "HLL");
    PLRTEX_Build(&context);
    return Shapes(atlas);
  };
  // The home jersey is white: count what is not, round the front number and on the back.
  const auto lettered = [&](int number) {
    const SHAPEFILE* file = build(number);
    int front = 0, back = 0;
    for (int y = 70; y < 118; ++y)
      for (int x = 150; x < 234; ++x) front += (Texel(file, "mip0", x, y) & 0xFF) < 0x90;
    for (int y = 60; y < 130; ++y)
      for (int x = 0; x < 40; ++x) back += (Texel(file, "mip0", x, y) & 0xFF) < 0x90;
    return std::pair(front, back);
  };
  const auto [front, back] = lettered(23);
  EXPECT_GT(front, 200);
  EXPECT_GT(back, 200);
  const auto [front00, back00] = lettered(-1);
  EXPECT_GT(front00, 200) << "-1 prints 00";
  EXPECT_NE(front00, front);
  files_.face = LookFiles::Player("0lr800.fsh");  // the referee brings his own shirt
  ASSERT_FALSE(files_.face.empty());
  build(23);
  const std::vector<uint8_t> with23 = atlas;
  build(88);
  EXPECT_EQ(atlas, with23) << "no number on a shirt of his own";
}

TEST_F(PlayerTextureTest, TheSecondAtlasTakesTheHeadsFaceStretchedAndItsMouthWidened) {
  HEADMODEL head{};
  for (std::vector<BRAXELVERTEX>& run : head.runs) {
    run.assign(3, BRAXELVERTEX{});
    run[0].u = 80.f / 256, run[0].v = 144.f / 256;   // the middle of the face
    run[1].u = 184.f / 256, run[1].v = 240.f / 256;  // the mouth
    run[2].u = 0.5f / 256, run[2].v = 96.5f / 256;   // a corner of the face's edge
  }
  PLRMODEL_RelocateHeadModel(&head, plrlook::kSecondAtlas);
  for (const std::vector<BRAXELVERTEX>& run : head.runs) {
    EXPECT_FLOAT_EQ(run[0].u, 128.f / 256);
    EXPECT_FLOAT_EQ(run[0].v, 112.f / 256);
    EXPECT_FLOAT_EQ(run[1].u, 128.f / 256);
    EXPECT_FLOAT_EQ(run[1].v, 240.f / 256);
    EXPECT_FLOAT_EQ(run[2].u, 0.5f / 256);
    EXPECT_FLOAT_EQ(run[2].v, 0.5f / 256);
  }
}

// The ten players and the referee in the textures that the match paints for them.
class PlayerLookTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    StartMatchFrame();
    DETAILSVARS.polycount = 2;
    GAMESETUP.referee = 1;
    floor_.pieces.push_back(FloorQuad("crt_4", -1600, -3008, 1600, 3008, 0, 0xFFC08040u));
    g_arena = {};
    g_arena.background = &floor_.pieces[0];
    SceneTree_Build();
    for (CAMREC& camera : g_cameras) camera = {};
    g_cameras[0].pose = {1750 << 13, -2900 << 13, 1100 << 13, 0, -3600 << 16, 40000};
    g_currentCamera = &g_cameras[0];
    DTEX_init(kTextureHeap);
    ASSERT_TRUE(table_.Load());
    table_.Place();
  }
  void TearDown() override {
    for (PLAYERSLOT& slot : g_playerSlots) PLRTEX_FreeTextures(slot.textures);
    for (std::vector<uint8_t>& atlas : atlases_) Forget(atlas);
    g_arena = {};
    SceneTree_Clear();
    g_bInMatch = false;
    g_TextureLevel = 0;
    DETAILSVARS = {};
    GAMESETUP = {};
    DriverTest::TearDown();
  }

  // Paints each slot's atlas as the match does and gives the slot its textures.
  void Dress(const char* templ) {
    static constexpr const char* kNames[10] = {"HALVORSEN", "WICKCOMBE", "CLAVHAM",  "THACKRIDGE",
                                               "TREWELL",   "LATHFORD",  "ASHRIDGE", "CORLISS",
                                               "MAYHEW",    "JESRIDGE"};
    std::vector<uint8_t> home = LookFiles::Team("llhom.fsh"), away = LookFiles::Team("lcawy.fsh");
    LookFiles files;
    const std::vector<uint8_t> face = files.face;
    for (int slot = 0; slot < plrmodel::kSlots; ++slot) {
      PLAYERSLOT& out = g_playerSlots[slot];
      for (DTEX_Texture*& texture : out.textures) {
        if (texture) DTEX_destroy(texture);
        texture = nullptr;
      }
      const bool referee = slot == plrmodel::kRefereeSlot;
      SEPLAYER player = referee ? SEPLAYER{} : table_.players[slot];
      if (!referee) {
        player.NUMBER = static_cast<int8_t>(slot * 7 + 3);
        std::strcpy(player.NAME, kNames[slot]);
      }
      Forget(atlases_[slot]);
      atlases_[slot] = LookFiles::Common(templ);
      // League players' own faces: "plr001" wears "0lr001.fsh".
      char own[16];
      std::snprintf(own, sizeof own, "0lr%03d.fsh", referee ? 800 : slot + 1);
      files.face = LookFiles::Player(own);
      if (files.face.empty()) files.face = face;
      PLRTEXCONTEXT context = files.Context(player, Shapes(atlases_[slot]), slot < 5 ? home : away,
                                            slot < 5 ? "HLL" : "ALC");
      PLRTEX_Build(&context);
      // The slot's own heads, moved onto the second atlas when there is one.
      for (int h = 0; h < 3; ++h) {
        heads_[slot][h] = std::make_unique<HEADMODEL>(*table_.heads[h]);
        if (context.second)
          PLRMODEL_RelocateHeadModel(heads_[slot][h].get(), plrlook::kSecondAtlas);
        out.heads[h] = heads_[slot][h].get();
      }
      PLRTEX_CreateTextures(context.atlas, out.textures);
      PLRTEX_Upload(context.atlas, out.textures);
    }
    // As a change of mode sends them again: the floor's picture for the reflections stays made.
    DTEX_releaseall();
    DTEX_upload();
  }

  // The upload put the atlas's levels in the texture table.
  static void Forget(std::vector<uint8_t>& atlas) {
    if (atlas.empty()) return;
    const SHAPEFILE* file = Shapes(atlas);
    for (int i = 0; i < SHAPE_count(file); ++i) TexTable_Forget(SHAPE_entry(file, i));
  }

  platform::Frame Frame(const std::string& name) {
    Draw_GameFrame();
    return Shown(name);
  }

  static int Count(const platform::Frame& frame, auto predicate) {
    return static_cast<int>(
        std::count_if(frame.pixels.begin(), frame.pixels.end(), [&](uint16_t p) {
          return predicate((p >> 11) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3);
        }));
  }

  MODEL floor_;
  courtplayers::Table table_;
  std::vector<uint8_t> atlases_[plrmodel::kSlots];
  std::unique_ptr<HEADMODEL> heads_[plrmodel::kSlots][3];
  static constexpr int kTextureHeap = 32 << 20;  // as a match has it
};

TEST_P(PlayerLookTest, BothSidesWearTheirTeamsUniformsAtEveryTextureDetail) {
  for (const auto& [level, templ] :
       std::vector<std::pair<int, const char*>>{{1, "pltemp.fsh"}, {4, "pltemp4.fsh"}}) {
    g_TextureLevel = level;
    Dress(templ);
    const platform::Frame frame = Frame("looks" + std::to_string(level));
    // Home: white with teal (0E6B73) trim; away: wine red (8C1238) with gold.
    const int white = Count(frame, [](int r, int g, int b) {
      return r > 140 && std::abs(r - g) < 24 && std::abs(r - b) < 32;
    });
    const int wine =
        Count(frame, [](int r, int g, int b) { return r > 90 && r < 200 && g < 60 && b < 90; });
    EXPECT_GT(white, 1500) << level;
    EXPECT_GT(wine, 1500) << level;
  }
  // Closer, for the faces and lettering.
  g_cameras[0].pose.zoom = 12000;
  Frame("looks_near");
}

RUN_WITH_EACH_DRIVER(PlayerLookTest);

}  // namespace
