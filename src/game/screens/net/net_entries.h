// The screens that connect two machines for a network game, and the pop-ups that end one.
#pragma once

#include "game/net/session.h"
#include "game/state/game_setup.h"
#include "game/state/screen_id.h"

void MDMCONN_Enter();      // by telephone
void NETCONN_Enter();      // the lobby: the local network under its own screen, else the matchmaker
void TCPCONN_Enter();      // two known machines over the Internet protocol
void MPDESYNC_Show();      // the two games no longer agree
void MPDISCONNECT_Show();  // the connection is gone
void MPSETUP_Enter();      // the set-up of a five-on-five game
void MP1SETUP_Enter();     // and of a one-on-one game

// Where a connection screen leads once the two machines agree: the set-up of the kind of game.
inline int NETSCREENS_SetupScreen() {
  return GAMESETUP.mpgamemodekey ? kScreenMultiplayerOneOnOne : kScreenMultiplayerSetup;
}

// Where leaving a network game leads: where it began, or the game set-up once the session that
// remembered that has closed.
inline int NETSCREENS_ReturnScreen() {
  const int screen = MP_GetReturnScreen();
  return screen != kScreenFirstStart ? screen : kScreenGameSetup;
}
