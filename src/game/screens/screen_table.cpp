#include "game/screens/screen_table.h"
#include "game/screens/viewer/fe_player.h"

#include "game/base/screen.h"
#include "game/frontend/background.h"
#include "game/frontend/screen/skeleton.h"
#include "game/ingame/camera/camera_control.h"
#include "game/ingame/ingame_screens.h"
#include "game/ingame/menus/menus.h"
#include "game/league/saves/saves.h"
#include "game/league/tables/teams.h"
#include "game/render/player/player_slots.h"
#include "game/screens/after/after_entries.h"
#include "game/screens/entries.h"
#include "game/screens/league/calculator_screen.h"
#include "game/screens/league/draft_lottery.h"
#include "game/screens/league/draft_order.h"
#include "game/screens/league/league_setup.h"
#include "game/screens/league/report_card_screen.h"
#include "game/screens/league/stats/stats_entries.h"
#include "game/screens/league/texture_picker.h"
#include "game/screens/net/net_entries.h"
#include "game/screens/setup/controllers/controller_config.h"
#include "game/screens/setup/hub/game_setup_screen.h"
#include "game/screens/setup/pictures.h"
#include "game/screens/setup/players/one_on_one_screen.h"

namespace {

struct Row {
  SCREENID id;
  ScreenEntry enter;
};

constexpr Row kScreens[] = {
    {kScreenLegal, LEGAL_Show},
    {kScreenLogo, LOGOLEGAL_Show},
    {kScreenTitle, TITLE_Show},
    {kScreenGameSetup, GSETUP_Dispatch},
    {kScreenQuit, DEMOSLIDES_Show},
    {kScreenCredits, CREDITS_Enter},
    {kScreenRules, RULES_Enter},
    {kScreenOptions, OPTIONS_Enter},
    {kScreenControllerSetup, CONTSET_Enter},
    {kScreenControllerConfig, CONTCFG_Enter},
    {kScreenUserLogin, USERLOG_Enter},
    {kScreenShowcase, FEBG_ShowcaseEnter},
    {kScreenStandings, STANDING_Enter},
    {kScreenRetiredPlayers, RETIRE_Enter},
    {kScreenStatCalculator, PLYRCALC_Enter},
    {kScreenReportCard, REPORTCARD_Enter},
    {kScreenLeagueLeaders, LLEADERS_Enter},
    {kScreenTeamRecords, DECADE_Enter},
    {kScreenTeamRank, TEAMRANK_Enter},
    {kScreenTeamLeaders, TLEADERS_Enter},
    {kScreenMatchupReview, MATCHREV_Enter},
    {kScreenTeamProgress, TPROGRES_Enter},
    {kScreenAtAGlance, AAGLANCE_Enter},
    {kScreenTeamAnalysis, TEAMNOTE_Enter},
    {kScreenDetails, DETAILS_Enter},
    {kScreenPracticeSetup, PRACTICE_Enter},
    {kScreenOneOnOneSetup, ONEONONE_Enter},
    {kScreenMusicSelect, MUSIC_Enter},
    {kScreenShotChart, SHOTCHART_Enter},
    {kScreenStarters, STARTERS_Enter},
    {kScreenSubstitutions, SUBS_Enter},
    {kScreenReplay, PCREPLAY_Enter},
    {kScreenCameraControl, CameraControl_Enter},
    {kScreenTeamStrategy, TEAMSTRATEGY_Enter},
    {kScreenDefensiveMatchups, MATCHUP_Enter},
    {kScreenOffensiveMatchups, MATCHUP_Enter},
    {kScreenOffensiveStrategy, STRATEGY_OffenceEnter},
    {kScreenDefensiveStrategy, STRATEGY_DefenceEnter},
    {kScreenQuickStats, QSTATS_Enter},
    {kScreenKeyPlayers, KEYPLYRS_Enter},
    {kScreenPlayerOfGame, PLROGAME_Enter},
    {kScreenOneOnOneVictory, VICT1ON1_Enter},
    {kScreenOneOnOneEnd, END1ON1_Enter},
    {kScreenVictory, VICTORY_Enter},
    {kScreenVictoryPopup, VICTPOP_Enter},
    {kScreenTeamStats, TEAMSTAT_Enter},
    {kScreenLeaguePlayerStats, PLAYSTAT_Enter},
    {kScreenPlayerStats, PLAYSTAT_Enter},
    {kScreenUserStats, USERSTAT_Enter},
    {kScreenScenario, SCENARIO_Enter},
    {kScreenDraftLottery, DRAFTLOTTERY_Enter},
    {kScreenDraftOrder, DRAFTORD_Enter},
    {kScreenGameIntro, GINTRO_Enter},
    {kScreenPause, PAUSE_Enter},
    {kScreenHalftime, HALFTIME_Enter},
    {kScreenEndGame, ENDGAME_Enter},
    {kScreenEqualScore, EQSCORE_Enter},
    {kScreenReorderRosters, ROSTERS_Enter},
    {kScreenTrades, TRADES_Enter},
    {kScreenReleasePlayer, RELEASE_Enter},
    {kScreenLeagueSetup, LSETUP_Enter},
    {kScreenViewPlayer, VIEWPLR_Enter},
    {kScreenComparePlayers, ComparePlayers_Enter},
    {kScreenManagerStatement, MGRSTATE_Enter},
    {kScreenTexturePicker, CREATEP_Enter},
};

// Entered only while network play is reached.
constexpr Row kNetworkScreens[] = {
    {kScreenModemConnect, MDMCONN_Enter},     {kScreenNetworkConnect, NETCONN_Enter},
    {kScreenInternetConnect, TCPCONN_Enter},  {kScreenMatchmaker, NETCONN_Enter},
    {kScreenDisconnected, MPDISCONNECT_Show}, {kScreenLostSync, MPDESYNC_Show},
    {kScreenMultiplayerSetup, MPSETUP_Enter}, {kScreenMultiplayerOneOnOne, MP1SETUP_Enter},
};

}  // namespace

void SCREEN_FillTable() {
  for (const Row& row : kScreens) SCREEN_SetEntry(row.id, row.enter);
  for (const Row& row : kNetworkScreens) SCREEN_SetNetworkEntry(row.id, row.enter);
  FE_SetLeagueExit(se_reset_mode_database);
  g_teamRowLookup = se_teams_row;
  FEPLAYER_Register();
}
