#include <gtest/gtest.h>

#include <cstring>

#include "game/render/arena/arena.h"
#include "game/render/arena/basket.h"
#include "game/render/model/model.h"
#include "game/render/scene/arena_models.h"
#include "game/render/scene/scene_tree.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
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

}  // namespace
