// What the league's statistics screens share: their way out, their tables' columns and their year
// lists.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/frontend/layout/grid.h"
#include "game/frontend/screen/skeleton.h"
#include "game/state/screen_id.h"

// Game set-up, after a yes to the question whether to leave the league.
constexpr int kChoiceGameSetup = 100;

int STATS_NextScreen(int choice);
// Under FELOCK, from the exit.
void STATS_LeaveTables(int choice);

// For the toolbar's menus of the screen.
template <Screen& kScreen>
void STATS_OnToolBarTarget(int target) {
  if (target != kScreenGameSetup) return kScreen.LeaveFor(target);
  kScreen.AskAndLeave("GLOBALTXT_EXITTOGAMESETUP1", "GLOBALTXT_EXITTOGAMESETUP2", kChoiceGameSetup,
                      kWipeOutToLeft);
}

// A column of a table in the screens' look, its rows 15 pixels high, the current row's text in the
// first text colour.
GridColumnDefinition STATS_Column(int alignment);
void STATS_AddColumn(lminst* layout, int grid, int id, int alignment, const char* title,
                     CellCallback cell);

// Ranks rows in their order by their texts: tied rows share a rank, and the next row ranks after
// the whole group (1, 2, 2, 4).
struct RankCounter {
  int rank = 0, group = 1;
  bool first = true;
  char previous[80] = "";

  int Next(const char* text) {
    if (first || std::strcmp(text, previous) != 0) {
      rank += group;
      group = 1;
    } else {
      ++group;
    }
    first = false;
    std::snprintf(previous, sizeof previous, "%s", text);
    return rank;
  }
};

// The seasons from one year to another, as a list shows them.
struct YearNames {
  std::vector<std::string> texts;
  std::vector<const char*> names;

  void Fill(int first, int last, const char* separator);
};
