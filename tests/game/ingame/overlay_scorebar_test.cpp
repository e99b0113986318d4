#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/base/text_table.h"
#include "game/ingame/overlay/overlay.h"
#include "game/ingame/overlay/overlay_draw.h"
#include "game/ingame/overlay/overlay_measure.h"
#include "game/ingame/overlay/overlay_scorebar.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/replay.h"
#include "game/state/team_record.h"
#include "support/game_fixture.h"
#include "support/png.h"
#include "vaun/font/game_font.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/windows/window.h"

namespace {

TEST(OverlayClockText, ShowsMinutesDownToOneAndTenthsBelow) {
  const struct {
    int ticks;
    const char* text;
  } cases[] = {{43200, "12:00"}, {3660, " 1:01"}, {3599, " 1:00"},
               {3594, "59.9 "},  {60, " 1.0 "},   {0, " 0.0 "}};
  for (const auto& c : cases) {
    MATCHGLOBALS.gameclock = c.ticks;
    char text[16];
    OVERLAY_FormatClock(text);
    EXPECT_STREQ(text, c.text) << c.ticks;
  }
  MATCHGLOBALS = {};
}

class OverlayScoreBarTest : public GameTest {
 protected:
  OverlayScoreBarTest() {
    std::strcpy(MATCHSETUP.home_team.ABBREV, "lll");
    std::strcpy(MATCHSETUP.away_team.ABBREV, "Pm");
    TEAMRECS[0].score = 87;
    TEAMRECS[1].score = 102;
    MATCHGLOBALS.gameclock = 5 * 3600 + 30 * 60;
    MATCHGLOBALS.period = 3;
    DETAILSVARS.smallscoreovl = 1;
    CURRENTBALL->possession = 5;
    CURRENTBALL->state = kBallHeld;
    OVERLAY_SetDrawMode(1);
    OVERLAY_Init();
    for (Overlay* m = OVERLAYSTATUS.head; m; m = m->next)
      if (m->id == 2) bar_ = m;
  }
  ~OverlayScoreBarTest() override {
    WINDOW_release();
    OVERLAY_Shutdown();
    OVERLAY_SetDrawMode(0);
    MATCHSETUP = {};
    TEAMRECS[0] = TEAMRECS[1] = {};
    MATCHGLOBALS = {};
    DETAILSVARS.smallscoreovl = 0;
    BALLS[0] = {};
    REPLAYDATA.transport = 0;
  }

  void Draw() {
    OVERLAY_DrawScoreBar(bar_);
    ASSERT_NE(bar_->window, nullptr);
    ASSERT_TRUE(WINDOW_set(bar_->window));
  }
  // White pixels of the text in a rectangle of the bar.
  static int White(int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += (GRAPH_getpixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    return n;
  }
  static int Mark() {
    FONT_Select(kFontRegular);
    const int from =
        std::max(FONT_TextWidth(kFontCurrent, "LLL"), FONT_TextWidth(kFontCurrent, "PM"));
    return from + 2 + FONT_TextWidth(kFontCurrent, " ");
  }

  Overlay* bar_ = nullptr;
};

TEST_F(OverlayScoreBarTest, DrawsBothSidesThePeriodAndTheClockInTheTopLeftCorner) {
  ASSERT_NE(bar_, nullptr);
  EXPECT_STREQ(OVERLAYSCOREBARDATA.home, "LLL");
  EXPECT_STREQ(OVERLAYSCOREBARDATA.away, "PM");
  Draw();
  EXPECT_EQ(bar_->window->width, 84);
  EXPECT_EQ(bar_->window->height, 58);
  EXPECT_EQ(bar_->x - bar_->originx, 10);
  EXPECT_EQ(bar_->y - bar_->originy, 10);
  EXPECT_EQ(GRAPH_getpixel(40, 30), kOverlayTranslucentBlack);  // between name and score
  EXPECT_EQ(GRAPH_getpixel(40, 20) | 0xFF000000, kOverlayStyleColours[1].fill);  // separator
  EXPECT_EQ(GRAPH_getpixel(38, 48) | 0xFF000000, kOverlayStyleColours[1].fill);  // third line
  EXPECT_EQ(GRAPH_getpixel(0, 50) | 0xFF000000, kOverlayStyleColours[1].light);
  EXPECT_GT(White(2, 0, 30, 20), 10);   // the away name on the first line
  EXPECT_GT(White(2, 20, 30, 39), 10);  // the home name on the second
  EXPECT_GT(White(55, 0, 82, 20), 10);  // the scores at the right
  EXPECT_GT(White(55, 20, 82, 39), 10);
  EXPECT_GT(White(2, 39, 30, 58), 5);    // "4th"
  EXPECT_GT(White(48, 39, 82, 58), 10);  // " 5:30"
  const int mark = Mark();
  EXPECT_GT(White(mark, 0, mark + 8, 20), 2);  // the away side has the ball
  EXPECT_EQ(White(mark, 20, mark + 8, 39), 0);
  if (const char* folder = std::getenv("KOV_SHOTS"))
    SavePngArgb(std::string(folder) + "/scorebar.png",
                reinterpret_cast<uint32_t*>(bar_->window->pixels), bar_->window->width,
                bar_->window->height, bar_->window->pitch);
}

TEST_F(OverlayScoreBarTest, AfterTheFinalBuzzerNamesThePeriodThatEndedTheMatch) {
  const struct {
    int16_t period, lastperiod;
    const char* key;
  } cases[] = {{3, 2, "GLOBALTXT_4TH"},
               {kOvertimePeriod, 3, "GLOBALTXT_OVT"},
               {kGameOverPeriod, 3, "GLOBALTXT_4TH"},
               {kGameOverPeriod, kOvertimePeriod, "GLOBALTXT_OVT"}};
  ASSERT_STRNE(TEXT_Get("GLOBALTXT_4TH"), TEXT_Get("GLOBALTXT_OVT"));
  for (const auto& c : cases) {
    MATCHGLOBALS.period = c.period;
    MATCHGLOBALS.lastperiod = c.lastperiod;
    EXPECT_STREQ(OVERLAY_PeriodName(), TEXT_Get(c.key)) << c.period << " after " << c.lastperiod;
  }
}

TEST_F(OverlayScoreBarTest, RedrawsOnlyWhenWhatItShowsChangesButEveryFrameInTheLastMinute) {
  Draw();
  GRAPH_plot(40, 30, 0xFF123456);
  Draw();
  EXPECT_EQ(GRAPH_getpixel(40, 30), 0xFF123456u);  // nothing changed
  TEAMRECS[0].score = 89;
  Draw();
  EXPECT_EQ(GRAPH_getpixel(40, 30), kOverlayTranslucentBlack);
  MATCHGLOBALS.gameclock = 3000;
  Draw();
  GRAPH_plot(40, 30, 0xFF123456);
  Draw();
  EXPECT_EQ(GRAPH_getpixel(40, 30), kOverlayTranslucentBlack);
}

TEST_F(OverlayScoreBarTest, NoPossessionMarkWhileTheShotIsInFlight) {
  CURRENTBALL->state = kBallShot;
  Draw();
  const int mark = Mark();
  EXPECT_EQ(White(mark, 0, mark + 8, 20), 0);
}

TEST_F(OverlayScoreBarTest, HidesWithoutTheDetailSettingAndDuringAReplay) {
  DETAILSVARS.smallscoreovl = 0;
  OVERLAY_DrawScoreBar(bar_);
  EXPECT_EQ(bar_->visible, 0);
  EXPECT_EQ(bar_->window, nullptr);
  DETAILSVARS.smallscoreovl = 1;
  REPLAYDATA.transport = kReplayActive;
  OVERLAY_DrawScoreBar(bar_);
  EXPECT_EQ(bar_->visible, 0);
  REPLAYDATA.transport = 0;
  OVERLAY_DrawScoreBar(bar_);
  EXPECT_EQ(bar_->visible, 1);
}

TEST_F(OverlayScoreBarTest, OneOnOneNamesThePlayersAndFitsTheLongerOfThemAndTheNotice) {
  ACTOR home = {}, away = {};
  std::strcpy(home.name, "Ravindra Okonkwo-Be");
  std::strcpy(away.name, "Li");
  ACTOR_Object(0) = &home;
  ACTOR_Object(5) = &away;
  OVERLAY_MeasureScoreBar(true);
  ACTOR_Object(0) = ACTOR_Object(5) = nullptr;
  EXPECT_STREQ(OVERLAYSCOREBARDATA.away, "Li");
  EXPECT_STREQ(OVERLAYSCOREBARDATA.home, "Ravindra Okonkwo-Be");
  FONT_Select(kFontRegular);
  const int notice = FONT_TextWidth(kFontCurrent, TEXT_Get("GLOBALTXT_ONE_OVL_NEED2"));
  const int name = FONT_TextWidth(kFontCurrent, "Ravindra Okonkwo-Be") + 33;
  EXPECT_GT(name, notice);
  EXPECT_EQ(OVERLAYSCOREBARDATA.width, name + 10);
  std::strcpy(home.name, "Bo");
  ACTOR_Object(0) = &home;
  ACTOR_Object(5) = &away;
  OVERLAY_MeasureScoreBar(true);
  ACTOR_Object(0) = ACTOR_Object(5) = nullptr;
  EXPECT_EQ(OVERLAYSCOREBARDATA.width, notice + 10);
}

TEST(OverlayOneOnOne, IsCloseWithinOnePointOfTheTargetAndOneApart) {
  GAMESETUP.ptstowin = 11;
  const struct {
    int home, away;
    bool close;
  } cases[] = {{10, 9, true}, {9, 10, true}, {10, 10, true}, {10, 8, false}, {9, 9, false}};
  for (const auto& c : cases) {
    TEAMRECS[0].score = c.home;
    TEAMRECS[1].score = c.away;
    EXPECT_EQ(OVERLAY_IsOneOnOneClose(), c.close) << c.home << "-" << c.away;
  }
  TEAMRECS[0] = TEAMRECS[1] = {};
  GAMESETUP.ptstowin = 0;
}

}  // namespace
