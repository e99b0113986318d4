#include "game/screens/setup/players/one_on_one_screen.h"

#include <array>
#include <utility>

#include "controls/league_records.h"
#include "game/audio/music.h"
#include "game/frontend/colours.h"
#include "game/screens/setup/players/player_picker.h"
#include "game/state/match_setup.h"
#include "game/state/screen_id.h"
#include "layouts/oneonone.h"

namespace {

using namespace layouts::oneonone;

struct Slot {
  std::array<int, 4> edges;  // the lines that mark it as the active one
  int caption;
  int random_button;
  int select_button;
  PickedPlayer chosen;
};

constexpr int kFirstDarkerSkin = 2;  // of SEPLAYER::COLOR

// The away player, and the home player.
Slot g_slots[] = {{{kAwayTopEdge, kAwayBottomEdge, kAwayLeftEdge, kAwayRightEdge},
                   kAwayCaption,
                   kAwayRandomButton,
                   kAwaySelectButton,
                   {.portrait = kAwayPortrait, .name = kAwayName}},
                  {{kHomeTopEdge, kHomeBottomEdge, kHomeLeftEdge, kHomeRightEdge},
                   kHomeCaption,
                   kHomeRandomButton,
                   kHomeSelectButton,
                   {.portrait = kHomePortrait, .name = kHomeName}}};
int g_activeSlot;
PickerState g_picker;
bool g_visiting;  // the players and the team filter are kept for the way back

void StartOneOnOne(const SEPLAYER& first, const SEPLAYER& second) {
  GAMESETUP.oneonone = true;
  GAMESETUP.practice = false;
  GAMESETUP.oneononeplr1 = first.PLAYERID;
  GAMESETUP.oneononeplr2 = second.PLAYERID;
  GAMESETUP.oneononebits = (first.COLOR < kFirstDarkerSkin) | (second.COLOR < kFirstDarkerSkin)
                                                                  << 1;
  MATCHSETUP.selplayer = MATCHSETUP.selplayer2 = -1;
  MATCHSETUP.exhibaway = first.TEAM;
  MATCHSETUP.exhibhome = second.TEAM;
}

void HandPlayersOver() {
  MATCHSETUP.selplayer = g_slots[0].chosen.player.PLAYERID;
  MATCHSETUP.selplayer2 = g_slots[1].chosen.player.PLAYERID;
}

void ONEONONE_Exit(int choice) {
  PICKER_Free();
  HandPlayersOver();
  g_visiting = PICKER_IsVisit(choice);
  if (choice == kChoiceViewPlayer)
    MATCHSETUP.selplayer = g_slots[g_activeSlot].chosen.player.PLAYERID;
  if (choice == kChoiceNext) StartOneOnOne(g_slots[0].chosen.player, g_slots[1].chosen.player);
}

Screen g_screen({.name = "oneonone", .on_exit = ONEONONE_Exit, .next_screen = PICKER_NextScreen});

void ONEONONE_ShowSlot(int portrait) {
  for (const Slot& slot : g_slots) {
    const bool active = slot.chosen.portrait == portrait;
    if (active) g_activeSlot = static_cast<int>(&slot - g_slots);
    for (const int edge : slot.edges) g_screen.SetVisible({edge}, active);
    LAYMAN_SetColour(g_screen, slot.chosen.name, kTextInk,
                     active ? VOColour_Get("COLOUR_ORANGE2000L") : COLOURCACHE.text1);
  }
}

void ONEONONE_OnPortraitMSG(KOVPORTCONTROL* portrait, int) { ONEONONE_ShowSlot(portrait->id); }

// The pair is fixed in this edition: the buttons that would change it or lead away are only shown.
void CreateIdleButtons(std::initializer_list<int> buttons) {
  g_screen.CreateButtons(buttons, nullptr);
  g_screen.SetEnabled(buttons, false);
}

}  // namespace

void ONEONONE_Enter() {
  if (g_screen.IsBuilt()) return g_screen.Resume();
  Music_SuspendStreetMusic(false);
  if (!std::exchange(g_visiting, false)) {
    g_picker = {};
    g_slots[0].chosen.player.PLAYERID = GAMESETUP.oneononeplr1;
    g_slots[1].chosen.player.PLAYERID = GAMESETUP.oneononeplr2;
  }
  PICKER_Load(g_screen, {"oneonone.gcd", kRowSlider, kColumnSlider}, &g_picker);
  for (Slot& slot : g_slots) slot.chosen.ReadById(slot.chosen.player.PLAYERID);
  HandPlayersOver();

  for (const Slot& slot : g_slots) {
    slot.chosen.Create(g_screen, ONEONONE_OnPortraitMSG);
    g_screen.CreateTexts({slot.caption});
    CreateIdleButtons({slot.random_button, slot.select_button});
  }
  CreateIdleButtons({kViewButton, kCompareButton});
  LAYMAN_CreateGenericArt(g_screen, kVersus, 0, nullptr);
  ONEONONE_ShowSlot(g_slots[0].chosen.portrait);

  TOOLBAR_Command(kToolbarDisable, kToolbarSaveBit);
  TOOLBAR_EnableEntries(
      false, {kScreenReorderRosters, kScreenCreatePlayer, kScreenEditPlayer, kScreenCustomTeam,
              kScreenTrades, kScreenPlayerStats, kScreenTeamStats, kScreenTeamAnalysis,
              kScreenUserStats, kScreenMusicSelect});
  g_screen.Show(kWipeCut);
}

void ONEONONE_SetPlayer(int row, int slot) {
  if (slot >= 1 && slot <= std::ssize(g_slots)) g_slots[slot - 1].chosen.TakeRow(g_screen, row);
}

void ONEONONE_ViewExit(bool compare) {
  g_screen.Leave(compare ? kChoiceComparePlayers : kChoiceViewPlayer);
}
