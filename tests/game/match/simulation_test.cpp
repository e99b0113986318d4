#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <span>
#include <utility>
#include <vector>

#include "game/animation/animation.h"
#include "game/animation/clip_numbers.h"
#include "game/audio/hooks/match_hooks.h"
#include "game/input/user_input.h"
#include "game/match/events/match_events.h"
#include "game/match/loop/match_loop.h"
#include "game/match/made_up_teams.h"
#include "game/match/play_tables.h"
#include "game/match/rules/referee_signals.h"
#include "game/match/saved/saved_match.h"
#include "game/match/sim_state.h"
#include "game/match/simulation.h"
#include "game/match/whole_league.h"
#include "game/state/ball.h"
#include "game/state/court.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/play_tables.h"
#include "game/state/replay.h"
#include "game/state/stat_line.h"
#include "game/state/team_record.h"
#include "support/game_fixture.h"

namespace {

const MatchInput kNoInput[kMatchUsers] = {};

// In the shot records' units, an eighth of a foot.
constexpr int kCourtHalfLength = 47 * 8, kCourtHalfWidth = 25 * 8;

int PlayToEnd(int limit = 60 * 60 * 90) {
  int ticks = 0;
  while (!MATCH_IsOver() && ticks < limit) MATCH_Tick(kNoInput), ++ticks;
  return ticks;
}

int Sum(int side, int code) {
  int sum = 0;
  for (int i = 0; i < 12; ++i) sum += BOXSCORE[side * 12 + i].value[kBoxScoreGame][code];
  return sum;
}

// The points of each side's baskets, as the events tell them.
int scored[2];
void CountScores(MatchEvent event, int side, int, int points) {
  if (event == kEventShotScored) scored[side] += points;
}

// The shake counter at each dunk that rattles the rim.
std::vector<int> shakes;
void NoteShakes(MatchEvent event, int, int rattled, int) {
  if (event == kEventRimShake && rattled) shakes.push_back(MATCHGLOBALS.shake);
}

TEST(Simulation, ADunkShakesTheScreenForAThirdOfASecond) {
  // Not every match has a dunk that rattles the rim: a few are played until one does.
  shakes.clear();
  MATCHEVENT_SetListener(NoteShakes);
  for (uint32_t seed = 1234; shakes.empty() && seed < 1234 + 8; ++seed) {
    SetUpMatch(0, 0, seed);
    MATCH_Setup();
    for (int tick = 0; shakes.empty() && tick < 60 * 60 * 48 && !MATCH_IsOver(); ++tick)
      MATCH_Tick(kNoInput);
  }
  MATCHEVENT_SetListener(nullptr);
  ASSERT_FALSE(shakes.empty()) << "no dunk in eight matches";
  EXPECT_EQ(shakes[0], 20);
  for (int t = 0; t < 19; ++t) MATCH_Tick(kNoInput);
  EXPECT_EQ(MATCHGLOBALS.shake, 1);
  MATCH_Tick(kNoInput);
  EXPECT_EQ(MATCHGLOBALS.shake, 0);
}

// Over the dunks of a match, each tick of the rise: the ball stays in the dunker's reach, is over
// a man's head only once he is well off the floor, and at the top is over the ring with him a
// stride short of it; it goes down through the ring when the slam's ticks are over, and on down to
// the floor.
TEST(Simulation, ADunkerCarriesTheBallUpToTheRingAndThrowsItDown) {
  SetUpMatch();
  MATCH_Setup();
  const BALLREC& ball = *CURRENTBALL;
  const int32_t head = 7 * kFoot;
  int dunks = 0, finished = 0, fallen = 0;
  // Three dunks at the least, and on until a make among them has been seen to land, over as many
  // matches as that takes.
  uint32_t seed = 1234;
  for (int tick = 0; tick < 60 * 60 * 48 * 5 && (finished < 3 || fallen == 0); ++tick) {
    if (MATCH_IsOver()) {
      SetUpMatch(0, 0, ++seed);
      MATCH_Setup();
    }
    MATCH_Tick(kNoInput);
    if (ball.state != kBallShot || ball.shotkind != kDunk || ball.flighttime != 1) continue;
    ++dunks;
    const ACTOR& dunker = Player(ball.shooter);
    const int32_t* at = ball.actor->pos;
    const int32_t basket[2] = {BasketX(dunker.side), 0};
    const int32_t from = Dist(dunker.pos, basket);
    for (int rise = 1;; ++rise) {
      ASSERT_LE(Dist(at, dunker.pos), 2 * kFoot) << "dunk " << dunks << " tick " << rise;
      if (rise < 14) {
        EXPECT_LT(at[2], head) << "dunk " << dunks << " tick " << rise;
      }
      if (rise == kDunkRiseTicks) break;
      MATCH_Tick(kNoInput);
      if (ball.state != kBallShot) break;  // blocked on the way up
    }
    if (ball.state != kBallShot) continue;
    EXPECT_LE(Dist(at, basket), kRimRadius * kPositionOne) << "dunk " << dunks;
    EXPECT_GT(at[2], kRimHeight * kPositionOne) << "dunk " << dunks;
    EXPECT_LE(Dist(dunker.pos, basket), std::max(from, 2 * kFoot + kFoot / 2)) << "dunk " << dunks;
    EXPECT_GE(Dist(dunker.pos, basket), std::min(from, 2 * kFoot) - kFoot / 2) << "dunk " << dunks;
    for (int slam = 1; slam < kDunkSlamTicks; ++slam) {
      MATCH_Tick(kNoInput);
      ASSERT_EQ(ball.state, kBallShot) << "dunk " << dunks << " slam tick " << slam;
    }
    MATCH_Tick(kNoInput);
    EXPECT_NE(ball.state, kBallShot) << "dunk " << dunks;
    ++finished;
    // Through the ring, it drops to the floor rather than hang in the net.
    if (ball.state != kBallDead) continue;
    int32_t lowest = at[2];
    int fall = 0;
    for (; fall < 90 && ball.state == kBallDead; ++fall) {
      MATCH_Tick(kNoInput);
      if (ball.state == kBallDead) lowest = std::min(lowest, at[2]);
    }
    if (fall < 90) continue;  // play went on before it could land
    EXPECT_EQ(lowest, kBallRadius * kPositionOne) << "dunk " << dunks;
    ++fallen;
  }
  EXPECT_GE(finished, 3) << dunks << " dunks";
  EXPECT_GT(fallen, 0);
}

// The whistle on a shot stops play, not the ball: from where its flight leaves it at the ring, a
// make drops through the ring and a miss comes off it, and either falls to the floor, never
// moving more than a foot in a tick. Dunks among them, over as many matches as it takes to see one.
TEST(Simulation, AFouledShotGoesOnThroughOrOffTheRingAndFalls) {
  int fouled[2] = {}, dunks = 0;  // misses, makes
  for (uint32_t seed = 1234; seed < 1238 && (!fouled[0] || !fouled[1] || !dunks); ++seed) {
    SetUpMatch(0, 0, seed);
    MATCH_Setup();
    const BALLREC& ball = *CURRENTBALL;
    const int32_t* at = ball.actor->pos;
    while (!MATCH_IsOver() && (!fouled[0] || !fouled[1] || !dunks)) {
      const bool shot =
          ball.state == kBallShot && ball.shotkind != kFreeThrowShot && SIM.shotfouled >= 0;
      const bool dunk = ball.shotkind == kDunk;
      MATCH_Tick(kNoInput);
      if (!shot || ball.state == kBallShot) continue;
      const bool made = ball.shotresult != 0;
      const int32_t basket[2] = {BasketX(Player(ball.shooter).side), 0};
      const int n = fouled[0] + fouled[1];
      ASSERT_EQ(ball.state, kBallDead) << "shot " << n;
      EXPECT_GE(at[2], kRimHeight * kPositionOne - kFoot / 2) << "shot " << n;
      EXPECT_LE(Dist(at, basket), kRimRadius * kPositionOne + kFoot / 2) << "shot " << n;
      int32_t was[3] = {at[0], at[1], at[2]};
      int fall = 0;
      for (; fall < 90 && at[2] > kBallRadius * kPositionOne; ++fall) {
        MATCH_Tick(kNoInput);
        ASSERT_EQ(ball.state, kBallDead) << "shot " << n << " tick " << fall;
        const int32_t step = std::max(
            {std::abs(at[0] - was[0]), std::abs(at[1] - was[1]), std::abs(at[2] - was[2])});
        EXPECT_LT(step, kFoot) << "shot " << n << " tick " << fall;
        if (made && was[2] >= kRimHeight * kPositionOne && at[2] < kRimHeight * kPositionOne) {
          EXPECT_LT(Dist(at, basket), kRimRadius * kPositionOne) << "shot " << n;
        }
        std::copy(at, at + 3, was);
      }
      EXPECT_LT(fall, 90) << "shot " << n << " never reached the floor";
      ++fouled[made];
      dunks += dunk;
    }
  }
  EXPECT_GT(fouled[1], 0) << "no fouled make";
  EXPECT_GT(fouled[0], 0) << "no fouled miss";
  EXPECT_GT(dunks, 0) << "no fouled dunk";
}

TEST(Simulation, ARunningPlayerFacesTheWayHeRuns) {
  SetUpMatch();
  MATCH_Setup();
  int seen = 0;
  for (int tick = 0; tick < 60 * 60; ++tick) {
    MATCH_Tick(kNoInput);
    for (int id = 0; id < kPlayersOnCourt; ++id) {
      const ACTOR& actor = Player(id);
      if (FMATH_Dist(actor.vel[0], actor.vel[1]) < kFoot / kSecond) continue;
      ++seen;
      const double way = std::atan2(actor.vel[1], actor.vel[0]) / (2 * std::numbers::pi);
      const double off = std::remainder(FacingTurns(actor.angle[0]) - way, 1.0);
      ASSERT_LT(std::fabs(off), 0.02) << id << " at tick " << tick;
    }
  }
  EXPECT_GT(seen, 1000);
}

TEST(Simulation, AMatchPlaysToTheBuzzerAndTheBoxScoreAddsUp) {
  SetUpMatch();
  MATCH_Setup();
  scored[0] = scored[1] = 0;
  MATCHEVENT_SetListener(CountScores);
  PlayToEnd();
  MATCHEVENT_SetListener(nullptr);
  ASSERT_TRUE(MATCH_IsOver());
  EXPECT_EQ(MATCHGLOBALS.matchstop, kStopEndOfGame);
  EXPECT_NE(TEAMRECS[0].score, TEAMRECS[1].score);
  const int64_t game_ticks = (4 * 12 * 60 + MATCHGLOBALS.overtimes * 5 * 60) * 60;
  for (int side = 0; side < 2; ++side) {
    int64_t ticks = 0;
    for (int i = 0; i < 12; ++i) {
      const int16_t* v = BOXSCORE[side * 12 + i].value[kBoxScoreGame];
      EXPECT_EQ(v[kStatPoints],
                2 * v[kStatTwosMade] + 3 * v[kStatThreesMade] + v[kStatFreeThrowsMade]);
      EXPECT_EQ(v[kStatFieldGoalsMade], v[kStatTwosMade] + v[kStatThreesMade]);
      EXPECT_EQ(v[kStatRebounds], v[kStatOffensiveRebounds] + v[kStatDefensiveRebounds]);
      ticks += BOXSCORE[side * 12 + i].ticks[kBoxScoreGame];
    }
    EXPECT_EQ(Sum(side, kStatPoints), TEAMRECS[side].score);
    EXPECT_EQ(scored[side], TEAMRECS[side].score);
    EXPECT_EQ(ticks, 5 * game_ticks);
    EXPECT_EQ(TEAMRECS[side].shotcount, Sum(side, kStatFieldGoalsAttempted));
    // Each shot is recorded along the court in y, towards the basket attacked, and across it in
    // x: within the half width, where many a shot near the basket lies further along than that.
    int near_the_basket = 0;
    for (const SHOTRECORD& shot : std::span(TEAMRECS[side].shots).first(TEAMRECS[side].shotcount)) {
      EXPECT_LE(std::abs(shot.x), kCourtHalfWidth) << shot.y << ", " << shot.x;
      EXPECT_LE(shot.y, kCourtHalfLength);
      near_the_basket += shot.y > kCourtHalfWidth;
    }
    EXPECT_GT(near_the_basket, TEAMRECS[side].shotcount / 4);
  }
  EXPECT_GT(MATCHEVENT_Count(kEventShotScored), 0u);
}

// A saved moment: its period starts with its points on the board and its time left, the ball
// where a period's start puts it, and plays on to the end from there; it is taken only once.
TEST(Simulation, AMatchStartsAtTheMomentItWasSavedAt) {
  const struct {
    const char* what;
    MatchMoment moment;
    int16_t possession;  // the side with the ball, or -1 for a jump ball
  } moments[] = {
      {"down three late", {1, 3, 0, 1, 24 * 60, {{26, 24, 27, 21}, {25, 27, 24, 25}}}, 1},
      {"tied in overtime",
       {1, kOvertimePeriod, 1, 0, 300 * 60, {{27, 25, 22, 28}, {24, 26, 29, 25}}},
       -1},
      {"the third quarter", {1, 2, 0, 0, 150 * 60, {{20, 22, 10}, {24, 23, 5}}}, 0},
  };
  for (const auto& [what, moment, possession] : moments) {
    SCOPED_TRACE(what);
    SetUpMatch();
    MATCH_ResumeMoment() = moment;
    MATCH_Setup();
    const MatchGlobals& g = MATCHGLOBALS;
    EXPECT_EQ(g.period, moment.period);
    EXPECT_EQ(g.overtimes, moment.overtimes);
    EXPECT_EQ(g.gameclock, moment.gameclock);
    for (int side = 0; side < 2; ++side) {
      int points = 0;
      for (int period = 0; period < 5; ++period) {
        EXPECT_EQ(TEAMRECS[side].periodscore[period], moment.periodscore[side][period]);
        points += moment.periodscore[side][period];
      }
      EXPECT_EQ(TEAMRECS[side].score, points);
    }
    if (possession < 0)
      EXPECT_EQ(g.situation, kSituationJumpBall);
    else
      EXPECT_EQ(g.team, &TEAMRECS[possession]);
    EXPECT_EQ(MATCH_ResumeMoment().set, 0);
    const int16_t before[2] = {TEAMRECS[0].score, TEAMRECS[1].score};
    PlayToEnd();
    EXPECT_GE(TEAMRECS[0].score, before[0]);
    EXPECT_GE(TEAMRECS[1].score, before[1]);
    EXPECT_GE(g.lastperiod, moment.period);
    EXPECT_EQ(g.matchstop, kStopEndOfGame);
  }
  // The next match starts afresh.
  SetUpMatch();
  MATCH_Setup();
  EXPECT_EQ(MATCHGLOBALS.period, 0);
  EXPECT_EQ(TEAMRECS[0].score + TEAMRECS[1].score, 0);
  EXPECT_EQ(MATCHGLOBALS.gameclock, 12 * 60 * 60);
}

TEST(Simulation, TheSameSeedPlaysTheSameMatch) {
  std::vector<uint32_t> first;
  for (int run = 0; run < 2; ++run) {
    SetUpMatch(0, 0, 99);
    GAMESETUP.quarter = 1;
    MATCH_Setup();
    std::vector<uint32_t> checks;
    while (!MATCH_IsOver()) MATCH_Tick(kNoInput), checks.push_back(MATCH_CheckValue());
    if (run == 0)
      first = checks;
    else
      EXPECT_EQ(checks, first);
  }
}

// Matches with the shipped play tables, as the game plays them.
class ShippedPlays : public GameTest {
 protected:
  ShippedPlays() { EXPECT_TRUE(PLAYTABLES_Load()); }
  ~ShippedPlays() override { PLAYTABLES = {}; }
};

// Matches of the shipped league's first two teams with the shipped plays, as kovmatch plays them.
using LeagueMatches = WholeLeague;

// A side's figures over twenty matches are those of the professional game of the late nineties:
// its pace, its shots, its threes taken by the men who can make them, its free throws, its steals
// and turnovers; and the shots go round, no man taking two in five of his side's.
TEST_F(LeagueMatches, StatisticsOfTwentyMatchesLookLikeTheGameOfTheirTime) {
  std::vector<LeagueMatch> matches;
  uint32_t events[kEventCount] = {};
  double busiest = 0;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    const LeagueMatch& match = matches.emplace_back(PlayMatch(0, 1, seed));
    for (int e = 0; e < kEventCount; ++e) events[e] += match.events[e];
    for (const LeagueSide& side : match.side) busiest = std::max(busiest, side.BusiestShare());
  }
  // Every event of the simulation's own is raised; the overtime's only when there is one.
  for (int e = 0; e < kEventCount; ++e)
    if (MATCHEVENT_RaisedBySimulation(MatchEvent(e)) && e != kEventStartQuarterShort &&
        e != kEventMatchRestart) {
      EXPECT_GT(events[e], 0u) << MATCHEVENT_Name(MatchEvent(e));
    }
  ExpectTheGameOfItsTime(matches);
  EXPECT_LE(busiest, 0.4) << "the most shots of one man, as a share of his side's";
}

TEST(Simulation, TheStrongerSideWinsMostMatches) {
  int wins = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SetUpMatch(8, -4, seed * 104729);
    MATCH_Setup();
    PlayToEnd();
    wins += TEAMRECS[0].score > TEAMRECS[1].score;
  }
  std::printf("the stronger side won %d of 40\n", wins);
  EXPECT_GE(wins, 26);
}

// The offence has held the ball in play in its front court since it last had a fresh start; each
// backcourt call heard, and whether that had come first.
bool held_over = false;
int backcourt_calls = 0, backcourt_unearned = 0;
void NoteBackcourt(MatchEvent event, int a, int, int) {
  if (event == kEventNewPossession) held_over = false;
  if (event != kEventFoul || a != kRulingBackcourt) return;
  ++backcourt_calls;
  backcourt_unearned += !held_over;
}

// Every period after the first starts with an inbound at half court, and the tip-off puts the
// ball in play around it; the ball goes back over half court only once a man of the offence has
// held it over. The inbounder stands on his spot, out of bounds, until his pass is away.
TEST_F(ShippedPlays, TheBallIsInTheFrontCourtOnlyOnceAManHoldsItThere) {
  backcourt_calls = backcourt_unearned = 0;
  int inbounds = 0, walked = 0;
  MATCHEVENT_SetListener(NoteBackcourt);
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SetUpMatch(0, 0, seed * 7919);
    MATCH_Setup();
    const BALLREC& ball = *CURRENTBALL;
    const MatchGlobals& g = MATCHGLOBALS;
    bool set = false;
    while (!MATCH_IsOver()) {
      MATCH_Tick(kNoInput);
      const bool setting = ball.state == kBallSet && ball.holder >= 0 && ball.holder == g.inbounder;
      if (setting && !set) {
        held_over = false;
        ++inbounds;
      }
      set = setting;
      if (setting) {
        const ACTOR& inbounder = Player(ball.holder);
        walked += Dist(inbounder.pos, g.inboundspot) > kFoot;
      }
      if (ball.state == kBallHeld && ball.holder >= 0 && !g.stoppage &&
          SideOfObject(ball.holder) == SIM.offence) {
        const ACTOR& holder = Player(ball.holder);
        held_over |= holder.pos[0] * TEAMRECS[holder.side].direction > 0;
      }
    }
  }
  MATCHEVENT_SetListener(nullptr);
  EXPECT_GT(inbounds, 6 * 3);
  EXPECT_EQ(walked, 0) << "ticks of an inbounder off his spot with the ball";
  EXPECT_EQ(backcourt_unearned, 0) << "of " << backcourt_calls << " backcourt calls";
}

// Calls of each ruling, heard through the events.
int rulings[kRulingInjuredForQuarter + 1];
void CountRulings(MatchEvent event, int ruling, int, int) {
  if (event == kEventFoul) ++rulings[ruling];
}

class Rules : public testing::Test {
 protected:
  Rules() {
    std::fill(std::begin(rulings), std::end(rulings), 0);
    MATCHEVENT_SetListener(CountRulings);
  }
  ~Rules() override { MATCHEVENT_SetListener(nullptr); }

  // Whole matches with one setting changed.
  static void PlayMatches(uint8_t GameSetup::*rule, uint8_t value, int count = 3) {
    for (int m = 0; m < count; ++m) {
      SetUpMatch(0, 0, 31 + m);
      GAMESETUP.*rule = value;
      MATCH_Setup();
      PlayToEnd();
    }
  }

  // A user on the home side, who holds the ball once the home side has it in play.
  static void SetUpUserWithBall() {
    GAMESETUP.ctrlside[0] = kSideHome;
    GAMESETUP.ctrlpos[0] = 4;
    MATCH_Setup();
    MatchInput input[kMatchUsers] = {};
    for (int tick = 0; tick < 60 * 60 * 5; ++tick) {
      const BALLREC& ball = *CURRENTBALL;
      if (ball.holder >= 0 && ball.holder < 5 && !MATCHGLOBALS.stoppage) {
        if (ball.state == kBallHeld && Player(ball.holder).user == 1) return;
        // The inbound: a press of pass.
        input[0] = (tick & 1) ? 1u << kActionPass : 0;
      } else {
        input[0] = 0;
      }
      MATCH_Tick(input);
    }
    FAIL() << "the home side never had the ball";
  }

  static const ACTOR& Holder() { return Player(CURRENTBALL->holder); }

  // Ticks with the stick held until `done`, or for `ticks`.
  template <typename Done>
  static void Hold(uint32_t stick, int ticks, Done done) {
    MatchInput input[kMatchUsers] = {stick};
    for (int t = 0; t < ticks && !done(); ++t) MATCH_Tick(input);
  }
  static void Wait(int ticks) {
    Hold(0, ticks, [] { return false; });
  }
};

constexpr uint32_t kRight = 1u << kActionRight, kLeft = 1u << kActionLeft;
constexpr uint32_t kUp = 1u << kActionUp, kDown = 1u << kActionDown;

TEST_F(Rules, TheShotClockRunsOutOnAManWhoHoldsTheBall) {
  for (uint8_t on : {1, 0}) {
    SetUpMatch();
    GAMESETUP.halfcourt = 0;
    GAMESETUP.shotclock = on;
    SetUpUserWithBall();
    Wait(30 * kSecond);
    EXPECT_EQ(rulings[kRulingShotClock], on) << "shot clock " << int{on};
    rulings[kRulingShotClock] = 0;
  }
}

TEST_F(Rules, TheBallMayNotGoBackOverHalfCourt) {
  for (uint8_t on : {1, 0}) {
    SetUpMatch();
    GAMESETUP.halfcourt = 0;
    GAMESETUP.backcourt = on;
    SetUpUserWithBall();
    Hold(kRight, 10 * kSecond, [] { return Holder().pos[0] > 6 * kFoot; });
    ASSERT_GT(Holder().pos[0], 6 * kFoot);
    Hold(kLeft, 3 * kSecond, [] { return rulings[kRulingBackcourt] > 0; });
    EXPECT_EQ(rulings[kRulingBackcourt], on) << "backcourt " << int{on};
    rulings[kRulingBackcourt] = 0;
  }
}

TEST_F(Rules, ThreeSecondsInTheKey) {
  for (uint8_t on : {1, 0}) {
    SetUpMatch();
    GAMESETUP.threeinkey = on;
    SetUpUserWithBall();
    const auto in_key = [] { return PLAYERS_InKey(Holder(), 0) && Holder().pos[0] > 35 * kFoot; };
    for (int step = 0; step < 40 && !in_key(); ++step) {
      const uint32_t across = Holder().pos[1] > kFoot ? kDown : Holder().pos[1] < -kFoot ? kUp : 0;
      Hold(kRight | across, 6, in_key);
    }
    ASSERT_TRUE(in_key());
    Wait(4 * kSecond);
    EXPECT_EQ(rulings[kRulingThreeSeconds], on) << "three seconds " << int{on};
    rulings[kRulingThreeSeconds] = 0;
  }
}

TEST_F(Rules, TravellingAndGoaltendingAreCalledOnlyWhenOn) {
  const auto goaltending = [] {
    return rulings[kRulingGoaltendingTwo] + rulings[kRulingGoaltendingThree];
  };
  // Goaltending is called about once in two matches: enough matches to see it.
  PlayMatches(&GameSetup::traveling, 1, 8);
  EXPECT_GT(rulings[kRulingTravelling], 0);
  EXPECT_GT(goaltending(), 0);
  std::fill(std::begin(rulings), std::end(rulings), 0);
  PlayMatches(&GameSetup::traveling, 0);
  EXPECT_EQ(rulings[kRulingTravelling], 0);
  std::fill(std::begin(rulings), std::end(rulings), 0);
  PlayMatches(&GameSetup::goaltending, 0);
  EXPECT_EQ(goaltending(), 0);
}

TEST_F(Rules, WithoutFoulFrequenciesNobodyFouls) {
  for (int m = 0; m < 2; ++m) {
    SetUpMatch(0, 0, 77 + m);
    GAMESETUP.deffouls = GAMESETUP.charging = 0;
    MATCH_Setup();
    PlayToEnd();
  }
  EXPECT_EQ(rulings[kRulingDefensiveFoul] + rulings[kRulingCharge] + rulings[kRulingOffensiveFoul],
            0);
}

TEST_F(Rules, APlayerFoulsOutAtTheLimitAndNotWithoutIt) {
  for (uint8_t limit : {4, 0}) {
    int fouled_out = 0, most = 0;
    // With the coaches leaving their men in, someone of four matches' players reaches it, though a
    // man near it plays with care; without a limit, someone goes past it.
    for (uint32_t seed = 5; seed < 9u; ++seed) {
      SetUpMatch(0, 0, seed);
      GAMESETUP.foulout = limit;
      MATCH_Setup();
      for (TEAMREC& team : TEAMRECS) team.strategy.autosubs = 0;
      PlayToEnd();
      for (const STATLINE& line : BOXSCORE) {
        fouled_out += line.energy == kEnergyFouledOut;
        most = std::max<int>(most, line.value[kBoxScoreGame][kStatFouls]);
      }
    }
    if (limit) {
      EXPECT_GT(fouled_out, 0);
      EXPECT_EQ(most, limit);
    } else {
      EXPECT_EQ(fouled_out, 0);
      EXPECT_GT(most, 4);
    }
  }
}

// Plays on until the ball is live again.
void ToLiveBall() {
  for (int t = 0; t < 60 * kSecond && (MATCHGLOBALS.stoppage || CURRENTBALL->holder < 0); ++t)
    MATCH_Tick(kNoInput);
}

TEST_F(Rules, TheFifthTeamFoulOfAPeriodGivesFreeThrows) {
  SetUpMatch();
  MATCH_Setup();
  for (int foul = 1; foul <= 5; ++foul) {
    ToLiveBall();
    const int holder = CURRENTBALL->holder;
    const int fouler = holder < 5 ? 5 : 0;
    const int side = holder < 5 ? 1 : 0;
    const int before = TEAMRECS[side].fouls;
    REF_CallFoul(kRulingDefensiveFoul, fouler, holder, 0);
    EXPECT_EQ(TEAMRECS[side].fouls, before + 1);
    const bool penalty = TEAMRECS[side].fouls >= MATCHGLOBALS.foullimit;
    EXPECT_EQ(SIM.restart, penalty ? kRestartFreeThrows : kRestartInbound) << "foul " << foul;
    if (penalty) {
      EXPECT_EQ(MATCHGLOBALS.freethrow.count, 2);
    }
  }
}

// A defensive foul away from the ball by the side without it: the side that fouled, and whether
// the foul gives free throws.
std::pair<int, bool> FoulTheHolder() {
  ToLiveBall();
  const int holder = CURRENTBALL->holder;
  REF_CallFoul(kRulingDefensiveFoul, holder < 5 ? 5 : 0, holder, 0);
  return {holder < 5 ? 1 : 0, SIM.restart == kRestartFreeThrows};
}

TEST_F(Rules, WithTwoMinutesLeftASideHasOneFoulToGiveBeforeThePenalty) {
  SetUpMatch();
  MATCH_Setup();
  const auto [side, early] = FoulTheHolder();
  EXPECT_FALSE(early);
  EXPECT_EQ(TEAMRECS[side].foulmark, 0);
  ToLiveBall();
  MATCHGLOBALS.gameclock = MatchSeconds(120) + 1;
  MATCH_Tick(kNoInput);
  ASSERT_EQ(MATCHGLOBALS.gameclock, MatchSeconds(120));
  EXPECT_EQ(TEAMRECS[side].foulmark, 3) << "one foul to give after the one it had";
  EXPECT_EQ(TEAMRECS[1 - side].foulmark, 2);
  // The inbound keeps the ball with the side fouled, so the same side fouls again.
  for (const bool penalty : {false, true}) {
    const auto [fouler, free_throws] = FoulTheHolder();
    ASSERT_EQ(fouler, side);
    EXPECT_EQ(free_throws, penalty) << TEAMRECS[side].fouls << " fouls";
  }
}

TEST_F(Rules, EachPeriodStartsWithoutAMarkUnlessItIsTwoMinutesOrShorter) {
  SetUpMatch();
  MATCH_Setup();
  TEAMRECS[0].foulmark = 3;
  MATCHGLOBALS.period = kOvertimePeriod;
  REF_StartPeriod();
  EXPECT_EQ(MATCHGLOBALS.foullimit, 4) << "an overtime's penalty comes with its fourth foul";
  EXPECT_EQ(TEAMRECS[0].foulmark, 0);
  SetUpMatch();
  GAMESETUP.quarter = 11;  // thirty seconds
  MATCH_Setup();
  EXPECT_EQ(MATCHGLOBALS.foullimit, 5);
  EXPECT_EQ(TEAMRECS[0].foulmark, 2);
  EXPECT_EQ(TEAMRECS[1].foulmark, 2);
}

TEST_F(Rules, AFouledMakeGivesOneFreeThrowAndAMissTheShotsPoints) {
  SetUpMatch();
  MATCH_Setup();
  struct Case {
    int points;
    bool made;
    int shots;
  };
  for (Case c : {Case{2, true, 1}, Case{3, true, 1}, Case{2, false, 2}, Case{3, false, 3}}) {
    ToLiveBall();
    const int holder = CURRENTBALL->holder;
    REF_ShootingFoul(holder < 5 ? 5 : 0, holder, c.points, c.made);
    EXPECT_EQ(MATCHGLOBALS.freethrow.count, c.shots);
    EXPECT_EQ(MATCHGLOBALS.freethrow.shooter, holder);
  }
}

TEST_F(Rules, ATiedGameGoesToOvertime) {
  SetUpMatch();
  GAMESETUP.quarter = 0;  // two minutes
  MATCH_Setup();
  while (MATCHGLOBALS.period < 3) MATCH_Tick(kNoInput);
  // The last quarter ends level, whatever is scored in it.
  while (MATCHGLOBALS.period == 3) {
    TEAMRECS[1].score = TEAMRECS[0].score;
    MATCH_Tick(kNoInput);
  }
  EXPECT_EQ(MATCHGLOBALS.period, kOvertimePeriod);
  EXPECT_EQ(MATCHGLOBALS.overtimes, 1);
  EXPECT_EQ(MATCHGLOBALS.matchstop, kStopTiedPeriod);
  EXPECT_EQ(MATCHGLOBALS.gameclock, 5 * 60 * kSecond);
  PlayToEnd();
  EXPECT_TRUE(MATCH_IsOver());
  EXPECT_NE(TEAMRECS[0].score, TEAMRECS[1].score);
}

TEST_F(Rules, AUserWhoLeavesTheInboundAloneHasItMadeForHim) {
  SetUpMatch();
  GAMESETUP.quarter = 1;  // three minutes
  GAMESETUP.ctrlside[0] = kSideHome;
  GAMESETUP.ctrlpos[0] = 4;
  MATCH_Setup();
  int home_inbounds = 0;
  while (MATCHGLOBALS.period == 0) {
    const bool inbound =
        CURRENTBALL->state == kBallSet && MATCHGLOBALS.inbounder >= 0 && MATCHGLOBALS.inbounder < 5;
    MATCH_Tick(kNoInput);
    home_inbounds += inbound && CURRENTBALL->state == kBallPassed;
  }
  EXPECT_EQ(rulings[kRulingFiveSeconds], 0);
  EXPECT_GT(home_inbounds, 0);
}

TEST_F(Rules, ADoubleTeamSendsASecondManAtTheHolder) {
  // Over a match, how often two defenders stand within six feet of a holder in the frontcourt.
  const auto doubled_share = [](uint8_t setting) {
    SetUpMatch(0, 0, 4242);
    GAMESETUP.quarter = 2;
    MATCH_Setup();
    int held = 0, doubled = 0;
    while (MATCHGLOBALS.period == 0) {
      for (int id = 0; id < kPlayersOnCourt; ++id) Player(id).matchup = setting;
      MATCH_Tick(kNoInput);
      const BALLREC& ball = *CURRENTBALL;
      if (ball.holder < 0 || ball.state != kBallHeld || !SIM.frontcourt) continue;
      const ACTOR& holder = Player(ball.holder);
      int near = 0;
      for (int id = FirstOf(1 - holder.side); id < FirstOf(1 - holder.side) + 5; ++id)
        near += Dist(Player(id).pos, holder.pos) < 6 * kFoot;
      ++held;
      doubled += near >= 2;
    }
    return held ? doubled * 100 / held : 0;
  };
  const int yes = doubled_share(kDoubleTeamYes), no = doubled_share(kDoubleTeamNo);
  EXPECT_GT(yes, 40);
  EXPECT_GT(yes, no + 25);
}

// A play's step looks for the centre near the basket while the point guard has the ball at the top.
class RunningPlay : public testing::Test {
 protected:
  RunningPlay() {
    SetUpMatch(0, 0, 77);
    MATCH_Setup();
    PLAYTABLES = {};
    PLAYTABLES.set[0] = {0, 1};
    OFFENSIVEPLAY& play = PLAYTABLES.play[0];
    play.step[0] = {5000, 0};  // the centre's step, long
    play.step[1].duration = kPlayEnd;
    play.path[4][0] = {330, 0};    // the guard's path: a cut to the rim
    play.path[0][0] = {300, -72};  // the centre's: the block
    for (int place = 1; place < 4; ++place)
      play.path[place][0] = {200, static_cast<int16_t>((place - 2) * 150)};
    MATCHGLOBALS.stoppage = kLiveBall;  // the tip-off's dead ball is over
    SIM.restart = kRestartNone;
    TEAMAI_NewPossession(0);
    const int dir = TEAMRECS[0].direction;
    for (int id = 0; id < kPlayersOnCourt; ++id) {
      Put(id, dir * (kRimX * kPositionOne - (10 + id % 5 * 3) * kFoot), (id % 5 - 2) * 8 * kFoot);
    }
    Put(4, dir * (kRimX * kPositionOne - 24 * kFoot), 0);
    Put(0, dir * (kRimX * kPositionOne - 3 * kFoot), 2 * kFoot);
    BALL_Give(4);
    SIM.frontcourt = 1;
    TEAMAI_SetPlay(0);
  }
  ~RunningPlay() override { PLAYTABLES = {}; }

  static void Put(int id, int32_t x, int32_t y) {
    Player(id).pos[0] = Player(id).target[0] = x;
    Player(id).pos[1] = Player(id).target[1] = y;
    Player(id).pos[2] = 0;
  }
  static ACTOR& DefenderOf(int id) {
    for (int d = 5; d < 10; ++d)
      if (Player(d).guardindex == id) return Player(d);
    return Player(5);
  }
  // Plays on with the centre's man kept `apart` from him, towards the rim, while the guard has
  // the ball; whether the guard gave it to the centre.
  static bool PassesToTheCentre(int32_t apart) {
    for (int t = 0; t < 3 * kSecond && CURRENTBALL->holder == 4; ++t) {
      const ACTOR& centre = Player(0);
      Put(DefenderOf(0).id, centre.pos[0] + TEAMRECS[0].direction * apart, centre.pos[1]);
      MATCH_Tick(kNoInput);
      if (CURRENTBALL->state == kBallPassed) return SIM.passtarget == 0;
    }
    return false;
  }
};

TEST_F(RunningPlay, TheManWithTheBallDoesNotRunAnotherMansCut) {
  TEAMAI_SetTargets();
  EXPECT_EQ(Player(4).target[0], Player(4).pos[0]);
  EXPECT_EQ(Player(4).target[1], Player(4).pos[1]);
  // The centre goes to his spot of the step.
  EXPECT_GT(Dist(Player(0).target, Player(0).pos), kFoot);
}

TEST_F(RunningPlay, UnderTheBasketTheCentresManPlaysHimCloseOnTheRimsSide) {
  TEAMAI_SetTargets();
  const ACTOR& centre = Player(0);
  const int32_t rim[2] = {BasketX(0), 0};
  const ACTOR& defender = DefenderOf(0);
  EXPECT_LE(Dist(defender.target, centre.pos), 2 * kFoot + kFoot / 8);
  EXPECT_LT(Dist(defender.target, rim), Dist(centre.pos, rim));
}

TEST_F(RunningPlay, ThePlaysPassGoesOnlyToAnOpenMan) {
  EXPECT_FALSE(PassesToTheCentre(3 * kFoot + kFoot / 2)) << "to a centre with his man near";
}

TEST_F(RunningPlay, ThePlaysPassGoesToItsManWhenHeIsOpen) {
  EXPECT_TRUE(PassesToTheCentre(-15 * kFoot)) << "to a centre left alone";
}

TEST_F(ShippedPlays, APressPicksUpFartherOutThanAHalfCourtDefence) {
  // Where the defender of the point guard bringing the ball up means to meet him, in feet from
  // half court towards the guard's basket.
  const auto pickup = [](uint8_t set) {
    SetUpMatch(0, 0, 99);
    MATCH_Setup();
    TEAMRECS[0].strategy.defset = TEAMRECS[1].strategy.defset = set;
    int64_t sum = 0, count = 0;
    for (int t = 0; t < 4 * 60 * kSecond; ++t) {
      MATCH_Tick(kNoInput);
      const BALLREC& ball = *CURRENTBALL;
      if (ball.holder % 5 != 4 || ball.state != kBallHeld || SIM.frontcourt ||
          MATCHGLOBALS.stoppage)
        continue;
      const ACTOR& holder = Player(ball.holder);
      const ACTOR& defender = Player(FirstOf(1 - holder.side) + 4);
      sum += defender.target[0] * TEAMRECS[holder.side].direction / kFoot, ++count;
    }
    EXPECT_GT(count, 0);
    return count ? sum / count : 0;
  };
  const int64_t press = pickup(0), half_court = pickup(4);
  EXPECT_LT(press, 0);        // the full-court press meets him in his own half
  EXPECT_GE(half_court, 10);  // the quarter-court defence waits inside its own
}

TEST(Replay, ARatedPlayAsksForAReplayAsTheOptionAllows) {
  for (uint8_t option : {127, 0}) {
    SetUpMatch(0, 0, 17);
    GAMESETUP.quarter = 1;
    GAMESETUP.autoreplay = option;
    REPLAYDATA = {};
    MATCH_Setup();
    int asked = 0;
    while (!MATCH_IsOver()) {
      MATCH_Tick(kNoInput);
      if (REPLAYDATA.autoreplay) {
        ++asked;
        EXPECT_LE(static_cast<uint32_t>(REPLAYDATA.marktime), MATCHGLOBALS.tick);
        EXPECT_NE(MATCHGLOBALS.stoppage, 0);  // never while the ball is live
        REPLAYDATA.autoreplay = 0;            // as the replay viewer does when it has shown it
      }
    }
    if (option)
      EXPECT_GT(asked, 5);
    else
      EXPECT_EQ(asked, 0);
  }
}

// The commentary hears whether a shot came off a drive: some shots do, and none keeps the flag.
bool drive_at_slam[2];
void NoteDrive(MatchEvent event, int, int, int) {
  if (event == kEventSlam) drive_at_slam[CURRENTBALL->drive != 0] = true;
}

TEST(Simulation, ShotsOffADriveCarryTheDriveFlag) {
  SetUpMatch(0, 0, 5);
  GAMESETUP.quarter = 2;
  MATCH_Setup();
  drive_at_slam[0] = drive_at_slam[1] = false;
  MATCHEVENT_SetListener(NoteDrive);
  bool stale = false;
  while (MATCHGLOBALS.period == 0) {
    MATCH_Tick(kNoInput);
    stale |= CURRENTBALL->drive && CURRENTBALL->state != kBallHeld;
  }
  MATCHEVENT_SetListener(nullptr);
  EXPECT_TRUE(drive_at_slam[1]);
  EXPECT_TRUE(drive_at_slam[0]);
  EXPECT_FALSE(stale);
}

TEST(Simulation, PlayersAreDrawnAtTheirHeight) {
  SetUpMatch();
  MATCH_Setup();
  for (int id = 0; id < kPlayersOnCourt; ++id)
    EXPECT_EQ(Player(id).sizefactor, (Player(id).player->HEIGHT << 16) / 78);
  EXPECT_GT(Player(0).sizefactor, Player(4).sizefactor);  // the centre stands above the guard
}

TEST(Simulation, AMatchEnteredAgainRaisesTheRestart) {
  SetUpMatch();
  GAMESETUP.restart = 1;
  MATCH_Setup();
  EXPECT_EQ(MATCHEVENT_Count(kEventMatchRestart), 1u);
  EXPECT_EQ(MATCHEVENT_Count(kEventMatchStart), 0u);
  SetUpMatch();
  MATCH_Setup();
  EXPECT_EQ(MATCHEVENT_Count(kEventMatchRestart), 0u);
  EXPECT_EQ(MATCHEVENT_Count(kEventMatchStart), 1u);
}

// The computer's men hold turbo on the break, by the meter that a user's turbo runs on: held, it
// drains, let go, it fills, and a man lets go once it is dry.
TEST(Simulation, TheComputersMenTurboOnTheBreakByTheMeter) {
  SetUpMatch(0, 0, 77);
  MATCH_Setup();
  int used[2] = {}, dry = 0;
  for (int t = 0; t < 60 * 60 * 60 && !MATCH_IsOver(); ++t) {
    int16_t meter[kPlayersOnCourt], roster[kPlayersOnCourt];
    for (int id = 0; id < kPlayersOnCourt; ++id)
      meter[id] = Player(id).meter2, roster[id] = Player(id).rosterslot;
    MATCH_Tick(kNoInput);
    for (int id = 0; id < kPlayersOnCourt; ++id) {
      const ACTOR& man = Player(id);
      if (man.state >= kOffCourtState || man.rosterslot != roster[id]) continue;
      const bool held = man.flags & kActorTurbo;
      used[man.side] += held && meter[id] > 0;
      dry += held && meter[id] == 0;
      if (held)
        ASSERT_LT(man.meter2, std::max<int>(meter[id], 1)) << "held, the meter drains";
      else
        ASSERT_GE(man.meter2, std::min<int>(meter[id] + 1, kMeterFull)) << "let go, it fills";
    }
  }
  EXPECT_GT(used[0], kMatchTicksPerSecond) << "the home side's men turbo";
  EXPECT_GT(used[1], kMatchTicksPerSecond) << "the away side's";
  EXPECT_EQ(dry, 0) << "a man holds turbo on a dry meter";
}

// A side of the computer's calls a time-out to stop a run against it.
TEST(Simulation, TheCoachCallsATimeOutToStopARun) {
  SetUpMatch(12, -12, 5);
  MATCH_Setup();
  PlayToEnd();
  EXPECT_LT(TEAMRECS[1].timeouts, TEAMRECS[1].fulltimeouts);
}

// The check value after a fixed match: the same number in the debug build under the sanitizers
// and in the optimised build, since the simulation uses no floating point and no unspecified
// order. Any change to how the match plays changes it.
TEST(Simulation, TheCheckValueOfAFixedMatchIsTheSameInEveryBuild) {
  PLAYTABLES = {};
  SetUpMatch(0, 0, 2024);
  GAMESETUP.quarter = 0;
  MATCH_Setup();
  PlayToEnd();
  EXPECT_EQ(MATCH_CheckValue(), 0xa9337bdeu) << std::hex << MATCH_CheckValue();
}

// Each end of a period is a stop of its own, however many overtimes are tied before one decides,
// so that the loop shows the screen of each, and the end of the game's last.
TEST_F(Rules, EveryPeriodEndIsAStopOfItsOwnThroughTiedOvertimes) {
  SetUpMatch();
  GAMESETUP.quarter = 0;
  MATCH_Setup();
  std::vector<int> marks;
  int ends = 0;
  while (!MATCH_IsOver()) {
    // The fourth quarter and the first two overtimes end level.
    if (ends >= 3 && ends < 6) TEAMRECS[1].score = TEAMRECS[0].score;
    if (ends == 6 && TEAMRECS[1].score == TEAMRECS[0].score) ++TEAMRECS[0].score;
    const bool live = !MATCHGLOBALS.periodover;
    MATCH_Tick(kNoInput);
    if (live && MATCHGLOBALS.periodover) {
      ++ends;
      marks.push_back(GAME_StopMark());
    }
  }
  ASSERT_EQ(marks.size(), 7u);
  EXPECT_EQ(MATCHGLOBALS.overtimes, 3);
  EXPECT_EQ(MATCHGLOBALS.matchstop, kStopEndOfGame);
  std::ranges::sort(marks);
  EXPECT_TRUE(std::ranges::adjacent_find(marks) == marks.end()) << "two period ends share a stop";
}

}  // namespace

namespace {

void SetUpOneOnOne() {
  SetUpMatch();
  GAMESETUP.mode = kModeOneOnOne;
  GAMESETUP.oneonone = 1;
  GAMESETUP.ptstowin = 11;
}

TEST(OneOnOne, TheCheckBallGoesToTheLoserOrTheWinnerAsTheRuleSays) {
  for (uint8_t rule : {0, 1}) {
    SetUpOneOnOne();
    GAMESETUP.possession = rule;
    MATCH_Setup();
    int scores[2] = {};
    while (scores[0] + scores[1] == 0) {
      MATCH_Tick(kNoInput);
      scores[0] = TEAMRECS[0].score, scores[1] = TEAMRECS[1].score;
    }
    const int scorer = scores[0] ? 0 : 1;
    while (MATCHGLOBALS.stoppage || CURRENTBALL->holder < 0) MATCH_Tick(kNoInput);
    EXPECT_EQ(CURRENTBALL->holder / 5, rule == 1 ? scorer : 1 - scorer) << "rule " << int{rule};
  }
}

TEST(OneOnOne, IsPlayedToItsPointsOnOneBasket) {
  SetUpMatch();
  GAMESETUP.mode = kModeOneOnOne;
  GAMESETUP.oneonone = 1;
  GAMESETUP.ptstowin = 11;
  GAMESETUP.oneononeplr2 = MATCHSETUP.home.players[3].PLAYERID;
  GAMESETUP.oneononeplr1 = MATCHSETUP.away.players[4].PLAYERID;
  MATCH_Setup();
  int on_court = 0;
  for (int id = 0; id < kPlayersOnCourt; ++id) on_court += Player(id).state < kOffCourtState;
  EXPECT_EQ(on_court, 2);
  EXPECT_EQ(Player(0).rosterslot, 3);
  EXPECT_EQ(Player(5).rosterslot, 4);
  PlayToEnd(60 * 60 * 60);
  ASSERT_TRUE(MATCH_IsOver());
  const int winner = TEAMRECS[0].score > TEAMRECS[1].score ? 0 : 1;
  EXPECT_GE(TEAMRECS[winner].score, 11);
  EXPECT_LT(TEAMRECS[1 - winner].score, 11);
  EXPECT_EQ(TEAMRECS[0].direction, TEAMRECS[1].direction);
  for (int side = 0; side < 2; ++side) {
    // A basket counts one, a three two.
    EXPECT_EQ(Sum(side, kStatPoints), Sum(side, kStatFieldGoalsMade) + Sum(side, kStatThreesMade) +
                                          Sum(side, kStatFreeThrowsMade));
    EXPECT_EQ(Sum(side, kStatPoints), TEAMRECS[side].score);
  }
}

}  // namespace

namespace {

// A match with the referee on court and the match's clips loaded.
class RefereeSignals : public GameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MOCAP_Load(0)) << MOCAP_LastError();
    SetUpMatch();
  }
  void TearDown() override { GAMESETUP.referee = 0; }
  static ACTOR& Referee() { return *ACTOR_Object(kRefereeObject); }
};

TEST_F(RefereeSignals, TheRefereeMakesTheSignalThatAHookCallsAndThenStandsAgain) {
  GAMESETUP.referee = 1;
  MATCH_Setup();
  EXPECT_EQ(REF_Signal(&Referee()), -1);
  Event_Timeout(0);
  EXPECT_EQ(REF_Signal(&Referee()), clip::kRefTimeout);
  HOOKS_Views().referee_signal(clip::kRefTwoGood);
  EXPECT_EQ(REF_Signal(&Referee()), clip::kRefTwoGood) << "a new call replaces the last";
  for (int tick = 0; tick < 90; ++tick) ANIM_UpdateIdle(&Referee()), ANIM_Advance(&Referee(), 1);
  EXPECT_EQ(REF_Signal(&Referee()), -1);
  EXPECT_EQ(Referee().channel[kChannelLower].clip, clip::kMatchStand);
}

TEST_F(RefereeSignals, WithoutTheRefereeOnCourtNobodySignals) {
  GAMESETUP.referee = 0;
  MATCH_Setup();
  Event_Timeout(0);
  REF_MakeCall(&Referee(), clip::kRefTwoGood);
  EXPECT_EQ(REF_Signal(&Referee()), -1);
  EXPECT_NE(Referee().channel[kChannelLower].clip, clip::kRefTwoGood);
  EXPECT_NE(Referee().channel[kChannelLower].clip, clip::kRefTimeout);
}

}  // namespace

namespace {

TEST_F(RefereeSignals, TheRefereeKeepsToTheFarSidelineLevelWithThePlay) {
  GAMESETUP.referee = 1;
  MATCH_Setup();
  const ACTOR& ball = *ACTOR_Object(kFirstBallObject);
  const int32_t reach = CourtPosition(47 - 10);
  int ticks = 0, level = 0;
  for (; ticks < 60 * 60 * 4 && !MATCH_IsOver(); ++ticks) {
    MATCH_Tick(kNoInput);
    ASSERT_GT(Referee().pos[1], CourtPosition(25)) << "out of bounds, across from the cameras";
    ASSERT_LE(std::abs(Referee().pos[0]), reach);
    const int32_t x = std::clamp(ball.pos[0], -reach, reach);
    if (std::abs(Referee().pos[0] - x) < CourtPosition(12)) ++level;
  }
  EXPECT_GT(level, ticks * 4 / 5) << "he trails the ball";
}

TEST_F(RefereeSignals, WithoutTheRefereeNobodyStandsOnTheSideline) {
  GAMESETUP.referee = 0;
  MATCH_Setup();
  for (int tick = 0; tick < 600; ++tick) MATCH_Tick(kNoInput);
  EXPECT_EQ(Referee().pos[1], 0);
}

}  // namespace
