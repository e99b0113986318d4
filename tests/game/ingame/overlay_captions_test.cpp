#include <gmock/gmock.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/animation/scenes/scenes.h"
#include "game/ingame/overlay/overlay.h"
#include "game/ingame/overlay/overlay_captions.h"
#include "game/ingame/overlay/overlay_cards.h"
#include "game/ingame/overlay/overlay_draw.h"
#include "game/ingame/overlay/overlay_graphics.h"
#include "game/ingame/overlay/overlay_measure.h"
#include "game/ingame/overlay/overlay_table.h"
#include "game/state/actor.h"
#include "game/state/commentary_stats.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/stat_line.h"
#include "game/state/team_record.h"
#include "game/state/user_record.h"
#include "support/game_fixture.h"
#include "support/png.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/windows/window.h"

namespace {

using testing::HasSubstr;

// Two sides of five, the crests of two shipped teams, and the overlay drawing into windows.
class OverlayCaptionsTest : public GameTest {
 protected:
  OverlayCaptionsTest() {
    SetTeam(MATCHSETUP.home_team, "SA", "San Arroyo", "Saguaros", 1);
    SetTeam(MATCHSETUP.away_team, "NY", "New Yarrow", "Voltage", 2);
    MATCHSETUP.home.player_count = MATCHSETUP.away.player_count = 5;
    for (int slot = 0; slot < 10; ++slot) {
      ACTOR& actor = actors_[slot];
      actor.side = slot < 5 ? 0 : 1;
      actor.rosterslot = static_cast<int16_t>(slot % 5);
      actor.number = static_cast<int16_t>(slot == 3 ? -1 : 10 + slot);
      std::snprintf(actor.name, sizeof(actor.name), "Player%d", slot);
      ACTOR_Object(slot) = &actor;
    }
    OVERLAY_SetDrawMode(1);
    OVERLAY_Init();
    OVERLAY_LoadGraphics();
  }
  ~OverlayCaptionsTest() override {
    WINDOW_release();
    OVERLAY_Shutdown();
    OVERLAY_SetDrawMode(0);
    for (int slot = 0; slot < 10; ++slot) ACTOR_Object(slot) = nullptr;
    MATCHSETUP = {};
    MATCHGLOBALS = {};
    TEAMRECS[0] = TEAMRECS[1] = {};
    for (STATLINE& line : BOXSCORE) line = {};
    for (USERREC& user : USERS) user = {};
  }

  static void SetTeam(SETEAM& team, const char* code, const char* city, const char* name,
                      int16_t number) {
    std::memcpy(team.TEAMABR2, code, 2);
    std::strcpy(team.CITYNAME, city);
    std::strcpy(team.TEAMNAME, name);
    team.TEAMNUM = number;
    std::strcpy(team.location.CITY, "San Arroyo");
    std::strcpy(team.location.STATE, "AZ");
  }

  static void SetGameValue(int line, int code, int value) {
    BOXSCORE[line].value[kBoxScoreGame][code] = static_cast<int16_t>(value);
  }

  static Overlay* Shown(int id) {
    for (Overlay* m = OVERLAYSTATUS.head; m; m = m->next)
      if (m->id == id && m->transient) return m;
    return nullptr;
  }

  // Draws the message into its window and keeps the picture.
  static void Draw(Overlay* m, const std::string& shot) {
    OverlayMessageTable[m->id].draw(m);
    ASSERT_NE(m->window, nullptr);
    if (const char* folder = std::getenv("KOV_SHOTS"))
      SavePngArgb(std::string(folder) + "/caption_" + shot + ".png",
                  reinterpret_cast<uint32_t*>(m->window->pixels), m->window->width,
                  m->window->height, m->window->pitch);
  }

  ACTOR actors_[10] = {};
};

TEST_F(OverlayCaptionsTest, TheGraphicsAndTheCrestsOfBothTeamsAreLoaded) {
  const OVERLAYGRAPHICS& g = OVERLAYGRAPHICSDATA;
  for (const OverlayGraphic* graphic : {&g.product, &g.maker, &g.header, &g.exclaim, &g.body})
    EXPECT_NE(graphic->shape, nullptr);
  EXPECT_EQ(g.header.width, 128);
  EXPECT_EQ(g.home.width, 48);
  EXPECT_EQ(g.away.width, 48);
  EXPECT_EQ(g.question.shape, nullptr) << "one-on-one's only";
}

TEST_F(OverlayCaptionsTest, ATeamPanelPutsTheAwaySideFirstAndDefensiveReboundsLeft) {
  SetGameValue(0, kStatDefensiveRebounds, 7);  // home
  SetGameValue(1, kStatOffensiveRebounds, 2);
  SetGameValue(kMatchRosterSize, kStatDefensiveRebounds, 4);  // away
  OVERLAY_Show(16, -1, nullptr);
  Overlay* m = Shown(16);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->values[0], 7);  // home defensive, offensive
  EXPECT_EQ(m->values[1], 2);
  EXPECT_EQ(m->values[2], 4);  // away
  EXPECT_EQ(m->values[3], 0);
  EXPECT_EQ(m->left, 0);
  EXPECT_EQ(m->right, 367);  // the body rows reach past the head
  EXPECT_EQ(m->bottom - m->top, OVERLAY_HeaderBarHeight() + 48) << "the logo under the head";
  Draw(m, "rebounds");
  ASSERT_TRUE(WINDOW_set(m->window));
  EXPECT_NE(GRAPH_getpixel(100, OVERLAY_HeaderBarHeight() + 5), 0u) << "a body row";
}

TEST_F(OverlayCaptionsTest, PercentagesWithoutAttemptsAreNoughtAndRowsTenToThirteenShowNothing) {
  OVERLAY_Show(19, -1, nullptr);
  Overlay* m = Shown(19);
  ASSERT_NE(m, nullptr);
  Draw(m, "field_goals");
  OVERLAY_Purge();
  OVERLAY_Show(11, -1, nullptr);
  m = Shown(11);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->right - m->left, 0) << "draws nothing, and ends after its hold";
}

TEST_F(OverlayCaptionsTest, AFoulCaptionCountsThePlayersFoulsAndHidesForAFoulOutOrInjury) {
  SetGameValue(kMatchRosterSize + 2, kStatFouls, 3);  // slot 7
  TEAMRECS[0].foulmark = 5;
  TEAMRECS[1].foulmark = 2;  // the last two minutes, with no team foul yet
  OVERLAY_Show(28, 7, nullptr);
  Overlay* m = Shown(28);
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->texts[0], "17 Player7");
  EXPECT_STREQ(m->text, "3 personal fouls");
  EXPECT_EQ(m->values[2], 2) << "the mark of the player's own side";
  Draw(m, "fouls");
  OVERLAY_Purge();
  for (const int kind : {kRulingFouledOut, kRulingInjuredForQuarter}) {
    MATCHGLOBALS.stoppagekind = static_cast<int16_t>(kind);
    OVERLAY_Show(28, 7, nullptr);
    ASSERT_NE(Shown(28), nullptr);
    EXPECT_FALSE(Shown(28)->visible) << kind;
    OVERLAY_Purge();
  }
  MATCHGLOBALS.stoppagekind = kRulingNone;
  OVERLAY_Show(28, 3, nullptr);
  EXPECT_STREQ(Shown(28)->texts[0], "00 Player3") << "no number";
}

TEST_F(OverlayCaptionsTest, TheFoulCaptionCountsTheTeamFoulsUpToThePenalty) {
  const struct {
    int period, fouls, mark;  // the side's mark of the last two minutes, 0 before them
    const char* line;
  } cases[] = {{0, 0, 0, "0 team fouls"},
               {0, 1, 0, "1 team foul"},
               {3, 4, 0, "4 team fouls"},
               {3, 5, 0, "In the penalty"},
               {kOvertimePeriod, 4, 0, "In the penalty"},
               {3, 1, 3, "1 foul to give"},
               {3, 2, 3, "0 fouls to give"},
               {3, 3, 3, "In the penalty"},
               {3, 2, 5, "2 fouls to give"}};
  for (const auto& c : cases) {
    MATCHGLOBALS.period = static_cast<int16_t>(c.period);
    char line[kOverlayTextSize];
    OVERLAY_PenaltyLine(c.fouls, c.mark, line);
    EXPECT_STREQ(line, c.line) << c.period << " " << c.fouls << " " << c.mark;
  }
}

TEST_F(OverlayCaptionsTest, ATechnicalFoulsCallCountsThePlayersFouls) {
  SetGameValue(kMatchRosterSize + 2, kStatFouls, 4);  // slot 7
  MATCHGLOBALS.stoppagekind = kRulingTechnical;
  OVERLAY_Show(39, 7, TEXT_Get("GLOBALTXT_TECHNICAL_FOUL"));
  Overlay* m = Shown(39);
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->text, "Technical foul (4)");
  EXPECT_EQ(m->value, 5) << "the side that gets the ball";
  Draw(m, "technical");
}

// The season's column reads the league's figures that the match was set up with, by player id.
TEST_F(OverlayCaptionsTest, ThePlayersSeasonPercentageComesFromTheLeaguesFigures) {
  CommentaryStats season = {};
  MATCHSETUP.home.players[2].PLAYERID = 4711;
  season.player_ids[5] = 4711;
  season.goals.players[5] = 9;
  season.shots.players[5] = 20;
  CommentaryStatBlocks.season = &season;
  const auto season_column = [] {
    OVERLAY_Show(53, 2, nullptr);
    const std::string shown = Shown(53)->texts[1] + 40;
    OVERLAY_Purge();
    return shown;
  };
  EXPECT_EQ(season_column(), "") << "an exhibition keeps no season";
  GAMESETUP.mode = kModeSeason;
  EXPECT_EQ(season_column(), "45%");
  season.player_ids[5] = 4712;
  EXPECT_EQ(season_column(), "") << "a player without a line";
  season.player_ids[5] = 4711;
  season.shots.players[5] = 0;
  EXPECT_EQ(season_column(), "0%") << "no attempts";
  CommentaryStatBlocks.season = nullptr;
  EXPECT_EQ(season_column(), "") << "no figures";
  GAMESETUP.mode = kModeExhibition;
}

// The players of a substitution are places on the side's roster.
TEST_F(OverlayCaptionsTest, ASubstitutionNamesBothPlayersOfItsSide) {
  std::strcpy(MATCHSETUP.away.players[3].NAME, "Dunmore");
  MATCHSETUP.away.players[3].NUMBER = 31;
  std::strcpy(MATCHSETUP.away.players[1].NAME, "Keswick");
  MATCHSETUP.away.players[1].NUMBER = -1;
  OVERLAY_ShowSubstitution(1, 3, 1);
  Overlay* m = Shown(30);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->values[2], MATCHSETUP.away_team.TEAMNUM);
  Draw(m, "substitution");
  EXPECT_EQ(OVERLAYSTATUS.pendingincoming, 3);
  EXPECT_STREQ(m->texts[0], "Voltage substitution");
  EXPECT_STREQ(m->texts[1], "31 Dunmore");
  EXPECT_STREQ(m->texts[2], "for 00 Keswick");
}

TEST_F(OverlayCaptionsTest, ARunIsShownOnceAMatch) {
  TEAMRECS[1].run = static_cast<uint16_t>(OVERLAYSTATUS.runthreshold);
  OVERLAY_Show(34, -1, nullptr);
  Overlay* m = Shown(34);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->visible);
  EXPECT_THAT(m->text, HasSubstr("Voltage"));
  EXPECT_EQ(m->value, kOverlayAwayLogo + 1);
  Draw(m, "run");
  OVERLAY_Purge();
  TEAMRECS[0].run = 20;
  OVERLAY_Show(34, -1, nullptr);
  EXPECT_FALSE(Shown(34)->visible);
}

TEST_F(OverlayCaptionsTest, ACallNamesTheSideThatGetsTheBall) {
  MATCHGLOBALS.stoppagekind = kRulingOutOfBounds;
  OVERLAY_Show(37, 2, "Out of bounds");
  Overlay* m = Shown(37);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->value, 0);
  EXPECT_EQ(m->bottom - m->top, 2 * 19);
  Draw(m, "call");
  OVERLAY_Purge();
  MATCHGLOBALS.stoppagekind = kRulingGoaltendingThree;
  OVERLAY_Show(37, 5, "Goaltending");
  EXPECT_EQ(Shown(37)->bottom - Shown(37)->top, 2 * 19);
}

TEST_F(OverlayCaptionsTest, AUsersPanelShowsThePlayerHeHoldsAndNoneWithoutOne) {
  USERS[2].controlled = -1;
  OVERLAY_Show(55, 2, nullptr);
  ASSERT_NE(Shown(55), nullptr);
  EXPECT_FALSE(Shown(55)->visible);
  OVERLAY_Purge();
  USERS[2].controlled = 6;
  USERS[2].tonight.PTSFOR = 12;
  OVERLAY_Show(55, 2, nullptr);
  Overlay* m = Shown(55);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->visible);
  EXPECT_EQ(m->value, 6);
  EXPECT_STREQ(m->text, "Statistics of player 3");
  EXPECT_STREQ(m->texts[0] + 40, "12");
  Draw(m, "user");
}

TEST_F(OverlayCaptionsTest, AHintIsShownOnceAMatchToAUsersPlayer) {
  GAMESETUP.oneonone = 1;
  OVERLAY_ShowHint(16, 0);
  EXPECT_EQ(Shown(48), nullptr) << "the computer's player";
  actors_[0].user = 1;
  OVERLAY_ShowHint(16, 0);
  Overlay* m = Shown(48);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->hold, 1800);
  EXPECT_THAT(m->texts[0], HasSubstr("Player0"));
  Draw(m, "hint");
  OVERLAY_Purge();
  OVERLAY_ShowHint(16, 0);
  EXPECT_EQ(Shown(48), nullptr);
  // Over a scene it is shown again.
  ASSERT_TRUE(SEQ_StartScene(0, SCENE{}, -1));
  OVERLAY_ShowHint(16, 0);
  SEQ_Stop();
  EXPECT_NE(Shown(48), nullptr);
  GAMESETUP.oneonone = 0;
}

}  // namespace
