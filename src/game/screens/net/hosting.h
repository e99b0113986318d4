// Putting the network session on the air: hosting and joining a game through the gathering, by a
// UDP address or by telephone, and taking it down again. A hosting machine runs a host manager for
// the other player and a client link that reaches it over shared memory; the game itself talks only
// to the client link. A joining machine runs a client link alone.
//
// Each answers true when every object it had to make was made. Objects that were made are kept in
// the session even on failure, so that closing it destroys them. The outcome of a join arrives
// later, as the connection manager's events.
#pragma once

#include "game/net/session.h"

// The gathering's games. They run on the lobby's connect thread.
bool MP_HostNetGame(const char* game_name, const char* password);
// False while a join is under way. The password counts only when the game asks for one.
bool MP_JoinNetGame(const HOSTENTRY* game, const char* password);

// A UDP game between two known machines, on the port of the settings file. Window thread.
bool MP_HostUdpGame();
// False as well when the text is no address; the join gives up after 20 seconds.
bool MP_JoinUdpGame(const char* address);

// A game over the telephone: `modem` is the modem's index. Window thread.
bool MP_HostModemGame(int modem);
bool MP_JoinModemGame(int modem, const char* number);

// A game between two programs on this machine over shared memory, under a name that both know.
// No connection screen offers it. Window thread.
bool MP_HostLocalGame(const char* link_name);
bool MP_JoinLocalGame(const char* link_name);

// Destroy what the operations above made and clear the session's pointers. The first also makes the
// session idle.
void MP_CloseNetGame();
void MP_CloseUdpGame();
void MP_CloseModemGame();

// How the gathering describes a hosted game. `version` is major, minor, build and revision.
NETGAMEDESC MP_DescribeNetGame(const char* game_name, const char* nickname, const MpVersion version,
                               bool one_on_one, bool password);
NETGAMEDESC MP_DescribeUdpGame();
NETGAMEDESC MP_DescribeModemGame(const MpVersion version);
