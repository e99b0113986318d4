// The draft lottery. The first three picks are drawn among the teams at the head of the draft
// order, by their chances; the other lottery teams follow in their order, and then the rest of the
// league. The picks are revealed one a second, from the last lottery place upwards.
#include "game/screens/league/draft_lottery.h"

#include <algorithm>
#include <array>
#include <string>

#include "game/base/format.h"
#include "game/base/text_table.h"
#include "game/frontend/colours.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen/table_look.h"
#include "game/league/tables/teams.h"
#include "game/state/felock.h"
#include "game/state/match_setup.h"
#include "game/state/random.h"
#include "game/state/screen_id.h"
#include "layouts/draftlot.h"
#include "platform/message_queue.h"
#include "platform/window_messages.h"
#include "vaun/display/main_window.h"

namespace {

using namespace layouts::draftlot;

constexpr int kRevealTimer = 34;
constexpr int kRevealMilliseconds = 1000;
constexpr int kLineHeight = 18;
constexpr uint32_t kToolbarAllButNext = kToolbarButtonBits & ~kToolbarNextBit;

enum Column { kFirstColumn, kSecondColumn };

constexpr const char* kDepthNames[] = {"TXT_VERY_WEAK", "TXT_WEAK", "TXT_AVERAGE", "TXT_STRONG"};

struct Lottery {
  int places = 0;  // the lottery places that the league fills
  int revealed = 0;
  bool finished = false;
  std::array<std::string, kMaxLeagueTeams> order_cities;  // by place in the draft order
  std::array<std::string, kMaxLeagueTeams> pick_cities;   // by pick
  std::string depth;
};

Lottery g_lottery;  // written on the game thread before the screen shows, then by its timer

void DRAFTLOTTERY_Exit(int) { KillTimer(GRAPH_gethwnd(), kRevealTimer); }

// Back draws again; next goes on to the re-signing of players.
int NextScreen(int choice) {
  return choice == kChoiceBack ? kScreenDraftLottery : kScreenReSignPlayer;
}

void DRAFTLOTTERY_OnShown();
void DRAFTLOTTERY_OnGlobalMsg(HWND, UINT message, WPARAM wparam, LPARAM);

Screen g_screen({.name = "draftlot",
                 .on_shown = DRAFTLOTTERY_OnShown,
                 .on_message = DRAFTLOTTERY_OnGlobalMsg,
                 .on_exit = DRAFTLOTTERY_Exit,
                 .next_screen = NextScreen});

std::string CityOf(int16_t team) {
  SETEAM record;
  return team >= 0 && league::ReadTeam(team, &record) ? record.CITYNAME : "";
}

// The cells

const char* ChanceCell(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  static char text[16];
  if (row < 0 || row >= g_lottery.places) return nullptr;
  column->current_text_colour = column->text_colour;
  if (column->id == kFirstColumn) return g_lottery.order_cities[row].c_str();
  return TEXT_Format(text, "%d", kLotteryChances[row]);
}

// The lottery's picks show "-" until their turn comes.
const char* DRAFTLOTTERY_ColDispFunc(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  static char text[16];
  if (row < 0 || row >= feglobal.numgmteams) return nullptr;
  column->text_colour = column->current_text_colour =
      row < kLotteryPlaces ? VOColour_Get("COLOUR_GRAPH_YELLOW") : 0xFFFFFFFF;
  if (column->id == kFirstColumn) return TEXT_Format(text, "%d", row + 1);
  if (row < g_lottery.places - g_lottery.revealed) return "-";
  return g_lottery.pick_cities[row].c_str();
}

struct GridPlan {
  int object;
  int rows;
  const char* column_file;
  CellCallback cell;
  const char* titles[2];
  int alignments[2];
};

void CreateGrid(const GridPlan& plan) {
  static_cast<lminst*>(g_screen)->objects[plan.object].style |=
      VOGRIDSTYLE_BANDS | VOGRIDSTYLE_SEPARATORS;
  LAYMAN_CreateDataGrid(g_screen, plan.object, plan.rows, /*header_rows=*/1, 0, 0, 0, nullptr,
                        nullptr, nullptr, plan.column_file);
  for (const int id : {kFirstColumn, kSecondColumn}) {
    GridColumnDefinition column = TableColumn(plan.alignments[id]);
    column.line_height = kLineHeight;
    LAYMAN_AddGridColumn(g_screen, plan.object, id, &column, TEXT_Get(plan.titles[id]), plan.cell);
  }
  LAYMAN_GridLoadColumns(g_screen, plan.object);
}

// The reveal

// Until the last pick shows, only next works: it goes on with the draw as it stands.
void DRAFTLOTTERY_OnShown() {
  g_screen.SetEnabled({kChances, kPicks, kPicksScroll}, false);
  TOOLBAR_Command(kToolbarDisable, kToolbarAllButNext);
  SetTimer(GRAPH_gethwnd(), kRevealTimer, kRevealMilliseconds, nullptr);
}

void DRAFTLOTTERY_OnGlobalMsg(HWND, UINT message, WPARAM wparam, LPARAM) {
  if (message != WM_TIMER || wparam != kRevealTimer || g_lottery.finished) return;
  if (g_lottery.revealed < g_lottery.places) ++g_lottery.revealed;
  LAYMAN_MarkGridDirty(g_screen, kPicks);
  if (g_lottery.revealed == g_lottery.places) {
    g_lottery.finished = true;
    KillTimer(GRAPH_gethwnd(), kRevealTimer);
    g_screen.SetEnabled({kChances, kPicks, kPicksScroll}, true);
    TOOLBAR_Command(kToolbarDisable, kToolbarAllButNext);
    LAYMAN_MarkGridDirty(g_screen, kPicks);
  }
}

void ReadCities() {
  for (int place = 0; place < feglobal.numgmteams; ++place) {
    g_lottery.order_cities[place] = CityOf(MATCHSETUP.draftorder[place]);
    const DivisionSlot* slot = feglobal.picklist[place];
    g_lottery.pick_cities[place] = slot ? CityOf(slot->team) : "";
  }
}

}  // namespace

int DRAFTLOTTERY_DrawOne() {
  const int roll = (RAND_Next() & 0xFFFF) % 1000;
  int sum = 0;
  for (int place = 0; place < kLotteryPlaces; ++place) {
    sum += kLotteryChances[place];
    if (sum > roll) return place;
  }
  return kLotteryPlaces - 1;
}

DivisionSlot* DRAFTLOTTERY_FindTeamSlot(int16_t team) {
  for (auto& division : feglobal.divisions)
    for (DivisionSlot& slot : division)
      if (slot.team == team) return &slot;
  return nullptr;
}

void DRAFTLOTTERY_DefaultOrder() {
  for (int place = 0; place < feglobal.numgmteams; ++place)
    feglobal.picklist[place] = DRAFTLOTTERY_FindTeamSlot(MATCHSETUP.draftorder[place]);
}

// A league of fewer teams has fewer lottery places, and a place beyond them is drawn again.
int DRAFTLOTTERY_Draw() {
  const int teams = std::clamp<int>(feglobal.numgmteams, 0, kMaxLeagueTeams);
  const int places = std::min(teams, kLotteryPlaces);
  std::array<bool, kLotteryPlaces> drawn{};
  int pick = 0;
  const auto take = [&pick](int place) {
    feglobal.picklist[pick++] = DRAFTLOTTERY_FindTeamSlot(MATCHSETUP.draftorder[place]);
  };
  for (int round = 0; round < std::min(places, kDrawnPicks); ++round) {
    int place;
    do place = DRAFTLOTTERY_DrawOne();
    while (place >= places || drawn[place]);
    drawn[place] = true;
    take(place);
  }
  for (int place = 0; place < places; ++place)
    if (!drawn[place]) take(place);
  for (int place = places; place < teams; ++place) take(place);
  return places;
}

void DRAFTLOTTERY_Enter() {
  {
    const ScopedLock lock(FELOCK);
    se_teams_filter("%s", "");
    g_lottery = {};
    g_lottery.places = DRAFTLOTTERY_Draw();
    ReadCities();
  }
  g_screen.Load();
  const int depth = std::clamp<int>(feglobal.draftdepth, 0, std::ssize(kDepthNames) - 1);
  char caption[80];
  TEXT_Format(caption, TEXT_Get("TXT_DRAFT_DEPTH"), TEXT_Get(kDepthNames[depth]));
  g_lottery.depth = caption;
  LAYMAN_CreateBanner(g_screen, kTitle);
  g_screen.CreateTexts({kNote1, kNote2});
  LAYMAN_CreateText(g_screen, kDraftDepth, g_lottery.depth.c_str());
  CreateGrid({kChances,
              g_lottery.places,
              "drftlot1.gcd",
              ChanceCell,
              {"TXT_TEAM", "TXT_CHANCES"},
              {VOALIGN_LEFT, VOALIGN_RIGHT}});
  CreateGrid({kPicks,
              feglobal.numgmteams,
              "drftlot2.gcd",
              DRAFTLOTTERY_ColDispFunc,
              {"TXT_DRAFT_POSITION", "TXT_TEAM"},
              {VOALIGN_RIGHT, VOALIGN_LEFT}});
  LAYMAN_CreateSlider(g_screen, kPicksScroll, 0, 100, 10, 1, nullptr, nullptr, nullptr);
  LAYMAN_AttachGridSlider(g_screen, kPicks, kPicksScroll);
  g_screen.AddToolbar();
  g_screen.Show(kWipeInFromRight);
}
