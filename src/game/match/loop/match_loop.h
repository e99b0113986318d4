// Entering a match, running it to its end and leaving it, between two passes of the front end.
// Game thread.
#pragma once

// Loads what a match needs from MATCHSETUP and GAMESETUP behind the loading bar (the plays, the
// court's and the crowd's sound, the commentary), sets up the simulation and marks the match as
// entered. The network's packet time-out is long while
// it loads and goes back to what it was.
void GAME_Enter();

// Plays the match until its end, a request to end it or a restart: the simulation at 60 ticks a
// second of the runtime's clock with one input word a controller from the controller queues, and
// the commentary and the timed sound between ticks. A finished match goes to the league.
void GAME_RunMatch();

// Frees what GAME_Enter loaded and marks the match as left.
void GAME_Exit();

// Before a match: the next detail reload is a new match's. With `check_width`, a screen width
// that changed since the last match reloads the graphics details.
void GAME_PrepareDetail(bool check_width);
// The match's detail settings, and inside a match the in-game resources that depend on them.
void GAME_ReloadDetail();
// The front end's detail settings.
void GAME_ApplyDetail();

// Runs the front end on `screen` over the suspended match, with the front end's details and the
// soft font, and returns when the front end stops; the match's details come back.
void GAME_RunFrontEndScreen(int screen);

// The match that runs ends and is entered again; the top loop clears the request before each run.
void GAME_RequestRestart();
bool GAME_RestartRequested();
void GAME_ClearRestart();
