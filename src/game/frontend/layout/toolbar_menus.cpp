#include "game/frontend/layout/toolbar_menus.h"

#include <algorithm>

#include "game/base/game_mode.h"
#include "game/frontend/layout/toolbar.h"
#include "game/state/feglobal.h"
#include "game/state/game_setup.h"

namespace {

constexpr MenuEntry kReorderRosters{"GLOBALTXT_REORDER_ROSTERS", kScreenReorderRosters};
constexpr MenuEntry kCreatePlayer{"GLOBALTXT_CREATE_PLAYER", kScreenCreatePlayer};
constexpr MenuEntry kEditPlayer{"GLOBALTXT_EDIT_PLAYER", kScreenEditPlayer};
constexpr MenuEntry kTradePlayers{"GLOBALTXT_TRADE_PLAYERS", kScreenTrades};
constexpr MenuEntry kPlayerStats{"GLOBALTXT_PLAYER_STATS", kScreenPlayerStats};
constexpr MenuEntry kTeamStats{"GLOBALTXT_TEAM_STATS", kScreenTeamStats};
constexpr MenuEntry kTeamAnalysis{"GLOBALTXT_TEAM_ANALYSIS", kScreenTeamAnalysis};
constexpr MenuEntry kUserStats{"GLOBALTXT_USER_STATS", kScreenUserStats};
constexpr MenuEntry kLeagueLeaders{"GLOBALTXT_LEAGUE_LEADERS", kScreenLeagueLeaders};
constexpr MenuEntry kTeamLeaders{"GLOBALTXT_TEAM_LEADERS", kScreenTeamLeaders};
constexpr MenuEntry kSchedule{"GLOBALTXT_SCHEDULE", kScreenSchedule};
constexpr MenuEntry kFranchiseSettings{"GLOBALTXT_FRANCHISE_SETTINGS", kScreenSeasonSettings};
constexpr MenuEntry kTeamRecords{"GLOBALTXT_TEAM_RECORDS", kScreenTeamRecords};
constexpr MenuEntry kTeamRankings{"GLOBALTXT_TEAM_RANKINGS", kScreenTeamRank};
constexpr MenuEntry kTeamProgress{"GLOBALTXT_TEAM_PROGRESS", kScreenTeamProgress};
constexpr MenuEntry kPlayerProgress{"GLOBALTXT_PLAYER_PROGRESS", kScreenPlayerProgress};
constexpr MenuEntry kAtAGlance{"GLOBALTXT_AT_A_GLANCE", kScreenAtAGlance};
constexpr MenuEntry kMatchupReview{"GLOBALTXT_MATCHUP_REVIEW", kScreenMatchupReview};
constexpr MenuEntry kStandings{"GLOBALTXT_STANDINGS", kScreenStandings};
constexpr MenuEntry kPlayoffTree{"GLOBALTXT_PLAYOFF_TREE", kScreenPlayoffTree};
constexpr MenuEntry kMusic{"GLOBALTXT_ZUNO_MUSIC", kScreenMusicSelect};
constexpr MenuEntry kQuitGame{"GLOBALTXT_QUIT_GAME", kScreenGameSetup};

constexpr MenuEntry kExhibitionTeam[] = {kReorderRosters,
                                         kCreatePlayer,
                                         kEditPlayer,
                                         {"GLOBALTXT_CUSTOM_TEAM", kScreenCustomTeam},
                                         kTradePlayers};
constexpr MenuEntry kSeasonTeam[] = {kReorderRosters, kCreatePlayer, kEditPlayer, kTradePlayers};
constexpr MenuEntry kFranchiseTeam[] = {kReorderRosters,
                                        kTradePlayers,
                                        {"GLOBALTXT_MANAGER_STATEMENT", kScreenManagerStatement},
                                        {"GLOBALTXT_SIGN_FREE_AGENTS", kScreenFreeAgents},
                                        {"GLOBALTXT_RELEASE_PLAYER", kScreenReleasePlayer}};

constexpr MenuEntry kExhibitionStats[] = {kPlayerStats, kTeamStats, kTeamAnalysis, kUserStats};
constexpr MenuEntry kSeasonStats[] = {kPlayerStats, kTeamStats,     kTeamAnalysis,
                                      kUserStats,   kLeagueLeaders, kTeamLeaders};
constexpr MenuEntry kFranchiseStats[] = {kPlayerStats, kTeamStats, kUserStats, kLeagueLeaders,
                                         kTeamLeaders};

constexpr MenuEntry kSeason[] = {
    kSchedule,      {"GLOBALTXT_SEASON_SETTINGS", kScreenSeasonSettings},
    kTeamRankings,  kAtAGlance,
    kMatchupReview, kStandings};
constexpr MenuEntry kFranchise[] = {kSchedule,     kFranchiseSettings, kTeamRecords,
                                    kTeamRankings, kTeamProgress,      kPlayerProgress,
                                    kAtAGlance,    kMatchupReview,     kStandings};
constexpr MenuEntry kOffSeason[] = {{"GLOBALTXT_RE_SIGN_PLAYER", kScreenReSignPlayer},
                                    {"GLOBALTXT_ROOKIE_DRAFT", kScreenRookieDraft},
                                    {"GLOBALTXT_SCOUTING_REPORT", kScreenScoutingReport},
                                    kTeamRecords,
                                    kTeamRankings,
                                    kTeamProgress,
                                    kPlayerProgress};
constexpr MenuEntry kPlayoffs[] = {
    kPlayoffTree, {"GLOBALTXT_PLAYOFF_SETTINGS", kScreenSeasonSettings}, kTeamRankings, kAtAGlance};
constexpr MenuEntry kFranchisePlayoffs[] = {kPlayoffTree,  kFranchiseSettings, kTeamRecords,
                                            kTeamRankings, kTeamProgress,      kPlayerProgress,
                                            kAtAGlance};
constexpr MenuEntry kMusicOnly[] = {kMusic};
constexpr MenuEntry kMusicAndCredits[] = {kMusic, {"GLOBALTXT_CREDITS", kScreenCredits}};

constexpr MenuEntry kQuitNetwork[] = {{"GLOBALTXT_DISCONNECT", kScreenGameSetup}};
constexpr MenuEntry kQuitPractice[] = {{"GLOBALTXT_SELECT_NEW_PLAYER", kScreenPracticeSetup},
                                       {"GLOBALTXT_QUIT_PRACTICE", kScreenGameSetup}};
constexpr MenuEntry kQuitThreePoint[] = {{"GLOBALTXT_PLAY_AGAIN", kScreenThreePointRound},
                                         {"GLOBALTXT_SELECT_NEW_PLAYERS", kScreenThreePointSetup},
                                         kQuitGame};
constexpr MenuEntry kQuitOneOnOne[] = {{"GLOBALTXT_PLAY_AGAIN", kScreenResumeMatch},
                                       {"GLOBALTXT_SELECT_NEW_PLAYERS", kScreenOneOnOneSetup},
                                       kQuitGame};
constexpr MenuEntry kQuitLeague[] = {kQuitGame};
constexpr MenuEntry kQuitExhibition[] = {{"GLOBALTXT_GRUDGE_MATCH", kScreenResumeMatch}, kQuitGame};
constexpr MenuEntry kMatchStats[] = {
    kPlayerStats, kTeamStats, kUserStats, {"GLOBALTXT_SHOTDISPLAY", kScreenShotChart}};
constexpr MenuEntry kMatchStrategy[] = {{"GLOBALTXT_TEAM_STRATEGY", kScreenTeamStrategy},
                                        {"GLOBALTXT_OFFENSIVE_STRATEGY", kScreenOffensiveStrategy},
                                        {"GLOBALTXT_DEFENSIVE_STRATEGY", kScreenDefensiveStrategy},
                                        {"GLOBALTXT_DEFENSIVE_MATCHUPS", kScreenDefensiveMatchups}};

using Entries = std::span<const MenuEntry>;

ToolbarMenus MenusOf(Entries team, Entries stats, Entries league) {
  ToolbarMenus menus;
  menus.team.entries = team;
  menus.stats.entries = stats;
  menus.league.entries = league;
  return menus;
}

Entries QuitEntries() {
  if (GAMESETUP.mode == kModeMultiplayer) return kQuitNetwork;
  if (GAMESETUP.practice) return kQuitPractice;
  if (GAMESETUP.threepoint) return kQuitThreePoint;
  if (GAMESETUP.oneonone) return kQuitOneOnOne;
  if (GAMEMODE_IsLeague()) return kQuitLeague;
  return kQuitExhibition;
}

ToolbarMenus MatchMenus(int screen) {
  ToolbarMenus menus = MenusOf(kMatchStats, kMatchStrategy, {});
  menus.main.entries = QuitEntries();
  const bool may_quit = screen == kScreenPause || screen == kScreenHalftime ||
                        (screen == kScreenEndGame && GAMESETUP.mode == kModeExhibition);
  if (!may_quit) menus.disabled_buttons = kToolbarMainBit;
  return menus;
}

void DisableTradesPastDeadline(ToolbarMenus& menus) {
  if (feglobal.tradedeadline && feglobal.deadlinepassed)
    menus.Enable(false, {kScreenTrades, kScreenFreeAgents, kScreenCreatePlayer});
}

void DisableEarlyLeaders(ToolbarMenus& menus) {
  if (!feglobal.hasleaders) menus.Enable(false, {kScreenLeagueLeaders, kScreenTeamLeaders});
}

void DisableMissingHistory(ToolbarMenus& menus) {
  if (feglobal.seasonindex == 0)
    menus.Enable(false, {kScreenTeamProgress, kScreenPlayerProgress, kScreenTeamRecords});
}

ToolbarMenus SeasonMenus() {
  ToolbarMenus menus = MenusOf(kSeasonTeam, kSeasonStats, kSeason);
  DisableTradesPastDeadline(menus);
  DisableEarlyLeaders(menus);
  return menus;
}

ToolbarMenus PlayoffMenus() {
  ToolbarMenus menus = MenusOf(kSeasonTeam, kSeasonStats, kPlayoffs);
  if (feglobal.leaguekind == kLeagueFranchise) {
    menus = MenusOf(kFranchiseTeam, kSeasonStats, kFranchisePlayoffs);
    DisableMissingHistory(menus);
  } else if (feglobal.leaguekind != kLeagueSeason) {
    menus.Enable(false, {kScreenTrades, kScreenCreatePlayer});
  }
  DisableTradesPastDeadline(menus);
  return menus;
}

ToolbarMenus OffSeasonMenus(int phase) {
  enum Phase { kReSigning = 1, kLottery, kScouting, kDraft, kFreeAgency };

  ToolbarMenus menus = MenusOf(kFranchiseTeam, kFranchiseStats, kOffSeason);
  menus.Enable(false,
               {kScreenReorderRosters, kScreenTrades, kScreenLeagueLeaders, kScreenTeamLeaders});
  menus.disabled_buttons = kToolbarSaveBit;
  if (phase >= kLottery && phase <= kDraft) menus.disabled_buttons |= kToolbarMainBit;

  if (phase == kReSigning)
    menus.Enable(false, {kScreenFreeAgents, kScreenRookieDraft, kScreenScoutingReport});
  else if (phase == kScouting)
    menus.Enable(false, {kScreenFreeAgents, kScreenReSignPlayer});
  else if (phase == kDraft)
    menus.Enable(false, {kScreenFreeAgents, kScreenReSignPlayer, kScreenScoutingReport});
  else if (phase == kFreeAgency)
    menus.Enable(false, {kScreenReSignPlayer, kScreenRookieDraft, kScreenScoutingReport});
  return menus;
}

ToolbarMenus FranchiseMenus() {
  ToolbarMenus menus = MenusOf(kFranchiseTeam, kFranchiseStats, kFranchise);
  if (feglobal.seasonphase == 0)
    DisableTradesPastDeadline(menus);
  else
    menus = OffSeasonMenus(feglobal.seasonphase);
  DisableEarlyLeaders(menus);
  DisableMissingHistory(menus);
  return menus;
}

ToolbarMenus MenusOfMode(int screen) {
  if (g_bInMatch) return MatchMenus(screen);
  if (feglobal.networkgame) {
    const bool at_start = screen == kScreenGameSetup || screen == kScreenTitle;
    return MenusOf(kExhibitionTeam, kExhibitionStats,
                   at_start ? Entries(kMusicAndCredits) : kMusicOnly);
  }
  if (GAMESETUP.mode == kModeSeason) return SeasonMenus();
  if (GAMESETUP.mode == kModePlayoffs) return PlayoffMenus();
  if (GAMESETUP.mode == kModeFranchise) return FranchiseMenus();
  return MenusOf(kExhibitionTeam, kExhibitionStats, kMusicOnly);
}

}  // namespace

void ToolbarMenus::Enable(bool enable, std::initializer_list<int> screens) {
  for (const int screen : screens) {
    for (TOOLBARMENU* menu : {&main, &team, &stats, &save, &league}) {
      const auto entry = std::ranges::find(menu->entries, screen, &MenuEntry::screen);
      if (entry == menu->entries.end()) continue;
      const uint32_t bit = 1u << (entry - menu->entries.begin());
      menu->disabled = enable ? menu->disabled & ~bit : menu->disabled | bit;
      break;
    }
  }
}

ToolbarMenus ChooseToolbarMenus(int current_screen) {
  ToolbarMenus menus = MenusOfMode(current_screen);
  menus.Enable(false, {current_screen});
  return menus;
}
