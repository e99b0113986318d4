#include <gmock/gmock.h>

#include "front_end_test.h"
#include "game/frontend/drawing/dirty_rects.h"
#include "game/frontend/drawing/shape_cache.h"
#include "game/frontend/portraits.h"
#include "game/render/camera.h"
#include "game/render/lights.h"
#include "game/render/renderer.h"
#include "game/render/target.h"
#include "game/render/view.h"
#include "game/state/game_setup.h"
#include "vaun/file/loading/whole_file.h"
#include "vaun/geom/camera.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/input/cursor.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class Drawing : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    FE_SetInteractive(true, 0, false);
  }

  static void Add(const MemPtr<SHAPE>& shape, int x, int y, int layer = 1, uint32_t flags = 0,
                  HWND owner = nullptr) {
    FE_DrawShapeUnclipped(x, y, shape.get(), kDrawKeyed, layer, flags, owner);
  }

  static FETEXSLOT* Cache(const MemPtr<SHAPE>& shape, bool create = true) {
    return FETEX_Find(shape.get(), kDrawKeyed, 0, create);
  }
};
RUN_WITH_EACH_DRIVER(Drawing);

class Card : public Drawing {};
INSTANTIATE_TEST_SUITE_P(Only, Card, testing::Values("rastd6z"));
class Software : public Drawing {};
INSTANTIATE_TEST_SUITE_P(Only, Software, testing::Values("rastsz"));

// No green, whose last bit a texture would lose, and never the transparent 0.
uint16_t Pattern(int x, int y) { return (x % 31 + 1) << 11 | y % 29; }

TEST_P(Drawing, AShapeOfManyPiecesArrivesPixelForPixel) {
  const auto shape = Plain(601, 443, 0);
  Paint(shape.get(), Pattern);
  const auto frame = Render([&] { Add(shape, 17, 9); });
  int wrong = 0;
  for (int y = 0; y < shape->height; ++y)
    for (int x = 0; x < shape->width; ++x) wrong += frame.at(17 + x, 9 + y) != Pattern(x, y);
  EXPECT_EQ(wrong, 0);
  EXPECT_NE(frame.at(17 + 601, 9), Pattern(601, 0));
}

TEST_P(Drawing, LayersOwnersAndKeysDecideWhatShows) {
  const auto red = Plain(20, 20, kRed);
  const auto ring = Plain(20, 20, 0);
  Paint(ring.get(), [](int x, int) { return x < 10 ? kBlue : 0; });
  const auto frame = Render([&] {
    Add(ring, 0, 0, 5);
    Add(red, 0, 0, 2);
    Add(red, 100, 0, 1, 0, kFirstFreeOwner);
    Add(red, 200, 0, 1, 0, kFirstFreeOwner);
    Add(red, 300, 0, 1, 0, kSecondFreeOwner);
    FE_RemoveOwner(kSecondFreeOwner);
    Add(red, 400, 0, 1, 0, reinterpret_cast<HWND>(0x7654));  // no such window
  });
  EXPECT_EQ(frame.at(5, 5), kBlue);
  EXPECT_EQ(frame.at(15, 5), kRed);
  EXPECT_EQ(frame.at(205, 5), kRed);
  for (const int x : {105, 305, 405}) EXPECT_NE(frame.at(x, 5), kRed) << x;
}

TEST_P(Drawing, AFullListOverwritesItsLastEntry) {
  const auto dot = Plain(1, 1, kRed);
  const auto frame = Render([&] {
    FE_ClearDrawList();
    for (int x = 0; x < 510; ++x) Add(dot, x, 0);
  });
  EXPECT_EQ(frame.at(498, 0), kRed);
  EXPECT_NE(frame.at(499, 0), kRed);
  EXPECT_EQ(frame.at(509, 0), kRed);
}

TEST_P(Drawing, AFrozenPictureOutlivesItsShapeAndLeavesOutTheMask) {
  auto stays = Plain(300, 40, kRed);
  auto leaves = Plain(20, 20, kRed);
  const auto submit = [&] {
    FE_RestoreBackgroundRect(0, 0, 640, 480);
    Add(stays, 0, 0, 1, 1);
    Add(leaves, 0, 100, 1, 2);
  };
  Render(submit);
  submit();
  FE_SetInteractive(false, 2, false);
  Paint(stays.get(), [](int, int) { return kBlue; });
  FETEX_Refresh(stays.get());
  stays.reset();
  leaves.reset();
  for (int i = 0; i < 6; ++i) {
    const auto frame = Render([] {});
    EXPECT_EQ(frame.at(290, 5), kRed);
    EXPECT_NE(frame.at(5, 105), kRed);
  }
}

TEST_P(Drawing, TheCursorAndWhatItDragsLeaveNoTrail) {
  const auto dragged = Plain(10, 10, kRed);
  const auto black = Plain(100, 100, 0);
  const auto submit = [&] {
    FE_DrawShapeUnclipped(50, 50, black.get(), kDrawOpaque, 1, 0, nullptr);
  };
  MOUSE_Init();
  MOUSE_AttachShape(dragged.get(), -20, 0);
  CURSOR_storepos(100, 100);
  const auto frame = Render(submit, "cursor");
  EXPECT_EQ(frame.at(85, 105), kRed);
  EXPECT_NE(frame.at(102, 106), 0);

  // In software a frame without a new background draws nothing but the cursor.
  MOUSE_AttachShape(nullptr, 0, 0);
  CURSOR_storepos(300, 300);
  MOUSE_UpdatePos();
  if (!g_bSoftDriver) submit();
  FE_Render(false);
  const auto moved = platform::ShownFrame();
  EXPECT_EQ(moved.at(85, 105), 0);
  EXPECT_EQ(moved.at(102, 106), 0);

  MOUSE_Hide();
  int x, y;
  MOUSE_GetPos(&x, &y);
  EXPECT_EQ((POINT{x, y}), (POINT{0, 0}));
}

TEST_P(Drawing, APanelShadesFromLeftToRightOverTheBackground) {
  FEBG_SetScheme(kSchemeBlue);
  while (!g_bSoftDriver && FEBG_GetFade() < 1) Render([] {});
  const auto panel = Plain(400, 200, 0);
  Paint(panel.get(), [](int x, int) { return x < 200 ? kRed : kBlue; });
  const auto frame = Render(
      [&] {
        FE_DrawShape(100, 100, panel.get(), kDrawTitledGradient, 1, 100, 100, 500, 300, 0, nullptr);
      },
      "panel");
  EXPECT_GE(frame.at(103, 200) >> 11, 29);
  EXPECT_GE(frame.at(496, 200) & kBlue, 29);
  EXPECT_NE(frame.at(639, 479), 0);
  if (g_bSoftDriver) return;
  EXPECT_NEAR(frame.at(300, 200) >> 11, 15, 1);
  EXPECT_EQ(frame.at(100, 200), COLOUR_to565(0xFFAAAAAA));
}

TEST_P(Card, ShapesAgeOutAndFollowTheirSize) {
  const auto shape = Plain(256, 256, kRed);
  FETEXSLOT* slot = Cache(shape);
  ASSERT_TRUE(slot);
  EXPECT_FALSE(slot->nextpiece);
  EXPECT_EQ(slot->page->free_cells(), 0);

  shape->height = 128;
  slot = Cache(shape);
  const FETEXPAGE* page = slot->page;
  EXPECT_EQ(page->free_cells(), 2048);
  for (int frame = 0; frame < 3; ++frame) FETEX_Age();
  EXPECT_EQ(page->free_cells(), 2048);
  FETEX_Age();
  EXPECT_EQ(page->free_cells(), 4096);
  EXPECT_FALSE(Cache(shape, false));
}

TEST_P(Card, CellsAreFreedWithTheLastCopy) {
  const auto shape = Plain(300, 16, kRed);
  const MemPtr<SHAPE> first(FETEX_CopyShape(shape.get()));
  const MemPtr<SHAPE> second(FETEX_CopyShape(shape.get()));
  FETEXSLOT* slot = Cache(shape);
  const FETEXPAGE* page = slot->page;
  ASSERT_TRUE(FETEX_CopyChain(slot, first.get()));
  ASSERT_TRUE(FETEX_CopyChain(slot, second.get()));
  for (const SHAPE* released : {first.get(), shape.get(), second.get()}) {
    EXPECT_EQ(page->free_cells(), 4096 - 75 * 4);
    FETEX_Forget(released);
  }
  EXPECT_EQ(page->free_cells(), 4096);
}

TEST_P(Card, AShapeWithoutRoomIsLeftOutUntilThereIsSome) {
  const auto red = Plain(640, 480, kRed);
  const auto blue = Plain(640, 480, kBlue);
  const auto both = [&] {
    Add(red, 0, 0);
    Add(blue, 0, 0);
  };
  EXPECT_EQ(Render(both).at(5, 5), kRed);
  FETEX_Forget(red.get());
  EXPECT_EQ(Render([&] { Add(blue, 0, 0); }).at(5, 5), kBlue);
}

TEST_P(Card, AnotherModeScalesThePicturesAndModeOneDrawsThemFlat) {
  MODENAME names[4];
  int indexes[4], usable[4];
  ASSERT_EQ(FE_ListDisplayModes(names, indexes, usable, 4, 2, true), 3);
  EXPECT_STREQ(names[1], "800 X 600");
  EXPECT_TRUE(usable[1]);

  const auto red = Plain(40, 40, kRed);
  const auto submit = [&] { Add(red, 400, 400); };
  FE_SetPendingMode(indexes[1], true);
  FE_Idle();
  const auto large = Render(submit, "scaled");
  ASSERT_EQ(large.width, 800);
  EXPECT_EQ(large.at(545, 545), kRed);
  EXPECT_NE(large.at(495, 495), kRed);

  FE_SetPendingMode(1, false);
  FE_Idle();
  EXPECT_FALSE(FE_DrawsIn3D());
  const auto small = Render(submit);
  ASSERT_EQ(small.width, 640);
  EXPECT_EQ(small.at(405, 405), kRed);
}

TEST_P(Card, ABadWaveOrSceneFileIsReportedAndTheFrameGoesOn) {
  char path[kPathSize];
  for (const char* name : {"FEBGWave.bin", "FEBGInfo.bin"}) {
    const uint8_t few[100] = {};
    ASSERT_TRUE(FILE_saveatomic(VPATH_MakePath(path, "anims", name), few));
  }
  FEBG_Load();
  FEBG_LoadInfo();
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("FEBGWave.bin"), HasSubstr("FEBGInfo.bin")));
  EXPECT_EQ(Render([] {}).at(320, 240), 0);
}

TEST_P(Software, OnlyDirtyRectanglesReachTheScreenUntilThereAreTooMany) {
  Render([] {});
  WINDOW_set(FE_CompositionWindow());
  WINDOW_clear(kRed);
  for (int i = 0; i < 200; ++i) FE_AddDirtyRect(0, 0, 10 + i % 7, 10);
  FE_PresentDirty();
  EXPECT_EQ(platform::ShownFrame().at(15, 5), kRed);
  EXPECT_NE(platform::ShownFrame().at(16, 5), kRed);

  for (int i = 0; i < 101; ++i) FE_AddDirtyRect(i, 20, i + 1, 21);
  FE_PresentDirty();
  EXPECT_EQ(platform::ShownFrame().at(600, 400), kRed);
}

TEST_P(Software, AStillSceneIsReplayedFromItsSavedPicture) {
  const auto whole_frame = [](bool still) {
    WINDOW_set(RENDER_Target());
    WINDOW_clear(kRed);
    for (int stage = -1; (stage = RENDER_Frame(stage, still)) != 0;) {
    }
    return LoadPixel<2>(RENDER_Target()->address(320, 470));
  };
  const uint32_t drawn = whole_frame(true);
  FEBG_Free();
  EXPECT_NE(drawn, kRed);
  EXPECT_EQ(whole_frame(true), drawn);
  EXPECT_EQ(whole_frame(false), kRed);
}

TEST_P(Software, ViewsAreCutToTheScreen) {
  View_SetViewportRect(320, 0, 640, 480, 45);
  EXPECT_NEAR(g_projection.centrex, 480, 0.5);
  EXPECT_NEAR(g_projection.scalex, g_projection.scaley, 1);
  View_SetViewportRect(0, 0, 800, 600, 1);
  EXPECT_NEAR(g_projection.centrex, 400, 0.5);
  EXPECT_NEAR(g_projection.centrey, 300, 0.5);
  EXPECT_NEAR(g_projection.tanx, 0.02337, 0.0001);
}

TEST_P(Software, EightPortraitsFitAreDressedForTheirPlayersAndAFrozenScreenMayKeepThem) {
  char keys[9];
  SEPLAYER player{};
  const SETEAM team{};
  for (int i = 0; i < 9; ++i) {
    player.PLAYERID = static_cast<int16_t>(100 + i);
    EXPECT_EQ(FE_AddPortrait(player, team, i, 0, 8, 8, &keys[i], 0, 0), i < 8);
  }
  // Each figure is dressed once for its player, and again when another takes his place.
  static std::vector<int> dressed;
  const PortraitDresser note = [](int slot, const SEPLAYER& shown, const SETEAM&) {
    dressed.push_back(slot * 1000 + shown.PLAYERID);
  };
  FE_DressPortraits(note);
  player.PLAYERID = 77;
  FE_RePosePortrait(player, team, &keys[2]);
  FE_DressPortraits(note);
  EXPECT_THAT(dressed, ElementsAre(100, 1101, 2102, 3103, 4104, 5105, 6106, 7107, 2077));
  FE_ShowPortrait(&keys[0], false);
  FE_RemovePortrait(&keys[1]);
  FE_SetInteractive(false, 0, true);
  static std::vector<int> drawn;
  FE_DrawPortraits([](int, int x, int, int, int, uint32_t) { drawn.push_back(x); });
  EXPECT_THAT(drawn, ElementsAre(2, 3, 4, 5, 6, 7));
  FE_SetInteractive(false, 0, false);
  EXPECT_FALSE(FE_HasPortraits());
}

TEST(TexturePage, PiecesNeverOverlapAndFreedRoomComesBack) {
  FETEXPAGE page;
  page.Clear();
  std::vector<CellRect> taken;
  int uses[kPageCells][kPageCells] = {};
  for (int i = 0; i < 200; ++i) {
    const auto cells = page.Take(1 + i * 7 % 13, 1 + i * 5 % 11);
    if (!cells) continue;
    taken.push_back(*cells);
    for (int cell = 0; cell < cells->area(); ++cell)
      ASSERT_EQ(uses[cells->y + cell / cells->width][cells->x + cell % cells->width]++, 0);
  }
  EXPECT_LT(page.free_cells(), 4096 / 3);
  for (const CellRect& cells : taken) page.Give(cells);
  EXPECT_EQ(page.Take(64, 64), (CellRect{0, 0, 64, 64}));
}

TEST(CameraSettings, AreSavedAndReadWithinTheirRange) {
  WriteScratchFile("kov2000.ini", "[options]\ncurrentcamera=99\nfollowzoom=12\n");
  CAM_LoadSettings();
  EXPECT_EQ(GAMESETUP.currentcamera, kCameraWire);
  EXPECT_THAT(GAMESETUP.camzoom, ElementsAre(127, 127, 12, 127, 127, 127, 127));
  ASSERT_TRUE(CAM_SaveSettings());
  EXPECT_THAT(ReadScratchText("kov2000.ini"), HasSubstr("camflip=1"));
}

TEST(Lights, KeepTheirConesInOrderAndNeverLackAttenuation) {
  KOVLIGHT_Seti(2, KOVLP_TYPE, KOVLIGHT_SPOTLIGHT);
  EXPECT_EQ(KOVLIGHT_Geti(2, KOVLP_SPOTTEXTURE), 2);
  KOVLIGHT_Setf(2, KOVLP_INNERCONE, 20);
  KOVLIGHT_Setf(2, KOVLP_OUTERCONE, 30);
  KOVLIGHT_Setf(2, KOVLP_INNERCONE, 50);
  EXPECT_NEAR(KOVLIGHT_Getf(2, KOVLP_INNERCONE), 30, 0.01);
  KOVLIGHT_Seti(2, KOVLP_ACTIVESTATE, 1);
  EXPECT_EQ(KOVLIGHT_Getf(2, KOVLP_CONST_ATTEN), 1);

  const OBJECTLIGHTS& lit = KOVLIGHT_TransformToObject(kIdentityMatrix, {1, 2, 3});
  EXPECT_TRUE(lit.full);
  EXPECT_EQ(lit.lights[2].position, (COORD3{1, 2, 3}));
}

}  // namespace
