#include "game/screens/entries.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "controls/league_records.h"
#include "game/audio/sound_manager.h"
#include "game/base/format.h"
#include "game/base/game_mode.h"
#include "game/base/locale.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/colours.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen/table_look.h"
#include "game/league/players/player_text.h"
#include "game/league/players/rosters.h"
#include "game/league/saves/saves.h"
#include "game/league/tables/news.h"
#include "game/league/tables/players.h"
#include "game/league/tables/teams.h"
#include "game/league/trades/trade_rules.h"
#include "game/screens/league/roster_common.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/match_setup.h"
#include "game/state/messages.h"
#include "game/state/screen_id.h"
#include "layouts/trades.h"

namespace {

using namespace layouts::trades;
using league::kKeep;

constexpr int kTeamOrder = 4;  // by code, then city
constexpr int kGaugeRows = 5;
constexpr int16_t kEmpty = -1;
constexpr int kNoTeam = -1;

enum TradesChoice : int {
  kChoiceComparePlayers = 100,  // the pair
  kChoiceViewPlayer,            // one
};

enum Column { kLabelColumn = 0, kValueColumn = 1 };
constexpr int kPlayerColumns[] = {kStatPositionAbbrev, kStatInitialAndName,
                                  roster::kFirstRatingColumn + kOverallRating};

constexpr const char* kGaugeLabels[kGaugeRows] = {"TXT_SALARYCAP", "TXT_NETTEAMSALARY",
                                                  "TXT_CAPROOM", "TXT_TOTALTRADEVAL",
                                                  "TXT_FREEROSTERSPOTS"};

enum Side { kLeft, kRight };

// The objects of a side, in both layouts.
struct SideObjects {
  int grid, pay_grid, slider, pay_slider, gauge;
  int titles[3];
  int team, team_list;
  int portraits[kMaxTradedPlayers];
  int note;
  const char *columns, *pay_columns, *gauge_columns;
};
constexpr SideObjects kObjects[] = {
    {kLeftGrid,
     kLeftPayGrid,
     kLeftSlider,
     kLeftPaySlider,
     kLeftGauge,
     {kLeftPositionTitle, kLeftNameTitle, kLeftRatingTitle},
     kLeftTeam,
     kLeftTeamList,
     {kLeftPortrait1, kLeftPortrait2, kLeftPortrait3},
     kLeftNote,
     "tradesl.gcd",
     "tradeslsal.gcd",
     "salcapl.gcd"},
    {kRightGrid,
     kRightPayGrid,
     kRightSlider,
     kRightPaySlider,
     kRightGauge,
     {kRightPositionTitle, kRightNameTitle, kRightRatingTitle},
     kRightTeam,
     kRightTeamList,
     {kRightPortrait1, kRightPortrait2, kRightPortrait3},
     kRightNote,
     "tradesr.gcd",
     "tradesrsal.gcd",
     "salcapr.gcd"},
};

struct TradeSide {
  SETEAM team;
  int16_t slots[kMaxTradedPlayers] = {kEmpty, kEmpty, kEmpty};  // filled from the first
  SEPLAYER records[kMaxTradedPlayers];
  int value = 0;  // the salaries of the chosen
  int free_spots = 0;
  int payroll[2] = {};  // under SALARYTEAM, and under the other two
  int rows = 0;
  std::vector<SEPLAYER> listed;  // what the grid shows, as it was last drawn
};

// Kept across a visit to the player screens. Under FELOCK.
struct TradeState {
  TradeSide sides[2];
  int trademode = 0;  // 0 outside a league, 1 in a season or franchise, 2 in playoffs
  bool capinforce = false;
  bool freeagentstart = false;
  uint32_t answerpopuptype = kPopupAccept;
  int lastcheck = 0;
  bool tradesmade = false;
  int team_count = 0;
  int target = kScreenGameSetup;
  int choice = kChoiceBack;
};
TradeState g_trade;

void TRADES_Exit(int choice);
int TRADES_NextScreen(int choice);
void TRADES_EnterDone();

Screen g_screen({.name = "trades",
                 .on_shown = TRADES_EnterDone,
                 .on_exit = TRADES_Exit,
                 .next_screen = TRADES_NextScreen});

TradeSide& SideOf(int side) { return g_trade.sides[side]; }
int OtherSide(int side) { return side == kLeft ? kRight : kLeft; }
bool IsPool(const SETEAM& team) {
  return team.TEAMCODE == roster::kFreeAgentCode || team.TEAMCODE == roster::kHistoricalCode;
}
bool IsFreeAgents(const SETEAM& team) { return team.TEAMCODE == roster::kFreeAgentCode; }
int GridOf(int side) { return g_trade.capinforce ? kObjects[side].pay_grid : kObjects[side].grid; }
bool AnyChosen() {
  for (const TradeSide& side : g_trade.sides)
    if (side.slots[0] != kEmpty) return true;
  return false;
}

// The tables. The caller holds FELOCK.

void SetModeFlags() {
  g_trade.freeagentstart = false;
  const bool league = !feglobal.exhibitiononly;
  const bool free_agency = feglobal.freeagentoption && feglobal.freeagencyopen;
  if (league && GAMEMODE_IsSeasonOrFranchise()) {
    g_trade.trademode = 1;
    g_trade.capinforce = GAMESETUP.mode == kModeFranchise;
    g_trade.freeagentstart = free_agency;
  } else if (league && GAMEMODE_IsPlayoffs()) {
    g_trade.trademode = 2;
    g_trade.capinforce = feglobal.leaguekind == kLeagueFranchise;
    g_trade.freeagentstart = feglobal.leaguekind == kLeaguePlayoffsOnly || free_agency;
  } else {
    g_trade.trademode = 0;
    g_trade.capinforce = false;
  }
  g_trade.answerpopuptype = g_trade.capinforce ? kPopupOk : kPopupAccept;
}

// The teams that a side may list: `exclude` is the other side's, or -1; `any_team` lets computer
// teams in.
void TRADES_FilterTeams(int exclude, bool any_team) {
  char prefix[64] = "";
  if (g_trade.trademode == 0) {
    if (exclude != kNoTeam) TEXT_Format(prefix, "TEAMNUM <> %d .AND. ", exclude);
  } else if (exclude == kNoTeam && !any_team) {
    TEXT_Format(prefix, "ISHUMAN = .T. .AND.");
  } else if (any_team) {
    TEXT_Format(prefix, "TEAMNUM <> %d .AND. ", exclude);
  } else {
    TEXT_Format(prefix, "TEAMNUM <> %d .AND. ISHUMAN = .T. .AND.", exclude);
  }
  char clause[80];
  if (GAMEMODE_IsSeasonLike()) {
    TEXT_Format(clause, g_trade.capinforce ? "(INSEASON > 0)" : "(INSEASON > 0 .OR. TEAMCODE = %d)",
                roster::kFreeAgentCode);
  } else if (GAMEMODE_IsPlayoffs()) {
    TEXT_Format(clause,
                g_trade.capinforce ? "(INPLAYOFF > 0)" : "(INPLAYOFF > 0 .OR. TEAMCODE = %d)",
                roster::kFreeAgentCode);
  } else {
    TEXT_Format(clause, "(TEAMCODE = 0 .OR. TEAMCODE = %d .OR. TEAMCODE = %d)",
                roster::kFreeAgentCode, roster::kHistoricalCode);
  }
  se_teams_filter("%s%s", prefix, clause);
  se_teams_sort(kKeep, kTeamOrder, /*descending=*/false);
}

// The left list holds the user's teams, the right one any other.
void FilterSideList(int side) {
  if (side == kLeft) return TRADES_FilterTeams(SideOf(kRight).team.TEAMNUM, false);
  TRADES_FilterTeams(SideOf(kLeft).team.TEAMNUM, true);
}

void FilterSidePlayers(int side) {
  const int team = SideOf(side).team.TEAMNUM;
  if (GAMEMODE_IsSeasonLike())
    se_playr_filter("INSEASON = .T. .AND. TEAM = %d", team);
  else if (GAMEMODE_IsPlayoffs())
    se_playr_filter("INPLAYOFF = .T. .AND. TEAM = %d", team);
  else
    se_playr_filter("TEAM = %d", team);
  se_playr_sort(kKeep, kPlayersByRosterPlace, /*descending=*/false);
}

int TRADES_FilterFreeAgentPool(int team) {
  if (GAMEMODE_IsSeasonLike())
    se_playr_filter("INSEASON = .T. .AND. TEAM = %d", team);
  else if (GAMEMODE_IsPlayoffs())
    se_playr_filter("INPLAYOFF = .T. .AND. TEAM = %d", team);
  else
    se_playr_filter("TEAM = %d", team);
  return se_playr_count(/*walk=*/true);
}

int TRADES_FilterHistoricalPool(int team) {
  se_playr_filter("TEAM = %d", team);
  return se_playr_count(/*walk=*/true);
}

int RowCount(const SETEAM& team) {
  if (team.TEAMCODE == roster::kFreeAgentCode) return TRADES_FilterFreeAgentPool(team.TEAMNUM);
  if (team.TEAMCODE == roster::kHistoricalCode) return TRADES_FilterHistoricalPool(team.TEAMNUM);
  return se_playr_read_team(team.TEAMNUM, nullptr, 0);
}

void CountRows(int side) { SideOf(side).rows = RowCount(SideOf(side).team); }

int TRADES_FreeRosterSpots(int team) {
  SEPLAYER roster[kMaxRosterSize];
  const int size = std::min(se_playr_read_team(team, roster, kMaxRosterSize), kMaxRosterSize);
  return kMaxRosterSize - size;
}

bool TRADES_IsUserTeam(int team) {
  if (g_trade.trademode == 0) return true;
  const int teams = std::clamp<int>(feglobal.numgmteams, 0, kMaxLeagueTeams);
  for (int index = 0; index < teams; ++index) {
    const DivisionSlot* slot = feglobal.divisionteams[index];
    if (slot && slot->team == team && slot->usercontrolled) return true;
  }
  return false;
}

// The grids

void ShowSlots(int side) {
  const TradeSide& shown = SideOf(side);
  for (int slot = 0; slot < kMaxTradedPlayers; ++slot)
    LAYMAN_SetPortrait(g_screen, kObjects[side].portraits[slot], &shown.team,
                       shown.slots[slot] != kEmpty ? &shown.records[slot] : nullptr);
}

void UpdateButtons() { g_screen.SetEnabled({kProposeButton, kClearButton}, AnyChosen()); }

void RedrawSide(int side) {
  LAYMAN_SetGridRowCount(g_screen, GridOf(side), SideOf(side).rows);
  LAYMAN_MarkGridDirty(g_screen, GridOf(side));
  if (g_trade.capinforce) LAYMAN_MarkGridDirty(g_screen, kObjects[side].gauge);
}

int SideOfGrid(int grid) {
  return grid == kLeftGrid || grid == kLeftPayGrid || grid == kLeftGauge ? kLeft : kRight;
}

// Reads what the side's grid lists, in roster order.
void TRADES_OnListBoxPrerender(KOVDGRIDDATA* grid, int) {
  const int side = SideOfGrid(grid->id);
  TradeSide& listed = SideOf(side);
  FilterSidePlayers(side);
  listed.listed.resize(std::max(se_playr_count(/*walk=*/true), 0));
  if (listed.listed.empty()) return;
  se_playr_goto_nth(0);
  se_playr_read(listed.listed.data(), static_cast<int>(listed.listed.size()));
}

bool IsChosen(const TradeSide& side, int16_t player) {
  return std::ranges::find(side.slots, player) != std::end(side.slots);
}

const char* PlayerCellText(const TradeSide& side, VODGRIDCOLUMN* column, int row) {
  static char text[160];
  if (row < 0 || row >= std::ssize(side.listed)) return nullptr;
  SEPLAYER player = side.listed[row];
  if (!player.ISPLAYABLE) {
    column->text_colour = column->current_text_colour = roster::kUnplayableColour;
  } else if (IsChosen(side, player.PLAYERID)) {
    column->text_colour = column->current_text_colour = COLOURCACHE.text3;
  } else {
    column->text_colour = column->current_text_colour = COLOURCACHE.text1;
  }
  if (!g_trade.capinforce || column->id != kStatInitialAndName)
    return roster::PlayerCell(column->id, &player, text);
  char name[60], salary[40], years[16];
  se_playr_text(kStatInitialAndName, &player, name, sizeof name);
  se_playr_text(kStatSalary, &player, salary, sizeof salary);
  se_playr_text(kStatYearsRemaining, &player, years, sizeof years);
  return TEXT_Format(text, "%s\n%s / %s %s", name, salary, years,
                     TEXT_Get(player.YRSREMAIN == 1 ? "TXT_YR" : "TXT_YRS"));
}

const char* GaugeCellText(int side, VODGRIDCOLUMN* column, int row) {
  static char text[40];
  TradeSide& shown = SideOf(side);
  column->text_colour = column->current_text_colour = COLOURCACHE.text1;
  if (row < 0 || row >= kGaugeRows) return nullptr;
  if (column->id == kLabelColumn) return TEXT_Get(kGaugeLabels[row]);
  switch (row) {
    case 0: return LOCALE_FormatNumber(text, feglobal.salarycap);
    case 1:
      se_playr_filter_salaryteam(shown.team.TEAMNUM, &shown.payroll[0], &shown.payroll[1], nullptr,
                                 0);
      return LOCALE_FormatNumber(text, shown.payroll[0]);
    case 2: {
      const int room = feglobal.salarycap - shown.payroll[0] - shown.payroll[1];
      if (room < 0)
        column->text_colour = column->current_text_colour = VOColour_Get("COLOUR_GRAPH_RED");
      return LOCALE_FormatNumber(text, room);
    }
    case 3: return LOCALE_FormatNumber(text, shown.value);
    default: return TEXT_Format(text, "%d", shown.free_spots);
  }
}

const char* TRADES_ColDispFunc(KOVDGRIDDATA* grid, VODGRIDCOLUMN* column, int row) {
  const int side = SideOfGrid(grid->id);
  if (grid->id == kLeftGauge || grid->id == kRightGauge) return GaugeCellText(side, column, row);
  return PlayerCellText(SideOf(side), column, row);
}

// The chosen players

void Chosen(int side) {
  ShowSlots(side);
  RedrawSide(side);
  UpdateButtons();
}

void TRADES_AddSelection(int side, int16_t player) {
  TradeSide& chosen = SideOf(side);
  {
    const ScopedLock lock(FELOCK);
    int16_t* slot = std::ranges::find(chosen.slots, kEmpty);
    if (slot == std::end(chosen.slots)) return;
    SEPLAYER& record = chosen.records[slot - chosen.slots];
    if (!league::ReadPlayer(player, &record)) return;
    *slot = player;
    chosen.value += record.SALARY;
  }
  Chosen(side);
}

void TRADES_RemoveSelection(int side, int slot) {
  TradeSide& chosen = SideOf(side);
  {
    const ScopedLock lock(FELOCK);
    if (slot < 0 || slot >= kMaxTradedPlayers || chosen.slots[slot] == kEmpty) return;
    chosen.value -= chosen.records[slot].SALARY;
    for (int later = slot; later + 1 < kMaxTradedPlayers; ++later) {
      chosen.slots[later] = chosen.slots[later + 1];
      chosen.records[later] = chosen.records[later + 1];
    }
    chosen.slots[kMaxTradedPlayers - 1] = kEmpty;
    chosen.records[kMaxTradedPlayers - 1] = {};
  }
  Chosen(side);
}

// Under FELOCK.
void EmptySide(int side) {
  TradeSide& emptied = SideOf(side);
  emptied.value = 0;
  emptied.free_spots = TRADES_FreeRosterSpots(emptied.team.TEAMNUM);
  std::ranges::fill(emptied.slots, kEmpty);
}

void TRADES_ClearSide(int side) {
  {
    const ScopedLock lock(FELOCK);
    EmptySide(side);
  }
  Chosen(side);
}

LRESULT TRADES_PickedClick(KOVDGRIDDATA* grid, VODGRIDCOLUMN*, int row, UINT message) {
  if (grid->id == kLeftGauge || grid->id == kRightGauge || row < 0) return 0;
  if (message != WM_LBUTTONDOWN) return 0;
  const int side = SideOfGrid(grid->id);
  SEPLAYER player;
  {
    const ScopedLock lock(FELOCK);
    FilterSidePlayers(side);
    if (row >= se_playr_count(/*walk=*/true)) return 0;
    se_playr_goto_nth(row);
    se_playr_read(&player, 1);
  }
  if (!player.ISPLAYABLE) return 0;
  const TradeSide& chosen = SideOf(side);
  const int16_t* slot = std::ranges::find(chosen.slots, player.PLAYERID);
  if (slot != std::end(chosen.slots)) {
    TRADES_RemoveSelection(side, static_cast<int>(slot - chosen.slots));
  } else {
    TRADES_AddSelection(side, player.PLAYERID);
  }
  return 0;
}

void TRADES_OnPortraitMSG(KOVPORTCONTROL* portrait, int code) {
  if (code != BM_CLICK) return;
  for (int side : {kLeft, kRight}) {
    for (int slot = 0; slot < kMaxTradedPlayers; ++slot) {
      if (kObjects[side].portraits[slot] != portrait->id) continue;
      if (SideOf(side).slots[slot] == kEmpty) return;
      Sound_PlayFrontEndEffect(Sound::kClick);
      return TRADES_RemoveSelection(side, slot);
    }
  }
}

// The teams

void ShowTeam(int side) {
  LAYMAN_SetText(g_screen, kObjects[side].team, SideOf(side).team.CITYNAME);
  RedrawSide(side);
}

// Under FELOCK: the side has a new team, and loses its choice if the team changed.
bool TookTeam(int side, int16_t before) {
  CountRows(side);
  if (SideOf(side).team.TEAMNUM == before) return false;
  EmptySide(side);
  return true;
}

void StepSide(int side, int direction) {
  bool changed;
  {
    const ScopedLock lock(FELOCK);
    TradeSide& stepped = SideOf(side);
    const int16_t before = stepped.team.TEAMNUM;
    FilterSideList(side);
    if (!roster::StepTeam(before, direction, &stepped.team)) return;
    changed = TookTeam(side, before);
  }
  if (changed) ShowSlots(side);
  UpdateButtons();
  ShowTeam(side);
}

int g_listSide = kLeft;

void PrepareSideList() { FilterSideList(g_listSide); }

void TRADES_TeamListPick(int, int row) {
  const int side = g_listSide;
  bool changed;
  {
    const ScopedLock lock(FELOCK);
    TradeSide& picked = SideOf(side);
    const int16_t before = picked.team.TEAMNUM;
    FilterSideList(side);
    if (!roster::ReadNthTeam(row, &picked.team)) return;
    changed = TookTeam(side, before);
    // The other list's cursor stands on its team again.
    if (side == kRight || !g_trade.freeagentstart) {
      FilterSideList(OtherSide(side));
      se_teams_find_num(SideOf(OtherSide(side)).team.TEAMNUM);
    }
  }
  if (changed) ShowSlots(side);
  UpdateButtons();
  ShowTeam(side);
}

void OpenSideList(int side) {
  int count;
  {
    const ScopedLock lock(FELOCK);
    FilterSideList(side);
    count = se_teams_count();
    if (side == kLeft && g_trade.trademode != 0)
      count = SideOf(kRight).team.ISHUMAN ? feglobal.numhumanteams - 1 : count;
  }
  g_listSide = side;
  roster::OpenTeamList(g_screen, kObjects[side].team_list, std::max(count, 0), PrepareSideList,
                       TRADES_TeamListPick);
}

void TRADES_OnTeamButtonMSG(KOVMLTIBUTDATA* button, int code) {
  const int side = button->id == kLeftTeam ? kLeft : kRight;
  if (code == kMsgLeftClicked) return StepSide(side, -1);
  if (code == kMsgRightClicked) return StepSide(side, 1);
  if (code == kMsgMiddleClicked) OpenSideList(side);
}

// Carrying a trade out

void TRADES_Execute() {
  {
    const ScopedLock lock(FELOCK);
    TradeSide& left = SideOf(kLeft);
    TradeSide& right = SideOf(kRight);
    TransactionNews news = {left.team.TEAMNUM, right.team.TEAMNUM, 0, 0};
    for (int slot = 0; slot < kMaxTradedPlayers; ++slot) {
      if (left.slots[slot] != kEmpty) {
        se_playr_move_to_team(left.slots[slot], right.team.TEAMNUM, kEndOfRoster);
        news.players1[news.NUMPLYRS1++] = left.slots[slot];
      }
      if (right.slots[slot] != kEmpty) {
        se_playr_move_to_team(right.slots[slot], left.team.TEAMNUM, kEndOfRoster);
        news.players2[news.NUMPLYRS2++] = right.slots[slot];
      }
    }
    if (GAMEMODE_IsLeague()) {
      if (IsFreeAgents(right.team)) {
        // A signing and a release are news of their own, each one way.
        if (news.NUMPLYRS1 > 0) {
          TransactionNews released = {left.team.TEAMNUM, right.team.TEAMNUM, news.NUMPLYRS1, 0};
          std::ranges::copy(news.players1, released.players1);
          se_dailynews_add(kTransactionNews, &released, feglobal.curdate);
        }
        if (news.NUMPLYRS2 > 0) {
          TransactionNews signed_up = {right.team.TEAMNUM, left.team.TEAMNUM, news.NUMPLYRS2, 0};
          std::ranges::copy(news.players2, signed_up.players1);
          se_dailynews_add(kTransactionNews, &signed_up, feglobal.curdate);
        }
      } else {
        se_dailynews_add(kTransactionNews, &news, feglobal.curdate);
      }
    }
    for (TradeSide& side : g_trade.sides) {
      std::ranges::fill(side.slots, kEmpty);
      if (!IsPool(side.team)) se_playr_reorder_roster(side.team.TEAMNUM);
    }
    CountRows(kLeft);
    CountRows(kRight);
  }
  TRADES_ClearSide(kLeft);
  TRADES_ClearSide(kRight);
}

void CarryOut() {
  g_trade.tradesmade = true;
  TRADES_Execute();
}

void TRADES_ConfirmPopupClickFunc(int answer) {
  if (answer == kPopupContinued || answer == kPopupAccepted) CarryOut();
}

void TRADES_CPUPopupClickFunc(int answer) {
  if (answer == kPopupAccepted) CarryOut();
}

const char* CityText(std::span<char> out, const char* key, const SETEAM& team) {
  return TEXT_Format(out, TEXT_Get(key), team.CITYNAME);
}

void Refuse(uint32_t type, PopupCallback callback, const char* first, const char* second,
            const char* third = nullptr, const char* fourth = nullptr) {
  const int lines = fourth ? 4 : third ? 3 : 2;
  POPUP_Show(type, /*fade=*/true, callback, lines, first, second, third, fourth);
}

// The rules' refusals stand; there is only the one button.
void RefuseByRules(int verdict) {
  char line1[120];
  const SETEAM& left = SideOf(kLeft).team;
  const SETEAM& right = SideOf(kRight).team;
  const char* commissioner = TEXT_Get("TXT_REJECTED_BY_COMMISSIONER");
  switch (verdict) {
    case kFirstRosterTooLong:
    case kSecondRosterTooLong:
      return Refuse(
          kPopupOk, nullptr, commissioner, "",
          CityText(line1, "TXT_MORETHAN15_1", verdict == kFirstRosterTooLong ? left : right),
          TEXT_Get("TXT_MORETHAN15_2"));
    case kFirstRosterTooShort:
    case kSecondRosterTooShort:
      return Refuse(
          kPopupOk, nullptr, commissioner, "",
          CityText(line1, "TXT_LESSTHAN8_1", verdict == kFirstRosterTooShort ? left : right),
          TEXT_Get("TXT_LESSTHAN8_2"));
    case kFirstOverCap:
    case kSecondOverCap:
      return Refuse(kPopupOk, nullptr, commissioner, "",
                    CityText(line1, "TXT_REJECT_SALARY", verdict == kFirstOverCap ? left : right));
    default:
      return Refuse(kPopupOk, nullptr, TEXT_Get("TXT_HISTORICAL_1"), TEXT_Get("TXT_HISTORICAL_2"),
                    TEXT_Get("TXT_HISTORICAL_3"), TEXT_Get("TXT_HISTORICAL_4"));
  }
}

void AnswerProposal(int verdict) {
  char line1[120], line2[120];
  const SETEAM& left = SideOf(kLeft).team;
  const SETEAM& right = SideOf(kRight).team;
  const uint32_t type = g_trade.answerpopuptype;
  const char* no_thanks = TEXT_Get("TXT_NO_THANKS");
  switch (verdict) {
    case kSecondWantsMore:
    case kFirstWantsMore:
      return Refuse(
          type, TRADES_ConfirmPopupClickFunc, no_thanks, "",
          CityText(line1, "TXT_REJECT_TRADE_REJECTED", verdict == kSecondWantsMore ? right : left));
    case kFirstNeedsPosition:
    case kSecondNeedsPosition:
      TEXT_Format(line2, TEXT_Get("TXT_REJECT_UNBALANCED2"),
                  roster::PositionName(TRADEPROPOSAL.missing_position));
      return Refuse(
          type, TRADES_ConfirmPopupClickFunc, no_thanks, "",
          CityText(line1, "TXT_REJECT_UNBALANCED1", verdict == kFirstNeedsPosition ? left : right),
          line2);
    default: break;
  }
  const bool one_human = (left.ISHUMAN != 0) != (right.ISHUMAN != 0);
  if (g_trade.trademode != 0 && one_human && !IsPool(left) && !IsPool(right))
    return Refuse(kPopupContinue, TRADES_ConfirmPopupClickFunc,
                  TEXT_Get("TXT_ACCEPT_TRADE_APPROVED1"), "",
                  CityText(line1, "TXT_ACCEPT_TRADE_APPROVED2", left.ISHUMAN ? right : left));
  CarryOut();
}

void TRADES_EvaluateProposal() {
  const SEPLAYER* out[2][kMaxTradedPlayers] = {};
  int verdict;
  {
    const ScopedLock lock(FELOCK);
    for (int side : {kLeft, kRight}) {
      TradeSide& offered = SideOf(side);
      for (int slot = 0; slot < kMaxTradedPlayers; ++slot) {
        if (offered.slots[slot] == kEmpty) continue;
        if (league::ReadPlayer(offered.slots[slot], &offered.records[slot]))
          out[side][slot] = &offered.records[slot];
      }
    }
    const SETEAM& left = SideOf(kLeft).team;
    const SETEAM& right = SideOf(kRight).team;
    verdict = g_trade.lastcheck = TRADEAI_ValidateUserTrade(out[kLeft], &left, out[kRight], &right);
    if (verdict == kTradeAllowed) {
      if (GAMEMODE_IsSeasonLike() && !feglobal.editcputeams && !left.ISHUMAN && !right.ISHUMAN) {
        verdict = 1;  // between two computer teams
      } else {
        verdict = g_trade.lastcheck =
            TRADEAI_EvaluateUserTrade(out[kLeft], &left, out[kRight], &right);
        if (!feglobal.cpuacceptance) verdict = kTradeAllowed;
      }
    }
  }
  if (verdict < 0 && verdict >= kAgainstPoolRules) return RefuseByRules(verdict);
  if (verdict == 1) {
    char line1[120];
    return Refuse(g_trade.answerpopuptype, TRADES_CPUPopupClickFunc,
                  CityText(line1, "TXT_REJECT_TRADE_REJECTED", SideOf(kRight).team),
                  TEXT_Get("TXT_REJECT_CPU1"), TEXT_Get("TXT_REJECT_CPU2"));
  }
  if (verdict == kTradeAllowed && !feglobal.cpuacceptance) return CarryOut();
  AnswerProposal(verdict);
}

// The player screens

void HandOver(int side, int16_t player, int16_t team) {
  if (side == kLeft) {
    MATCHSETUP.selplayer = player;
    MATCHSETUP.selteam = team;
  } else {
    MATCHSETUP.selplayer2 = player;
    MATCHSETUP.selteam2 = team;
  }
}

// The last chosen of a side, or -1.
int LastChosen(int side) {
  const TradeSide& chosen = SideOf(side);
  for (int slot = kMaxTradedPlayers - 1; slot >= 0; --slot)
    if (chosen.slots[slot] != kEmpty) return slot;
  return -1;
}

bool HandOverChosen(int side) {
  const int slot = LastChosen(side);
  if (slot < 0) return false;
  const SEPLAYER& player = SideOf(side).records[slot];
  HandOver(side, player.PLAYERID, player.TEAM);
  return true;
}

void HandOverFirst(int side) {
  SEPLAYER first = {};
  first.PLAYERID = -1;
  se_playr_read_team(SideOf(side).team.TEAMNUM, &first, 1);
  HandOver(side, first.PLAYERID, SideOf(side).team.TEAMNUM);
}

// Under FELOCK. The pair goes to the comparison, one player to his card.
void TRADES_SetViewedPlayers(bool single) {
  const bool left = HandOverChosen(kLeft);
  const bool right = HandOverChosen(kRight);
  if (single) {
    if (left) return;
    if (right) return HandOver(kLeft, MATCHSETUP.selplayer2, MATCHSETUP.selteam2);
    return HandOverFirst(kLeft);
  }
  if (!left) HandOverFirst(kLeft);
  if (!right) HandOverFirst(kRight);
  if (IsFreeAgents(SideOf(kLeft).team) && SideOf(kLeft).rows == 0)
    HandOver(kLeft, MATCHSETUP.selplayer2, MATCHSETUP.selteam2);
  if (IsFreeAgents(SideOf(kRight).team) && SideOf(kRight).rows == 0)
    HandOver(kRight, MATCHSETUP.selplayer, MATCHSETUP.selteam);
}

void TRADES_OnButtonMSG(int object) {
  switch (object) {
    case kProposeButton: return TRADES_EvaluateProposal();
    case kClearButton: TRADES_ClearSide(kLeft); return TRADES_ClearSide(kRight);
    case kViewButton:
    case kCompareButton: {
      const bool single = object == kViewButton;
      {
        const ScopedLock lock(FELOCK);
        TRADES_SetViewedPlayers(single);
      }
      return g_screen.Leave(single ? kChoiceViewPlayer : kChoiceComparePlayers, kWipeOutToTop);
    }
    default: return;
  }
}

// Leaving

void TRADES_OnToolBarMSG(int choice) {
  if (g_screen.IsLeaving() || SCREEN_IsAsking()) return;
  g_trade.choice = choice;
  if (choice == kChoiceNext && g_trade.tradesmade && !roster::SaveDefaultLeague()) return;
  if (choice == kChoiceBack && g_trade.tradesmade)
    return g_screen.AskAndLeave("TXT_CANCELALLTRADES1", "TXT_CANCELALLTRADES2", kChoiceBack,
                                kWipeOutToLeft);
  g_screen.Leave(choice, choice == kChoiceBack ? kWipeOutToRight : kWipeOutToLeft);
}

void TRADES_OnToolBarTarget(int screen) {
  if (screen == kScreenTrades || g_screen.IsLeaving() || SCREEN_IsAsking()) return;
  g_trade.target = screen;
  if (screen == kScreenGameSetup && GAMEMODE_IsLeague())
    return g_screen.AskAndLeave("GLOBALTXT_EXITTOGAMESETUP1", "GLOBALTXT_EXITTOGAMESETUP2",
                                kChoiceTarget, kWipeOutToLeft);
  g_screen.Leave(kChoiceTarget, kWipeOutToLeft);
}

void TRADES_Exit(int choice) {
  const ScopedLock lock(FELOCK);
  const int snapshot = kScreenTrades;
  switch (choice) {
    case kChoiceBack: se_snapshot_restore(snapshot); return;
    case kChoiceNext:
      if (g_trade.tradesmade) se_teams_recalc();
      se_snapshot_delete(snapshot);
      return;
    case kChoiceTarget:
      if (g_trade.target == kScreenGameSetup && GAMEMODE_IsLeague() && !feglobal.exhibitiononly)
        return se_reset_mode_database();
      if (g_trade.tradesmade) se_teams_recalc();
      return;
    default: return;  // to a player screen, and back with the proposal
  }
}

int TRADES_NextScreen(int choice) {
  switch (choice) {
    case kChoiceViewPlayer: return kScreenViewPlayer;
    case kChoiceComparePlayers: return kScreenComparePlayers;
    case kChoiceTarget: return g_trade.target;
    default: return SCREEN_AfterGame();
  }
}

void TRADES_EnterDone() {
  const bool franchise_like = GAMESETUP.mode == kModeFranchise ||
                              (GAMEMODE_IsPlayoffs() && feglobal.leaguekind == kLeagueFranchise);
  if (feglobal.exhibitiononly || !franchise_like || !feglobal.showtips || feglobal.tradetipshown)
    return;
  feglobal.tradetipshown = 1;
  static char tip2[160], tip3[160];
  TEXT_Format(tip2, TEXT_Get("TXT_TIP2"), feglobal.tradepctdiff);
  TEXT_Format(tip3, TEXT_Get("TXT_TIP3"), feglobal.tradefudge);
  POPUP_Show(kPopupOk, /*fade=*/true, nullptr, 3, TEXT_Get("TXT_TIP1"), tip2, tip3);
}

// Building

// Under FELOCK: the teams of a new visit.
void ChooseTeams() {
  TRADES_FilterTeams(kNoTeam, false);
  for (TradeSide& side : g_trade.sides) side = {};
  g_trade.tradesmade = false;
  se_playr_filter(nullptr);
  int16_t first = MATCHSETUP.selteam;
  if (g_trade.freeagentstart && first == engine.free_agents && feglobal.numgmteams > 0 &&
      feglobal.divisionteams[0])
    first = feglobal.divisionteams[0]->team;
  TradeSide& left = SideOf(kLeft);
  if (se_teams_find_num(first) != 0 || !TRADES_IsUserTeam(first)) se_teams_goto_nth(0);
  roster::ReadCurrentTeam(&left.team);
  TradeSide& right = SideOf(kRight);
  if (g_trade.freeagentstart) {
    TRADES_FilterTeams(kNoTeam, false);
    if (!league::ReadTeam(engine.free_agents, &right.team)) roster::ReadNthTeam(0, &right.team);
  } else {
    TRADES_FilterTeams(left.team.TEAMNUM, true);
    roster::ReadNthTeam(0, &right.team);
  }
  g_trade.team_count = se_teams_count();
}

void CreateGrid(int side, bool pay) {
  const SideObjects& objects = kObjects[side];
  const int grid = pay ? objects.pay_grid : objects.grid;
  static_cast<lminst*>(g_screen)->objects[grid].style |= 0x1440;
  LAYMAN_CreateDataGrid(g_screen, grid, SideOf(side).rows, pay ? 0 : 1, 0, 0, 0, nullptr,
                        TRADES_OnListBoxPrerender, TRADES_PickedClick,
                        pay ? objects.pay_columns : objects.columns);
  for (int index = 0; index < std::ssize(kPlayerColumns); ++index) {
    const int id = kPlayerColumns[index];
    const GridColumnDefinition look = TableColumn(
        id == kStatInitialAndName || id == kStatPositionAbbrev ? VOALIGN_LEFT : VOALIGN_RIGHT);
    const char* title = id == kStatInitialAndName   ? se_playr_header(kStatLastName)
                        : id == kStatPositionAbbrev ? TEXT_Get("GLOBALTXT_HDR_POSABBREV")
                                                    : TEXT_Get("TXT_RTG");
    LAYMAN_AddGridColumn(g_screen, grid, id, &look, pay ? nullptr : title, TRADES_ColDispFunc);
    if (pay) LAYMAN_CreateText(g_screen, objects.titles[index], title);
  }
  LAYMAN_GridLoadColumns(g_screen, grid);
  const int slider = pay ? objects.pay_slider : objects.slider;
  LAYMAN_CreateSlider(g_screen, slider, 0, 1, 1, 1, nullptr, nullptr, nullptr);
  LAYMAN_AttachGridSlider(g_screen, grid, slider);
}

void CreateGauge(int side) {
  const int gauge = kObjects[side].gauge;
  static_cast<lminst*>(g_screen)->objects[gauge].style |= 0x1410;
  LAYMAN_CreateDataGrid(g_screen, gauge, kGaugeRows, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                        kObjects[side].gauge_columns);
  for (const int id : {kLabelColumn, kValueColumn}) {
    const GridColumnDefinition look =
        TableColumn(id == kLabelColumn ? VOALIGN_LEFT : VOALIGN_RIGHT);
    LAYMAN_AddGridColumn(g_screen, gauge, id, &look, nullptr, TRADES_ColDispFunc);
  }
  LAYMAN_GridLoadColumns(g_screen, gauge);
}

void CreateSide(int side) {
  const SideObjects& objects = kObjects[side];
  if (g_trade.capinforce) {
    CreateGrid(side, /*pay=*/true);
    CreateGauge(side);
  } else {
    CreateGrid(side, /*pay=*/false);
    LAYMAN_CreateText(g_screen, objects.note);
  }
  LAYMAN_CreateMultiButton(g_screen, objects.team, SideOf(side).team.CITYNAME, nullptr,
                           TRADES_OnTeamButtonMSG);
  for (int slot = 0; slot < kMaxTradedPlayers; ++slot) {
    const TradeSide& shown = SideOf(side);
    LAYMAN_CreatePortrait(g_screen, objects.portraits[slot], nullptr, &shown.team,
                          shown.slots[slot] != kEmpty ? &shown.records[slot] : nullptr,
                          TRADES_OnPortraitMSG);
  }
}

}  // namespace

void TRADES_Enter() {
  const int previous = SCREEN_GetPrevious();
  const bool returning = previous == kScreenViewPlayer || previous == kScreenComparePlayers;
  {
    const ScopedLock lock(FELOCK);
    SetModeFlags();
    if (!returning) se_snapshot_save(kScreenTrades);
    TRADES_FilterTeams(kNoTeam, false);
    if (!returning) ChooseTeams();
    for (int side : {kLeft, kRight}) {
      CountRows(side);
      SideOf(side).free_spots = TRADES_FreeRosterSpots(SideOf(side).team.TEAMNUM);
    }
  }
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  g_screen.CreateButtons({kProposeButton, kClearButton, kViewButton, kCompareButton},
                         Clicked<TRADES_OnButtonMSG>);
  CreateSide(kLeft);
  CreateSide(kRight);
  UpdateButtons();
  g_screen.AddToolbar(TRADES_OnToolBarMSG, TRADES_OnToolBarTarget);
  g_screen.Show(returning ? kWipeInFromTop : kWipeInFromRight);
}
