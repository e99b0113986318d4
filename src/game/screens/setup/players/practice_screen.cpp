#include "game/screens/entries.h"

#include <optional>

#include "game/screens/setup/players/player_picker.h"
#include "game/state/match_setup.h"
#include "game/state/random.h"
#include "layouts/practice.h"

namespace {

using namespace layouts::practice;

constexpr int kFirstPlayerId = 350;

// Kept during a visit to the player's pages.
struct Practice {
  PickerState picker;
  PickedPlayer chosen = {kPortrait, kName};
};
std::optional<Practice> g_practice;

void StartPractice(const SEPLAYER& player) {
  GAMESETUP.practice = true;
  GAMESETUP.oneonone = false;
  MATCHSETUP.selplayer = MATCHSETUP.selplayer2 = -1;
  MATCHSETUP.exhibhome = MATCHSETUP.exhibaway = player.TEAM;
  MATCHSETUP.practiceplayer = player.PLAYERID;
}

void PRACTICE_Exit(int choice) {
  const SEPLAYER& player = g_practice->chosen.player;
  PICKER_Free();
  MATCHSETUP.selplayer = MATCHSETUP.selplayer2 = player.PLAYERID;
  MATCHSETUP.selteam = MATCHSETUP.selteam2 = player.TEAM;
  if (choice == kChoiceNext) StartPractice(player);
  if (!PICKER_IsVisit(choice)) g_practice.reset();
}

Screen g_screen({.name = "practice", .on_exit = PRACTICE_Exit, .next_screen = PICKER_NextScreen});

void PRACTICE_SetPlayer(int row) { g_practice->chosen.TakeRow(g_screen, row); }

void PickAtRandom() {
  if (PICKER_RowCount() == 0) return;
  const int row = static_cast<uint16_t>(RAND_Next()) % PICKER_RowCount();
  PICKER_SelectRow(row);
  PRACTICE_SetPlayer(row);
}

void PRACTICE_OnButtonMSG(int button) {
  switch (button) {
    case kRandomButton: return PickAtRandom();
    case kSelectButton: return PRACTICE_SetPlayer(PICKER_SelectedRow());
    case kViewButton: return g_screen.Leave(kChoiceViewPlayer);
    case kCompareButton: return g_screen.Leave(kChoiceComparePlayers);
  }
}

}  // namespace

void PRACTICE_Enter() {
  if (g_screen.IsBuilt()) return g_screen.Resume();
  const int player_id = g_practice ? g_practice->chosen.player.PLAYERID : kFirstPlayerId;
  if (!g_practice) g_practice.emplace();
  MATCHSETUP.selplayer = MATCHSETUP.selplayer2 = player_id;

  PICKER_Load(g_screen, {"practice.gcd", kRowSlider, kColumnSlider, PRACTICE_SetPlayer},
              &g_practice->picker);
  PICKER_SelectPlayer(player_id);
  g_practice->chosen.ReadById(player_id);
  g_practice->chosen.Create(g_screen, nullptr);
  g_screen.CreateTexts({kCaption, kNote});
  g_screen.CreateButtons({kRandomButton, kSelectButton, kViewButton, kCompareButton},
                         Clicked<PRACTICE_OnButtonMSG>);
  g_screen.Show(kWipeCut);
}
