#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/render/arena/arena.h"
#include "game/render/arena/basket.h"
#include "game/render/model/model.h"
#include "game/render/scene/arena_models.h"
#include "game/render/scene/scene_tree.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "mkdata/formats/shape_file.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/texture/render_state.h"

namespace {

MODELPIECE Piece(const char* name) {
  MODELPIECE piece{};
  std::strncpy(piece.name, name, sizeof piece.name);
  return piece;
}

class ArenaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DETAILSVARS = {};
    GAMESETUP = {};
    g_arena = {};
    g_bSoftDriver = false;
  }
  void TearDown() override {
    g_arena = {};
    g_bSoftDriver = false;
  }
};

TEST_F(ArenaTest, PiecesTakeTheFlagsAndRolesThatTheirNamesGive) {
  using namespace model;
  struct Case {
    const char* name;
    int texturedetail;
    bool soft;
    uint32_t before, after;
  };
  const Case kCases[] = {
      {"aann1boards", 1, false, 0, kPerspectiveHint},
      {"aann4drnside", 1, false, 0, kPerspectiveHint},
      {"aann5light", 1, false, 0, kLightPiece},
      {"aann5cnes", 1, false, 0, kLightPiece},
      {"aann5rig", 1, false, 0, 0},
      {"aannmediapeople", 0, false, 0, kHidden},
      {"aannmediapeople", 2, false, kHidden, 0},
      {"aannmediastatic", 0, false, kHidden, 0},
      {"aannmediastatic", 2, false, 0, kHidden},
      {"aann2sftseats", 1, false, 0, kHidden},
      {"aann2sftseats", 1, true, 0, kExactDepth},
      {"aann2hrdseats", 1, true, 0, kHidden | kExactDepth},
      {"aann2stairs", 1, true, 0, 0},
      {"bonnnfloor", 1, true, 0, kExactDepth},
  };
  for (const Case& c : kCases) {
    DETAILSVARS.texturedetail = c.texturedetail;
    g_bSoftDriver = c.soft;
    MODELPIECE piece = Piece(c.name);
    piece.flags = c.before;
    ARENA_ClassifyPiece(&piece, nullptr);
    EXPECT_EQ(piece.flags, c.after)
        << c.name << " detail " << c.texturedetail << (c.soft ? " soft" : "");
  }
}

TEST_F(ArenaTest, TheCourtFloorIsFoundAndAStandBelowItLowersItsBox) {
  MODELPIECE floor = Piece("aann6court");
  floor.box[4] = {0, 0, 0};
  MODELPIECE stand = Piece("aann5stand");
  stand.box[4] = {0, -40, 0};
  MODELPIECE crowd = Piece("aann3crowd");
  DETAILSVARS.crowdanim = 0;
  crowd.parts.emplace_back();
  std::memcpy(crowd.parts[0].tag, "tcrd", 4);
  ARENA_ClassifyPiece(&floor, nullptr);
  ARENA_ClassifyPiece(&stand, &floor);
  ARENA_ClassifyPiece(&crowd, &stand);
  EXPECT_EQ(g_arena.courtfloor, &floor);
  EXPECT_EQ(floor.box[4].y, -40);
  EXPECT_EQ(crowd.parts[0].tag[0], 0) << "without crowd animation the crowd's parts lose their art";
  EXPECT_EQ(crowd.flags, model::kPerspectiveHint | model::kSoftShade);
}

TEST_F(ArenaTest, WithoutABasketModelEverySlotStaysEmpty) {
  std::fill(g_basketSlots, g_basketSlots + kBasketSlots, reinterpret_cast<MODELPIECE*>(&g_arena));
  BASKET_Split();
  for (MODELPIECE* slot : g_basketSlots) EXPECT_EQ(slot, nullptr);
  for (int slot = 0; slot < kBasketSlotsAnEnd; ++slot) BASKET_DrawPiece(0, slot, 0);
}

// A chain of pieces by name, linked in order.
struct Chain {
  explicit Chain(std::initializer_list<const char*> names) {
    for (const char* name : names) pieces.push_back(Piece(name));
    for (size_t i = 0; i + 1 < pieces.size(); ++i) pieces[i].next = &pieces[i + 1];
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const MODELPIECE* piece = &pieces[0]; piece; piece = piece->next)
      names.emplace_back(piece->name, strnlen(piece->name, sizeof piece->name));
    return names;
  }
  void Classify() {
    MODELPIECE* previous = nullptr;
    for (MODELPIECE* piece = &pieces[0]; piece;) {
      MODELPIECE* next = piece->next;
      ARENA_ClassifyPiece(piece, previous);
      if (!previous || previous->next == piece) previous = piece;
      piece = next;
    }
  }
  std::vector<MODELPIECE> pieces;
};

TEST_F(ArenaTest, BenchesTakeTheirRolesAndTheShootoutEmptiesThem) {
  for (int shootout : {0, 1}) {
    g_arena = {};
    GAMESETUP.threepoint = static_cast<int16_t>(shootout);
    Chain chain({"aann6court", "aann2wbenchonly", "aann2westbench", "aann2eastplayers",
                 "aann2westplrrefl", "aann2seats"});
    chain.Classify();
    EXPECT_EQ(g_arena.benches[0][kBenchEmpty], &chain.pieces[1]);
    const std::vector<std::string> names = chain.Names();
    if (shootout) {
      EXPECT_EQ(names, (std::vector<std::string>{"aann6court", "aann2wbenchonly", "aann2seats"}));
      EXPECT_EQ(g_arena.benches[0][kBenchWithPlayers], nullptr);
      EXPECT_EQ(g_arena.benches[0][kBenchReflection], nullptr);
    } else {
      EXPECT_EQ(names, (std::vector<std::string>{"aann6court", "aann2wbenchonly", "aann2westbench",
                                                 "aann2eastplayers", "aann2seats"}))
          << "the players' reflection is drawn only in the floor";
      EXPECT_EQ(g_arena.benches[0][kBenchWithPlayers], &chain.pieces[2]);
      EXPECT_EQ(g_arena.benches[1][kBenchPlayers], &chain.pieces[3]);
      EXPECT_EQ(g_arena.benches[0][kBenchReflection], &chain.pieces[4]);
    }
  }
}

TEST_F(ArenaTest, AGlowPieceMakesAGlowOfEveryTriangleAtItsShortestEdge) {
  MODELPIECE piece = Piece("aann5lits");
  piece.vertexcount = 6;
  // A long thin triangle whose short edge is BC, and one whose short edge is AB.
  piece.positions = {{0, 0, 0}, {100, 0, 0}, {100, 10, 0}, {0, 0, 0}, {0, 4, 0}, {50, 2, 0}};
  ARENA_ClassifyPiece(&piece, nullptr);
  EXPECT_EQ(piece.flags, model::kGlowPiece | model::kNoDepthTest | model::kLightPiece);
  ASSERT_EQ(piece.vertexcount, 2);
  ASSERT_EQ(piece.glows.size(), 2u);
  EXPECT_FLOAT_EQ(piece.glows[0].point.x, 100);
  EXPECT_FLOAT_EQ(piece.glows[0].point.y, 5);
  EXPECT_FLOAT_EQ(piece.glows[0].glow[0], -100 / std::hypot(100.0f, 5.0f));
  EXPECT_FLOAT_EQ(piece.glows[1].point.y, 2);
  EXPECT_FLOAT_EQ(piece.glows[1].glow[0], 1);
}

TEST_F(ArenaTest, ReflectionsDarkenWithHeightUpToTheFadeHeight) {
  struct Case {
    const char* name;
    int refother;
    float y;
    uint32_t faded;
  };
  // 0x80 grey: below the height H the share is (H - y) / (k H), k 4, 2 for the boards, 8 hoops.
  const Case kCases[] = {
      {"aana5stand", 0, 0, 0xFF202020},   {"aana5stand", 0, 100, 0xFF101010},
      {"aana5stand", 0, 250, 0xFF000000}, {"aana5stand", 2, 450, 0xFF101010},
      {"aana1drnside", 0, 0, 0xFF404040}, {"aanahoop", 0, 0, 0xFF101010},
      {"aann5stand", 0, 0, 0xFF808080},  // no reflected copy: left alone
  };
  for (const Case& c : kCases) {
    DETAILSVARS.refother = static_cast<uint8_t>(c.refother);
    ARENA_SetFadeHeight();
    MODELPIECE piece = Piece(c.name);
    piece.vertexcount = 1;
    piece.vertexsets = 2;
    piece.positions = {{0, c.y, 0}};
    piece.vertices.resize(2);
    piece.vertices[0].colour = piece.vertices[1].colour = 0xFF808080;
    ARENA_FadeReflections(&piece);
    EXPECT_EQ(piece.vertices[1].colour, c.faded) << c.name << " at " << c.y;
    EXPECT_EQ(piece.vertices[0].colour, 0xFF808080u);
  }
  // The software driver keeps the copy's colours and fades its alpha, from half strength on the
  // floor to nothing at the fade height.
  g_bSoftDriver = true;
  DETAILSVARS.refother = 0;
  ARENA_SetFadeHeight();
  for (const auto& [y, alpha] : {std::pair{0.0f, 0x80u}, {100.0f, 0x40u}, {600.0f, 0u}}) {
    MODELPIECE piece = Piece("aana5bars");
    piece.vertexcount = 1;
    piece.vertexsets = 2;
    piece.positions = {{0, y, 0}};
    piece.vertices.resize(2);
    piece.vertices[0].colour = piece.vertices[1].colour = 0xFF808080;
    ARENA_FadeReflections(&piece);
    EXPECT_EQ(piece.vertices[1].colour, alpha << 24 | 0x808080) << "at " << y;
  }
  g_bSoftDriver = false;
}

TEST_F(ArenaTest, LampsAndStandsInsideTheFloorsBoxAreMarkedAndTheFloorGetsItsQuad) {
  MODELPIECE floor = Piece("aann6court");
  MODELPIECE under = Piece("aann8surround");
  const auto box = [](MODELPIECE& piece, float x, float z, float low, float high) {
    for (int i = 0; i < 8; ++i) piece.box[i] = {i & 1 ? x : -x, i & 2 ? high : low, i & 4 ? z : -z};
  };
  box(floor, 1600, 3008, 0, 4000);
  box(under, 2400, 3900, 0, 0);
  under.vertexcount = 2;
  under.vertices.resize(2);
  under.vertices[0].colour = 0xFF6E4424;
  under.vertices[1].colour = 0xFF704626;
  g_arena.courtfloor = &floor;
  Chain stands({"aann5lamp", "aann5tower", "aann2seats"});
  box(stands.pieces[0], 100, 100, 10, 20);
  box(stands.pieces[1], 100, 4000, 10, 20);
  box(stands.pieces[2], 100, 100, 10, 20);
  ARENA_ContainInCourt(&stands.pieces[0]);
  EXPECT_TRUE(stands.pieces[0].flags & model::kPlaygroundPiece);
  EXPECT_FALSE(stands.pieces[1].flags & model::kPlaygroundPiece) << "it reaches past the baseline";
  EXPECT_FALSE(stands.pieces[2].flags & model::kPlaygroundPiece) << "only lamps and stands";

  floor.next = &under;
  const MODELPIECE* quad = ARENA_MakeFloorPiece(&floor);
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(std::string(quad->name, 8), "aannflor");
  EXPECT_EQ(quad->flags, model::kSingleQuad | model::kPerspectiveHint);
  ASSERT_EQ(quad->vertices.size(), 4u);
  EXPECT_EQ(quad->vertices[0].x, 2400);
  EXPECT_EQ(quad->vertices[2].z, -3900);
  EXPECT_EQ(quad->vertices[0].u, 7.5f);
  EXPECT_EQ(quad->vertices[1].v, 4.5f);
  EXPECT_EQ(quad->vertices[3].colour, 0xFF6F4525u) << "untextured, it keeps the floor's colour";
  const ARENASTATISTICS figures = ARENA_Statistics(quad);
  EXPECT_EQ(figures.vertices, 4);
  EXPECT_EQ(figures.primitives, 1);
  ARENA_FreeFloorPiece();
}

// The benches take the first four colours of each uniform's "!BEN": home at 1-4, away at 5-8 of
// each bench picture that the court has; what is missing is passed over.
TEST(ArenaBenchColours, EachUniformGivesItsFourColoursToTheBenchesThatTheCourtHas) {
  const uint8_t index[] = {0};
  std::vector<uint32_t> plain(16, 0xFF000000u);
  mkdata::Bytes court = mkdata::ShapeFile()
                            .AddEncoded("tpba", mkdata::IndexedShape(1, 1, index, plain))
                            .AddEncoded("oben", mkdata::IndexedShape(1, 1, index, plain))
                            .Finish();
  const uint32_t bench[] = {0xFF111111, 0xFF222222, 0xFF333333, 0xFF444444, 0xFF555555};
  mkdata::Bytes home =
      mkdata::ShapeFile().AddEncoded("!BEN", mkdata::IndexedShape(1, 1, index, bench)).Finish();
  mkdata::Bytes away =
      mkdata::ShapeFile().AddEncoded("jers", mkdata::IndexedShape(1, 1, index, bench)).Finish();
  auto* file = reinterpret_cast<SHAPEFILE*>(court.data());
  ARENA_CopyBenchColours(file, reinterpret_cast<SHAPEFILE*>(home.data()),
                         reinterpret_cast<SHAPEFILE*>(away.data()));
  ARENA_CopyBenchColours(file, nullptr, nullptr);
  const auto entries = [&](const char* name) {
    std::vector<uint32_t> out(16);
    std::memcpy(out.data(), SHAPE_clut(SHAPE_findentry(file, name))->pixels(), 16 * 4);
    return out;
  };
  const std::vector<uint32_t> tpba = entries("tpba");
  EXPECT_EQ(tpba[0], 0xFF000000u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tpba[1 + i], bench[i]) << i;
  for (int i = 5; i < 9; ++i) EXPECT_EQ(tpba[i], 0xFF000000u) << "the away side has no !BEN";
  EXPECT_EQ(entries("oben"), plain) << "not a bench picture";
}

}  // namespace
