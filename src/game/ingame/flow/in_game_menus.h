// What the screens over a suspended match share: their buttons into the in-game menus, the ways
// out of the match that their toolbar's menus give, and what they leave for the match loop.
#pragma once

#include <span>

#include "game/frontend/screen/skeleton.h"

struct SETEAM;
struct TEAMREC;

// A side as the screens over a match show it: the two lines of its name and its score ("%3d").
struct InGameSide {
  char city[100], name[100], score[8];
};
void INGAME_FormatSide(const SETEAM& team, const TEAMREC& record, InGameSide* side);

// A choice that leaves for the screen of INGAME_SetMenuTarget.
constexpr int kChoiceMenu = 1000;
// A choice that leaves a network game whose connection was lost, for its notice.
constexpr int kChoiceConnectionLost = 999;

// A button of a layout, and the screen that it leads to.
struct InGameExit {
  int object;
  int screen;
};

// Creates the buttons whose screens are there; the others stay hidden.
void INGAME_CreateExits(const Screen& screen, std::span<const InGameExit> exits,
                        ButtonCallback notify);
// The screen of a button.
int INGAME_ExitScreen(std::span<const InGameExit> exits, int object);

// The match ends once the front end returns to it. `next_screen` 1 quits it, 0 leaves for the game
// set-up.
void INGAME_EndMatch(int next_screen);
// Quits the match: the front end stops, or in a network game leaves it and shows the lost
// connection.
int INGAME_Quit();

// In a network game this machine is done with it: the lost state is cleared, so that the match
// does not report it once more, and the connection is shut down, which the other machine sees.
// Nothing in any other game. Window thread.
void INGAME_LeaveNetworkGame();
// Asks whether to leave the network game; yes marks it lost, whose notice then takes the screen
// out of it, and no gives the screen back.
void INGAME_AskDisconnect(Screen& screen);

// The screen of the toolbar's menus that was chosen over half time or the end of the game, and
// the screen to go to for it: the match ends for the game set-up (5), which in a network game
// leaves it, and for quitting (41).
void INGAME_SetMenuTarget(int screen);
int INGAME_MenuTarget();

// In a network game a screen over the match goes on once both machines are ready: this one says
// so and waits, its layout disabled, for the ready pop-up to close. False outside a network game.
bool INGAME_SendReady(Screen& screen);
// A screen that takes part in the ready exchange starts it afresh. The ready values of the last
// exchange went with its end; the other machine's, if it said it before this screen came, stays.
void INGAME_ResetReady();
// Leaves the screen for a screen of the toolbar's menus, unless it is the one shown.
void INGAME_LeaveForMenu(Screen& screen, int target);
// Once the ready pop-up has gone: 1 leaves with `continue_choice`, 0 gives the screen back.
void INGAME_AfterReadyPopup(Screen& screen, int result, int continue_choice);

// Before the replay viewer: the song fades out over 50 ticks and stops.
void INGAME_FadeMusicOut();
