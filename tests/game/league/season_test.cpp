// Schedules, salaries, trades and standings, and a whole season of them, on the shipped league.
#include <map>
#include <numeric>
#include <random>
#include <set>

#include "game/league/dates.h"
#include "game/league/match/match_teams.h"
#include "game/league/match/post_game.h"
#include "game/league/players/health.h"
#include "game/league/season/new_season.h"
#include "game/league/season/standings.h"
#include "game/league/tables/injuries.h"
#include "game/league/tables/users.h"
#include "game/league/trades/computer_trades.h"
#include "game/league/trades/trade_rules.h"
#include "platform/file.h"
#include "shipped_league.h"
#include "vaun/core/memory/memory.h"

namespace {

using testing::Each;
using testing::ElementsAre;
using testing::Pair;

class Season : public ShippedLeagueTest {
 protected:
  Season() {
    GAMESETUP.mode = kModeSeason;
    feglobal.cputrades = true;
    feglobal.gamesperteam = 82;
  }
  ~Season() override { TRADEAI_Shutdown(); }

  // Hands in a box score as a match does, without players.
  static void Finish(int home, int away, int home_score, int away_score) {
    const bool home_won = home_score > away_score;
    MATCHSETUP.home_team = Team(home);
    MATCHSETUP.away_team = Team(away);
    MATCHSETUP.home_team.stats = {.PTSFOR = home_score,
                                  .PTSAGST = away_score,
                                  .GAMES = 1,
                                  .HWINS = home_won,
                                  .HLOSSES = !home_won};
    MATCHSETUP.away_team.stats = {.PTSFOR = away_score,
                                  .PTSAGST = home_score,
                                  .GAMES = 1,
                                  .AWINS = !home_won,
                                  .ALOSSES = home_won};
    se_post_game_update();
  }

  static void RecordScore(int home_score, int away_score) {
    engine.schedule.SetInt("HOME_SCORE", home_score);
    engine.schedule.SetInt("AWAY_SCORE", away_score);
    engine.schedule.SetFlag("PLAYED", true);
  }

  static MemPtr<STANDINGVARS> Standings(int view) {
    MemPtr<STANDINGVARS> standings(STANDING_Compute(0));
    standings->view = view;
    STANDING_SelectView(standings.get());
    return standings;
  }
};

// ---- Schedules

TEST_F(Season, TheBuilderGivesEveryTeamItsGamesOnDaysOfTheirOwn) {
  const struct {
    SeasonLength length;
    int teams, each, total;
  } cases[] = {
      {kSeasonLong, 29, 82, 1189}, {kSeasonShort, 28, 27, 378}, {kSeasonMedium, 6, 10, 30}};
  for (const auto& [length, teams, each, total] : cases) {
    EnterTeams(teams);
    feglobal.seasonlength = length;
    se_sched_build();
    EXPECT_EQ(feglobal.gamesperteam, each);
    EXPECT_EQ(feglobal.totalgames, total);
    EXPECT_EQ(se_sched_count(), total + 1);

    std::map<int, int> games;
    std::set<std::pair<std::string, int>> busy;
    for (const SESCHED& game : Games()) {
      const std::string date = game.DATE;
      EXPECT_EQ(date == "20000213", game.HOME_TEAM == engine.first_all_stars);
      EXPECT_TRUE(date >= "19991101" && date <= "20000430" && date != "20000101") << date;
      EXPECT_GE(game.TIME_H, 12);
      for (const int team : {game.HOME_TEAM, game.AWAY_TEAM}) {
        EXPECT_TRUE(busy.insert({date, team}).second) << team << " twice on " << date;
        if (team < teams) ++games[team];
      }
    }
    EXPECT_EQ(std::ssize(games), teams);
    EXPECT_THAT(games, Each(Pair(testing::_, each)));
  }
}

TEST_F(Season, ATemplateThatCannotBeCopiedIsAFailure) {
  feglobal.seasonlength = kSeasonMedium;
  platform::SetFileFaultHook([](platform::FileOperation kind, std::string_view) -> DWORD {
    return kind == platform::FileOperation::kCopy ? ERROR_DISK_FULL : ERROR_SUCCESS;
  });
  EXPECT_EQ(se_sched_new_season(), 0);
  platform::SetFileFaultHook(nullptr);
  EXPECT_EQ(se_sched_count(), feglobal.totalgames);

  EXPECT_EQ(se_sched_new_season(), 1);
  EXPECT_EQ(se_sched_count(), 812);
  EXPECT_EQ(feglobal.totalgames, 812);
  EXPECT_STREQ(feglobal.allstardate, "20000213");
  EXPECT_STREQ(feglobal.deadlinedate, "20000217");
  feglobal.seasonlength = 3;
  EXPECT_EQ(se_sched_new_season(), 0);
}

// ---- Salaries and trades

TEST_F(Season, SalariesFollowValueAndAge) {
  // Worth 1900, and 30 years old.
  SEPLAYER player = {.ratings = {.INSIDESC = 151},
                     .BIRTHDATE = "19690601",
                     .SALARY2 = 700000,
                     .SALARYTM2 = 5,
                     .SALARYTM3 = 6};
  for (const auto& [top, salary] :
       {std::pair{0, 300000}, {20000, 300000}, {2130, 8400000}, {2000, 10900000}}) {
    feglobal.topplayervalue[kCentre] = top;
    EXPECT_EQ(SALARY_PlayerValue(&player), salary) << top;
  }
  EXPECT_EQ(SALARY_ContractValue(&player, 5, 3), 700000);
  EXPECT_EQ(SALARY_ContractValue(&player, 1, 1), feglobal.minsalary);
  EXPECT_EQ(SALARY_ContractValue(&player, 1, 3), 10051300);  // 1, 0.92 and 0.92 squared
}

TEST_F(Season, TradesKeepToRostersPoolsAndTheCap) {
  GAMESETUP.mode = kModeFranchise;
  const TRADECAND cheap = {.salary = 1000000}, similar = {.salary = 1200000},
                  dear = {.salary = 9000000}, legend = {.historic = true};
  const int16_t agents = engine.free_agents, legends = engine.legends_pool;
  const auto team = [](int16_t number, int count, int out = 0) {
    return TRADETEAM{.number = number,
                     .roster_count = count,
                     .out_of_action = out,
                     .payroll = feglobal.salarycap};
  };
  const struct {
    TRADETEAM team1;
    const TRADECAND* out1[3];
    TRADETEAM team2;
    const TRADECAND* out2[3];
    int verdict;
  } cases[] = {
      {team(1, 14), {&cheap}, team(2, 12), {&similar}, 0},
      {team(1, 15), {&dear}, team(2, 12), {&cheap, nullptr, &cheap}, -1},
      {team(1, 8), {&cheap}, team(2, 12), {}, -2},
      {team(agents, 0), {&cheap}, team(2, 15), {}, -3},
      {team(1, 12), {}, team(2, 12, 4), {&cheap}, -4},
      {team(1, 12), {&cheap}, team(2, 12), {&dear}, -5},
      {team(agents, 0), {&cheap}, team(2, 12), {}, -5},
      {team(1, 12), {&dear}, team(2, 12), {&cheap}, -6},
      {team(1, 12), {&cheap}, team(legends, 0), {}, -7},
      {team(agents, 0), {}, team(2, 12), {&legend}, -7},
      {team(1, 12), {&legend}, team(legends, 0), {}, 0},
  };
  for (const auto& trade : cases)
    EXPECT_EQ(TRADEAI_CheckTrade(trade.out1, &trade.team1, trade.out2, &trade.team2), trade.verdict)
        << &trade - cases;
  EXPECT_TRUE(TRADEAI_ValuesClose(1000, 1799, 0) && TRADEAI_ValuesClose(1499, 1000, 0));
  EXPECT_FALSE(TRADEAI_ValuesClose(1000, 1500, 1) || TRADEAI_ValuesClose(1500, 1000, 0));
}

TEST_F(Season, TheComputerWantsMoreThanItGives) {
  const TRADETEAM human = {.number = 1, .human = true};
  const TRADECAND asked = {.position = kPointGuard, .value = 1800, .age = 28};
  const struct {
    uint8_t position;
    int value;
    TeamClass team_class;
    int verdict;
  } cases[] = {{kPointGuard, 1800, kPoorTeam, -8},  {kPointGuard, 1850, kPoorTeam, 0},
               {kPointGuard, 1900, kContender, -8}, {kPointGuard, 1910, kContender, 0},
               {kCentre, 2190, kPoorTeam, -11},     {kCentre, 2200, kContender, 0}};
  for (const auto& [position, value, team_class, verdict] : cases) {
    const TRADETEAM computer = {
        .number = 2, .roster_count = 8, .team_class = team_class, .roster = {asked}};
    const TRADECAND offered = {.position = position, .value = value, .age = 28};
    const TRADECAND *gives[3] = {&offered}, *gets[3] = {&asked};
    EXPECT_EQ(TRADEAI_JudgeProposal(gives, &human, gets, &computer), verdict) << value;
    EXPECT_EQ(TRADEAI_JudgeProposal(gets, &computer, gives, &human), verdict == -8    ? -9
                                                                     : verdict == -11 ? -10
                                                                                      : 0);
  }
  EXPECT_EQ(TRADEPROPOSAL.missing_position, kPointGuard);

  SETEAM mine = Team(0), theirs = Team(1);
  mine.ISHUMAN = true;
  const SEPLAYER reserve = Roster(0).back(), starter = Roster(1).front();
  const SEPLAYER *gives[3] = {&reserve}, *gets[3] = {&starter};
  EXPECT_EQ(TRADEAI_ValidateUserTrade(gives, &mine, gets, &theirs), kTradeAllowed);
  EXPECT_EQ(TRADEAI_EvaluateUserTrade(gives, &mine, gets, &theirs), kSecondWantsMore);
}

TEST_F(Season, PlayersRefuseSomeContracts) {
  const int16_t team = 4;
  MATCHSETUP.draftorder[2] = team;
  SEPLAYER player = {.YEARSEXP = 5, .BIRTHDATE = "19650101", .YRSREMAIN = -2, .TMREFUSAL = 1 << 2};
  const auto refuses = [&](int years) { return TRADEAI_RefusesContract(&player, &team, years, 1); };
  EXPECT_THAT((std::array{refuses(1), refuses(2), refuses(4), refuses(5)}),
              ElementsAre(0, 1, 0, 1));
  feglobal.teamrefusal = true;
  EXPECT_TRUE(refuses(4));
}

TEST_F(Season, RatingTheLeagueSpreadsEachPositionOverSixteenClasses) {
  TRADEAI_RateLeague();
  const std::vector<SEPLAYER> guards = Rows(engine.players, se_playr_read_record);
  EXPECT_TRUE(std::ranges::is_sorted(guards, {}, &SEPLAYER::DEFVALUE));
  EXPECT_EQ(guards.front().DEFVALUE, 0);
  EXPECT_EQ(guards.back().DEFVALUE, 15);
  EXPECT_EQ(std::ranges::max(guards, {}, &SEPLAYER::RAWOFFVAL).OFFVALUE, 15);
}

TEST_F(Season, EveryStrategyFindsCloseLegalDealsAndCopesWithShortRosters) {
  feglobal.divisionteams[3]->usercontrolled = true;
  se_teams_apply_divisions();
  while (Roster(5).size() > 2) se_playr_move_to_team(RosterIds(5)[0], engine.retired, 0);
  for (int team = 10; team < 16; ++team) {  // these bench their best
    for (int place = 0; place < kStarterCount; ++place)
      se_playr_move_to_team(RosterIds(team)[place], kSameTeam, place + kStarterCount);
  }
  ASSERT_TRUE(TRADEAI_Init());
  cputradevars.numfreeagents = 0;
  for (TRADETEAM& team : std::span(cputradevars.teams, kTeamCount)) {
    if (!(team.needs & (kYoungRoster | kOldRoster)))
      team.needs |= team.number % 2 ? kYoungRoster : kOldRoster;
  }

  for (auto strategy :
       {TRADEAI_StrategyNeedSwap, TRADEAI_StrategyWeakStarter, TRADEAI_StrategyContract,
        TRADEAI_StrategyAgeBalance, TRADEAI_StrategyCategorySwap}) {
    int deals = 0;
    for (int turn = 0; turn < 10 * kTeamCount; ++turn) {
      const int outcome = strategy(&cputradevars.teams[turn % kTeamCount]);
      if (outcome == kNoDeal) continue;
      ++deals;
      const auto& [own, partner, missing] = TRADEPROPOSAL;
      EXPECT_EQ(outcome, partner.team.number == 3 ? kOfferToHuman : kDealAgreed);
      EXPECT_EQ(Player(own.players[0].id).TEAM, turn % kTeamCount);
      EXPECT_EQ(Player(partner.players[0].id).TEAM, partner.team.number);
      EXPECT_NE(own.team.number, 5);
      EXPECT_LT(std::abs(own.players[0].value - partner.players[0].value), 800);
      EXPECT_LT(partner.players[0].age, 38);
    }
    EXPECT_GT(deals, 0);
  }
  EXPECT_EQ(TRADEAI_TeamTurn(3), kNoDeal);
}

// ---- Results and standings

TEST_F(Season, AnExhibitionCountsOnlyForItsUsers) {
  ControllerSlot& slot = MATCHSETUP.slots[1];
  slot = {.USERID = kNoUser, .USERNAME = "Ines", .stats = {.GOALS = 30}};
  slot.USERID = se_users_write_record(&slot);
  GAMESETUP.mode = kModeExhibition;
  Finish(0, 1, 90, 80);
  GAMESETUP.mode = kModePlayoffs;
  Finish(0, 1, 90, 80);

  SEUSER user;
  se_users_seek(slot.USERID);
  se_users_read(&user, 1);
  EXPECT_EQ(user.stats.GOALS, 90);
  EXPECT_EQ(Team(0).stats.HWINS, 1);
  EXPECT_EQ(Team(0).WINSTREAK, 0);
  se_clear_level_stats(kPlayoffLevel);
  EXPECT_EQ(Team(0).stats.HWINS, 0);

  const SEPLAYER line = {{.FGMADE = 10,
                          .THREEPTMAD = 2,
                          .FTMADE = 4,
                          .BLOCKS = 1,
                          .OFFREB = 3,
                          .ASSISTS = 5,
                          .STEALS = 2,
                          .DEFREB = 6}};
  EXPECT_EQ(se_playr_game_rating(&line), 51);
}

TEST_F(Season, AnInjuryInAMatchMakesTheNewsButNoRowChanges) {
  se_load_match_teams(0, 1);
  platform::CopyText(MATCHSETUP.game_date, "19991204");
  SEPLAYER& hurt = MATCHSETUP.away.players[11];
  hurt.INJURYID = -1;
  MATCHSETUP.home.players[0].PLAYERID = 9999;  // has left the table
  engine.all_star_game = true;
  Finish(0, 1, 90, 80);
  EXPECT_EQ(Team(0).stats.GAMES, 0);
  engine.all_star_game = false;
  Finish(0, 1, 90, 80);

  const std::vector<SENEWS> news = News();
  ASSERT_EQ(news.size(), 1u);
  EXPECT_EQ(news[0].injury.PLAYERID1, hurt.PLAYERID);
  EXPECT_STREQ(news[0].injury.INJURYDATE, "19991204");
  EXPECT_EQ(Player(hurt.PLAYERID).INJURYID, 0);
  EXPECT_EQ(Player(hurt.PLAYERID).GAMES, 0);
}

TEST_F(Season, StandingsBreakTiesAndSurviveCirclesAndEmptyDivisions) {
  EnterTeams(7);  // all in one division
  league::Schedule().Clear();
  for (const auto& [winner, loser] : {std::pair{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 6}, {5, 3}}) {
    engine.schedule.Append([&] {
      engine.schedule.SetInt("HOME_TEAM", loser);
      engine.schedule.SetInt("AWAY_TEAM", winner);
      RecordScore(80, 80);
    });
    Finish(loser, winner, 80, 90);
  }
  auto standings = Standings(kViewWest);
  ASSERT_EQ(standings->numview, 7);
  std::vector<int> order;
  for (const STANDINGENTRY* entry : std::span(standings->viewlist, 7))
    order.push_back(entry->team.TEAMNUM);
  EXPECT_EQ(order.front(), 5);
  EXPECT_EQ(order.back(), 6);
  EXPECT_EQ(standings->headtohead[3][4], 1);
  EXPECT_EQ(standings->viewlist[5]->divgroup, 1);
  EXPECT_EQ(standings->viewlist[1]->marks,
            STANDMARK_IN | STANDMARK_LASTPLACE | STANDMARK_DIVLOWEST);
  EXPECT_EQ(Standings(kViewEast)->numview, 0);

  STANDING_UpdatePlayoffLists();
  EXPECT_EQ(MATCHSETUP.playoffplaces, 2);
  EXPECT_EQ(MATCHSETUP.eastseeds[0], -1);
  EXPECT_EQ(MATCHSETUP.draftorder[0], 6);
  EXPECT_EQ(MATCHSETUP.draftorder[6], 5);

  // Without the circle, the winner of the meeting is ahead of the better name.
  feglobal.divisions[0][0].team = 4;
  feglobal.divisions[0][1].team = 3;
  feglobal.divisions[0][2].team = -1;
  feglobal.gamesperteam = 2;
  STANDINGENTRY first, second;
  STANDING_GetEntries(3, 4, &first, &second);
  EXPECT_TRUE(first.divleader && first.divtie && first.marks & STANDMARK_DIVISION);
  EXPECT_FALSE(second.divleader);
}

// ---- A whole season

class WholeSeason : public Season {
 protected:
  struct Record {
    int wins = 0, points = 0, streak = 0, division_wins = 0;
  };

  void PlayCurrentGame(const SESCHED& game) {
    const int home_score = 80 + 2 * (dice() % 20), away_score = 79 + 2 * (dice() % 20);
    RecordScore(home_score, away_score);
    if (dice() % 10 == 0) InjureSomeone(game.HOME_TEAM);
    Finish(game.HOME_TEAM, game.AWAY_TEAM, home_score, away_score);
    const bool in_division = MATCHSETUP.home_team.DIVISION == MATCHSETUP.away_team.DIVISION;
    Note(records[game.HOME_TEAM], home_score, away_score, in_division);
    Note(records[game.AWAY_TEAM], away_score, home_score, in_division);
  }

  void Note(Record& record, int scored, int conceded, bool in_division) {
    const int step = scored > conceded ? 1 : -1;
    record.points += scored;
    record.wins += step > 0;
    record.division_wins += step > 0 && in_division;
    ended_streaks += record.streak * step <= -5;
    record.streak = record.streak * step > 0 ? record.streak + step : step;
  }

  // The update after a game stores no player, so the injury is put in the table here.
  void InjureSomeone(int team) {
    const std::vector<int> ids = RosterIds(team);
    league::EditPlayer(ids[dice() % ids.size()], [&](SEPLAYER& player) {
      if (player.INJURYID == 0)
        injuries += se_injury_assign(&player, se_injury_roll_class(), 0, feglobal.curdate) != 0;
    });
  }

  void BeginDay(const char* date) {
    platform::CopyText(feglobal.curdate, date);
    se_playr_recover_injuries(date, false);
    for (int team = 0; team < kTeamCount; ++team) {
      const int outcome = TRADEAI_TeamTurn(team);
      if (outcome == kSigningProposed) TRADEAI_ExecuteTrade();
      deals += outcome != kNoDeal;
    }
  }

  static std::map<int, int> TeamsOfPlayers() {
    std::map<int, int> teams;
    league::ForEveryPlayer([&](league::Table& players) {
      EXPECT_TRUE(teams.insert({players.Int("PLAYERID"), players.Int("TEAM")}).second);
    });
    return teams;
  }

  // Replays the news on the league as it began, and expects the league as it is.
  void CheckNews(std::map<int, int> teams) {
    std::map<int, int> count;
    std::map<int, std::string> due;
    for (const SENEWS& news : News()) {
      ++count[news.injury.RECOVERED ? -1 : news.TYPE];
      const TransactionNews& deal = news.transaction;
      for (int i = 0; i < deal.NUMPLYRS1; ++i)
        EXPECT_EQ(std::exchange(teams[deal.players1[i]], deal.TEAMNUM2), deal.TEAMNUM1);
      for (int i = 0; i < deal.NUMPLYRS2; ++i)
        EXPECT_EQ(std::exchange(teams[deal.players2[i]], deal.TEAMNUM1), deal.TEAMNUM2);
      if (news.injury.RECOVERED) {
        EXPECT_GE(news.DATE, due.extract(news.injury.PLAYERID1).mapped());
      } else if (news.TYPE == kInjuryNews) {
        due[news.injury.PLAYERID1] = news.injury.RECOVRDATE;
      }
    }
    EXPECT_EQ(teams, TeamsOfPlayers());
    EXPECT_EQ(count[kTransactionNews], deals);
    EXPECT_EQ(count[kStreakNews], ended_streaks);
    EXPECT_EQ(count[kInjuryNews], injuries);
    EXPECT_GT(count[-1], injuries / 2);
    for (const auto& [id, team] : teams) EXPECT_EQ(Player(id).RECOVRDATE, due[id]);
    for (const auto& [id, date] : due) EXPECT_TRUE(date.empty() || date >= feglobal.curdate);
  }

  void CheckStandings() {
    int balance = 0, clinched = 0, eliminated = 0, champions = 0;
    for (const int conference : {kViewWest, kViewEast}) {
      const auto standings = Standings(conference);
      const std::span list(standings->viewlist, standings->numview);
      EXPECT_TRUE(list[0]->divleader && list[1]->divleader);
      EXPECT_TRUE(std::ranges::is_sorted(list.subspan(2), std::greater(), &STANDINGENTRY::wins));
      for (const STANDINGENTRY* entry : list) {
        const Record& record = records[entry->team.TEAMNUM];
        EXPECT_EQ(entry->played, 82);
        EXPECT_EQ(entry->wins, record.wins);
        EXPECT_EQ(entry->divwins, record.division_wins);
        EXPECT_EQ(entry->team.WINSTREAK, record.streak);
        EXPECT_EQ(entry->team.stats.PTSFOR, record.points);
        balance += entry->diff;
        clinched += (entry->marks & STANDMARK_CLINCHED) != 0;
        eliminated += (entry->marks & STANDMARK_ELIMINATED) != 0;
        champions += (entry->marks & STANDMARK_DIVISION) != 0;
      }
    }
    EXPECT_THAT((std::array{balance, clinched, eliminated, champions}), ElementsAre(0, 16, 13, 4));
  }

  std::minstd_rand dice;
  Record records[kTeamCount];
  int deals = 0, injuries = 0, ended_streaks = 0;
};

TEST_F(WholeSeason, AgreesWithItsNewsAndStandings) {
  const std::map<int, int> teams_before = TeamsOfPlayers();
  ASSERT_TRUE(se_sched_new_season());
  ASSERT_TRUE(TRADEAI_Init());
  engine.schedule.ForEachRow([&] {
    SESCHED game;
    se_sched_read_record(&game);
    if (std::string_view(game.DATE) != feglobal.curdate) BeginDay(game.DATE);
    PlayCurrentGame(game);
  });

  EXPECT_GT(deals, 10);
  for (const TRADETEAM& team : std::span(cputradevars.teams, kTeamCount)) {
    std::vector<int> known;
    for (const TRADECAND& player : team.Players()) known.push_back(player.id);
    EXPECT_EQ(RosterIds(team.number), known);
    EXPECT_THAT(known.size(), testing::AllOf(testing::Ge(8u), testing::Le(15u)));
    EXPECT_EQ(team.ranks.overall, Team(team.number).OVERALL);
  }
  CheckNews(teams_before);
  CheckStandings();
}

}  // namespace
