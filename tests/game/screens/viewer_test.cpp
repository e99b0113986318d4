// The front end's player viewer: its shattering, its fades, its build classes and the slots that
// it answers for; and the preview of the player being made.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "game/base/screen.h"
#include "game/base/vpath.h"
#include "game/league/engine.h"
#include "game/league/saves/saves.h"
#include "game/league/tables/players.h"
#include "game/league/tables/teams.h"
#include "game/render/player/head_shapes.h"
#include "game/render/player/player_looks.h"
#include "game/render/player/player_model.h"
#include "game/render/player/player_pose.h"
#include "game/render/player/player_texture.h"
#include "game/screens/viewer/create_player_preview.h"
#include "game/screens/viewer/fe_player.h"
#include "game/state/actor.h"
#include "game/state/game_files.h"
#include "support/game_fixture.h"
#include "vaun/core/diagnostics/print.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/devices/blocking_file.h"
#include "vaun/file/loading/whole_file.h"
#include "vaun/gfx/shapes/shape_file.h"

namespace {

using namespace feplayer;

BRAXELVERTEX At(float x, float y) {
  BRAXELVERTEX v{};
  v.x = x;
  v.y = y;
  return v;
}

TEST(Viewer, AShatteringTriangleShrinksTowardThePointOfItsForm) {
  const BRAXELVERTEX triangle[3] = {At(0, 0), At(2, 0), At(0, 2)};
  struct Case {
    int state;
    float x, y;
  };
  // Not the circumcentre: the second form's point lies outside the triangle.
  for (const Case& c : {Case{kShatterOut, 1, 1}, Case{kShatterIn, 1, 1}, Case{kShatterOut2, 1, -8},
                        Case{kShatterIn2, 1, -8}}) {
    float x = -1, y = -1;
    EXPECT_TRUE(Calculate_Effect_FEPlayer(triangle, c.state, &x, &y)) << c.state;
    EXPECT_FLOAT_EQ(x, c.x) << c.state;
    EXPECT_FLOAT_EQ(y, c.y) << c.state;
  }
}

TEST(Viewer, TheBuildClassFollowsWeightForHeightWithinOneToSeven) {
  struct Case {
    double height, weight;
    int buildclass;
  };
  for (const Case& c : {Case{63, 110, 1}, Case{63, 120, 2}, Case{63, 100, 1}, Case{90, 200, 1},
                        Case{70, 400, 7}, Case{77, 235, 7}})
    EXPECT_EQ(FEPLAYER_BuildClass(c.height, c.weight), c.buildclass) << c.height << " " << c.weight;
  EXPECT_FLOAT_EQ(FEPLAYER_ScaleAcross(8), 1.15f);
  EXPECT_FLOAT_EQ(FEPLAYER_ScaleUp(8), 1.0f);
  EXPECT_EQ(FEPLAYER_HeightFactor(77), (77 << 16) / 78);
}

TEST(Viewer, OnlySlotsEightAndNineAnswer) {
  FEPLAYER_SetFade(kFirstSlot, 2.5f);
  EXPECT_FLOAT_EQ(FEPLAYER_GetAlpha(kFirstSlot), 1.0f);
  FEPLAYER_SetFade(kFirstSlot + 1, -1);
  EXPECT_FLOAT_EQ(FEPLAYER_GetAlpha(kFirstSlot + 1), 0.0f);
  for (int slot : {0, 7, 10, 32}) {
    FEPLAYER_SetState(slot, kFadeOut);
    FEPLAYER_SetFade(slot, 0.25f);
    FEPLAYER_SetPosition(slot, 3);
    EXPECT_EQ(FEPLAYER_GetState(slot), 0);
    EXPECT_FLOAT_EQ(FEPLAYER_GetAlpha(slot), 1.0f);
    EXPECT_EQ(FEPLAYER_GetPosition(slot), 0);
    EXPECT_EQ(FEPLAYER_Slot(slot), nullptr);
  }
}

TEST(Viewer, WithoutFurtherPositionsTheFigureComesBackToTheFirst) {
  // No screen's row is loaded: the last position is 0.
  FEPLAYER_SetPosition(kFirstSlot, 0);
  EXPECT_EQ(FEPLAYER_GetNextPosition(kFirstSlot), 0);
  EXPECT_EQ(FEPLAYER_GetPrevPosition(kFirstSlot), 0);
}

TEST(Viewer, AFadeDimsAndThinsTheVerticesAndAHoldLeavesThemOpaque) {
  BRAXELVERTEX vertices[2] = {};
  vertices[0].colour = 0x80FF8040;
  vertices[1].colour = 0x00102030;
  FEPLAYER_SetState(kFirstSlot, kFadeOut);
  FEPLAYER_SetFade(kFirstSlot, 0.5f);
  FEPLAYER_SetAlpha(2, vertices, kFirstSlot);
  EXPECT_EQ(vertices[0].colour, 0x80804020u);  // rint(127.5) is 128, and each channel is halved
  EXPECT_EQ(vertices[1].colour, 0x80081018u);
  EXPECT_TRUE(FEPLAYER_IsTranslucent(kFirstSlot));

  FEPLAYER_SetState(kFirstSlot, kHold);
  FEPLAYER_SetFade(kFirstSlot, 1);
  FEPLAYER_SetAlpha(2, vertices, kFirstSlot);
  EXPECT_EQ(vertices[0].colour, 0xFF804020u);
  EXPECT_FALSE(FEPLAYER_IsTranslucent(kFirstSlot));
}

TEST(CreatePlayerPreview, TheChangeWordRebuildsItsPartsInOrderAndClearsWhatEachTakes) {
  using namespace createplayer;
  struct Case {
    uint32_t word;
    std::vector<int> parts;
    uint32_t left;
  };
  for (const Case& c :
       {Case{0x00000001, {kHead, kFace, kTeam, kBody}, 0}, Case{0x00000002, {kHead, kFace}, 0},
        Case{0x00200000, {kHead}, 0}, Case{0x00008000, {kTeam}, 0}, Case{0x00000020, {kBody}, 0},
        Case{0x00004000, {kBuild}, 0}, Case{0x00002000, {kHeight, kBuild}, 0},
        Case{0x01000000, {}, 0x01000000}}) {
    std::vector<int> parts;
    EXPECT_EQ(CREATEPLAYER_Parts(c.word, &parts), c.left) << std::hex << c.word;
    EXPECT_EQ(parts, c.parts) << std::hex << c.word;
  }
}

}  // namespace

namespace {

// The preview on the figure of draw slot 8, on the creation's screen, with the front end's bodies,
// heads and the files that the figures are painted from.
class CreatePlayerPreviewTest : public GameTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(se_load_league(0, kSaveDefault), 0);
    OpenGameArchives({GameFile{"miscgame", "common.viv"}, GameFile{"teamdata", "teamdata.viv"},
                      gamefile::kDefaultHeads, gamefile::kPlayerArchive},
                     &archives_);
    PLRMODEL_LoadAll(/*frontend=*/1);
    RENDINIT_LoadCreatePlayerHeads();
    g_frontEndFigures[0] = &actor_;
    CREATEPLAYER_Start();
    SCREEN_Record(kScreenCreatePlayer);
    SEPLAYER& made = *CREATEPLAYER_GetPreviewInfo();
    made.ISCREATED = 1;
    made.PLAYERID = 7;
    made.HEIGHT = 63;
    made.WEIGHT = 110;
    made.NUMBER = 12;
  }
  void TearDown() override {
    CREATEPLAYER_Stop();
    g_frontEndFigures[0] = nullptr;
    PLRMODEL_FreeFigures();
    RENDINIT_FreeCreatePlayerHeads();
    PLRMODEL_FreeAll();
    SCREEN_Record(kScreenGameSetup);
    CloseGameArchives(&archives_);
    se_exit();
  }
  static std::vector<VECTOR3> Head() {
    const HEADMODEL* head = g_playerSlots[kFirstSlot].heads[0];
    return head ? head->positions : std::vector<VECTOR3>{};
  }
  static std::vector<uint8_t> Atlas() {
    const SHAPEFILE* atlas = PLRMODEL_SlotAtlas(kFirstSlot);
    if (!atlas) return {};
    const auto* bytes = reinterpret_cast<const uint8_t*>(atlas);
    return {bytes, bytes + atlas->size};
  }
  // A head file of the heads' archive as the preview wears it: shaped by the player's looks, its
  // coordinates in the figures' atlas.
  static std::vector<VECTOR3> ShippedHead(const char* name, const SEPLAYER& player) {
    char path[kPathSize];
    VPATH_MakePath(path, gamefile::kDefaultHeads.folder, gamefile::kDefaultHeads.name);
    const MemPtr<uint8_t> file(
        static_cast<uint8_t*>(FILE_loadandunpack((std::string(path) + "|" + name).c_str(), 0)));
    if (!file) return {};
    const auto head = PLRMODEL_ReadHead({file.get(), size_t(MEM_blocksize(file.get()))}, name,
                                        *g_playerModels.body[plrmodel::kLevels - 1],
                                        g_playerModels.necks[plrmodel::kNecks - 1]);
    if (!head) return {};
    float measures[3] = {};
    PLRHEAD_Shape(plrmodel::kLevels - 1, head->positions, *PLRHEAD_Tables(plrmodel::kLevels - 1),
                  player, measures);
    return head->positions;
  }
  ACTOR actor_{};
  std::vector<int> archives_;
};

TEST_F(CreatePlayerPreviewTest, ItsStartPaintsTheMouthIntoTheFiguresAtlas) {
  SEPLAYER player{};
  std::strcpy(player.PLAYERPKG, "plr001");
  ASSERT_TRUE(PLRMODEL_DressFigure(kFirstSlot, player, SETEAM{}));
  SHAPE* level = PLRTEX_Find(PLRMODEL_SlotAtlas(kFirstSlot), "mip1");
  ASSERT_NE(level, nullptr);
  // Layout A's mouth at atlas level 1: 48 x 32 at (160, 224).
  const auto mouth = [&] {
    std::vector<uint8_t> pixels;
    for (int y = 224; y < 256; ++y) {
      const uint8_t* row = level->pixels() + y * SHAPE_rowbytes(level) + 2 * 160;
      pixels.insert(pixels.end(), row, row + 2 * 48);
    }
    return pixels;
  };
  const std::vector<uint8_t> painted = mouth();
  for (int y = 224; y < 256; ++y)
    std::memset(level->pixels() + y * SHAPE_rowbytes(level) + 2 * 160, 0, 2 * 48);
  ASSERT_NE(mouth(), painted);
  CREATEPLAYER_Stop();
  CREATEPLAYER_Start();
  // The mouth file's mouth, as the atlas had it, give or take the filter's rounding.
  const std::vector<uint8_t> again = mouth();
  int far = 0, blank = 0;
  for (size_t i = 0; i + 1 < again.size(); i += 2) {
    const int a = again[i] | again[i + 1] << 8, b = painted[i] | painted[i + 1] << 8;
    blank += a == 0;
    for (const auto& [shift, bits] : {std::pair{11, 31}, {5, 63}, {0, 31}})
      far += std::abs((a >> shift & bits) - (b >> shift & bits)) > bits / 8;
  }
  EXPECT_EQ(blank, 0);
  EXPECT_LT(far, int(again.size() / 2) * 3 / 20) << "of the channels, some at the edges";
  EXPECT_EQ(actor_.kind, kActorReferee) << "the figure of slot 8 is of kind 8 while it previews";
}

TEST_F(CreatePlayerPreviewTest, FollowsTheEditsThatTheChangeWordNames) {
  SEPLAYER& made = *CREATEPLAYER_GetPreviewInfo();
  CREATEPLAYER_Change(0x00002000 | 0x00004000);
  CREATEPLAYER_Update();
  EXPECT_EQ(actor_.heightfactor, (63 << 16) / 78);
  EXPECT_EQ(made.BODYTYPE, 1) << "63 inches and 110 pounds are class 1";
  EXPECT_FLOAT_EQ(g_playerSlots[kFirstSlot].bodyscale[0], FEPLAYER_ScaleAcross(1));
  EXPECT_EQ(PLRMODEL_SlotAtlas(kFirstSlot), nullptr) << "neither height nor build paints";

  CREATEPLAYER_Change(0x00000001);
  CREATEPLAYER_Update();
  EXPECT_EQ(CREATEPLAYER_ChangeWord(), 0u);
  EXPECT_EQ(std::string(made.PLAYERPKG), "AAAA") << "his looks name his face";
  const std::vector<uint8_t> plain = Atlas();
  const std::vector<VECTOR3> round = Head();
  ASSERT_FALSE(plain.empty());
  ASSERT_FALSE(round.empty()) << "a created player wears the head of his face";
  EXPECT_EQ(round, ShippedHead("4cpa.bin", made));

  made.HEADGEO = 1;
  made.FACE = 9;
  CREATEPLAYER_Change(0x00200000);  // a head bit: the head alone
  CREATEPLAYER_Update();
  EXPECT_EQ(made.PLAYERPKG[3], 'J') << "his face names his head";
  EXPECT_EQ(Head(), ShippedHead("4cpj.bin", made)) << "the head of his face, shaped by his looks";
  EXPECT_EQ(Atlas(), plain) << "nothing is painted for the head";
  made.CUSTOMFACE = 1;
  CREATEPLAYER_Change(0x00200000);
  CREATEPLAYER_Update();
  EXPECT_EQ(Head(), ShippedHead("4cpa.bin", made)) << "a face of his own takes the first head";
  made.CUSTOMFACE = 0;
  CREATEPLAYER_Change(0x00200000);
  CREATEPLAYER_Update();
  EXPECT_EQ(made.COLOR, 0) << "the skin comes with the face";

  const std::vector<uint8_t> bald = Atlas();
  made.HAIRSTYLE = 5;
  CREATEPLAYER_Change(0x00000002);  // a face bit
  CREATEPLAYER_Update();
  EXPECT_EQ(std::string(made.PLAYERPKG), "AAFJ");
  EXPECT_EQ(made.COLOR, 2) << "face 9 is the second of the third skin";
  EXPECT_NE(Atlas(), bald) << "his hair on his face";

  made.COLOR = 4;
  CREATEPLAYER_Change(0x00000020);  // a body bit: his skin
  CREATEPLAYER_Update();
  EXPECT_NE(Atlas(), plain);

  const std::vector<uint8_t> skinned = Atlas();
  made.TEAM = 5;
  CREATEPLAYER_Change(0x00008000);  // a team bit: his uniform
  CREATEPLAYER_Update();
  EXPECT_NE(Atlas(), skinned);

  made.WEIGHT = 400;
  CREATEPLAYER_Change(0x00004000);
  CREATEPLAYER_Update();
  EXPECT_EQ(made.BODYTYPE, 7) << "a very heavy player is capped";

  // Past 78 inches the height outgrows the actor's 16-bit word, but not his size.
  for (int height : {78, 79, 84}) {
    made.HEIGHT = static_cast<uint8_t>(height);
    CREATEPLAYER_Change(0x00002000);
    CREATEPLAYER_Update();
    EXPECT_EQ(actor_.sizefactor, (height << 16) / 78) << height << " inches";
  }
}

// The league's players have no heads of their own: each wears the default head shaped by his looks,
// which differ from player to player.
TEST_F(CreatePlayerPreviewTest,
       LeaguePlayersWithoutHeadsOfTheirOwnWearTheDefaultShapedByTheirLooks) {
  std::vector<SEPLAYER> roster(15);
  roster.resize(size_t(se_playr_read_team(1, roster.data(), int(roster.size()))));
  ASSERT_GE(roster.size(), 5u);
  SETEAM team{};
  ASSERT_EQ(se_teams_seek(1), 0);
  se_teams_read(&team, 1);
  const auto looks = [](const SEPLAYER& p) {
    return std::vector<int>{p.HEADGEO, p.NOSEGEO, p.HAIRSTYLE, p.HEADWEAR, p.EYESGEO};
  };
  std::vector<std::vector<VECTOR3>> heads;
  std::vector<std::vector<int>> seen;
  for (const SEPLAYER& player : roster) {
    ASSERT_FALSE(player.ISCREATED);
    ASSERT_TRUE(PLRMODEL_DressFigure(kFirstSlot, player, team)) << player.PLAYERPKG;
    ASSERT_FALSE(Head().empty()) << player.PLAYERPKG;
    for (size_t i = 0; i < seen.size(); ++i)
      if (seen[i] == looks(player)) {
        EXPECT_EQ(heads[i], Head()) << player.PLAYERPKG;
      }
    heads.push_back(Head());
    seen.push_back(looks(player));
  }
  // The rows vary in looks, and so do the heads (a few hair styles share a cut, and a shape).
  std::sort(seen.begin(), seen.end());
  EXPECT_GE(std::unique(seen.begin(), seen.end()) - seen.begin(), 5);
  std::sort(heads.begin(), heads.end(), [](const auto& a, const auto& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](const VECTOR3& p, const VECTOR3& q) {
                                          return std::tie(p.x, p.y, p.z) < std::tie(q.x, q.y, q.z);
                                        });
  });
  EXPECT_GE(std::unique(heads.begin(), heads.end()) - heads.begin(), 5);
}

// The viewer dresses its two slots with some of the game's files missing or unreadable: each file
// that a figure gets none of is reported by its slot, and the viewer goes on.
class ViewerLoadsTest : public GameTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(se_load_league(0, kSaveDefault), 0);
    PRINT_namedevice(kDeviceFirstFree, "viewer", [](int, const char* text) {
      reports_.emplace_back(text);
      return 0;
    });
    PRINT_setdevice(kDeviceFirstFree, true);
    PRINT_setdevice(kDeviceConsole, false);
  }
  void TearDown() override {
    PRINT_setdevice(kDeviceConsole, true);
    PRINT_setdevice(kDeviceFirstFree, false);
    FILE_setloadfilter(nullptr);
    se_exit();
  }
  // The reports of starting the viewer with all but `left_out` of its archives open.
  std::vector<std::string> Start(const GameFile* left_out, FileLoadFilter filter) {
    std::vector<int> archives;
    for (const GameFile& file :
         {GameFile{"miscgame", "common.viv"}, GameFile{"teamdata", "teamdata.viv"},
          gamefile::kDefaultHeads, gamefile::kPlayerArchive})
      if (!left_out || std::strcmp(file.name, left_out->name) != 0)
        OpenGameArchives({file}, &archives);
    PLRMODEL_LoadAll(/*frontend=*/1);
    FILE_setloadfilter(filter);
    reports_.clear();
    FEPLAYER_Init();
    FILE_setloadfilter(nullptr);
    for (int slot : {kFirstSlot, kFirstSlot + 1})
      EXPECT_TRUE(FEPLAYER_Slot(slot)->dressed) << "a figure shows whatever he got";
    FEPLAYER_FreeAll();
    PLRMODEL_FreeAll();
    CloseGameArchives(&archives);
    return std::exchange(reports_, {});
  }
  static inline std::vector<std::string> reports_;
};

// Hands out no block for the entries of a kind, as if their bytes would not unpack.
template <const char* kStart, const char* kEnd>
void* Unreadable(void* block, const char* name, int) {
  const char* entry = std::strrchr(name, '|');
  const std::string_view rest = entry ? entry + 1 : name;
  return rest.starts_with(kStart) && rest.ends_with(kEnd) ? nullptr : block;
}
constexpr char kAny[] = "", kUniform[] = "awy.fsh", kHead[] = "4", kModel[] = ".bin",
               kFaceStart[] = "0", kFace[] = ".fsh";

TEST_F(ViewerLoadsTest, EachFileThatAFigureGetsNoneOfIsReportedBySlot) {
  const GameFile teams{"teamdata", "teamdata.viv"};
  struct Case {
    const char* what;
    const GameFile* left_out;
    FileLoadFilter filter;
    std::vector<std::string> reports;  // each at least once, and nothing else
  };
  const auto both = [](const char* format) {
    std::vector<std::string> reports;
    for (int slot : {8, 9}) {
      char text[96];
      std::snprintf(text, sizeof text, format, slot);
      reports.emplace_back(text);
    }
    return reports;
  };
  const Case cases[] = {
      {"every file there", nullptr, nullptr, {}},
      {"no team archive", &teams, nullptr, both("Couldn't Retrieve Team Texture of Player %d\n")},
      {"no heads", &gamefile::kDefaultHeads, nullptr,
       both("Couldn't Retrieve UniqueHead of Player %d\n")},
      {"uniforms unreadable", nullptr, Unreadable<kAny, kUniform>,
       both("Can't Unpack Data for Team Texture of Player %d\n")},
      {"heads unreadable", nullptr, Unreadable<kHead, kModel>,
       both("Can't Unpack Data for Unique Head of Player %d\n")},
      {"faces unreadable", nullptr, Unreadable<kFaceStart, kFace>,
       both("Can't Unpack Data for Face Texture of Player %d\n")},
  };
  for (const Case& c : cases) {
    std::vector<std::string> reports = Start(c.left_out, c.filter);
    std::sort(reports.begin(), reports.end());
    reports.erase(std::unique(reports.begin(), reports.end()), reports.end());
    EXPECT_EQ(reports, c.reports) << c.what;
    // Without a face of his own or the default one, the face's loader reports its own failure.
    for (const std::string& error : errors.Take())
      EXPECT_THAT(error, testing::StartsWith("Unable to load graphics file: 0")) << c.what;
  }
}

// Anywhere else the change word waits for the creation's screen.
TEST_F(CreatePlayerPreviewTest, WaitsForTheCreationsScreen) {
  SCREEN_Record(kScreenGameSetup);
  CREATEPLAYER_Change(0x00000001);
  CREATEPLAYER_Update();
  EXPECT_EQ(CREATEPLAYER_ChangeWord(), 1u);
  EXPECT_EQ(PLRMODEL_SlotAtlas(kFirstSlot), nullptr);
}

}  // namespace
