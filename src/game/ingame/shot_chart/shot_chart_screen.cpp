// The shot chart: the shots of one side of the running or finished match on a picture of the
// court, chosen by player, period and kind of shot, with a legend that counts them.

#include <algorithm>
#include <array>
#include <span>

#include "game/base/format.h"
#include "game/base/screen.h"
#include "game/base/text_align.h"
#include "game/base/text_table.h"
#include "game/base/vpath.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/layout/objects.h"
#include "game/frontend/screen/selector.h"
#include "game/frontend/screen/skeleton.h"
#include "game/ingame/ingame_screens.h"
#include "game/ingame/shot_chart/shot_chart.h"
#include "game/league/players/player_text.h"
#include "game/league/tables/teams.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/messages.h"
#include "game/state/team_record.h"
#include "layouts/shotchrt.h"
#include "vaun/core/memory/memory.h"
#include "vaun/font/game_font.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"

namespace {

using namespace layouts::shotchrt;

constexpr int kSides = 2;
constexpr int kNameLength = 80;
constexpr int kLegendFont = 3;
constexpr uint32_t kLegendColour = 0xFFFFFFFF;
constexpr int kMadeX = 24, kMadeMarkY = 31, kMissedX = 120, kMissedMarkY = 32, kLegendY = 3;
constexpr int kTallyMargin = 5;

constexpr const char* kKindNames[kShotKinds] = {"TXT_ALL_SHOTS", "TXT_INSIDE_SCORING",
                                                "TXT_OUTSIDE_SCORING"};
constexpr const char* kSideLabels[kSides] = {"GLOBALTXT_HOME", "GLOBALTXT_AWAY"};

// What the screen keeps of each side. Window thread, and the game thread while it enters.
struct Side {
  int players = 0;  // the roster's count
  std::array<std::array<char, kNameLength>, kMatchRosterSize + 1> player_names{};
  std::array<const char*, kMatchRosterSize + 1> player_list{};
  std::array<char, kNameLength> name{};
  int player = 0;  // the all-players entry is `players`
  int kind = kAllShots;
};

struct Chart {
  Side sides[kSides];
  const char* side_list[kSides];
  int side = 0;
  ShotPeriodEntry periods[kMaxShotPeriodEntries];
  const char* period_list[kMaxShotPeriodEntries];
  int period_count = 0;
  int period = 0;
  SHAPEFILE* court = nullptr;
  SHAPEFILE* made = nullptr;
  SHAPEFILE* missed = nullptr;
};
Chart g_chart;

void SHOTCHART_Exit(int choice);
int SHOTCHART_NextScreen(int) { return SCREEN_AfterGame(); }

Screen g_screen({.name = "shotchrt",
                 .on_exit = SHOTCHART_Exit,
                 .next_screen = SHOTCHART_NextScreen});

Side& Shown() { return g_chart.sides[g_chart.side]; }

ShotFilter Filter() {
  const Side& side = Shown();
  return {.player = side.player == side.players ? -1 : side.player,
          .period = g_chart.periods[g_chart.period].period,
          .kind = side.kind};
}

// Drawing

SHAPE* Entry(SHAPEFILE* file, const char* name) {
  return file ? SHAPE_findentry(file, name) : nullptr;
}

void DrawMark(SHAPE* mark, int x, int y) {
  if (mark) SHAPE_drawblendhot(mark, x, y);
}

// Centred over its mark, unless a long word would run off the picture's left edge.
void DrawCaption(int x, const char* key) {
  const char* text = TEXT_Get(key);
  TEXTALIGN_Draw(std::max(x, kTallyMargin + (TEXTALIGN_Width(text) + 1) / 2), kLegendY,
                 kAlignCentre, text);
}

void DrawLegend(const ShotTally& tally, int width) {
  FONT_Select(kLegendFont);
  FONT_SetColour(kLegendColour);
  DrawCaption(kMadeX, "TXT_MADE");
  DrawMark(Entry(g_chart.made, "0000"), kMadeX, kMadeMarkY);
  DrawCaption(kMissedX, "TXT_MISSED");
  DrawMark(Entry(g_chart.missed, "0000"), kMissedX, kMissedMarkY);
  char text[40];
  TEXT_Format(text, "%d/%d  %d%%", tally.made, tally.attempts, tally.Percent());
  TEXTALIGN_Draw(width - kTallyMargin, kLegendY, kAlignRight, text);
}

// Draws the court, and with `marks` the side's shots that the choice keeps, and the legend.
void DrawChart(bool marks, bool clear) {
  if (!g_screen.IsBuilt()) return;
  WINDOW* window = LAYMAN_GetWindow(g_screen, kChart);
  if (!window) return;
  {
    const ScopedLock lock(FELOCK);
    WINDOW_set(window);
    if (clear) WINDOW_clear(window->depth == 8 ? 255 : 0);
    if (SHAPE* court = Entry(g_chart.court, "Laye")) SHAPE_draw(court, 0, 0);
    ShotTally tally;
    if (marks) {
      const TEAMREC& team = TEAMRECS[g_chart.side];
      const ShotFilter filter = Filter();
      const auto shots =
          std::span(team.shots).first(std::clamp<int>(team.shotcount, 0, kMaxShotRecords));
      for (const SHOTRECORD& shot : shots) {
        if (!SHOTCHART_Keeps(shot, filter)) continue;
        const ShotChartPoint at = SHOTCHART_Place(shot);
        DrawMark(Entry(shot.flags & kShotMade ? g_chart.made : g_chart.missed, "0000"), at.x, at.y);
      }
      tally = SHOTCHART_Count(shots, filter);
    }
    DrawLegend(tally, window->width);
    WINDOW_release();
  }
  if (const HWND art = static_cast<lminst*>(g_screen)->objects[kChart].hwnd)
    PostMessageA(art, kMsgSetDirty, 1, 0);
}

// The choosers

void ShowChoosers();

void ChooseSide(int side);
void ChoosePlayer(int player);
void ChoosePeriod(int period);
void ChooseKind(int kind);

Selector SideChooser() {
  return {kSide, kSideList, g_chart.side_list, g_chart.side, ChooseSide, 0, VOLISTSTYLE_TEXTS};
}
Selector PlayerChooser() {
  const Side& side = Shown();
  return {kPlayer,          kPlayerList,  std::span(side.player_list).first(side.players + 1),
          side.player,      ChoosePlayer, 0,
          VOLISTSTYLE_TEXTS};
}
Selector PeriodChooser() {
  return {kPeriod, kPeriodList, std::span(g_chart.period_list).first(g_chart.period_count),
          g_chart.period, ChoosePeriod};
}
Selector KindChooser() { return {kKind, kKindList, kKindNames, Shown().kind, ChooseKind}; }

void Changed() {
  ShowChoosers();
  DrawChart(/*marks=*/true, /*clear=*/false);
}

// Each side keeps its own player and kind; the period is the same for both.
void ChooseSide(int side) {
  if (side == g_chart.side) return;
  g_chart.side = side;
  LAYMAN_SetLogo(g_screen, kLogo, TEAMRECS[side].row);
  LAYMAN_SetText(g_screen, kSideLabel, TEXT_Get(kSideLabels[side]));
  Changed();
}

void ChoosePlayer(int player) {
  if (player == Shown().player) return;
  Shown().player = player;
  Changed();
}

void ChoosePeriod(int period) {
  if (period == g_chart.period) return;
  g_chart.period = period;
  Changed();
}

void ChooseKind(int kind) {
  if (kind == Shown().kind) return;
  Shown().kind = kind;
  Changed();
}

void ShowChoosers() {
  for (const Selector& chooser : {SideChooser(), PlayerChooser(), PeriodChooser(), KindChooser()})
    chooser.Show(g_screen);
}

void OnChooser(KOVMLTIBUTDATA* control, int code) {
  switch (control->id) {
    case kSide: return SideChooser().Handle(g_screen, code);
    case kPlayer: return PlayerChooser().Handle(g_screen, code);
    case kPeriod: return PeriodChooser().Handle(g_screen, code);
    case kKind: return KindChooser().Handle(g_screen, code);
  }
}

// Building

void ReadSide(int index) {
  Side& side = g_chart.sides[index];
  TEAMREC& team = TEAMRECS[index];
  side = {};
  side.players = std::clamp<int>(team.rostercount, 0, kMatchRosterSize);
  for (int i = 0; i < side.players; ++i) {
    if (team.players[i])
      se_playr_text(kStatInitialAndName, team.players[i], side.player_names[i].data(), kNameLength);
    side.player_list[i] = side.player_names[i].data();
  }
  TEXT_Format(side.player_names[side.players], "%s", TEXT_Get("TXT_ALL_PLAYERS"));
  side.player_list[side.players] = side.player_names[side.players].data();
  side.player = side.players;
  if (team.row) se_teams_text(1, team.row, side.name.data(), kNameLength);
  g_chart.side_list[index] = side.name.data();
}

void ReadMatch() {
  const ScopedLock lock(FELOCK);
  for (int side = 0; side < kSides; ++side) ReadSide(side);
  g_chart.side = 0;
  g_chart.period = 0;
  g_chart.period_count =
      SHOTCHART_PeriodEntries(MATCHGLOBALS.periodatchange, MATCHGLOBALS.overtimes, g_chart.periods);
  for (int i = 0; i < g_chart.period_count; ++i) g_chart.period_list[i] = g_chart.periods[i].key;
}

SHAPEFILE* LoadPicture(const char* file, bool centred) {
  SHAPEFILE* shapes = VPATH_LoadShape(SHAPE_load, "miscfe", file, MEM_defaultflags);
  if (shapes && centred) {
    for (int i = 0; i < SHAPE_count(shapes); ++i) {
      SHAPE* shape = SHAPE_entry(shapes, i);
      shape->hotx = static_cast<int16_t>(shape->width / 2);
      shape->hoty = static_cast<int16_t>(shape->height / 2);
    }
  }
  return shapes;
}

void FreePictures() {
  for (SHAPEFILE** file : {&g_chart.court, &g_chart.made, &g_chart.missed})
    if (*file) MEM_free(std::exchange(*file, nullptr));
}

void SetUpToolbar() {
  TOOLBAR_Command(kToolbarHide, kToolbarBackBit);
  if (MATCHGLOBALS.period == kGameOverPeriod)
    TOOLBAR_Command(kToolbarDisable, kToolbarStatsBit | kToolbarSaveBit);
  if (GAMESETUP.oneonone) {
    TOOLBAR_Command(kToolbarDisable, kToolbarTeamBit | kToolbarStatsBit | kToolbarSaveBit);
    TOOLBAR_EnableEntries(false, {kScreenResumeMatch, kScreenOneOnOneSetup});
  } else {
    TOOLBAR_Command(kToolbarDisable, kToolbarSaveBit);
    TOOLBAR_EnableEntries(false, {kScreenResumeMatch});
  }
}

// Leaving for game set-up from a match ends the match, once the player has said yes.
void SHOTCHART_OnToolBarTarget(int screen) {
  if (screen == SCREEN_GetCurrent()) return;
  if (screen != kScreenGameSetup || !g_bInMatch) return g_screen.LeaveFor(screen);
  g_screen.AskAndLeave("GLOBALTXT_EXITTOGAMESETUP1", "GLOBALTXT_EXITTOGAMESETUP2", kChoiceQuitMatch,
                       kWipeOutToLeft);
}

void SHOTCHART_Exit(int choice) {
  if (choice == kChoiceQuitMatch) INGAMESCREEN_QuitMatch();
  FreePictures();
}

}  // namespace

void SHOTCHART_Enter() {
  if (g_screen.IsBuilt()) return g_screen.Resume();
  g_screen.Load();
  ReadMatch();
  for (const Selector& chooser : {SideChooser(), PlayerChooser(), PeriodChooser(), KindChooser()})
    chooser.Create(g_screen, OnChooser);
  LAYMAN_CreateLogo(g_screen, kLogo, nullptr, TEAMRECS[0].row, nullptr);
  LAYMAN_CreateGenericArt(g_screen, kChart, 0, nullptr);
  LAYMAN_CreateBanner(g_screen, kTitle);
  LAYMAN_CreateText(g_screen, kSideLabel, TEXT_Get(kSideLabels[0]));
  g_chart.court = LoadPicture("courthnew.fsh", false);
  g_chart.made = LoadPicture("1smallO", true);
  g_chart.missed = LoadPicture("1smallX", true);
  DrawChart(/*marks=*/false, /*clear=*/true);
  DrawChart(/*marks=*/true, /*clear=*/false);
  ShowChoosers();
  g_screen.AddToolbar(nullptr, SHOTCHART_OnToolBarTarget);
  SetUpToolbar();
  g_screen.Show();
}
