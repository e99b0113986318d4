// What the one-on-one and practice screens share: the league's players in a grid that sorts by any
// column, and a multi-button that narrows it to a team. One of those screens is shown at a time.
#pragma once

#include "game/frontend/screen/skeleton.h"
#include "game/state/player.h"
#include "game/state/team.h"

// A chosen player, and the objects that show him.
struct PickedPlayer {
  int portrait;
  int name;
  SEPLAYER player;
  SETEAM team;

  void ReadById(int player_id);
  void Create(lminst* layout, ControlCallback<KOVPORTCONTROL> notify) const;
  // Takes the player of a row of the grid, and shows him.
  void TakeRow(lminst* layout, int row);
};

// It outlives its screen while the player's pages are visited.
struct PickerState {
  static constexpr int kEntireLeague = -1;

  int team_filter = kEntireLeague;  // or a place in the list of teams
};

// The objects of the screen's layout, and what it does beside the list.
struct PickerPlan {
  const char* column_file;
  int row_slider;
  int column_slider;
  void (*on_double_click)(int row) = nullptr;
  int title = 0;
  int grid = 2;
  int team = 4;
  int team_list = 3;
  // Only the league's own teams, and no free agents, in the team's list.
  bool league_teams_only = false;
  // The toolbar's buttons; without this they leave with their choice.
  void (*on_toolbar)(int choice) = nullptr;
  // A team chosen in the list, or -1 for the entire league.
  void (*on_team)(int team) = nullptr;
};

// Beside those of the toolbar: a visit to a page of the player's.
enum PickerChoice : int { kChoiceViewPlayer = 100, kChoiceComparePlayers };
constexpr bool PICKER_IsVisit(int choice) { return choice >= kChoiceViewPlayer; }
int PICKER_NextScreen(int choice);

// Filters the league's tables, loads the screen, and creates the shared controls and the toolbar.
void PICKER_Load(Screen& screen, const PickerPlan& plan, PickerState* state);
// For the screen's exit.
void PICKER_Free();

int PICKER_RowCount();
// -1 when the grid is empty.
int PICKER_SelectedRow();
void PICKER_SelectRow(int row);
// Does nothing when the grid does not list him.
void PICKER_SelectPlayer(int player_id);
